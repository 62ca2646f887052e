"""Cross-promotion and rewarded-video content of the menu screens.

The fetcher (ServerIconAD) is a root object with a canvas of its own: the first one survives
scene loads and shows its more-games button and panel on the menu screens only. No promotion
server is configured here, so a plain run fetches nothing; `--promo-url URL` points a run at one.
"""

from . import menus
from .blocks import binding, comp, ref

FETCHER = "ServerIconAD"
ICON_SLOTS = 4
# Build indices of the menu screens: 0-5 and the board screen at 7.
MENU_SCENES = [0, 1, 2, 3, 4, 5, 7]
STORE_PAGES = "https://play.google.com/store/apps/"
OWN_PACKAGE = "com.carcombat.game"


def placement(index):
    """Icon placement `index`: the slot showing record `index` as a tappable picture."""
    x = (index - (ICON_SLOTS - 1) / 2) * 230
    path = FETCHER + "/AdsPanel/icons/icon" + str(index)
    return menus.ui("icon" + str(index), menus.rect(x, 0, 200, 200), [
        comp("Image"),
        comp("Button", onClick={"bindings": [binding(path, "IconAdSlot", "onclick")]}),
        comp("IconAdSlot", indexOfAd=index)])


def fetcher():
    """The fetcher's root object: the more-games button (top left) and the panel."""
    f = (FETCHER, FETCHER)
    return {
        "name": FETCHER,
        "components": [
            comp("Canvas", referenceResolution=[1280, 720], sortingOrder=10),
            comp(FETCHER, fetchURL="", storeLinkPrefix=STORE_PAGES, ownBundleId=OWN_PACKAGE,
                 AdsPanel=ref(FETCHER + "/AdsPanel"),
                 moreGamesButton=ref(FETCHER + "/moreGamesButton"),
                 iconsPlacements=[ref(FETCHER + "/AdsPanel/icons/icon" + str(i))
                                  for i in range(ICON_SLOTS)],
                 menuScenes=MENU_SCENES),
        ],
        "children": [
            # On a canvas of its own under the screen's, so that a dialog of the screen covers
            # it like the rest of the screen; its panel stays over everything.
            menus.press("moreGamesButton", "More games",
                        menus.rect(30, -menus.TOP, 200, 64, anchor=(0, 1), pivot=(0, 1)),
                        [f + ("MoreGamesClicked",)],
                        extra=[comp("Canvas", referenceResolution=[1280, 720], sortingOrder=-1)]),
            menus.modal("AdsPanel", menus.rect(0, 0, 1040, 480), [
                menus.text("heading", "More games", menus.rect(0, 180, 600, 70), font=36),
                menus.panel("icons", menus.rect(0, 0, 1000, 220),
                            [placement(i) for i in range(ICON_SLOTS)]),
                menus.press("closeButton", "Close", menus.rect(0, -180, 200, 64),
                            [f + ("CancelMoreGames",)]),
            ], active=False),
        ],
    }


def roots():
    """Root objects every menu scene carries."""
    return [fetcher()]


def holder(scene_kind):
    return menus.ui("rewardedVideo", menus.rect(0, 0, 0, 0),
                    [comp("RewardedVideo", activeScene=scene_kind)])


def canvas(screen):
    """What `screen`'s canvas carries: the rewarded-video holder where the run's one rewarded ad
    is requested, and in the shops the button that shows it."""
    if screen == "mainMenu":
        return [holder(0)]
    if screen in ("shirtShop", "garage"):
        return [holder(1), menus.press(
            "freeVideoButton", "Free video: +100",
            menus.video_at(1),
            [("Canvas/freeVideoButton", "rewardedVideoFunc", "showVideoAd")],
            extra=[comp("rewardedVideoFunc")])]
    return []
