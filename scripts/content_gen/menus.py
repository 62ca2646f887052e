"""The menu screens, scenes 0-5."""

from .blocks import *  # noqa: F401,F403


# ---- menu screens (placeholders with the objects their screens need) ------------------------

def menu_scene(title, panels, extra_objects=(), music_volume=1.0):
    return {
        "requires": ["bgSound", "btnSound"],
        "objects": services() + [
            sound("bgSound", "menu_music", loop=True, play_on_awake=True, volume=music_volume),
            sound("btnSound", "button_click"),
            obj("Main Camera", components=[comp("Camera")]),
            obj("Canvas", components=[comp("Canvas")], children=[label("title", title, font=32)] +
                panels),
        ] + list(extra_objects),
    }


def carousel(count, prefix):
    return [button("leftBtn", "<"), button("rightBtn", ">")] + [
        obj(prefix + str(index + 1), active=index == 0,
            children=[label("name", prefix + " " + str(index + 1)),
                      obj("lockImage", components=[comp("Image")]),
                      label("price", str(500 * index))])
        for index in range(count)]


def write_menus():
    write("scenes/0_main_menu.json", menu_scene("Car Combat", [
        obj("playBox", children=[button("playButton", "Play"), button("rateButton", "Rate"),
                                 button("settingsButton", "Controls"),
                                 button("leaderboardButton", "Leaderboard"),
                                 button("exitButton", "Exit")]),
        obj("exitBox", active=False, children=[label("question", "Quit the game?"),
                                               button("yesButton", "Yes"),
                                               button("noButton", "No")]),
        obj("privacyBox", active=False, children=[button("acceptButton", "Accept"),
                                                  button("declineButton", "Decline"),
                                                  button("policyButton", "Privacy policy")]),
        obj("newPrivacy", active=False, children=[button("consentButton", "OK")]),
        obj("soundSetting", active=False, children=[
            obj("highLighters", children=[obj("highlight" + str(i), active=i == 1)
                                          for i in (1, 2, 3)]),
            button("buttonsControl", "Buttons"), button("wheelControl", "Wheel"),
            button("tiltControl", "Tilt"), button("closeButton", "Close")]),
    ]))
    write("scenes/1_shirt_shop.json", menu_scene("Shirt shop", [
        obj("shirts", children=carousel(SHIRTS, "shirt")),
        label("coinsText", "0"), button("continueButton", "Continue"),
        button("buyButton", "Buy"), button("videoButton", "Watch a video: +100"),
        button("backButton", "Back"),
    ], extra_objects=[obj("driver", components=[comp("Renderer")])]))
    write("scenes/2_vehicle_garage.json", menu_scene("Garage", [
        obj("vehicles", children=carousel(PLAYER_CARS, "vehicle")),
        label("coinsText", "0"), button("chooseButton", "Choose"), button("buyButton", "Buy"),
        obj("successMsg", active=False, children=[button("purchaseButton", "Confirm")]),
        obj("failedMsg", active=False, children=[button("hideFailedButton", "OK")]),
        button("videoButton", "Watch a video: +100"), button("backButton", "Back"),
    ]))
    write("scenes/3_mode_selection.json", menu_scene("Choose a mode", [
        button("campaignButton", "Campaign"), button("freeModeButton", "Free mode"),
        button("footballButton", "Car football"), button("backButton", "Back"),
        obj("loadingPanel", active=False, children=[
            obj("progressBar", components=[comp("Image"), comp("Slider")])]),
    ]))
    write("scenes/4_football_difficulty.json", menu_scene("Car football", [
        obj("difficulties", children=[
            obj("difficulty" + str(level), children=[
                button("selectButton", ["Easy", "Normal", "Hard"][level - 1]),
                obj("highlight", active=level == 1)]) for level in (1, 2, 3)]),
        button("playButton", "Play"), button("backButton", "Back"),
        obj("loadingPanel", active=False, children=[
            obj("progressBar", components=[comp("Image"), comp("Slider")])]),
    ]))
    write("scenes/5_level_selection.json", menu_scene("Campaign", [
        obj("levels", children=[
            obj("level" + str(level), children=[button("selectButton", str(level)),
                                                obj("lock", active=level > 1)])
            for level in range(1, CAMPAIGN_LEVELS + 1)]),
        button("playButton", "Play"), button("backButton", "Back"),
        button("privacyButton", "Privacy policy"),
        obj("loadingPanel", active=False, children=[
            obj("progressBar", components=[comp("Image"), comp("Slider")])]),
    ]))
