#!/usr/bin/env python3
"""Writes the game's scene files under content/ (build list, scenes, templates, prefabs).

The gameplay scene is large and regular (15 campaign levels, the free-mode level, three football
arenas), so it is generated; the generated JSON is committed and is what the game loads.
Each screen family has its own module under content_gen/.
Run from anywhere: scripts/make_content.py [--out DIR] (default: the committed content/).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content_gen import blocks, build_list, gameplay, menus, missions  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="folder to write into instead of content/")
    args = parser.parse_args()
    if args.out:
        blocks.OUTPUT = os.path.abspath(args.out)
    blocks.write("common/materials.json", gameplay.materials())
    gameplay.write_prefabs()
    gameplay.write_templates()
    menus.write_menus()
    gameplay.write_gameplay()
    missions.write_missions()
    build_list.write_build()


if __name__ == "__main__":
    main()
