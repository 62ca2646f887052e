"""The build list: scene files by build index.

Indices 0-6 are fixed by the screens themselves (they load 0, 1, 3, 5 and 6 by number), so the
board selection screen, which only moves to its own index +/- 1, comes after them: its next index
is where a mission gameplay scene would follow it.
"""

from .blocks import write
from .menus import GUN_SCENE
from .missions import FIRST_MISSION_INDEX, MISSION_SCENES


def write_build():
    names = ["mainMenu", "shirtShop", "vehicleGarage", "modeSelection", "footballDifficulty",
             "levelSelection", "gameplay", "gunSelection"]
    files = ["0_main_menu", "1_shirt_shop", "2_vehicle_garage", "3_mode_selection",
             "4_football_difficulty", "5_level_selection", "6_gameplay",
             str(GUN_SCENE) + "_gun_selection"]
    scenes = [{"index": index, "name": name, "file": "scenes/" + file + ".json"}
              for index, (name, file) in enumerate(zip(names, files))]
    # Mission levels sit apart from the screens, which reach each other by index +- 1.
    scenes += [{"index": FIRST_MISSION_INDEX + offset, "name": name,
                "file": "scenes/" + file + ".json"}
               for offset, (name, file) in enumerate(MISSION_SCENES)]
    write("build.json", {"scenes": scenes})
