# models.py -- the first-person models, one builder per kind of weapon, all from boxes, tubes and balls.
# Each builder returns (parts, points): points name the muzzle, the shell port and any part the weapon's
# component refers to (magazine, bullets, barrels, blade...). Model space: +z forward, y up, metres.
from parts import (BLACK, BRASS, CHROME, GLASS, GLOW_BLUE, GLOW_GREEN, GLOW_RED, GUNMETAL, OLIVE, ORANGE,
                   POLYMER, RED, STEEL, TAN, WOOD, ball, box, tube)


def pistol(body=GUNMETAL, slide=STEEL, length=0.19, bore=0.012):
    p = [box("Slide", (0, 0.035, 0.03), (0.032, 0.036, length), slide),
         box("Frame", (0, 0.008, 0.02), (0.030, 0.022, length * 0.85), body),
         box("Grip", (0, -0.045, -0.045), (0.030, 0.09, 0.045), body, rot=(-14, 0, 0)),
         box("Magazine", (0, -0.095, -0.056), (0.024, 0.02, 0.036), BLACK, rot=(-14, 0, 0)),
         box("TriggerGuard", (0, -0.012, 0.0), (0.008, 0.018, 0.04), body),
         tube("Barrel", (0, 0.035, 0.03 + length / 2 + 0.006), bore * 1.6, 0.014, BLACK),
         box("FrontSight", (0, 0.057, 0.03 + length / 2 - 0.01), (0.006, 0.008, 0.006), BLACK),
         box("RearSight", (0, 0.057, 0.03 - length / 2 + 0.01), (0.022, 0.008, 0.006), BLACK)]
    return p, {"muzzle": (0, 0.035, 0.03 + length / 2 + 0.02), "shell": (0.02, 0.045, 0.04),
               "magazine": "Magazine"}


def revolver():
    p = [tube("Barrel", (0, 0.04, 0.11), 0.022, 0.16, CHROME),
         box("Rib", (0, 0.056, 0.11), (0.01, 0.008, 0.16), CHROME),
         tube("Cylinder", (0, 0.03, 0.0), 0.05, 0.05, STEEL),
         box("Frame", (0, 0.02, -0.02), (0.026, 0.05, 0.07), CHROME),
         box("Hammer", (0, 0.055, -0.05), (0.008, 0.02, 0.014), STEEL, rot=(-30, 0, 0)),
         box("Grip", (0, -0.04, -0.06), (0.03, 0.09, 0.04), WOOD, rot=(-18, 0, 0)),
         box("FrontSight", (0, 0.062, 0.18), (0.005, 0.01, 0.008), STEEL)]
    points = {"muzzle": (0, 0.04, 0.2), "shell": (0, 0.03, 0.0)}
    for i in range(6):
        import math
        a = 2 * math.pi * i / 6
        p.append(ball("Bullet%d" % (i + 1), (0.016 * math.cos(a), 0.03 + 0.016 * math.sin(a), -0.026),
                      (0.011, 0.011, 0.006), BRASS))
    points["bullets"] = ["Bullet%d" % (i + 1) for i in range(6)]
    return p, points


def rifle(length=0.62, body=GUNMETAL, furniture=POLYMER, mag_len=0.09, mag_curve=12, stock=True, scope=False,
          handguard=True, bore=0.018, carry=False, bullpup=False, drum=False):
    z0 = -0.12 if not bullpup else -0.28
    recv_len = length * 0.42
    barrel_len = length * 0.5
    rz = z0 + recv_len / 2
    p = [box("Receiver", (0, 0.02, rz), (0.045, 0.06, recv_len), body),
         box("Rail", (0, 0.054, rz), (0.022, 0.008, recv_len * 0.9), BLACK),
         tube("Barrel", (0, 0.03, z0 + recv_len + barrel_len / 2), bore, barrel_len, BLACK),
         box("Grip", (0, -0.045, z0 + recv_len * (0.25 if not bullpup else 0.85)), (0.03, 0.08, 0.04), furniture,
             rot=(-18, 0, 0))]
    if handguard:
        p.append(box("Handguard", (0, 0.028, z0 + recv_len + barrel_len * 0.3), (0.05, 0.05, barrel_len * 0.55),
                     furniture))
    mz = z0 + recv_len * (0.62 if not bullpup else 0.15)
    if drum:
        p.append(tube("Magazine", (0, -0.04, mz), 0.1, 0.04, BLACK, rot=(0, 0, 90)))
    else:
        p.append(box("Magazine", (0, -0.01 - mag_len / 2, mz + 0.01), (0.028, mag_len, 0.05), BLACK,
                     rot=(mag_curve, 0, 0)))
    if stock:
        p.append(box("Stock", (0, 0.005, z0 - 0.09), (0.035, 0.06, 0.18), furniture))
        p.append(box("ButtPad", (0, -0.005, z0 - 0.185), (0.04, 0.085, 0.015), BLACK))
    if scope:
        p.append(tube("Scope", (0, 0.09, rz + 0.02), 0.04, 0.2, BLACK))
        p.append(tube("ScopeBell", (0, 0.09, rz + 0.13), 0.055, 0.04, BLACK))
        p.append(tube("ScopeLens", (0, 0.09, rz + 0.152), 0.045, 0.004, GLASS))
        p.append(box("ScopeMount", (0, 0.066, rz + 0.02), (0.02, 0.03, 0.06), BLACK))
    elif carry:
        p.append(box("CarryHandle", (0, 0.08, rz), (0.02, 0.03, recv_len * 0.6), body))
    else:
        p.append(box("RearSight", (0, 0.068, z0 + 0.02), (0.02, 0.022, 0.014), BLACK))
        p.append(box("FrontSight", (0, 0.06, z0 + recv_len + barrel_len * 0.8), (0.006, 0.03, 0.01), BLACK))
    muzzle = (0, 0.03, z0 + recv_len + barrel_len + 0.02)
    return p, {"muzzle": muzzle, "shell": (0.03, 0.04, rz + 0.03), "magazine": "Magazine"}


def smg(**kw):
    return rifle(length=0.42, mag_len=0.12, mag_curve=4, handguard=False, bore=0.02, **kw)


def shotgun(double=False, pump=True, body=STEEL, furniture=WOOD, length=0.7):
    if double:
        p = [tube("BarrelLeft", (-0.014, 0.03, 0.2), 0.026, length * 0.6, STEEL),
             tube("BarrelRight", (0.014, 0.03, 0.2), 0.026, length * 0.6, STEEL),
             box("Breech", (0, 0.025, -0.06), (0.055, 0.05, 0.1), body),
             box("Forend", (0, 0.005, 0.1), (0.045, 0.03, 0.16), furniture),
             box("Stock", (0, -0.005, -0.22), (0.04, 0.07, 0.22), furniture, rot=(-6, 0, 0)),
             box("ShellLeft", (-0.014, 0.03, -0.09), (0.022, 0.022, 0.03), RED),
             box("ShellRight", (0.014, 0.03, -0.09), (0.022, 0.022, 0.03), RED)]
        return p, {"muzzle": (0.014, 0.03, 0.2 + length * 0.3 + 0.02), "left": (-0.014, 0.03, 0.2 + length * 0.3 + 0.02),
                   "leftclip": "ShellLeft", "rightclip": "ShellRight", "shell": (0.03, 0.04, -0.06)}
    p = [tube("Barrel", (0, 0.035, 0.17), 0.026, length * 0.62, STEEL),
         tube("Tube", (0, 0.006, 0.13), 0.024, length * 0.5, GUNMETAL),
         box("Receiver", (0, 0.022, -0.08), (0.048, 0.065, 0.16), body),
         box("Grip", (0, -0.04, -0.13), (0.032, 0.07, 0.04), furniture, rot=(-20, 0, 0)),
         box("Stock", (0, 0.0, -0.28), (0.04, 0.07, 0.22), furniture, rot=(-5, 0, 0)),
         box("Bead", (0, 0.053, 0.17 + length * 0.3), (0.006, 0.006, 0.006), CHROME),
         box("HandShell", (0.03, -0.03, 0.0), (0.02, 0.02, 0.05), RED)]
    if pump:
        p.append(box("Pump", (0, 0.006, 0.12), (0.045, 0.04, 0.12), furniture))
    return p, {"muzzle": (0, 0.035, 0.17 + length * 0.31 + 0.02), "shell": (0.03, 0.04, -0.06),
               "handshell": "HandShell"}


def machinegun(length=0.85, body=OLIVE, belt=True):
    p, pts = rifle(length=length, body=body, furniture=BLACK, mag_len=0.1, mag_curve=0, bore=0.03, carry=True)
    p.append(box("FeedCover", (0, 0.065, -0.02), (0.05, 0.02, 0.12), body))
    p.append(box("BipodLeft", (-0.03, -0.05, 0.35), (0.008, 0.11, 0.008), BLACK, rot=(20, 0, 15)))
    p.append(box("BipodRight", (0.03, -0.05, 0.35), (0.008, 0.11, 0.008), BLACK, rot=(20, 0, -15)))
    if belt:
        pts["bullets"] = []
        for i in range(8):
            name = "Round%d" % (i + 1)
            p.append(tube(name, (-0.03 - 0.012 * i, -0.005 - 0.01 * i, 0.0), 0.012, 0.05, BRASS, rot=(0, 0, 0)))
            pts["bullets"].append(name)
    return p, pts


def minigun():
    import math
    p = [box("Housing", (0, 0.0, -0.08), (0.1, 0.1, 0.2), OLIVE),
         box("Handle", (0, 0.08, -0.06), (0.03, 0.03, 0.14), BLACK),
         box("Grip", (0, -0.07, -0.1), (0.03, 0.08, 0.04), BLACK, rot=(-15, 0, 0)),
         box("AmmoBox", (0.09, -0.06, -0.1), (0.07, 0.09, 0.12), OLIVE),
         tube("Motor", (0, 0.0, 0.05), 0.07, 0.08, GUNMETAL)]
    barrels = []
    for i in range(6):
        a = 2 * math.pi * i / 6
        barrels.append(tube("Barrel%d" % (i + 1), (0.025 * math.cos(a), 0.025 * math.sin(a), 0.0), 0.014, 0.5, BLACK))
    barrels.append(tube("Clamp", (0, 0, 0.18), 0.075, 0.02, STEEL))
    return p, {"muzzle": (0, 0.0, 0.52), "shell": (0.05, -0.05, 0.0), "barrels": barrels,
               "barrelsPos": (0, 0.0, 0.27)}


def launcher(length=0.9, warhead=True, body=OLIVE):
    p = [tube("Tube", (0, 0.04, 0.05), 0.085, length, body),
         tube("Muzzle", (0, 0.04, 0.05 + length / 2), 0.1, 0.04, BLACK),
         tube("Rear", (0, 0.04, 0.05 - length / 2), 0.1, 0.06, BLACK),
         box("Grip", (0, -0.04, 0.0), (0.03, 0.09, 0.04), BLACK, rot=(-12, 0, 0)),
         box("FrontGrip", (0, -0.03, 0.2), (0.03, 0.07, 0.035), BLACK),
         box("Sight", (-0.055, 0.08, 0.1), (0.03, 0.05, 0.08), BLACK)]
    pts = {"muzzle": (0, 0.04, 0.05 + length / 2 + 0.05)}
    if warhead:
        p.append(tube("WarheadBody", (0, 0.04, 0.05 + length / 2 + 0.06), 0.07, 0.1, OLIVE))
        p.append(ball("Warhead", (0, 0.04, 0.05 + length / 2 + 0.13), (0.075, 0.075, 0.14), OLIVE))
        pts["magazine"] = "Warhead"
    return p, pts


def grenade_launcher():
    p = [tube("Barrel", (0, 0.03, 0.14), 0.05, 0.3, GUNMETAL),
         tube("Drum", (0, -0.01, 0.0), 0.12, 0.11, BLACK),
         box("Frame", (0, 0.05, 0.0), (0.04, 0.03, 0.3), GUNMETAL),
         box("Grip", (0, -0.06, -0.12), (0.03, 0.08, 0.04), BLACK, rot=(-15, 0, 0)),
         box("Stock", (0, 0.01, -0.26), (0.035, 0.05, 0.2), BLACK)]
    return p, {"muzzle": (0, 0.03, 0.32), "magazine": "Drum"}


def bow(cross=False):
    if cross:
        p = [box("Stock", (0, 0.0, -0.05), (0.04, 0.05, 0.5), WOOD),
             box("Rail", (0, 0.03, 0.1), (0.02, 0.01, 0.3), STEEL),
             box("LimbLeft", (-0.14, 0.03, 0.22), (0.28, 0.02, 0.025), BLACK, rot=(0, 12, 0)),
             box("LimbRight", (0.14, 0.03, 0.22), (0.28, 0.02, 0.025), BLACK, rot=(0, -12, 0)),
             box("String", (0, 0.035, 0.12), (0.5, 0.004, 0.004), CHROME),
             tube("Bolt", (0, 0.04, 0.17), 0.01, 0.26, TAN),
             box("Grip", (0, -0.05, -0.12), (0.03, 0.08, 0.04), WOOD, rot=(-15, 0, 0)),
             tube("Scope", (0, 0.07, 0.0), 0.03, 0.14, BLACK)]
        return p, {"muzzle": (0, 0.04, 0.32), "magazine": "Bolt"}
    p = [box("Riser", (0, 0.0, 0.25), (0.03, 0.16, 0.03), WOOD),
         box("LimbTop", (0, 0.17, 0.22), (0.02, 0.2, 0.02), BLACK, rot=(-14, 0, 0)),
         box("LimbBottom", (0, -0.17, 0.22), (0.02, 0.2, 0.02), BLACK, rot=(14, 0, 0)),
         box("StringTop", (0, 0.13, 0.12), (0.003, 0.28, 0.003), CHROME, rot=(35, 0, 0)),
         box("StringBottom", (0, -0.13, 0.12), (0.003, 0.28, 0.003), CHROME, rot=(-35, 0, 0)),
         tube("Arrow", (0, 0.0, 0.15), 0.008, 0.42, TAN),
         ball("Nock", (0, 0.0, 0.36), (0.02, 0.02, 0.04), CHROME)]
    return p, {"muzzle": (0, 0.0, 0.38), "magazine": "Arrow"}


def knife():
    p = [box("Blade", (0, 0.0, 0.12), (0.006, 0.03, 0.16), CHROME),
         box("Spine", (0, 0.014, 0.11), (0.008, 0.006, 0.14), STEEL),
         box("Guard", (0, 0.0, 0.035), (0.02, 0.055, 0.012), BLACK),
         tube("Handle", (0, 0.0, -0.025), 0.028, 0.11, BLACK),
         ball("Pommel", (0, 0.0, -0.085), (0.032, 0.032, 0.02), STEEL)]
    return p, {"muzzle": (0, 0.0, 0.2)}


def bat():
    p = [tube("Barrel", (0, 0.0, 0.22), 0.06, 0.42, WOOD),
         tube("Taper", (0, 0.0, -0.05), 0.035, 0.2, WOOD),
         tube("Handle", (0, 0.0, -0.2), 0.028, 0.14, BLACK),
         tube("Knob", (0, 0.0, -0.275), 0.045, 0.012, WOOD)]
    return p, {"muzzle": (0, 0.0, 0.43)}


def chainsaw():
    p = [box("Body", (0, 0.0, -0.08), (0.09, 0.13, 0.22), ORANGE),
         box("Bar", (0, -0.01, 0.2), (0.012, 0.06, 0.38), CHROME),
         box("Chain", (0, -0.01, 0.2), (0.016, 0.07, 0.39), BLACK),
         box("TopHandle", (0, 0.1, -0.05), (0.03, 0.03, 0.16), BLACK),
         box("RearHandle", (0, 0.0, -0.23), (0.03, 0.08, 0.06), BLACK),
         tube("Exhaust", (0.05, 0.03, -0.05), 0.03, 0.04, GUNMETAL, rot=(0, 0, 90))]
    return p, {"muzzle": (0, -0.01, 0.4), "blade": "Chain"}


def flashlight():
    p = [tube("Body", (0, 0.0, 0.0), 0.035, 0.2, BLACK),
         tube("Head", (0, 0.0, 0.12), 0.05, 0.05, BLACK),
         tube("Lens", (0, 0.0, 0.146), 0.042, 0.004, [1, 1, 0.9, 1], emission=[1, 1, 0.85, 1]),
         box("Switch", (0, 0.02, 0.02), (0.012, 0.01, 0.02), RED)]
    return p, {"muzzle": (0, 0.0, 0.16), "light": (0, 0.0, 0.16)}


def riot_shield():
    p = [box("Plate", (-0.05, -0.05, 0.25), (0.42, 0.7, 0.025), [0.08, 0.09, 0.12, 1]),
         box("Window", (-0.05, 0.18, 0.236), (0.24, 0.08, 0.01), GLASS),
         box("Stripe", (-0.05, -0.2, 0.236), (0.4, 0.04, 0.006), [0.85, 0.85, 0.85, 1]),
         box("Handle", (0.1, -0.08, 0.2), (0.03, 0.12, 0.03), BLACK)]
    return p, {"muzzle": (0, 0.0, 0.3)}


def molotov():
    p = [tube("Bottle", (0, 0.0, 0.06), 0.07, 0.16, [0.25, 0.45, 0.2, 0.8], rot=(0, 0, 0)),
         tube("Neck", (0, 0.11, 0.06), 0.026, 0.07, [0.25, 0.45, 0.2, 0.8], rot=(0, 0, 0)),
         ball("Rag", (0, 0.16, 0.06), (0.04, 0.05, 0.04), [0.8, 0.75, 0.6, 1]),
         box("Lighter", (-0.16, -0.02, 0.05), (0.03, 0.055, 0.012), CHROME)]
    return p, {"muzzle": (0, 0.1, 0.2), "lighter": (-0.16, 0.02, 0.05), "rag": (0, 0.18, 0.06),
               "magazine": "Bottle"}


def remote_bomb():
    p = [box("Charge", (0.0, 0.0, 0.06), (0.1, 0.05, 0.07), [0.78, 0.74, 0.6, 1]),
         box("Tape", (0.0, 0.0, 0.06), (0.104, 0.054, 0.015), BLACK),
         box("Detonator", (-0.16, -0.02, 0.03), (0.045, 0.08, 0.025), BLACK),
         box("Button", (-0.16, 0.025, 0.03), (0.02, 0.01, 0.015), RED),
         tube("Antenna", (-0.175, 0.06, 0.03), 0.005, 0.08, STEEL, rot=(0, 0, 0)),
         ball("Led", (0.0, 0.03, 0.085), (0.012, 0.012, 0.012), GLOW_RED, emission=GLOW_RED)]
    return p, {"muzzle": (0, 0.0, 0.12), "handbomb": ["Charge", "Tape", "Led"], "bombposition": (0, 0.0, 0.25)}


def flamethrower():
    p = [tube("Tank", (0, -0.02, -0.12), 0.09, 0.26, RED),
         tube("Nozzle", (0, 0.03, 0.22), 0.03, 0.4, GUNMETAL),
         tube("Tip", (0, 0.03, 0.43), 0.04, 0.03, BLACK),
         box("Grip", (0, -0.05, 0.05), (0.03, 0.08, 0.04), BLACK, rot=(-15, 0, 0)),
         box("FrontGrip", (0, -0.03, 0.22), (0.03, 0.07, 0.035), BLACK),
         ball("Pilot", (0, 0.005, 0.43), (0.014, 0.014, 0.014), [0.3, 0.5, 1, 1], emission=[0.3, 0.5, 1, 1])]
    return p, {"muzzle": (0, 0.03, 0.45)}


def energy(glow=GLOW_BLUE, length=0.55, body=[0.75, 0.77, 0.8, 1]):
    p = [box("Body", (0, 0.02, 0.0), (0.06, 0.08, length * 0.55), body),
         tube("Emitter", (0, 0.03, length * 0.38), 0.035, length * 0.3, GUNMETAL),
         box("Grip", (0, -0.055, -0.06), (0.03, 0.08, 0.04), BLACK, rot=(-15, 0, 0)),
         box("Cell", (0, -0.01, 0.06), (0.03, 0.05, 0.06), glow, emission=glow),
         box("Stock", (0, 0.01, -length * 0.4), (0.04, 0.06, 0.16), body)]
    for i in range(3):
        p.append(tube("Coil%d" % (i + 1), (0, 0.03, length * 0.3 + 0.05 * i), 0.05, 0.012, glow, emission=glow))
    p.append(box("Sight", (0, 0.075, 0.0), (0.02, 0.02, 0.06), BLACK))
    return p, {"muzzle": (0, 0.03, length * 0.55), "magazine": "Cell"}


def blaster():
    p, pts = energy(glow=GLOW_GREEN, length=0.6, body=[0.35, 0.36, 0.4, 1])
    p.append(box("Pump", (0, -0.01, 0.18), (0.05, 0.04, 0.1), BLACK))
    return p, pts


def akimbo():
    right, pts = pistol()
    left, _ = pistol(slide=CHROME)
    return right, dict(pts, left=left)
