#!/usr/bin/env python3
# levelgen.py -- writes the five environment scenes and the stats holder's level table into content/.
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Keep the source tree free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import common  # noqa: E402
import stats  # noqa: E402
from envs import city, desert, docks, snow, warehouse  # noqa: E402

ENVS = [warehouse, city, desert, snow, docks]
TRIANGLE_BUDGET = 25000
OBJECT_BUDGET = 300


def write_json(path, comment, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, indent=1, separators=(",", ": "))
    with open(path, "w") as f:
        f.write("// %s -- %s\n// Written by tools/levelgen; change the generator, not this file.\n" %
                (os.path.basename(path), comment))
        f.write(text + "\n")


def choose(flag, present):
    return present if flag == "auto" else flag == "yes"


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--content", default=os.path.normpath(os.path.join(HERE, "..", "..", "content")),
                   help="content folder to write into (default: the repository's content/)")
    p.add_argument("--templates", default=None,
                   help="folder the shared templates are looked up in (default: CONTENT/templates)")
    p.add_argument("--soldiers", choices=["auto", "yes", "no"], default="auto",
                   help="point the hub at the five soldier templates (auto: when they all exist)")
    p.add_argument("--player", choices=["auto", "yes", "no"], default="auto",
                   help="place the Player template instead of a tagged stand-in (auto: when it exists)")
    p.add_argument("--drones", choices=["auto", "yes", "no"], default="auto",
                   help="the hub's flying drone and the drone levels' wheeled drone and turret (auto: when the "
                        "templates exist)")
    p.add_argument("--only", action="append", help="write only this scene (repeatable)")
    p.add_argument("--no-stats", action="store_true", help="do not write the StatsHolder template")
    args = p.parse_args(argv)

    tdir = args.templates or os.path.join(args.content, "templates")
    have = lambda n: os.path.exists(os.path.join(tdir, n + ".json"))  # noqa: E731
    opts = common.Options(soldiers=choose(args.soldiers, all(have(n) for n in common.SOLDIERS)),
                          player_template=choose(args.player, have(common.PLAYER_TEMPLATE)),
                          hud=have(common.HUD_TEMPLATE), stats=have(common.STATS_TEMPLATE),
                          sound=have(common.SOUND_TEMPLATE),
                          tdm=all(have(n) for n in [common.TDM_TEMPLATE] + common.TDM_COMPANIONS + common.TDM_BOTS),
                          drones=choose(args.drones, all(have(n) for n in common.DRONES)))

    failed = False
    for module in ENVS:
        scene = module.build(opts)
        if args.only and scene.name not in args.only:
            continue
        path = os.path.join(args.content, "scenes", scene.name + ".json")
        write_json(path, scene.comment, scene.document())
        over = scene.triangles > TRIANGLE_BUDGET or scene.object_count > OBJECT_BUDGET
        failed |= over
        print("%-13s %4d objects %6d triangles%s" % (scene.name, scene.object_count, scene.triangles,
                                                     "  OVER BUDGET" if over else ""))
    if not args.no_stats:
        write_json(os.path.join(args.content, "templates", "StatsHolder.json"),
                   "the stats holder with the mission level table", stats.template())
        print("StatsHolder   %d levels" % stats.LEVELS)
    print("soldier templates: %s, player template: %s, drones: %s" % (
        "yes" if opts.soldiers else "no", "yes" if opts.player_template else "no", "yes" if opts.drones else "no"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
