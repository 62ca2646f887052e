"""Mission levels, each a scene of its own: the collect-and-finish course, the prison escape and
the horse race. They play in no car mode: the level controller only builds the player's car and
the interface, and the mission behaviours decide the result. The bot drives the markers of
"botRoute" in order."""

import math

from .blocks import *  # noqa: F401,F403
from . import presentation
from .gameplay import interface

MISSION_SCENES = [("courseMission", "10_course_mission"), ("escapeMission", "11_escape_mission"),
                  ("raceMission", "12_race_mission")]
FIRST_MISSION_INDEX = 10
HALF = 60.0  # half the side of a mission ground
# No car mode runs the match-clock rule; a clock far beyond any mission never ends one.
NO_MATCH_CLOCK = 86400.0


# ---- shared pieces ---------------------------------------------------------------------------


# The course camera, switched on at the third point, looks straight down on the rest of the
# course (the third point, the gate, the last two points and the finish) so the car stays in
# view to the end.
COURSE_CAM_POS = [-7.5, 65, 14]

def mission_materials():
    return {"assets": {
        "missionGround": {"type": "Material", "fields": {"color": [0.45, 0.5, 0.35, 1]}},
        "water": {"type": "Material", "fields": {"color": [0.1, 0.3, 0.8, 1]}},
        "pointPaint": {"type": "Material", "fields": {"color": [1, 0.85, 0.1, 1]}},
        "propPaint": {"type": "Material", "fields": {"color": [0.6, 0.4, 0.2, 1]}},
        "moverPaint": {"type": "Material", "fields": {"color": [0.7, 0.2, 0.7, 1]}},
        "people": {"type": "Material", "fields": {"color": [0.9, 0.7, 0.55, 1]}},
        "prisoner": {"type": "Material", "fields": {"color": [1, 0.5, 0.1, 1]}},
        "zone": {"type": "Material", "fields": {"color": [0.9, 0.1, 0.1, 1]}},
        # Volumes the car drives through, seen through.
        "gateArea": {"type": "Material", "fields": {"color": [1, 0.85, 0.1, 0.35]}},
        "zoneArea": {"type": "Material", "fields": {"color": [0.9, 0.1, 0.1, 0.35]}},
        "horse": {"type": "Material", "fields": {"color": [0.45, 0.25, 0.1, 1]}},
        "playerPaint": {"type": "Material", "fields": {"color": [0.1, 0.3, 0.9, 1]}},
        "unitBox": {"type": "Mesh", "fields": {"bounds": {"size": [1, 1, 1]}}},
        "carShape": {"type": "Mesh", "fields": {"bounds": {"size": [2, 1, 4]}}},
        "personShape": {"type": "Mesh", "fields": {"bounds": {"size": [0.8, 1.8, 0.8]}}},
    }}


def shown(material, mesh=None):
    """Drawn in the material: as the object's collider, or as the mesh named (the unit box for
    an object without a collider). A mesh given to an object with a collider would draw that mesh
    instead: the ground, the water and the race's infield showed as one-unit cubes."""
    filter_ = comp("MeshFilter", mesh=mesh) if mesh else comp("MeshFilter")
    return [filter_, comp("Renderer", materials=[material])]


def mission_ground():
    return [obj("ground", tag="Ground", pos=[0, -0.5, 0], components=[
        comp("BoxCollider", size=[2 * HALF, 1, 2 * HALF])] + shown("missionGround")),
            obj("walls", children=[
                static_box("north", [0, 1, HALF], [2 * HALF, 3, 1]),
                static_box("south", [0, 1, -HALF], [2 * HALF, 3, 1]),
                static_box("east", [HALF, 1, 0], [1, 3, 2 * HALF]),
                static_box("west", [-HALF, 1, 0], [1, 3, 2 * HALF])])]


def mission_car(start, yaw, extra=(), children=()):
    """The player's car: tag "Player", a body, a box collider, the vehicle controller."""
    return obj("playerCar", tag="Player", pos=start, rot=[0, yaw, 0], components=[
        comp("Rigidbody", mass=1200.0, angularDrag=3.0, drag=0.05),
        comp("BoxCollider", size=[2, 1, 4], friction=0.6),
        comp("VehicleController", maxSpeed=70.0, maxReverseSpeed=30.0),
    ] + list(extra), children=[obj("body", components=shown("playerPaint", "carShape"))]
        + list(children))


def mission_interface(extra_hud=(), shows_counter=False):
    ui = interface()
    hud = next(child for child in ui["children"] if child["name"] == "hud")
    # A course shows the points left and a race the lap in the car modes' counter; no mode
    # flag shows it here, so such a mission shows it from the start.
    if shows_counter:
        next(child for child in hud["children"] if child["name"] == "targetText")["active"] = True
    # No car health on missions: the health bar keeps its place but reads no car.
    for child in hud["children"]:
        if child["name"] == "playerHealth":
            child["components"] = [c for c in child["components"]
                                   if c["type"] != "playerHealthBar"]
    hud["children"] += list(extra_hud)
    return ui


def controller(extra):
    ui = "UI/"
    hud = ui + "hud/"
    pop = ui + "popups/"
    fields = {
        "Timer": NO_MATCH_CLOCK,
        "gamePlayer": ref("playerCar"), "Story": ref(ui + "Story"),
        "gameCountText": cref(ui + "Story/gameCountText"),
        "targetText": cref(hud + "targetText"), "storyText": cref(hud + "storyText"),
        "playerCam": ref("playerCam"), "fadingScript": cref(ui + "fade"),
        "warningMsg": ref(hud + "warningMsg"),
        "carcontroler": {
            "speedSlider": cref(hud + "speed"),
            # Every vehicle choice drives the mission's one car.
            "playerCars": [ref("playerCar")] * 6,
            "carDamages": [30.0] * 6,
        },
        "popUps": [ref(pop + name) for name in ("levelComplete", "timeOver", "levelFailed",
                                                  "pause", "finalWin", "rateUs", "loading",
                                                  "steeringPanel")],
        "highLighters": [ref(pop + "steeringPanel/highlight" + str(n)) for n in (1, 2, 3)],
        "gameCanvas": [cref(ui + name) for name in ("controls", "hud", "popups", "steering")],
        "rewardText": [cref(pop + "levelComplete/reward"), cref(pop + "finalWin/reward")],
        "unlockPopups": [ref(pop + "levelComplete/unlockPopup")],
    }
    fields.update(extra)
    return obj("GameControler", components=[comp("gameControler", **fields)])


def common_objects(start, yaw):
    return services() + [
        sound("bgSound", "mission_music", loop=True, play_on_awake=True),
        sound("btnSound", "button_click"),
        obj("playerPos", pos=start, rot=[0, yaw, 0]),
        obj("playerCam", active=False, pos=[0, 30, -HALF], rot=[35, 0, 0],
            components=[comp("Camera", fieldOfView=60.0)]),
        obj("navigation", components=[comp("NavMeshSurface")]),
    ]


def route(points):
    return obj("botRoute", children=[obj("marker" + str(i + 1), pos=p)
                                     for i, p in enumerate(points)])


def lay_out(objects):
    """The screen as the gameplay scene's: HUD, controls, popups and overlays in place; the
    car's chase camera; sun and fog."""
    presentation.layout_hud(objects)
    presentation.layout_controls(objects)
    presentation.layout_popups(objects)
    presentation.layout_overlays(objects)
    hud = presentation.find(objects, "UI/hud")
    for child in hud["children"]:
        if child["name"].startswith("chance"):
            index = int(child["name"][len("chance"):])
            child["components"].append(
                presentation.rect([0, 1], [24 + 44 * (index - 1), -60], [36, 36]))
            # A life, as a red disc: a plain image drew as a dark square that read as nothing.
            presentation.component(child, "Image")["fields"] = {"sprite": "circle",
                                                                "color": [0.95, 0.25, 0.3, 1]}
        elif child["name"] == "wrongWay":
            child["components"].append(presentation.rect([0.5, 0.5], [0, 60], [460, 70]))
    car = presentation.find(objects, "playerCar")
    car["children"].append(presentation.chase_camera("playerCar"))
    objects += presentation.lighting()


def write_mission(file, objects):
    lay_out(objects)
    write("scenes/" + file + ".json", {
        "include": ["../common/materials.json", "../common/mission_materials.json"],
        "requires": ["playerPos", "bgSound", "btnSound"],
        "assets": presentation.assets(),
        "objects": objects,
    })


# ---- the course: collect-and-finish points, movers, water, a puncher, loose props ------------

COURSE = [([0, 1, -20], 0), ([25, 1, 5], 45), ([10, 1, 35], -90), ([-25, 1, 25], 180),
          ([-25, 1, -10], 135)]


def course_points():
    points = []
    for index, (pos, yaw) in enumerate(COURSE):
        parts = [comp("BoxCollider", isTrigger=True, size=[10, 3, 2]), comp("countPoints")]
        if index == 2:
            # Taking the third point opens the gate for good.
            parts.append(comp("resetAnimation", gate=ref("movers/gate"), gatePos=[-40, 6, 0],
                              cam=ref("courseCam"), camPos=COURSE_CAM_POS))
        points.append(obj("point" + str(index + 1), tag="point", active=index == 0, pos=pos,
                          rot=[0, yaw, 0], components=parts + shown("gateArea"), children=[
                              obj("effect", active=False, components=[
                                  comp("ParticleSystem", emissionRate=30.0, lifetime=1.0,
                                       duration=1.0, loop=False),
                                  comp("hideSelf", waitingTimeToHide=2.0)])]))
    return obj("course", children=points)


def course_movers():
    return obj("movers", children=[
        # Back and forth beside the first straight, from the start.
        obj("slider", pos=[12, 1, -15], components=[
            comp("BoxCollider", size=[3, 2, 3]),
            comp("moveTween", direction=0, pos=[18, 0, 0], timeTaken=2.0, movement=1)]
            + shown("moverPaint")),
        # Rises out of the way once the player comes near.
        obj("lift", pos=[35, 0.5, 15], components=[
            comp("BoxCollider", size=[4, 1, 4]),
            comp("moveTween", direction=1, pos=[0, 4, 0], timeTaken=1.5, permissionType=1,
                 assignTag=True, rotateTires=True, delay=0.2)] + shown("moverPaint"),
            children=[obj("liftTop", tag="Ground")]),
        # A gate swinging up and down until the third point is taken.
        obj("gate", pos=[-40, 6, 0], components=[
            comp("moveTween", direction=1, pos=[0, 2, 0], timeTaken=1.5, movement=1)]
            + shown("moverPaint")),
        obj("spinner", pos=[35, 1, -30], components=[
            comp("BoxCollider", size=[8, 1, 1]),
            comp("tweenRotateHandler", objectAxis=1, objectRotType=2,
                 rotationValues=[0, -360, 0], timeValue=4.0)] + shown("moverPaint")),
        obj("swing", pos=[-40, 3, 30], components=[
            comp("tweenRotateHandler", objectAxis=2, objectRotType=1,
                 rotationValues=[0, 0, 40], timeValue=1.5, delayValue=0.5)]
            + shown("moverPaint")),
        obj("still", pos=[-45, 1, -40], components=[
            comp("tweenRotateHandler", objectAxis=0, objectRotType=0,
                 rotationValues=[90, 0, 0], timeValue=1.0)] + shown("moverPaint")),
        obj("windmill", pos=[45, 6, 45], components=[comp("LoopRotate")] + shown("moverPaint")),
        obj("radar", tag="heliCam", pos=[-45, 4, 45],
            components=[comp("LoopRotate")] + shown("moverPaint")),
    ])


def course_hazards():
    crates = [obj("crate" + str(i + 1), pos=[-14 + 2.5 * i, 0.75, 33], components=[
        comp("Rigidbody", mass=50.0, isKinematic=True),
        comp("BoxCollider", size=[1.5, 1.5, 1.5]),
        comp("kinFalse", kinFalseTime=0.3),
        comp("destroySelf", enabled=False, waitingTimeToHide=4.0)] + shown("propPaint"))
        for i in range(4)]
    return obj("hazards", children=[
        obj("water", tag="water", pos=[0, 0.2, -54], components=[
            comp("BoxCollider", isTrigger=True, size=[30, 2, 8]),
            comp("waterGameOver")] + shown("water")),
        obj("puncher", pos=[-33, 1, 10], rot=[0, 90, 0], children=[
            obj("glove", tag="punch", components=[
                comp("BoxCollider", size=[2, 2, 2]), comp("punchForce"),
                comp("moveTween", direction=2, pos=[0, 0, 3], timeTaken=0.6, movement=1)]
                + shown("moverPaint"))]),
        obj("props", children=crates),
        obj("ring", pos=[20, 2, 22], components=[
            comp("Rigidbody", isKinematic=True), comp("SphereCollider", isTrigger=True,
                                                     radius=1.5),
            comp("ringBehaivor")] + shown("pointPaint")),
        obj("cameraChangeCollider", pos=[10, 1, 35], components=[
            comp("BoxCollider", isTrigger=True, size=[12, 3, 4]),
            comp("changeCam", cam=ref("courseCam"))]),
        # The respawn point: checkpoints stand 8 units above the road they mark.
        obj("startCheckPoint", pos=[0, 8.6, -45], components=[
            comp("BoxCollider", isTrigger=True, size=[10, 3, 3], center=[0, -8, 0]),
            comp("checkPoint")]),
        obj("retagger", pos=[0, 1, -38], components=[
            comp("BoxCollider", isTrigger=True, size=[10, 3, 2]),
            comp("checkColliderForTag", terrain=ref("ground"), road=ref("road"))]),
    ])


def course_scenery():
    pieces = [obj("piece" + str(i + 1), pos=[p[0], 0.01, p[2]], scale=[6, 0.02, 6],
                  components=shown("propPaint")) for i, (p, _) in enumerate(COURSE)]
    flagman = obj("flagman", pos=[6, 0.9, -40], components=[
        comp("MeshFilter", mesh="personShape"), comp("Renderer", materials=["people"]),
        comp("Animator", entryState="wave", states=[{"name": "wave"}]),
        comp("rigControl", ikActive=True, player=ref("scenery/flagman"), IKPoints={
            "rightHand": ref("scenery/flagman/flagTop"), "leftHand": ref("scenery/flagman/pole")}),
    ], children=[obj("flagTop", pos=[0.5, 1.5, 0]), obj("pole", pos=[-0.5, 0.5, 0])])
    tags = obj("tags", components=[comp("tagScrript")], children=[
        obj("tag" + str(i), pos=[-14 + 4 * i, 5, -35], scale=[0, 0, 0],
            components=shown("pointPaint")) for i in range(1, 9)])
    return [
        obj("road", children=pieces),
        obj("scenery", children=[flagman, tags]),
        # Arches across the start straight (which runs along z): ready, then go.
        obj("banners", children=[
            gate("startBanner", [0, 5, -30], "pointPaint", yaw=90, components=[
                comp("hideSelf", waitingTimeToHide=3.0),
                comp("nextEnemy", nextObject=ref("banners/goBanner"))]),
            gate("goBanner", [0, 5, -30], "playerPaint", yaw=90, active=False, components=[
                comp("hideSelf", waitingTimeToHide=2.0)])]),
        obj("courseCam", active=False, pos=COURSE_CAM_POS, rot=[90, 0, 0],
            components=[comp("Camera")]),
        obj("finishFlag", active=False, components=shown("pointPaint")),
    ]


def course_mission():
    start = [0, 0.6, -45]
    hud = [obj("chance" + str(i), components=[comp("Image")]) for i in (1, 2, 3)]
    hud.append(label("wrongWay", "WRONG WAY", active=False, font=32))
    car = mission_car(start, 0, extra=[comp("checkDirection",
                                            wrongWayText=ref("UI/hud/wrongWay"))])
    fields = {
        "healthBars": [ref("UI/hud/chance" + str(i)) for i in (1, 2, 3)],
        "levelFinalPoints": [ref("finishFlag")] * CAMPAIGN_LEVELS,
    }
    objects = common_objects(start, 0) + [
        controller(fields),
        sound("collectSound", "collect"),
        sound("cheerSound", "cheer"),
        car,
    ] + mission_ground() + [course_points(), course_movers(), course_hazards()] \
        + course_scenery() + [
        route([pos for pos, _ in COURSE]),
        mission_interface(hud, shows_counter=True),
    ]
    write_mission("10_course_mission", objects)


# ---- the escape: patrols, bystanders, an attacker, a red zone and the escape line -----------

LOCKS = [([15, 1, -25], 45), ([32, 1, 0], 0), ([15, 1, 22], -60)]


def person(name, pos, material, components=(), children=(), tag=None, yaw=0, solid=False):
    parts = [comp("MeshFilter", mesh="personShape"), comp("Renderer", materials=[material])]
    if solid:
        # A kinematic body, so that volumes see the walker come and go.
        parts += [comp("Rigidbody", isKinematic=True, useGravity=False),
                  comp("CapsuleCollider", radius=0.4, height=1.8, center=[0, 0, 0])]
    return obj(name, tag=tag, pos=pos, rot=[0, yaw, 0], components=parts + list(components),
               children=list(children))


def walker(speed, stopped=False):
    return comp("NavMeshAgent", speed=speed, baseOffset=0.9, isStopped=stopped)


def escape_prison():
    cell = [static_box("blockWall", [-40, 1.5, 10], [40, 3, 1]),
            static_box("cellWest", [-58, 1.5, 0], [1, 3, 20]),
            static_box("yardWall", [-10, 1.5, 30], [1, 3, 30])]
    patrols = [
        person("prisoner1", [-50, 0.9, -20], "prisoner", components=[
            walker(1.5), comp("prisonerPatroling", points=[
                ref("prison/patrolPoints/a"), ref("prison/patrolPoints/b"),
                ref("prison/patrolPoints/c")])]),
        person("prisoner2", [-30, 0.9, -30], "prisoner", components=[
            walker(1.2), comp("prisonerPatroling", points=[
                ref("prison/patrolPoints/d"), ref("prison/patrolPoints/e")])]),
    ]
    points = obj("patrolPoints", children=[
        obj("a", pos=[-50, 0, -20]), obj("b", pos=[-30, 0, -5]), obj("c", pos=[-50, 0, 0]),
        obj("d", pos=[-30, 0, -30]), obj("e", pos=[-15, 0, -40])])
    escapee = person("escapee", [-40, 0.9, 0], "prisoner", tag="run", solid=True, components=[
        walker(3.0), comp("runAI", targetToFollew=ref("prison/exitGate")),
        comp("threatBarHandler")])
    attacker_states = [
        {"name": "layDown", "hooks": ["statechecker2"],
         "transitions": [{"to": "run", "boolParameter": "attack", "boolValue": True}]},
        {"name": "run", "hooks": ["statechecker2"]},
    ]
    attacker = person("attacker", [-5, 0.9, 45], "prisoner", tag="killer", yaw=180, components=[
        walker(2.0, stopped=True),
        comp("Animator", entryState="layDown", states=attacker_states),
        comp("threatBarHandler"), comp("enemyAI")], children=[
        obj("knife", tag="knife", pos=[0.5, 0.2, 0.4], components=[
            comp("MeshFilter", mesh="unitBox"),
            comp("Renderer", enabled=False, materials=["zone"])])])
    guard = person("guard", [-30, 0.9, 50], "people", solid=True, components=[
        comp("Animator", entryState="stand", states=[
            {"name": "stand", "transitions": [{"to": "dead", "trigger": "death"}]},
            {"name": "dead"}]),
        comp("targetHandler")])
    bystander_states = [
        {"name": "idle", "hooks": ["stateMachineBehavior"]},
        {"name": "idle/stand", "transitions": [{"to": "run", "exitTime": 20.0}]},
        {"name": "run", "hooks": ["statechecker3"],
         "transitions": [{"to": "idle/stand", "exitTime": 5.0}]},
    ]
    bystanders = [person("bystander" + str(i + 1), pos, "people", components=[
        walker(1.0, stopped=True),
        comp("Animator", entryState="idle/stand", states=bystander_states),
        comp("publicDetect")]) for i, pos in enumerate([[45, 0.9, -40], [45, 0.9, 30],
                                                         [0, 0.9, 5]])]
    line = obj("escapeLine", pos=[-40, 1, 35], components=[
        comp("BoxCollider", isTrigger=True, size=[40, 3, 2]),
        comp("prisonEscapeChecker")] + shown("zoneArea"), children=[
        obj("alarm", active=False, components=[comp("Image"),
                                               comp("fillBar", barFillAmount=1.0)])])
    return obj("prison", children=cell + patrols + [points, escapee, attacker, guard] +
               bystanders + [line, obj("exitGate", pos=[-40, 0, 50])])


def escape_locks():
    points = []
    for index, (pos, yaw) in enumerate(LOCKS):
        points.append(obj("lock" + str(index + 1), tag="point", active=index == 0, pos=pos,
                          rot=[0, yaw, 0], components=[
                              comp("BoxCollider", isTrigger=True, size=[10, 3, 2]),
                              comp("countPoints")] + shown("gateArea"), children=[
                              obj("effect", active=False, components=[
                                  comp("ParticleSystem", emissionRate=30.0, lifetime=1.0,
                                       duration=1.0, loop=False)])]))
    return obj("locks", children=points)


def escape_mission():
    start = [0, 0.6, -45]
    bumper = obj("bumper", components=[comp("BoxCollider", isTrigger=True, size=[2.4, 1.2, 4.6]),
                                       comp("playerDetect")])
    car = mission_car(start, 0, children=[bumper])
    fields = {"levelFinalPoints": [ref("gateClosed")] * CAMPAIGN_LEVELS}
    objects = common_objects(start, 0) + [
        controller(fields),
        sound("collectSound", "collect"), sound("cheerSound", "cheer"), sound("ouch", "ouch"),
        car,
    ] + mission_ground() + [
        escape_prison(), escape_locks(),
        obj("redZone", pos=[26, 1, -13], components=[
            comp("BoxCollider", isTrigger=True, size=[10, 3, 10]), comp("redZoneAlert")]
            + shown("zoneArea")),
        obj("gateClosed", active=False, components=shown("pointPaint")),
        route([pos for pos, _ in LOCKS]),
        mission_interface(shows_counter=True),
    ]
    write_mission("11_escape_mission", objects)


# ---- the race: computer horses on animation paths, laps, the player's horse -----------------

TRACK = 30.0      # radius of the track's middle
HORSE_LAP = 45.0  # seconds per lap of a computer horse; laps are counted 40 s apart at most


def on_circle(radius, degrees, y=0.0):
    angle = math.radians(degrees)
    return [round(radius * math.sin(angle), 3), y, round(radius * math.cos(angle), 3)]


def race_paths():
    """Each path turns about the track's centre, carrying its horse; the horses start 10 degrees
    past the line, so their first crossing ends a whole lap."""
    paths = []
    for index, radius in enumerate((TRACK - 3.5, TRACK + 3.5)):
        horse = obj("horse", tag="Untagged", pos=on_circle(radius, -10, 0.9), rot=[0, -100, 0],
                    components=[comp("Rigidbody", isKinematic=True, useGravity=False),
                                comp("BoxCollider", size=[0.8, 1.6, 2.2]),
                                comp("activeHorseAI", waitTime=1.0 + index)]
                    + shown("horse", "personShape"))
        paths.append(obj("path" + str(index + 1), active=False, children=[
            obj("pivot", components=[comp("tweenRotateHandler", objectAxis=1, objectRotType=2,
                                          rotationValues=[0, -360, 0], timeValue=HORSE_LAP)],
                children=[horse])]))
    return obj("animPaths", children=paths)


def gate(name, pos, material, components=(), active=None, yaw=None):
    """An arch across the track at the line (which runs along z, or turned by `yaw`): two posts
    and a beam, so the start and the finish read as gates and not as a block hanging over the
    road."""
    width = 15.0  # a little wider than the line's 14
    top = pos[1]
    parts = [obj("beam", pos=[0, 0.3, 0], scale=[0.5, 0.6, width], components=shown(material))]
    parts += [obj("post" + str(i + 1), pos=[0, -top / 2, side * width / 2],
                  scale=[0.5, top, 0.5], components=shown(material))
              for i, side in enumerate((-1, 1))]
    return obj(name, active=active, pos=pos, rot=[0, yaw, 0] if yaw is not None else None,
               components=list(components), children=parts)


def race_mission():
    start = on_circle(TRACK, -12, 0.6)
    car = mission_car(start, -90, extra=[comp("activePlayerHorse", waitTime=2.5)])
    line = obj("finishLine", tag="Finish", pos=[0, 1, TRACK], components=[
        comp("BoxCollider", isTrigger=True, size=[1, 3, 14]),
        comp("G8_FinishLine", colType=0),
        # A lap takes the player past the far side (60 from the line): rocking over it is none.
        comp("raceReferee", laps=2, halfwayDistance=50.0,
             lapText=cref("UI/hud/targetText"))] + shown("gateArea"))
    midline = obj("midLine", pos=[0, 1, -TRACK], components=[
        comp("BoxCollider", isTrigger=True, size=[1, 3, 14]),
        comp("G8_FinishLine", colType=2)])
    infield = static_box("infield", [0, 1, 0], [30, 2, 30], extra=shown("missionGround"))
    objects = common_objects(start, -90) + [
        controller({}),
        car,
    ] + mission_ground() + [
        infield, race_paths(), line, midline,
        obj("raceStart", components=[comp("activeAnimPaths", paths=[
            ref("animPaths/path1"), ref("animPaths/path2")])]),
        gate("startGate", [0, 4, TRACK], "zone", components=[
            comp("activeStartAndFinish", waitTime=3.0, Target=ref("finishBanner"))]),
        gate("finishBanner", [0, 5, TRACK], "pointPaint", active=False),
        obj("goLight", active=False, pos=[6, 4, TRACK], components=shown("playerPaint")),
        obj("lights", components=[comp("activeObject", waitTime=3.0, Target=ref("goLight"))]),
        route([on_circle(TRACK, -30 * (i + 1), 0) for i in range(12)]),
        mission_interface(shows_counter=True),
    ]
    write_mission("12_race_mission", objects)


def write_missions():
    write("common/mission_materials.json", mission_materials())
    course_mission()
    escape_mission()
    race_mission()
