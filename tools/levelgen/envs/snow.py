# snow.py -- environment 3: a fenced snow base with concrete bunkers, container rows, drifts and pines.
from scene import Scene
import common
import props as level_props

SNOW = "#d9e1e8"
DRIFT = "#f2f6f8"
CONCRETE = "#737980"
FENCE = "#5d666e"
CONTAINERS = ["#8e2b22", "#2b4f7a", "#3f6b3a", "#c0702a", "#6a6f75"]
PINE = "#2f4d3a"

MOOD = {"ambient": [0.4, 0.45, 0.54], "fogDensity": 0.011, "fogColor": [0.76, 0.81, 0.87],
        "sunDirection": [0.7, -0.35, 0.6], "sunColor": [0.9, 0.93, 1.0], "sunIntensity": 0.75,
        "skyTop": [0.46, 0.56, 0.7], "skyBottom": [0.82, 0.86, 0.91]}


def bunker(s, parent, x, z, yaw_deg, w=8.0, d=6.0, h=2.6, t=0.6):
    """A walk-in bunker: three walls, a front with a door gap, a roof slab and a snow cap. Built axis
    aligned and turned in 90 degree steps so its walls stay boxes of the grid."""
    g = s.group("Bunker", parent)
    quarter = int(round(yaw_deg / 90.0)) % 4

    def at(lx, lz):
        # Local (x, z) turned by quarter turns about Y.
        for _ in range(quarter):
            lx, lz = lz, -lx
        return x + lx, z + lz

    def sized(sx, sz):
        return (sz, sx) if quarter % 2 else (sx, sz)

    parts = [("Back", 0, d / 2 - t / 2, w, t), ("Left", -w / 2 + t / 2, 0, t, d), ("Right", w / 2 - t / 2, 0, t, d),
             ("FrontLeft", -w / 4 - 0.6, -d / 2 + t / 2, w / 2 - 1.2, t),
             ("FrontRight", w / 4 + 0.6, -d / 2 + t / 2, w / 2 - 1.2, t)]
    for name, lx, lz, sx, sz in parts:
        px, pz = at(lx, lz)
        ex, ez = sized(sx, sz)
        s.box(g, name, [px, h / 2, pz], [ex, h, ez], CONCRETE)
    ex, ez = sized(w + 0.4, d + 0.4)
    s.box(g, "Roof", [x, h + 0.25, z], [ex, 0.5, ez], CONCRETE, keep_out=False)
    s.decor(g, "SnowCap", "Box", [x, h + 0.56, z], [ex - 0.2, 0.12, ez - 0.2], DRIFT)


def pine(s, parent, x, z, scale=1.0, solid=True):
    g = s.group("Pine", parent)
    s.cylinder(g, "Trunk", [x, 1.0 * scale, z], 0.5 * scale, 2.0 * scale, "#4a3526", solid=solid)
    for k, (w, y) in enumerate(((3.2, 2.6), (2.4, 3.8), (1.4, 4.9))):
        s.decor(g, "Crown", "Box", [x, y * scale, z], [w * scale, 1.2 * scale, w * scale], PINE,
                rot=[0, 45 * k, 0])


def build(opts):
    s = Scene("EnvSnow", "Environment 3: a snow base -- bunkers, fences, container rows, drifts and pines.")
    common.lighting(s, MOOD)
    common.audio(s)
    geo = s.group("Geometry", static=True)
    s.box(geo, "Snowfield", [0, -0.5, 0], [124, 1, 124], SNOW)
    common.fence(s, geo, FENCE, height=3.5, thickness=0.2, post_col="#4f555b", post_every=20)

    bunkers = s.group("Bunkers", geo)
    for (x, z, yaw) in ((-30, 30, 0), (30, -30, 180), (-34, -26, 90), (24, 34, 270)):
        bunker(s, bunkers, x, z, yaw)

    # Container yard in the centre: two rows with a gap, one stack two high.
    yard = s.group("ContainerYard", geo)
    rows = [(-10, -8, 0), (-3, -8, 0), (4, -8, 0), (-8, 8, 90), (2, 9, 90), (12, 6, 0), (14, -14, 90),
            (-16, 12, 0), (-14, -16, 90)]
    for i, (x, z, yaw) in enumerate(rows):
        s.box(yard, "Container", [x, 1.3, z], [2.44, 2.6, 6.1], CONTAINERS[i % len(CONTAINERS)], yaw=yaw)
    s.box(yard, "ContainerTop", [-3, 3.9, -8], [2.44, 2.6, 6.1], CONTAINERS[3], keep_out=False)

    # Inner fences split the base into a vehicle park and a depot; gaps let everyone through.
    inner = s.group("InnerFences", geo)
    for i, (x, z, sx, sz) in enumerate(((-40, 0, 20, 0.2), (-19, 0, 10, 0.2), (40, 0, 20, 0.2), (19, 0, 10, 0.2),
                                        (0, 44, 0.2, 28), (0, -44, 0.2, 28))):
        s.box(inner, "InnerFence", [x, 1.25, z], [sx, 2.5, sz], FENCE)
    # Vehicles left in the snow and a fuel tank.
    park = s.group("Depot", geo)
    for i, (x, z, yaw) in enumerate(((-44, 12, 0), (-38, 14, 10), (44, -12, 90))):
        s.box(park, "Truck", [x, 1.3, z], [2.6, 2.6, 7], "#4d5a3f", yaw=yaw)
    s.cylinder(park, "FuelTank", [40, 1.5, 16], 4, 3, "#b8bcbf")
    s.cylinder(park, "RadarMast", [-8, 4, 40], 0.4, 8, "#555b61")
    s.decor(park, "RadarDish", "Sphere", [-8, 8.4, 40], [2.6, 1.0, 2.6], "#c9ced2")

    drifts = s.group("Drifts", geo)
    for i, (x, z, length, run, h, along_z) in enumerate(((0, -26, 16, 6, 1.4, False), (48, 40, 14, 6, 1.5, True),
                                                          (-48, -46, 14, 5, 1.2, True), (20, 50, 12, 5, 1.0, False))):
        s.dune(drifts, "Drift%d" % i, x, z, length, run, h, DRIFT, along_z=along_z)

    trees = s.group("Trees", geo)
    for (x, z, k) in ((-20, 40, 1.0), (36, 22, 1.2), (-46, -8, 0.9), (16, -44, 1.1)):
        pine(s, trees, x, z, k)
    for (x, z, k) in ((-70, 30, 1.6), (-72, -20, 1.4), (70, 10, 1.8), (66, -40, 1.5), (10, 72, 1.7), (-30, -70, 1.6)):
        pine(s, trees, x, z, k, solid=False)

    # Sandbag nests at the gaps of the inner fences, barrel dumps and a guard tower by the north gate.
    posts = s.group("Positions", geo)
    for i, (x, z, yaw) in enumerate(((-27, 2.5, 0), (27, -2.5, 0), (-2.5, 26, 90), (2.5, -26, 90), (-10, 20, 30))):
        s.box(posts, "Sandbags", [x, 0.45, z], [3, 0.9, 0.9], "#8a8068", yaw=yaw)
    for i, (x, z) in enumerate(((34, 8), (35, 8.9), (33.8, 9.4), (-20, -30), (-21, -30.8))):
        s.cylinder(posts, "Barrel", [x, 0.6, z], 0.9, 1.2, "#3d5a7a" if i % 2 else "#7a3a2a")
    for (ox, oz) in ((-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6)):
        s.box(posts, "TowerLeg", [12 + ox, 3, 52 + oz], [0.3, 6, 0.3], "#4a3526")
    s.decor(posts, "TowerCabin", "Box", [12, 7, 52], [3.8, 2.2, 3.8], "#6b5a48")
    s.decor(posts, "TowerSnow", "Box", [12, 8.2, 52], [4.2, 0.2, 4.2], DRIFT)
    for i, (x, z, yaw) in enumerate(rows):
        s.decor(yard, "ContainerSnow", "Box", [x, 2.64, z], [2.3, 0.08, 5.9], DRIFT, rot=[0, yaw, 0])
    for i, (x, z, w, d) in enumerate(((-30, -6, 40, 1.4), (14, 24, 1.4, 40))):
        s.decor(geo, "Track%d" % i, "Box", [x, 0.01, z], [w, 0.02, d], "#b9c2ca")

    lights = s.group("Floodlights")
    for i, (x, z) in enumerate(((-30, 30), (30, -30), (0, 0), (-34, -26))):
        s.point_light(lights, "Flood%d" % i, [x, 6, z], [0.8, 0.88, 1.0], 0.7, 18)

    centre = [0, 0, 0]
    player_starts = [[-50, 0, 50], [50, 0, -50], [-50, 0, -36], [48, 0, 52]]
    fallback = [[-30, 0, 30], [30, 0, -30], [0, 0, 20], [0, 0, -16], [-24, 0, -40], [24, 0, 20]]
    spawns = [[-30, 0, 29], [30, 0, -29], [-34.5, 0, -26], [24.5, 0, 34], [-6.5, 0, -3], [8, 0, -8],
              [-12, 0, 4], [7, 0, 12], [16, 0, -3], [-20, 0, -16], [-42, 0, 6], [40, 0, -6],
              [10, 0, -40], [-26, 0, 18]]
    level_props.place(
        s,
        barrels=[(-25.5, 25.6), (36.4, 7.4), (-22.5, -31.5), (8, 14), (-14, 1.5)],
        crates=[(-20, 24), (-21.2, 24.4, 20), (26, 10), (-6, 18), (16, -20, 15)],
        lamps=[(-24, 34), (20, -24, 180), (-6, -18)],
        wrecks=[(-40, 40, 60)])
    common.mission(s, 3, centre, player_starts, fallback, spawns, opts)
    level_props.weapon_pickup(s)
    return s
