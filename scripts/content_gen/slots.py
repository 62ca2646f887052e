"""The fixed table slots of the level controller, read from game/level/level_slots.h.

The header is the one place where the positions of popups, game canvases and ground materials
are set; the C++ uses them by name, and the gameplay scene's tables are written in this order.
"""

import os
import re

_HEADER = os.path.join(os.path.dirname(__file__), "..", "..", "game", "level", "level_slots.h")


def names(group):
    """The slot names of `group` ("popup", "canvas", "groundMat"), in slot order."""
    with open(_HEADER) as header:
        text = header.read()
    found = re.search(r"namespace " + group + r" \{\s*enum Slot : int \{(.*?)\};", text, re.S)
    if not found:
        raise ValueError("level_slots.h has no slot group " + group)
    body = re.sub(r"//[^\n]*", "", found.group(1))
    return [name.strip() for name in body.split(",") if name.strip()]
