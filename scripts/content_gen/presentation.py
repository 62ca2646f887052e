"""Where the camera, input and visual helpers sit, and how the gameplay screen is laid out.

The gameplay module builds the scene's objects; `dress_gameplay` then adds the chase cameras,
the minimap, the speed lever, the blinking images, the glowing and spinning pickups, the drawn
circles and the screen rectangles of the HUD, the controls and the popups (a 1280 x 720
landscape phone screen, bottom left origin). The menus get the drag-to-spin vehicle.
"""

from .blocks import *  # noqa: F401,F403

SKY = [0.56, 0.71, 0.88, 1]


def rect(anchor, pos, size, pivot=None, anchor_max=None):
    """A RectTransform: anchored at `anchor` (fractions of the parent), pivot defaults to it."""
    return comp("RectTransform", anchorMin=anchor, anchorMax=anchor_max or anchor,
                pivot=pivot or anchor, anchoredPosition=pos, sizeDelta=size)


def stretch():
    return rect([0, 0], [0, 0], [0, 0], pivot=[0.5, 0.5], anchor_max=[1, 1])


def find(objects, path):
    """The object at PATH (names from a root), or an error naming the missing step."""
    level = objects
    found = None
    for step in path.split("/"):
        matches = [item for item in level if item.get("name") == step]
        if len(matches) != 1:
            raise KeyError("presentation: no single object " + step + " on the way to " + path)
        found = matches[0]
        level = found.setdefault("children", [])
    return found


def add(objects, path, *components):
    target = find(objects, path)
    target.setdefault("components", []).extend(components)
    return target


def component(target, type_name):
    return next(item for item in target["components"] if item["type"] == type_name)


# ---- the 3D scene ----------------------------------------------------------------------------

def chase_camera(car_path):
    """The gameplay camera rides with each player car; only the chosen car's is active."""
    return obj("chaseCam", tag="MainCamera", pos=[0, 4, -9], components=[
        comp("Camera", fieldOfView=60.0, farClipPlane=400.0),
        comp("CameraFollowScript", target=ref(car_path), distance=9.0, height=3.5,
             rotationDamping=3.0, heightDamping=2.0, changeAngle=1.2)])


def exhaust():
    return obj("exhaust", pos=[0, 0.3, -2.2], components=[
        comp("ParticleSystem", emissionRate=25.0, lifetime=0.6, startSpeed=2.0, startSize=0.5,
             startColor=[1, 0.55, 0.15, 0.8]),
        comp("particleController", minColour=[0.3, 0.3, 0.3, 0])])


def dress_cars(objects):
    for index in range(PLAYER_CARS):
        path = "PlayerCars/car" + str(index)
        car = find(objects, path)
        car["children"] += [chase_camera(path), exhaust()]
        # The pointer over the car reads as a flat arrowhead, the driver as a head and shoulders.
        add(objects, path + "/arrow", comp("MeshFilter", mesh="arrowMesh"))
        add(objects, path + "/driver", comp("MeshFilter", mesh="driverMesh"))


def dress_pickups(templates):
    for name in ("pickupSlowdown", "pickupSlip", "pickupHealth"):
        templates[name]["components"] += [
            comp("MeshFilter", mesh="pickupMesh"),
            comp("Renderer", materials=["pickupGlow"]),
            comp("RotationController", speedX=0.0, speedY=90.0, speedZ=0.0),
            comp("emissionHandler")]


def dress_football(objects):
    for difficulty in (1, 2, 3):
        arena = find(objects, "FootballLevels/arena" + str(difficulty))
        arena["children"].append(obj("centreCircle", pos=[0, 0.05, 0], components=[
            comp("LineRenderer", width=0.3, color=[1, 1, 1, 1]),
            comp("circleDraw", segments=60, xradius=12.0, yradius=12.0)]))
        for goal in ("enemyGoal", "playerGoal"):
            find(objects, "FootballLevels/arena%d/%s" % (difficulty, goal))["children"].append(
                obj("net", pos=[0, 0, 0], components=[
                    comp("MeshFilter", mesh="goalNet"),
                    comp("Renderer", materials=["netStripes"]),
                    comp("repeattex", scrollSpeed=0.4)]))
    for difficulty in (1, 2, 3):
        # The roof that keeps the ball in is glass: the players see the sky through it.
        add(objects, "FootballLevels/arena%d/pitchWalls/roof" % difficulty,
            comp("Renderer", materials=["glassRoof"]))
    add(objects, "ball", comp("Renderer", materials=["ballWhite"]),
        comp("ConstantHighlighting", color=[0, 1, 1, 1]))
    add(objects, "FootballObjects/scoreboard", comp("MeshFilter", mesh="scoreboard"),
        comp("Renderer", materials=["scoreboardPanel"]), comp("lookAtPlayer"))


def dress_hazards(objects):
    for level in range(6, CAMPAIGN_LEVELS + 1):
        for index in range(1 + (level - 6) // 3):
            add(objects, "Levels/level%d/hazards/fire%d" % (level, index + 1),
                comp("particleControler2"))
    # Spikes and boosts are trigger volumes: seen only through a renderer of their own, the
    # spikes as a dark strip of their volume's size, the boosts as a spinning glow.
    levels = [find(objects, "Levels/level%d" % (n + 1)) for n in range(CAMPAIGN_LEVELS)]
    levels.append(find(objects, "FreeLevels/freeLevel1"))
    for level in levels:
        for child in level["children"]:
            if child.get("name") == "boost":
                child["components"] += [
                    comp("MeshFilter", mesh="boostMesh"), comp("Renderer", materials=["boostGlow"]),
                    comp("RotationController", speedX=0.0, speedY=90.0, speedZ=0.0)]
            if child.get("name") == "hazards":
                for hazard in child["children"]:
                    if hazard["name"].startswith("spikes"):
                        hazard["components"].append(comp("Renderer", materials=["spikeSteel"]))


def minimap():
    """A top-down camera over the arena in the top left corner, without the scene's fog."""
    return obj("minimap", components=[comp("rotateMap")], children=[
        obj("minimapCam", pos=[0, 160, 0], rot=[90, 0, 0], components=[
            comp("Camera", fieldOfView=50.0, depth=5.0, farClipPlane=400.0,
                 viewportMin=[0.02, 0.56], viewportSize=[0.16, 0.28]),
            comp("nofog")])])


def lighting():
    return [obj("Lighting", components=[comp("SceneLighting", fog=True, fogColor=SKY,
                                             fogStartDistance=70.0, fogEndDistance=320.0,
                                             ambientLight=[0.42, 0.44, 0.5, 1])]),
            obj("Sun", rot=[50, -30, 0], components=[comp("Light", color=[1, 0.96, 0.88, 1],
                                                          intensity=1.0)])]


def assets():
    return {
        "pickupGlow": {"type": "Material", "fields": {"color": [1, 0.85, 0.1, 1],
                                                      "emissionColor": [0.9, 0.6, 0, 1]}},
        # A boost glows cyan, apart from the gold power-ups; spikes are dark steel on any ground.
        "boostGlow": {"type": "Material", "fields": {"color": [0.2, 0.85, 1, 1],
                                                     "emissionColor": [0, 0.5, 0.7, 1]}},
        "spikeSteel": {"type": "Material", "fields": {"color": [0.16, 0.16, 0.18, 1]}},
        "netStripes": {"type": "Material", "fields": {"color": [0.95, 0.95, 0.95, 0.6]}},
        "glassRoof": {"type": "Material", "fields": {"color": [0.8, 0.9, 1, 0.12]}},
        "ballWhite": {"type": "Material", "fields": {"color": [0.97, 0.97, 0.92, 1]}},
        "scoreboardPanel": {"type": "Material", "fields": {"color": [0.12, 0.12, 0.16, 1],
                                                           "emissionColor": [0.1, 0.2, 0.5, 1]}},
        "steeringWheel": {"type": "Sprite"},
        "circle": {"type": "Sprite"},
        "arrowMesh": {"type": "Mesh", "fields": {"bounds": {"size": [0.5, 0.25, 1.8]}}},
        "driverMesh": {"type": "Mesh", "fields": {"bounds": {"size": [0.8, 0.7, 0.6]}}},
        "pickupMesh": {"type": "Mesh", "fields": {"bounds": {"size": [1.4, 1.4, 1.4]}}},
        "boostMesh": {"type": "Mesh", "fields": {"bounds": {"size": [1.2, 1.2, 1.2]}}},
        "goalNet": {"type": "Mesh", "fields": {"bounds": {"center": [0, 0, 0],
                                                          "size": [14, 3, 0.2]}}},
        "scoreboard": {"type": "Mesh", "fields": {"bounds": {"size": [12, 5, 0.5]}}},
    }


# ---- the screen ------------------------------------------------------------------------------

def blink(objects, path, dim=0.25):
    add(objects, path, comp("UIopacityHandler", fadingValue=dim))


def layout_hud(objects):
    hud = "UI/hud/"
    add(objects, hud + "targetText", rect([0.5, 1], [0, -20], [320, 70]))
    component(find(objects, hud + "targetText"), "Text")["fields"]["fontSize"] = 44
    add(objects, hud + "playerHealth", rect([0, 1], [24, -24], [320, 26]))
    component(find(objects, hud + "playerHealth"), "Image")["fields"] = {
        "color": [0.2, 0.85, 0.3, 1]}
    speed = find(objects, hud + "speed")
    component(speed, "Slider")["fields"].update(minValue=0.0, maxValue=1.0, value=0.5)
    speed["components"].append(rect([1, 0], [-24, 200], [36, 200]))
    speed["children"] = [obj("handle", rot=[307.5, 0, 0], components=[
        comp("Image", color=[0.95, 0.75, 0.2, 1]), comp("rotateHandle"),
        rect([0.5, 0.5], [0, 0], [70, 36], pivot=[0.5, 0.5])])]
    # On the top row (the enemy counter's place, which football leaves empty), clear of the
    # popups below.
    add(objects, hud + "footballScore", rect([0.5, 1], [0, -24], [420, 70]))
    add(objects, hud + "footballScore/playerScore", rect([0, 0.5], [0, 0], [110, 70]))
    add(objects, hud + "footballScore/AIScore", rect([1, 0.5], [0, 0], [110, 70]))
    add(objects, hud + "footballScore/timetxt", rect([0.5, 0.5], [0, 0], [160, 70]))
    for name, color in (("playerScore/playerGoalsText", [0.3, 0.6, 1, 1]),
                        ("AIScore/AIGoalsText", [1, 0.35, 0.3, 1]), ("timetxt", [1, 1, 1, 1])):
        component(find(objects, hud + "footballScore/" + name), "Text")["fields"].update(
            fontSize=40, color=color)
    for index, name in enumerate(("slipImage", "slowImage")):
        add(objects, hud + name, rect([0, 1], [370 + 76 * index, -12], [64, 64]))
        component(find(objects, hud + name), "Image")["fields"] = {
            "color": [[0.6, 0.85, 1, 1], [0.6, 0.45, 0.25, 1]][index]}
        blink(objects, hud + name)
    # Under the enemy counter, above the start light the car sees ahead at the start: the light
    # turns green while the briefing still shows.
    # Narrow enough to keep clear of the minimap in the top left corner; a longer line wraps.
    add(objects, hud + "storyText", rect([0.5, 0.5], [0, 230], [800, 80]))
    component(find(objects, hud + "storyText"), "Text")["fields"]["fontSize"] = 32
    add(objects, hud + "pauseButton", rect([1, 1], [-24, -24], [72, 72]))
    add(objects, hud + "steeringButton", rect([1, 1], [-112, -24], [170, 72]))
    for name, text in (("swipeUpTutorial", "Swipe up to jump"), ("warningMsg", "Red zone: get out!")):
        target = add(objects, hud + name, comp("Image", color=[0, 0, 0, 0.5]),
                     rect([0.5, 0.5], [0, -40], [460, 70]))
        target["children"] = [label("label", text, font=34)]
        blink(objects, hud + name)


def layout_controls(objects):
    spots = {"accelerateButton": ([1, 0], [-40, 40]), "brakeButton": ([1, 0], [-200, 40]),
             "leftButton": ([0, 0], [40, 40]), "rightButton": ([0, 0], [200, 40])}
    for name, (anchor, pos) in spots.items():
        add(objects, "UI/controls/" + name, rect(anchor, pos, [140, 140]))
    add(objects, "UI/steering/wheel", rect([0, 0], [40, 40], [280, 280]))
    component(find(objects, "UI/steering/wheel"), "Image")["fields"] = {"sprite": "steeringWheel"}


# A popup's backing, in the middle of the screen; its items are placed on the screen as on it.
POPUP_SIZE = [640, 420]
# The see-through sheet under a popup: it covers the whole screen, dims the level behind and takes
# the taps that miss the popup, so the HUD and the controls below do not react.
SHEET_COLOUR = [0, 0, 0, 0.4]


def on_backing(x, from_top=None, from_bottom=None, size=(0, 0), pivot=(0.5, 0.5)):
    """A rect at `x` across and `from_top` below the backing's top edge (or `from_bottom` above
    its bottom edge), laid on the full-screen popup."""
    half = POPUP_SIZE[1] / 2
    y = half - from_top if from_top is not None else from_bottom - half
    return rect([0.5, 0.5], [x, y], list(size), pivot=list(pivot))


def layout_popups(objects):
    popups = find(objects, "UI/popups")
    for popup in popups["children"]:
        popup.setdefault("components", []).extend([
            comp("Image", color=SHEET_COLOUR), comp("DialogSheet"), stretch()])
        buttons = [item for item in popup["children"] if
                   any(c["type"] == "Button" for c in item.get("components", []))]
        row = len(buttons)
        for index, item in enumerate(buttons):
            x = (index - (row - 1) / 2) * 200
            item["components"].append(on_backing(x, from_bottom=40, size=(180, 70),
                                                 pivot=(0.5, 0)))
            # The steering panel's highlight N rims button N, so the scheme in use shows.
            glow = next((child for child in popup["children"]
                         if child["name"] == "highlight" + str(index + 1)), None)
            if glow is not None:
                glow.setdefault("components", []).extend([
                    comp("Image", color=[1, 0.85, 0.2, 0.6]),
                    on_backing(x, from_bottom=32, size=(196, 86), pivot=(0.5, 0))])
        for item in popup["children"]:
            if item["name"] == "title":
                item["components"].append(on_backing(0, from_top=30, size=(600, 70),
                                                     pivot=(0.5, 1)))
                component(item, "Text")["fields"]["fontSize"] = 40
            elif item["name"] == "rewardCaption":
                # What the number under it counts.
                item["components"].append(on_backing(0, from_top=110, size=(600, 40),
                                                     pivot=(0.5, 1)))
                component(item, "Text")["fields"]["fontSize"] = 22
            elif item["name"] == "reward":
                item["components"].append(on_backing(0, from_top=150, size=(600, 60),
                                                     pivot=(0.5, 1)))
                component(item, "Text")["fields"]["fontSize"] = 32
        popup["children"].insert(0, obj("box", components=[
            comp("Image", color=[0.1, 0.12, 0.2, 1]), rect([0.5, 0.5], [0, 0], POPUP_SIZE)]))


def layout_overlays(objects):
    """The countdown and the fade are screens of their own, over everything else."""
    add(objects, "UI/Story", comp("Canvas", sortingOrder=3))
    add(objects, "UI/Story/gameCountText", rect([0.5, 0.5], [0, 40], [400, 200]))
    component(find(objects, "UI/Story/gameCountText"), "Text")["fields"]["fontSize"] = 120
    add(objects, "UI/fade", comp("Canvas", sortingOrder=10), stretch())


def dress_garage(scene):
    """The parked vehicles spin when dragged: a collider to press on and the spin control."""
    objects = scene["objects"]
    for vehicle in find(objects, "Vehicles")["children"]:
        vehicle.setdefault("components", []).extend([
            comp("BoxCollider", size=[2, 1, 4]),
            comp("TouchControl", rotationSpeed=1.0, lerpSpeed=1.5)])
    camera = find(objects, "Main Camera")
    camera.setdefault("tag", "MainCamera")
    return scene


def dress_gameplay(scene):
    objects = scene["objects"]
    scene.setdefault("assets", {}).update(assets())
    dress_cars(objects)
    dress_pickups(scene["templates"])
    dress_football(objects)
    dress_hazards(objects)
    objects += lighting() + [minimap()]
    find(objects, "waveCutScene")["components"][0].setdefault("fields", {})["depth"] = 2.0
    add(objects, "gamePlayer", comp("Swipe"))
    layout_hud(objects)
    layout_controls(objects)
    layout_popups(objects)
    layout_overlays(objects)
    return scene
