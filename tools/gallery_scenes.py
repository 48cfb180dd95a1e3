#!/usr/bin/env python3
"""Writes the gallery scene (assets/scenes/Gallery.json): the photos the child took with the
camera button at the end of a dress-up, make-over or spa, newest first, six to a page; a tap on
one shows it large until the close button (or a tap beside it); a parent removes one behind the
parents' gate of the settings popup. Run from anywhere:

    python3 tools/gallery_scenes.py

and commit what it writes. The camera button itself is placed by tools/play_scenes.py
(photo_button); the way here is a button in Menu (tools/menu_scenes.py).

Every control stands within x = ±667 canvas units (the 4:3 view) and above y = −390, clear of
a banner at the bottom. No control needs reading; words are for the parents.
"""

from activities import WAYS
from menu_scenes import POPUP, round_button
from play_scenes import canvas, camera, click_sound, dump, label, node, picture, rect, image, write, with_clicks

BACKDROP = "#fde2ef"
COLS, ROWS = 3, 2
TILE = (340, 360)     # a tile's card, canvas units
STEP = (390, 375)     # from one tile's middle to the next
TOP_ROW = 185         # the middle of the first row
PICTURE_BOX = (300, 300)
GATE = "/Settings/Gate"
# One photo large, over the page: its card inside the 4:3 view and above a banner, the close
# button at its corner.
VIEWER_CARD = (1000, 800)
VIEWER_AT = (0, 60)
VIEWER_BOX = (840, 660)


def tile_at(i):
    col, row = i % COLS, i // COLS
    return ((col - (COLS - 1) / 2) * STEP[0], TOP_ROW - row * STEP[1])


def tile(i):
    """A card with the photo and, at its corner, the parents' remove button."""
    remove = node("Remove", (TILE[0] / 2 - 40, TILE[1] / 2 - 40),
                  [rect(90, 90), image("shape:circle", "#ffffff"),
                   {"type": "Button", "onClick": [click_sound(), {"target": ".", "operation": "Ask"}]},
                   {"type": "GatedButton", "gate": GATE,
                    "onPassed": [{"target": "/Game", "operation": "RemovePhoto", "arg": i}]}],
                  [picture("Icon", (0, 0), "🗑️", 62)])
    # A tap on the card shows its photo large (the gallery plays the click itself).
    return node("Tile%d" % i, tile_at(i), [rect(*TILE), image("shape:roundrect", "#ffffff"),
                                           {"type": "Button", "onClick": [{"target": "/Game", "operation": "OpenPhoto",
                                                                           "arg": i}]}],
                [node("Picture", (0, -12), [rect(*PICTURE_BOX), image("shape:rect", hit=False)]), remove],
                active=False)


def viewer():
    """The photo large: a shade that takes every touch (a tap on it goes back to the page), the
    card with the picture, and the close button."""
    w, h = VIEWER_CARD
    close = round_button("Close", (w / 2 - 50, h / 2 - 50), 110, "#ef5350", "✖️", "/Game", "ClosePhoto")
    card = node("Card", VIEWER_AT, [rect(w, h), image("shape:roundrect", "#ffffff")],
                [node("Picture", (0, -40), [rect(*VIEWER_BOX), image("shape:rect", hit=False)]), close])
    shade = node("Shade", None, [rect(2800, 1400), image("shape:rect", [0.2, 0.1, 0.2, 0.6]),
                                 {"type": "Button", "onClick": [{"target": "/Game", "operation": "ClosePhoto"}]}])
    return node("Viewer", None, None, [shade, card], active=False)


def gallery_scene():
    tiles = [tile(i) for i in range(COLS * ROWS)]
    arrow_x = 620
    items = [
        node("Backdrop", None, [rect(2800, 1400), image("shape:rect", BACKDROP, False)]),
        picture("Title", (-100, 440), "🖼️", 110),
        label("Words", (70, 440), 230, 70, "Photos", 48, "#c2185b"),
        label("Page", (430, 440), 160, 60, "", 36, "#c2185b"),
        with_clicks(round_button("Home", (-600, 430), 110, "#ffffff", WAYS["Home"], "/Switch", "LoadLevel", "Home")),
        with_clicks(round_button("Menu", (-470, 430), 110, "#ffffff", WAYS["Menu"], "/Switch", "LoadLevel", "Menu")),
        node("Tiles", None, None, tiles),
        with_clicks(round_button("Prev", (-arrow_x, 0), 90, "#f48fb1", "◀️", "/Game", "PrevPage")),
        with_clicks(round_button("Next", (arrow_x, 0), 90, "#f48fb1", "▶️", "/Game", "NextPage")),
        node("Empty", (0, 20), None, [picture("Camera", (0, 60), "📷", 260),
                                      label("Words", (0, -140), 700, 70, "No photos yet", 48, "#c2185b")],
             active=False),
        viewer(),
    ]
    game = {"type": "Gallery",
            "Tiles": ["Canvas/Tiles/Tile%d" % i for i in range(len(tiles))],
            "Pictures": ["Canvas/Tiles/Tile%d/Picture" % i for i in range(len(tiles))],
            "PictureBox": list(PICTURE_BOX),
            "PrevBtn": "Canvas/Prev", "NextBtn": "Canvas/Next", "Empty": "Canvas/Empty", "PageText": "Canvas/Page",
            "Viewer": "Canvas/Viewer", "ViewerPicture": "Canvas/Viewer/Card/Picture", "ViewerBox": list(VIEWER_BOX)}
    return {"name": "Gallery", "objects": [
        camera(BACKDROP),
        node("Game", None, [game]),
        canvas(items),
        node("Switch", None, [{"type": "SwitchSceneOld"}]),
        {"template": POPUP},
        {"template": "store/AudioManager"},
    ]}


def main():
    write("assets/scenes/Gallery.json", dump(gallery_scene()))


if __name__ == "__main__":
    main()
