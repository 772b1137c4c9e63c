#!/usr/bin/env python3
"""Writes the island map's part templates (assets/templates/islandarea/part, twoislands, final2).

A developer aid: run it after changing the layout below and commit what it writes. The game
reads only the JSON.

IslandManager finds a part's pieces by name and two by place: "points" must be the
second-to-last child and the island buttons' holder the last. Each part's points run in path
order from the part's bottom to its top; the trail's numbering and the markers come from the
game (IslandManager::generateLevels), so a template holds plain points only.

The point counts decide where the parts join on the trail: 30 for a three-island part, 20 for a
two-island part and 13 for the top part (the bottom part keeps its 28 upper points), so every
join lies between ordinary steps inside an island. Change a count and the joins move.
"""

import json
import math
import pathlib

WIDTH, HEIGHT = 1080, 1920
SWING = 300          # how far the trail swings left and right of the middle
ISLAND_X = 260       # islands stand on the side the trail swings away from
ISLAND_SIZE = 380
POINT_SIZE = 56

OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "templates" / "islandarea"


def rounded(v):
    return int(round(v))


def image(picture=None, color=None):
    out = {}
    if color is not None:
        out["color"] = color
    if picture is not None:
        out["picture"] = picture
    return out


def label(name, y, size, bold):
    return {"name": name, "pos": [0, y], "rect": {"w": 380, "h": size + 12},
            "text": {"value": "", "size": size, "color": "#FFFFFF", "bold": bold,
                     "align": "center"}}


def nums(slot, x, y):
    return {"name": f"nums{slot}", "pos": [x, y], "rect": {"w": 380, "h": 170},
            "children": [label("islandnumtext", 50, 60, True),
                         label("island1nametext1", -12, 40, True),
                         label("island1nametext2", -58, 32, False)]}


def point(index, x, y):
    return {"name": f"p{index}", "pos": [rounded(x), rounded(y)],
            "rect": {"w": POINT_SIZE, "h": POINT_SIZE}, "image": image("step", "#FFFFFF")}


def swing_points(count, swings, t_end=1.0):
    """Points evenly up the part, swinging `swings` times; t is 0 at the bottom, 1 at the top."""
    out = []
    for i in range(count):
        t = (i + 0.5) / count * t_end
        x = SWING * math.sin(math.pi * swings * t / t_end)
        out.append((x, -HEIGHT / 2 + t * HEIGHT))
    return out


def part(name, islands, path):
    """islands: (x, y, size) of each picture, bottom to top."""
    children = [
        {"name": "bg", "rect": {"w": WIDTH, "h": HEIGHT}, "image": image(color="#FFFFFF")},
        {"name": "bg2", "pos": [0, -HEIGHT / 2 + 60],
         "rect": {"w": WIDTH, "h": 120}, "image": image("seam", [1, 1, 1, 0.6])},
        {"name": "clouds", "pos": [-180, 640], "rect": {"w": 700, "h": 260},
         "image": image("clouds", "#FFFFFF")},
        {"name": "clouds2", "pos": [200, -420], "rect": {"w": 700, "h": 260},
         "image": image("clouds2", "#FFFFFF")},
    ]
    for slot, (x, y, size) in enumerate(islands, 1):
        children.append(nums(slot, x, rounded(y - size / 2 - 40)))
    for slot, (x, y, size) in enumerate(islands, 1):
        children.append({"name": f"island{slot}", "pos": [x, rounded(y)],
                         "rect": {"w": size, "h": size}, "image": image(f"island{slot}", "#FFFFFF")})
    children.append({"name": "points", "rect": {"w": WIDTH, "h": HEIGHT},
                     "children": [point(i, x, y) for i, (x, y) in enumerate(path)]})
    buttons = [] if name == "final2" else [
        {"name": f"Button{slot}", "pos": [x, rounded(y)], "rect": {"w": size, "h": size},
         "button": {"interactable": True}}
        for slot, (x, y, size) in enumerate(islands, 1)]
    children.append({"name": "buttons", "active": False, "rect": {"w": WIDTH, "h": HEIGHT},
                     "children": buttons})
    return {"name": name, "rect": {"w": WIDTH, "h": HEIGHT}, "children": children}


def banded_islands(count):
    """One island a swing, centred in its band, opposite the swing's turn."""
    out = []
    for j in range(count):
        side = -1 if j % 2 == 0 else 1
        out.append((side * ISLAND_X, -HEIGHT / 2 + HEIGHT * (j + 0.5) / count, ISLAND_SIZE))
    return out


def final_part():
    # Island 24's steps swing once up the lower part; island 25 waits above with one point,
    # the top of the trail, at its shore.
    path = swing_points(12, 1, t_end=0.6)
    path.append((200.0, 200.0))
    islands = [(-ISLAND_X, -420, ISLAND_SIZE), (200, 480, 520)]
    return part("final2", islands, path)


def main():
    templates = {
        "part": part("part", banded_islands(3), swing_points(30, 3)),
        "twoislands": part("twoislands", banded_islands(2), swing_points(20, 2)),
        "final2": final_part(),
    }
    for name, tree in templates.items():
        (OUT / f"{name}.json").write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n",
                                          encoding="utf-8")


if __name__ == "__main__":
    main()
