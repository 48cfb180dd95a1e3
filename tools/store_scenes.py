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

# The tree to write into (default: this one); CI passes a copy to compare with what is committed.
ROOT = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent

# ---- The stores ------------------------------------------------------------------------
# class and scene name, script stem, sign, colours (backdrop, floor), customer, the shelf
# (emoji, price) and one more option picture besides the shelf's.
STORES = [
    dict(cls="Beach", stem="beach", sign="Beach Wear", colors=("#bfe9ff", "#f3d9a4"), customer="👧",
         items=[("👙", 12), ("🩱", 25), ("🩳", 9), ("👒", 14), ("🕶️", 7), ("🩴", 5), ("👕", 10), ("🎽", 8)],
         extra="🌂"),
    dict(cls="Candy", stem="candy", sign="Candy Store", colors=("#ffd6ec", "#f7b2d0"), customer="🧒",
         items=[("🍭", 3), ("🍬", 2), ("🍫", 4), ("🧁", 6), ("🍩", 5), ("🍪", 3), ("🍰", 8), ("🍡", 4)],
         extra="🍦"),
    dict(cls="DivaFashion", stem="diva_fashion", sign="Diva Fashion", colors=("#f3d1ff", "#c89be0"), customer="💃",
         items=[("👗", 30), ("👠", 24), ("💄", 11), ("👛", 16), ("💍", 28), ("👜", 21), ("🎀", 6), ("🧣", 13)],
         extra="👑"),
    dict(cls="DiyFashion", stem="diy_fashion", sign="Do It Yourself", colors=("#fff2c4", "#e8cf8e"), customer="🧑",
         items=[("🧵", 4), ("🧶", 7), ("✂️", 9), ("🪡", 3), ("🪢", 5), ("📏", 6), ("🖌️", 8), ("🎨", 12)],
         extra="🧷"),
    dict(cls="FabFashion", stem="fab_fashion", sign="Fab Fashion", colors=("#d7f5e9", "#9fd8c0"), customer="👩",
         items=[("👚", 15), ("👘", 27), ("🥻", 26), ("🧥", 22), ("👖", 18), ("🧤", 7), ("👢", 19), ("🎩", 11)],
         extra="👒"),
    dict(cls="Jwellery", stem="jwellery", sign="Jewellery", colors=("#e3e6ff", "#b3b8e8"), customer="👸",
         items=[("💍", 29), ("💎", 30), ("📿", 17), ("👑", 26), ("⌚", 20), ("🏅", 12), ("🔮", 15), ("🎗️", 6)],
         extra="💠"),
    dict(cls="Sass", stem="sass", sign="Sassy Wear", colors=("#ffe0cc", "#f2a97e"), customer="🙋",
         items=[("🕶️", 9), ("🧢", 8), ("👟", 23), ("🩳", 11), ("👖", 19), ("🧥", 25), ("🎒", 14), ("💅", 4)],
         extra="👛"),
    dict(cls="ShoeShop", stem="shoe_shop", sign="Shoe Shop", colors=("#e9e0d4", "#c9b49b"), customer="👱",
         items=[("👠", 22), ("👡", 16), ("👢", 27), ("👞", 21), ("👟", 18), ("🥿", 13), ("🩰", 17), ("🥾", 24)],
         extra="🩴"),
    dict(cls="XmasDress", stem="xmas_dress", sign="Christmas Dresses", colors=("#d8f0dc", "#f1f1f1"), customer="🤶",
         items=[("🎅", 26), ("🤶", 28), ("🧣", 9), ("🧤", 8), ("🎄", 15), ("🎁", 12), ("🔔", 5), ("❄️", 3)],
         extra="⛄"),
]

NOTES = [1, 5, 10, 20]
NOTE_PICTURES = ["💴", "💶", "💷", "💵"]
BOUGHT = [1, 0]      # the visit buys item 1, then item 0
MISSED = 2           # and lets item 2 go far from the bag

# Shelf: items 250 canvas units apart from x = −470; the shelf scrolls until the last item
# stands at x = 470, between the arrows.
ITEM_GAP, FIRST_X, SHELF_Y = 250, -470, 150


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


def button(name, pos, size, color, caption, operation=None, active=True, target="..", arg=None, extra=()):
    comps = [rect(*size), image("shape:roundrect", color), *extra]
    b = {"type": "Button"}
    if operation:
        b["onClick"] = [{"target": target, "operation": operation}]
        if arg is not None:
            b["onClick"][0]["arg"] = arg
    comps.append(b)
    return node(name, pos, comps, [label("Label", [0, 0], size, caption, 44, "#ffffff")], active)


def stars(name):
    return node(name, [0, 0], [{"type": "ParticleSystem", "sprite": "shape:star", "color": [1, 0.85, 0.2, 1],
                                "lifetime": 0.8, "speed": 3, "size": 0.35, "burst": 30}])


# ---- The shared layout -------------------------------------------------------------------
# Everything a child must reach stands within x = ±667 canvas units, the view of a 4:3 tablet
# (the arrows reach a little past it, between the items when the shelf is at either end).

def billing_panel():
    note_size = [170, 110]
    return node("Billing", [0, 0], None, [
        picture("Backdrop", [0, 0], (2000, 1100), "shape:rect", hit=True),
        label("Title", [0, 440], (1200, 100), "Billing Counter", 64),
        label("ItemsLabel", [-500, 330], (300, 60), "Items", 40),
        label("Items", [-500, 260], (300, 80), "0", 64),
        label("TotalLabel", [-180, 330], (300, 60), "Total", 40),
        label("Total", [-180, 260], (300, 80), "$0", 64),
        picture("Counter", [0, -330], (1600, 200), "shape:roundrect", color="#d9a577"),
        picture("Machine", [350, -120], (260, 260), "emoji:🏧"),
        picture("Tray", [-350, -330], (320, 150), "shape:roundrect", color="#8ccf8c"),
        picture("Note", [0, 0], note_size, "emoji:💵", hit=True, active=False,
                extra=[drag_events("..", "cashBeginDrag", "CashOnDrag", "DropCash", dynamic=True)]),
        picture("Printer", [520, 180], (240, 240), "emoji:🖨️", active=False, children=[
            node("Slot", [0, -150], None, [
                picture("Sticker", [0, 0], (160, 110), "emoji:🏷️", hit=True, children=[
                    label("Price", [0, -5], (160, 60), "$0", 30)],
                    extra=[{"type": "Animator", "defaultState": "Wobble", "states": {"Wobble": {
                        "length": 1, "loop": True, "keys": [{"time": 0, "rotationZ": -6},
                                                            {"time": 0.5, "rotationZ": 6},
                                                            {"time": 1, "rotationZ": -6}]}}},
                           drag_events("../../..", "beginDragSticker", "onDragSticker", "endDragSticker")])])]),
        node("HandMove", [520, 30]),
        picture("BagCopy", [0, -200], (200, 200), "emoji:👗", active=False),
        picture("Bag", [0, -180], (240, 240), "emoji:🛍️", hit=True, children=[
            node("Contents", [0, -20], None, [node("Left", [-60, 0]), node("Right", [60, 0])]),
            picture("Label", [0, 50], (120, 80), "emoji:🏷️", active=False, children=[
                label("Price", [0, -5], (120, 50), "$0", 24)]),
        ], extra=[{"type": "CanvasGroup", "interactable": False, "blocksRaycasts": False},
                  drag_events("..", "beginDragBag", "onDragBag", "endDragBag")]),
        node("CharStartPos", [-1100, -120]),
        node("CharStopPos", [-500, -120]),
        node("CharEndPos", [-1150, -120]),
        picture("Customer", [-1100, -120], (240, 280), "emoji:👧"),
        picture("Final", [0, 120], (320, 320), "emoji:🎉", active=False, children=[
            label("Text", [0, -200], (800, 100), "Well done!", 72)]),
        picture("Hand", [0, 0], (130, 130), "emoji:👆", active=False),
        stars("Stars"),
        # The visit is over: back to the start scene, straight through the engine.
        button("NextBtn", [520, -340], (240, 110), "#7cc36e", "Next", active=False, operation="LoadLevel",
               target=".", arg="Home", extra=[{"type": "SwitchSceneOld"}]),
    ], active=False)


BILLING_FIELDS = {
    "type": "Billing", "parentObj": "Billing/Tray", "DuplicateItem": "Billing/Note",
    "CharObj": "Billing/Customer", "CharStartPos": "Billing/CharStartPos", "CharStopPos": "Billing/CharStopPos",
    "machine": "Billing/Machine", "hand": "Billing/Hand", "printer": "Billing/Printer", "Bag1": "Billing/Bag",
    "sticker2": "Billing/Printer/Slot/Sticker", "sticker1": "Billing/Bag/Label", "HandMove": "Billing/HandMove",
    "CharEndPos": "Billing/CharEndPos", "StarPart": "Billing/Stars", "NextBtn": "Billing/NextBtn",
    "FinalPart": "Billing/Final", "TotalItemTxt": "Billing/Items", "TotalPriceTxt": "Billing/Total",
    "StickerTxt1": "Billing/Bag/Label/Price", "StickerTxt2": "Billing/Printer/Slot/Sticker/Price",
    "moneyVal": NOTES, "MoneySpr": [{"emoji": e, "size": [170, 110]} for e in NOTE_PICTURES],
    "LevelName": "StoreLevel",
}


def layout():
    arrow = lambda name, x, sprite, n, active: picture(  # noqa: E731
        name, [x, SHELF_Y], (100, 100), sprite, hit=True, active=active,
        extra=[{"type": "EventTrigger",
                "pointerDown": [{"target": "..", "operation": "MoveArrowClickFun", "arg": n}],
                "pointerUp": [{"target": "..", "operation": "MoveArrowClickUpFun"}]}])
    shop = node("Shop", [0, 0], None, [
        picture("Backdrop", [0, 0], (2000, 1100), "shape:rect"),
        picture("Floor", [0, -380], (2000, 340), "shape:rect"),
        label("Sign", [0, 440], (1400, 100), "Store", 70),
        picture("Board", [0, 55], (1800, 26), "shape:rect", color="#b9835a"),
        node("Shelf", [0, SHELF_Y]),
        node("LeftEndPos", [0, SHELF_Y]),
        node("RightEndPos", [-400, SHELF_Y]),
        arrow("LeftArrow", -640, "emoji:◀️", 1, False),
        arrow("RightArrow", 640, "emoji:▶️", 0, True),
        node("CharStartPos", [-1100, -250]),
        node("CharStopPos", [-520, -250]),
        node("CharEndPos", [-1150, -250]),
        picture("Customer", [-1100, -250], (240, 280), "emoji:👧"),
        picture("Counter", [-520, -410], (600, 140), "shape:roundrect", color="#c98e5e"),
        picture("Wish", [-230, -110], (240, 200), "emoji:💭", hit=True, children=[
            picture("Option", [0, 10], (110, 110), "emoji:👗")],
            extra=[{"type": "Button", "onClick": [{"target": "..", "operation": "ShowPopup"}]}]),
        picture("Bag", [480, -250], (240, 240), "emoji:🛍️", children=[
            node("Inside", [0, -40], None, [node("Left", [-70, 0]), node("Right", [70, 0])])]),
        picture("BagCopy", [480, -260], (200, 200), "emoji:👗", active=False),
        stars("Stars"),
        button("BillingBtn", [520, -330], (240, 110), "#f48fb1", "Pay", operation="BillingBtnFun", active=False),
        billing_panel(),
        node("DragLayer", [0, 0]),
    ])
    shop["scale"] = 0.01
    # The Billing behaviour's paths start at the layout's root.
    shop["children"][-2]["components"] = [BILLING_FIELDS]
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
    manager.update(BGMClips=["MusicLoop"], clips=["Click", "Drop", "Reveal", "LevelFinished"],
                   particleClips=["Reveal", "Drop"], BGMvolume=1, soundVolume=1)
    o = node("AudioManager", None, [manager], children)
    o["tag"] = "Audio"
    return o


SOUNDS = {
    "Click": {"length": 0.08, "wave": "square", "frequency": 880, "volume": 0.5},
    "SettingsClick": {"length": 0.12, "wave": "triangle", "notes": [990, 1320], "volume": 0.5},
    "Drop": {"length": 0.25, "wave": "sine", "frequency": 660, "slide": -900, "volume": 0.8},
    "Reveal": {"length": 0.5, "wave": "triangle", "frequency": 440, "slide": 1200, "volume": 0.6},
    "LevelFinished": {"length": 1.2, "wave": "triangle", "notes": [523, 659, 784, 1047, 784, 1047], "volume": 0.8},
    "MusicLoop": {"length": 8, "wave": "triangle", "volume": 0.35,
                  "notes": [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 659, 587]},
}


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
    pictures = ["emoji:" + e for e, _ in s["items"]] + ["emoji:" + s["extra"]]
    store = {
        "type": s["cls"],
        "RightEndPos": "RightEndPos", "LeftEndPos": "LeftEndPos", "ScrollBg": "Shelf",
        "RightArrow": "RightArrow", "LeftArrow": "LeftArrow", "ParentObj": "DragLayer", "popup": "Wish",
        "OptionImg": "Wish/Option", "BagHit": "Bag", "CharStartPos": "CharStartPos", "CharStopPos": "CharStopPos",
        "CharEndPos": "CharEndPos", "CharObj": "Customer", "BillingObj": "Billing", "StarPart": "Stars",
        "BillingBag": "Billing/Bag/Contents", "DuplicateObj": "BagCopy", "BillingDuplicate": "Billing/BagCopy",
        "BillingBtn": "BillingBtn",
        "PriceVal": [p for _, p in s["items"]],
        # More option pictures than can be bought, so that every purchase has a next wish.
        "DressArr": list(range(len(pictures))),
        "DressSpr": pictures,
        "PriceTxt": ["Shelf/%d/Tag" % i for i in range(n)],
        "TotalPrice": 0,
    }
    back, floor = s["colors"]
    customer = {"components": {"Image": {"sprite": "emoji:" + s["customer"]}}}
    overrides = {
        "Backdrop": {"components": {"Image": {"color": back}}},
        "Floor": {"components": {"Image": {"color": floor}}},
        "Sign": {"components": {"Text": {"text": s["sign"]}}},
        "Customer": customer,
        "Billing/Customer": customer,
        "Billing/Backdrop": {"components": {"Image": {"color": back}}},
        "Wish/Option": {"components": {"Image": {"sprite": pictures[0]}}},
        "RightEndPos": {"position": [min(0, -FIRST_X - last_x), SHELF_Y]},
        "Billing": {"components": {"Billing": {"LevelName": level_key(s)}}},
    }
    return {"name": s["cls"], "objects": [
        camera(back),
        {"template": "store/Layout", "overrides": overrides,
         "add": {".": {"components": [store]}, "Shelf": {"children": items}}},
        SETTINGS_POPUP,
        {"template": "store/AudioManager"},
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
    canvas = node("Canvas", None, None, [
        picture("BlackOverlay", None, full, "shape:rect", hit=True, active=False, color="#000000", children=[
            picture("Star", [0, 0], (120, 120), "emoji:⭐", extra=[spin(1.2)])]),
        picture("Background", None, full, "shape:rect", hit=True, active=False, color="#fde2ef", children=[
            picture("Picture", [0, 120], (360, 360), "emoji:👗", extra=[bounce()]),
            picture("Spinner", [300, 160], (150, 150), "emoji:🛍️", extra=[spin(1.5)]),
            bar,
        ]),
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
    scroll_frames = int(abs(min(0, -FIRST_X - (FIRST_X + ITEM_GAP * (len(prices) - 1)))) / 10) + 5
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
        "# The shelf scrolls to its right end and back to its left end, 0.1 units a frame.",
        "press Shop/RightArrow",
        "frames %d" % scroll_frames,
        "expect-active Shop/RightArrow false",
        "expect-active Shop/LeftArrow true",
        "release Shop/RightArrow",
        "press Shop/LeftArrow",
        "frames %d" % scroll_frames,
        "expect-active Shop/LeftArrow false",
        "expect-active Shop/RightArrow true",
        "release Shop/LeftArrow",
        "",
        "# Let go far from the bag: the item goes back to the shelf, nothing is bought.",
        "drag Shop/Shelf/%d by 0 -2.5" % MISSED,
        "expect-active Shop/Shelf/%d true" % MISSED,
        "expect-active Shop/BillingBtn false",
        "",
        "# Two items into the bag.",
        "drag Shop/Shelf/%d to Shop/Bag" % first,
        "expect-pref TotalPrice %d" % total1,
        "expect-pref TotalBuyDress 1",
        "expect-played Drop",
        "expect-active Shop/Shelf/%d false" % first,
        "expect-active Shop/BillingBtn true",
        "drag Shop/Shelf/%d to Shop/Bag" % second,
        "expect-pref TotalPrice %d" % total2,
        "expect-pref TotalBuyDress 2",
        "",
        "# The customer walks out (2 s) and the billing panel takes over.",
        "click Shop/BillingBtn",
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
    lines += [
        "expect-active Shop/Billing/Printer true",
        "",
        "# The sticker onto the bag, then the bag to the customer.",
        "drag Shop/Billing/Printer/Slot/Sticker to Shop/Billing/Bag",
        "expect-active Shop/Billing/Bag/Label true",
        "expect-played Click",
        "drag Shop/Billing/Bag to Shop/Billing/Customer",
        "expect-played LevelFinished",
        "expect-active Shop/Billing/Final true",
        "expect-pref %s 1" % level_key(s),
        "expect-active Shop/Billing/NextBtn true",
        "wait 2.1",
        "",
        "# The next button leads back to the start scene.",
        "click Shop/Billing/NextBtn",
        "frames 1",
        "expect-scene Home",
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
    for name, clip in SOUNDS.items():
        write("assets/sounds/%s.json" % name, clip)
    write("assets/resources/loading/LoadingScreen.json", loading_screen())
    write("assets/scenes/Splash.json", splash_scene())
    for s in STORES:
        write("assets/scenes/%s.json" % s["cls"], store_scene(s))
        write("tests/scripts/%s_visit.txt" % s["stem"], visit_script(s))
    write("tests/scripts/game_flow.txt", flow_script(STORES[0]))


if __name__ == "__main__":
    main()
