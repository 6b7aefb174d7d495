# drones.py -- the machine enemies: the flying drone, the wheeled drone and the turret, their wrecks, weapons,
# effects, wake and fold clips and state machines, and the two targets on the player that drones steer at.
#
# Every drone is read at a glance by its shape: the flyer is a dark ball on four rotor arms with a red eye,
# the wheeled drone a yellow box between two big wheels with a twin gun on a dome, the turret an orange
# head with two rocket tubes on a grey post. Their wrecks carry parts of the same names, so a wreck takes the
# pose of the drone it replaces.
from parts import BLACK, CHROME, GLOW_RED, GUNMETAL, STEEL, ball, box, tube

DRONE_LAYER = 15
# Drone triggers (the brain's spotting sphere, the sleep activator, the wreck's area) sit on the layer that
# the player's shots and the drones' own rays leave out, so nobody shoots into an invisible sphere.
TRIGGER_LAYER = 24
# Layer of the targets on the player: outside the player's shot mask.
TARGET_LAYER = 8
# What a drone's sight ray may meet: level geometry and the targets.
SIGHT_MASK = (1 << 0) | (1 << TARGET_LAYER)
# Projectiles pass through triggers' layer and the weapon camera's.
PROJECTILE_IGNORE = (1 << TRIGGER_LAYER) | (1 << 8)

YELLOW = [0.85, 0.66, 0.12, 1]
ORANGE = [0.88, 0.38, 0.08, 1]
HULL = [0.16, 0.18, 0.22, 1]
CONCRETE = [0.45, 0.45, 0.44, 1]
RED_GLOW = GLOW_RED

GEN = "written by tools/weapongen/drones.py; edit the generator, not this file."


def model(parts):
    out = []
    for p in parts:
        n = p.node()
        n["layer"] = DRONE_LAYER
        n["components"][0]["castShadows"] = True
        n["components"][0]["receiveShadows"] = True
        out.append(n)
    return out


def particles(name, **kw):
    ps = {"type": "ParticleSystem", "loop": False, "duration": 0.1, "emissionRate": 0, "burstCount": 8,
          "startLifetime": 0.2, "startLifetimeMax": 0.4, "startSpeed": 2, "startSpeedMax": 5, "startSize": 0.05,
          "startSizeMax": 0.1, "startColor": "#ffd080", "endColor": "#ff602000", "shape": "Cone",
          "shapeAngle": 30, "maxParticles": 24, "seed": 60}
    ps.update(kw)
    return {"name": name, "components": [ps]}


def sound(clip, loop=False, play=False, volume=1.0):
    return {"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": play, "volume": volume,
            "spatialBlend": 1, "minDistance": 2, "maxDistance": 50}


# ---- weapons -------------------------------------------------------------------------------------------------

def barrel(name, pos, seed):
    """A gun barrel with its muzzle flash (which switches itself off and plays a shot sound each time it comes
    on) and its smoke."""
    flash = particles("Muzzle", burstCount=6, startLifetime=0.04, startLifetimeMax=0.08, startSpeed=0.5,
                      startSpeedMax=2, startSize=0.08, startSizeMax=0.16, startColor="#fff0b0",
                      endColor="#ff803000", shapeAngle=15, seed=seed)
    flash["active"] = False
    flash["components"] += [{"type": "ParticleSystemController", "checkFrequency": 0.15, "OnlyDeactivate": True},
                            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "minDistance": 2,
                             "maxDistance": 60},
                            {"type": "DroneFireSFX", "audioFireSFX": ["drone_gun", "drone_gun_2"]}]
    smoke = particles("Smoke", loop=False, duration=0.3, emissionRate=25, burstCount=0, startLifetime=0.5,
                      startLifetimeMax=0.9, startSpeed=0.2, startSpeedMax=0.5, startSize=0.05, startSizeMax=0.1,
                      startColor="#b0b0b060", endColor="#b0b0b000", endSizeScale=3, gravity=-0.3,
                      shapeAngle=20, seed=seed + 1)
    smoke["components"][0]["playOnAwake"] = False
    return {"name": name, "position": pos, "layer": DRONE_LAYER, "children": [flash, smoke]}


def gun_barrels(root, path, names):
    return [{"barrel": "%s/%s" % (path, n), "muzzle": "%s/%s/Muzzle:ParticleSystem" % (path, n),
             "smoke": "%s/%s/Smoke:ParticleSystem" % (path, n)} for n in names]


def gatling(root, path, cooldown, damage, range_max, seek=False, seek_max=0):
    return {"type": "GatlingWeaponAI", "weaponTransform": path, "cooldown": cooldown, "damagePerShot": damage,
            "offset": 0.01, "_rangeMax": range_max, "_rangeMin": 1, "_fov": 40, "seek": seek,
            "seekMaxAngle": seek_max, "hitParticles": "@DroneGunHit", "fireLight": path + "/Flash:Light",
            "barrels": gun_barrels(root, path, ["Barrel0", "Barrel1"]), "_animator": root + ":Animator"}


def gun_light():
    return {"name": "Flash", "position": [0, 0, 0.5], "components": [
        {"type": "Light", "lightType": "Point", "color": "#ffc060", "intensity": 0, "range": 6}]}


def launcher(root, path, pods, cooldown, range_max):
    return {"type": "ProjectileWeaponAI", "weaponTransform": path, "cooldown": cooldown, "projectileDelay": 0.3,
            "_rangeMax": range_max, "_rangeMin": 3, "_fov": 60, "projectilePrefab": "@DroneRocket",
            "spawnPositions": ["%s/%s" % (path, p) for p in pods], "muzzle": path + "/LaunchFlash",
            "_animator": root + ":Animator"}


def launch_flash():
    f = particles("LaunchFlash", burstCount=10, startLifetime=0.1, startLifetimeMax=0.25, startSpeed=1,
                  startSpeedMax=3, startSize=0.15, startSizeMax=0.3, startColor="#ffe0a0", endColor="#80808000",
                  shapeAngle=25, seed=70)
    f["active"] = False
    f["components"] += [{"type": "ParticleSystemController", "checkFrequency": 0.2, "OnlyDeactivate": True},
                        sound("drone_launch", play=True, volume=0.7)]
    return f


# ---- brains ----------------------------------------------------------------------------------------------------

def brain(root, at, spot_radius, flying, attack, ret, activator=True, fov=110, range_max=60):
    ai = {"type": "AI", "behaviourOnSpotted": root + "/Attack:" + attack,
          "behaviourOnLostTrack": root + "/Return:" + ret}
    if activator:
        ai["activator"] = root + "/Activator:AIActivator"
    return {"name": "Brain", "layer": TRIGGER_LAYER, "position": at, "components": [
        {"type": "SphereCollider", "radius": spot_radius, "isTrigger": True},
        {"type": "AISight", "FOV": fov, "rangeMax": range_max, "rangeMin": 0, "hearingRange": 30,
         "layerMask": SIGHT_MASK, "isFlying": flying},
        ai]}


def activator(radius):
    # Switched on by the brain's start; until then the drone is awake for its first look around.
    return {"name": "Activator", "active": False, "layer": TRIGGER_LAYER, "components": [
        {"type": "SphereCollider", "radius": radius, "isTrigger": True}, {"type": "AIActivator"}]}


def wake_controller(name, clips, floats=()):
    """Folded ("Inactive") until "active" is set, then the wake clip into "Active"; clearing it folds back."""
    params = [{"name": "active", "type": "bool"}, {"name": "fire", "type": "trigger"},
              {"name": "damage", "type": "trigger"}, {"name": "damageDirX", "type": "float"},
              {"name": "damageDirY", "type": "float"}] + [{"name": f, "type": "float"} for f in floats]
    return {"parameters": params,
            "states": [{"name": "Inactive", "clip": clips + "Folded"},
                       {"name": "Wake", "clip": clips + "Wake", "loop": False},
                       {"name": "Active", "clip": clips + "Active"},
                       {"name": "Fold", "clip": clips + "Fold", "loop": False}],
            "defaultState": "Inactive",
            "transitions": [
                {"from": "Inactive", "to": "Wake", "duration": 0, "conditions": [{"parameter": "active", "mode": "If"}]},
                {"from": "Wake", "to": "Active", "duration": 0, "exitTime": 1},
                {"from": "Wake", "to": "Fold", "duration": 0, "conditions": [{"parameter": "active", "mode": "IfNot"}]},
                {"from": "Active", "to": "Fold", "duration": 0, "conditions": [{"parameter": "active", "mode": "IfNot"}]},
                {"from": "Fold", "to": "Inactive", "duration": 0, "exitTime": 1},
                {"from": "Fold", "to": "Wake", "duration": 0, "conditions": [{"parameter": "active", "mode": "If"}]}]}


def pose_clips(prefix, length, tracks, active_tracks):
    """Folded, wake, fold and active clips from (path, property, folded value, open value) tracks; the active
    clip loops `active_tracks` ((path, property, keys) with keys over one second)."""
    def held(which):
        return {"length": 1, "wrap": "Loop", "tracks": [
            {"path": p, "property": prop, "keys": [[0, v[which]], [1, v[which]]]} for p, prop, *v in tracks]}

    def move(a, b):
        return {"length": length, "wrap": "Once", "tracks": [
            {"path": p, "property": prop, "ease": "InOut", "keys": [[0, v[a]], [length, v[b]]]}
            for p, prop, *v in tracks]}

    active = held(1)
    active["tracks"] += [{"path": p, "property": prop, "keys": keys} for p, prop, keys in active_tracks]
    return {prefix + "Folded": held(0), prefix + "Wake": move(0, 1), prefix + "Fold": move(1, 0),
            prefix + "Active": active}


# ---- the flying drone ------------------------------------------------------------------------------------------

def flyer_parts():
    parts = [ball("Hull", (0, 0, 0), (0.62, 0.42, 0.62), HULL),
             tube("Band", (0, 0, 0), 0.66, 0.08, STEEL, rot=(0, 0, 0)),
             ball("Eye", (0, 0.02, 0.29), (0.16, 0.16, 0.1), RED_GLOW, emission=RED_GLOW)]
    return parts


def flyer_arm(i):
    """One of four arms on the diagonals, pivoting at the hull; its rotor turns at the tip."""
    yaw = 45 + 90 * i
    arm = {"name": "Arm%d" % i, "layer": DRONE_LAYER, "rotation": [0, yaw, 0], "children": model([
        box("Strut", (0, 0, 0.42), (0.07, 0.05, 0.5), GUNMETAL),
        tube("Hub", (0, 0.05, 0.66), 0.08, 0.08, BLACK, rot=(0, 0, 0))])}
    arm["children"].append({"name": "Rotor", "layer": DRONE_LAYER, "position": [0, 0.1, 0.66], "children": model([
        box("BladeA", (0, 0, 0), (0.46, 0.01, 0.05), [0.1, 0.1, 0.1, 1]),
        box("BladeB", (0, 0, 0), (0.05, 0.01, 0.46), [0.1, 0.1, 0.1, 1])])})
    return arm


def flying_drone():
    root = "FlyingDrone"
    gun_path = root + "/Gatling/Gun"
    pod_path = root + "/Launcher/Pods"
    gat = {"name": "Gatling", "active": False, "components": [gatling(root, gun_path, 1.2, 1, 60)], "children": [
        {"name": "Gun", "position": [0, -0.28, 0.1], "layer": DRONE_LAYER, "children": model([
            box("Mount", (0, 0.06, -0.05), (0.12, 0.1, 0.2), GUNMETAL),
            tube("Barrels", (0, 0, 0.18), 0.1, 0.36, BLACK),
            tube("TipL", (-0.03, 0, 0.38), 0.03, 0.06, CHROME), tube("TipR", (0.03, 0, 0.38), 0.03, 0.06, CHROME)]) + [
            barrel("Barrel0", [-0.03, 0, 0.42], 61), barrel("Barrel1", [0.03, 0, 0.42], 63), gun_light()]}]}
    lau = {"name": "Launcher", "active": False, "components": [launcher(root, pod_path, ["Pod0", "Pod1"], 3, 45)],
           "children": [{"name": "Pods", "position": [0, -0.25, 0.05], "layer": DRONE_LAYER, "children": model([
               tube("TubeL", (-0.16, 0, 0.1), 0.11, 0.36, ORANGE), tube("TubeR", (0.16, 0, 0.1), 0.11, 0.36, ORANGE),
               box("Yoke", (0, 0.05, 0), (0.34, 0.05, 0.08), GUNMETAL)]) + [
               {"name": "Pod0", "position": [-0.16, 0, 0.35]}, {"name": "Pod1", "position": [0.16, 0, 0.35]},
               launch_flash()]}]}
    t = {"name": root, "tag": "metal", "layer": DRONE_LAYER, "components": [
        {"type": "Rigidbody", "mass": 15, "useGravity": False, "drag": 0.5, "angularDrag": 3},
        {"type": "SphereCollider", "radius": 0.45},
        {"type": "Animator", "controller": "FlyingDrone"},
        {"type": "HoverMovementMotor", "hoverHeight": 1.6, "flyingSpeed": 4.5, "flyingSnappyness": 2, "turn": True,
         "turningSpeed": 3, "turningSnappyness": 3, "bankingAmount": 1},
        {"type": "DroidHealth", "debris": "@FlyingDroneWreck"},
        {"type": "FlyingDroneHandlerScript", "droneWeapons": [root + "/Gatling", root + "/Launcher"]},
        sound("drone_hum", loop=True, play=True, volume=0.35)],
        "children": [{"name": "Model", "layer": DRONE_LAYER, "children": model(flyer_parts()) +
                      [flyer_arm(i) for i in range(4)]},
                     brain(root, [0, 0, 0.2], 35, True, "HoverAttackMoveController", "ReturnMoveController",
                           activator=False),
                     {"name": "Attack", "components": [{"type": "HoverAttackMoveController", "isRandom": True,
                                                        "aiSight": root + "/Brain:AISight"}]},
                     {"name": "Return", "components": [{"type": "ReturnMoveController"}]},
                     gat, lau]}
    return ("// FlyingDrone.json -- the flying drone the mission controller sends in: hovers under its rotors, "
            "carries a gatling or a rocket pod, " + GEN, t)


def flyer_clips():
    tracks = []
    for i in range(4):
        tracks.append(("Model/Arm%d" % i, "rotation", [60, 45 + 90 * i, 0], [0, 45 + 90 * i, 0]))
        tracks.append(("Model/Arm%d/Rotor" % i, "scale", [0.3, 1, 0.3], [1, 1, 1]))
    tracks.append(("Model/Eye", "scale", [0.2, 0.2, 1], [1, 1, 1]))
    spin = [("Model/Arm%d/Rotor" % i, "rotation", [[0, [0, 0, 0]], [0.5, [0, 180, 0]], [1, [0, 360, 0]]])
            for i in range(4)]
    spin.append(("Model", "position", [[0, [0, 0, 0]], [0.5, [0, 0.06, 0]], [1, [0, 0, 0]]]))
    return pose_clips("FlyingDrone", 0.8, tracks, spin)


# ---- the wheeled drone -----------------------------------------------------------------------------------------

def wheel(name, x):
    return {"name": name, "position": [x, 0.36, 0], "layer": DRONE_LAYER, "children": model([
        tube("Tyre", (0, 0, 0), 0.72, 0.2, BLACK, rot=(0, 0, 90)),
        tube("Rim", (0, 0, 0), 0.4, 0.22, STEEL, rot=(0, 0, 90)),
        box("Spoke", (0, 0, 0), (0.23, 0.5, 0.08), YELLOW)])}


def wheeled_drone():
    root = "WheeledDrone"
    gun_path = root + "/Model/Turret/Gun"
    t = {"name": root, "tag": "metal", "layer": DRONE_LAYER, "components": [
        {"type": "Rigidbody", "mass": 40, "useGravity": True, "drag": 0, "angularDrag": 2, "constraints": 80},
        {"type": "BoxCollider", "center": [0, 0.42, 0], "size": [0.95, 0.7, 1.1]},
        {"type": "Animator", "controller": "WheeledDrone"},
        {"type": "WheelerMovementMotor", "walkingSpeed": 3.5, "walkingSnappyness": 50, "turningSmoothing": 0.3,
         "rightWheel": root + "/Model/WheelR", "leftWheel": root + "/Model/WheelL", "wheelMoveSpeed": 160,
         "wheelTurnSpeed": 2},
        gatling(root, gun_path, 1.0, 1, 40, seek=True, seek_max=30),
        {"type": "DroidHealth", "debris": "@WheeledDroneWreck"},
        sound("drone_motor", loop=True, play=True, volume=0.3)],
        "children": [{"name": "Model", "layer": DRONE_LAYER, "children": model([
            box("Chassis", (0, 0.42, 0), (0.7, 0.42, 1.0), YELLOW),
            box("Skirt", (0, 0.24, 0), (0.74, 0.1, 1.04), BLACK),
            box("Bumper", (0, 0.32, 0.54), (0.6, 0.14, 0.08), BLACK),
            ball("Eye", (0, 0.5, 0.51), (0.14, 0.1, 0.06), RED_GLOW, emission=RED_GLOW),
            tube("Antenna", (-0.25, 0.9, -0.35), 0.02, 0.5, CHROME, rot=(0, 0, 0))]) + [
            wheel("WheelL", -0.47), wheel("WheelR", 0.47),
            {"name": "Turret", "position": [0, 0.66, -0.05], "layer": DRONE_LAYER, "children": model([
                ball("Dome", (0, 0, 0), (0.46, 0.3, 0.46), GUNMETAL)]) + [
                {"name": "Gun", "position": [0, 0.08, 0.12], "layer": DRONE_LAYER, "children": model([
                    tube("BarrelL", (-0.06, 0, 0.22), 0.05, 0.44, BLACK),
                    tube("BarrelR", (0.06, 0, 0.22), 0.05, 0.44, BLACK),
                    box("Breech", (0, 0, 0.02), (0.2, 0.1, 0.14), STEEL)]) + [
                    barrel("Barrel0", [-0.06, 0, 0.46], 64), barrel("Barrel1", [0.06, 0, 0.46], 66), gun_light()]}]}]},
            brain(root, [0, 0.6, 0.3], 14, False, "WheelerAttackMoveController", "ReturnMoveController"),
            {"name": "Attack", "components": [{"type": "WheelerAttackMoveController"}]},
            {"name": "Return", "components": [{"type": "ReturnMoveController"}]},
            activator(30)]}
    return ("// WheeledDrone.json -- the wheeled drone: patrols its route, chases the player, engages up close "
            "with a twin gun that tilts to its target, " + GEN, t)


def wheeler_clips():
    tracks = [("Model/Turret", "position", [0, 0.45, -0.05], [0, 0.66, -0.05]),
              ("Model/Turret/Gun", "scale", [1, 1, 0.3], [1, 1, 1]),
              ("Model/Eye", "scale", [0.2, 0.2, 1], [1, 1, 1])]
    idle = [("Model/Turret", "rotation", [[0, [0, -4, 0]], [0.5, [0, 4, 0]], [1, [0, -4, 0]]])]
    return pose_clips("WheeledDrone", 0.7, tracks, idle)


# ---- the turret --------------------------------------------------------------------------------------------------

def turret():
    root = "DroneTurret"
    head = root + "/Model/Head"
    pods = head + "/Launcher"
    t = {"name": root, "tag": "metal", "layer": DRONE_LAYER, "components": [
        {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.9, 1.8, 0.9]},
        {"type": "Animator", "controller": "DroneTurret"},
        launcher(root, pods, ["Pod0", "Pod1"], 2.5, 40),
        {"type": "DroidHealth", "debris": "@DroneTurretWreck"},
        sound("drone_hum", loop=True, play=True, volume=0.2)],
        "children": [{"name": "Model", "layer": DRONE_LAYER, "children": model([
            tube("Base", (0, 0.12, 0), 1.1, 0.24, CONCRETE, rot=(0, 0, 0)),
            tube("Post", (0, 0.7, 0), 0.3, 1.0, STEEL, rot=(0, 0, 0))]) + [
            {"name": "Head", "position": [0, 1.45, 0], "layer": DRONE_LAYER, "children": model([
                box("Housing", (0, 0, 0), (0.7, 0.42, 0.6), ORANGE),
                box("Visor", (0, 0.05, 0.31), (0.5, 0.12, 0.04), BLACK),
                ball("Eye", (0, 0.05, 0.33), (0.1, 0.08, 0.04), RED_GLOW, emission=RED_GLOW)]) + [
                {"name": "Launcher", "layer": DRONE_LAYER, "children": model([
                    tube("TubeL", (-0.45, 0, 0.05), 0.16, 0.6, GUNMETAL),
                    tube("TubeR", (0.45, 0, 0.05), 0.16, 0.6, GUNMETAL)]) + [
                    {"name": "Pod0", "position": [-0.45, 0, 0.4]}, {"name": "Pod1", "position": [0.45, 0, 0.4]},
                    launch_flash()]}]}]},
            brain(root, [0, 1.45, 0], 20, False, "StaticAttackController", "StaticReturnController", fov=180),
            {"name": "Attack", "components": [{"type": "StaticAttackController", "head": head, "rotationSpeed": 2,
                                               "aiSight": root + "/Brain:AISight"}]},
            {"name": "Return", "components": [{"type": "StaticReturnController", "head": head,
                                               "rotationSpeed": 1}]},
            activator(32)]}
    return ("// DroneTurret.json -- the static turret: an orange head on a post that wakes, turns to the player "
            "and fires homing rockets, " + GEN, t)


def turret_clips():
    tracks = [("Model/Head", "position", [0, 1.0, 0], [0, 1.45, 0]),
              ("Model/Head/Launcher", "scale", [0.4, 0.4, 0.4], [1, 1, 1])]
    return pose_clips("DroneTurret", 0.9, tracks, [])


# ---- wrecks ------------------------------------------------------------------------------------------------------

def wreck_effects():
    fire = particles("Fire", loop=True, duration=1, emissionRate=40, burstCount=0, startLifetime=0.4,
                     startLifetimeMax=0.8, startSpeed=0.5, startSpeedMax=1.5, startSize=0.2, startSizeMax=0.45,
                     startColor="#ffa030e0", endColor="#a0200000", endSizeScale=2, gravity=-1.5, shape="Sphere",
                     shapeRadius=0.3, maxParticles=80, seed=80)
    fire["active"] = False
    fire["children"] = [{"name": "Glow", "position": [0, 0.4, 0], "components": [
        {"type": "Light", "lightType": "Point", "color": "#ff8030", "intensity": 2.5, "range": 7}]},
        {"name": "Crackle", "components": [sound("drone_burn", loop=True, play=True, volume=0.6)]}]
    smoke = particles("Smoke", loop=True, duration=1, emissionRate=18, burstCount=0, startLifetime=1.5,
                      startLifetimeMax=2.5, startSpeed=0.6, startSpeedMax=1.2, startSize=0.4, startSizeMax=0.8,
                      startColor="#202020c0", endColor="#40404000", endSizeScale=4, gravity=-0.6, shape="Cone",
                      shapeAngle=15, maxParticles=60, seed=81)
    smoke["active"] = False
    shards = particles("Shards", burstCount=24, startLifetime=1.2, startLifetimeMax=2, startSpeed=2,
                       startSpeedMax=5, startSize=0.05, startSizeMax=0.12, startColor="#303030",
                       endColor="#30303000", gravity=9.81, shape="Hemisphere", maxParticles=24, seed=82)
    shards["active"] = False
    shards["components"].append(sound("crate_break", play=True, volume=0.8))
    return [fire, smoke, shards]


def wreck(name, what, mass, collider, model_children, broken):
    root = name
    t = {"name": root, "layer": TRIGGER_LAYER, "components": [
        {"type": "Rigidbody", "mass": mass, "isKinematic": True, "useGravity": True, "drag": 0.2,
         "angularDrag": 1},
        collider,
        # Walking this far away clears the wreck at once.
        {"type": "SphereCollider", "radius": 45, "isTrigger": True},
        {"type": "DroidDestroyer", "effect": root + "/Fire", "destructionSpeed": 0.5,
         "partsToDestroy": [root + "/" + p for p in broken], "burnEffects": [root + "/Smoke", root + "/Shards"],
         "burnMaterial": {"color": [0.12, 0.1, 0.09, 1], "transparent": True}},
        sound("explosion", play=True, volume=0.9)],
        "children": [{"name": "Model", "layer": DRONE_LAYER, "children": model_children}] + wreck_effects()}
    return ("// %s.json -- %s: takes the drone's pose, falls, burns, loses its loose parts and fades away, %s"
            % (name, what, GEN), t)


def strip_behaviour(children):
    """The model parts of a drone without its lights, effects and weapons: what is left to burn."""
    out = []
    for c in children:
        if "components" in c and any(k["type"] not in ("MeshRenderer",) for k in c["components"]):
            continue
        c = dict(c)
        if "children" in c:
            c["children"] = strip_behaviour(c["children"])
        c.pop("active", None)
        out.append(c)
    return out


def wrecks(flyer, wheeler, tur):
    fm = strip_behaviour(flyer["children"][0]["children"])
    wm = strip_behaviour(wheeler["children"][0]["children"])
    tm = strip_behaviour(tur["children"][0]["children"])
    return {
        "FlyingDroneWreck": wreck("FlyingDroneWreck", "a shot-down flying drone", 15,
                                  {"type": "SphereCollider", "radius": 0.4}, fm,
                                  ["Model/Arm%d/Rotor" % i for i in range(4)] + ["Model/Arm1", "Model/Arm3"]),
        "WheeledDroneWreck": wreck("WheeledDroneWreck", "a destroyed wheeled drone", 40,
                                   {"type": "BoxCollider", "center": [0, 0.42, 0], "size": [0.95, 0.7, 1.1]}, wm,
                                   ["Model/Turret", "Model/WheelL"]),
        "DroneTurretWreck": wreck("DroneTurretWreck", "a destroyed turret", 80,
                                  {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.9, 1.8, 0.9]}, tm,
                                  ["Model/Head/Launcher"]),
    }


# ---- shots -------------------------------------------------------------------------------------------------------

def effects():
    hit = particles("DroneGunHit", burstCount=8, startLifetime=0.15, startLifetimeMax=0.35, startSpeed=2,
                    startSpeedMax=5, startSize=0.03, startSizeMax=0.06, startColor="#ffe080",
                    endColor="#ff600000", gravity=6, shapeAngle=40, seed=90)
    hit["components"] += [{"type": "ParticleSystemController", "checkFrequency": 0.25, "OnlyDeactivate": True},
                          sound("impact_metal", play=True, volume=0.5)]
    trail = particles("Trail", loop=True, duration=1, emissionRate=60, burstCount=0, startLifetime=0.35,
                      startLifetimeMax=0.6, startSpeed=0.1, startSpeedMax=0.4, startSize=0.1, startSizeMax=0.2,
                      startColor="#e0e0e0a0", endColor="#80808000", endSizeScale=3, shapeAngle=10,
                      maxParticles=60, seed=91)
    trail["components"].append({"type": "ParticleSystemController", "checkFrequency": 0.25, "OnlyDeactivate": True})
    rocket = {"name": "DroneRocket", "components": [
        {"type": "ProjectileTargetable", "speed": 9, "acceleration": 2, "seekPrecision": 1.3, "noise": 1.5,
         "lifeTime": 5, "dist": 45, "radius": 0.35, "ignoreLayers": PROJECTILE_IGNORE,
         "explosionPrefab": "@DroneBlast", "particleEffect": "DroneRocket/Trail"},
        # Its own renderer is the glowing shell, hidden at impact while the trail dies out.
        {"type": "MeshRenderer", "mesh": "Sphere", "material": {"color": ORANGE, "emission": [1, 0.45, 0.1, 1]}},
        sound("drone_rocket", loop=True, play=True, volume=0.4)],
        "scale": [0.12, 0.12, 0.34],
        "children": [dict(trail, position=[0, 0, -0.8])]}
    blast = {"name": "DroneBlast", "components": [
        {"type": "Explosion", "effectRadius": 3, "effectDamage": 5, "effectForce": 5,
         "effectLayers": ~((1 << TRIGGER_LAYER) | (1 << 8))},
        sound("blast_2", play=True, volume=0.8),
        {"type": "ParticleSystemController", "checkFrequency": 0.5, "OnlyDeactivate": False}],
        "children": [particles("Fireball", burstCount=30, startLifetime=0.3, startLifetimeMax=0.6, startSpeed=2,
                               startSpeedMax=5, startSize=0.3, startSizeMax=0.7, startColor="#ffc050",
                               endColor="#60200000", endSizeScale=2, shape="Sphere", shapeRadius=0.2,
                               maxParticles=30, seed=92),
                     particles("Smoke", burstCount=12, startLifetime=1, startLifetimeMax=1.6, startSpeed=0.5,
                               startSpeedMax=1.5, startSize=0.5, startSizeMax=0.9, startColor="#40404090",
                               endColor="#40404000", endSizeScale=3, gravity=-0.5, shape="Sphere",
                               maxParticles=12, seed=93),
                     {"name": "Flash", "components": [{"type": "Light", "lightType": "Point", "color": "#ffa040",
                                                       "intensity": 3, "range": 6}]}]}
    return {
        "DroneGunHit": ("// DroneGunHit.json -- sparks where a drone's gatling round strikes; pooled, it switches "
                        "itself off when the sparks are gone, " + GEN, hit),
        "DroneRocket": ("// DroneRocket.json -- the homing rocket of the turret and the rocket pod: weaves toward "
                        "the player and bursts on contact, " + GEN, rocket),
        "DroneBlast": ("// DroneBlast.json -- a drone rocket's burst: area damage and push, flash, smoke, " + GEN,
                       blast),
    }


# ---- the targets on the player -------------------------------------------------------------------------------

TARGETS = [("DroneTarget", "DroneIdentifire", [0, 1.0, 0], 0.35),
           # Flying drones come in above the player's head and stop short of this point.
           ("DroneFlyTarget", "DroneIdentiFly", [0, 3.2, 0], 0.35)]


def update_player(player):
    names = {n for n, *_ in TARGETS}
    kept = [c for c in player["children"] if c["name"] not in names]
    player["children"] = kept + [
        {"name": n, "tag": tag, "layer": TARGET_LAYER, "position": pos, "components": [
            {"type": "SphereCollider", "radius": r, "isTrigger": True},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False}]} for n, tag, pos, r in TARGETS]


# ---- sounds ------------------------------------------------------------------------------------------------------

def recipes():
    r = {}
    r["drone_gun_2"] = {"length": 0.16, "volume": 0.8, "parts": [
        {"wave": "noise", "attack": 0.001, "decay": 0.04, "sustain": 0.2, "release": 0.08, "lowpass": 6000,
         "lowpassEnd": 1500},
        {"wave": "square", "frequency": 180, "frequencyEnd": 60, "length": 0.1, "gain": 0.5}]}
    r["drone_motor"] = {"length": 2.0, "volume": 0.5, "parts": [
        {"wave": "saw", "frequency": 55, "frequencyEnd": 55, "attack": 0.05, "decay": 0.1, "sustain": 0.8,
         "release": 0.05, "lowpass": 600, "lowpassEnd": 600, "gain": 0.6},
        {"wave": "noise", "attack": 0.05, "decay": 0.1, "sustain": 0.3, "release": 0.05, "lowpass": 900,
         "lowpassEnd": 900, "gain": 0.3}]}
    r["drone_launch"] = {"length": 0.5, "volume": 0.9, "parts": [
        {"wave": "noise", "attack": 0.005, "decay": 0.2, "sustain": 0.3, "release": 0.25, "lowpass": 3000,
         "lowpassEnd": 400},
        {"wave": "sine", "frequency": 300, "frequencyEnd": 90, "length": 0.35, "gain": 0.5}]}
    r["drone_rocket"] = {"length": 1.0, "volume": 0.5, "parts": [
        {"wave": "noise", "attack": 0.02, "decay": 0.1, "sustain": 0.7, "release": 0.05, "lowpass": 2200,
         "lowpassEnd": 2200}]}
    r["drone_burn"] = {"length": 1.5, "volume": 0.5, "parts": [
        {"wave": "noise", "attack": 0.05, "decay": 0.3, "sustain": 0.5, "release": 0.1, "lowpass": 1400,
         "lowpassEnd": 700}]}
    return {n: ("// %s.json -- %s" % (n, GEN), v) for n, v in r.items()}


def templates():
    fh, flyer = flying_drone()
    wh, wheeler = wheeled_drone()
    th, tur = turret()
    out = {"FlyingDrone": (fh, flyer), "WheeledDrone": (wh, wheeler), "DroneTurret": (th, tur)}
    out.update(wrecks(flyer, wheeler, tur))
    out.update(effects())
    return out


def clips():
    out = {}
    out.update(flyer_clips())
    out.update(wheeler_clips())
    out.update(turret_clips())
    return out


def controllers():
    return {"FlyingDrone": wake_controller("FlyingDrone", "FlyingDrone"),
            "WheeledDrone": wake_controller("WheeledDrone", "WheeledDrone", floats=("horizontal", "vertical")),
            "DroneTurret": wake_controller("DroneTurret", "DroneTurret")}
