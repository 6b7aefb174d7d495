#!/usr/bin/env python3
# tdmgen.py -- writes the team match content: the bot pool and lobby of the menu, the companion and team B bot
# templates, and the match manager with its HUD and result screen.
import argparse
import copy
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

# Handles as players pick them, each with a shipped flag (tools/picturegen --list) and lifetime kills / deaths
# for the lobby's rows.
BOTS = [
    ("NightOwl", 37, 412, 388), ("Vortex_77", 13, 655, 540), ("SgtPepperoni", 19, 230, 301),
    ("xXSniperXx", 5, 980, 712), ("GhostRider", 6, 345, 350), ("Kilo_Zulu", 23, 512, 470),
    ("BlazeRunner", 1, 288, 265), ("IronMaiden", 36, 721, 602), ("Shadow_Fox", 29, 809, 655),
    ("T-Rex99", 25, 150, 233), ("LuckyStrike", 18, 377, 391), ("Mad_Max", 2, 602, 580),
    ("CaptainKaos", 12, 455, 498), ("Ninja_Ken", 20, 890, 640), ("FrostByte", 11, 333, 287),
    ("Havoc", 27, 701, 733), ("Rookie_Raj", 15, 64, 120), ("ElPistolero", 21, 540, 515),
    ("Viking_Odin", 39, 615, 522), ("SilentBob", 9, 210, 198), ("DesertHawk", 28, 488, 460),
    ("Maverick", 0, 577, 533), ("Toxic_Pixel", 7, 299, 340), ("ZeroCool", 31, 666, 610),
]
FLAG_COUNT = 40
FLAGS = ["flags/flag_%d" % i for i in range(FLAG_COUNT)]
# Team A's roster indices other than the player's 1; team B's four.
COMPANION_IDS = [0, 2, 3]
BOT_IDS = [0, 1, 2, 3]
ROWS = 4
FEED_SLOTS = 3
FEED_GUNS = ["weapons/Kalash", "weapons/Pistol", "weapons/PumpShotgun", "weapons/Sniper", "weapons/SpectreM4",
             "weapons/LMG", "weapons/Revolver", "weapons/MachinePistol"]
BANNERS = ["tdm/banner_victory", "tdm/banner_defeat", "tdm/banner_draw"]
BLUE = [0.16, 0.4, 0.85, 0.92]
RED = [0.82, 0.2, 0.16, 0.92]
GOLD = [1, 0.85, 0.2, 1]
WHITE = [1, 1, 1, 1]
PANEL = [0.05, 0.08, 0.13, 0.88]


def load(path):
    with open(path) as f:
        text = re.sub(r"^\s*//.*$", "", f.read(), flags=re.M)
    return json.loads(text)


def write(path, comment, doc):
    text = json.dumps(doc, indent=1, separators=(",", ": "))
    with open(path, "w") as f:
        f.write("// %s -- %s\n// Written by tools/tdmgen; change the generator, not this file.\n"
                % (os.path.basename(path), comment))
        f.write(text + "\n")


# ---- UI pieces ------------------------------------------------------------------------------------------------

def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None):
    r = {"type": "UiRect", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(col, picture=None, raycast=False, **more):
    c = {"type": "Image", "color": list(col), "raycastTarget": raycast}
    if picture:
        c["picture"] = picture
    c.update(more)
    return c


def text(value, size=24, col=WHITE, bold=False, align="MiddleCenter", translate=True):
    t = {"type": "Text", "text": value, "fontSize": size, "color": list(col), "bold": bold, "alignment": align}
    if not translate:
        # A player's handle reads the same in every language.
        t["translate"] = False
    return t


def node(name, components, children=None, active=True, tag=None):
    o = {"name": name, "components": components}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def label(name, value, pos, size, font=24, col=WHITE, bold=False, align="MiddleCenter", amin=(0.5, 0.5),
          translate=True):
    return node(name, [rect(pos, size, amin), text(value, font, col, bold, align, translate)])


def button(name, caption, pos, size, col, target, operation, active=True, font=28):
    return node(name, [rect(pos, size), image(col, raycast=True),
                       {"type": "Button", "onClick": [{"target": target, "operation": operation}]}],
                [label("Label", caption, (0, 0), size, font, WHITE, True)], active=active)


def roster_row(i, y, width, with_kd=True):
    """One member's row: flag, name, kills, deaths. Hidden until it is filled."""
    half = width / 2
    kids = [node("Flag", [rect((-half + 40, 0), (54, 36)), image(WHITE, FLAGS[0])]),
            label("Name", "", (-half + 80 + 130, 0), (260, 40), 24, WHITE, True, "MiddleLeft", translate=False)]
    if with_kd:
        kids += [label("Kills", "0", (half - 130, 0), (80, 40), 24, GOLD, True),
                 label("Deaths", "0", (half - 45, 0), (80, 40), 24, [0.85, 0.85, 0.9, 1])]
    return node("Row%d" % i, [rect((0, y), (width, 56)), image([1, 1, 1, 0.08])], kids, active=False)


def column_heads(y, width):
    half = width / 2
    return [label("HeadName", "PLAYER", (-half + 210, y), (260, 30), 18, [0.7, 0.75, 0.85, 1], True, "MiddleLeft"),
            label("HeadKills", "K", (half - 130, y), (80, 30), 18, [0.7, 0.75, 0.85, 1], True),
            label("HeadDeaths", "D", (half - 45, y), (80, 30), 18, [0.7, 0.75, 0.85, 1], True)]


def team_panel(name, caption, col, pos, width, height, first_row_y, row_step):
    rows = [roster_row(i, first_row_y - i * row_step, width - 30) for i in range(ROWS)]
    head = node("Header", [rect((0, height / 2 - 28), (width, 56)), image(col)],
                [label("T", caption, (0, 0), (width, 56), 30, WHITE, True)])
    return node(name, [rect(pos, (width, height)), image(PANEL)],
                [head] + column_heads(height / 2 - 78, width - 30) + rows)


def rows_of(root, panel):
    base = "%s/%s" % (root, panel)
    out = {k: [] for k in ("row", "flag", "name", "kills", "deaths")}
    for i in range(ROWS):
        r = "%s/Row%d" % (base, i)
        out["row"].append(r)
        out["flag"].append(r + "/Flag:Image")
        out["name"].append(r + "/Name:Text")
        out["kills"].append(r + "/Kills:Text")
        out["deaths"].append(r + "/Deaths:Text")
    return out


# ---- menu lobby -----------------------------------------------------------------------------------------------

def lobby():
    root = "TDMLobby"
    a = rows_of(root, "TeamA")
    b = rows_of(root, "TeamB")
    handler = {"type": "TDMPlayersHandlerScript",
               "flages": FLAGS,
               "BOTS": [{"playerID": i, "playerName": n, "playerFlagSprite": FLAGS[f], "playerKills": k,
                         "playerDeaths": d} for i, (n, f, k, d) in enumerate(BOTS)],
               "teamAPlayerDataHolder": a["row"], "teamAPlayerFlags": a["flag"], "teamAPlayersName": a["name"],
               "teamAPlayersKills": a["kills"], "teamAPlayersDeaths": a["deaths"],
               "teamBPlayerDataHolder": b["row"], "teamBPlayerFlags": b["flag"], "teamBPlayersName": b["name"],
               "teamBPlayersKills": b["kills"], "teamBPlayersDeaths": b["deaths"],
               "btnStart": root + "/Start", "countDown": root + "/CountDown:Text", "counter": 10}
    children = [
        team_panel("TeamA", "TEAM A", BLUE, (-305, 12), 560, 420, 76, 64),
        team_panel("TeamB", "TEAM B", RED, (305, 12), 560, 420, 76, 64),
        label("Versus", "VS", (0, 12), (50, 60), 34, GOLD, True),
        label("StartsIn", "MATCH STARTS IN", (-250, -232), (300, 30), 20, [0.75, 0.8, 0.9, 1], True),
        label("CountDown", "", (-250, -266), (300, 40), 32, GOLD, True),
        label("Rule", "First team to 45 kills wins, or the best score after 10 minutes",
              (0, -200), (900, 28), 18, [0.75, 0.8, 0.9, 1]),
        button("Start", "START MATCH", (250, -252), (280, 70), [0.15, 0.6, 0.25, 1], root,
               "TDMPlayersHandlerScript.BtnStartOnClick", active=False),
    ]
    return node(root, [stretch(), handler], children)


# ---- soldiers -------------------------------------------------------------------------------------------------

def rename_paths(obj, old, new):
    if isinstance(obj, dict):
        return {k: rename_paths(v, old, new) for k, v in obj.items()}
    if isinstance(obj, list):
        return [rename_paths(v, old, new) for v in obj]
    if isinstance(obj, str) and (obj == old or obj.startswith(old + "/") or obj.startswith(old + ":")):
        return new + obj[len(old):]
    return obj


def soldier(base, name, roster_id, companion):
    t = rename_paths(copy.deepcopy(base), base["name"], name)
    t["name"] = name
    for c in t["components"]:
        if c["type"] == "AiBrain":
            # Gone at once: the removal starts the respawn, which comes 10 s after the death.
            c["removeDelay"] = 0
    # Team B is tougher and hits harder than team A's companions, since the player's side has the player. A bot
    # out-damages the player's 100 hit points a second of regeneration, so the player can die and matches can be
    # lost; weaker bots spend the match shooting at a player they cannot hurt.
    health, damage = (150, 15) if companion else (200, 28)
    t["components"].append({"type": "HealthScript", "health": health, "shields": 25, "isCompanion": companion,
                            "myTargetScript": name + ":AiTargetTracker", "myAIBaseScript": name + ":AiBrain",
                            "rotateToAimGunScript": name + ":AiAimRotator", "gunScript": name + "/Gun:AiGun"})
    if companion:
        t["components"].append({"type": "PlayerCompanionHandlerScript", "companionID": roster_id,
                                "companionFlag": name + "/Tag/Flag:Image", "companionName": name + "/Tag/Name:Text"})
        # The name over a friend's head: a world-space label.
        t["children"].append(node("Tag", [{"type": "Canvas", "renderMode": "WorldSpace"},
                                          rect((0, 0), (2, 0.5)), ], [
            node("Flag", [rect((-0.8, 0), (0.3, 0.2)), image(WHITE, FLAGS[0])]),
            node("Name", [rect((0.15, 0), (1.6, 0.3)), text("", 1, [0.55, 0.8, 1, 1], True, translate=False)])]))
        t["children"][-1]["position"] = [0, 2.15, 0]
    else:
        t["components"].append({"type": "TDM_EnemyController", "companionID": roster_id})
    multipliers = {"Legs": 0.8, "Torso": 1.0, "Head": 2.5}
    for ch in t["children"]:
        if ch["name"] in multipliers:
            ch["components"].append({"type": "HitBox", "damageMultiplyer": multipliers[ch["name"]],
                                     "myScript": name + ":HealthScript"})
        if ch["name"] == "Gun":
            for c in ch["components"]:
                if c["type"] == "AiGun":
                    c["damage"] = damage
                    c["shooter"] = {"useFirst": True, "firstIndex": roster_id, "useSecond": False, "secondIndex": 0}
    return t


# ---- level manager, HUD and result ------------------------------------------------------------------------------

def score_bar(root):
    # Tall enough that its clock panel hides the whole of the mission's enemy counter at the same spot (the
    # manager switches that counter off; until then the panel covers it), and clear of the wallet on the right.
    def team_box(name, caption, col, x):
        return node(name, [rect((x, 0), (110, 80)), image(col)], [
            label("Caption", caption, (0, 22), (106, 24), 16, [1, 1, 1, 0.85], True),
            label("Kills", "0", (0, -10), (106, 48), 38, WHITE, True)])
    return node("ScoreBar", [rect((0, -12), (470, 80), (0.5, 1), pivot=(0.5, 1))], [
        team_box("TeamA", "TEAM A", BLUE, -180),
        node("ClockBack", [rect((0, 0), (250, 80)), image([0, 0, 0, 0.6])]),
        label("Clock", "Time Left: 20:00:000", (0, 12), (246, 36), 24, WHITE, True),
        label("Limit", "FIRST TO 45", (0, -24), (200, 20), 14, GOLD, True),
        team_box("TeamB", "TEAM B", RED, 180)])


def kill_feed(root):
    # Under the wallet and above the right-hand touch buttons, also on wide short screens.
    rows = []
    for i in range(FEED_SLOTS):
        rows.append(node("Slot%d" % i, [rect((0, -i * 38), (440, 34), (1, 1), pivot=(1, 1)),
                                         image([0, 0, 0, 0.55]), {"type": "AutoDisabler", "time": 4}], [
            # Killer light, victim dimmed: either team can stand on either side of the gun.
            label("KillBy", "", (-150, 0), (170, 30), 18, WHITE, True, "MiddleRight", translate=False),
            node("Gun", [rect((0, 0), (72, 26)), image(WHITE, FEED_GUNS[0])]),
            label("KillPerson", "", (150, 0), (170, 30), 18, [0.72, 0.74, 0.8, 1], True, "MiddleLeft",
                  translate=False)],
            active=False))
    return node("KillFeed", [rect((-20, -100), (440, 110), (1, 1), pivot=(1, 1)),
                             {"type": "KillGuiHandler",
                              "killHolder": ["%s/Canvas/KillFeed/Slot%d" % (root, i) for i in range(FEED_SLOTS)],
                              "killBy": ["%s/Canvas/KillFeed/Slot%d/KillBy:Text" % (root, i) for i in range(FEED_SLOTS)],
                              "killPerson": ["%s/Canvas/KillFeed/Slot%d/KillPerson:Text" % (root, i)
                                             for i in range(FEED_SLOTS)],
                              "gunsVectorImage": ["%s/Canvas/KillFeed/Slot%d/Gun:Image" % (root, i)
                                                  for i in range(FEED_SLOTS)],
                              "gunsVector": FEED_GUNS}], rows)


def result_screen(root):
    path = root + "/Canvas/ResultScreen"
    a = rows_of(path, "TeamA")
    b = rows_of(path, "TeamB")
    script = {"type": "TDMVictoryDefeatScript", "flags": FLAGS, "taG": path + "/Banner:Image",
              "tagsSprites": BANNERS, "dtmManager": root + ":DTMManagerScript",
              "TeamAListHolder": a["row"], "TeamBListHolder": b["row"],
              "teamAtotalKills": path + "/TotalA:Text", "teamBtotalKills": path + "/TotalB:Text",
              "tBtnNext": path + "/BtnNext",
              "teamAPlayersName": a["name"], "teamAPlayerskill": a["kills"], "teamAPlayersDeaths": a["deaths"],
              "TeamAPlayerFlags": a["flag"],
              "teamBPlayersName": b["name"], "teamBPlayerskill": b["kills"], "teamBPlayersDeaths": b["deaths"],
              "TeamBPlayerFlags": b["flag"],
              "objToDisable": [root + "/Canvas/ScoreBar", root + "/Canvas/KillFeed", root + "/Canvas/PointAdder"],
              "timer": path + "/Timer:Text", "counter": 10,
              "loadingScreen": path + "/Loading", "loadingBar": path + "/Loading/Bar/Fill:Image"}
    anim = {"type": "Animation", "clip": "TDMResultShow", "playAutomatically": True, "unscaledTime": True}
    children = [
        # Nearly opaque: the level HUD keeps its bottom bar and timers under the screen.
        node("Backdrop", [stretch(), image([0.02, 0.03, 0.06, 0.96], raycast=True)]),
        node("Banner", [rect((0, 262), (360, 150)), image(WHITE, BANNERS[2])]),
        label("TotalA", "0", (-110, 160), (140, 64), 56, [0.55, 0.75, 1, 1], True),
        label("Dash", ":", (0, 160), (40, 64), 56, WHITE, True),
        label("TotalB", "0", (110, 160), (140, 64), 56, [1, 0.6, 0.5, 1], True),
        # Four rows of 56 inside the panel's lower edge.
        team_panel("TeamA", "TEAM A", BLUE, (-315, -48), 580, 330, 44, 58),
        team_panel("TeamB", "TEAM B", RED, (315, -48), 580, 330, 44, 58),
        label("BackIn", "BACK TO THE MENU IN", (-420, -262), (300, 26), 18, [0.75, 0.8, 0.9, 1], True),
        label("Timer", "10 Sec.", (-420, -296), (300, 40), 30, GOLD, True),
        label("Reward", "Coins: win 5000, draw 3500, loss 2500", (0, -296), (460, 30), 18, [0.75, 0.8, 0.9, 1]),
        button("BtnNext", "NEXT MATCH", (420, -290), (280, 72), [0.15, 0.6, 0.25, 1], path,
               "TDMVictoryDefeatScript.BtnNextTDMMatch", active=False),
        node("Loading", [stretch(), image([0, 0, 0, 0.95], raycast=True)], [
            label("Title", "LOADING...", (0, 40), (600, 60), 40, WHITE, True),
            node("Bar", [rect((0, -30), (640, 26)), image([0.2, 0.2, 0.25, 1])], [
                node("Fill", [stretch(), image(GOLD, fillMethod="Horizontal", fillAmount=0)])])], active=False),
    ]
    return node("ResultScreen", [stretch(), script, anim], children, active=False)


def manager(companions, bots):
    root = "TDMManager"
    companion_slots = [None] * 4
    for cid, name in companions:
        companion_slots[cid] = "@" + name
    dtm = {"type": "DTMManagerScript", "playerHealth": 100, "healthDivider": 10, "flags": FLAGS,
           "TDMEnemies": ["@" + n for _, n in bots], "companionMembers": companion_slots,
           "teamAT": root + "/Canvas/ScoreBar/TeamA/Kills:Text", "teamBT": root + "/Canvas/ScoreBar/TeamB/Kills:Text",
           "healthIncrementAmount": 10, "TDMCompletaionScreen": root + "/Canvas/ResultScreen"}
    clock = {"type": "TDMTimeHandlerScript", "timerText": root + "/Canvas/ScoreBar/Clock:Text", "time": 600,
             "TDMCompletaionScreen": root + "/Canvas/ResultScreen"}
    # Below the cross-hair and the kill-streak banner, clear of the count-down above it.
    points = node("PointAdder", [rect((0, -175), (240, 56))], [
        node("Points", [rect((0, 0), (240, 56)), text("50+", 44, GOLD, True),
                        {"type": "TDMKillCalcScipt", "defaultAmount": 50,
                         "damagePointTM": root + "/Canvas/PointAdder/Points:Text"}], active=False)],
        tag="PointAdderHolder")
    ready = node("GetReady", [rect((0, 60), (420, 130)), image([0, 0, 0, 0.45])], [
        label("Caption", "GET READY", (0, 34), (420, 40), 30, WHITE, True),
        node("Count", [rect((0, -22), (420, 70)), text("5", 60, GOLD, True)])])
    ready["components"].append({"type": "TDMPlayerSpawnHandler", "timerText": root + "/Canvas/GetReady/Count:Text",
                                "defaultCountDownAmount": 5})
    canvas = node("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                              "sortOrder": 5}],
                  [score_bar(root), kill_feed(root), points, ready, result_screen(root)])
    # The level fills in the screen (its pause screen): the HUD would draw over it.
    yields = {"type": "CanvasYieldsTo", "canvas": root + "/Canvas:Canvas"}
    return node(root, [dtm, clock, yields], [canvas])


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--content", default=CONTENT, help="content folder to write into")
    args = p.parse_args(argv)
    tdir = os.path.join(args.content, "templates")
    companion_base = load(os.path.join(tdir, "Companion.json"))
    bot_base = load(os.path.join(tdir, "TeamBBot.json"))
    companions = [(i, "TDMCompanion%d" % i) for i in COMPANION_IDS]
    bots = [(i, "TDMBot%d" % i) for i in BOT_IDS]
    for cid, name in companions:
        write(os.path.join(tdir, name + ".json"), "team A companion of roster index %d." % cid,
              soldier(companion_base, name, cid, True))
    for cid, name in bots:
        write(os.path.join(tdir, name + ".json"), "team B bot of roster index %d." % cid,
              soldier(bot_base, name, cid, False))
    write(os.path.join(tdir, "TDMManager.json"),
          "a team match level's score manager, clock, HUD (totals, clock, kill feed, points) and result screen.",
          manager(companions, bots))
    write(os.path.join(tdir, "TDMLobby.json"), "the menu's team match lobby: the bot pool and both rosters.",
          lobby())
    anim_dir = os.path.join(args.content, "anim")
    write(os.path.join(anim_dir, "TDMResultShow.json"), "the result screen's entrance: banner slam and hint.",
          {"length": 1.6, "wrap": "Once",
           "tracks": [{"path": "Banner", "property": "scale", "ease": "InOut",
                       "keys": [[0, [2.2, 2.2, 1]], [0.45, [0.92, 0.92, 1]], [0.6, [1, 1, 1]]]}],
           "events": [{"time": 0.05, "function": "TriggerTDMSlide"},
                      {"time": 0.45, "function": "TriggerTDMSlam"},
                      {"time": 1.2, "function": "TriggerAdsByID", "arg": 0}]})
    print("%d bots in the pool, %d companions, %d team B bots" % (len(BOTS), len(companions), len(bots)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
