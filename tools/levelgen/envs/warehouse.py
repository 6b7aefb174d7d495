# warehouse.py -- environment 0: an indoor warehouse with rack aisles, crate stacks and a catwalk on ramps.
from scene import Scene
import common
import props as level_props

CONCRETE = "#6d6c67"
STEEL_WALL = "#7b828b"
RACK = "#c8641e"
GOODS = ["#8a6a44", "#5d7b8c", "#9a9a6e", "#7a4f3a"]
CRATE = ["#9c7442", "#8b6536", "#a9834f"]
CATWALK = "#3f5563"
YELLOW = "#d6b020"

MOOD = {"ambient": [0.42, 0.38, 0.32], "fogDensity": 0.006, "fogColor": [0.36, 0.33, 0.28],
        "sunDirection": [-0.3, -0.9, 0.3], "sunColor": [1.0, 0.86, 0.62], "sunIntensity": 0.35,
        "skyTop": [0.18, 0.17, 0.16], "skyBottom": [0.3, 0.28, 0.25]}


def build(opts):
    s = Scene("EnvWarehouse", "Environment 0: an indoor warehouse -- rack aisles, crate stacks, a catwalk.")
    common.lighting(s, MOOD)
    common.audio(s)
    geo = s.group("Geometry", static=True)
    s.box(geo, "Floor", [0, -0.5, 0], [124, 1, 124], CONCRETE)
    common.fence(s, geo, STEEL_WALL, height=10)
    # The roof only closes the look of the hall: nobody reaches it, and it must not shade the sun lamps.
    s.decor(geo, "Roof", "Box", [0, 10.25, 0], [124, 0.5, 124], "#3a3d42", shadows=False)
    for i, x in enumerate((-36, -12, 12, 36)):
        s.decor(geo, "Skylight%d" % i, "Box", [x, 9.95, 0], [6, 0.05, 110], "#d8dde0", emission=[0.55, 0.57, 0.6])
    for i, z in enumerate((-50, 50)):
        s.decor(geo, "DockDoor%d" % i, "Box", [59.4, 3, z * 0.6], [0.2, 6, 8], "#8e6b1e")

    # Columns carry the roof; they also break the long sight lines of the open floor.
    cols = s.group("Columns", geo)
    for x in (-30, 0, 30):
        for z in (-30, 30):
            s.box(cols, "Column", [x, 5, z], [0.8, 10, 0.8], "#4b5159")

    # West half: four rows of racks, each split by a cross aisle.
    racks = s.group("Racks", geo)
    for i, x in enumerate((-52, -44, -36, -28)):
        for j, z in enumerate((-22, 22)):
            # The stored goods are the solid core; the orange frame around them is for looks.
            s.box(racks, "RackGoods", [x, 2.5, z], [2.0, 5, 17.6], GOODS[(i + j) % len(GOODS)])
            for end in (-1, 1):
                s.decor(racks, "Upright", "Box", [x, 2.7, z + end * 8.9], [2.2, 5.4, 0.2], RACK)
            for y in (1.2, 2.6, 4.0, 5.35):
                s.decor(racks, "Shelf", "Box", [x, y, z], [2.24, 0.1, 17.8], RACK)
    # A low pallet row closes the rack block towards the centre, with gaps to walk through.
    for z in (-34, -12, 12, 34):
        s.box(racks, "PalletStack", [-20, 0.7, z], [3, 1.4, 6], "#a08660")

    # East half: crate stacks of one and two high, in clusters that make cover.
    crates = s.group("Crates", geo)
    clusters = [(14, -30), (30, -18), (44, -34), (18, 14), (36, 28), (48, 6), (22, -4)]
    for k, (cx, cz) in enumerate(clusters):
        layout = [(0, 0, 2), (1.6, 0, 1), (0, 1.6, 1), (-1.6, 0.4, 1)]
        for n, (ox, oz, h) in enumerate(layout[: 3 + (k % 2)]):
            s.box(crates, "Crate", [cx + ox, 0.75 * h, cz + oz], [1.5, 1.5 * h, 1.5], CRATE[(k + n) % 3],
                  yaw=(k * 17 + n * 9) % 30)

    # Catwalk along the north wall, reached by a ramp at each end.
    walk = s.group("Catwalk", geo)
    s.box(walk, "Deck", [10, 3.75, 52], [50, 0.5, 5], CATWALK)
    s.box(walk, "Railing", [10, 4.55, 49.45], [50, 1.1, 0.1], YELLOW)
    s.ramp(walk, "RampWest", [-27, 0, 52], [-15, 4, 52], 3, CATWALK)
    s.ramp(walk, "RampEast", [47, 0, 52], [35, 4, 52], 3, CATWALK)
    for x in (-10, 10, 30):
        s.box(walk, "Strut", [x, 1.75, 53], [0.4, 3.5, 0.4], "#33444f")

    # Site office in the south-east corner and two parked forklifts.
    office = s.group("Office", geo)
    s.box(office, "OfficeBlock", [48, 2, -52], [16, 4, 10], "#b7b1a3")
    s.decor(office, "OfficeWindow", "Box", [48, 2.4, -46.95], [12, 1.2, 0.05], "#8fb7d3", emission=[0.25, 0.35, 0.4])
    for i, (x, z, yaw) in enumerate(((6, -44, 30), (-8, 30, -60))):
        s.box(office, "ForkliftBody", [x, 0.8, z], [1.4, 1.6, 2.6], YELLOW, yaw=yaw)
        s.decor(office, "ForkliftMast", "Box", [x, 2.2, z], [1.0, 1.2, 0.2], "#333333")

    # Loading bay by the east doors: two shipping containers, barrels and pallets waiting to go.
    bay = s.group("LoadingBay", geo)
    s.box(bay, "BayContainer", [50, 1.3, -20], [2.44, 2.6, 6.1], "#24588f", yaw=90)
    s.box(bay, "BayContainer", [50, 1.3, 18], [2.44, 2.6, 6.1], "#8e2b22", yaw=90)
    for n, (x, z) in enumerate(((40, 40), (41, 41.1), (39.8, 41.3), (-12, -30), (-13.1, -30.6), (-2, 20))):
        s.cylinder(bay, "Barrel", [x, 0.6, z], 0.9, 1.2, "#2f5f8a" if n % 2 else "#8a2f2f")
    for n, (x, z, yaw) in enumerate(((-6, -20, 0), (2, 28, 90), (-16, 46, 0), (28, 44, 15), (54, -44, 0))):
        s.box(bay, "Pallet", [x, 0.5, z], [1.6, 1.0, 1.2], GOODS[n % len(GOODS)], yaw=yaw)
    # Painted lanes on the floor keep the forklift routes clear.
    for n, (x, z, w, d) in enumerate(((-16, 0, 0.2, 110), (6, 0, 0.2, 110), (0, -40, 70, 0.2), (0, 40, 70, 0.2))):
        s.decor(geo, "FloorLine%d" % n, "Box", [x, 0.01, z], [w, 0.02, d], YELLOW)

    lamps = s.group("Lamps")
    for i, (x, z) in enumerate(((-36, -30), (-36, 30), (0, 0), (30, -30), (30, 30), (10, 50))):
        s.decor(lamps, "LampShade%d" % i, "Box", [x, 8.6, z], [1.2, 0.2, 1.2], "#f2e3b0", emission=[1, 0.9, 0.6])
        s.point_light(lamps, "Lamp%d" % i, [x, 8.2, z], [1.0, 0.85, 0.6], 1.6, 26)

    centre = [0, 0, 0]
    player_starts = [[-6, 0, -48], [8, 0, -40], [-10, 0, 8], [6, 0, 40]]
    fallback = [[-48, 0, 0], [-40, 0, -44], [-20, 0, 45], [40, 0, -10], [52, 0, 48], [26, 0, 44]]
    spawns = [[-48, 0, -22], [-40, 0, 22], [-32, 0, -12], [-24, 0, 30], [-20, 0, -23], [12, 0, -27],
              [28, 0, -22], [42, 0, -30], [20, 0, 10], [34, 0, 24], [46, 0, 2], [24, 0, -8],
              [0, 4, 52], [-6, 0, 24]]
    level_props.place(
        s,
        barrels=[(38, 38.6), (-10.6, -31.4), (4, 26), (46, -26), (-24, -12)],
        crates=[(14, -32.6), (15.3, -32.8, 20), (32.6, -15.8), (20, 11.4, 10), (-4, 10), (-22, 12, 30)],
        lamps=[(-14, -8, 90), (14, 40, 180), (-2, -30)])
    common.mission(s, 0, centre, player_starts, fallback, spawns, opts)
    level_props.weapon_pickup(s)
    return s
