#!/usr/bin/env python3
# weapongen.py -- writes the player's 33 weapons into content/: the weapon slots of the Player template, their
# animation clips, the projectile templates and the weapon wheel's pictures. Standard library only.
import argparse
import json
import os
import sys

# The generator's own modules leave no byte-code caches in the repository.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import anims  # noqa: E402
import drones  # noqa: E402
import pictures  # noqa: E402
import projectiles  # noqa: E402
import sounds  # noqa: E402
from parts import WEAPON_LAYER  # noqa: E402
from table import SLOTS  # noqa: E402

ROOT = "Player/MainCamera/WeaponRoot/"
CAM = "Player/MainCamera"
IMPACTS = {"impactnormal": "@ImpactNormal", "impactconcrete": "@ImpactConcrete", "impactwood": "@ImpactWood",
           "impactblood": "@ImpactBlood", "impactwater": "@ImpactWater", "impactmetal": "@ImpactMetal",
           "impactglass": "@ImpactGlass", "impactmelee": "@ImpactMelee", "impactnodecal": "@ImpactNodecal"}
# Every layer but the weapon camera's own (8), so shots never hit the gun in the player's hands, and the
# ignored layer (24) of the characters' movement capsules, so shots reach the hit zones inside them, and the
# enemy spawn points' trigger boxes (26), which would otherwise stop every bullet that crosses one.
SHOT_MASK = ~((1 << 8) | (1 << 24) | (1 << 26))

# Where the weapon sits for each way of holding it: hip, sights, put away, running; and the run tilt.
POSES = {
    "rifle": dict(normal=[0.13, -0.15, 0.42], aim=[0, -0.098, 0.3], retract=[0.13, -0.6, 0.42], run=[0.08, -0.2, 0.34],
                  tilt=[12, -28]),
    "pistol": dict(normal=[0.12, -0.13, 0.36], aim=[0, -0.082, 0.3], retract=[0.12, -0.55, 0.36], run=[0.1, -0.22, 0.3],
                   tilt=[25, -15]),
    "akimbo": dict(normal=[0.16, -0.15, 0.3], aim=[0.09, -0.1, 0.3], retract=[0.16, -0.55, 0.3], run=[0.12, -0.22, 0.25],
                   tilt=[25, -10]),
    "melee": dict(normal=[0.16, -0.15, 0.28], aim=[0.1, -0.12, 0.3], retract=[0.16, -0.55, 0.28], run=[0.12, -0.2, 0.22],
                  tilt=[20, -20]),
    "shield": dict(normal=[-0.28, -0.42, 0.5], aim=[-0.28, -0.42, 0.5], retract=[-0.28, -1.0, 0.5],
                   run=[-0.3, -0.5, 0.45], tilt=[10, 10]),
    "heavy": dict(normal=[0.15, -0.19, 0.42], aim=[0.06, -0.15, 0.36], retract=[0.15, -0.65, 0.42], run=[0.1, -0.26, 0.34],
                  tilt=[10, -30]),
    "launcher": dict(normal=[0.16, -0.13, 0.25], aim=[0.055, -0.12, 0.2], retract=[0.16, -0.6, 0.25],
                     run=[0.1, -0.22, 0.2], tilt=[10, -30]),
    "bow": dict(normal=[0.02, -0.08, 0.3], aim=[0, -0.02, 0.26], retract=[0.02, -0.6, 0.3], run=[0.05, -0.2, 0.25],
                tilt=[10, -20]),
    "throw": dict(normal=[0.16, -0.17, 0.3], aim=[0.1, -0.14, 0.32], retract=[0.16, -0.6, 0.3], run=[0.12, -0.22, 0.25],
                  tilt=[20, -10]),
}


MELEE = ("knife", "baseballbat", "flashlight", "chainsaw", "shield")


def clip_name(slot, kind):
    return "weapons/%s_%s" % (slot["name"], kind)


def point(name, pos, extra=None):
    n = {"name": name, "layer": WEAPON_LAYER, "position": [round(v, 4) for v in pos]}
    if extra:
        n.update(extra)
    return n


def muzzle_flash(seed):
    return {"name": "Flash", "layer": WEAPON_LAYER, "components": [{
        "type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.05, "emissionRate": 0,
        "burstCount": 7, "startLifetime": 0.035, "startLifetimeMax": 0.07, "startSpeed": 0.4, "startSpeedMax": 1.6,
        "startSize": 0.05, "startSizeMax": 0.13, "startColor": "#ffe2a0", "endColor": "#ff802000", "endSizeScale": 1.8,
        "shape": "Cone", "shapeAngle": 18, "maxParticles": 16, "worldSpace": False, "seed": seed}]}


def muzzle_smoke(seed):
    return {"name": "Smoke", "layer": WEAPON_LAYER, "components": [{
        "type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.1, "emissionRate": 0,
        "burstCount": 3, "startLifetime": 0.4, "startLifetimeMax": 0.8, "startSpeed": 0.2, "startSpeedMax": 0.5,
        "startSize": 0.04, "startSizeMax": 0.08, "startColor": "#c8c8c860", "endColor": "#c8c8c800",
        "endSizeScale": 3, "gravity": -0.2, "shape": "Cone", "shapeAngle": 25, "maxParticles": 12, "seed": seed}]}


def fire_source(name):
    return {"type": "AudioSource", "playOnAwake": False, "loop": False, "spatialBlend": 0}


def build(slot, clips):
    """The weapon object of one slot, and its clips into `clips` (name -> clip)."""
    name = slot["name"]
    path = ROOT + name
    parts, pts = slot["model"]()
    pose = POSES[slot["pose"]]
    cls = slot["cls"]
    melee = cls in MELEE
    clips[clip_name(slot, "ready")] = anims.ready(slot["ready"])
    clips[clip_name(slot, "hide")] = anims.hide(slot["hide"])
    part_pos = {p.name: p.pos for p in parts}
    magazine = pts.get("magazine") if isinstance(pts.get("magazine"), str) else None
    if cls not in ("minigun",) and not melee and cls != "remoter":
        clips[clip_name(slot, "fire")] = anims.fire(slot["fire"], slot["kick"])
    if slot["reload"] > 0 and cls not in ("shotgun", "slugger", "remoter"):
        clips[clip_name(slot, "reload")] = anims.reload(slot["reload"], magazine, part_pos.get(magazine))

    w = {
        "type": cls,
        "currentammo": slot["magazine"], "ammo": slot["reserve"],
        "damage": slot["damage"], "range": slot["range"], "force": slot["force"], "projectilecount": slot["pellets"],
        "spreadNormal": slot["spread"], "spreadAim": slot["aimSpread"], "inaccuracy": slot["spread"],
        "normalposition": pose["normal"], "aimposition": pose["aim"], "retractPos": pose["retract"],
        "runposition": pose["run"], "runXrotation": pose["tilt"][0], "runYrotation": pose["tilt"][1], "speed": 6,
        "normalFOV": 60, "aimFOV": slot["aimFOV"], "weaponnormalFOV": 50, "weaponaimFOV": slot["weaponAimFOV"],
        "rayfirer": CAM, "player": "Player", "recoilCamera": CAM, "weaponcamera": CAM + "/WeaponCamera:Camera",
        "grenadethrower": CAM + "/GrenadeThrower", "meleeweapon": CAM,
        "myAudioSource": path + ":AudioSource", "fireAudioSource": path + "/Muzzle:AudioSource",
        "muzzle": path + "/Muzzle",
        "fireSound": slot["sounds"]["fire"], "readySound": slot["sounds"]["ready"],
        "reloadSound": slot["sounds"]["reload"], "emptySound": "empty_click",
        "readyAnim": clip_name(slot, "ready"), "hideAnim": clip_name(slot, "hide"),
    }
    if clip_name(slot, "fire") in clips:
        w["fireAnim"] = clip_name(slot, "fire")
    if clip_name(slot, "reload") in clips:
        w["reloadAnim"] = clip_name(slot, "reload")
    children = []
    muzzle = point("Muzzle", pts["muzzle"], {"components": [fire_source("Muzzle")], "children": []})
    if cls not in ("flamethrower", "remoter", "molotov", "bow", "crossbow") and not melee:
        muzzle["children"] = [muzzle_flash(slot["id"]), muzzle_smoke(slot["id"] + 100)]
        w["muzzlesmoke"] = path + "/Muzzle/Smoke"
    children.append(muzzle)
    if slot["brass"]:
        children.append(point("ShellPort", pts["shell"]))
        w["shell"] = "@ShellCasing"
        w["shellPos"] = path + "/ShellPort"
        w["shellejectdelay"] = 0.02
    model_children = [p.node() for p in parts]

    # ---- what each member of the family adds --------------------------------------------------------------
    if melee:
        w["currentammo"] = 0
        w["ammo"] = 0
        w["strikedelay"] = slot["strike"]
        w["attackAnims"] = []
        for i, s in enumerate(slot["swings"]):
            n = clip_name(slot, s)
            side = 1 if i % 2 == 0 else -1
            clips[n] = anims.swing(slot["fire"], [-25, -20 * side, 10 * side], [35, 40 * side, -20 * side])
            w["attackAnims"].append(n)
        w["attackSounds"] = slot["swingSounds"]
    if cls == "flashlight":
        children.append(point("Light", pts["light"], {"components": [
            {"type": "Light", "lightType": "Spot", "color": "#fff4d8", "intensity": 2.5, "range": 25,
             "spotAngle": 40}]}))
        w["lightsource"] = path + "/Light"
    if cls == "chainsaw":
        w["blade"] = path + "/Model/Hold/" + pts["blade"]
        if slot.get("idle"):
            clips[clip_name(slot, "idle")] = anims.shake(0.5)
            w["idleAnim"] = clip_name(slot, "idle")
    if cls == "shield":
        # Guarding brings the plate up across the view; its window stays at eye height.
        clips[clip_name(slot, "guard")] = anims.shift(0.25, [0.26, 0.24, -0.08])
        clips[clip_name(slot, "unguard")] = anims.unshift(0.25, [0.26, 0.24, -0.08])
        w["guardAnim"] = clip_name(slot, "guard")
        w["unguardAnim"] = clip_name(slot, "unguard")
    if cls == "revolver":
        for i, b in enumerate(pts["bullets"]):
            w["bullet%d" % (i + 1)] = path + "/Model/" + b
        clips[clip_name(slot, "reloadbullet")] = anims.stroke(0.25, "Cylinder", part_pos["Cylinder"], [0.03, 0, 0])
        w["reloadbulletAnim"] = clip_name(slot, "reloadbullet")
    if cls == "machinegun":
        for i, b in enumerate(pts["bullets"]):
            w["bullet%d" % (i + 1)] = path + "/Model/" + b
        if slot.get("second_reload"):
            n = clip_name(slot, "reloadempty")
            clips[n] = anims.reload(slot["reload"] * 1.25, magazine, part_pos.get(magazine), dip=0.12, roll=-35)
            w["reloadAnim2"] = n
            w["reloadSound2"] = "wpn_reload_heavy"
    if cls == "Thumper":
        children.append(point("LeftMuzzle", pts["left"], {"children": [muzzle_flash(slot["id"] + 50)]}))
        w["rightmuzzle"] = path + "/Muzzle"
        w["leftmuzzle"] = path + "/LeftMuzzle"
        w["leftclip"] = path + "/Model/" + pts["leftclip"]
        w["rightclip"] = path + "/Model/" + pts["rightclip"]
        n = clip_name(slot, "reloadempty")
        clips[n] = anims.reload(slot["reload"] * 1.2, None, None, dip=0.1, roll=30)
        w["reloadAnim2"] = n
        w["reloadSound2"] = "wpn_shell_insert"
    if cls in ("shotgun", "slugger"):
        shells = slot.get("shell_in", 0.45)
        clips[clip_name(slot, "toreload")] = anims.tilt(0.35, [15, 0, -20])
        clips[clip_name(slot, "reloadonce")] = anims.stroke(shells, "HandShell", part_pos["HandShell"], [-0.03, 0.03, 0.05])
        clips[clip_name(slot, "reloadlast")] = anims.untilt(0.35, [15, 0, -20])
        clips[clip_name(slot, "pump")] = anims.stroke(0.45, "Pump", part_pos["Pump"], [0, 0, -0.06])
        if cls == "shotgun":
            w["toreloadAnim"] = clip_name(slot, "toreload")
            w["reloadonceAnim"] = clip_name(slot, "reloadonce")
            w["reloadlastAnim"] = clip_name(slot, "reloadlast")
            w["reloadonceSound"] = "wpn_shell_insert"
            w["pumpAnim"] = clip_name(slot, "pump")
            w["pumpSound"] = "wpn_pump"
            w["handshell"] = path + "/Model/" + pts["handshell"]
            w["shellejectdelay"] = 0.35
        else:
            # The slug gun loads its tube in one go and works the pump as its reload.
            clips[clip_name(slot, "reload")] = anims.reload(2.4, None, None)
            w["reloadAnim"] = clip_name(slot, "reload")
    if cls == "blaster":
        clips[clip_name(slot, "pump")] = anims.stroke(0.4, "Pump", part_pos["Pump"], [0, 0, -0.05])
        w["pumpAnim"] = clip_name(slot, "pump")
        w["pumpSound"] = "wpn_pump"
    if cls == "sniper" and slot.get("bolt"):
        clips[clip_name(slot, "bolt")] = anims.tilt(0.5, [6, 0, -12])
        w["shellejectAnim"] = clip_name(slot, "bolt")
    if cls == "akimboShooter":
        left = pts["left"]
        model_children = [p.node() for p in parts]
        left_model = {"name": "LeftModel", "layer": WEAPON_LAYER, "position": [-0.27, 0, 0],
                      "children": [p.node() for p in left]}
        children.append(left_model)
        children.append(point("LeftMuzzle", [pts["muzzle"][0] - 0.27, pts["muzzle"][1], pts["muzzle"][2]],
                              {"components": [fire_source("LeftMuzzle")], "children": [muzzle_flash(slot["id"] + 50)]}))
        children.append(point("LeftShellPort", [pts["shell"][0] - 0.31, pts["shell"][1], pts["shell"][2]]))
        clips[clip_name(slot, "fireleft")] = anims.clip(slot["fire"], [
            anims.track("LeftModel", "position", [(0, [-0.27, 0, 0]), (slot["fire"] * 0.2, [-0.27, 0.005, -0.028]),
                                                  (slot["fire"], [-0.27, 0, 0])], "Out")])
        w["rightmuzzle"] = path + "/Muzzle"
        w["leftmuzzle"] = path + "/LeftMuzzle"
        w["rightfireAnim"] = clip_name(slot, "fire")
        w["leftfireAnim"] = clip_name(slot, "fireleft")
        w["rightAudioSource"] = path + "/Muzzle:AudioSource"
        w["leftAudioSource"] = path + "/LeftMuzzle:AudioSource"
        w["rightshellPos"] = path + "/ShellPort"
        w["leftshellPos"] = path + "/LeftShellPort"
    if cls == "minigun":
        barrels = {"name": "Barrels", "layer": WEAPON_LAYER, "position": list(pts["barrelsPos"]),
                   "children": [p.node() for p in pts["barrels"]]}
        model_children.append(barrels)
        w["barrels"] = path + "/Model/Barrels"
        w["shotinterval"] = slot["fire"]
        children.append({"name": "Servo", "layer": WEAPON_LAYER, "components": [
            {"type": "AudioSource", "playOnAwake": True, "loop": True, "volume": 0.35, "pitch": 0.8,
             "clip": "wpn_minigun_servo"}]})
        w["servoSource"] = path + "/Servo:AudioSource"
    if cls == "flamethrower":
        muzzle["children"] = [{"name": "Flames", "layer": 0, "components": [{
            "type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1, "emissionRate": 90,
            "startLifetime": 0.35, "startLifetimeMax": 0.55, "startSpeed": 12, "startSpeedMax": 16, "startSize": 0.15,
            "startSizeMax": 0.3, "startColor": "#ffc060e0", "endColor": "#c0200000", "endSizeScale": 6, "drag": 1.5,
            "gravity": -1.5, "shape": "Cone", "shapeAngle": 9, "maxParticles": 80, "seed": 21}]}]
        w["flames"] = path + "/Muzzle/Flames"
        w["coneangle"] = 18
    if cls == "AutoShooter" and slot.get("butt"):
        clips[clip_name(slot, "melee")] = anims.swing(0.6, [-10, 30, 0], [20, -35, 10])
        clips[clip_name(slot, "grenade")] = anims.hide(0.7)
        w["meleeAnim"] = clip_name(slot, "melee")
        w["meleeSound"] = "wpn_bat_swing"
        w["meleedelay"] = 0.25
        w["grenadeAnim"] = clip_name(slot, "grenade")
        w["grenadeSound"] = "wpn_grenade_throw"
        w["grenadedelay"] = 0.35
    if cls in ("RPG", "bow", "crossbow", "slugger", "pulser"):
        w["projectile"] = "@" + slot["projectile"]
        w["projectilePos"] = path + "/Muzzle"
    if cls == "bow":
        clips[clip_name(slot, "aim")] = anims.shift(0.3, [0, 0, -0.07])
        clips[clip_name(slot, "unaim")] = anims.unshift(0.25, [0, 0, -0.07])
        w["aimAnim"] = clip_name(slot, "aim")
        w["unaimAnim"] = clip_name(slot, "unaim")
        w["aimSound"] = "wpn_bow_draw"
    if cls == "molotov":
        w["projectile"] = "@" + slot["projectile"]
        w["projectilePos"] = path + "/Muzzle"
        w["throwforce"] = 14
        clips[clip_name(slot, "fire")] = anims.throw(slot["fire"])
        w["fireAnim"] = clip_name(slot, "fire")
        children.append(point("LighterFlame", pts["lighter"], {"children": [flame("Flame", 0.008, 31)]}))
        children.append(point("RagFlame", pts["rag"], {"children": [flame("Flame", 0.015, 32)]}))
        w["lighter"] = path + "/LighterFlame"
        w["bottle"] = path + "/RagFlame"
    if cls == "remoter":
        for k in ("fireAnim", "reloadAnim"):
            w.pop(k, None)
        clips[clip_name(slot, "place")] = anims.throw(slot["place"])
        clips[clip_name(slot, "fire")] = anims.tilt(slot["fire"], [-12, 0, 6])
        w["placeAnim"] = clip_name(slot, "place")
        w["fireAnim"] = clip_name(slot, "fire")
        w["placeSound"] = "wpn_bomb_place"
        w["reloadSound"] = slot["sounds"]["reload"]
        w["mask"] = SHOT_MASK
        w["bombprefab"] = "@RemoteBomb"
        hand = {"name": "HandBomb", "layer": WEAPON_LAYER,
                "children": [n for n in model_children if n["name"] in pts["handbomb"]]}
        model_children = [n for n in model_children if n["name"] not in pts["handbomb"]] + [hand]
        w["handbomb"] = path + "/Model/HandBomb"
        children.append(point("BombPosition", pts["bombposition"]))
        w["bombposition"] = path + "/BombPosition"
        w["PCWS"] = "Player:PlayerControllerWrapperScript"
        w["smoothdamping"] = 2

    if slot.get("hold"):
        # Blades are held tipped up and across, not pointing straight ahead; the clips move the Model above it.
        model_children = [{"name": "Hold", "layer": WEAPON_LAYER, "rotation": slot["hold"], "children": model_children}]
    model = {"name": "Model", "layer": WEAPON_LAYER, "children": model_children}
    anim = {"type": "Animation", "playAutomatically": False,
            "clips": sorted(n for n in clips if n.startswith("weapons/%s_" % name))}
    return {"name": name, "layer": WEAPON_LAYER, "active": False, "position": pose["normal"],
            "components": [{"type": "AudioSource", "playOnAwake": False, "loop": False}, anim, w],
            "children": [model] + children}


def flame(name, size, seed):
    return {"name": name, "layer": WEAPON_LAYER, "components": [{
        "type": "ParticleSystem", "playOnAwake": False, "loop": True, "duration": 1, "emissionRate": 30,
        "startLifetime": 0.2, "startLifetimeMax": 0.35, "startSpeed": 0.15, "startSpeedMax": 0.3, "startSize": size,
        "startSizeMax": size * 1.6, "startColor": "#ffb040", "endColor": "#ff402000", "endSizeScale": 0.4,
        "gravity": -0.6, "shape": "Cone", "shapeAngle": 10, "maxParticles": 20, "worldSpace": False, "seed": seed}]}


def grenade_thrower(clips):
    clips["weapons/GrenadeThrow"] = anims.clip(0.8, [])
    return {"name": "GrenadeThrower", "position": [0.12, -0.1, 0.6], "components": [
        {"type": "AudioSource", "playOnAwake": False, "loop": False},
        {"type": "Animation", "playAutomatically": False, "clips": ["weapons/GrenadeThrow"]},
        {"type": "throwgrenade", "grenade": "@Grenade", "spawnPos": CAM + "/GrenadeThrower", "throwforce": 14,
         "ejectdelay": 0.35, "throwAnim": "weapons/GrenadeThrow", "myAudioSource": CAM + "/GrenadeThrower:AudioSource",
         "throwSound": "wpn_grenade_throw"}]}


def read_json(path):
    with open(path) as f:
        text = f.read()
    head = ""
    if text.startswith("//"):
        head, text = text.split("\n", 1)
    return head, json.loads(text)


def update_player(player, clips):
    """Replaces the weapon content of the Player template, keeping everything else authored there."""
    names = [s["name"] for s in SLOTS]
    assert [s["id"] for s in SLOTS] == list(range(33)), "slots must be 0..32 in order"
    for c in player["components"]:
        if c["type"] == "weaponselector":
            c["Weapons"] = [ROOT + n for n in names]
            # Blades carry no rounds: their entry shows no ammunition text.
            c["WeaponsAmmo"] = [-1 if s["cls"] in MELEE else 0 for s in SLOTS]
            c["weaponsprites"] = ["weapons/" + pictures.file_name(n) for n in names]
            c["weaponspriteprefab"] = "Player/WheelImage"
            c.setdefault("switchsound", "weapon_switch")
            c.setdefault("uiswitchsound", "inventory_open")
            c.setdefault("uiswitchsound2", "weapon_switch")
    # One picture of the weapon wheel; the selector copies it five times under its canvas.
    player["children"] = [ch for ch in player["children"] if ch["name"] != "WheelImage"] + [
        {"name": "WheelImage", "active": False, "components": [
            {"type": "UiRect", "size": [160, 80]}, {"type": "Image", "picture": "", "color": [1, 1, 1, 1]}]}]
    cam = next(ch for ch in player["children"] if ch["name"] == "MainCamera")
    for c in cam["components"]:
        if c["type"] == "raycastfire":
            c["mask"] = SHOT_MASK
            c["lineprefab"] = "@Tracer"
            c.update(IMPACTS)
    kept = [ch for ch in cam["children"] if ch["name"] not in ("WeaponRoot", "GrenadeThrower")]
    root = {"name": "WeaponRoot", "children": [build(s, clips) for s in SLOTS]}
    cam["children"] = kept + [grenade_thrower(clips), root]


def write_json(path, data, head=None, indent=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if head:
            f.write(head + "\n")
        json.dump(data, f, indent=indent)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--content", default=os.path.normpath(os.path.join(here, "..", "..", "content")))
    ap.add_argument("--no-pictures", action="store_true")
    args = ap.parse_args()
    player_path = os.path.join(args.content, "templates", "Player.json")
    head, player = read_json(player_path)
    clips = {}
    update_player(player, clips)
    drones.update_player(player)
    write_json(player_path, player, head or "// Player.json -- the first-person player: capsule, movement, look, "
                                            "weapon selector, the two cameras and the 33 weapons.")
    for name, c in sorted(clips.items()):
        write_json(os.path.join(args.content, "anim", name + ".json"), c,
                   "// %s.json -- written by tools/weapongen; edit the generator, not this file." % name.split("/")[-1],
                   indent=None)
    for name, (head_line, t) in projectiles.templates().items():
        write_json(os.path.join(args.content, "templates", name + ".json"), t, head_line)
    for name, (head_line, r) in sounds.recipes().items():
        audio = os.path.join(args.content, "audio", name + ".json")
        write_json(audio, r, head_line, indent=None)
    for name, (head_line, t) in drones.templates().items():
        write_json(os.path.join(args.content, "templates", name + ".json"), t, head_line)
    for name, c in sorted(drones.clips().items()):
        write_json(os.path.join(args.content, "anim", name + ".json"), c, "// %s.json -- %s" % (name, drones.GEN),
                   indent=None)
    for name, c in sorted(drones.controllers().items()):
        write_json(os.path.join(args.content, "anim", "controllers", name + ".json"), c,
                   "// %s.json -- %s" % (name, drones.GEN))
    for name, (head_line, r) in drones.recipes().items():
        write_json(os.path.join(args.content, "audio", name + ".json"), r, head_line, indent=None)
    if not args.no_pictures:
        pictures.write_all(SLOTS, os.path.join(args.content, "pictures", "weapons"))
    print("weapongen: %d weapons, %d clips, %d projectile templates, %d drone templates"
          % (len(SLOTS), len(clips), len(projectiles.templates()), len(drones.templates())))


if __name__ == "__main__":
    main()
