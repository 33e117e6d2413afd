#!/usr/bin/env python3
"""Holds the code to the floors of the house.

    check_layers.py SOURCE_DIR [COMPILE_COMMANDS_JSON]

The floors are those of SOURCE_DIR/scripts/floors.txt. A room's sources may
include headers of their own room and of rooms on lower floors only; rooms on
one floor never include each other. Every source folder stands in a room. Only
the window rooms include wxWidgets, and (given the build's compile commands) no
other room's source is compiled with a wxWidgets include path. Tests,
benchmarks and the testing folders that serve tests are outside the rule: they
drive rooms from above; no room includes a header of a testing folder. The
README's table of floors shows the floors of floors.txt.
"""
import json
import os
import re
import sys

WINDOW_ROOMS = {"platform/window", "colorpicker", "settings", "host/designer", "guide"}

FLOORS_FILE = os.path.join("scripts", "floors.txt")
README_FLOOR = re.compile(r"^\|\s*(\d+)\s*\|(.*)\|\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def read_floors(root):
    """The rooms of each floor, lowest first."""
    with open(os.path.join(root, FLOORS_FILE), encoding="utf-8") as lines:
        return [line.split() for line in lines if line.strip() and not line.startswith("#")]


class House:
    def __init__(self, floors):
        self.floor_of = {room: level for level, rooms in enumerate(floors) for room in rooms}
        # Longest first, so that platform/window is found before platform.
        self.rooms = sorted(self.floor_of, key=len, reverse=True)

    def room_of(self, path):
        for room in self.rooms:
            if path == room or path.startswith(room + "/"):
                return room
        return None


def is_testing(path):
    return "testing" in path.split("/")


def is_outside_rule(path):
    parts = path.split("/")
    return is_testing(path) or "tests" in parts or "fuzz" in parts or parts[0] in ("bench", "build")


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build", "node_modules"))]
        for name in files:
            if name.endswith((".cpp", ".h")):
                path = os.path.relpath(os.path.join(folder, name), root)
                if not is_outside_rule(path):
                    yield path


def floorless_faults(house, paths):
    folders = sorted({os.path.dirname(path) or "." for path in paths if house.room_of(path) is None})
    for folder in folders:
        yield f"{folder}/: a source folder on no floor of {FLOORS_FILE}"


def readme_faults(root, floors):
    shown = []
    with open(os.path.join(root, "README.md"), encoding="utf-8") as readme:
        for line in readme:
            match = README_FLOOR.match(line)
            if match:
                shown.append(re.findall(r"`([^`]+?)/?`", match.group(2)))
    if shown != floors:
        yield f"README.md: the table of floors shows {shown}, not the floors of {FLOORS_FILE}"


def include_faults(house, root, path):
    room = house.room_of(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        text = source.read()
    for quote, header in INCLUDE.findall(text):
        if quote == "<":
            if header.startswith("wx/") and room not in WINDOW_ROOMS:
                yield f"{path}: includes <{header}> outside the window rooms"
            continue
        if is_testing(header):
            yield f"{path}: includes {header}, which only tests may use"
            continue
        target = house.room_of(header)
        if target is None or target == room:
            continue
        if target == "platform/window" and room not in WINDOW_ROOMS:
            yield f"{path}: includes {header}, the window side of the layer, outside the window rooms"
        elif house.floor_of[target] == house.floor_of[room]:
            yield f"{path}: includes {header} of {target}, a room on its own floor"
        elif house.floor_of[target] > house.floor_of[room]:
            yield f"{path}: includes {header} of {target}, a room above {room}"


def compile_faults(house, root, commands_file):
    with open(commands_file, encoding="utf-8") as commands:
        entries = json.load(commands)
    for entry in entries:
        path = os.path.relpath(entry["file"], root)
        room = house.room_of(path)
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
    floors = read_floors(root)
    house = House(floors)
    paths = sorted(sources(root))
    faults = list(floorless_faults(house, paths))
    faults += [fault for path in paths if house.room_of(path) for fault in include_faults(house, root, path)]
    faults += readme_faults(root, floors)
    if len(argv) == 3:
        faults += compile_faults(house, root, argv[2])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
