#!/usr/bin/env python3
# inventory.py -- writes content/templates/InLevelInventory.json: the HUD's health-kit, weapons and shop buttons,
# the in-level weapon panel and the in-level weapon shop that LevelHUD places on its canvas.
# Edit the tables here and run it again (python3 tools/hudgen/inventory.py) rather than the file it writes.
import json
import os

ROOT = "InLevelInventory"
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", ROOT + ".json")

# The shop weapons: ownership key, name on the tile, weapon selector slot, coin price (the menu shop's prices).
WEAPONS = {
    "Pistol_1": ("M9", 4, 500),
    "DoublePistol": ("DUAL M9", 6, 2500),
    "Carbin": ("CARBINE", 17, 1500),
    "CQ16": ("CQ-16", 24, 3500),
    "HMG": ("HMG", 19, 9000),
    "spectreM4": ("SPECTRE", 13, 5000),
    "pdr": ("PDR", 14, 4000),
    "thumper": ("THUMPER", 11, 6500),
    "Sniper": ("SNIPER", 26, 12000),
    "RPG": ("RPG", 28, 15000),
}
# The shop's six lists in list-id order, and the field names of each list's columns.
LISTS = [
    ("PISTOLS", ["Pistol_1", "DoublePistol"], "pistolsTag btnPistols pistolsLock pistolsAmount pistolInGameID pistolsSprites", "EquipPistolWeapon"),
    ("RIFLES", ["Carbin", "CQ16", "HMG"], "riflesTag btnRifles riflesLock riflesAmount rifleInGameID riflesSprites", "EquipRifleWeapon"),
    ("SMGS", ["spectreM4", "pdr"], "smgsTag btnSMG SMGLock smgsAmount smgInGameID smgSprites", "EquipSMGWeapon"),
    ("SHOTGUNS", ["thumper"], "shotgunsTag btnShotguns shotgunLock shotgunsAmount shotgunInGameID shotgunSprites", "EquipShotgunWeapon"),
    ("SNIPER RIFLES", ["Sniper"], "snipersTag btnSnipers sniperLock snipersAmount sniperInGameID snipersSprites", "EquipSniperWeapon"),
    ("ROCKET LAUNCHERS", ["RPG"], "rpgsTag btnRPG rpgLock rpgAmount rpgInGameID rpgsSprites", "EquipRPGWeapon"),
]
# The panel's weapon list: every shop weapon, by list then place.
PANEL = [key for _, keys, _, _ in LISTS for key in keys]

P = ROOT + "/"
GREEN = "#2e8b3ee8"
DARK = "#000000b0"
PANEL_BG = "#10161eff"
TILE_BG = "#26313ee6"
GOLD = "#f0c040"


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "size": list(size)}


def stretch(margin=(0, 0)):
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "size": list(margin)}


def image(color, picture=None, target=False, **kw):
    c = {"type": "Image", "color": color, "raycastTarget": target}
    if picture:
        c["picture"] = picture
    c.update(kw)
    return c


def text(t, size=30, color="#ffffff", align="MiddleCenter", bold=True):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align, "bold": bold, "color": color}


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def handler(target, operation, argument=None):
    h = {"target": target, "operation": operation}
    if argument is not None:
        h["argument"] = argument
    return h


def button(name, pos, size, label, handlers, color=GREEN, anchor=(0.5, 0.5), pivot=(0.5, 0.5), extra=(),
           children=(), active=True, label_size=30):
    kids = list(children)
    if label:
        kids.append(obj("Label", [stretch(), text(label, label_size)]))
    return obj(name, [rect(pos, size, anchor, pivot), image(color, "button", True),
                      {"type": "Button", "onClick": handlers}] + list(extra), kids, active)


# ---- the HUD buttons ----------------------------------------------------------------------------------------

def round_fill(name):
    # The radial cool-down: a bright ring over the button that fills back in clockwise.
    return obj(name, [stretch((-8, -8)), image("#ffffffc0", "ring", fillMethod="Radial360")])


def count_badge(name):
    return obj(name, [rect((-2, 2), (54, 42), (1, 0), (1, 0)), image("#000000c8", "round_badge"), ],
               [obj("Text", [stretch(), text("0", 28)])])


# The three buttons stand in a row along the bottom edge between the movement stick and the crouch button:
# clear of the stick and the fire button on every screen shape (wider screens only widen the gap), and of the
# read-outs and the bonus button above the stick. Thumb-sized, 110 reference pixels.
def hud_buttons():
    kit = P + "Buttons/BtnHealthKit"
    kit_button = obj("BtnHealthKit", [
        rect((405, 80), (110, 110), (0, 0)),
        image("#b02a2ad0", "round_button", True),
        {"type": "Button", "onClick": [handler(kit, "HealthKitHandlerScript.OnHealthKitClick")]},
        {"type": "HealthKitHandlerScript", "btnHealthKit": kit + ":Button", "filler": kit + "/Fill:Image",
         "healthKitCounterTM": kit + "/Count/Text:Text", "healthFullMessage": P + "Buttons/HealthFull",
         "amountToAdd": 250},
    ], [
        obj("Icon", [rect((0, 6), (60, 60)), image("#ffffff", "icons/healthkit")]),
        round_fill("Fill"),
        count_badge("Count"),
    ])
    weapons = button("BtnWeapons", (525, 80), (110, 110), None,
                     [handler(P + "Panel", "InGameINventoryHandler.EnableScreen")],
                     color="#2a4a6ad0", anchor=(0, 0),
                     children=[obj("Icon", [rect((0, 0), (96, 48)), image("#ffffff", "weapons/Kalash")])])
    # No word on it: a coin reads at a glance in every language.
    shop = button("BtnShop", (645, 80), (110, 110), None,
                  [handler(P + "Shop", "SetActive", True)],
                  color="#6b5210d8", anchor=(0, 0),
                  children=[obj("Icon", [rect((0, 0), (72, 72)), image("#ffffff", "icons/coin")])])
    # Under the cross-hair, clear of the jump and crouch buttons.
    full = obj("HealthFull", [rect((0, -120), (440, 80)), image("#000000c8"),
                              {"type": "AutoDisabler", "time": 1.5}],
               [obj("Text", [stretch(), text("HEALTH IS FULL", 32)])], active=False)
    return obj("Buttons", [stretch()], [kit_button, weapons, shop, full])


# ---- the weapon panel -----------------------------------------------------------------------------------------
# The panel and the shop sit between the movement stick (bottom left) and the fire button (bottom right): on the
# narrowest screen (1280 reference pixels across) that leaves 610 pixels about the centre.

COLUMNS = 3
TILE = (190, 110)
GAP = 8


def panel():
    # Three thumb-sized tiles a row; the shop button takes the two free places after the last weapon.
    tiles, locks, btns = [], [], []
    w, h = TILE
    left = -(COLUMNS * w + (COLUMNS - 1) * GAP) / 2 + w / 2
    top = 298 - 110 - 2 * GAP - h / 2

    def place(i):
        return (left + (i % COLUMNS) * (w + GAP), top - (i // COLUMNS) * (h + GAP))

    for i, key in enumerate(PANEL):
        name, slot, price = WEAPONS[key]
        path = P + "Panel/Weapons/W%d" % i
        tiles.append(obj("W%d" % i, [
            rect(place(i), TILE),
            image(TILE_BG, "button", True),
            {"type": "Button", "onClick": [handler(P + "Panel", "InGameInventoryHandlerScript.OnWeaponClick", i)]},
        ], [
            obj("Picture", [rect((0, 22), (150, 52)), image("#ffffff", "shop/" + key)]),
            # A locked weapon's picture is dimmed under a padlock; its name stays readable below.
            obj("Lock", [rect((0, 22), (176, 60)), image("#000000b0", "button")],
                [obj("Icon", [rect((0, 0), (40, 40)), image("#ffffff", "icons/lock")])]),
            obj("Name", [rect((0, -30), (184, 38)), text(name, 28)]),
        ]))
        locks.append(path + "/Lock")
        btns.append(path)
    free = len(PANEL) % COLUMNS
    assert free == 1, "the shop button fills the last row"
    shop_x = (place(len(PANEL))[0] + place(len(PANEL) + 1)[0]) / 2
    shop_y = place(len(PANEL))[1]
    p = P + "Panel"
    return obj("Panel", [
        rect((0, 0), (610, 596)),
        image(PANEL_BG, "button", True),
        {"type": "InGameINventoryHandler", "resetPos": P + "PanelHome",
         "btns": [P + "Buttons/BtnWeapons:Button", P + "Buttons/BtnShop:Button"]},
        {"type": "InGameInventoryHandlerScript", "weaponTags": PANEL,
         "weaponOrgGameID": [WEAPONS[k][1] for k in PANEL], "weaponsLock": locks, "WeaponBtns": btns},
    ], [
        obj("Title", [rect((-54, 260), (470, 48)), text("YOUR WEAPONS", 34)]),
        obj("Hint", [rect((-54, 222), (470, 30)), text("TAP A WEAPON TO EQUIP IT", 22, "#a8b8c8", bold=False)]),
        obj("Weapons", [stretch()], tiles),
        button("BtnShop", (shop_x, shop_y), (2 * w + GAP, h), "WEAPON SHOP",
               [handler(p, "InGameINventoryHandler.DisableScreen"), handler(P + "Shop", "SetActive", True)],
               color="#b8860be8", label_size=30),
        button("BtnClose", (305 - 8 - 55, 298 - 8 - 55), (110, 110), "X",
               [handler(p, "InGameINventoryHandler.DisableScreen")], color="#8b2e2ee8", label_size=40),
    ], active=False)


# ---- the shop ---------------------------------------------------------------------------------------------------

def shop():
    s = P + "Shop"
    fields = {"type": "InGAmeWeaponSelectionHandler",
              "weaponScreens": [s + "/Lists/List%d" % i for i in range(len(LISTS))],
              "listNames": [title for title, _, _, _ in LISTS],
              "listNameTM": s + "/Title:Text", "coinsTM": s + "/Coins/Text:Text",
              "NotEnoughCashScreen": s + "/NotEnoughCash", "btnExit": s + "/BtnExit",
              "btnNotEnoughCashBAck": s + "/BtnNotEnoughCashBack", "btnAdOn": s + "/BtnAdOn",
              "pistolHandler": P + "Panel:InGameINventoryHandler"}
    lists = []
    all_icons = []
    for li, (title, keys, names, op) in enumerate(LISTS):
        tag, btn, lock, amount, ids, sprites = names.split()
        fields[tag] = keys
        fields[amount] = [WEAPONS[k][2] for k in keys]
        fields[ids] = [WEAPONS[k][1] for k in keys]
        fields[btn], fields[lock], fields[sprites] = [], [], []
        tiles = []
        n = len(keys)
        assert n <= 3
        for i, key in enumerate(keys):
            name, slot, price = WEAPONS[key]
            x = (i - (n - 1) / 2) * 196
            path = s + "/Lists/List%d/%s" % (li, key)
            tiles.append(obj(key, [
                rect((x, -5), (186, 250)),
                image(TILE_BG, "button", True),
                {"type": "Button", "onClick": [handler(s, "InGAmeWeaponSelectionHandler." + op, i)]},
            ], [
                obj("Picture", [rect((0, 56), (170, 80)), image("#ffffff", "shop/" + key)]),
                obj("Name", [rect((0, -14), (180, 40)), text(name, 28)]),
                obj("Lock", [rect((0, -84), (170, 52)), image("#000000d0", "button")],
                    [obj("Coin", [rect((-55, 0), (36, 36)), image("#ffffff", "icons/coin")]),
                     obj("Price", [rect((20, 0), (110, 48)), text(str(price), 30, GOLD)])]),
                # Drawn over the price: an equipped weapon is owned, so its lock is hidden anyway.
                obj("Equipped", [rect((0, -84), (170, 52)), image("#2e8b3ee8", "button")],
                    [obj("Text", [stretch(), text("EQUIPPED", 28)])], active=False),
            ]))
            fields[btn].append(path + ":Button")
            fields[lock].append(path + "/Lock")
            fields[sprites].append(path + "/Equipped")
            all_icons.append(path + "/Picture")
        lists.append(obj("List%d" % li, [stretch()], tiles, active=False))
    fields["allIcons"] = all_icons
    close = [handler(s, "InGAmeWeaponSelectionHandler.DisableAllScreens"), handler(s, "SetActive", False)]
    back = [handler(s + "/NotEnoughCash", "SetActive", False), handler(s + "/BtnNotEnoughCashBack", "SetActive", False),
            handler(s + "/BtnExit", "SetActive", True), handler(s + "/BtnAdOn", "SetActive", True)]
    # No veil over the whole screen: the game stands almost still behind the frame, and the stick and the fire
    # button stay in sight.
    return obj("Shop", [stretch(), fields], [
        obj("Frame", [rect((0, 0), (610, 620)), image(PANEL_BG, "button", True)]),
        obj("Coins", [rect((-185, 245), (200, 64)), image("#000000b0", "button")],
            [obj("Icon", [rect((-70, 0), (40, 40)), image("#ffffff", "icons/coin")]),
             obj("Text", [rect((20, 0), (130, 54)), text("0", 32, GOLD)])]),
        obj("Title", [rect((0, 160), (570, 50)), text("PISTOLS", 34)]),
        obj("Lists", [stretch()], lists),
        button("BtnBack", (-245, -245), (110, 110), "<", [handler(s, "InGAmeWeaponSelectionHandler.BtnOnBackClick")],
               color="#2a4a6ae8", label_size=52),
        button("BtnNext", (245, -245), (110, 110), ">", [handler(s, "InGAmeWeaponSelectionHandler.BtnOnNextClick")],
               color="#2a4a6ae8", label_size=52),
        button("BtnExit", (245, 245), (110, 110), "X", close, color="#8b2e2ee8", label_size=40),
        button("BtnAdOn", (0, -245), (300, 110), "FREE COINS",
               [handler(s + "/BtnAdOn", "RewardedCashScreenScript.BtnOnShowVideoClick")], color="#b8860be8",
               extra=[{"type": "RewardedCashScreenScript", "coinCashTM": s + "/Coins/Text:Text",
                       "rewardedAmount": 2000}], label_size=28),
        obj("NotEnoughCash", [rect((0, -10), (570, 280)), image("#1a0e0ef8", "button", True)],
            [obj("Title", [rect((0, 95), (540, 56)), text("NOT ENOUGH COINS", 36, "#ff8a7a")]),
             obj("Text", [rect((0, 22), (540, 86)), text("Win levels or watch a video for more.", 24, bold=False)])],
            active=False),
        button("BtnNotEnoughCashBack", (0, -95), (220, 110), "OK", back, active=False),
    ], active=False)


def build():
    return {"name": ROOT, "components": [stretch()], "children": [
        hud_buttons(),
        obj("PanelHome", [rect((0, 0), (610, 596))]),
        panel(),
        shop(),
    ]}


def main():
    text_out = json.dumps(build(), indent=1)
    header = ("// InLevelInventory.json -- written by tools/hudgen/inventory.py: the health-kit, weapons and shop\n"
              "// buttons, the in-level weapon panel and the in-level weapon shop. Edit the generator, not this file.\n")
    with open(OUT, "w") as f:
        f.write(header + text_out + "\n")


if __name__ == "__main__":
    main()
