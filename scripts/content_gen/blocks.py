"""Building blocks of the scene files: objects, components, references, buttons, sounds."""

import json
import os

# Where write() puts the files: the committed content/ unless make_content.py is told otherwise.
OUTPUT = os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))

CAMPAIGN_LEVELS = 15
PLAYER_CARS = 6
SHIRTS = 5
# The shirt colours by index, as the shop names them, in linear RGB.
SHIRT_NAMES = ["Blue", "Violet", "Purple", "Rose", "Red"]
SHIRT_COLOURS = [[0.1, 0.3, 0.9], [0.5, 0.3, 0.9], [0.45, 0.1, 0.55], [1.0, 0.55, 0.7],
                 [0.85, 0.08, 0.08]]
# One paint per player vehicle, the same in the garage and on the track, so a player sees which
# one is shown and which one drives: none is the enemies' red, a ground's colour or the gold of
# the football marker.
CAR_PAINTS = [[0.1, 0.3, 0.9], [0.95, 0.5, 0.1], [0.05, 0.6, 0.6], [0.85, 0.15, 0.65],
              [0.9, 0.9, 0.88], [0.12, 0.12, 0.14]]
ENEMY_POSES = 24
ARENA = 140.0  # side of a level's square ground


# ---- building blocks -------------------------------------------------------------------------


def car_paint(index):
    """The material name of player vehicle `index`'s paint (the first is the boards' too)."""
    return "carPaint" if index == 0 else "carPaint" + str(index)

def obj(name, *, tag=None, active=None, pos=None, rot=None, scale=None, components=None,
        children=None):
    made = {"name": name}
    if tag is not None:
        made["tag"] = tag
    if active is not None:
        made["active"] = active
    transform = {}
    if pos is not None:
        transform["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        transform["rotation"] = rot
    if scale is not None:
        transform["scale"] = scale
    if transform:
        made["transform"] = transform
    if components:
        made["components"] = components
    if children:
        made["children"] = children
    return made


def comp(type_name, enabled=None, **fields):
    made = {"type": type_name}
    if enabled is not None:
        made["enabled"] = enabled
    if fields:
        made["fields"] = fields
    return made


def ref(path):
    return {"object": path}


def cref(path, component=None):
    made = {"object": path}
    if component is not None:
        made["component"] = component
    return made


ARG_KINDS = {type(None): 0, int: 1, float: 2, bool: 3, str: 4}


def binding(target, component, method, argument=None):
    made = {"target": ref(target), "component": component, "method": method}
    if argument is not None:
        kind = ARG_KINDS[type(argument)]
        field = {1: "intValue", 2: "floatValue", 3: "boolValue", 4: "stringValue"}[kind]
        made["argument"] = {"kind": kind, field: argument}
    return made


def button(name, label, bindings=(), pos=None, active=None):
    return obj(name, pos=pos, active=active, components=[
        comp("Image"),
        comp("Button", onClick={"bindings": list(bindings)}),
    ], children=[obj("label", components=[comp("Text", text=label)])])


def label(name, text="", pos=None, active=None, font=14):
    return obj(name, pos=pos, active=active, components=[comp("Text", text=text, fontSize=font)])


def sound(name, clip, loop=False, play_on_awake=False, volume=1.0):
    return obj(name, components=[comp("AudioSource", clip=clip, loop=loop,
                                      playOnAwake=play_on_awake, volume=volume)])


def static_box(name, pos, size, extra=(), tag=None, rot=None):
    return obj(name, tag=tag, pos=pos, rot=rot,
               components=[comp("BoxCollider", size=size)] + list(extra))


def services():
    """The ad service and the leaderboard: the first of each survives scene loads."""
    return [
        obj("AdService", components=[comp(
            "AdService", PackageName="com.carcombat.game",
            # The store's web page, which a phone opens in its store app and a desktop in its
            # browser; a "market://" link opened nowhere but on a phone, so rating did nothing.
            storeLinkPrefix="https://play.google.com/store/apps/",
            InterstitialIds=["ca-app-pub-3940256099942544/1033173712",
                             "ca-app-pub-3940256099942544/8691691433"])]),
        obj("leaderBoardHandler", components=[comp(
            "leaderBoardHandler", leaderBoardID="football_goals",
            singleLeaderBoardID="football_goals")]),
    ]


def write(relative, document):
    path = os.path.join(OUTPUT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(document, out, indent=1)
        out.write("\n")


def lerp(first, last, level):
    """Value for campaign level 1..15, rising evenly from `first` to `last`."""
    return first + (last - first) * (level - 1) / (CAMPAIGN_LEVELS - 1)
