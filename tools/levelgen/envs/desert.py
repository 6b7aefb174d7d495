# desert.py -- environment 2: a walled desert compound with a watchtower, a tent camp and open dunes.
from scene import Scene, Solid
import common
import props as level_props
import math

SAND = "#c4a271"
DUNE = "#c9a066"
ADOBE = "#b58f5e"
ADOBE_DARK = "#9b7548"
CANVAS = ["#c9b79a", "#8e7d5c", "#a5613b"]
WOOD = "#7a5a36"
SANDBAG = "#a89466"

MOOD = {"ambient": [0.4, 0.36, 0.3], "fogDensity": 0.004, "fogColor": [0.86, 0.78, 0.64],
        "sunDirection": [-0.2, -0.95, -0.25], "sunColor": [1.0, 0.93, 0.78], "sunIntensity": 1.0,
        "skyTop": [0.36, 0.56, 0.82], "skyBottom": [0.93, 0.86, 0.72]}

WALL_H = 3.2
HALF_COMPOUND = 22.0
GATE = 6.0


def compound_walls(s, parent):
    g = s.group("CompoundWall", parent)
    seg = HALF_COMPOUND - GATE / 2
    mid = GATE / 2 + seg / 2
    for side, (ax, sign) in enumerate((("z", 1), ("z", -1), ("x", 1), ("x", -1))):
        for k in (-1, 1):
            if ax == "z":
                pos, size = [k * mid, WALL_H / 2, sign * HALF_COMPOUND], [seg + 0.8, WALL_H, 0.8]
            else:
                pos, size = [sign * HALF_COMPOUND, WALL_H / 2, k * mid], [0.8, WALL_H, seg + 0.8]
            s.box(g, "Wall", pos, size, ADOBE)
    # Gate posts, a shade darker, make the openings readable from afar.
    for (x, z) in ((GATE / 2, HALF_COMPOUND), (-GATE / 2, HALF_COMPOUND), (GATE / 2, -HALF_COMPOUND),
                   (-GATE / 2, -HALF_COMPOUND)):
        s.box(g, "GatePost", [x, WALL_H / 2 + 0.3, z], [1.2, WALL_H + 0.6, 1.2], ADOBE_DARK)


def tent(s, parent, x, z, yaw, col, w=4.0, d=5.0, h=2.4):
    """An A-frame of two canvas slabs; too steep to walk on, so its slabs only block."""
    g = s.group("Tent", parent)
    half = w / 2
    slope = math.degrees(math.atan2(h, half))
    length = math.hypot(half, h)
    c, si = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    for side in (-1, 1):
        # Centre of each slab, half way up, offset sideways in the tent's own frame.
        lx = side * half / 2
        px, pz = x + lx * c, z - lx * si
        s.box(g, "Canvas", [px, h / 2, pz], [length, 0.08, d], col, rot=[0, yaw, -side * slope], keep_out=False)
    s.solids.append(Solid("Tent", [x, h / 2, z], [w, h, d], yaw))


def build(opts):
    s = Scene("EnvDesert", "Environment 2: a desert compound -- adobe walls, a watchtower, tents and dunes.")
    common.lighting(s, MOOD)
    common.audio(s)
    geo = s.group("Geometry", static=True)
    s.box(geo, "Sand", [0, -0.5, 0], [124, 1, 124], SAND)
    common.fence(s, geo, "#a88b62", height=4)
    compound_walls(s, geo)

    houses = s.group("Houses", geo)
    for i, (x, z, w, d, h) in enumerate(((-12, 12, 10, 7, 3.6), (-13, -11, 8, 9, 4.2), (12, -13, 9, 6, 3.4))):
        s.box(houses, "House%d" % i, [x, h / 2, z], [w, h, d], ADOBE)
        s.decor(houses, "Door%d" % i, "Box", [x, 1.0, z - d / 2 - 0.02], [1.1, 2.0, 0.05], WOOD)
    s.cylinder(houses, "Well", [2, 0.5, -2], 2.2, 1.0, "#8c7b62")
    for i, (x, z, yaw) in enumerate(((-3, 9, 0), (5, 6, 90), (-6, -4, 30), (8, -5, 0), (0, -16, 90))):
        s.box(houses, "Sandbags", [x, 0.45, z], [3, 0.9, 0.9], SANDBAG, yaw=yaw)

    # Watchtower in the north-east corner: a platform on four legs, reached by a ramp from the west.
    tower = s.group("Watchtower", geo)
    tx, tz, th = 15.0, 15.0, 4.0
    for (ox, oz) in ((-1.8, -1.8), (1.8, -1.8), (-1.8, 1.8), (1.8, 1.8)):
        s.box(tower, "Leg", [tx + ox, th / 2, tz + oz], [0.35, th, 0.35], WOOD)
    s.box(tower, "Platform", [tx, th - 0.2, tz], [4.2, 0.4, 4.2], WOOD)
    s.box(tower, "ParapetNorth", [tx, th + 0.5, tz + 2.0], [4.2, 1.0, 0.2], ADOBE_DARK)
    s.box(tower, "ParapetEast", [tx + 2.0, th + 0.5, tz], [0.2, 1.0, 4.2], ADOBE_DARK)
    s.box(tower, "ParapetSouth", [tx, th + 0.5, tz - 2.0], [4.2, 1.0, 0.2], ADOBE_DARK)
    s.ramp(tower, "Stair", [tx - 2.1 - 10, 0, tz], [tx - 2.1, th, tz], 1.8, WOOD)
    s.decor(tower, "Awning", "Box", [tx, th + 2.4, tz], [4.6, 0.15, 4.6], CANVAS[2])
    for (ox, oz) in ((-1.9, -1.9), (1.9, -1.9), (-1.9, 1.9), (1.9, 1.9)):
        s.decor(tower, "AwningPole", "Box", [tx + ox, th + 1.2, tz + oz], [0.12, 2.4, 0.12], WOOD)

    # Tent camp west of the compound.
    camp = s.group("Camp", geo)
    for i, (x, z, yaw) in enumerate(((-38, 16, 0), (-44, 4, 20), (-36, -8, -15), (-46, -18, 90))):
        tent(s, camp, x, z, yaw, CANVAS[i % 3])
    s.box(camp, "CommandTent", [-34, 1.4, 34], [8, 2.8, 6], CANVAS[1])
    s.cylinder(camp, "FirePit", [-40, 0.2, 6], 1.6, 0.4, "#4a3b2c", solid=False)
    s.decor(camp, "Embers", "Box", [-40, 0.42, 6], [0.8, 0.05, 0.8], "#7a2a10", emission=[0.9, 0.35, 0.1])

    # Walkable dunes east and south of the compound; the big ones beyond the fence are only skyline.
    dunes = s.group("Dunes", geo)
    for i, (x, z, length, run, h, along_z) in enumerate(((40, 20, 22, 8, 2.0, True), (46, -20, 18, 7, 1.6, True),
                                                          (0, -42, 26, 7, 1.8, False), (-30, -44, 16, 6, 1.4, False),
                                                          (34, 46, 18, 6, 1.5, False))):
        s.dune(dunes, "Dune%d" % i, x, z, length, run, h, DUNE, along_z=along_z)
    for i, (x, z, sx, sz) in enumerate(((0, 90, 90, 40), (90, 0, 40, 90), (0, -90, 90, 40), (-90, 10, 40, 90))):
        s.decor(dunes, "FarDune%d" % i, "Sphere", [x, -2, z], [sx, 14, sz], DUNE)
    rocks = s.group("Rocks", geo)
    for i, (x, z, w, h, yaw) in enumerate(((28, -4, 3, 1.6, 20), (-26, 26, 4, 2.2, -35), (48, 0, 2.4, 1.3, 50),
                                            (-14, -36, 3.4, 1.8, 10))):
        s.box(rocks, "Rock", [x, h / 2, z], [w, h, w * 0.8], "#8f7455", yaw=yaw)
    s.box(rocks, "Wreck", [30, 0.9, -36], [2.2, 1.8, 5], "#5b4b3b", yaw=35)

    # A market street inside the north gate, supply crates, barrels and palms around the well.
    market = s.group("Market", geo)
    for i, (x, z) in enumerate(((-6, 17), (6, 17))):
        for (ox, oz) in ((-1.4, -1), (1.4, -1), (-1.4, 1), (1.4, 1)):
            s.box(market, "StallPost", [x + ox, 1.1, z + oz], [0.15, 2.2, 0.15], WOOD)
        s.decor(market, "StallCloth", "Box", [x, 2.25, z], [3.2, 0.08, 2.4], CANVAS[i % 2 + 1])
        s.box(market, "StallTable", [x, 0.45, z - 0.4], [2.4, 0.9, 0.8], WOOD)
    for i, (x, z, h) in enumerate(((-18, -18, 2), (-16.4, -18, 1), (18, 4, 1), (18, 5.6, 2), (-4, -19, 1))):
        s.box(market, "Crate", [x, 0.6 * h, z], [1.2, 1.2 * h, 1.2], "#8b6536", yaw=(i * 13) % 25)
    for i, (x, z) in enumerate(((10, 2), (10.9, 2.7), (-20, 10), (44, -42), (-50, 30))):
        s.cylinder(market, "Barrel", [x, 0.6, z], 0.9, 1.2, "#556b3a" if i % 2 else "#7a3a2a")
    for i, (x, z, k) in enumerate(((4, 2, 1.0), (-2, -5, 1.2), (-24, 30, 1.1), (40, -4, 0.9))):
        s.cylinder(market, "PalmTrunk", [x, 2.5 * k, z], 0.4, 5 * k, "#7a6040")
        s.decor(market, "PalmCrown", "Sphere", [x, 5.2 * k, z], [3.6 * k, 1.0, 3.6 * k], "#5d7a3a")

    centre = [0, 0, 0]
    player_starts = [[0, 0, -30], [0, 0, 30], [-30, 0, -28], [30, 0, 32]]
    fallback = [[-50, 0, 40], [50, 0, 50], [52, 0, -50], [-52, 0, -50], [-28, 0, 0], [28, 0, 8]]
    spawns = [[-16, 0, 6], [-18, 0, -4], [15, 4, 15], [8, 0, 12], [17, 0, -8], [-6, 0, -14],
              [6, 0, -18], [-38, 0, 10], [-40, 0, -12], [-30, 0, 38], [30, 0, -12], [34, 0, 2],
              [26, 0, -34], [-10, 0, 30]]
    level_props.place(
        s,
        barrels=[(12, 1), (-21, 11.5), (26, -38), (-30, 14), (6, -8)],
        crates=[(-18, -16.2), (19.6, 7.2), (-6, 15), (-2.5, -18.5, 15), (19.5, -7)],
        lamps=[(-30, 8), (-2, 11, 180), (10, -9)],
        wrecks=[(24, -28, 35)])
    common.mission(s, 2, centre, player_starts, fallback, spawns, opts)
    level_props.weapon_pickup(s)
    return s
