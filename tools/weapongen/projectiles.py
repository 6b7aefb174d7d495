# projectiles.py -- the templates the weapons launch, throw and drop: shafts, rockets, grenades, the fire bottle,
# the remote bomb and spent shell casings. A projectile's damage is its weapon's, taken from the slot table.
from parts import BLACK, BRASS, CHROME, GLOW_BLUE, GLOW_RED, OLIVE, STEEL, TAN, ball, box, tube
from table import SLOTS

# The hitscan weapons' mask (see weapongen.py): projectiles pass the same layers.
SHOT_MASK = ~((1 << 8) | (1 << 24) | (1 << 26))
BLAST = "@ExplosionBlast"


def damage_of(projectile):
    return next(s["damage"] for s in SLOTS if s.get("projectile") == projectile)


def model(parts):
    """Parts of a projectile are seen by the main camera, so they stay on the default layer."""
    out = []
    for p in parts:
        n = p.node()
        n["layer"] = 0
        n["components"][0]["castShadows"] = True
        out.append(n)
    return out


def trail(color, rate, life, size, seed):
    return {"name": "Trail", "components": [{
        "type": "ParticleSystem", "loop": True, "duration": 1, "emissionRate": rate, "startLifetime": life,
        "startLifetimeMax": life * 1.5, "startSpeed": 0.2, "startSpeedMax": 0.6, "startSize": size,
        "startSizeMax": size * 1.8, "startColor": color, "endColor": color[:7] + "00", "endSizeScale": 3,
        "shape": "Cone", "shapeAngle": 15, "maxParticles": 120, "seed": seed}]}


def shaft(name, what, speed, gravity, parts, glow=None):
    children = [{"name": "Model", "children": model(parts)}]
    if glow:
        children.append(trail(glow, 60, 0.15, 0.05, 41))
    return ("// %s.json -- %s; flies from the weapon's muzzle and sticks in what it hits." % (name, what),
            {"name": name, "components": [
                {"type": "arrow", "speed": speed, "gravity": gravity, "damage": damage_of(name), "force": 400,
                 "lifetime": 6, "stickTime": 8, "mask": SHOT_MASK}],
             "children": children})


def rocket(name, what, speed, radius, parts, smoke):
    return ("// %s.json -- %s; bursts into a blast on the first thing in its path." % (name, what),
            {"name": name, "components": [
                {"type": "rocket", "speed": speed, "damage": damage_of(name), "radius": radius, "force": 1000,
                 "lifetime": 5, "mask": SHOT_MASK, "explosion": BLAST}],
             "children": [{"name": "Model", "children": model(parts)}, trail(smoke, 80, 0.6, 0.12, 42)]})


def templates():
    t = {}
    t["Arrow"] = shaft("Arrow", "the bow's arrow", 55, 4, [
        tube("Shaft", (0, 0, -0.3), 0.01, 0.6, TAN), ball("Head", (0, 0, 0.0), (0.02, 0.02, 0.05), STEEL),
        box("Fletch", (0, 0, -0.56), (0.002, 0.04, 0.08), [0.8, 0.1, 0.1, 1])])
    t["Bolt"] = shaft("Bolt", "the crossbow's bolt", 75, 2.5, [
        tube("Shaft", (0, 0, -0.18), 0.012, 0.36, BLACK), ball("Head", (0, 0, 0.0), (0.024, 0.024, 0.05), CHROME),
        box("Fletch", (0, 0, -0.33), (0.03, 0.002, 0.05), BLACK)])
    t["Slug"] = shaft("Slug", "the slug gun's heavy slug", 140, 1.5, [
        ball("Slug", (0, 0, 0), (0.025, 0.025, 0.035), [0.5, 0.5, 0.52, 1])], glow="#fff0c080")
    t["PulseBolt"] = shaft("PulseBolt", "the pulse rifle's energy bolt", 90, 0, [
        ball("Core", (0, 0, 0), (0.05, 0.05, 0.16), GLOW_BLUE, emission=GLOW_BLUE)], glow="#60c8ffc0")
    t["Rocket"] = rocket("Rocket", "the launcher's rocket", 40, 5, [
        tube("Body", (0, 0, -0.15), 0.07, 0.35, OLIVE), ball("Nose", (0, 0, 0.05), (0.07, 0.07, 0.14), OLIVE),
        box("FinA", (0, 0, -0.3), (0.16, 0.004, 0.06), BLACK), box("FinB", (0, 0, -0.3), (0.004, 0.16, 0.06), BLACK)],
        "#d0d0d0a0")
    t["LauncherGrenade"] = rocket("LauncherGrenade", "the grenade launcher's round", 28, 4, [
        tube("Body", (0, 0, 0), 0.04, 0.07, OLIVE), ball("Nose", (0, 0, 0.035), (0.04, 0.04, 0.03), BRASS)],
        "#b0b0b070")
    t["Grenade"] = ("// Grenade.json -- the hand grenade: bounces about on its own body until the fuse runs out.",
                    {"name": "Grenade", "components": [
                        {"type": "SphereCollider", "radius": 0.05},
                        {"type": "Rigidbody", "mass": 0.4, "drag": 0.1, "angularDrag": 0.5},
                        {"type": "grenade", "fuse": 2.5, "explosion": BLAST}],
                     "children": [{"name": "Model", "children": model([
                         ball("Body", (0, 0, 0), (0.08, 0.095, 0.08), OLIVE),
                         tube("Fuze", (0, 0.055, 0), 0.025, 0.03, STEEL, rot=(0, 0, 0)),
                         box("Lever", (0.02, 0.03, 0), (0.01, 0.07, 0.015), STEEL, rot=(0, 0, -15))])}]})
    t["Bottle"] = ("// Bottle.json -- the thrown fire bottle: breaks on what it strikes and sets the ground alight.",
                   {"name": "Bottle", "components": [
                       {"type": "SphereCollider", "radius": 0.05},
                       {"type": "Rigidbody", "mass": 0.6, "drag": 0.05, "angularDrag": 0.2},
                       {"type": "bottle", "damage": damage_of("Bottle"), "radius": 3, "lifetime": 5, "mask": SHOT_MASK,
                        "explosion": "@BottleFire"}],
                    "children": [{"name": "Model", "children": model([
                        tube("Glass", (0, 0, 0), 0.07, 0.16, [0.25, 0.45, 0.2, 0.8], rot=(0, 0, 0)),
                        tube("Neck", (0, 0.11, 0), 0.026, 0.07, [0.25, 0.45, 0.2, 0.8], rot=(0, 0, 0))])},
                        dict(trail("#ffa030c0", 40, 0.25, 0.05, 43), position=[0, 0.16, 0])]})
    t["BottleFire"] = ("// BottleFire.json -- the pool of flames a fire bottle leaves: burns a few seconds, then goes.",
                       {"name": "BottleFire", "components": [
                           {"type": "AudioSource", "playOnAwake": True, "loop": False, "clip": "wpn_flame",
                            "spatialBlend": 1, "minDistance": 3, "maxDistance": 60},
                           {"type": "TracerScript", "despawnTime": 4}],
                        "children": [{"name": "Flames", "components": [{
                            "type": "ParticleSystem", "loop": True, "duration": 3, "emissionRate": 70,
                            "startLifetime": 0.5, "startLifetimeMax": 0.9, "startSpeed": 1, "startSpeedMax": 2.5,
                            "startSize": 0.4, "startSizeMax": 0.8, "startColor": "#ffb040e0",
                            "endColor": "#a0200000", "endSizeScale": 2, "gravity": -1, "shape": "Sphere",
                            "shapeRadius": 1.6, "maxParticles": 200, "seed": 44}]},
                            {"name": "Glow", "position": [0, 0.5, 0], "components": [
                                {"type": "Light", "lightType": "Point", "color": "#ff9040", "intensity": 2,
                                 "range": 8}]}]})
    t["RemoteBomb"] = ("// RemoteBomb.json -- the placed remote charge: waits for the detonator, then becomes a blast.",
                       {"name": "RemoteBomb", "components": [
                           {"type": "BoxCollider", "size": [0.1, 0.05, 0.07]},
                           {"type": "Rigidbody", "mass": 1, "drag": 0.1, "angularDrag": 0.5},
                           {"type": "remotebomb", "waitdetonate": 0.8, "explosion": BLAST}],
                        "children": [{"name": "Model", "children": model([
                            box("Charge", (0, 0, 0), (0.1, 0.05, 0.07), [0.78, 0.74, 0.6, 1]),
                            box("Tape", (0, 0, 0), (0.104, 0.054, 0.015), BLACK),
                            ball("Led", (0, 0.03, 0.025), (0.012, 0.012, 0.012), GLOW_RED, emission=GLOW_RED)])},
                            {"name": "Blink", "position": [0, 0.05, 0.025], "components": [
                                {"type": "Light", "lightType": "Point", "color": "#ff2010", "intensity": 1,
                                 "range": 1.5}]}]})
    t["ShellCasing"] = ("// ShellCasing.json -- spent cases flung from the ejection port; they fall away and the emitter goes.",
                        {"name": "ShellCasing", "components": [{"type": "TracerScript", "despawnTime": 1.5}],
                         "children": [{"name": "Cases", "rotation": [-30, 90, 0], "components": [{
                             "type": "ParticleSystem", "loop": False, "duration": 0.05, "emissionRate": 0,
                             "burstCount": 1, "startLifetime": 0.9, "startLifetimeMax": 1.1, "startSpeed": 1.6,
                             "startSpeedMax": 2.4, "startSize": 0.012, "startSizeMax": 0.014,
                             "startColor": "#c8a040", "endColor": "#a07a2880", "gravity": 9.81,
                             "shape": "Cone", "shapeAngle": 12, "maxParticles": 2, "seed": 45}]}]})
    return t
