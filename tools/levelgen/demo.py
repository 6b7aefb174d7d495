#!/usr/bin/env python3
# demo.py -- writes the demo level "WarhouseEnvironment": a small warehouse hall for a first try from the menu.
"""The demo plays mission level 1 (the menu sets selectedLevelID 0) in a 40 x 40 m hall: two rack rows, crate
cover, a loading dock, the player, the level HUD, the stats holder and the sound director like every level.

    python3 tools/levelgen/demo.py                 # writes content/scenes/WarhouseEnvironment.json
    python3 tools/levelgen/demo.py --content /tmp/out
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import common  # noqa: E402
from envs.warehouse import CONCRETE, CRATE, GOODS, RACK, YELLOW  # noqa: E402
from envs.warehouse import STEEL_WALL as WALL  # noqa: E402
from scene import Scene  # noqa: E402

# The demo hall wears the big warehouse's colours.
NAME = "WarhouseEnvironment"
HALF = 20.0

MOOD = {"ambient": [0.45, 0.41, 0.35], "fogDensity": 0.004, "fogColor": [0.36, 0.33, 0.28],
        "sunDirection": [-0.3, -0.9, 0.3], "sunColor": [1.0, 0.88, 0.66], "sunIntensity": 0.4,
        "skyTop": [0.18, 0.17, 0.16], "skyBottom": [0.3, 0.28, 0.25]}


def build(opts):
    s = Scene(NAME, "the demo level: a small warehouse hall with rack rows, crate cover and a loading dock.")
    common.lighting(s, MOOD)
    common.audio(s)
    geo = s.group("Geometry", static=True)
    s.box(geo, "Floor", [0, -0.5, 0], [2 * HALF + 4, 1, 2 * HALF + 4], CONCRETE)
    common.fence(s, geo, WALL, height=8, half=HALF)
    s.decor(geo, "Roof", "Box", [0, 8.25, 0], [2 * HALF + 4, 0.5, 2 * HALF + 4], "#3a3d42", shadows=False)
    for i, x in enumerate((-10, 10)):
        s.decor(geo, "Skylight%d" % i, "Box", [x, 7.95, 0], [4, 0.05, 34], "#d8dde0", emission=[0.55, 0.57, 0.6])
    s.decor(geo, "DockDoor", "Box", [HALF - 0.6, 2.5, 8], [0.2, 5, 6], "#8e6b1e")

    # Two rack rows in the north half: the soldiers come out from between them.
    racks = s.group("Racks", geo)
    for i, x in enumerate((-12, 12)):
        s.box(racks, "RackGoods", [x, 2.0, 9], [2.0, 4, 12], GOODS[i % len(GOODS)])
        for end in (-1, 1):
            s.decor(racks, "Upright", "Box", [x, 2.2, 9 + end * 6.1], [2.2, 4.4, 0.2], RACK)
        for y in (1.0, 2.2, 3.4, 4.35):
            s.decor(racks, "Shelf", "Box", [x, y, 9], [2.24, 0.1, 12.2], RACK)

    # Crate cover between the player's side and the racks.
    crates = s.group("Crates", geo)
    for k, (cx, cz) in enumerate(((-6, -2), (5, 1), (0, 6), (-14, -8), (13, -7))):
        for n, (ox, oz, h) in enumerate(((0, 0, 2), (1.6, 0, 1), (0, 1.6, 1))[: 2 + (k % 2)]):
            s.box(crates, "Crate", [cx + ox, 0.75 * h, cz + oz], [1.5, 1.5 * h, 1.5], CRATE[(k + n) % 3],
                  yaw=(k * 17 + n * 9) % 30)
    dock = s.group("LoadingDock", geo)
    s.box(dock, "Container", [16, 1.3, -2], [2.44, 2.6, 6.1], "#24588f")
    for n, (x, z) in enumerate(((-17, 16), (-16, 17), (8, -14))):
        s.cylinder(dock, "Barrel", [x, 0.6, z], 0.9, 1.2, "#2f5f8a" if n % 2 else "#8a2f2f")
    s.box(dock, "Forklift", [-4, 0.8, -12], [1.4, 1.6, 2.6], YELLOW, yaw=25)
    for n, (x, z, w, d) in enumerate(((0, -4, 36, 0.2), (-8, 0, 0.2, 36), (8, 0, 0.2, 36))):
        s.decor(geo, "FloorLine%d" % n, "Box", [x, 0.01, z], [w, 0.02, d], YELLOW)

    lamps = s.group("Lamps")
    for i, (x, z) in enumerate(((-10, -10), (10, -10), (-10, 10), (10, 10))):
        s.decor(lamps, "LampShade%d" % i, "Box", [x, 7.0, z], [1.2, 0.2, 1.2], "#f2e3b0", emission=[1, 0.9, 0.6])
        s.point_light(lamps, "Lamp%d" % i, [x, 6.6, z], [1.0, 0.85, 0.6], 1.6, 20)

    centre = [0, 0, 0]
    player_starts = [[0, 0, -16], [-10, 0, -16], [10, 0, -16], [0, 0, -9]]
    fallback = [[-16, 0, -14], [16, 0, -14], [-16, 0, 0], [11, 0, -3], [-4, 0, 14], [4, 0, -16]]
    spawns = [[-16, 0, 9], [-6, 0, 16], [0, 0, 12], [6, 0, 16], [16, 0, 9], [-8, 0, 4], [8, 0, 4],
              [0, 0, 17]]
    common.mission(s, 0, centre, player_starts, fallback, spawns, opts)
    return s


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--content", default=os.path.normpath(os.path.join(HERE, "..", "..", "content")))
    args = p.parse_args(argv)
    tdir = os.path.join(args.content, "templates")
    have = lambda n: os.path.exists(os.path.join(tdir, n + ".json"))  # noqa: E731
    opts = common.Options(soldiers=all(have(n) for n in common.SOLDIERS),
                          player_template=have(common.PLAYER_TEMPLATE), hud=have(common.HUD_TEMPLATE),
                          stats=have(common.STATS_TEMPLATE), sound=have(common.SOUND_TEMPLATE))
    scene = build(opts)
    path = os.path.join(args.content, "scenes", NAME + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("// %s.json -- %s\n// Written by tools/levelgen/demo.py; change the generator, not this file.\n" %
                (NAME, scene.comment))
        f.write(json.dumps(scene.document(), indent=1, separators=(",", ": ")) + "\n")
    print("%s %d objects %d triangles" % (NAME, scene.object_count, scene.triangles))
    return 0


if __name__ == "__main__":
    sys.exit(main())
