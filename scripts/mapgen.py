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

The checks at the end keep the map readable: no cloud over an island or its label, and the pin,
standing on any point, clear of every island's number and name. The labels are dark on a pale
plate, so they read on every part's gradient; the parts' gradients meet colour to colour, so
nothing is drawn where two parts join.
"""

import json
import math
import pathlib

WIDTH, HEIGHT = 1080, 1920
SWING = 300          # how far the trail swings left and right of the middle
ISLAND_X = 260       # islands stand on the side the trail swings away from
ISLAND_SIZE = 380
POINT_SIZE = 56
LABEL_W, LABEL_H = 340, 160      # the plate under an island's number and name
CLOUD_W, CLOUD_H = 460, 170
PIN_W, PIN_H = 90, 120           # assets/templates/islandarea/pin.json, standing on its point
INK = "#1B3B5A"
# The bottom part's own background: from the pale pink of the map's foot up to the cyan that
# the part above starts with (IslandManager's custom4 and custom1).
FIRST_GRADIENT = [[0.1215686, 0.8745099, 1, 1], [1, 0.7688679, 0.8043507, 1]]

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
    return {"name": name, "pos": [0, y], "rect": {"w": LABEL_W - 24, "h": size + 12},
            "text": {"value": "", "size": size, "color": INK, "bold": bold,
                     "align": "center"}}


def nums(slot, x, y):
    plate = {"name": "plate", "rect": {"w": LABEL_W, "h": LABEL_H},
             "image": {"color": "#FFFFFFD9", "picture": "ui.round", "raycastTarget": False}}
    return {"name": f"nums{slot}", "pos": [x, y], "rect": {"w": LABEL_W, "h": LABEL_H},
            "children": [plate,
                         label("islandnumtext", 44, 60, True),
                         label("island1nametext1", -12, 40, True),
                         label("island1nametext2", -52, 32, False)]}


def box(x, y, w, h):
    return (x - w / 2, y - h / 2, x + w / 2, y + h / 2)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def label_x(x):
    # A little towards the map's edge, away from the trail that swings past the island.
    return x + (20 if x > 0 else -20 if x < 0 else 0)


def label_y(y, size, above=False):
    # Just under the island, over the margin of sea its picture keeps (drawn after it); above
    # it where the trail ends below it.
    if above:
        return rounded(y + size / 2 + LABEL_H / 2 - 10)
    return rounded(y - size / 2 - 20)


def spread(islands):
    """(x, y, size, label above) of each island; the last is False unless given."""
    return [(i[0], i[1], i[2], i[3] if len(i) > 3 else False) for i in islands]


def clear_spots(islands, path, count):
    """`count` cloud places clear of every island, label and step point, far from each other."""
    taken = []
    for x, y, size, above in spread(islands):
        # The drawn island is smaller than its square: it keeps a margin of sea all round.
        taken.append(box(x, y, size * 0.85, size * 0.7))
        taken.append(box(label_x(x), label_y(y, size, above), LABEL_W, LABEL_H))
    taken += [box(x, y, POINT_SIZE + 20, POINT_SIZE + 20) for x, y in path]
    spots = []
    for gy in range(-HEIGHT // 2 + 120, HEIGHT // 2 - 120, 20):
        for gx in range(-WIDTH // 2 + 40, WIDTH // 2 - 40, 20):
            b = box(gx, gy, CLOUD_W, CLOUD_H)
            if any(overlap(b, t) for t in taken):
                continue
            spots.append((gx, gy))
    chosen = []
    for _ in range(count):
        if not spots:
            raise SystemExit("mapgen: no room for a cloud clear of the islands")
        # The spot farthest from the clouds chosen so far (and, first, nearest the middle row).
        def score(p):
            if not chosen:
                return -abs(p[1])
            return min((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 for q in chosen)
        best = max(spots, key=score)
        chosen.append(best)
        spots = [p for p in spots if not overlap(box(*p, CLOUD_W, CLOUD_H),
                                                 box(*best, CLOUD_W, CLOUD_H))]
    return chosen


def check_pin(name, islands, path):
    for i, (px, py) in enumerate(path):
        pin = box(px, py + PIN_H / 2, PIN_W, PIN_H)
        for x, y, size, above in spread(islands):
            plate = box(label_x(x), label_y(y, size, above), LABEL_W, LABEL_H)
            if overlap(pin, plate):
                raise SystemExit(f"mapgen: {name}: the pin on point {i} hides a label")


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
    check_pin(name, islands, path)
    spots = clear_spots(islands, path, 2)
    bg = image(color="#FFFFFF")
    if name == "part":
        bg["gradient"] = FIRST_GRADIENT
    children = [
        {"name": "bg", "rect": {"w": WIDTH, "h": HEIGHT}, "image": bg},
        # The parts' gradients meet colour to colour; a band of surf over the join only
        # drew the seam it was meant to hide.
        {"name": "bg2", "active": False, "pos": [0, -HEIGHT / 2 + 60],
         "rect": {"w": WIDTH, "h": 120}, "image": image("seam", [1, 1, 1, 0.6])},
        {"name": "clouds", "pos": list(spots[0]), "rect": {"w": CLOUD_W, "h": CLOUD_H},
         "image": image("clouds", "#FFFFFF")},
        {"name": "clouds2", "pos": list(spots[1]), "rect": {"w": CLOUD_W, "h": CLOUD_H},
         "image": image("clouds2", "#FFFFFF")},
    ]
    # One of the two shows: IslandManager picks on the middle parts; the bottom and the top
    # part keep the first.
    children[3]["active"] = False
    for slot, (x, y, size, _) in enumerate(spread(islands), 1):
        children.append({"name": f"island{slot}", "pos": [x, rounded(y)],
                         "rect": {"w": size, "h": size}, "image": image(f"island{slot}", "#FFFFFF")})
    for slot, (x, y, size, above) in enumerate(spread(islands), 1):
        children.append(nums(slot, label_x(x), label_y(y, size, above)))
    children.append({"name": "points", "rect": {"w": WIDTH, "h": HEIGHT},
                     "children": [point(i, x, y) for i, (x, y) in enumerate(path)]})
    buttons = [] if name == "final2" else [
        {"name": f"Button{slot}", "pos": [x, rounded(y)], "rect": {"w": size, "h": size},
         "button": {"interactable": True}}
        for slot, (x, y, size, _) in enumerate(spread(islands), 1)]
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
    # Island 25's name stands above it: its shore point, where the pin ends, is below.
    islands = [(-ISLAND_X, -420, ISLAND_SIZE), (200, 420, 520, True)]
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
