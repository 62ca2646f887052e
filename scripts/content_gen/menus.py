"""The menu screens: scenes 0-5 and the board (gun) selection screen.

Every screen is laid out as a landscape phone screen: one canvas of CANVAS units with
RectTransform rects on its objects (anchors as fractions of the parent, sizes in units).
Each screen's handler sits on a root object of its own; its buttons call it by binding.
"""

from . import promo as promo_content
from .blocks import *  # noqa: F401,F403
from . import presentation

CANVAS = [1280, 720]
PRIVACY_PAGE = "https://carcombat.example/privacy-policy"
SHIRT_PRICES = [0, 300, 600, 900, 1200]
GARAGE_CARS = 4
CAR_NAMES = ["Rammer", "Bulldog", "Viper", "Titan"]
CAR_PRICES = [0, 1000, 2500, 5000]
LEVELS_PER_PAGE = 5
# The menu screens show a banner ad across the top, BANNER units tall (a landscape phone's smart
# banner): what a player reads or taps starts below it.
BANNER = 64
TOP = BANNER + 12
GUN_SCENE = 7


# ---- layout ----------------------------------------------------------------------------------

def rect(x=0, y=0, w=200, h=60, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    """A w x h rect whose pivot sits (x, y) units from an anchor point of the parent."""
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot), anchoredPosition=[x, y], sizeDelta=[w, h])


def stretch(inset=0):
    """A rect filling the parent, `inset` units in from every side."""
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1],
                anchoredPosition=[0, 0], sizeDelta=[-2 * inset, -2 * inset])


def ui(name, at, components=(), children=(), active=None):
    return obj(name, active=active, components=[at] + list(components),
               children=list(children) or None)


def text(name, words, at, font=24, active=None):
    return ui(name, at, [comp("Text", text=words, fontSize=font)], active=active)


def press(name, words, at, calls=(), extra=(), children=(), active=None, font=24):
    """A button: an image, the click bindings `calls` (target, type, method[, argument]) and a
    label as its first child."""
    return ui(name, at, [comp("Image"), comp("Button", onClick={
        "bindings": [binding(*call) for call in calls]})] + list(extra),
        [text("label", words, stretch(), font=font)] + list(children), active=active)


PANEL_COLOUR = [0.12, 0.16, 0.26, 0.92]


def panel(name, at, children, active=None, image=False):
    """A group of UI objects; with `image`, on a dark backing that white text reads on."""
    return ui(name, at, [comp("Image", color=PANEL_COLOUR)] if image else [], children,
              active=active)


# The see-through sheet under a dialog: it covers the whole screen, dims what lies behind the
# dialog and takes the taps that miss the dialog, so nothing around or behind it reacts.
SHEET_COLOUR = [0, 0, 0, 0.4]


def modal(name, box, children, active=None):
    """A dialog: a full-screen sheet with the dialog's backing (`box`, its rect) and `children`
    on it. The children are placed on the screen as on the backing, which sits in the middle; the
    backing is opaque, so what lies behind does not show through the dialog's text."""
    return ui(name, stretch(), [comp("Image", color=SHEET_COLOUR), comp("DialogSheet")],
              [ui("box", box, [comp("Image", color=PANEL_COLOUR[:3] + [1])])] + list(children),
              active=active)


def popup(name, message, buttons, active=False):
    """A centred dialog with a message and a row of buttons."""
    return modal(name, rect(0, 0, 640, 320),
                 [text("message", message, rect(0, 60, 600, 120))] + list(buttons), active=active)


def highlight(grow, active):
    """A gold rim round its parent, in the `grow` units beyond it (a negative inset): it leaves
    the face and its label as they are (a see-through cover greyed the chosen item, which then
    looked switched off)."""
    width = -grow
    sides = {"top": ([0, 1], [1, 1], [0.5, 1], [0, width]),
             "bottom": ([0, 0], [1, 0], [0.5, 0], [0, width]),
             "left": ([0, 0], [0, 1], [0, 0.5], [width, 0]),
             "right": ([1, 0], [1, 1], [1, 0.5], [width, 0])}
    return ui("highlight", stretch(grow), [], [
        ui(side, comp("RectTransform", anchorMin=low, anchorMax=high, pivot=pivot,
                      anchoredPosition=[0, 0], sizeDelta=size),
           [comp("Image", color=[1, 0.8, 0.15, 1])])
        for side, (low, high, pivot, size) in sides.items()], active=active)


def lock(name, at, active=None, label_at=None):
    """A dark see-through cover that says the item is locked; the word sits at `label_at`
    (default: the middle)."""
    return ui(name, at, [comp("Image", color=[0.08, 0.08, 0.12, 0.75])],
              [text("label", "Locked", label_at or stretch(), font=22)], active=active)


def row_x(index, count, spacing):
    return (index - (count - 1) / 2) * spacing


def arrow(name, words, x, calls):
    """A carousel arrow: its canvas group is what the screen locks and fades at the ends."""
    return press(name, words, rect(x, 0, 120, 120), calls, extra=[comp("CanvasGroup")], font=48)


def loading_panel():
    return panel("loadingPanel", stretch(), [
        text("label", "Loading...", rect(0, 60, 400, 60)),
        ui("progressBar", rect(0, -20, 800, 40), [comp("Image"), comp("Slider")]),
    ], active=False, image=True)


def video_at(row=0):
    """Where the video buttons sit, under the coins on the right: row 0, then row 1."""
    return rect(-20, -TOP - 74 - 80 * row, 300, 64, anchor=(1, 1), pivot=(1, 1))


def coins_label():
    return panel("coins", rect(-20, -TOP, 260, 60, anchor=(1, 1), pivot=(1, 1)), [
        text("coinsIcon", "Coins", rect(-70, 0, 100, 60)),
        text("coinsText", "0", rect(60, 0, 140, 60)),
    ])


def back_button(target, component, method, name="backButton"):
    return press(name, "Back", rect(30, 30, 160, 70, anchor=(0, 0), pivot=(0, 0)),
                 [(target, component, method)])


# ---- the places other content adds to ---------------------------------------------------------

def promo(screen):
    """Objects the cross-promotion and rewarded-video content adds to `screen`'s canvas (the
    more-games button and panel, icon slots)."""
    return promo_content.canvas(screen)


def screen_scene(title, handler, canvas_children, extra=(), assets=None, requires=()):
    """A menu scene: the services, the music and click sources, a camera, the screen's handler,
    its canvas and any 3D objects it shows."""
    scene = {
        "include": ["../common/materials.json"],
        "requires": ["bgSound", "btnSound"] + list(requires),
        "objects": services() + promo_content.roots() + [
            sound("bgSound", "menu_music", loop=True, play_on_awake=True),
            sound("btnSound", "button_click"),
        ] + [handler] + list(extra) + [sun()] + [
            obj("Canvas", components=[comp("Canvas", referenceResolution=CANVAS)], children=[
                # Narrow enough to keep clear of the coins and video buttons on the right.
                text("title", title, rect(0, -TOP, 600, 70, anchor=(0.5, 1), pivot=(0.5, 1)),
                     font=40)] + canvas_children),
        ],
    }
    if assets:
        scene["assets"] = assets
    return scene


def sun():
    """Sunlight from behind and above the camera, so the faces a menu shows (the shirt, the
    vehicles, the boards) are lit: without a sun they were lit from behind and drew at half
    their colour, the blue shirt navy and the rose one dusky."""
    return obj("Sun", rot=[40, 20, 0], components=[comp("Light", color=[1, 0.97, 0.92, 1],
                                                        intensity=1.0)])


def camera(pos=(0, 3, -8), rot=(15, 0, 0)):
    return obj("Main Camera", pos=list(pos), rot=list(rot), components=[comp("Camera")])


# ---- 0: main menu ----------------------------------------------------------------------------

def main_menu():
    m = ("Menu", "menuHandler")
    schemes = ["Buttons", "Wheel", "Tilt"]
    handler = obj("Menu", components=[comp(
        "menuHandler", playBox=ref("Canvas/playBox"), exitBox=ref("Canvas/exitBox"),
        privacyBox=ref("Canvas/privacyBox"), newPrivacy=ref("Canvas/newPrivacy"),
        soundSetting=ref("Canvas/soundSetting"),
        highLighters=[ref("Canvas/soundSetting/scheme" + str(i + 1) + "/highlight")
                      for i in range(3)],
        privacyPolicyLink=PRIVACY_PAGE)])
    main_buttons = [("playButton", "Play", "playFunc"), ("settingsButton", "Controls", "GameSetting"),
                    ("rateButton", "Rate us", "RateUs"),
                    ("leaderboardButton", "Leaderboard", "showLeaderBoard"),
                    ("loginButton", "Sign in", "LogIn"),
                    ("privacyButton", "Privacy", "PrivacyPolicy"),
                    ("exitButton", "Exit", "showExitPopUp")]
    play_box = panel("playBox", stretch(), [
        press(name, words, rect(0, 150 - 75 * index, 320, 64), [m + (method,)])
        for index, (name, words, method) in enumerate(main_buttons)] + promo("mainMenu"))
    settings = modal("soundSetting", rect(0, 0, 900, 420), [
        text("heading", "Steering", rect(0, 150, 600, 60)),
    ] + [press("scheme" + str(i + 1), schemes[i], rect(row_x(i, 3, 280), 0, 240, 120),
               [m + ("settingFalse", i + 1)],
               children=[highlight(-8, False)])
         for i in range(3)] + [
        press("closeButton", "Close", rect(0, -150, 200, 64), [m + ("settingfalse2",)])],
        active=False)
    return screen_scene("Car Combat", handler, [
        play_box,
        popup("exitBox", "Quit the game?", [
            press("yesButton", "Yes", rect(-120, -90, 200, 64), [m + ("Yesfunc",)]),
            press("noButton", "No", rect(120, -90, 200, 64), [m + ("noFunc",)])]),
        popup("privacyBox", "Accept our privacy policy?", [
                  press("acceptButton", "Accept", rect(-200, -90, 180, 64), [m + ("acceptBtn",)]),
                  press("declineButton", "Decline", rect(0, -90, 180, 64), [m + ("declineBtn",)]),
                  press("policyButton", "Read it", rect(200, -90, 180, 64), [m + ("visiSite",)])]),
        popup("newPrivacy", "Ads that suit you?", [
            press("personalisedButton", "Yes", rect(-140, -90, 240, 64), [m + ("HideConsent", 1)]),
            press("generalButton", "No", rect(140, -90, 240, 64), [m + ("HideConsent", 0)])]),
        settings,
    ], extra=[camera()])


# ---- 1: shirt shop ---------------------------------------------------------------------------

def price_tag(index, price, buy_calls, x=0, y=-60):
    """The price tag of an item: the tag, a box and the price label (two levels below the tag,
    which is what the shop shows and hides), and the buy button."""
    return panel("priceTag", rect(x, y, 220, 110), [
        panel("priceBox", rect(0, 25, 200, 50), [text("price", str(price), stretch())],
              image=True),
        press("buyButton", "Buy", rect(0, -30, 160, 50), buy_calls),
    ], active=False)


def popups(target, component, what):
    t = (target, component)
    return [
        popup("successMsg", "Buy this " + what + "?", [
            press("confirmButton", "Buy", rect(-120, -90, 200, 64), [t + ("purchase",)]),
            press("cancelButton", "Cancel", rect(120, -90, 200, 64), [t + ("hideSuccessMsg",)])]),
        popup("failedMsg", "Not enough coins: video for 100?", [
            press("videoButton", "Watch", rect(-120, -90, 200, 64), [t + ("ShowRewardedAd1",)]),
            press("closeButton", "Close", rect(120, -90, 200, 64), [t + ("hidefailedMsg",)])]),
        popup("internetMsg", "No video available now", [
            press("closeButton", "OK", rect(0, -90, 200, 64), [t + ("hideHoverWarn",)])]),
    ]


def shirt_shop():
    s = ("Shop", "shirtSelection")
    colours = "Canvas/colours/colour"
    handler = obj("Shop", components=[comp(
        "shirtSelection", shirtMesh=cref("driver/shirt", "Renderer"),
        shirtColors=["shirt" + str(i) for i in range(SHIRTS)], magicPart=cref("driver/magic"),
        highLighters=[ref(colours + str(i) + "/highlight") for i in range(SHIRTS)],
        shirtPurchaseCoinsText=[cref(colours + str(i) + "/priceTag/priceBox/price", "Text")
                                for i in range(SHIRTS)],
        coinsText=cref("Canvas/coins/coinsText", "Text"), lockImage=ref("Canvas/lockImage"),
        successMsg=ref("Canvas/successMsg"), failedMsg=ref("Canvas/failedMsg"),
        internetMsg=ref("Canvas/internetMsg"))])
    figure = obj("driver", pos=[0, 0, 0], components=[comp("Animator", entryState="idle", states=[
        {"name": "idle", "transitions": [{"to": "win", "trigger": "win"}]},
        {"name": "win", "transitions": [{"to": "idle", "exitTime": 2.0}]}])], children=[
        # Above the row of colour buttons, not behind it.
        obj("shirt", pos=[0, 1.65, 0], components=[comp("Renderer", materials=["shirt0"])]),
        obj("magic", pos=[0, 1.65, 0], components=[comp(
            "ParticleSystem", playOnAwake=False, loop=False, duration=0.5, emissionRate=60.0,
            lifetime=0.8, startColor=[1, 0.85, 0.35, 0.8])]),
    ])
    # High enough that the price tags under the colours clear the back and continue buttons.
    colour_row = panel("colours", rect(0, -120, 1200, 220), [
        press("colour" + str(i), SHIRT_NAMES[i], rect(row_x(i, SHIRTS, 230), 40, 200, 80),
              [s + ("selectShirt", i), s + ("LockFunc",)], children=[
                  highlight(-6, i == 0),
                  price_tag(i, SHIRT_PRICES[i], [s + ("showWarnings",)], y=-100)])
        for i in range(SHIRTS)])
    return screen_scene("Shirt shop", handler, [
        colour_row,
        lock("lockImage", rect(0, 80, 160, 120), active=False),
        coins_label(),
        press("videoButton", "Video: +100", video_at(), [s + ("ShowRewardedAd1",)]),
        press("continueButton", "Continue", rect(-30, 30, 220, 70, anchor=(1, 0), pivot=(1, 0)),
              [s + ("LoadLevel",)]),
        back_button(*s, "goBack"),
    # The shop's dialogs come last, so their sheets cover every button, the free video's too.
    ] + promo("shirtShop") + popups(*s, "shirt"),
        extra=[camera((0, 1.5, -4), (5, 0, 0)), figure])


# ---- 2: vehicle garage -----------------------------------------------------------------------

CAR_SPACING = 8.0


def garage_camera(index):
    """Where the camera stands to show parked vehicle `index`, and how it looks at it."""
    return [CAR_SPACING * index - 1.5, 2.2, -6.5], [12.0, 10.0, 0.0]


def garage():
    g = ("Garage", "vehicleSelection")
    handler = obj("Garage", components=[comp(
        "vehicleSelection", cam=ref("Main Camera"),
        CamPositions=[garage_camera(i)[0] for i in range(GARAGE_CARS)],
        camRotations=[garage_camera(i)[1] for i in range(GARAGE_CARS)],
        carSpecifications=[ref("Canvas/carDetails/details" + str(i)) for i in range(GARAGE_CARS)],
        carPurchaseCoinsText=[cref("Canvas/prices/vehicle" + str(i) + "/priceTag/priceBox/price",
                                   "Text") for i in range(GARAGE_CARS)],
        lockImage=ref("Canvas/lockImage"), coinsText=cref("Canvas/coins/coinsText", "Text"),
        successMsg=ref("Canvas/successMsg"), failedMsg=ref("Canvas/failedMsg"),
        internetMsg=ref("Canvas/internetMsg"),
        shirtMesh=[cref("Vehicles/vehicle" + str(i) + "/driver", "Renderer")
                   for i in range(GARAGE_CARS)],
        shirtColor=["shirt" + str(i) for i in range(SHIRTS)])])
    vehicles = obj("Vehicles", children=[
        obj("vehicle" + str(i), pos=[CAR_SPACING * i, 0.6, 0], rot=[0, 150, 0], children=[
            obj("body", components=[comp("MeshFilter", mesh="carBody"),
                                    comp("Renderer", materials=[car_paint(i)])]),
            obj("driver", pos=[0, 0.8, 0], components=[comp("Renderer", materials=["shirt0"])]),
        ]) for i in range(GARAGE_CARS)])
    # The panel ends above the "<" arrow, which shares the left edge with it.
    # Under the more-games button, above the "<" arrow.
    details = panel("carDetails", rect(30, -TOP - 74, 360, 140, anchor=(0, 1), pivot=(0, 1)), [
        panel("details" + str(i), stretch(), [
            text("name", CAR_NAMES[i], rect(0, 40, 340, 50), font=32),
            text("speed", "Top speed " + str(100 + 6 * i) + " km/h", rect(0, 0, 340, 40)),
            # Vehicles differ in speed and in the damage they ram with (carDamages), not in
            # health.
            text("power", "Ramming " + "*" * (i + 1), rect(0, -40, 340, 40)),
        ], active=i == 0, image=True) for i in range(GARAGE_CARS)])
    prices = panel("prices", rect(0, -150, 300, 140), [
        panel("vehicle" + str(i), stretch(), [
            price_tag(i, CAR_PRICES[i], [g + ("showWarnings",)], y=0)])
        for i in range(GARAGE_CARS)])
    return screen_scene("Garage", handler, [
        details, prices,
        lock("lockImage", rect(0, 40, 160, 120), active=False),
        coins_label(),
        # The next-vehicle arrow is "leftBtn" and the previous one "rightBtn", as the garage
        # names them; they sit where a player expects them.
        arrow("leftBtn", ">", 560, [g + ("up",)]),
        arrow("rightBtn", "<", -560, [g + ("down",)]),
        press("videoButton", "Video: +100", video_at(), [g + ("ShowRewardedAd1",)]),
        press("chooseButton", "Choose", rect(-30, 30, 220, 70, anchor=(1, 0), pivot=(1, 0)),
              [g + ("loadScene",)]),
        back_button(*g, "back"),
    ] + promo("garage") + popups(*g, "vehicle"),
        extra=[obj("Main Camera", pos=garage_camera(0)[0], rot=garage_camera(0)[1],
                   components=[comp("Camera")]), vehicles])


# ---- 3: mode selection -----------------------------------------------------------------------

MODES = [("campaignButton", "Campaign"), ("footballButton", "Car football"),
         ("freeModeButton", "Free mode")]


def mode_selection():
    h = ("Modes", "modeHandler")
    # The chosen mode's button wears the selected look (the window rims it in gold), the others
    # the plain one.
    assets = {"plainButton": {"type": "Sprite"}, "selectedButton": {"type": "Sprite"}}
    handler = obj("Modes", components=[comp(
        "modeHandler",
        btnImages=[cref("Canvas/modes/" + name, "Image") for name, _ in MODES],
        btnSmipleImages=["plainButton"] * len(MODES),
        btnPressedImages=["selectedButton"] * len(MODES),
        popup=ref("Canvas/popup"), loadingProcess=ref("Canvas/loadingPanel"),
        loadingValue=cref("Canvas/loadingPanel/progressBar", "Slider"))])
    modes = panel("modes", rect(0, 40, 1200, 300), [
        press(name, words, rect(row_x(i, len(MODES), 380), 0, 340, 240), [h + ("selectLevel", i)])
        for i, (name, words) in enumerate(MODES)])
    return screen_scene("Choose a mode", handler, [
        modes,
        press("playButton", "Play", rect(0, -220, 260, 80), [h + ("levelLoad",)]),
        back_button(*h, "goBack"),
        popup("popup", "Choose a difficulty", [
            press("easyButton", "Easy", rect(-200, -60, 180, 64), [h + ("selectModeType", 1)]),
            press("normalButton", "Normal", rect(0, -60, 180, 64), [h + ("selectModeType", 2)]),
            press("hardButton", "Hard", rect(200, -60, 180, 64), [h + ("selectModeType", 3)]),
            # In the backing's top right corner (the backing is 640 x 320, in the middle).
            press("crossButton", "X", rect(310, 150, 60, 60, pivot=(1, 1)),
                  [h + ("crossBtnFunc",)])]),
        loading_panel(),
    ] + promo("modeSelection"), extra=[camera()], assets=assets)


# ---- 4: football difficulty ------------------------------------------------------------------

def football_difficulty():
    h = ("Difficulty", "bumperKickMode")
    handler = obj("Difficulty", components=[comp(
        "bumperKickMode",
        highLighter=[ref("Canvas/difficulties/difficulty" + str(d) + "/highlight")
                     for d in (1, 2, 3)],
        loadingProcess=ref("Canvas/loadingPanel"),
        loadingValue=cref("Canvas/loadingPanel/progressBar", "Slider"))])
    names = ["Easy", "Normal", "Hard"]
    difficulties = panel("difficulties", rect(0, 40, 1200, 300), [
        press("difficulty" + str(d), names[d - 1], rect(row_x(d - 1, 3, 380), 0, 340, 240),
              [h + ("SelectDifficulty", d)],
              children=[highlight(-8, False)])
        for d in (1, 2, 3)])
    return screen_scene("Car football", handler, [
        difficulties,
        press("playButton", "Play", rect(0, -220, 260, 80), [h + ("loadModeType",)]),
        back_button(*h, "goBack"),
        loading_panel(),
    ] + promo("footballDifficulty"), extra=[camera()])


# ---- 5: campaign level selection -------------------------------------------------------------

def level_path(level):
    page = (level - 1) // LEVELS_PER_PAGE
    return "Canvas/levelSelection/pages/page" + str(page) + "/level" + str(level)


def level_selection():
    h = ("Levels", "levelHandler")
    pages = (CAMPAIGN_LEVELS + LEVELS_PER_PAGE - 1) // LEVELS_PER_PAGE
    handler = obj("Levels", components=[comp(
        "levelHandler",
        locks=[ref(level_path(n) + "/lock") for n in range(1, CAMPAIGN_LEVELS + 1)],
        highlighter=[ref(level_path(n) + "/highlight") for n in range(1, CAMPAIGN_LEVELS + 1)],
        levelParts=[ref("Canvas/levelSelection/pages/page" + str(p)) for p in range(pages)],
        levelSelection=ref("Canvas/levelSelection"), loading=ref("Canvas/loadingPanel"),
        loadingBar=cref("Canvas/loadingPanel/progressBar", "Slider"),
        privacyBox=ref("Canvas/privacyBox"), privacyPolicyLink=PRIVACY_PAGE)])

    def level_button(n):
        slot = (n - 1) % LEVELS_PER_PAGE
        return press("level" + str(n), str(n), rect(row_x(slot, LEVELS_PER_PAGE, 200), 0, 170, 170),
                     [h + ("selectLevel", n)], font=48, children=[
                         # The word goes under the number, which stays readable.
                         lock("lock", stretch(), label_at=rect(0, 8, 170, 40, anchor=(0.5, 0),
                                                                pivot=(0.5, 0))),
                         highlight(-8, False)])

    page_list = panel("pages", rect(0, 20, 1040, 240), [
        panel("page" + str(p), stretch(), [
            level_button(n) for n in range(p * LEVELS_PER_PAGE + 1,
                                           min((p + 1) * LEVELS_PER_PAGE, CAMPAIGN_LEVELS) + 1)],
            active=p == 0) for p in range(pages)])
    selection = panel("levelSelection", stretch(), [
        page_list,
        # Here "rightBtn" turns to the next page and "leftBtn" to the previous one.
        arrow("leftBtn", "<", -580, [h + ("left",)]),
        arrow("rightBtn", ">", 580, [h + ("right",)]),
        press("playButton", "Play", rect(0, -220, 260, 80), [h + ("levelLoad",)]),
        back_button(*h, "goBack"),
        press("privacyButton", "Privacy", rect(-30, 30, 180, 60, anchor=(1, 0), pivot=(1, 0)),
              [h + ("PrivacyPolicy",)]),
    ] + promo("levelSelection"))
    return screen_scene("Campaign", handler, [
        selection,
        popup("privacyBox", "Do you accept our privacy policy?", [
            press("acceptButton", "Accept", rect(-200, -90, 180, 64), [h + ("acceptBtn",)]),
            press("declineButton", "Decline", rect(0, -90, 180, 64), [h + ("declineBtn",)]),
            press("policyButton", "Read it", rect(200, -90, 180, 64), [h + ("visiSite",)])]),
        loading_panel(),
    ], extra=[camera()])


# ---- 7: board (gun) selection ----------------------------------------------------------------

def gun_selection():
    h = ("Boards", "gunSelection")
    handler = obj("Boards", components=[comp(
        "gunSelection", hoverBoards=[ref("Showroom/board" + str(i)) for i in range(3)],
        unlockBtn=ref("Canvas/unlockButton"), gunLock=ref("Canvas/gunLock"),
        coinsText=cref("Canvas/coins/coinsText", "Text"),
        warnings=[ref("Canvas/warning1"), ref("Canvas/warning2")],
        hoverWarning=[ref("Canvas/purchased"), ref("Canvas/purchasedItem1"),
                      ref("Canvas/purchasedItem2")])])
    animator = comp("Animator", entryState="idle", states=[
        {"name": "idle", "transitions": [{"to": "win", "trigger": "win"}]},
        {"name": "win", "transitions": [{"to": "idle", "exitTime": 2.0}]}])
    showroom = obj("Showroom", children=[
        obj("board" + str(i), active=i == 0, children=[
            obj("deck", components=[comp("MeshFilter", mesh="carBody"),
                                    comp("Renderer", materials=["carPaint"])]),
            obj("rider", pos=[0, 1, 0], components=[animator]),
        ]) for i in range(3)])

    def notice(name, words):
        return text(name, words, rect(0, 170, 700, 60), active=False)

    return screen_scene("Boards", handler, [
        text("boardName", "Choose your board", rect(0, 180, 600, 60)),
        lock("gunLock", rect(0, 0, 160, 120), active=False),
        coins_label(),
        # The next-item arrow is "leftBtn" and the previous one "rightBtn".
        arrow("leftBtn", ">", 560, [h + ("up",)]),
        arrow("rightBtn", "<", -560, [h + ("down",)]),
        press("unlockButton", "Unlock", rect(0, -140, 220, 70), [h + ("unlockGun",)],
              active=False),
        press("selectButton", "Choose", rect(-30, 30, 220, 70, anchor=(1, 0), pivot=(1, 0)),
              [h + ("selectGun",)]),
        back_button(*h, "back"),
        notice("warning1", "Not enough coins: the Jet board costs 500"),
        notice("warning2", "Not enough coins: the Rocket board costs 1000"),
        notice("purchased", "Unlocked!"),
        notice("purchasedItem1", "Jet board unlocked"),
        notice("purchasedItem2", "Rocket board unlocked"),
    ] + promo("gunSelection"), extra=[camera(), showroom, sound("yeah", "cheer")],
        requires=["yeah"])


def write_menus():
    write("scenes/0_main_menu.json", main_menu())
    write("scenes/1_shirt_shop.json", shirt_shop())
    write("scenes/2_vehicle_garage.json", presentation.dress_garage(garage()))
    write("scenes/3_mode_selection.json", mode_selection())
    write("scenes/4_football_difficulty.json", football_difficulty())
    write("scenes/5_level_selection.json", level_selection())
    write("scenes/" + str(GUN_SCENE) + "_gun_selection.json", gun_selection())
