# city.py -- environment 1: a crossroads between four city blocks, with alleys, parked cars and a plaza.
from scene import Scene
import common
import props as level_props

ASPHALT = "#2f3136"
SIDEWALK = "#8d8a84"
MARKING = "#e6e2c8"
BUILDINGS = ["#8a5a44", "#9b9488", "#5f6b78", "#b8a58a", "#6e5d52", "#7c8791", "#a36f55"]
CARS = ["#b3261e", "#1f4e8c", "#d9d4c7", "#2c6e3f", "#e0a526", "#444a50"]
GLASS = "#9fb7c9"

MOOD = {"ambient": [0.36, 0.38, 0.44], "fogDensity": 0.008, "fogColor": [0.62, 0.65, 0.7],
        "sunDirection": [0.45, -0.6, 0.65], "sunColor": [0.95, 0.93, 0.9], "sunIntensity": 0.8,
        "skyTop": [0.42, 0.5, 0.62], "skyBottom": [0.72, 0.74, 0.78]}

# Buildings as (x, z, width, depth, height); the street cross keeps |x| < 7 and |z| < 7 free.
BLOCKS = [
    # North-west: four buildings split by an alley cross.
    (-44, 44, 20, 18, 24), (-18, 44, 16, 18, 14), (-44, 20, 20, 14, 18), (-18, 21, 16, 12, 10),
    # North-east: a long block and a tower, with a car park between them.
    (22, 48, 26, 12, 16), (50, 30, 12, 28, 30),
    # South-east: three buildings around a service yard.
    (20, -20, 18, 12, 12), (46, -22, 16, 16, 20), (34, -48, 40, 12, 9),
    # South-west: two buildings facing the plaza.
    (-46, -44, 18, 20, 22), (-20, -50, 16, 10, 12),
]

PARKED = [  # (x, z, yaw)
    (-5.2, 30, 0), (-5.2, 16, 0), (5.2, -14, 180), (5.2, -32, 180), (5.2, 22, 180),
    (30, -5.2, 90), (44, 5.2, 270), (-28, 5.2, 270), (-40, -5.2, 90),
    (18, 28, 90), (26, 30, 90), (34, 28, 75),
]


def car(s, parent, x, z, yaw, col):
    g = s.group("Car", parent)
    s.box(g, "Body", [x, 0.55, z], [1.9, 0.9, 4.4], col, yaw=yaw)
    s.box(g, "Cabin", [x, 1.35, z], [1.7, 0.7, 2.2], GLASS, yaw=yaw)


def build(opts):
    s = Scene("EnvCity", "Environment 1: city streets -- a crossroads, four blocks, alleys, parked cars.")
    common.lighting(s, MOOD)
    common.audio(s)
    geo = s.group("Geometry", static=True)
    s.box(geo, "Street", [0, -0.5, 0], [124, 1, 124], ASPHALT)
    common.fence(s, geo, "#6e4a3a", height=8)
    # Pavement slabs of the four blocks; a 0.15 m kerb is a step, not a wall.
    walks = s.group("Pavements", geo)
    for i, (x, z) in enumerate(((-33.5, 33.5), (33.5, 33.5), (33.5, -33.5), (-33.5, -33.5))):
        s.box(walks, "Pavement%d" % i, [x, 0.075, z], [53, 0.15, 53], SIDEWALK)
    marks = s.group("Markings", geo)
    s.decor(marks, "CentreLineNS", "Box", [0, 0.01, 0], [0.25, 0.02, 120], MARKING)
    s.decor(marks, "CentreLineEW", "Box", [0, 0.01, 0], [120, 0.02, 0.25], MARKING)
    for i, (x, z, w, d) in enumerate(((0, 9, 12, 1.6), (0, -9, 12, 1.6), (9, 0, 1.6, 12), (-9, 0, 1.6, 12))):
        s.decor(marks, "Crossing%d" % i, "Box", [x, 0.012, z], [w, 0.02, d], "#d8d8d8")

    houses = s.group("Buildings", geo)
    for i, (x, z, w, d, h) in enumerate(BLOCKS):
        col = BUILDINGS[i % len(BUILDINGS)]
        s.box(houses, "Building%d" % i, [x, 0.15 + h / 2, z], [w, h, d], col)
        # A band of lit windows on the street side, for scale.
        face = -1 if z > 0 else 1
        s.decor(houses, "Windows%d" % i, "Box", [x, 0.15 + h * 0.6, z + face * (d / 2 + 0.03)],
                [w * 0.8, h * 0.5, 0.05], "#c9d6df", emission=[0.12, 0.14, 0.16])

    props = s.group("StreetProps", geo)
    for i, (x, z, yaw) in enumerate(PARKED):
        car(s, props, x, z, yaw, CARS[i % len(CARS)])
    # A burnt-out bus across the east street gives cover in the middle of the crossing.
    s.box(props, "Bus", [22, 1.6, 2.5], [11, 3.2, 2.6], "#5a4a3a", yaw=12)
    # Jersey barriers and dumpsters in the alleys and the service yard.
    for i, (x, z, yaw) in enumerate(((-31, 32, 0), (-31, 27, 0), (-6, -44, 90), (33, -33, 0), (28, -32, 90),
                                      (-30, -20, 45))):
        s.box(props, "Barrier", [x, 0.6, z], [0.6, 0.9, 3], "#b9b6ad", yaw=yaw)
    for i, (x, z) in enumerate(((-31, 44), (46, -8.5), (12, -40))):
        s.box(props, "Dumpster", [x, 0.9, z], [2, 1.5, 1.2], "#2f5a3a")
    # Plaza in the south-west block: a fountain and benches.
    s.cylinder(props, "Fountain", [-26, 0.65, -24], 6, 1.0, "#a8a49a")
    s.decor(props, "FountainWater", "Cylinder", [-26, 1.1, -24], [5.2, 0.02, 5.2], "#4f7fa6", transparent=True)
    for i, (x, z, yaw) in enumerate(((-34, -24, 90), (-18, -24, 90), (-26, -32, 0), (-26, -16, 0))):
        s.box(props, "Bench", [x, 0.4, z], [2.2, 0.5, 0.6], "#6b4a2c", yaw=yaw)
    # Plaza trees and a bus shelter; rooftop plant rooms break the flat skyline.
    for i, (x, z) in enumerate(((-36, -30), (-16, -30), (-36, -18), (-16, -18))):
        s.cylinder(props, "TreeTrunk", [x, 1.5, z], 0.4, 3, "#5a4030")
        s.decor(props, "TreeCrown", "Sphere", [x, 3.8, z], [3.2, 2.6, 3.2], "#3f6b3a")
    s.box(props, "BusShelter", [-10, 1.3, -12], [0.2, 2.4, 4], GLASS, transparent=True)
    s.decor(props, "ShelterRoof", "Box", [-9.4, 2.6, -12], [1.4, 0.1, 4.2], "#3a3a3a")
    for i, (x, z, w, d, h) in enumerate(BLOCKS):
        if h >= 14:
            s.decor(houses, "PlantRoom%d" % i, "Box", [x + w * 0.2, 0.15 + h + 1.2, z - d * 0.15],
                    [w * 0.3, 2.4, d * 0.3], "#7d7f84")
    for i, (x, z) in enumerate(((7.5, 7.5), (-7.5, -7.5))):
        s.cylinder(props, "SignalPole%d" % i, [x, 2.15, z], 0.18, 4, "#2a2a2a")
        s.decor(props, "SignalHead%d" % i, "Box", [x, 4.4, z], [0.35, 0.9, 0.35], "#222222",
                emission=[0.8, 0.1, 0.05])
    lamps = s.group("StreetLamps", geo)
    for i, (x, z) in enumerate(((-8, -24), (8, 24), (-24, 8), (24, -8), (8, -50), (-8, 50))):
        s.cylinder(lamps, "LampPost%d" % i, [x, 3.15, z], 0.22, 6, "#3a3a3a")
        s.decor(lamps, "LampHead%d" % i, "Box", [x, 6.2, z], [0.6, 0.25, 0.6], "#fff2c0", emission=[1, 0.9, 0.6])

    centre = [0, 0, 0]
    player_starts = [[-3, 0, -48], [3, 0, 48], [-48, 0, 3], [48, 0, -3]]
    fallback = [[-30, 0.15, 32], [33, 0.15, 14], [32, 0.15, -33], [-30, 0.15, -30], [0, 0, 30], [-30, 0, 0]]
    spawns = [[-31, 0.15, 38], [-31, 0.15, 14], [-8.5, 0.15, 38], [12, 0.15, 36], [36, 0.15, 40],
              [34, 0.15, -20], [22, 0.15, -34], [40, 0.15, -36], [-8.5, 0.15, -34], [-34, 0.15, -20],
              [-12, 0.15, -28], [20, 0, 5.5], [-5, 0, 12], [5, 0, -20]]
    level_props.place(
        s,
        barrels=[(-3, 24), (12, -3), (-20, 3), (-12.5, -8.5, 0, 0.15), (26, 26.5, 0, 0.15)],
        crates=[(-28.5, 31, 0, 0.15), (-28.6, 32.4, 25, 0.15), (40, -10, 10, 0.15), (10, -44, 0, 0.15)],
        lamps=[(-8, 20, 90, 0.15), (8, -20, 270, 0.15), (20, 8, 180, 0.15), (-20, -8, 0, 0.15)],
        wrecks=[(-3, -30, 15)])
    common.mission(s, 1, centre, player_starts, fallback, spawns, opts)
    level_props.weapon_pickup(s)
    return s
