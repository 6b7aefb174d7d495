# docks.py -- environment 4: a harbour quay with container stacks, gantry cranes, piers and deadly water.
from scene import Scene
import common
import props as level_props

QUAY = "#8e8b84"
PIER = "#6b5236"
WATER = [0.12, 0.3, 0.42, 0.78]
SEABED = "#1f2a2e"
CONTAINERS = ["#a3322a", "#24588f", "#c98a21", "#3b7a45", "#7d7f84", "#5e3a6e"]
CRANE = "#d4a11e"

MOOD = {"ambient": [0.46, 0.36, 0.34], "fogDensity": 0.01, "fogColor": [0.78, 0.6, 0.52],
        "sunDirection": [-0.75, -0.25, 0.6], "sunColor": [1.0, 0.66, 0.4], "sunIntensity": 1.0,
        "skyTop": [0.3, 0.32, 0.52], "skyBottom": [0.95, 0.62, 0.42]}

# The quay edge: land south of it, water north of it.
EDGE_Z = 4.0
WATER_Y = -1.5


def crane(s, parent, x, z):
    g = s.group("Crane", parent)
    for ox in (-5, 5):
        for oz in (-6, 6):
            s.box(g, "Leg", [x + ox, 9, z + oz], [0.9, 18, 0.9], CRANE)
    s.box(g, "Beam", [x, 18.6, z], [11.5, 1.2, 1.2], CRANE, keep_out=False)
    # The boom reaches out over the water; nobody gets up there, so it is looks only.
    s.decor(g, "Boom", "Box", [x, 19.8, z + 14], [1.4, 1.2, 40], CRANE)
    s.decor(g, "Cab", "Box", [x, 17.2, z + 7], [2.4, 2, 2.4], "#3a3a3a")


def build(opts):
    s = Scene("EnvDocks", "Environment 4: docks -- quay, containers, cranes, piers over deadly water.")
    common.lighting(s, MOOD)
    common.audio(s)
    geo = s.group("Geometry", static=True)
    land_depth = EDGE_Z + 62
    s.box(geo, "Quay", [0, -1, EDGE_Z - land_depth / 2], [124, 2, land_depth], QUAY)
    s.decor(geo, "QuayEdge", "Box", [0, 0.03, EDGE_Z - 0.4], [120, 0.06, 0.8], "#d6c35a")
    # The sea bed catches anything that sinks; it is below the water's trigger and off the navmesh.
    s.box(geo, "SeaBed", [0, -8.5, 33], [124, 1, 58], SEABED, nav=False, keep_out=False)
    common.fence(s, geo, "#59606a", height=5, base=-9)

    piers = s.group("Piers", geo)
    for i, x in enumerate((-36, 0, 36)):
        length = 36 if i != 1 else 40
        s.box(piers, "Pier%d" % i, [x, -0.3, EDGE_Z + length / 2], [6, 0.6, length], PIER)
        for k in range(3):
            for side in (-1, 1):
                s.cylinder(piers, "Piling", [x + side * 3.2, -4.5, EDGE_Z + 8 + k * 12], 0.6, 8.6, "#3d3226",
                           nav=False)
        s.cylinder(piers, "Bollard", [x + 2.4, 0.4, EDGE_Z + length - 1], 0.5, 0.8, "#2b2b2b")
    s.box(piers, "PierHead", [0, -0.3, EDGE_Z + 40 + 3], [24, 0.6, 6], PIER)
    s.box(piers, "Boat", [-18, -0.6, 34], [5, 2.2, 14], "#e0e0e0")
    s.box(piers, "BoatCabin", [-18, 1.4, 31], [3.4, 1.8, 4], "#9aa8b0")

    # The water is looks and death: a plane on top, a trigger below the surface that kills whoever falls in.
    s.obj("Water", pos=[0, WATER_Y, 33], scale=[12.4, 1, 5.8], static=True, components=[
        {"type": "MeshRenderer", "mesh": "Plane", "castShadows": False,
         "material": {"color": [round(c, 3) for c in WATER], "emission": [0.02, 0.05, 0.08, 1],
                      "transparent": True}},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, -1.3, 0], "size": [10, 3.2, 10]},
        {"type": "PlayarWaterDeathScript"}])
    s.triangles += 2

    yard = s.group("ContainerYard", geo)
    stacks = [(-44, -10, 0, 2), (-44, -20, 0, 1), (-30, -12, 90, 1), (-20, -28, 0, 2), (-8, -14, 90, 1),
              (10, -20, 0, 2), (22, -10, 90, 1), (30, -26, 0, 1), (44, -14, 0, 2), (46, -36, 90, 1),
              (-34, -38, 90, 2), (12, -44, 0, 1)]
    for i, (x, z, yaw, high) in enumerate(stacks):
        for level in range(high):
            s.box(yard, "Container", [x, 1.3 + 2.6 * level, z], [2.44, 2.6, 6.1],
                  CONTAINERS[(i + level * 2) % len(CONTAINERS)], yaw=yaw, keep_out=level == 0)

    cranes = s.group("Cranes", geo)
    crane(s, cranes, -18, -4)
    crane(s, cranes, 18, -4)

    shed = s.group("Shed", geo)
    s.box(shed, "Warehouse", [-4, 4, -54], [36, 8, 10], "#8f9aa1")
    s.decor(shed, "ShedDoor", "Box", [-4, 2.5, -48.97], [8, 5, 0.05], "#4b5359")
    props = s.group("QuayProps", geo)
    for i, x in enumerate((-52, -26, 10, 26, 52)):
        s.cylinder(props, "Bollard", [x, 0.4, EDGE_Z - 1.2], 0.5, 0.8, "#2b2b2b")
    for i, (x, z) in enumerate(((-2, -30), (-1, -31.2), (0.2, -30), (36, -4), (37.2, -4.6))):
        s.cylinder(props, "Barrel", [x, 0.6, z], 0.9, 1.2, "#2f5f8a" if i % 2 else "#8a2f2f")
    s.box(props, "Forklift", [4, 0.8, -6], [1.4, 1.6, 2.6], "#d6b020", yaw=30)
    # Cargo on the piers and a third tier on some stacks, so the quay reads from the water as a port.
    cargo = s.group("Cargo", geo)
    for i, (x, z) in enumerate(((-36, 26), (-35.2, 27.4), (1.5, 22), (36, 30), (-4, 46))):
        s.box(cargo, "Crate", [x, 0.6, z], [1.2, 1.2, 1.2], "#8b6536", yaw=(i * 23) % 40)
    for i, (x, z, yaw) in enumerate(((-20, -28, 0), (10, -20, 0), (44, -14, 0))):
        s.box(cargo, "TopContainer", [x, 1.3 + 5.2, z], [2.44, 2.6, 6.1], CONTAINERS[(i + 4) % 6], yaw=yaw,
              keep_out=False)
    for i, (x, z) in enumerate(((-50, -30), (-54, -30))):
        s.cylinder(cargo, "FuelTank", [x, 2, z], 3.4, 4, "#c9c9c4")
    for i, (x, z) in enumerate(((-33, 12), (3, 20), (39, 14))):
        s.decor(cargo, "LifeRing", "Box", [x, 0.9, z], [0.1, 0.8, 0.8], "#e04a1e")

    lamps = s.group("Lamps")
    for i, (x, z) in enumerate(((-30, -2), (0, -2), (30, -2), (0, 40))):
        s.cylinder(lamps, "LampPost%d" % i, [x, 3.5, z], 0.25, 7, "#333333")
        s.point_light(lamps, "Lamp%d" % i, [x, 7.2, z], [1.0, 0.75, 0.5], 1.4, 22)

    centre = [0, 0, -12]
    player_starts = [[-20, 0, -20], [20, 0, -34], [-50, 0, -50], [50, 0, -50]]
    fallback = [[-52, 0, 0], [52, 0, 0], [0, 0, -40], [-36, 0, 20], [36, 0, 20], [0, 0, 30]]
    spawns = [[-40, 0, -10], [-26, 0, -18], [-14, 0, -12], [-4, 0, -20], [14, 0, -14], [26, 0, -16],
              [40, 0, -20], [44, 0, -30], [-24, 0, -30], [6, 0, -28], [0, 0, 16], [-36, 0, 12],
              [36, 0, 12], [-14, 0, -40]]
    level_props.place(
        s,
        barrels=[(-3.4, -29.2), (38.6, -3.4), (-16, -24), (16, -28), (-50, -26)],
        crates=[(-37.8, 23.6), (-37.4, 25.2, 20), (1.2, 25), (36, 27.5), (24, -4)],
        lamps=[(-18, -2), (18, -2), (-36, 10)],
        wrecks=[(30, -48, 80)])
    common.mission(s, 4, centre, player_starts, fallback, spawns, opts)
    level_props.weapon_pickup(s)
    return s
