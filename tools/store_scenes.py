#!/usr/bin/env python3
"""Writes the store scenes and their visit scripts from one table.

The nine stores share one layout (assets/resources/store/Layout.json) and one sound
manager (assets/resources/store/AudioManager.json); each store scene adds its own shelf,
prices, pictures, customer and level key. Every store gets a script under tests/scripts/
that plays one whole visit headless. Run from anywhere:

    python3 tools/store_scenes.py

and commit what it writes. The files are data: edit the table here, not the output.
"""

import json
import pathlib
import sys

from activities import ACTIVITIES, WAYS

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "music"))
from tunes import TUNES  # noqa: E402

# The sound manager's music tracks (tools/music/make_music.py renders them), by area.
TRACKS = [t["name"] for t in TUNES]


def area_music(track):
    """What starts the area's tune when its scene begins (the same tune goes on)."""
    return node("AreaMusic", None, [{"type": "AreaMusic", "BGM": TRACKS.index(track)}])

# The tree to write into (default: this one); CI passes a copy to compare with what is committed.
ROOT = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent

# ---- The stores ------------------------------------------------------------------------
# class and scene name, script stem, sign, colours (backdrop, floor), customer, the shelf
# (emoji, price), and the store's picture on its sign and its tile at Home.
STORES = [
    dict(cls="Beach", picture="🏖️", stem="beach", sign="Beach Wear", colors=("#bfe9ff", "#f3d9a4"), customer="👧",
         items=[("👙", 12), ("🩱", 25), ("🩳", 9), ("👒", 14), ("🕶️", 7), ("🩴", 5), ("👕", 10), ("🎽", 8)]),
    dict(cls="Candy", picture="🍭", stem="candy", sign="Candy Store", colors=("#ffd6ec", "#f7b2d0"), customer="🧒",
         items=[("🍭", 3), ("🍬", 2), ("🍫", 4), ("🧁", 6), ("🍩", 5), ("🍪", 3), ("🍰", 8), ("🍡", 4)]),
    dict(cls="DivaFashion", picture="👗", stem="diva_fashion", sign="Diva Fashion", colors=("#f3d1ff", "#c89be0"), customer="💃",
         items=[("👗", 30), ("👠", 24), ("💄", 11), ("👛", 16), ("💍", 28), ("👜", 21), ("🎀", 6), ("🧣", 13)]),
    dict(cls="DiyFashion", picture="🧵", stem="diy_fashion", sign="Do It Yourself", colors=("#fff2c4", "#e8cf8e"), customer="🧑",
         items=[("🧵", 4), ("🧶", 7), ("✂️", 9), ("🪡", 3), ("🪢", 5), ("📏", 6), ("🖌️", 8), ("🎨", 12)]),
    dict(cls="FabFashion", picture="👚", stem="fab_fashion", sign="Fab Fashion", colors=("#d7f5e9", "#9fd8c0"), customer="👩",
         items=[("👚", 15), ("👘", 27), ("🥻", 26), ("🧥", 22), ("👖", 18), ("🧤", 7), ("👢", 19), ("🎩", 11)]),
    dict(cls="Jwellery", picture="💍", stem="jwellery", sign="Jewellery", colors=("#e3e6ff", "#b3b8e8"), customer="👸",
         items=[("💍", 29), ("💎", 30), ("📿", 17), ("👑", 26), ("⌚", 20), ("🏅", 12), ("🔮", 15), ("🎗️", 6)]),
    dict(cls="Sass", picture="🕶️", stem="sass", sign="Sassy Wear", colors=("#ffe0cc", "#f2a97e"), customer="🙋",
         items=[("🕶️", 9), ("🧢", 8), ("👟", 23), ("🩳", 11), ("👖", 19), ("🧥", 25), ("🎒", 14), ("💅", 4)]),
    dict(cls="ShoeShop", picture="👠", stem="shoe_shop", sign="Shoe Shop", colors=("#e9e0d4", "#c9b49b"), customer="👱",
         items=[("👠", 22), ("👡", 16), ("👢", 27), ("👞", 21), ("👟", 18), ("🥿", 13), ("🩰", 17), ("🥾", 24)]),
    dict(cls="XmasDress", picture="🎄", stem="xmas_dress", sign="Christmas Dresses", colors=("#d8f0dc", "#f1f1f1"), customer="🤶",
         items=[("🎅", 26), ("🤶", 28), ("🧣", 9), ("🧤", 8), ("🎄", 15), ("🎁", 12), ("🔔", 5), ("❄️", 3)]),
]

NOTES = [1, 5, 10, 20]
# One currency: every note is a dollar note, the larger values drawn larger.
NOTE_SIZES = [(130, 84), (150, 96), (170, 110), (190, 122)]
NOTE_FAN = 70                                   # canvas units between fanned notes
NOTE_ROW, NOTE_ROW_STEP = 6, 70                 # notes a row, and canvas units between rows
TRAY_AT, TRAY_SIZE = [-20, -275], (560, 200)
COUNT_SLOTS, COUNT_STEP, COUNT_SIZE = 8, 52, 46  # the bag's count: two rows of four
BOUGHT = [1, 0]      # the visit buys item 1, then item 0
MISSED = 2           # and lets item 2 go far from the bag

# The view: 100 canvas units to a world unit, 1000 units tall; a 4:3 tablet shows x within
# ±667, 21:9 within ±1167. Every control a child needs stands within ±SAFE_X and above
# SAFE_BOTTOM, clear of a bottom banner (90 of 768 pixels at 4:3, about 117 units), and out
# of the settings button's corner (top right). Backdrops are FULL_W wide, past 21:9.
SAFE_X, SAFE_BOTTOM, FULL_W = 660, -375, 2700

# Shelf: items 250 canvas units apart; four stand in the shop window between its two walls,
# which carry the arrows and hide the items beyond them. The shelf scrolls until the last item
# stands where the fourth stands at the start.
ITEM_GAP, FIRST_X, SHELF_Y = 250, -375, 150
WINDOW = 530                            # the walls start at x = ±WINDOW
ARROW_X = 605

# Drop radii, in canvas units: of the bag, and of the cash machine. Each such target's picture
# lies within its radius, and a ring of that radius marks where to let go on the bag. The
# customer takes the bag anywhere on her picture. The behaviours get them from here, in world
# units (UNIT canvas units).
UNIT = 100
BAG_RADIUS = 200
MACHINE_RADIUS = 300

# The sound manager's clips (PlayAtOnce1 plays clips[n]); a missed drop plays "Miss".
CLIPS = ["Click", "Drop", "Reveal", "LevelFinished", "Miss"]
MISS_SND = CLIPS.index("Miss")
SETTINGS = "/Settings"                  # the scene's sound manager (from the settings popup)


def right_end(n):
    """The shelf's x at the right end of its scroll, with n items: the last stands where the
    fourth stood (half a step short, so that no step lands on the end itself)."""
    return min(0, -FIRST_X - (FIRST_X + ITEM_GAP * (n - 1)) + 5)


def level_key(store):
    return store["cls"] + "Level"


def rect(w, h):
    return {"type": "RectTransform", "sizeDelta": [w, h]}


def image(sprite, color=None, hit=True):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    if not hit:
        c["raycastTarget"] = False
    return c


def text(value, size, color="#4a2040"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color}


def node(name, pos=None, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = pos
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def picture(name, pos, size, sprite, hit=False, active=True, children=None, extra=None, color=None):
    comps = [rect(*size), image(sprite, color, hit=hit)] + (extra or [])
    return node(name, pos, comps, children, active)


def label(name, pos, size, value, font, color="#4a2040"):
    return node(name, pos, [rect(*size), text(value, font, color)])


def drag_events(target, begin, drag, end, dynamic=False):
    b = {"target": target, "operation": begin}
    if dynamic:
        b["dynamic"] = True
    return {"type": "EventTrigger", "beginDrag": [b], "drag": [{"target": target, "operation": drag}],
            "endDrag": [{"target": target, "operation": end}]}


def cue(operation="BtnClickSnd"):
    """A binding that plays one of the sound manager's cues."""
    return {"target": SETTINGS, "operation": operation}


def button(name, pos, size, color, icon, caption, operation=None, active=True, target="..", arg=None, extra=()):
    """A button a child reads by its picture; the word beside it is for the parent."""
    comps = [rect(*size), image("shape:roundrect", color), *extra]
    b = {"type": "Button", "onClick": [cue()]}
    if operation:
        b["onClick"].append({"target": target, "operation": operation})
        if arg is not None:
            b["onClick"][-1]["arg"] = arg
    comps.append(b)
    w, h = size
    return node(name, pos, comps, [
        picture("Icon", [-w / 2 + h / 2, 0], (h - 20, h - 20), icon),
        label("Label", [h / 2 - 5, 0], (w - h, h), caption, 40, "#ffffff")], active)


def ring(name, pos, radius, color="#ffffff90"):
    """Where to let go: a ring as wide as the target's drop radius."""
    return picture(name, pos, (2 * radius, 2 * radius), "shape:ring", color=color)


def stars(name):
    return node(name, [0, 0], [{"type": "ParticleSystem", "sprite": "shape:star", "color": [1, 0.85, 0.2, 1],
                                "lifetime": 0.8, "speed": 3, "size": 0.35, "burst": 30}])


# The customer is the dress-up's model in her own clothes (assets/model/body.json), her look the
# child's moved on by the store's place in STORES: the stores' customers take the looks in turn.
BODY = json.loads((ROOT / "assets/model/body.json").read_text())
CUSTOMER_SCALE = 0.6  # as tall as a person beside the counter; the bag lands anywhere on her picture


def customer_picture(name, key, box, tint=None, kind=None):
    """A picture of body.json over box [x, y, w, h] (model units), at the customer's scale."""
    png = BODY["pictures"][key]["png"].format(kind=kind or BODY["hair"]["kinds"][0])
    x, y, w, h = [v * CUSTOMER_SCALE for v in box]
    return picture(name, [x, y], (w, h), {"png": png, "size": [w, h]}, color=tint)


def face_units(box):
    f = BODY["face"]
    x, y, w, h = box
    return [f["at"][0] + x * f["scale"], f["at"][1] + y * f["scale"], w * f["scale"], h * f["scale"]]


def customer(pos, target=False):
    """The customer, a whole person, whose face smiles when she gets what she wished for; as a
    drop target (the bag let go on her picture), a pale plate behind her marks it."""
    w, h = BODY["box"][2] * CUSTOMER_SCALE, BODY["box"][3] * CUSTOMER_SCALE
    zone = [picture("Zone", [0, 0], (w, h), "shape:roundrect", color="#ffffff60")] if target else []
    tone, hair = next(iter(BODY["tones"].values())), next(iter(BODY["hair"]["colours"].values()))
    features = BODY["pictures"]["features"]
    mood_box = face_units(features["box"])
    cheer = BODY["pictures"]["cheer"]["png"]
    return picture("Customer", pos, (w, h), {"png": "sprites/clear.png", "size": [w, h]}, children=[
        *zone,
        customer_picture("Hair", "hair", BODY["face"]["box"], hair),
        customer_picture("HairLight", "hair-light", BODY["face"]["box"]),
        customer_picture("Body", "body", BODY["box"], tone),
        customer_picture("Outfit", "customer-outfit", BODY["box"]),
        customer_picture("Mood", "features", mood_box)],
        extra=[{"type": "CustomerMood", "face": "./Mood",
                "happy": {"png": cheer, "size": [mood_box[2] * CUSTOMER_SCALE, mood_box[3] * CUSTOMER_SCALE]}}])


def customer_look(shift):
    """The ModelLook of the store's two customers (in the shop and at the counter)."""
    kinds = BODY["hair"]["kinds"]
    parts = [p + "/" for p in ("Customer", "Billing/Customer")]
    return {"type": "ModelLook", "Tones": list(BODY["tones"].values()),
            "HairColours": list(BODY["hair"]["colours"].values()), "HairKinds": len(kinds),
            "SkinParts": [p + "Body" for p in parts], "HairParts": [p + "Hair" for p in parts],
            "KindParts": [p + q for p in parts for q in ("Hair", "HairLight")],
            "KindSprs": [{"png": BODY["pictures"][key]["png"].format(kind=k)}
                         for k in kinds for _ in parts for key in ("hair", "hair-light")],
            "Shift": shift}


# ---- The shared layout -------------------------------------------------------------------

def billing_panel():
    return node("Billing", [0, 0], None, [
        picture("Backdrop", [0, 0], (FULL_W, 1200), "shape:rect", hit=True),
        picture("Counter", [0, -330], (FULL_W, 220), "shape:rect", color="#d9a577"),
        label("Title", [0, 440], (900, 100), "Billing Counter", 64),
        picture("ItemsIcon", [-600, 330], (90, 90), "emoji:🛍️"),
        label("ItemsLabel", [-470, 390], (200, 50), "Items", 34),
        label("Items", [-470, 320], (200, 80), "0", 64),
        picture("TotalIcon", [-300, 330], (90, 90), "emoji:💵"),
        label("TotalLabel", [-160, 390], (220, 50), "Total", 34),
        label("Total", [-160, 320], (220, 80), "$0", 64),
        # The cash machine: a till with its screen and its note drawer.
        picture("Machine", [360, -40], (300, 260), "shape:roundrect", color="#7986cb", children=[
            picture("Screen", [0, 70], (220, 80), "shape:roundrect", color="#e8f5e9", children=[
                label("Dollar", [0, 0], (200, 80), "$", 60, "#2e7d32")]),
            picture("Slot", [0, -15], (200, 24), "shape:roundrect", color="#3949ab"),
            picture("Drawer", [0, -80], (120, 80), "emoji:💵")]),
        # Between the customer and the cash machine, under the bag, above the banner: wide and
        # tall enough for the most notes a visit can take (NOTE_ROW a row, two rows).
        picture("Tray", TRAY_AT, TRAY_SIZE, "shape:roundrect", color="#8ccf8c"),
        picture("Note", [0, 0], NOTE_SIZES[-1], "emoji:💵", hit=True, active=False,
                extra=[drag_events("..", "cashBeginDrag", "CashOnDrag", "DropCash", dynamic=True)]),
        picture("Printer", [520, 250], (220, 220), "emoji:🖨️", active=False, children=[
            node("Slot", [0, -140], None, [
                picture("Sticker", [0, 0], (160, 110), "emoji:🏷️", hit=True, children=[
                    label("Price", [0, -5], (160, 60), "$0", 30)],
                    extra=[{"type": "Animator", "defaultState": "Wobble", "states": {"Wobble": {
                        "length": 1, "loop": True, "keys": [{"time": 0, "rotationZ": -6},
                                                            {"time": 0.5, "rotationZ": 6},
                                                            {"time": 1, "rotationZ": -6}]}}},
                           drag_events("../../..", "beginDragSticker", "onDragSticker", "endDragSticker")])])]),
        node("HandMove", [520, 110]),
        node("CharStartPos", [-1400, -100]),
        node("CharStopPos", [-440, -100]),
        node("CharEndPos", [-1450, -100]),
        customer([-1400, -100], target=True),
        picture("BagCopy", [20, -70], (200, 200), "emoji:👗", active=False),
        picture("Bag", [20, -60], (220, 220), "emoji:🛍️", hit=True, children=[
            node("Contents", [0, -20], None, [node("Left", [-60, 0]), node("Right", [60, 0])]),
            picture("Label", [0, 50], (120, 80), "emoji:🏷️", active=False, children=[
                label("Price", [0, -5], (120, 50), "$0", 24)]),
        ], extra=[{"type": "CanvasGroup", "interactable": False, "blocksRaycasts": False},
                  drag_events("..", "beginDragBag", "onDragBag", "endDragBag")]),
        # Left of the cash machine, its words too.
        picture("Final", [-80, 150], (300, 300), "emoji:🎉", active=False, children=[
            picture("Tick", [-160, -200], (90, 90), "emoji:✅"),
            label("Text", [60, -200], (420, 100), "Well done!", 64)]),
        picture("Hand", [0, 0], (130, 130), "emoji:👆", active=False),
        stars("Stars"),
        # The visit is over: back to the start scene, straight through the engine.
        button("NextBtn", [500, -280], (250, 110), "#7cc36e", "emoji:➡️", "Next", active=False,
               operation="LoadLevel", target=".", arg="Home", extra=[{"type": "SwitchSceneOld"}]),
    ], active=False)


BILLING_FIELDS = {
    "type": "Billing", "parentObj": "Billing/Tray", "DuplicateItem": "Billing/Note",
    # Fanned so that a child can count them, each note's strip a finger wide.
    "fanStep": [NOTE_FAN, 0, 0],
    "fanPerRow": NOTE_ROW, "fanRowStep": [0, -NOTE_ROW_STEP, 0],
    "CharObj": "Billing/Customer", "CharStartPos": "Billing/CharStartPos", "CharStopPos": "Billing/CharStopPos",
    "machine": "Billing/Machine", "hand": "Billing/Hand", "printer": "Billing/Printer", "Bag1": "Billing/Bag",
    "sticker2": "Billing/Printer/Slot/Sticker", "sticker1": "Billing/Bag/Label", "HandMove": "Billing/HandMove",
    "CharEndPos": "Billing/CharEndPos", "StarPart": "Billing/Stars", "NextBtn": "Billing/NextBtn",
    "FinalPart": "Billing/Final", "TotalItemTxt": "Billing/Items", "TotalPriceTxt": "Billing/Total",
    "StickerTxt1": "Billing/Bag/Label/Price", "StickerTxt2": "Billing/Printer/Slot/Sticker/Price",
    "moneyVal": NOTES, "MoneySpr": [{"emoji": "💵", "size": list(size)} for size in NOTE_SIZES],
    "LevelName": "StoreLevel", "MissSnd": MISS_SND,
    "MachineRadius": MACHINE_RADIUS / UNIT, "BagRadius": BAG_RADIUS / UNIT,
}


def layout():
    arrow = lambda name, x, sprite, n, active: picture(  # noqa: E731
        name, [x, SHELF_Y], (100, 100), sprite, hit=True, active=active,
        extra=[{"type": "EventTrigger",
                "pointerDown": [cue(), {"target": "..", "operation": "MoveArrowClickFun", "arg": n}],
                "pointerUp": [{"target": "..", "operation": "MoveArrowClickUpFun"}]}])
    wall_w = FULL_W / 2 - WINDOW
    wall = lambda name, side: picture(  # noqa: E731
        name, [side * (WINDOW + wall_w / 2), SHELF_Y], (wall_w, 320), "shape:rect", hit=True)
    # The window's frame: a post at the inner edge of each wall.
    post = lambda name, side: picture(  # noqa: E731
        name, [side * (WINDOW + 12), SHELF_Y], (24, 320), "shape:rect", color="#b9835a")
    shop = node("Shop", [0, 0], None, [
        picture("Backdrop", [0, 0], (FULL_W, 1200), "shape:rect"),
        picture("Floor", [0, -380], (FULL_W, 340), "shape:rect"),
        picture("SignPicture", [-380, 440], (100, 100), "emoji:🛍️"),
        label("Sign", [0, 440], (760, 100), "Store", 64),
        picture("Board", [0, 55], (2 * WINDOW, 26), "shape:rect", color="#b9835a"),
        # Behind the items, in the shop window: a swipe here moves the shelf with the finger.
        picture("ShelfBack", [0, SHELF_Y - 25], (2 * WINDOW, 230), "shape:rect", hit=True, color="#ffffff00",
                extra=[drag_events("..", "OnSwipeBegin", "OnSwipe", "OnSwipeEnd")]),
        node("Shelf", [0, SHELF_Y]),
        node("LeftEndPos", [0, SHELF_Y]),
        node("RightEndPos", [-400, SHELF_Y]),
        # The shop window's walls: in front of the shelf, behind what is dragged.
        wall("LeftWall", -1),
        wall("RightWall", 1),
        post("LeftPost", -1),
        post("RightPost", 1),
        arrow("LeftArrow", -ARROW_X, "emoji:◀️", 1, False),
        arrow("RightArrow", ARROW_X, "emoji:▶️", 0, True),
        # She waits behind the counter, seen from the hips up, her head below the price tags.
        node("CharStartPos", [-1400, -272]),
        node("CharStopPos", [-480, -272]),
        node("CharEndPos", [-1450, -272]),
        customer([-1400, -272]),
        picture("Counter", [-470, -410], (380, 220), "shape:roundrect", color="#c98e5e"),
        # Below the price tags of the shelf (their bottom is at y = 10).
        picture("Wish", [-170, -110], (240, 200), "emoji:💭", hit=True, children=[
            picture("Option", [0, 10], (110, 110), "emoji:👗")],
            extra=[{"type": "Button", "onClick": [cue("RevealSnd"), {"target": "..", "operation": "ShowPopup"}]}]),
        ring("BagZone", [420, -175], BAG_RADIUS),
        picture("Bag", [420, -175], (220, 220), "emoji:🛍️", children=[
            node("Inside", [0, -40], None, [node("Left", [-60, 0]), node("Right", [60, 0])])]),
        picture("BagCopy", [420, -185], (200, 200), "emoji:👗", active=False),
        # What is in the bag, counted in pictures above it: one small picture an item.
        node("Count", [420, -10], None, [
            picture(str(k + 1), [COUNT_STEP * (k % 4 - 1.5), -COUNT_STEP * (k // 4)], (COUNT_SIZE, COUNT_SIZE),
                    "emoji:👗", active=False) for k in range(COUNT_SLOTS)]),
        stars("Stars"),
        button("BillingBtn", [90, -300], (250, 110), "#f48fb1", "emoji:💵", "Pay", operation="BillingBtnFun",
               active=False),
        billing_panel(),
        node("DragLayer", [0, 0]),
        # A child who stops is shown what is next (the shelf arrow, the next note), on top.
        node("IdleHint", [0, 0], [{"type": "IdleHint", "Hand": "IdleHint/Hand", "Scene": "/Shop"}],
             [picture("Hand", [0, 0], (130, 130), "emoji:👆", active=False)]),
    ])
    shop["scale"] = 0.01
    # The Billing behaviour's paths start at the layout's root.
    next(c for c in shop["children"] if c["name"] == "Billing")["components"] = [BILLING_FIELDS]
    return shop


def audio_manager():
    sources = [("bgmSrc", "Music", "MusicLoop"), ("btnClickSrc", "Click", "Click"),
               ("settingClickSrc", "SettingsClick", "SettingsClick"), ("revealSrc", "Reveal", "Reveal"),
               ("dropSrc", "Drop", "Drop"), ("levelFinishSrc", "LevelFinished", "LevelFinished"),
               ("particleSrc1", "Particle1", None), ("particleSrc2", "Particle2", None),
               ("specialSrc1", "Special1", None), ("specialSrc2", "Special2", None), ("LoopSnd", "Loop", None)]
    manager = {"type": "AudioManager"}
    children = []
    for field, child, clip in sources:
        manager[field] = "./" + child
        src = {"type": "AudioSource"}
        if clip:
            src["clip"] = clip
        if field == "bgmSrc":
            src.update(loop=True, playOnAwake=True, volume=0.5)
        children.append(node(child, None, [src]))
    manager.update(BGMClips=TRACKS, clips=CLIPS,
                   particleClips=["Reveal", "Drop"], BGMvolume=1, soundVolume=1)
    o = node("AudioManager", None, [manager], children)
    o["tag"] = "Audio"
    return o


# The sound manager's clips and the music are rendered by tools/music/make_music.py.


# ---- Scenes ------------------------------------------------------------------------------

def camera(color):
    return node("Main Camera", [0, 0, -100], [{"type": "Camera", "orthographicSize": 5, "backgroundColor": color}])


def settings():
    """The scene's settings manager for the cues, without the popup."""
    return node("Settings", None, [{"type": "SettingsManager"}])


# The settings popup (settings manager, its row of buttons and the parents' gate) of every
# playable scene, written by tools/menu_scenes.py.
SETTINGS_POPUP = {"template": "ui/SettingsPopup"}
def banner():
    """The scene's banner, at the bottom, from the mediation handler of the first scene."""
    return node("Banner", None, [{"type": "BannerActivate"}])


# The first scene's long-lived ad objects: the mediation handler (ad units of the SDK
# stand-in; no test buttons for a child) and the rewarded-video gateway.
ADS = node("Ads", None, [
    {"type": "MediationHandler", "ShowTestSuite": False, "Android_App_id": "fashion-street",
     "Android_Banner_id": "fashion-street/banner", "Android_Interstitial_id": "fashion-street/interstitial",
     "Android_RewardVideo_id": "fashion-street/rewarded"},
    {"type": "VideoAdHandler"},
])


def store_scene(s):
    n = len(s["items"])
    last_x = FIRST_X + ITEM_GAP * (n - 1)
    items = []
    for i, (emoji, _) in enumerate(s["items"]):
        items.append(node(str(i), [FIRST_X + ITEM_GAP * i, 0], [
            rect(170, 170), image("emoji:" + emoji), drag_events("../..", "OnBeginDrag", "OnDrag", "OnEndDrag",
                                                              dynamic=True)],
            [label("Tag", [0, -115], (170, 50), "", 40)]))
    pictures = ["emoji:" + e for e, _ in s["items"]]
    store = {
        "type": s["cls"],
        "RightEndPos": "RightEndPos", "LeftEndPos": "LeftEndPos", "ScrollBg": "Shelf",
        "RightArrow": "RightArrow", "LeftArrow": "LeftArrow", "ParentObj": "DragLayer", "popup": "Wish",
        "OptionImg": "Wish/Option", "BagHit": "Bag", "CountPics": "Count", "CharStartPos": "CharStartPos", "CharStopPos": "CharStopPos",
        "CharEndPos": "CharEndPos", "CharObj": "Customer", "BillingObj": "Billing", "StarPart": "Stars",
        "BillingBag": "Billing/Bag/Contents", "DuplicateObj": "BagCopy", "BillingDuplicate": "Billing/BagCopy",
        "BillingBtn": "BillingBtn",
        "PriceVal": [p for _, p in s["items"]],
        # A customer wishes only for what the shelf sells; one wish more than can be bought (the
        # first item again), so that every purchase has a next wish.
        "DressArr": list(range(n)) + [0],
        "DressSpr": pictures,
        "PriceTxt": ["Shelf/%d/Tag" % i for i in range(n)],
        "TotalPrice": 0,
        "MissSnd": MISS_SND,
        "DropRadius": BAG_RADIUS / UNIT,
    }
    back, floor = s["colors"]
    overrides = {
        "Backdrop": {"components": {"Image": {"color": back}}},
        "Floor": {"components": {"Image": {"color": floor}}},
        "Sign": {"components": {"Text": {"text": s["sign"]}}},
        # The store's picture just left of its name (about 18 units a letter at this size).
        "SignPicture": {"position": [-18 * len(s["sign"]) - 70, 440],
                        "components": {"Image": {"sprite": "emoji:" + s["picture"]}}},
        "LeftWall": {"components": {"Image": {"color": floor}}},
        "RightWall": {"components": {"Image": {"color": floor}}},
        "Billing/Backdrop": {"components": {"Image": {"color": back}}},
        "Wish/Option": {"components": {"Image": {"sprite": pictures[0]}}},
        "RightEndPos": {"position": [right_end(n), SHELF_Y]},
        "Billing": {"components": {"Billing": {"LevelName": level_key(s)}}},
    }
    return {"name": s["cls"], "objects": [
        camera(back),
        {"template": "store/Layout", "overrides": overrides,
         "add": {".": {"components": [store, customer_look(STORES.index(s))]}, "Shelf": {"children": items}}},
        SETTINGS_POPUP,
        {"template": "store/AudioManager"},
        area_music("MusicStore"),
        banner(),
    ]}


# ---- Home --------------------------------------------------------------------------------
# The other activities, in Home's right-hand column, with a tile colour each (in their order).
ACTIVITY_COLOURS = ["#ffd0e6", "#dff5e3", "#fde2ff", "#e3ecff", "#dff3ff", "#fff3d6"]

# Home's grid: three rows of three store tiles at the left, the activities in a column at the
# right, all between the title and the banner strip, within the 4:3 view.
HOME_TOP, HOME_BOTTOM = 350, -345
TILE_W, TILE_H, TILE_GAP = 300, 220, 17
COLUMN_W = 2 * SAFE_X - 3 * TILE_W - 3 * TILE_GAP


def home_scene():
    def through_loading_screen(scene):
        return [cue(), {"target": "/Switch", "operation": "LoadLevelWithLoadingScreenAndAd", "arg": scene}]

    def tile(name, pos, size, color, emoji, caption, font, picture_size, children=()):
        w, h = size
        return node(name, pos, [rect(w, h), image("shape:roundrect", color),
                                {"type": "Button", "onClick": through_loading_screen(name)}], [
            picture("Picture", [0, h / 2 - 15 - picture_size / 2], (picture_size, picture_size), "emoji:" + emoji),
            label("Name", [0, -h / 2 + 32], (w - 10, 50), caption, font), *children])

    stores = []
    for i, st in enumerate(STORES):
        row, col = divmod(i, 3)
        x = -SAFE_X + TILE_W / 2 + col * (TILE_W + TILE_GAP)
        y = HOME_TOP - TILE_H / 2 - row * (TILE_H + TILE_GAP)
        # A finished store (its level key is 1) shows a star in the tile's corner.
        star = picture("Star", [TILE_W / 2 - 42, TILE_H / 2 - 42], (76, 76), "emoji:⭐", active=False)
        t = tile(st["cls"], [x, y], (TILE_W, TILE_H), st["colors"][0], st["picture"], st["sign"], 30, 130, [star])
        t["components"].append({"type": "LevelDoneMark", "LevelName": level_key(st), "mark": "./Star"})
        stores.append(t)

    column_x = SAFE_X - COLUMN_W / 2
    gap = 12
    act_h = (HOME_TOP - HOME_BOTTOM - gap * (len(ACTIVITIES) - 1)) / len(ACTIVITIES)
    activities = []
    for i, ((scene, emoji, caption), color) in enumerate(zip(ACTIVITIES, ACTIVITY_COLOURS)):
        y = HOME_TOP - act_h / 2 - i * (act_h + gap)
        activities.append(node(scene, [column_x, y], [rect(COLUMN_W, act_h), image("shape:roundrect", color),
                                                      {"type": "Button", "onClick": through_loading_screen(scene)}], [
            picture("Picture", [-COLUMN_W / 2 + act_h / 2 + 5, 0], (act_h - 16, act_h - 16), "emoji:" + emoji),
            label("Name", [act_h / 2 + 5, 0], (COLUMN_W - act_h - 20, 50), caption, 28)]))

    def round_button(name, x, emoji, caption, components):
        return node(name, [x, 430], [rect(110, 110), image("shape:circle", "#ffffff"), *components], [
            picture("Icon", None, (82, 82), "emoji:" + emoji),
            label("Label", [0, -72], (150, 34), caption, 24)])

    menu = round_button("Menu", -600, WAYS["Menu"], "Menu", [{"type": "Button", "onClick": through_loading_screen("Menu")}])
    # More games leads out of the game: a parent's gate first.
    more = round_button("MoreGames", -470, WAYS["GrownUps"], "Grown-ups", [
        {"type": "Button", "onClick": [cue(), {"target": ".", "operation": "Ask"}]}, {"type": "MoreGamesManager"},
        {"type": "GatedButton", "gate": "/Settings/Gate", "onPassed": [{"target": ".", "operation": "MoreBtnClickFun"}]}])
    # The child's photos (tools/gallery_scenes.py).
    gallery = round_button("Gallery", 470, "🖼️", "Photos",
                           [{"type": "Button", "onClick": through_loading_screen("Gallery")}])
    return {"name": "Home", "objects": [
        camera("#fde2ef"),
        node("Canvas", None, None, [
            picture("Backdrop", None, (FULL_W, 1200), "shape:rect", color="#fde2ef"),
            label("Title", [40, 430], (900, 130), "Fashion Street", 90, "#c2185b"),
            node("Stores", None, None, stores),
            node("Play", None, None, activities),
            menu,
            more,
            gallery,
        ]) | {"scale": 0.01},
        node("Switch", None, [{"type": "SwitchScene"}]),
        SETTINGS_POPUP,
        {"template": "store/AudioManager"},
        area_music("MusicLoop"),
        banner(),
    ]}


def spin(seconds):
    return {"type": "Animator", "defaultState": "Spin", "states": {"Spin": {
        "length": seconds, "loop": True, "keys": [{"time": 0, "rotationZ": 0}, {"time": seconds / 2, "rotationZ": -180},
                                                   {"time": seconds, "rotationZ": -360}]}}}


def bounce():
    return {"type": "Animator", "defaultState": "Bounce", "states": {"Bounce": {
        "length": 0.8, "loop": True, "keys": [{"time": 0, "localScale": [1, 1, 1]},
                                               {"time": 0.4, "localScale": [1.12, 0.92, 1]},
                                               {"time": 0.8, "localScale": [1, 1, 1]}]}}}


def loading_screen():
    """The long-lived loading screen: its layers cover every aspect from 4:3 to 21:9 and take
    every press; the dress bounces and the bag spins while the bar fills."""
    full = (3000, 1300)
    fill = node("Fill", [-490, 0], [{"type": "RectTransform", "sizeDelta": [980, 50], "pivot": [0, 0.5]},
                                    {"type": "Image", "sprite": "shape:roundrect", "color": "#f06292",
                                     "fillAmount": 0, "raycastTarget": False}])
    bar = picture("Bar", [0, -300], (1000, 70), "shape:roundrect", color="#ffffff", children=[fill],
                  extra=[{"type": "LoadingProgressBar", "fill": "./Fill"}])
    # The bar stays over the black overlay after the background goes, so that it fills on to
    # the end of a load that took a frame or two.
    canvas = node("Canvas", None, None, [
        picture("BlackOverlay", None, full, "shape:rect", hit=True, active=False, color="#000000", children=[
            picture("Star", [0, 0], (120, 120), "emoji:⭐", extra=[spin(1.2)])]),
        picture("Background", None, full, "shape:rect", hit=True, active=False, color="#fde2ef", children=[
            picture("Picture", [0, 120], (360, 360), "emoji:👗", extra=[bounce()]),
            picture("Spinner", [300, 160], (150, 150), "emoji:🛍️", extra=[spin(1.5)]),
        ]),
        bar,
    ], active=False)
    return node("LoadingScreen", None, [{"type": "LoadingScreen", "_canvas": "./Canvas",
                                         "_blackOverlay": "./Canvas/BlackOverlay",
                                         "_background": "./Canvas/Background"}], [canvas]) | {"scale": 0.01}


def splash_scene():
    # The first scene holds what lives for the whole run and goes on to Home by itself, with
    # no interstitial at launch.
    return {"name": "Splash", "objects": [
        camera("#fde2ef"),
        node("Canvas", None, None, [
            label("Title", [0, 120], (1400, 160), "Fashion Street", 110, "#c2185b"),
            picture("Bags", [0, -140], (260, 260), "emoji:🛍️"),
        ]) | {"scale": 0.01},
        settings(),
        {"template": "store/AudioManager"},
        # The exit panel comes with the first scene and stays for the whole run.
        {"template": "ui/ExitPanel"},
        # The first-launch reminder and the launch reports: scheduled once per installation.
        node("Notifications", None, [
            {"type": "NotificationBridgeBase", "RepeatableNotification": {
                "Title": "Time to have some fun?", "Text": "Play now!", "AndroidTickerText": "Fashion Street",
                "Interval": "DAY"}},
            {"type": "NotificationToAnalytics"}]),
        {"template": "loading/LoadingScreen"},
        ADS,
        node("Switch", None, [{"type": "SwitchScene"}, {"type": "AutomaticSceneSwitch"}]),
    ]}


# ---- Visit scripts -------------------------------------------------------------------------

def notes_for(total):
    out = []
    for v in reversed(NOTES):
        while total >= v:
            out.append(v)
            total -= v
    return out


def visit_script(s):
    prices = [p for _, p in s["items"]]
    first, second = BOUGHT
    total1, total2 = prices[first], prices[first] + prices[second]
    notes = notes_for(total2)
    scroll_frames = int(abs(right_end(len(prices))) / 10) + 5
    lines = [
        "# One whole visit of the %s store, played headless." % s["sign"],
        "# Written by tools/store_scenes.py; edit the table there.",
        "load Splash",
        "frames 1",
        "load %s" % s["cls"],
        "frames 1",
        "expect-active Shop/Billing false",
        "expect-active Shop/BillingBtn false",
        "expect-active Shop/LeftArrow false",
        "",
        "# The customer walks in (2 s) and stops at the counter.",
        "wait 2.1",
        "",
        "# A child who has not touched for 5 s is shown the shelf arrow; a touch puts the hand away.",
        "expect-active Shop/IdleHint/Hand false",
        "wait 3",
        "expect-active Shop/IdleHint/Hand true",
        "",
        "# The shelf scrolls to its right end and back to its left end, 0.1 units a frame.",
        "press Shop/RightArrow",
        "expect-active Shop/IdleHint/Hand false",
        "frames %d" % scroll_frames,
        "expect-active Shop/RightArrow false",
        "expect-active Shop/LeftArrow true",
        "release Shop/RightArrow",
        "press Shop/LeftArrow",
        "frames %d" % scroll_frames,
        "expect-active Shop/LeftArrow false",
        "expect-active Shop/RightArrow true",
        "release Shop/LeftArrow",
        "expect-played-count 2 Click",
        "",
        "# Let go far from the bag: the item goes back to the shelf, nothing is bought.",
        "drag Shop/Shelf/%d by 0 -2.5" % MISSED,
        "expect-active Shop/Shelf/%d true" % MISSED,
        "expect-active Shop/BillingBtn false",
        "expect-played-count 1 Miss",
        "expect-played-count 0 Drop",
        "",
        "# Two items into the bag.",
        "drag Shop/Shelf/%d to Shop/Bag" % first,
        "expect-pref TotalPrice %d" % total1,
        "expect-pref TotalBuyDress 1",
        "expect-played Drop",
        "expect-active Shop/Shelf/%d false" % first,
        "expect-active Shop/BillingBtn true",
        "expect-sprite Shop/Count/1 emoji:%s" % s["items"][first][0],
        "expect-active Shop/Count/2 false",
        "drag Shop/Shelf/%d to Shop/Bag" % second,
        "expect-pref TotalPrice %d" % total2,
        "expect-pref TotalBuyDress 2",
        "# The bag's count in pictures: one an item, the item's own.",
        "expect-active Shop/Count/1 true",
        "expect-sprite Shop/Count/2 emoji:%s" % s["items"][second][0],
        "expect-active Shop/Count/2 true",
        "expect-active Shop/Count/3 false",
        "",
        "# The customer walks out (2 s) and the billing panel takes over.",
        "click Shop/BillingBtn",
        "expect-played-count 3 Click",
        "wait 2.1",
        "expect-log -----------------------Finish--------------------",
        "expect-active Shop/Billing true",
        "",
        "# The customer comes to the counter (2 s) and $%d is laid out as %s." % (
            total2, ", ".join(str(n) for n in notes)),
        "wait 2.1",
        "expect-active Shop/Billing/Hand true",
    ]
    for k in range(len(notes), 0, -1):
        lines.append('drag "Shop/Billing/Tray/Note %d" to Shop/Billing/Machine' % k)
        lines.append('expect-active "Shop/Billing/Tray/Note %d" false' % k)
        if k > 1:
            lines.append("expect-active Shop/Billing/Printer false")
        if k == len(notes) > 1:
            lines += ["# A pause at the counter: the hand shows the next note.",
                      "expect-active Shop/IdleHint/Hand false", "wait 5.1", "expect-active Shop/IdleHint/Hand true"]
    lines += [
        "expect-active Shop/Billing/Printer true",
        "",
        "# The sticker onto the bag, then the bag to the customer.",
        "drag Shop/Billing/Printer/Slot/Sticker to Shop/Billing/Bag",
        "expect-active Shop/Billing/Bag/Label true",
        "expect-played-count 4 Click",
        "expect-sprite Shop/Billing/Customer/Mood png:sprites/model/features.png",
        "drag Shop/Billing/Bag to Shop/Billing/Customer",
        "expect-played LevelFinished",
        "expect-sprite Shop/Billing/Customer/Mood png:sprites/model/cheer.png",
        "expect-active Shop/Billing/Final true",
        "expect-pref %s 1" % level_key(s),
        "expect-active Shop/Billing/NextBtn true",
        "wait 2.1",
        "",
        "# The next button leads back to the start scene, where the store's tile has its star.",
        "click Shop/Billing/NextBtn",
        "frames 1",
        "expect-scene Home",
        "expect-active Canvas/Stores/%s/Star true" % s["cls"],
        "expect-active Canvas/Stores/%s/Star false" % next(o["cls"] for o in STORES if o is not s),
        "",
    ]
    return "\n".join(lines)


def flow_script(s):
    """The game from its start: the splash goes on to Home by itself, and Home's button leads
    into the store through the loading screen, with an interstitial between load and reveal."""
    return "\n".join([
        "# The game's flow: Splash, Home, the %s store through the loading screen." % s["sign"],
        "# Written by tools/store_scenes.py; edit it there.",
        "load Splash",
        "expect-active LoadingScreen/Canvas false",
        "# An interstitial at the first change, as without a grace time or spacing.",
        "set-field LoadingScreen LoadingScreen.interstitialGraceSeconds 0",
        "set-field LoadingScreen LoadingScreen.interstitialSpacingSeconds 0",
        "wait 1.2",
        "expect-scene Home",
        "",
        "# The loading screen covers the change: a second, then the load, the ad, half a second.",
        "click Canvas/Stores/%s" % s["cls"],
        "expect-active LoadingScreen/Canvas/Background true",
        "expect-active LoadingScreen/Canvas/BlackOverlay true",
        "expect-scene Home",
        "wait 1.05",
        "expect-scene %s" % s["cls"],
        "expect-active LoadingScreen/Canvas/Background false",
        "expect-active LoadingScreen/Canvas/BlackOverlay true",
        "wait 1.0",
        "expect-active LoadingScreen/Canvas false",
        "expect-log HandleInterstitialOpened event received",
        "",
    ])


def pretty(value, indent=0, width=110):
    """JSON with every value that fits on one line kept on one line."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        inner = [pad + pretty(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(inner) + "\n" + " " * indent + "]"
    inner = [pad + json.dumps(k, ensure_ascii=False) + ": " + pretty(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(inner) + "\n" + " " * indent + "}"


def write(path, data):
    path = ROOT / path
    path.parent.mkdir(parents=True, exist_ok=True)
    text = data if isinstance(data, str) else pretty(data) + "\n"
    path.write_text(text, encoding="utf-8")


def main():
    write("assets/resources/store/Layout.json", layout())
    write("assets/resources/store/AudioManager.json", audio_manager())
    write("assets/resources/loading/LoadingScreen.json", loading_screen())
    write("assets/scenes/Splash.json", splash_scene())
    write("assets/scenes/Home.json", home_scene())
    for s in STORES:
        write("assets/scenes/%s.json" % s["cls"], store_scene(s))
        write("tests/scripts/%s_visit.txt" % s["stem"], visit_script(s))
    write("tests/scripts/game_flow.txt", flow_script(STORES[0]))


if __name__ == "__main__":
    main()
