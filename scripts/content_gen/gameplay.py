"""The gameplay scene: 15 campaign levels, the free-mode level, three football arenas."""

from .blocks import *  # noqa: F401,F403
from . import presentation, slots


# ---- gameplay: shared pieces ----------------------------------------------------------------

def materials():
    assets = {
        "ground": {"type": "Material", "fields": {"color": [0.35, 0.55, 0.3, 1]}},
        "ice": {"type": "Material", "fields": {"color": [0.8, 0.92, 1, 1]}},
        "mud": {"type": "Material", "fields": {"color": [0.4, 0.3, 0.2, 1]}},
        "ground2": {"type": "Material", "fields": {"color": [0.7, 0.6, 0.4, 1]}},
        "ground4": {"type": "Material", "fields": {"color": [0.5, 0.5, 0.55, 1]}},
        "enemyPaint": {"type": "Material", "fields": {"color": [0.8, 0.1, 0.1, 1]}},
        "lightRed": {"type": "Material", "fields": {"color": [1, 0, 0, 1]}},
        "lightGreen": {"type": "Material", "fields": {"color": [0, 1, 0, 1]}},
        # The football marker over the player's car, in a colour no car wears.
        "markerGold": {"type": "Material", "fields": {"color": [1, 0.8, 0.15, 1]}},
        # The start light's housing: dark, as a light's case is, not the player's paint.
        "lightHousing": {"type": "Material", "fields": {"color": [0.15, 0.15, 0.17, 1]}},
        "pitch": {"type": "Material", "fields": {"color": [0.2, 0.6, 0.25, 1]}},
        "carBody": {"type": "Mesh", "fields": {"bounds": {"size": [2, 1, 4]}}},
        "ballMesh": {"type": "Mesh", "fields": {"bounds": {"size": [2, 2, 2]}}},
    }
    for index, paint in enumerate(CAR_PAINTS):
        assets[car_paint(index)] = {"type": "Material", "fields": {"color": paint + [1]}}
    for index in range(SHIRTS):
        assets["shirt" + str(index)] = {"type": "Material",
                                        "fields": {"color": SHIRT_COLOURS[index] + [1]}}
    return {"assets": assets}


def part_volumes(tag, handler):
    """Trigger volumes named "1" front, "2" left, "3" right, "4" rear."""
    placed = {"1": ([0, 0, 2.1], [1.8, 0.6, 0.4]), "2": ([-1.05, 0, 0], [0.3, 0.6, 3.4]),
              "3": ([1.05, 0, 0], [0.3, 0.6, 3.4]), "4": ([0, 0, -2.1], [1.8, 0.6, 0.4])}
    volumes = []
    for name, (pos, size) in placed.items():
        parts = [comp("BoxCollider", isTrigger=True, size=size)]
        if handler:
            parts.append(comp("carDamageHandler"))
        volumes.append(obj(name, tag=tag, pos=pos, components=parts))
    return volumes


def car_body(paint):
    return obj("body", components=[comp("MeshFilter", mesh="carBody"),
                                   comp("Renderer", materials=[paint])])


def car_physics(max_speed, mass=1000.0, frozen=False):
    """Body, collider and controller; a frozen car waits (no control, engine off, kinematic)."""
    return [comp("Rigidbody", mass=mass, angularDrag=3.0, drag=0.05, isKinematic=frozen),
            comp("BoxCollider", size=[2, 1, 4], friction=0.6),
            comp("VehicleController", maxSpeed=max_speed, maxReverseSpeed=30.0,
                 canControl=not frozen, engineRunning=not frozen)]


def enemy_car(name, pos, yaw, speed, health, target, goal=None, parts=True, frozen=False):
    """An enemy car: tag "Enemy", first child the body (hidden while parked), health bar."""
    driver = {"target": ref(target) if target else None, "targetTag": "" if goal else "Player",
              "fullSteerAngle": 30.0,
              "stuckTime": 1.5, "reverseTime": 1.2}
    if goal:
        driver["goal"] = ref(goal)
    children = [car_body("enemyPaint"),
                obj("healthBar", pos=[0, 1.6, 0],
                    components=[comp("Image"), comp("enemyHealthBar"), comp("BillboardBar")])]
    if parts:
        children += part_volumes("Enemy", handler=False)
    return obj(name, tag="Enemy", pos=pos, rot=[0, yaw, 0], components=car_physics(speed, frozen=frozen) + [
        comp("carHealth", maxHealth=health, Replacement="wreck"),
        comp("AIDriver", **driver),
    ], children=children)


def player_car(index):
    speed = 100.0 + 6.0 * index
    return obj("car" + str(index), tag="Player", active=False, pos=[0, 0.6, -30],
               components=car_physics(speed, mass=1200.0) + [
                   comp("carHealth", maxHealth=100.0, Replacement="playerWreck"),
                   comp("carDamageControler"),
                   comp("handleHighlighter"),
               ],
               children=[car_body(car_paint(index)),
                         obj("driver", pos=[0, 0.8, 0], components=[comp("Renderer",
                                                                        materials=["shirt0"])]),
                         obj("arrow", active=False, pos=[0, 2.5, 0],
                             components=[comp("Renderer", materials=["markerGold"])])]
               + part_volumes("Untagged", handler=True))


def ground(material, extra=()):
    return obj("ground", tag="Ground", pos=[0, -0.5, 0], components=[
        comp("BoxCollider", size=[ARENA, 1, ARENA]),
        comp("MeshFilter"),
        comp("Renderer", materials=[material]),
    ] + list(extra))


def walls():
    """The arena's boundary walls, from a prefab."""
    return {"include": "../prefabs/arena_walls.json"}


def pitch_walls():
    """A football arena holds its ball: walls high and thick enough for a shot, and a roof."""
    half = ARENA / 2
    height, thick = 14.0, 4.0
    middle = height / 2 - 0.5
    span = ARENA + 2 * thick
    return obj("pitchWalls", children=[
        static_box("north", [0, middle, half + thick / 2], [span, height, thick]),
        static_box("south", [0, middle, -half - thick / 2], [span, height, thick]),
        static_box("east", [half + thick / 2, middle, 0], [thick, height, span]),
        static_box("west", [-half - thick / 2, middle, 0], [thick, height, span]),
        static_box("roof", [0, height - 0.5 + thick / 2, 0], [span, thick, span]),
    ])


def write_prefabs():
    half = ARENA / 2
    write("prefabs/arena_walls.json", {"objects": [obj("walls", children=[
        static_box("north", [0, 1, half], [ARENA, 3, 1]),
        static_box("south", [0, 1, -half], [ARENA, 3, 1]),
        static_box("east", [half, 1, 0], [1, 3, ARENA]),
        static_box("west", [-half, 1, 0], [1, 3, ARENA]),
    ])]})


def write_templates():
    write("templates/wreck.json", {"objects": [obj("wreck", components=[
        comp("destroyedObject", destroyTime=5.0),
        # Dark smoke over the wreck.
        comp("ParticleSystem", emissionRate=30.0, lifetime=1.5, duration=2.0, loop=False,
             startColor=[0.25, 0.25, 0.27, 0.85]),
    ], children=[obj("debris", components=[comp("MeshCollider", convex=True, size=[2, 1, 4])])])]})
    wave = enemy_car("waveCar", [0, 0.6, 0], 0, 70.0, 60.0, None)
    write("templates/wave_car.json", {"include": ["../common/materials.json"], "objects": [wave]})


def inline_templates():
    def pickup(kind):
        return {"tag": "Untagged", "components": [
            comp("SphereCollider", isTrigger=True, radius=1.5),
            comp("powerUpScript", powers=kind),
            comp("ParticleSystem", emissionRate=5.0, lifetime=1.0),
        ]}

    burst = {"components": [comp("ParticleSystem", emissionRate=0.0, lifetime=1.0, duration=1.0,
                                 loop=False)]}
    return {
        "waveCar": {"file": "../templates/wave_car.json"},
        "wreck": {"file": "../templates/wreck.json"},
        "playerWreck": {"components": [comp("ParticleSystem", emissionRate=20.0, lifetime=2.0,
                                            duration=2.0, loop=False,
                                            startColor=[0.25, 0.25, 0.27, 0.85])]},
        "pickupSlowdown": pickup(0),
        "pickupSlip": pickup(1),
        "pickupHealth": pickup(2),
        "deathParticle": burst,
        "goalParticles": burst,
        # The damage flash fades out and removes itself.
        "damage2": {"components": [comp("Image", color=[1, 0, 0, 0.5]), comp("destDamageImage"),
                                   comp("indicatorFade", duration=0.6)]},
    }


# ---- gameplay: levels -----------------------------------------------------------------------

# The campaign's difficulty, tuned with scripts/balance so that the bot's win rate falls level by
# level: per level, the enemy set's size, the enemies' top speed (km/h) and health, the damage
# an enemy deals the player's car in one hit at its top speed, and a barrier's damage to the
# player's car and to an enemy.
CAMPAIGN_TABLE = {
    "enemies": [2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7],
    "speed": (50, 72),
    "health": (34, 58),
    "damageRate": [3.0, 3.2, 3.4, 3.6, 3.8, 4.0, 4.2, 4.4, 4.5, 4.6, 4.4, 5.0, 5.2, 5.4, 5.6],
    "playerDamageByBarrier": (2, 8),
    "enemyDamageByBarrier": (10, 5),
}


def campaign_tuning(level):
    """The values of CAMPAIGN_TABLE for one level: listed ones as they stand, ranges rising evenly."""
    def value(name):
        entry = CAMPAIGN_TABLE[name]
        return entry[level - 1] if isinstance(entry, list) else lerp(entry[0], entry[1], level)
    return {name: value(name) for name in CAMPAIGN_TABLE}


def campaign_level(level):
    """Level tables and objects; everything rises from an easy level 1 to a hard level 15."""
    tuning = campaign_tuning(level)
    enemies = tuning["enemies"]
    speed = round(tuning["speed"])
    health = round(tuning["health"])
    entry = {
        "levelSpeed": float(speed), "slowSpeed": float(round(speed * 0.4)),
        "playerDamageByBarrier": float(round(tuning["playerDamageByBarrier"], 1)),
        "enemyDamageByBarrier": float(round(tuning["enemyDamageByBarrier"], 1)),
    }
    path = "Levels/level" + str(level)
    cars = []
    for index in range(enemies):
        column = index % 5
        row = index // 5
        cars.append(enemy_car("enemy" + str(index + 1),
                              [-24 + 12 * column, 0.6, 30 + 10 * row], 180, float(speed),
                              float(health), "PlayerCars/car0"))
    entry["eachLevelEnemies"] = [ref(path + "/enemies/" + car["name"]) for car in cars]
    material = "ground2" if level == 2 else (
        "ground4" if level in (9, 10, 12, 13, 14, 15) else "ground")
    children = [ground(material), walls(), obj("enemies", children=cars)]
    hazards = []
    if level >= 3:
        for index in range(1 + level // 4):
            hazards.append(static_box("barrier" + str(index + 1),
                                      [-30 + 20 * index, 0.75, 5 - 6 * (index % 2)], [6, 1.5, 1],
                                      extra=[comp("barrierDamage")]))
    if level >= 6:
        for index in range(1 + (level - 6) // 3):
            hazards.append(obj("fire" + str(index + 1), pos=[35 - 18 * index, 0.5, -8],
                               components=[comp("BoxCollider", isTrigger=True, size=[4, 2, 4]),
                                           # Flames, not the default white puffs.
                                           comp("ParticleSystem", emissionRate=40.0,
                                                lifetime=1.0, loop=True,
                                                startColor=[1, 0.42, 0.08, 0.9]),
                                           comp("fireControl")]))
    if level >= 9:
        for index in range(1 + (level - 9) // 3):
            hazards.append(obj("spikes" + str(index + 1), pos=[-40 + 25 * index, 0.1, 18],
                               components=[comp("BoxCollider", isTrigger=True, size=[5, 0.4, 1.5]),
                                           comp("spikeshandler")]))
    if hazards:
        children.append(obj("hazards", children=hazards))
    children.append(boost_pickup("boost", [40 - 5 * (level % 4), 0.8, 20], "AddNosValue"))
    level_object = obj("level" + str(level), active=False, children=children)
    return level_object, entry, {
        # Waves bring cars in for those already destroyed, up to the size of the set: the win
        # comes when as many enemies as the set holds are destroyed, and the HUD shows that size.
        "target": enemies,
        "damageRate": round(tuning["damageRate"], 1),
        "ground": path + "/ground",
    }


def boost_pickup(name, pos, kind):
    """A boost on the track: collected (a sound) when the player's car drives through."""
    return obj(name, pos=pos, components=[comp("SphereCollider", isTrigger=True, radius=1.5),
                                          comp(kind, nosvalue=25.0)])


def free_level():
    path = "FreeLevels/freeLevel1"
    cars = [enemy_car("enemy" + str(index + 1), [-30 + 10 * index, 0.6, 35], 180, 80.0, 80.0,
                      "PlayerCars/car0") for index in range(6)]
    entry = {"levelSpeed": 80.0, "slowSpeed": 32.0, "playerDamageByBarrier": 6.0,
             "enemyDamageByBarrier": 6.0,
             "eachLevelEnemies": [ref(path + "/enemies/" + car["name"]) for car in cars]}
    children = [ground("ground4"), walls(), obj("enemies", children=cars),
                obj("hazards", children=[static_box("barrier1", [0, 0.75, 0], [8, 1.5, 1],
                                                    extra=[comp("barrierDamage")])]),
                boost_pickup("boost", [20, 0.8, -10], "addbikeNos")]
    return obj("freeLevel1", active=False, children=children), entry, path + "/ground"


def football_arena(difficulty):
    """Pitch, goals and the AI cars of one difficulty (sets 16, 17, 18)."""
    path = "FootballLevels/arena" + str(difficulty)
    half = ARENA / 2
    goal_z = half - 6
    # The AI cars wait for the countdown's "GO", which releases them.
    # A car faster than 25 km/h that hits the ball starts a shot at goal: the easy AI stays
    # below that and only kicks; the others shoot from just above it, which the runner's bot
    # (skill 1, 20 seeds) beats about half the time at 25.5 and a fifth at 26.5. At 35 and 45
    # it won 1 match in 45 and none.
    speed = [22.0, 25.5, 26.5][difficulty - 1]
    count = difficulty
    cars = [enemy_car("aiCar" + str(index + 1), [-10 + 10 * index, 0.6, 25], 180, speed, 100.0,
                      "ball", goal=path + "/playerGoal", parts=False, frozen=True)
            for index in range(count)]
    for car in cars:
        # The wait of the countdown, before the "GO" that releases the car.
        car["components"].append(comp("startAICar", waitTime=3.0))
    entry = {"levelSpeed": speed, "slowSpeed": speed * 0.5, "playerDamageByBarrier": 0.0,
             "enemyDamageByBarrier": 0.0,
             "eachLevelEnemies": [ref(path + "/aiCars/" + car["name"]) for car in cars]}

    def goal(name, tag, z):
        return obj(name, tag=tag, pos=[0, 1.5, z], components=[
            comp("BoxCollider", isTrigger=True, size=[14, 3, 4]), comp("goalHandler")],
            children=[obj("aim", pos=[0, 0, 2 if z > 0 else -2])])

    children = [ground("pitch"), pitch_walls(),
                goal("enemyGoal", "enemyPool", goal_z), goal("playerGoal", "playerPool", -goal_z),
                obj("aiCars", children=cars)]
    return obj("arena" + str(difficulty), active=False, children=children), entry


# ---- gameplay: interface --------------------------------------------------------------------

def popups():
    ctl = "GameControler"
    pop = "UI/popups/"

    def popup(name, items, active=False):
        return obj(name, active=active, children=items)

    # startText writes "Please Wait ... " into the loading popup at the first frame, while the
    # popup is still hidden (it shows only for the frame before the menu loads).
    return obj("popups", components=[
        comp("Canvas", sortingOrder=2),
        comp("startText", startingText=cref(pop + "loading/title", "Text"))], children=[
        popup("levelComplete", [label("title", "Level complete"),
                                label("rewardCaption", "Coins won"), label("reward", "0"),
                                obj("unlockPopup"),
                                button("nextButton", "Next", [binding(ctl, "gameControler",
                                                                      "nextLevel")]),
                                button("restartButton", "Restart",
                                       [binding(ctl, "gameControler", "restart")]),
                                button("menuButton", "Menu",
                                       [binding(ctl, "gameControler", "menuBtn")])]),
        popup("timeOver", [label("title", "Time over"),
                           button("restartButton", "Restart",
                                  [binding(ctl, "gameControler", "restart")]),
                           button("menuButton", "Menu",
                                  [binding(ctl, "gameControler", "menuBtn")])]),
        popup("levelFailed", [label("title", "Level failed"),
                              button("restartButton", "Restart",
                                     [binding(ctl, "gameControler", "restart")]),
                              button("menuButton", "Menu",
                                     [binding(ctl, "gameControler", "menuBtn")])]),
        popup("pause", [label("title", "Paused"),
                        button("resumeButton", "Resume",
                               [binding(ctl, "gameControler", "resumeGame")]),
                        button("restartButton", "Restart",
                               [binding(ctl, "gameControler", "restart")]),
                        button("menuButton", "Menu", [binding(ctl, "gameControler", "menuBtn")])]),
        popup("finalWin", [label("title", "You won"), label("rewardCaption", "Coins won"),
                           label("reward", "0"),
                           button("restartButton", "Restart",
                                  [binding(ctl, "gameControler", "restart")]),
                           button("menuButton", "Menu",
                                  [binding(ctl, "gameControler", "menuBtn")])]),
        popup("rateUs", [label("title", "Enjoying the game?"),
                         button("rateButton", "Rate", [binding(ctl, "gameControler", "rateUs")]),
                         button("laterButton", "Later",
                                [binding(ctl, "gameControler", "notRate")])]),
        popup("loading", [label("title", "Loading")]),
        popup("steeringPanel", [label("title", "Steering")] + [
            obj("highlight" + str(num), active=num == 1) for num in (1, 2, 3)] + [
            button(name, text, [binding(ctl, "gameControler", "changeControler", num)])
            for num, name, text in ((1, "buttonsButton", "Buttons"), (2, "wheelButton", "Wheel"),
                                    (3, "tiltButton", "Tilt"))]),
    ])


def drive_button(name, text):
    return obj(name, components=[comp("Image"), comp("DriveButton")],
               children=[obj("label", components=[comp("Text", text=text)])])


def interface():
    ctl = "GameControler"
    ui = "UI/"
    animator = comp("Animator", entryState="idle", states=[
        {"name": "idle", "transitions": [{"to": "pop", "trigger": "start"}]},
        {"name": "pop", "transitions": [{"to": "idle", "exitTime": 1.0}]}])
    return obj("UI", children=[
        # Held, not clicked: the drive input reads them every frame, with the steering type.
        obj("controls", components=[comp("Canvas"), comp("MobileDriveInput", **{
            name + "Button": cref(ui + "controls/" + name + "Button", "DriveButton")
            for name in ("accelerate", "brake", "left", "right")},
            wheel=cref(ui + "steering/wheel", "SteeringWheel"), tiltAxis="tilt")], children=[
            drive_button("accelerateButton", "Go"), drive_button("brakeButton", "Brake"),
            drive_button("leftButton", "<"), drive_button("rightButton", ">")]),
        obj("hud", components=[comp("Canvas", sortingOrder=1)], children=[
            # The enemy counter belongs to the car modes (a campaign race object).
            label("targetText", "0/0", active=False),
            obj("playerHealth", components=[comp("Image"), comp("playerHealthBar")]),
            obj("speed", components=[comp("Slider", minValue=0.0, maxValue=140.0)]),
            # The match score and clock show in football only (a football race object).
            obj("footballScore", active=False, children=[
                obj("playerScore", components=[animator], children=[label("playerGoalsText", "0")]),
                obj("AIScore", components=[animator], children=[label("AIGoalsText", "0")]),
                label("timetxt", "00:00")]),
            obj("slipImage", active=False, components=[comp("Image")]),
            obj("slowImage", active=False, components=[comp("Image")]),
            # The briefing line leaves the screen once it has been read.
            obj("storyText", components=[comp("Text", text="", fontSize=14),
                                         comp("hideSelf", waitingTimeToHide=5.0)]),
            # The mission briefing, typed into storyText when a car mode starts. Levels 3, 6
            # and 9 read the second line and levels 2 and 7 the third: each says only what is
            # true of those levels (barriers come from level 3 on, fire from 6, spikes from 9).
            obj("briefing", active=False, components=[comp("BookReadingScript", story=[
                "Destroy every enemy car", "Mind the barriers: they hurt you too",
                "Ram fast: speed does the damage"])]),
            button("pauseButton", "||", [binding(ctl, "gameControler", "pauseGame1")]),
            button("steeringButton", "Steering",
                   [binding(ctl, "gameControler", "activeControlerPanel")]),
            obj("swipeUpTutorial", active=False),
            obj("warningMsg", active=False),
        ]),
        popups(),
        obj("steering", components=[comp("Canvas")], children=[
            obj("wheel", components=[comp("Image"), comp("SteeringWheel", maxAngle=90.0)]),
            # Tilt steering: the accelerometer, calibrated at the start, as the "tilt" axis.
            obj("tilt", components=[comp("calibrationInput", tiltAroundAxis=0,
                                         mapping={"type": 0, "axisName": "tilt"})])]),
        obj("Story", active=False, children=[label("gameCountText", "3", font=48)]),
        obj("fade", components=[comp("Image", color=[0, 0, 0, 0]),
                                comp("fadingProcess", enabled=False)]),
    ])


def controller_fields(levels, entries, free_entry, free_ground, football_entries):
    ui = "UI/"
    hud = ui + "hud/"
    pop = ui + "popups/"
    enemy_sets = [entry for entry in entries] + [free_entry] + football_entries
    return {
        "totalPowerTime": 10.0,
        "LevelsParent": ref("Levels"), "freeModeParent": ref("FreeLevels"),
        "rocketLeagueParent": ref("FootballLevels"), "gamePlayer": ref("gamePlayer"),
        "Story": ref(ui + "Story"), "gameCountText": cref(ui + "Story/gameCountText"),
        "targetText": cref(hud + "targetText"), "storyText": cref(hud + "storyText"),
        "playerCam": ref("playerCam"), "fadingScript": cref(ui + "fade"), "ball": ref("ball"),
        "playerGoalsText": cref(hud + "footballScore/playerScore/playerGoalsText"),
        "AIGoalsText": cref(hud + "footballScore/AIScore/AIGoalsText"),
        "timetxt": cref(hud + "footballScore/timetxt"),
        "goalSound": cref("Sounds/goalSound"), "buzzerSound": cref("Sounds/buzzerSound"),
        "powerUpSound": cref("Sounds/powerUpSound"),
        "goalParticles": "goalParticles", "deathParticle": "deathParticle",
        "AIDirection": ref("AIDirection"),
        "slipImage": cref(hud + "slipImage"), "slowImage": cref(hud + "slowImage"),
        "swipeUpTutorial": ref(hud + "swipeUpTutorial"), "warningMsg": ref(hud + "warningMsg"),
        "damage2": "damage2",
        "carcontroler": {
            "speedSlider": cref(hud + "speed"),
            "playerCars": [ref("PlayerCars/car" + str(i)) for i in range(PLAYER_CARS)],
            "carDamages": [30.0, 32.0, 34.0, 36.0, 38.0, 40.0],
            "EnemyPoses": [ref("EnemyPoses/pose" + str(i)) for i in range(ENEMY_POSES)],
            "carArrows": [ref("PlayerCars/car" + str(i) + "/arrow") for i in range(PLAYER_CARS)],
            "shirtMesh": [cref("PlayerCars/car" + str(i) + "/driver") for i in range(PLAYER_CARS)],
            "shirtsMat": ["shirt" + str(i) for i in range(SHIRTS)],
        },
        "levelEnemies": enemy_sets,
        "levelTargets": [level["target"] for level in levels],
        "Enemies": ["waveCar"],
        "EnemyDamagesRate": [level["damageRate"] for level in levels],
        "levelTime": [60.0, 90.0, 120.0],
        "AICarPoses": [ref("AICarPoses/pose" + str(i)) for i in range(3)],
        "carrierRaceObjects": [ref("RaceObjects/startLight"), ref(hud + "targetText"),
                               ref(hud + "briefing")],
        "rocketRaceObjects": [ref("FootballObjects/scoreboard"), ref(hud + "footballScore"),
                              ref("FootballObjects/ballMarker"),
                              ref("FootballObjects/ballPointer")],
        "levelAnimations": [ref("waveCutScene")],
        "highLighters": [ref(pop + "steeringPanel/highlight" + str(n)) for n in (1, 2, 3)],
        # Slots by name, in the order game/level/level_slots.h gives them.
        "popUps": [ref(pop + name) for name in slots.names("popup")],
        "gameCanvas": [cref(ui + name) for name in slots.names("canvas")],
        "rewardText": [cref(pop + "levelComplete/reward"), cref(pop + "finalWin/reward")],
        "unlockPopups": [ref(pop + "levelComplete/unlockPopup")],
        "Powers": ["pickupSlowdown", "pickupSlip", "pickupHealth"],
        "powerPoses": [ref("PowerPoses/level" + str(i + 1)) for i in range(CAMPAIGN_LEVELS)],
        "groundMats": slots.names("groundMat"),
        "groundMeshes": [cref(level["ground"], "Renderer") for level in levels] +
                        [cref(free_ground, "Renderer")],
    }


def write_gameplay():
    campaign = [campaign_level(level) for level in range(1, CAMPAIGN_LEVELS + 1)]
    free_object, free_entry, free_ground = free_level()
    arenas = [football_arena(difficulty) for difficulty in (1, 2, 3)]
    levels = [info for _, _, info in campaign]
    fields = controller_fields(levels, [entry for _, entry, _ in campaign], free_entry,
                               free_ground, [entry for _, entry in arenas])
    half = ARENA / 2
    objects = services() + [
        obj("GameControler", components=[comp("gameControler", **fields)]),
        # Analytics starts, with its design event, each time a level starts.
        obj("analytics", components=[comp("analyticsHandler")]),
        sound("bgSound", "gameplay_music", loop=True, play_on_awake=True),
        sound("btnSound", "button_click"),
        sound("CollectSound", "collect"),
        obj("Sounds", children=[sound("goalSound", "goal"), sound("buzzerSound", "buzzer"),
                                sound("powerUpSound", "power_up")]),
        obj("playerPos", pos=[0, 0.6, -30]),
        obj("ballPos", pos=[0, 0.5, 0]),
        obj("AIDirection"),
        obj("playerCam", active=False, pos=[0, 6, -40], rot=[20, 0, 0],
            components=[comp("Camera", fieldOfView=60.0)]),
        obj("waveCutScene", active=False, pos=[0, 20, 0], rot=[25, 0, 0],
            components=[comp("Camera")]),
        obj("gamePlayer", active=False),
        obj("PlayerCars", children=[player_car(index) for index in range(PLAYER_CARS)]),
        obj("EnemyPoses", children=[
            obj("pose" + str(i), pos=[-45 + 15 * (i % 7), 0.6, 45 - 8 * (i // 7)], rot=[0, 180, 0])
            for i in range(ENEMY_POSES)]),
        obj("AICarPoses", children=[obj("pose" + str(i), pos=[-10 + 10 * i, 0.6, 25],
                                        rot=[0, 180, 0]) for i in range(3)]),
        obj("PowerPoses", children=[
            obj("level" + str(level), children=[
                obj("spot" + str(spot), pos=[-30 + 30 * spot, 0.8, -5 + 10 * (level % 3)])
                for spot in range(3)]) for level in range(1, CAMPAIGN_LEVELS + 1)]),
        obj("Levels", children=[level_object for level_object, _, _ in campaign]),
        obj("FreeLevels", children=[free_object]),
        obj("FootballLevels", children=[arena for arena, _ in arenas]),
        obj("ball", tag="Ball", active=False, components=[
            comp("Rigidbody", mass=20.0, drag=0.3, angularDrag=0.5, continuousCollision=True),
            comp("SphereCollider", radius=1.0, bounciness=0.6, friction=0.4),
            comp("MeshFilter", mesh="ballMesh"),
            comp("ballHandler"),
        ]),
        obj("RaceObjects", children=[obj("startLight", active=False, pos=[0, 4, -20],
                                         components=[comp("Renderer",
                                                          materials=["lightHousing", "lightRed"]),
                                                     comp("changeRacingLights",
                                                          greenMat="lightGreen")])]),
        obj("FootballObjects", children=[
            obj("scoreboard", active=False, pos=[0, 8, half]),
            # A ring on the pitch under the ball, and a pointer riding the ball with its heading.
            obj("ballMarker", active=False, components=[
                comp("followBall"), comp("Renderer", materials=["lightGreen"])]),
            obj("ballPointer", active=False, components=[
                comp("followBallPos", Ball=ref("ball")),
                comp("Renderer", materials=["lightRed"])])]),
        interface(),
    ]
    write("scenes/6_gameplay.json", presentation.dress_gameplay({
        "include": ["../common/materials.json"],
        "requires": ["playerPos", "bgSound", "btnSound", "ballPos", "CollectSound"],
        "templates": inline_templates(),
        "objects": objects,
    }))
