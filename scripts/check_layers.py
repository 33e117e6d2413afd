#!/usr/bin/env python3
"""Holds the code to the floors of the house.

    check_layers.py SOURCE_DIR [COMPILE_COMMANDS_JSON]

A room's sources may include headers of their own room and of rooms on lower
floors only; rooms on one floor never include each other. Only the window
rooms include wxWidgets, and (given the build's compile commands) no other
room's source is compiled with a wxWidgets include path. Tests and benchmarks
are outside the rule: they drive rooms from above.
"""
import json
import os
import re
import sys

# Lowest floor first.
FLOORS = [
    ["platform"],
    ["platform/window", "textparse", "site", "resources"],
    ["iconfont", "output"],
    ["preview", "colorpicker"],
    ["settings"],
    ["extension"],
    ["host/system"],
    ["host/project"],
    ["host/counts", "host/publish"],
    ["host/designer"],
    ["host/cli"],
    ["guide"],
]
WINDOW_ROOMS = {"platform/window", "colorpicker", "settings", "host/designer", "guide"}

FLOOR_OF = {room: level for level, rooms in enumerate(FLOORS) for room in rooms}
# Longest first, so that platform/window is found before platform.
ROOMS = sorted(FLOOR_OF, key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def room_of(path):
    for room in ROOMS:
        if path == room or path.startswith(room + "/"):
            return room
    return None


def is_outside_rule(path):
    parts = path.split("/")
    return "tests" in parts or "fuzz" in parts or parts[0] in ("bench", "build")


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build", "node_modules"))]
        for name in files:
            if name.endswith((".cpp", ".h")):
                path = os.path.relpath(os.path.join(folder, name), root)
                if room_of(path) and not is_outside_rule(path):
                    yield path


def include_faults(root, path):
    room = room_of(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        text = source.read()
    for quote, header in INCLUDE.findall(text):
        if quote == "<":
            if header.startswith("wx/") and room not in WINDOW_ROOMS:
                yield f"{path}: includes <{header}> outside the window rooms"
            continue
        target = room_of(header)
        if target is None or target == room:
            continue
        if target == "platform/window" and room not in WINDOW_ROOMS:
            yield f"{path}: includes {header}, the window side of the layer, outside the window rooms"
        elif FLOOR_OF[target] == FLOOR_OF[room]:
            yield f"{path}: includes {header} of {target}, a room on its own floor"
        elif FLOOR_OF[target] > FLOOR_OF[room]:
            yield f"{path}: includes {header} of {target}, a room above {room}"


def compile_faults(root, commands_file):
    with open(commands_file, encoding="utf-8") as commands:
        entries = json.load(commands)
    for entry in entries:
        path = os.path.relpath(entry["file"], root)
        room = room_of(path)
        if room is None or room in WINDOW_ROOMS or is_outside_rule(path):
            continue
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        if re.search(r"-(I|isystem)\s*\S*wx", command):
            yield f"{path}: compiled with a wxWidgets include path"


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: check_layers.py SOURCE_DIR [COMPILE_COMMANDS_JSON]", file=sys.stderr)
        return 2
    root = os.path.realpath(argv[1])
    faults = [fault for path in sorted(sources(root)) for fault in include_faults(root, path)]
    if len(argv) == 3:
        faults += compile_faults(root, argv[2])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
