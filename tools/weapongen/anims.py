# anims.py -- the weapons' animation clips: kicks, reloads, draws, swings, pumps, all moving the "Model" node.
ZERO = [0, 0, 0]


def clip(length, tracks, wrap="Once"):
    return {"length": round(length, 4), "wrap": wrap, "tracks": tracks}


def track(path, prop, keys, ease="InOut"):
    return {"path": path, "property": prop, "ease": ease,
            "keys": [[round(t, 4), [round(v, 4) for v in value]] for t, value in keys]}


def fire(length, kick):
    return clip(length, [
        track("Model", "position", [(0, ZERO), (length * 0.18, [0, 0.004 * kick, -0.022 * kick]), (length, ZERO)], "Out"),
        track("Model", "rotation", [(0, ZERO), (length * 0.18, [-2.5 * kick, 0, 0]), (length, ZERO)], "Out")])


def reload(length, magazine=None, rest=None, dip=0.09, roll=-25):
    tracks = [
        track("Model", "position", [(0, ZERO), (length * 0.2, [0, -dip, 0]), (length * 0.8, [0, -dip, 0]),
                                    (length, ZERO)]),
        track("Model", "rotation", [(0, ZERO), (length * 0.2, [18, 0, roll]), (length * 0.8, [18, 0, roll]),
                                    (length, ZERO)])]
    if magazine and rest is not None:
        down = [rest[0], rest[1] - 0.25, rest[2]]
        tracks.append(track("Model/" + magazine, "position", [(0, rest), (length * 0.3, rest), (length * 0.42, down),
                                                              (length * 0.6, down), (length * 0.75, rest),
                                                              (length, rest)]))
    return clip(length, tracks)


def ready(length):
    return clip(length, [track("Model", "position", [(0, [0, -0.22, -0.05]), (length, ZERO)], "Out"),
                         track("Model", "rotation", [(0, [35, 0, 0]), (length, ZERO)], "Out")])


def hide(length):
    return clip(length, [track("Model", "position", [(0, ZERO), (length, [0, -0.22, -0.05])], "In"),
                         track("Model", "rotation", [(0, ZERO), (length, [35, 0, 0])], "In")])


def swing(length, windup, strike):
    """A blow: draw back to `windup`, whip through to `strike` (Euler degrees), settle."""
    return clip(length, [
        track("Model", "rotation", [(0, ZERO), (length * 0.25, windup), (length * 0.5, strike), (length, ZERO)]),
        track("Model", "position", [(0, ZERO), (length * 0.25, [0.03, 0.03, -0.04]), (length * 0.5, [-0.06, -0.02, 0.08]),
                                    (length, ZERO)])])


def stroke(length, part, rest, travel):
    """A part worked back and forth once (pump, bolt)."""
    back = [rest[0] + travel[0], rest[1] + travel[1], rest[2] + travel[2]]
    return clip(length, [track("Model/" + part, "position", [(0, rest), (length * 0.45, back), (length, rest)]),
                         track("Model", "rotation", [(0, ZERO), (length * 0.45, [4, 0, -6]), (length, ZERO)])])


def tilt(length, to):
    return clip(length, [track("Model", "rotation", [(0, ZERO), (length, to)], "Out")])


def untilt(length, frm):
    return clip(length, [track("Model", "rotation", [(0, frm), (length, ZERO)], "Out")])


def shift(length, to):
    return clip(length, [track("Model", "position", [(0, ZERO), (length, to)], "Out")])


def unshift(length, frm):
    return clip(length, [track("Model", "position", [(0, frm), (length, ZERO)], "Out")])


def shake(length):
    return clip(length, [track("Model", "position", [(0, ZERO), (length * 0.25, [0.002, 0.003, 0]),
                                                      (length * 0.5, [-0.002, -0.002, 0]),
                                                      (length * 0.75, [0.001, 0.002, 0]), (length, ZERO)], "Linear")])


def throw(length):
    return clip(length, [track("Model", "position", [(0, ZERO), (length * 0.3, [0.05, 0.08, -0.12]),
                                                      (length * 0.55, [-0.05, -0.1, 0.25]), (length, [0, -0.25, 0])]),
                         track("Model", "rotation", [(0, ZERO), (length * 0.3, [-40, 0, 10]), (length * 0.55, [50, 0, -10]),
                                                      (length, [40, 0, 0])])])
