"""The build list: scene files by build index."""

from .blocks import write


def write_build():
    names = ["mainMenu", "shirtShop", "vehicleGarage", "modeSelection", "footballDifficulty",
             "levelSelection", "gameplay"]
    files = ["0_main_menu", "1_shirt_shop", "2_vehicle_garage", "3_mode_selection",
             "4_football_difficulty", "5_level_selection", "6_gameplay"]
    write("build.json", {"scenes": [{"index": index, "name": name,
                                     "file": "scenes/" + file + ".json"}
                                    for index, (name, file) in enumerate(zip(names, files))]})
