#!/usr/bin/env python3
"""Writes the dress-up, make-over and spa scenes (assets/scenes/) and the scripts that play
them (tests/scripts/). The files are data: edit the tables here, then commit what it writes.
Run from anywhere:

    python3 tools/play_scenes.py
"""

import json
import math
import pathlib
import sys

from activities import WAYS

ROOT = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent


# Everything a child must reach stands within x = ±667 canvas units: the view of a 4:3 tablet.

# ---- JSON that reads well: small objects and arrays on one line ----------------------------

def dump(value, indent=0, width=110):
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        inner = [dump(v, indent + 2, width) for v in value]
        # Short scalars pack several to a line.
        if all(not isinstance(v, (dict, list)) for v in value):
            lines, line = [], ""
            for part in inner:
                if line and len(line) + len(part) + 2 + indent + 2 > width:
                    lines.append(line)
                    line = ""
                line = part if not line else line + ", " + part
            lines.append(line)
            return "[\n" + ",\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
        return "[\n" + ",\n".join(pad + v for v in inner) + "\n" + " " * indent + "]"
    items = []
    for k, v in value.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        # A value that fits after its key stays on the key's line.
        flat_v = json.dumps(v, ensure_ascii=False)
        items.append(pad + key + (flat_v if len(pad) + len(key) + len(flat_v) <= width else dump(v, indent + 2, width)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(rel, text):
    path = ROOT / rel
    path.write_text(text if text.endswith("\n") else text + "\n", encoding="utf-8")
    print("wrote", rel)


# ---- Scene building blocks --------------------------------------------------------------------

def node(name, at=None, components=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    if at is not None:
        o["position"] = list(at)
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(w, h, pivot=None):
    r = {"type": "RectTransform", "sizeDelta": [w, h]}
    if pivot:
        r["pivot"] = pivot
    return r


def image(sprite, color=None, hit=True, **extra):
    i = {"type": "Image", "sprite": sprite}
    if color:
        i["color"] = color
    if not hit:
        i["raycastTarget"] = False
    i.update(extra)
    return i


def emoji(e, size=None):
    return {"emoji": e, "size": list(size)} if size else "emoji:" + e


def text(t, size, color="#4a2040"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color}


def label(name, at, w, h, t, size, color="#4a2040", active=True):
    return node(name, at, [rect(w, h), text(t, size, color)], active=active)


def picture(name, at, e, size, active=True, color=None, hit=False):
    return node(name, at, [rect(size, size), image(emoji(e), color, hit)], active=active)


def button(name, at, w, h, color, target, op, arg=None, icon=None, caption=None, active=True, icon_size=None,
           caption_size=None):
    binding = {"target": target, "operation": op}
    if arg is not None:
        binding["arg"] = arg
    children = []
    if icon:
        children.append(picture("Icon", [0, 12 if caption else 0], icon, icon_size or int(min(w, h) * 0.7)))
    if caption:
        size = caption_size or (30 if icon else 40)
        children.append(label("Label", [0, -h / 2 + size * 0.8 if icon else 0], w, size + 14, caption, size,
                              "#4a2040" if icon else "#ffffff"))
    return node(name, at, [rect(w, h), image("shape:roundrect", color), {"type": "Button", "onClick": [binding]}],
                children, active=active)


def action_button(name, at, icon, word, target, op, arg=None, active=False, color="#7cc36e"):
    """A button a child reads by its picture (a tick, an arrow); the word beside it is for the
    parent. It plays the click cue."""
    b = button(name, at, 270, 100, color, target, op, arg, active=active)
    b["children"] = [picture("Icon", (-80, 0), icon, 76),
                     label("Label", (40, 0), 170, 60, word, 38, "#ffffff")]
    return with_clicks(b)


def with_choice(obj, panel, names, w=None, h=None):
    """obj (a category button) shows a bar under itself once tapped, and the others of its
    panel lose theirs: the category on show is marked."""
    r = next(c for c in obj["components"] if c["type"] == "RectTransform")["sizeDelta"]
    w, h = w or r[0], h or r[1]
    obj.setdefault("children", []).insert(0, node("Chosen", (0, 0), [rect(w + 16, h + 16),
                                                                       image("shape:roundrect", "#f06292", False)],
                                                  active=False))
    for c in obj["components"]:
        if c["type"] == "Button":
            c["onClick"] += [{"target": "%s/%s/Chosen" % (panel, n), "operation": "SetActive", "arg": n == obj["name"]}
                             for n in names]
    return obj


def drag_events(target, begin, drag, end):
    return {"type": "EventTrigger",
            "beginDrag": [{"target": target, "operation": begin, "dynamic": True}],
            "drag": [{"target": target, "operation": drag}],
            "endDrag": [{"target": target, "operation": end}]}


def camera(color):
    # 100 units behind the canvas plane: what follows the finger lands on z = 0.
    return node("Main Camera", [0, 0, -100], [{"type": "Camera", "orthographicSize": 5, "backgroundColor": color}])


def canvas(children):
    return node("Canvas", None, None, children, scale=0.01)


def common():
    """The sound manager (it stays the first scene's when one came before), the settings
    popup with the scene's settings manager (tools/menu_scenes.py writes it), and the switch
    that the done and next buttons use."""
    return [{"template": "ui/SettingsPopup"},
            node("Switch", None, [{"type": "SwitchSceneOld"}]),
            {"template": "store/AudioManager"},
            node("Banner", None, [{"type": "BannerActivate"}])]


def stars(name="Stars", burst=50):
    return node(name, None, [{"type": "ParticleSystem", "sprite": "shape:star", "color": [1, 0.85, 0.25, 1],
                              "lifetime": 0.8, "speed": 3, "size": 0.3, "burst": burst}])


def cheer(stars_path, then=None):
    """A finished look is celebrated: confetti springs in, stars burst and the cheer plays;
    then (when given) the binding that goes on. Returns the behaviour's object and the
    confetti, which goes into the canvas."""
    game = {"type": "Celebration", "Confetti": "Canvas/Cheer", "Stars": stars_path,
            "OnDone": [then] if then else []}
    confetti = node("Cheer", (0, 120), [rect(760, 300)],
                    [picture("Confetti", (-250, 0), "🎉", 220), picture("Confetti2", (250, 0), "🎊", 220)],
                    active=False)
    return node("Cheer", None, [game]), confetti


def idle_hint(scene_path):
    """A hand that points at what is left once the child has not touched for a while."""
    return node("IdleHint", None, [{"type": "IdleHint", "Hand": "Canvas/IdleHint/Hand", "Scene": scene_path}],
                [picture("Hand", (0, 0), "👆", 120, active=False)])


def maybe_later():
    """A video closed before its end is answered gently: the screen dozes off and waves, a
    moment, no words; nothing under it is covered from the finger."""
    card = node("MaybeLater", (0, 60), [rect(420, 260), image("shape:roundrect", [1, 1, 1, 0.9], False)],
                [picture("Screen", (-70, 0), "📺", 160), picture("Sleep", (30, 70), "💤", 80),
                 picture("Wave", (120, -20), "👋", 110)], active=False)
    return node("Later", None, [{"type": "MaybeLater", "Picture": "Canvas/MaybeLater"}]), card


GO_HOME = {"target": "/Switch", "operation": "LoadLevel", "arg": "Home"}


# ---- Reward locks: icons and popups that speak in pictures (the words are for the parent) ----

def click_sound():
    return {"target": "/Settings", "operation": "BtnClickSnd"}


def with_clicks(obj, *bindings):
    """obj's button also runs bindings (the click sound first)."""
    for c in obj["components"]:
        if c["type"] == "Button":
            c["onClick"] = [click_sound()] + c["onClick"] + list(bindings)
    return obj


def lock_icon(name, path, target, op, size):
    """A lock on a white disc; a tap sends op to target, passing the icon itself."""
    return node(name, (0, 0), [rect(size, size), image("shape:circle", "#ffffff"),
                               {"type": "Button", "onClick": [click_sound(), {"target": target, "operation": op,
                                                                              "arg": {"object": path}}]}],
                [picture("Lock", (0, 0), "🔒", int(size * 0.72))], active=False)


def shade():
    # Takes every press while a popup is up, so nothing under it moves.
    return node("Shade", None, [rect(2400, 1200), image("shape:rect", [0.2, 0.05, 0.15, 0.55])])


def offer_popup(name, target, confirm_op):
    """The offer: a lock, then a video on a screen, then the lock open; a tick watches, a cross
    closes."""
    path = "Canvas/" + name
    story = node("Story", (0, 100), None, [
        picture("Locked", (-270, 0), "🔒", 120), picture("Then", (-150, 0), "➡️", 60),
        picture("Screen", (0, 0), "📺", 170), picture("Play", (0, 6), "▶️", 70),
        picture("Then2", (150, 0), "➡️", 60), picture("Open", (270, 0), "🔓", 120)])
    confirm = with_clicks(button("Watch", (130, -150), 230, 130, "#7cc36e", target, confirm_op, icon="✅",
                                 icon_size=90))
    close = with_clicks(button("Close", (-130, -150), 230, 130, "#f8bbd0", path, "SetActive", False, icon="❌",
                               icon_size=80))
    card = node("Card", None, [rect(760, 520), image("shape:roundrect", "#ffffff", False)],
                [story, label("Text", (0, -30), 720, 50, "Watch a short video to unlock it", 30, "#8a6a80"),
                 confirm, close])
    return node(name, (0, 0), None, [shade(), card], active=False)


def no_video_popup(name):
    """No video yet: a screen with an hourglass; the tick closes."""
    path = "Canvas/" + name
    story = node("Story", (0, 100), None, [picture("Screen", (-60, 0), "📺", 170), picture("Wait", (90, -30), "⏳", 100)])
    ok = with_clicks(button("Ok", (0, -150), 230, 130, "#7cc36e", path, "SetActive", False, icon="✅", icon_size=90))
    card = node("Card", None, [rect(760, 520), image("shape:roundrect", "#ffffff", False)],
                [story, label("Text", (0, -30), 720, 50, "No video right now. Try again soon!", 30, "#8a6a80"), ok])
    return node(name, (0, 0), None, [shade(), card], active=False)


def scene(name, color, objects):
    return {"name": name, "objects": [camera(color)] + objects}


# ---- Dress-up -----------------------------------------------------------------------------------

THUMB = 170  # thumbnail size, canvas units
MODEL_AT = (-230, -20)
MODEL_SCALE = 0.92      # her hat's top and her shoes' soles inside the view's 10 units
# The paging arrows' height: a finger's 1 cm on a 10-inch tablet is 52 of its 768 pixels, 68
# canvas units; a little more.
ARROW_H = 72
PANEL_X = 350           # the middle of the panels at the right
# The body, the places clothes take on it and their layers: tools/model_layout.py writes it.
BODY = json.loads((ROOT / "assets/model/body.json").read_text())
# The look before a child picks one: the first of each (what ModelLook reads when none is kept).
LOOK = dict(tone=next(iter(BODY["tones"])), kind=BODY["hair"]["kinds"][0], colour=next(iter(BODY["hair"]["colours"])))
# The sound manager is the stores' template (tools/store_scenes.py writes it first): a drop on her
# that fits nowhere plays its "Miss" clip.
AUDIO = json.loads((ROOT / "assets/resources/store/AudioManager.json").read_text())
MISS_SND = next(c for c in AUDIO["components"] if c["type"] == "AudioManager")["clips"].index("Miss")
GLOW = [1.0, 0.93, 0.45, 0.45]  # a body part lit while an item that dresses it is dragged


def model_picture(name, key, box, tint=None, kind=None):
    """A picture of body.json over the box [x, y, w, h] (model units)."""
    png = BODY["pictures"][key]["png"].format(kind=kind or LOOK["kind"])
    x, y, w, h = box
    return node(name, (x, y), [rect(w, h), image({"png": png, "size": [w, h]}, tint, hit=False)])


def face_box(box):
    """A box of face units as model units."""
    f = BODY["face"]
    x, y, w, h = box
    return [f["at"][0] + x * f["scale"], f["at"][1] + y * f["scale"], w * f["scale"], h * f["scale"]]


def model_layers():
    """Her own pictures by layer (hair, body, underwear), to which the clothes' parts are added."""
    tone, hair = BODY["tones"][LOOK["tone"]], BODY["hair"]["colours"][LOOK["colour"]]
    by_layer = {name: [] for name in BODY["layers"]}
    by_layer["hair"] += [model_picture("Hair", "hair", BODY["face"]["box"], hair),
                         model_picture("HairLight", "hair-light", BODY["face"]["box"])]
    by_layer["body"] += [model_picture("Body", "body", BODY["box"], tone),
                         model_picture("Features", "features", face_box(BODY["pictures"]["features"]["box"]))]
    by_layer["underwear"].append(model_picture("Underwear", "underwear", BODY["box"]))
    return by_layer


def stacked(by_layer):
    return [o for name in BODY["layers"] for o in by_layer[name]]


def hexes_of(c):
    return c if isinstance(c, str) else "#%02x%02x%02x" % tuple(c)


CHOSEN_MARK = "#ff5ea8"  # the plate under the chooser's current picks
LOOK_BUTTON_AT = (-420, 400)  # the small button that opens the chooser again: beside her head


def model_look(skin, hair, kinds, chooser=True, button_at=LOOK_BUTTON_AT, board_at=(302, 20), board_scale=1.0):
    """The model's look as the child chose it (ModelLook), and the picture-only chooser: skin
    tones, hair colours, kinds of hair, and a tick. skin, hair: paths of the pictures tinted by
    the tone and by the hair colour; kinds: (path, body.json picture) of the pictures that change
    with the kind of hair. Returns the Look object and the canvas objects to add."""
    tones = list(BODY["tones"].values())
    colours = list(BODY["hair"]["colours"].values())
    kind_names = BODY["hair"]["kinds"]
    hair_colour = BODY["hair"]["colours"][LOOK["colour"]]
    behaviour = {"type": "ModelLook", "Tones": tones, "HairColours": colours, "HairKinds": len(kind_names),
                 "SkinParts": list(skin), "KindParts": [k[0] for k in kinds],
                 "KindSprs": [{"png": BODY["pictures"][key]["png"].format(kind=kind)}
                              for kind in kind_names for _, key in kinds]}
    objects = []
    hair_paths = list(hair)
    if chooser:
        def row(name, y, values, op, size, gap):
            out = []
            for n, v in enumerate(values):
                x = (n - (len(values) - 1) / 2) * gap
                out.append(with_clicks_free(node("%s%d" % (name, n), (x, y), [
                    rect(size, size), image("shape:circle", v),
                    {"type": "Button", "onClick": [{"target": "/Look", "operation": op, "arg": n}]}])))
            return out
        kinds_row = []
        for n, kind in enumerate(kind_names):
            x = (n - (len(kind_names) - 1) / 2) * 142 - 54
            png = BODY["pictures"]["hair"]["png"].format(kind=kind)
            kinds_row.append(node("Kind%d" % n, (x, -170), [
                rect(136, 160), image("shape:roundrect", "#ffffff"),
                {"type": "Button", "onClick": [{"target": "/Look", "operation": "PickHairKind", "arg": n}]}],
                [node("Hair", (0, -16), [rect(130, 147), image({"png": png, "size": [130, 147]}, hair_colour, hit=False)]),
                 node("Face", (0, -22), [rect(45, 55), image("shape:circle", BODY["tones"][LOOK["tone"]], False)])]))
            hair_paths.append("Canvas/Chooser/Board/Kind%d/Hair" % n)
        skin = list(skin) + ["Canvas/Chooser/Board/Kind%d/Face" % n for n in range(len(kind_names))]
        behaviour["SkinParts"] = skin
        done = button("Done", (285, -170), 100, 100, "#7cc36e", "/Look", "CloseChooser", icon="✅")
        tone_row = row("Tone", 210, tones, "PickTone", 110, 135)
        colour_row = row("Colour", 55, colours, "PickHairColour", 95, 130)
        # Under each row's pick, a plate a little larger than its button: the stored choice shows
        # as chosen, and the plate follows the child's pick (ModelLook moves it).
        def mark(name, first, w, h, shape):
            return node(name, first["position"], [rect(w, h), image(shape, CHOSEN_MARK, False)])
        marks = [mark("ToneMark", tone_row[0], 136, 136, "shape:circle"),
                 mark("ColourMark", colour_row[0], 121, 121, "shape:circle"),
                 mark("KindMark", kinds_row[0], 158, 182, "shape:roundrect")]
        for key, name, count in (("Tone", "Tone", len(tones)), ("Colour", "Colour", len(colours)),
                                 ("Kind", "Kind", len(kind_names))):
            behaviour[key + "Buttons"] = ["Canvas/Chooser/Board/%s%d" % (name, n) for n in range(count)]
            behaviour[key + "Mark"] = "Canvas/Chooser/Board/%sMark" % key
        # Beside her, so that she changes before the child's eyes: clear of her reach in either
        # dress-up, inside the 4:3 view, and opaque, so that the scene's labels stay behind it.
        board = node("Board", board_at, [rect(695, 620), image("shape:roundrect", "#ffffff", False)],
                     marks + tone_row + colour_row + kinds_row + [done],
                     **({"scale": [board_scale, board_scale, 1]} if board_scale != 1 else {}))
        objects.append(button("LookButton", button_at, 100, 100, "#ffffff", "/Look", "OpenChooser", icon="👧"))
        # The shade takes every touch: the scene waits under it.
        objects.append(node("Chooser", None, [rect(2400, 1200), image("shape:rect", [0.2, 0.1, 0.2, 0.3])],
                            [board], active=False))
        behaviour["Chooser"] = "Canvas/Chooser"
    behaviour["HairParts"] = hair_paths
    return node("Look", None, [behaviour]), objects


def add_look(items, look_items, popups):
    """The look's button goes in under the scene's popups (`popups`: the first of them in items),
    whose shade must keep it from a press as it keeps the rest; the chooser's shade over all."""
    button_, chooser_ = look_items
    items.insert(items.index(popups), button_)
    items.append(chooser_)


def with_look_colours(text_):
    """A script's @TONEn@ and @HAIRn@ as expect-field writes a colour: [r, g, b, a]."""
    def colour(h):
        return "[%s]" % ", ".join("%g" % round(int(h[i:i + 2], 16) / 255, 4) for i in (1, 3, 5)) + "" if False else \
            "[" + ", ".join("%.4f" % (int(h[i:i + 2], 16) / 255) for i in (1, 3, 5)) + ", 1]"
    for n, h in enumerate(BODY["tones"].values()):
        text_ = text_.replace("@TONE%d@" % n, colour(h))
    for n, h in enumerate(BODY["hair"]["colours"].values()):
        text_ = text_.replace("@HAIR%d@" % n, colour(h))
    return text_


def with_clicks_free(obj):
    """A button whose operation plays the click cue itself."""
    return obj


def place_of(scene, part, e):
    """The place an emoji takes when dropped on a scene's model part (body.json's rule)."""
    places = BODY["categories"][scene][part]
    own = BODY["items"].get(e)
    return own if own in places else places[0]


def worn(e, place):
    """The picture an item shows on the body: the drawn pair of shoes, or the emoji."""
    w, h = BODY["places"][place]["size"]
    shoes = BODY["pictures"]["shoes"]
    return {"png": shoes[e]["png"], "size": [w, h]} if e in shoes else emoji(e, (w, h))


DRESS_UP = dict(
    name="DressUp", cls="DressUp", backdrop="#fde2ef", title="Dress Up",
    page=4, page1=4,
    # Model parts, one per category number: name, position, size, the picture it starts with.
    # The dress is drawn over the T-shirt and the shorts, and its target is the body's middle.
    parts=[("Accessory", (190, 60), 130, None), ("Top", (0, 120), 230, None), ("Dress", (0, 30), 440, None),
           ("Shoes", (0, -305), 140, "🧦"), ("Hat", (0, 415), 150, None)],
    under=[("Shorts", (0, -110), 220, "🩳")],  # drawn under the parts, never a target
    preset=[0, 1, 0, 0, 1],  # a top and a hat are hers to choose
    # First-panel categories in display order: button name, icon, thumbnails, category number.
    categories=[("Hats", "👒", "👒🎩🧢👑🎓🪖", 4),
                ("Tops", "👚", "👚👕👔🥼🧥🦺", 1),
                ("Dresses", "👗", "👗👘🥻🩱🥋🧥🥼🎽", 2),
                ("Shoes", "👠", "👠👡👢👟🥿🩰👞🥾🩴", 3)],
    # The chooser: category number (0: the locks then watch the second panel), button, icon,
    # sub-groups (name, icon, thumbnails).
    chooser=(0, "Accessories", "👜", [("Bags", "👜", "👜👛🎒💼🛍👝"), ("Jewels", "💍", "💍📿💎⌚👓🕶")]),
    # Locked until a video is watched: a top, a dress, shoes and a bag of the second panel.
    locked=[7, 15, 21, 31],
)

XMAS = dict(
    name="XmasDressup", cls="XmasDressup", backdrop="#d8f0dc", title="Christmas Dress Up",
    page=6, page1=3,
    parts=[("Dress", (0, 60), 300, "👕"), ("Coat", (-190, 60), 170, "🧶"), ("Hat", (0, 430), 170, "🎄", False),
           ("Shoes", (0, -290), 130, "🧦"), ("Toy", (210, -160), 150, "🎁", False),
           ("Sweet", (-210, -160), 130, "🍬", False), ("Ornament", (140, 420), 110, "⭐", False),
           ("Mittens", (210, 120), 120, "🧤", False)],
    preset=[0, 0, 0, 0, 0, 1, 0, 1],  # a sweet and mittens are optional
    categories=[("Dresses", "👗", "👘🥻👚🧥👔🎽👗", 0),
                ("Warm", "🧣", "🧥🧣🥼🦺🧶👔🎽🧤", 1),
                ("Hats", "🎩", "🎩👑🧢👒🎓⛑🪖", 2),
                ("Shoes", "👢", "👢👠👡👟🥿🩰👞🥾", 3),
                ("Toys", "🧸", "🧸🎁🪀🎈🪅🎄", 4),
                ("Sweets", "🍭", "🍭🍬🍪🧁🍫🍩", 5)],
    # In the Christmas scene a sub-group is a category of its own.
    chooser=(6, "Extras", "🌟", [(6, "Ornaments", "🔔", "🔔⭐❄☃🕯🎄🌟"), (7, "Mittens", "🧤", "🧤🧣👜👛🎒")]),
    # The locks know the first panel only: a dress, a scarf and a toy.
    locked=[2, 10, 33],
)


def dress_up_scene(d):
    ordinary = d["cls"] == "DressUp"
    page, page1 = d["page"], d["page1"]
    thumbs, pictures, firsts, limits = [], [], [], []
    part_names = [p[0] for p in d["parts"]]
    places = []  # per thumbnail number: the place it takes on the body

    def group(emojis, k):
        first = len(thumbs)
        for e in emojis:
            place = place_of(d["name"], part_names[k], e)
            thumbs.append(emoji(e, (THUMB, THUMB)))
            pictures.append(worn(e, place))
            places.append(place)
        return first

    by_number = {}
    for _, _, items, k in d["categories"]:
        by_number[k] = (group(list(items), k), len(items))
    cat, chooser_name, chooser_icon, subs = d["chooser"]
    firsts1 = []
    if ordinary:
        sub_firsts = [group(list(items), cat) for _, _, items in subs]
        # Both sub-groups page within the chooser's category: one limit for both.
        by_number[cat] = (sub_firsts[0], max(len(items) for _, _, items in subs))
        firsts1 = sub_firsts
    firsts = [by_number[k][0] for k in range(len(by_number))]
    limits = [by_number[k][1] for k in range(len(by_number))]
    if not ordinary:
        # Sub-group n is category n: its first number sits at index n.
        firsts1 = list(firsts)
        for n, _, _, items in subs:
            while len(firsts1) < n:
                firsts1.append(firsts1[-1])
            while len(limits) < n:
                limits.append(limits[-1])
            firsts1.append(group(list(items), n))
            limits.append(len(items))
    # Pad the picture lists so that every first page fills its slots.
    need = max([f + max(page, l) for f, l in zip(firsts, limits)] +
               [f + max(page1, limits[i] if not ordinary else 0) for i, f in enumerate(firsts1)])
    while len(thumbs) < need:
        thumbs.append(emoji("✨", (THUMB, THUMB)))
        pictures.append(worn("✨", "hair-clip"))
        places.append("hair-clip")

    # The model, left of the middle: a stack of pictures in body.json's layers, back to front.
    model_at = MODEL_AT if ordinary else (-200, -20)
    tone = BODY["tones"][LOOK["tone"]]
    pics = BODY["pictures"]
    by_layer = model_layers()

    def part_node(name, e, place, shown, mirrored=False):
        pl = BODY["places"][place]
        x, y = pl["at"]
        w, h = pl["size"]
        sprite = worn(e, place) if e else {"png": "sprites/clear.png", "size": [w, h]}
        extra = {"scale": [-1, 1, 1]} if mirrored else {}
        return node(name, (-x if mirrored else x, y), [rect(w, h), image(sprite, hit=False)], active=shown, **extra)

    for name, _, _, start in d.get("under", []):
        place = place_of(d["name"], name, start)
        by_layer[BODY["places"][place]["layer"]].append(part_node(name, start, place, True))
    part_refs, pair_refs = [], []
    for p in d["parts"]:
        name, _, _, start = p[:4]
        shown = p[4] if len(p) > 4 else True
        default = BODY["categories"][d["name"]][name][0]
        place = place_of(d["name"], name, start) if start else default
        # A part stands in the layer of the clothes it takes first.
        at_layer = by_layer[BODY["places"][default]["layer"]]
        at_layer.append(part_node(name, start, place, shown))
        part_refs.append("Canvas/Model/" + name)
        if any(BODY["places"][q].get("pair") for q in BODY["categories"][d["name"]][name]):
            at_layer.append(part_node(name + "Pair", start, place, shown and BODY["places"][place].get("pair", False),
                                      mirrored=True))
            pair_refs.append("Canvas/Model/%sPair" % name)
        else:
            pair_refs.append(None)
    # The targets: every body part that an item dresses, lit while such an item is dragged.
    body_parts = sorted({BODY["places"][q]["part"] for q in places}, key=list(BODY["parts"]).index)
    glows = [node(part, BODY["parts"][part][:2], [rect(*BODY["parts"][part][2:]), image("shape:roundrect", GLOW, False)],
                  active=False) for part in body_parts]
    model_children = stacked(by_layer) + [node("Parts", None, None, glows)]
    model = node("Model", model_at, None, model_children, scale=[MODEL_SCALE, MODEL_SCALE, 1])

    # Category buttons down the left edge.
    buttons = []
    n_buttons = len(d["categories"]) + 1
    # Every tile above the banner strip, at 4:3 too.
    step = 170 if ordinary else 122
    top = 400 if ordinary else 410
    names = [c[0] for c in d["categories"]] + [chooser_name]
    for i, (name, icon, _, k) in enumerate(d["categories"]):
        buttons.append(with_choice(button(name, (-575, top - step * i), 150, min(140, step - 16), "#ffffff", "/Game",
                                          "PropsClickFun", k, icon=icon), "Canvas/Categories", names))
    buttons.append(with_choice(button(chooser_name, (-575, top - step * len(d["categories"])), 150,
                                      min(140, step - 16), "#fff2c4", "/Game", "FirstBtnClick", cat, icon=chooser_icon),
                               "Canvas/Categories", names))
    categories = node("Categories", None, None, buttons)

    # The slots sit in a group of their own: a lock icon that joins the panel is named like
    # its slot and must not hide it from a path.
    def slots(names, cols, dx, dy, top):  # noqa: F811 (top: of the grid)
        out = []
        for i, n in enumerate(names):
            col, row = i % cols, i // cols
            x = (col - (cols - 1) / 2) * dx
            out.append(node(str(n), (x, top - row * dy),
                            [rect(THUMB, THUMB), image(thumbs[n]), drag_events("/Game", "OnBeginDrag", "OnDrag", "OnEndDrag")]))
        return out

    # First panel: a grid of slots with the arrows above and below, clear of the title.
    first_names = list(range(page))
    X = PANEL_X
    if ordinary:
        grid = slots(first_names, 2, 260, 240, 130)
        board, up, down, at2 = (560, 630), 285, -280, (X, 45)
    else:
        grid = slots(first_names, 3, 180, 230, 150)
        board, up, down, at2 = (580, 600), 272, -250, (X, 30)
    panel2 = node("Panel2", at2, None,
                  [node("Board", None, [rect(*board), image("shape:roundrect", [1, 1, 1, 0.75], False)]),
                   node("Slots", None, None, grid)] +
                  [button("Up", (0, up), 140, ARROW_H, "#f48fb1", "/Game", "UpArrowClickFun", icon="🔼",
                                      active=False),
                   button("Down", (0, down), 140, ARROW_H, "#f48fb1", "/Game", "DownArrowClickFun", icon="🔽",
                                      active=False)],
                  active=False)

    # The chooser and the second panel.
    sub_buttons = []
    for m, sub in enumerate(subs):
        arg = m if ordinary else sub[0]
        name, icon = (sub[0], sub[1]) if ordinary else (sub[1], sub[2])
        sub_buttons.append(with_choice(button(name, ((m - (len(subs) - 1) / 2) * 230, 0), 210, 110, "#ffffff",
                                              "/Game", "PropsClickFun1", arg, icon=icon, caption=name, icon_size=56,
                                              caption_size=26), "Canvas/Panel3", [x[0] if ordinary else x[1]
                                                                                 for x in subs]))
    panel3 = node("Panel3", (X, 300), None,
                  [node("Board", None, [rect(560, 130), image("shape:roundrect", [1, 1, 1, 0.75], False)])] + sub_buttons,
                  active=False)
    second_first = firsts1[0] if ordinary else firsts1[subs[0][0]]
    second_names = [second_first + i for i in range(page1)]
    if ordinary:
        grid1 = slots(second_names, 2, 260, 180, 95)  # the rows close up, clear of both arrows
        board1, up1, down1 = (560, 480), 220, -220
    else:
        grid1 = slots(second_names, 3, 180, 0, -20)
        board1, up1, down1 = (580, 400), 140, -180
    panel4 = node("Panel4", (X, -30 if ordinary else -45), None,
                  [node("Board", None, [rect(*board1), image("shape:roundrect", [1, 1, 1, 0.75], False)]),
                   node("Slots", None, None, grid1)] +
                  [button("Up", (0, up1), 140, ARROW_H, "#f48fb1", "/Game", "UpArrowClickFun1", icon="🔼",
                                      active=False),
                   button("Down", (0, down1), 140, ARROW_H, "#f48fb1", "/Game", "DownArrowClickFun1", icon="🔽",
                          active=False)],
                  active=False)

    # Reward locks: one icon per slot and the two popups, all hidden until the locks are checked.
    icons = max(page, page1)
    locks = node("Locks", None, None, [lock_icon("Lock%d" % i, "Canvas/Locks/Lock%d" % i, "/Game", "RewardButtonClick", 90)
                                       for i in range(icons)])
    offer = offer_popup("Offer", "/Game", "PlayVideoAds")
    notice = no_video_popup("NoVideo")

    done = action_button("Done", (X + 80, -330), "✅", "Done", "/Cheer", "Play")
    cheer_obj, confetti = cheer("/Stars", GO_HOME)
    # Dressed: her eyes close in a smile.
    hx, hy, hw, hh = face_box(pics["happy"]["box"])
    happy = model_picture("Happy", "happy", [model_at[0] + hx * MODEL_SCALE - done["position"][0],
                                             model_at[1] + hy * MODEL_SCALE - done["position"][1],
                                             hw * MODEL_SCALE, hh * MODEL_SCALE], tone)
    done["children"].append(happy)
    # The child reads the pictures: a hand towards the buttons, a dress; the words are the parent's.
    intro = node("Intro", (X, 35), [rect(520, 300), image("shape:roundrect", [1, 1, 1, 0.85], False)],
                 [picture("Hand", (-110, 30), "👈", 130), picture("Dress", (80, 30), "👗", 150),
                  label("Text", (0, -105), 500, 50, "Pick clothes for her!", 32, "#8a6a80")])
    hint = picture("Hint", (-445, top - step), "👈", 110)

    items = [node("Backdrop", None, [rect(2400, 1200), image("shape:rect", d["backdrop"], False)]),
             label("Title", (X - 40, 450), 520, 70, d["title"], 46 if ordinary else 40, "#c2185b"),
             model, categories, panel2, panel3, panel4, locks, intro, hint, done, offer, notice]

    game = {"type": d["cls"],
            "panel1": "Canvas/Categories", "panel2": "Canvas/Panel2",
            "DownArrowBtn": "Canvas/Panel2/Down", "UpArrowBtn": "Canvas/Panel2/Up",
            "ParentObj": "Canvas/Model", "StarPart": "/Stars", "DoneBtn": "Canvas/Done", "NextBtn": "Canvas/Done",
            "Panel3": "Canvas/Panel3", "panel4": "Canvas/Panel4",
            "DownArrowBtn1": "Canvas/Panel4/Down", "UpArrowBtn1": "Canvas/Panel4/Up",
            "RewardPart": "/RewardStars"}
    if ordinary:
        game["NewPanel1"] = "Canvas/Intro"
        game["NewPanel2"] = "Canvas/Hint"
    game.update({
        "ContentArr": ["Canvas/Panel2/Slots/%d" % n for n in first_names],
        "MainPartArr": part_refs,
        "ContentArr1": ["Canvas/Panel4/Slots/%d" % n for n in second_names],
        "ContentSpr": thumbs, "MainModelSpr": pictures,
        "SpriteNosArr": firsts, "ContentLimitArr": limits, "ModelCheckArr": d["preset"], "SpriteNosArr1": firsts1,
        "CountVal": 0,
        "isRewardAvailable": True,
        "RewardButtons": ["Canvas/Locks/Lock%d" % i for i in range(icons)],
        "AdPopups": ["Canvas/Offer", "Canvas/NoVideo"],
        "RewardButtonParent": "Canvas/Locks",
        "RewardLockID": d["locked"],
        "LevelName": d["name"],
        "BodyPartArr": ["Canvas/Model/Parts/" + part for part in body_parts],
        "ItemPartArr": [body_parts.index(BODY["places"][q]["part"]) for q in places],
        "ItemPosArr": [BODY["places"][q]["at"] for q in places],
        "ItemSizeArr": [BODY["places"][q]["size"] for q in places],
        "ItemPairArr": [1 if BODY["places"][q].get("pair") else 0 for q in places],
        "MainPairArr": pair_refs,
        "BodyHit": "Canvas/Model/Body",
        "MissSnd": MISS_SND})
    if not ordinary:
        game["Rewpos"] = []
    if not ordinary:
        # The Christmas scene has no intro panels to hide: its intro stays as a title card.
        items.remove(intro)
        items.remove(hint)
    look_obj, look_items = model_look(["Canvas/Model/Body", "Canvas/Done/Happy"], ["Canvas/Model/Hair"],
                                [("Canvas/Model/Hair", "hair"), ("Canvas/Model/HairLight", "hair-light")])
    add_look(items, look_items, offer)
    later, later_card = maybe_later()
    items += [confetti, later_card]
    objects = [node("Game", None, [game]), look_obj, canvas(items), stars(), stars("RewardStars", 30), cheer_obj,
               later] + common()
    return scene(d["name"], d["backdrop"], objects), dict(firsts=firsts, limits=limits, firsts1=firsts1,
                                                          thumbs=len(thumbs))


# ---- Make-over ----------------------------------------------------------------------------------

# Nine colours (tools/model_sprites.py draws them): the swatch, the flat colour a part takes,
# and the tint of the second scene's tools.
COLOURS = [(232, 48, 80), (255, 112, 166), (255, 140, 60), (250, 204, 60), (80, 190, 110),
           (60, 170, 220), (70, 90, 220), (150, 80, 210), (120, 70, 40)]
FACE_PNG = "sprites/face/"

# Categories: button icon, part name, where its colour shows on the face (the rectangle over its
# holes in the stencil, face units) and which of the face's layers it is under, fill direction,
# tool, dummy (fill), animation, cross-fade layer, seconds.
MAKEUP = [
    dict(icon="💄", part="Lips", at=(0, -122), size=(130, 50), fill="Horizontal", tool="💄", dummy=True, anim=True,
         fade=False, time=0.8),
    dict(icon="🌸", part="Blush", at=(0, -19), size=(340, 78), fill="Radial360", tool=None, dummy=True, anim=False,
         fade=False, time=0.8),
    dict(icon="👁", part="Eyes", at=(0, 48), size=(280, 54), fill="Horizontal", tool="🖌", dummy=False, anim=False,
         fade=False, time=0.5),
    # The hair's colour covers every kind of hair (body.json's makeup-hair).
    dict(icon="💇", part="Hair", at=tuple(BODY["makeup-hair"][:2]), size=tuple(BODY["makeup-hair"][2:]), fill="Vertical", tool=None, dummy=True, anim=False,
         fade=True, time=1.0),
    dict(icon="💅", part="Nails", at=(250, -180), size=(140, 56), fill="Vertical", tool="💅", dummy=True,
         anim=False, fade=False, time=0.8),
    dict(icon="💎", part="Earrings", at=(0, -76), size=(430, 38), fill="Horizontal", tool=None, dummy=False,
         anim=False, fade=False, time=0.5),
    dict(icon="🖍", part="Brows", at=(0, 92), size=(270, 30), fill="Horizontal", tool="🖍", dummy=True, anim=False,
         fade=True, time=1.0),
    dict(icon="⭐", part="Sticker", at=(118, -135), size=(64, 64), fill="Radial360", tool=None, dummy=True, anim=True,
         fade=False, time=0.8),
]
HAIR = 3
TINTED = (0, 2, 3)
# Colours locked until a video is watched: on the first pages of the lips, the blush and the nails.
MAKEUP_LOCKED = [3, 9, 28]
FACE_AT = (-340, -40)
FACE_SIZE = (640, 720)   # the face pictures' box, centred 20 units below the face's middle
# Her raised hand, face units: clear of a 4:3 banner below it and of the chooser's card beside it.
HAND_AT = (250, -215)
SLOTS = 5


def part_group(c):
    """Hair lies under the rest of the face; every other colour over it, under the stencil."""
    return "Canvas/Face/Hair" if c == HAIR else "Canvas/Face/Makeup"


def layer(name, sprite, at, size, active=True):
    return node(name, at, [rect(*size), image({"png": FACE_PNG + sprite, "size": list(size)}, hit=False)],
                active=active)


def face_picture(name, key, tint=None, at=None, active=True, scale=1.0):
    """A face picture of body.json (face units), in its own box or with its middle at `at`."""
    pic = BODY["pictures"][key]
    x, y, w, h = [0, -20, 640, 720] if pic["box"] == "face" else pic["box"]
    if at is not None:
        x, y = at
    o = model_picture(name, key, [x * scale, y * scale, w * scale, h * scale], tint)
    if not active:
        o["active"] = False
    return o


def face_look(path, backdrop, hand=True, chooser=True, button_at=(-600, 352)):
    """The ModelLook of a face stack at `path` (face_stack's names) and its chooser."""
    skin = [path + "/NaturalFace", path + "/Stencil", path + "/Happy"]
    kinds = [(path + "/NaturalHair", "hair"), (path + "/HairLight", "hair-light")]
    if hand:
        skin += [path + "/HandSkin", path + "/HandStencil"]
    if BODY["pictures"]["hair-mask"] and backdrop:
        kinds.append((path + "/HairMask", "hair-mask"))
    # A little smaller and higher than the dress-up's: her raised hand stays in sight beside it.
    return model_look(skin, [path + "/NaturalHair"], kinds, chooser, button_at, board_at=(335, 75), board_scale=0.9)


def make_over_scene(name, cls):
    ordinary = cls == "MakeOver"
    bg_name = "pink" if ordinary else "blue"
    backdrop = BODY["backdrops"][bg_name]
    tone = BODY["tones"][LOOK["tone"]]
    per = 6 if ordinary else 20
    count = (len(MAKEUP) - 1) * per + SLOTS - 1 + 15 + 1
    swatches = [{"png": FACE_PNG + "swatch%d.png" % (k % 9), "size": [110, 110]} for k in range(count)]
    # A colour takes the picture's size (100 by 100) on whatever part it lands: each part's own
    # scale stretches it over that part's holes.
    pictures = [{"png": FACE_PNG + "colour%d.png" % (k % 9), "size": [100, 100]} for k in range(count)]
    overlays = [{"shape": "circle", "size": [84, 84]} for _ in range(count)]
    tints = [[round(v / 255, 3) for v in COLOURS[k % 9]] + [1] for k in range(count)]

    groups = {"Canvas/Face/Hair": dict(Dummies=[], Parts=[], Fades=[]),
              "Canvas/Face/Makeup": dict(Dummies=[], Parts=[], Fades=[])}
    tools, anims = [], []
    refs = dict(parts=[], dummies=[], fades=[], tools=[], tips=[], anims=[], animtints=[])
    for c, m in enumerate(MAKEUP):
        p, g = m["part"], part_group(c)
        look = pictures[0]
        stretch = [m["size"][0] / 100, m["size"][1] / 100, 1]
        groups[g]["Parts"].append(node(p, m["at"], [rect(100, 100), image(look, hit=False, fillMethod=m["fill"])],
                                       active=False, scale=stretch))
        refs["parts"].append("%s/Parts/%s" % (g, p))
        if m["dummy"]:
            groups[g]["Dummies"].append(node(p, m["at"], [rect(100, 100), image(look, hit=False)], active=False,
                                             scale=stretch))
        refs["dummies"].append("%s/Dummies/%s" % (g, p) if m["dummy"] else None)
        if m["fade"]:
            groups[g]["Fades"].append(node(p, m["at"], [rect(100, 100), image(look, hit=False)], active=False,
                                           scale=stretch))
        refs["fades"].append("%s/Fades/%s" % (g, p) if m["fade"] else None)
        if m["tool"]:
            tools.append(node(p, None, [rect(130, 130), image(emoji(m["tool"]), hit=False)],
                              [node("Tip", (38, 42), [rect(34, 34), image("shape:circle", hit=False)], active=False)],
                              active=False))
        refs["tools"].append("Canvas/Tools/" + p if m["tool"] else None)
        refs["tips"].append("Canvas/Tools/%s/Tip" % p if m["tool"] else None)
        if m["anim"]:
            anims.append(node(p, (m["at"][0] + 90, m["at"][1] + 60), [rect(110, 110), image(emoji("✨"), hit=False)],
                              [node("Tint", (0, 0), [rect(50, 50), image("shape:star", hit=False)])], active=False))
        refs["anims"].append("Canvas/Face/Anims/" + p if m["anim"] else None)
        refs["animtints"].append("Canvas/Face/Anims/%s/Tint" % p if m["anim"] else None)

    def stack(path):
        g = groups[path]
        return node(path.rsplit("/", 1)[1], None, None,
                    [node("Dummies", None, None, g["Dummies"]), node("Parts", None, None, g["Parts"]),
                     node("Fades", None, None, g["Fades"])])

    box = (0, -20)
    face = node("Face", FACE_AT, None, [
        # Natural hair, its colour, the natural face, the other colours, then the stencil whose
        # holes let them show; the hand (for the nails) the same way.
        # The backdrop round her hair and hand is painted over what the colours spill.
        face_picture("NaturalHair", "hair", BODY["hair"]["colours"][LOOK["colour"]]), stack("Canvas/Face/Hair"),
        face_picture("Shirt", "shirt"), face_picture("NaturalFace", "face-skin", tone),
        face_picture("Features", "features"),
        face_picture("HandSkin", "hand", tone, at=HAND_AT),
        stack("Canvas/Face/Makeup"),
        face_picture("Stencil", "stencil-skin", tone), face_picture("StencilFeatures", "stencil-features"),
        face_picture("HairMask", "hair-mask", backdrop), face_picture("HairLight", "hair-light"),
        face_picture("HandMask", "hand-mask", backdrop, at=HAND_AT),
        face_picture("HandStencil", "hand-stencil", tone, at=HAND_AT),
        # A finished look: her eyes close in a smile.
        face_picture("Happy", "happy", tone, active=False),
        node("Anims", None, None, anims)])

    buttons = []
    for c, m in enumerate(MAKEUP):
        col, row = c % 4, c // 4
        b = button(m["part"], (-225 + 150 * col, 61 - 122 * row), 140, 110, "#ffffff", "/Game", "Panel2Enable", c,
                   icon=m["icon"], caption=m["part"], icon_size=64, caption_size=24)
        if not ordinary:
            with_clicks(b)  # the second scene's category buttons make no sound of their own
        buttons.append(with_choice(b, "Canvas/Panel2", [x["part"] for x in MAKEUP]))
    panel2 = node("Panel2", (335, 260), [rect(620, 250), image("shape:roundrect", [1, 1, 1, 0.6], False)], buttons)

    slots, extra = [], []
    for i in range(SLOTS):
        x = (i - (SLOTS - 1) / 2) * 120
        slots.append(node("Drag-%d" % i, (x, 0), [rect(110, 110), image(swatches[i]),
                                                 drag_events("/Game", "BeginDragItem", "OnDragItem", "EndDragItem")]))
        extra.append(node("Extra-%d" % i, (x, 0), [rect(84, 84), image(overlays[i], tints[i]),
                                                  drag_events("/Game", "BeginDragItem", "OnDragItem", "EndDragItem")],
                          active=False))
    palette = node("Palette", (335, -110), [rect(620, 330), image("shape:roundrect", [1, 1, 1, 0.6], False)],
                   [node("Swatches", None, None, slots), node("Extras", None, None, extra),
                    with_clicks(button("Top", (0, 120), 140, ARROW_H, "#f48fb1", "/Game", "PanelTopClick", icon="🔼")),
                    with_clicks(button("Bottom", (0, -120), 140, ARROW_H, "#f48fb1", "/Game", "PanelBottomClick",
                                       icon="🔽"))],
                   active=False)

    done = action_button("Done", (430, -330), "✅", "Done", "/Switch", "LoadLevel", "Home")
    items = [node("Backdrop", None, [rect(2400, 1200), image("shape:rect", backdrop, False)]),
             label("Title", (-340, 445), 560, 80, "Make-over" if ordinary else "Colour Studio", 52, "#c2185b"),
             face, panel2, palette, node("Tools", None, None, tools), done]
    extra_objects = []
    if not ordinary:
        # The colour studio's finished look is celebrated where it ends.
        cheer_obj, confetti = cheer("/CheerStars")
        items.append(confetti)
        extra_objects = [cheer_obj, stars("CheerStars", 40)]

    game = {"type": cls,
            "Models": ["Canvas/Face"],
            "Modelparts": refs["parts"],
            "Panel3Parts": ["Canvas/Palette/Swatches/Drag-%d" % i for i in range(SLOTS)],
            "ExtraParts": [] if ordinary else ["Canvas/Palette/Extras/Extra-%d" % i for i in range(SLOTS)],
            "ModelPartsDummy": refs["dummies"],
            "RunObjects": refs["tools"],
            "RunExtra": refs["tips"],
            "AnimObjs": refs["anims"],
            "AnimExtra": refs["animtints"],
            "ModelDummyParst1": refs["fades"],
            "panel3Setup": "Canvas/Palette",
            "Panel3Top": "Canvas/Palette/Top",
            "Panel3Bottom": "Canvas/Palette/Bottom",
            "Panel2": "Canvas/Panel2",
            "DragCount": [0] * len(MAKEUP),
            "PanelPartsSprs": swatches,
            "ModelPartsSprs": pictures,
            "ExtraPartsSprs": overlays,
            "DragSprs": [],
            "SetBrushColor": tints,
            "AnimTime": [m["time"] for m in MAKEUP],
            "DummyParts": [False] * len(MAKEUP),
            "OnComplete": [{"target": "/Game", "operation": "LevelFinished"},
                           {"target": "Canvas/Done", "operation": "SetActive", "arg": True},
                           {"target": "Canvas/Face/Happy", "operation": "SetActive", "arg": True}] +
                          ([] if ordinary else [{"target": "/Cheer", "operation": "Play"}])}
    objects = []
    if ordinary:
        final = node("Final", (345, 80), [rect(640, 300)], [picture("Confetti", (0, 50), "🎉", 220),
                                                             label("Text", (0, -110), 640, 90, "Beautiful!", 72, "#c2185b")],
                     active=False)
        items.append(final)
        locks = node("Locks", None, None, [lock_icon("Lock%d" % i, "Canvas/Locks/Lock%d" % i, "/Game", "RewardButtonClick",
                                                     80) for i in range(SLOTS)])
        later, later_card = maybe_later()
        offer = offer_popup("Offer", "/Game", "PlayVideoAds")
        items += [locks, offer, no_video_popup("NoVideo"), later_card]
        extra_objects.append(later)
        game.update({"FinalPart": "Canvas/Final", "RewardPart": "/RewardStars", "isRewardAvailable": True,
                     "RewardButtons": ["Canvas/Locks/Lock%d" % i for i in range(SLOTS)],
                     "AdPopups": ["Canvas/Offer", "Canvas/NoVideo"], "RewardButtonParent": "Canvas/Locks",
                     "RewardLockID": MAKEUP_LOCKED, "LevelName": name})
        objects.append(stars("RewardStars", 30))
    look_obj, look_items = face_look("Canvas/Face", backdrop)
    if ordinary:
        add_look(items, look_items, offer)
    else:
        items += look_items
    items.append(idle_hint("/Game"))
    objects = [node("Game", None, [game]), look_obj, canvas(items)] + objects + extra_objects + common()
    return scene(name, backdrop, objects)


# ---- Reward menu ------------------------------------------------------------------------------

# Eighteen dresses to try on the model; five of them are locked at random on every visit.
REWARD_DRESSES = "👗👘🥻🩱👚👕👔🧥🥼🦺👙🩳👖🎽🧣🩲🧶👒"
REWARD_COLS, REWARD_STEP, REWARD_THUMB = 6, 120, 110
REWARD_GRID = (-20, 170)    # the first candidate's place, canvas units
REWARD_BTN_OFFSET = 0.32    # world units up and right from a candidate's middle: on its corner
REWARD_FLAGS_KEY = "RewardMenuFlags"
REWARD_MODEL_SCALE = 0.88


def reward_at(i):
    col, row = i % REWARD_COLS, i // REWARD_COLS
    return (REWARD_GRID[0] + REWARD_STEP * col, REWARD_GRID[1] - 140 * row)


def reward_menu_scene():
    n = len(REWARD_DRESSES)
    thumbs = [emoji(e, (REWARD_THUMB, REWARD_THUMB)) for e in REWARD_DRESSES]
    places = [BODY["items"].get(e, "dress") for e in REWARD_DRESSES]
    pictures = [worn(e, q) for e, q in zip(REWARD_DRESSES, places)]
    candidates = [node(str(i), reward_at(i), [rect(REWARD_THUMB, REWARD_THUMB), image(thumbs[i]),
                                              drag_events("/Board", "OnBeginDrag", "OnDrag", "OnEndDrag")])
                  for i in range(n)]
    # The whole model; whatever she tries on is worn at its own place, over the rest of her.
    by_layer = model_layers()
    top = BODY["places"]["top"]
    # She waits in her vest for the first surprise.
    by_layer["coat"].append(node("Outfit", top["at"], [rect(*top["size"]),
                                                       image({"png": "sprites/clear.png", "size": top["size"]}, hit=False)]))
    # A little smaller than in the dress-ups: her shoes clear of a 4:3 banner, her hair of the
    # Home button above her.
    model = node("Model", (-420, -5), None, stacked(by_layer), scale=[REWARD_MODEL_SCALE, REWARD_MODEL_SCALE, 1])
    # The dress-up board drags the candidates; it has no pages, so its arrows and second panel
    # stay hidden.
    hidden = node("Unused", None, None, [node(k, active=False) for k in ("Down", "Up", "Chooser", "Panel", "Down1",
                                                                         "Up1", "Intro", "Hint")], active=False)
    template = node("RewardBtn", (0, 0), [rect(90, 90), image({"emoji": "🔒", "size": [46, 46]}),
                                          {"type": "CanvasGroup"},
                                          {"type": "Button", "onClick": [
                                              click_sound(),
                                              {"target": "Canvas/Rewards", "operation": "rewardAdClick",
                                               "arg": {"object": "Canvas/Rewards/RewardBtn"}}]}])
    star = node("Star", (560, 430), [rect(120, 120), image(emoji("🌟"), hit=False)], active=False)
    home = action_button("Home", (-500, 440), WAYS["Home"], "Home", "/Switch", "LoadLevel", "Home", active=True,
                         color="#f48fb1")
    done = action_button("Done", (450, -330), "✅", "Done", "/Switch", "LoadLevel", "Home")
    rewards = node("Rewards", None, [{
        "type": "RewardMenu",
        "ParentObj": ["Canvas/Rewards/Buttons"] * 5,
        "TotalDressArr": ["Canvas/Dresses/%d" % i for i in range(n)],
        "TotalDress": n,
        "adPop1": "Canvas/Offer", "adPop2": "Canvas/NoVideo",
        "RewardBtnD": "Canvas/Rewards/RewardBtn",
        "rewardPart": "/RewardStars",
        "rewardName": REWARD_FLAGS_KEY,
        "rewardOnStart": True,
        "alignWithObj": True,
        "BtnOffset": {"x": REWARD_BTN_OFFSET, "y": REWARD_BTN_OFFSET},
        # A star and a cheer for every dress the child opens.
        "unlockHome": [{"target": "Canvas/Star", "operation": "SetActive", "arg": True},
                       {"target": "/Settings", "operation": "LevelFinishSnd"}]}],
        [template, node("Buttons")])
    items = [node("Backdrop", None, [rect(2400, 1200), image("shape:rect", "#fff3d6", False)]),
             label("Title", (280, 440), 560, 80, "Surprise Dresses", 52, "#c2185b"),
             model,
             node("Shelf", (280, 30), [rect(760, 470), image("shape:roundrect", [1, 1, 1, 0.75], False)]),
             node("Dresses", None, None, candidates),
             rewards, hidden, star, home, done,
             offer_popup("Offer", "Canvas/Rewards", "closeAndPlayAd"), no_video_popup("NoVideo")]
    later, later_card = maybe_later()
    items.append(later_card)
    board = {"type": "DressUp",
             "panel1": "Canvas/Dresses", "panel2": "Canvas/Dresses",
             "DownArrowBtn": "Canvas/Unused/Down", "UpArrowBtn": "Canvas/Unused/Up",
             "ParentObj": "Canvas/Model", "StarPart": "/Stars", "DoneBtn": "Canvas/Done", "NextBtn": "Canvas/Done",
             "Panel3": "Canvas/Unused/Chooser", "panel4": "Canvas/Unused/Panel",
             "DownArrowBtn1": "Canvas/Unused/Down1", "UpArrowBtn1": "Canvas/Unused/Up1",
             "RewardPart": "/RewardStars",
             "NewPanel1": "Canvas/Unused/Intro", "NewPanel2": "Canvas/Unused/Hint",
             "ContentArr": ["Canvas/Dresses/%d" % i for i in range(n)],
             "MainPartArr": ["Canvas/Model/Outfit"], "ContentArr1": [],
             "ContentSpr": thumbs, "MainModelSpr": pictures,
             "SpriteNosArr": [0], "ContentLimitArr": [n], "ModelCheckArr": [0], "SpriteNosArr1": [],
             "isRewardAvailable": False,
             "ItemPosArr": [BODY["places"][q]["at"] for q in places],
             "ItemSizeArr": [BODY["places"][q]["size"] for q in places]}
    # She is the child's model here too: her skin, hair colour and kind of hair as chosen.
    look_obj, _ = model_look(["Canvas/Model/Body"], ["Canvas/Model/Hair"],
                             [("Canvas/Model/Hair", "hair"), ("Canvas/Model/HairLight", "hair-light")], chooser=False)
    objects = [node("Board", None, [board]), look_obj, canvas(items), stars(), stars("RewardStars", 40),
               later] + common()
    return scene("RewardMenu", "#fff3d6", objects)


# ---- Spa --------------------------------------------------------------------------------------

F32 = __import__("struct")


def f32(x):
    return F32.unpack("f", F32.pack("f", x))[0]


SPA_FACE = (90, -30)     # canvas units; FaceHit sits at the face's middle
# How near, in world units (x and y), a tool works on the face, the wand's tip takes a pimple and
# a slice lands on its place: the spa gets them from its data, the script's count from here.
FACE_RADIUS, PIMPLE_RADIUS, SLICE_RADIUS = 1.0, 0.3, 1.0
# The drawn face (tools/model_sprites.py) is 384 units of skin wide in its 640-unit box: scaled so
# that its skin (chin included) stays about FACE_RADIUS from the middle, where the tools work.
K = 0.47
FACE_BOX = (640 * K, 720 * K)
TOOLS = ["🧼", "🧴", "🧻", "🚿", "🪄", "🧽", "🥒", "🖌"]
TIP = (0, 0)             # the wand's tip is where the finger is
WAND = (-32, -36)        # the wand's picture, from its tip
PIMPLES = [(-57, -26), (-47, -36), (58, -64), (22, 4)]
SLICES = [(-37, 9), (37, 9)]  # on the eyes


SPA_TRAY_BOTTOM = -375  # canvas units: the 4:3 banner's top is at -383


def tool_at(i):
    """The shelf at the left: tools 0 to 4, then 5 to 7 in their place. The wand is held by its
    tip, up and right of its picture: the picture stands in the shelf's middle, clear of its
    round end."""
    if i == 4:
        return (-550 - WAND[0], 370 - 155 * i)
    return (-550, 370 - 155 * i) if i < 5 else (-550, 240 - 240 * (i - 5))


def spa_scene():
    hidden = lambda o: dict(o, active=False)  # noqa: E731

    def group(name, alpha, children):
        return node(name, None, [{"type": "CanvasGroup", "alpha": alpha, "interactable": False, "blocksRaycasts": False}],
                    children)

    def on_face(points, scale=0.56):
        return [(x * scale, y * scale) for x, y in points]

    layers = [
        group("Dirt", 1, [picture("Spot%d" % i, at, "🟤", 28, color=[1, 1, 1, 0.7]) for i, at in
                          enumerate(on_face([(-90, -10), (70, 0), (-40, -120), (110, -80), (10, -60)]))]),
        group("Foam", 0, [picture("Bubble%d" % i, at, "🫧", 64) for i, at in
                          enumerate(on_face([(-100, -20), (0, 30), (100, -20), (-110, -110), (110, -110),
                                             (0, -160)]))]),
        group("Fresh", 0, [picture("Drop%d" % i, at, "💧", 36) for i, at in
                           enumerate(on_face([(-130, 40), (130, 40), (0, 120)]))]),
        group("Rosy", 0, [picture("Cheek%d" % i, at, "🌸", 56) for i, at in enumerate([(-61, -9), (61, -9)])]),
        group("Mask", 0, [node("Cream", (0, -8), [rect(176, 210), image("shape:circle", [0.55, 0.85, 0.55, 0.8], False)])]),
        group("Sparkles", 0, [picture("Star%d" % i, at, "✨", 56) for i, at in
                              enumerate(on_face([(-140, 120), (140, 120), (-150, -120), (150, -120), (0, 190)]))]),
    ]
    pimples = node("Pimples", None, None, [picture("P%d" % i, at, "🔴", 30) for i, at in enumerate(PIMPLES)])
    slices = []
    for i, at in enumerate(SLICES):
        path = "Canvas/Face/Slice%d" % i
        slices.append(node("Slice%d" % i, at,
                           [rect(80, 80), image(emoji("🥒")),
                            {"type": "CanvasGroup", "interactable": False, "blocksRaycasts": False},
                            {"type": "Button", "onClick": [{"target": "/Game", "operation": "CucumberClickFun",
                                                            "arg": {"object": path}}]}], active=False))
    box = (0, -20 * K)
    face = node("Face", SPA_FACE, None,
                [face_picture("Hair", "hair", BODY["hair"]["colours"][LOOK["colour"]], scale=K),
                 face_picture("HairLight", "hair-light", scale=K), face_picture("Shirt", "shirt", scale=K),
                 face_picture("Skin", "face-skin", BODY["tones"][LOOK["tone"]], scale=K),
                 face_picture("Features", "features", scale=K)] +
                layers + [pimples] + slices + [node("FaceHit")])

    tools = []
    for i, icon in enumerate(TOOLS):
        children = []
        if i == 0:
            children = [node("Bubbles", None, [{"type": "ParticleSystem", "sprite": "emoji:🫧", "color": [1, 1, 1, 1],
                                                "lifetime": 0.6, "speed": 1.5, "size": 0.25, "burst": 3}])]
        elif i == 1:
            children = [hidden(picture("Cream", (20, 50), "🤍", 50))]
        elif i == 3:
            children = [node("Handle"), node("Head"), hidden(picture("Steam", (0, 70), "💨", 70))]
        elif i == 4:
            children = [node("Tip", TIP), node("Pop", None, [{"type": "ParticleSystem", "sprite": "shape:star",
                                                               "color": [1, 1, 0.6, 1], "lifetime": 0.5, "speed": 2,
                                                               "size": 0.2, "burst": 1}]),
                        picture("Wand", WAND, icon, 100)]
        elif i == 7:
            children = [hidden(picture("Glitter", (30, 40), "✨", 60))]
        # The wand is held by its tip: its picture is a child, its own image only takes the finger.
        look = image("shape:circle", [1, 1, 1, 0.01]) if i == 4 else image(emoji(icon))
        components = [rect(140 if i == 4 else 100, 140 if i == 4 else 100), look,
                      {"type": "CanvasGroup", "interactable": i == 0, "blocksRaycasts": i == 0,
                       "alpha": 1 if i == 0 else 0.4},  # the tools that wait their turn are faded
                      drag_events("/Game", "OnBeginDrag", "OnDrag", "OnEndDrag")]
        if i == 3:
            components.append({"type": "Animator", "enabled": False, "defaultState": "Spray",
                               "states": {"Spray": {"length": 0.4, "loop": True,
                                                    "keys": [{"time": 0, "rotationZ": -10},
                                                             {"time": 0.2, "rotationZ": 10},
                                                             {"time": 0.4, "rotationZ": -10}]}}})
        tools.append(node(str(i), tool_at(i), components, children, active=i < 5))

    # Under the title row, clear of the settings button.
    loader = node("Loader", (SPA_FACE[0], 365), [rect(520, 50), image("shape:roundrect", "#ffffff", False)],
                  [node("Bar", (-250, 0), [rect(500, 36, [0, 0.5]), image("shape:roundrect", "#7cc36e", False)],
                        scale=[0, 1, 1])], active=False)
    fx, fy = SPA_FACE
    # While the countdown runs, an hourglass rocks beside the digits.
    clock = node("Clock", (-170, 0), [rect(90, 90), image(emoji("⏳"), hit=False),
                                      {"type": "Animator", "defaultState": "Rock",
                                       "states": {"Rock": {"length": 1.0, "loop": True,
                                                           "keys": [{"time": 0, "rotationZ": -20},
                                                                    {"time": 0.5, "rotationZ": 20},
                                                                    {"time": 1.0, "rotationZ": -20}]}}}])
    # The celebration stands round the face, and her eyes close in a smile.
    final = node("Final", (fx, fy), [rect(700, 300)],
                 [picture("Confetti", (-290, 120), "🎉", 170), picture("Confetti2", (290, 120), "🎊", 170),
                  label("Text", (0, 265), 600, 80, "So pretty!", 64, "#c2185b"),
                  face_picture("Happy", "happy", BODY["tones"][LOOK["tone"]], scale=K)], active=False)
    items = [
        node("Backdrop", None, [rect(2400, 1200), image("shape:rect", "#e0f4ff", False)]),
        # A round towel behind her head.
        node("Towel", SPA_FACE, [rect(620, 620), image("shape:circle", "#c3e6f5", False)]),
        label("Title", (-300, 445), 460, 80, "Spa Day", 52, "#1f6f8b"),
        face,
        # The tool tray ends above the banner at every width (SAFE_BOTTOM), its round end in view.
        node("Shelf", (-550, (450 + SPA_TRAY_BOTTOM) / 2), [rect(200, 450 - SPA_TRAY_BOTTOM),
                                                           image("shape:roundrect", [1, 1, 1, 0.6], False)]),
        node("Tools", None, None, tools),
        hidden(picture("Sponge", (0, 0), "🧽", 120)),
        hidden(picture("Slice", (0, 0), "🥒", 80)),
        node("DragLayer"),
        loader,
        node("Timer", (490, 120), [rect(300, 110), text("00:59", 90, "#1f6f8b")], [clock], active=False),
        # Points down at the first slice to tap.
        hidden(node("Arrow", (fx + SLICES[0][0], fy + SLICES[0][1] + 90), [rect(90, 90), image(emoji("👇"), hit=False)])),
        final,
        action_button("Next", (440, -330), "➡️", "Next", "/Switch", "LoadLevel", "Home"),
        # The hint's fingertip is the object's place: it points at the tool, then at the face.
        node("Hand", (0, 0), None, [picture("Finger", (10, -50), "👆", 100)]),
    ]
    game = {"type": "Spa", "HandAnim": "Canvas/Hand", "ParentObj": "Canvas/DragLayer", "FaceHit": "Canvas/Face/FaceHit",
            "Loader": "Canvas/Loader", "LoaderBar": "Canvas/Loader/Bar", "PimbleObj": "Canvas/Face/Pimples",
            "RunObj": "Canvas/Sponge", "CucumberObj": "Canvas/Slice", "TimerObj": "Canvas/Timer",
            "NextBtn": "Canvas/Next", "ArrowAnim": "Canvas/Arrow", "FinalPart": "Canvas/Final",
            "PropsArr": ["Canvas/Tools/%d" % i for i in range(8)],
            "SpaArr": [None, "Canvas/Face/Foam", "Canvas/Face/Fresh", "Canvas/Face/Rosy", None, "Canvas/Face/Mask",
                       None, "Canvas/Face/Sparkles"],
            # The drops of the rinse dry off as the steamer works.
            "InvisibleArr": ["Canvas/Face/Dirt", None, "Canvas/Face/Foam", "Canvas/Face/Fresh", None, None, None,
                             "Canvas/Face/Mask"],
            "CucumberArr": ["Canvas/Face/Slice0", "Canvas/Face/Slice1"],
            "TimerText": "Canvas/Timer", "LoaderVal": 0,
            "FaceRadius": FACE_RADIUS, "PimpleRadius": PIMPLE_RADIUS, "SliceRadius": SLICE_RADIUS}
    # Her face as the child chose it; the chooser belongs to the dress-up and the make-over.
    look_obj, _ = model_look(["Canvas/Face/Skin", "Canvas/Final/Happy"], ["Canvas/Face/Hair"],
                       [("Canvas/Face/Hair", "hair"), ("Canvas/Face/HairLight", "hair-light")], chooser=False)
    return scene("Spa", "#e0f4ff", [node("Game", None, [game]), look_obj, canvas(items)] + common())


# ---- The camera button at the end of a scene (src/support/photo_button.h) ----------------------

def photo_button(s, model, way_on, hidden_at_end=(), size=120, beside=(), hidden_in_photo=()):
    """Adds to scene s the camera button that keeps a photo of the canvas object `model`: it
    shows with the object `way_on` (the scene's done or next button). It stands beside that
    button or the model, where it covers nothing a child can touch, inside the 4:3 view and
    above the banner (what the scene hides when it ends, `hidden_at_end`, does not count). The
    photo's frame covers the model's children, whatever their layout, but stops short of the
    panels named in `beside` (the side panels of a dress-up stay out of the photo). What
    stands in the frame and is no part of her (`hidden_in_photo`) is hidden as it is taken."""
    def find(path):
        o = {"children": s["objects"]}
        for part in path.split("/"):
            o = next(c for c in o.get("children", []) if c.get("name") == part)
        return o

    def size_of(o):
        return next((c["sizeDelta"] for c in o.get("components", []) if c["type"] == "RectTransform"), None)

    def walk(o, at=(0, 0)):
        """Every object below o with its place on the canvas."""
        x, y = at[0] + o.get("position", [0, 0])[0], at[1] + o.get("position", [0, 0])[1]
        yield o, x, y
        for child in o.get("children", []):
            yield from walk(child, (x, y))

    def box(o, x, y):
        w, h = size_of(o) or (0, 0)
        return [x - w / 2, y - h / 2, x + w / 2, y + h / 2]

    def bounds(o, at):
        boxes = [box(c, x, y) for c, x, y in walk(o, at)]
        return [min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes)]

    canvas_obj = find("Canvas")
    target = find(model)
    parent_at = next((x - target.get("position", [0, 0])[0], y - target.get("position", [0, 0])[1])
                     for o, x, y in walk(canvas_obj) if o is target)
    l, b, r, t = bounds(target, parent_at)
    mx = (l + r) / 2
    for path in beside:
        panel = find(path)
        px, py = next((x, y) for o, x, y in walk(canvas_obj) if o is panel)
        sized = [box(c, x, y) for c, x, y in walk(panel, (px - panel.get("position", [0, 0])[0],
                                                          py - panel.get("position", [0, 0])[1])) if size_of(c)]
        pl, pr = min(q[0] for q in sized), max(q[2] for q in sized)
        if pl >= mx:
            r = min(r, pl - 30)
        else:
            l = max(l, pr + 30)
    ox, oy = parent_at[0] + target.get("position", [0, 0])[0], parent_at[1] + target.get("position", [0, 0])[1]
    target.setdefault("children", []).append(
        node("PhotoFrame", ((l + r) / 2 - ox, (b + t) / 2 - oy), [rect(r - l + 20, t - b + 20)]))

    # What a child may touch at the end (modal cards and backdrops aside): the camera covers none
    # of it.
    gone = [find(path) for path in hidden_at_end]

    def touchables(o, at=(0, 0)):
        if any(o is g for g in gone):
            return
        x, y = at[0] + o.get("position", [0, 0])[0], at[1] + o.get("position", [0, 0])[1]
        if size_of(o) and max(size_of(o)) < 700 and any(c["type"] == "Image" and c.get("raycastTarget", True)
                                                        for c in o.get("components", [])):
            yield box(o, x, y)
        for child in o.get("children", []):
            yield from touchables(child, (x, y))
    touchable = list(touchables(canvas_obj))
    way = find(way_on)
    wx, wy = next((x, y) for o, x, y in walk(canvas_obj) if o is way)
    ww, wh = size_of(way)
    half, gap = size / 2, 20
    # Nor the model (the camera is no part of the photo).
    blocked = touchable + [[l, b, r, t]]

    def free(x, y):
        return not any(x - half - gap < q[2] and q[0] < x + half + gap and y - half - gap < q[3] and
                       q[1] < y + half + gap for q in blocked)
    # The free place nearest above the way on, inside the 4:3 view and above the banner.
    spots = [(x, y) for x in range(-667 + int(half), 667 - int(half) + 1, 10)
             for y in range(-390 + int(half), 500 - int(half) + 1, 10)]
    above = (wx, wy + wh / 2 + gap + half)
    spots.insert(0, above)
    at = min((p for p in spots if free(*p)), key=lambda p: math.hypot(p[0] - above[0], p[1] - above[1]),
             default=above)
    camera_btn = node("Camera", at,
                      [rect(size, size), image("shape:circle", "#ffffff"),
                       {"type": "Button", "onClick": [{"target": "..", "operation": "TakePhoto"}]}],
                      [picture("Icon", (0, 0), "📷", int(size * 0.7))], active=False)
    flash = node("Flash", None, [rect(2800, 1400), image("shape:rect", [1, 1, 1, 0.8], False)], active=False)
    photo = node("Photo", None, [{"type": "PhotoButton", "Frame": model + "/PhotoFrame", "ShowWith": way_on,
                                  "CameraBtn": "./Camera", "Icon": "./Camera/Icon", "TakenSprite": emoji("🖼️"),
                                  "Flash": "./Flash", "HiddenInPhoto": list(hidden_in_photo)}], [camera_btn, flash])
    canvas_obj["children"].append(photo)
    return s


# ---- Spa script: the runner's drags, simulated to count the drag events over the face ---------

PX = 108.0  # screen pixels per world unit (1080 pixels for 10 units)


def runner_points(start, end):
    """World points of the drag events of `drag ... by`: the runner's steps, one move each."""
    dist = math.hypot((end[0] - start[0]) * PX, (end[1] - start[1]) * PX)
    steps = min(30, max(4, math.ceil(dist / 40.0)))
    return [(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
            for i in range(1, steps + 1)]


def world(canvas_point, parent=(0, 0)):
    return ((canvas_point[0] + parent[0]) / 100.0, (canvas_point[1] + parent[1]) / 100.0)


def near(a, b, r, margin=0.03):
    d = math.hypot(a[0] - b[0], a[1] - b[1])
    assert abs(d - r) > margin, "a drag event %.3f from a radius of %.2f: move the layout" % (d, r)
    return d < r


def spa_script():
    face = world(SPA_FACE)
    out = ["# The spa played to its end: eight tools in order, the countdown, the slices tapped away.",
           "# A rubbing tool completes at its 98th drag event within %.1f of the face; each drag below" % FACE_RADIUS,
           "# runs from the tool through the face and gives about six such events (the runner moves",
           "# about 40 pixels a frame), so the drag counts follow the layout of the shelf and the face.",
           "load Spa", "wait 0.4", "expect-active Canvas/Next false", "expect-active Canvas/Hand true", ""]
    state = dict(val=0.0, bar=0.0)

    def rub_drags(i, through):
        """Drags of tool i through the face (or of RunObj for tool 5) until the tool completes."""
        home = world(tool_at(i))
        d = (face[0] - home[0], face[1] - home[1])
        n = math.hypot(*d)
        end = (face[0] + d[0] / n * through, face[1] + d[1] / n * through)
        lines, drags = [], 0
        while True:
            drags += 1
            lines.append("drag Canvas/Tools/%d by %.2f %.2f" % (i, end[0] - home[0], end[1] - home[1]))
            state["bar"] = state["val"]
            pos = home
            for p in runner_points(home, (home[0] + round(end[0] - home[0], 2), home[1] + round(end[1] - home[1], 2))):
                if i == 5 or i == 7 or state["bar"] < 0.95 or not near(pos, face, FACE_RADIUS):
                    pos = p
                if not near(pos, face, FACE_RADIUS):
                    continue
                if state["bar"] < 0.95:
                    state["bar"] = state["val"]
                    state["val"] = f32(state["val"] + f32(0.01))
                else:
                    state["val"] = 0.0
                    return lines, drags
            assert drags < 60

    def runs(lines):
        """Consecutive equal lines as one "repeat N" line."""
        out_lines = []
        for line in lines:
            if out_lines and out_lines[-1][1] == line:
                out_lines[-1][0] += 1
            else:
                out_lines.append([1, line])
        return [line if n == 1 else "repeat %d %s" % (n, line) for n, line in out_lines]

    names = {0: "soap washes the dirt away", 1: "cream foams up", 2: "towel wipes the foam off",
             3: "steamer makes her cheeks rosy", 5: "sponge puts the mask on", 7: "brush takes the mask off and adds sparkles"}
    for i in (0, 1, 2, 3):
        lines, drags = rub_drags(i, 0.9)
        out += ["# Tool %d: the %s (%d drags)." % (i, names[i], drags)] + runs(lines)
        out += ["expect-active Canvas/Loader false"]
        if i == 2:
            out.append("expect-active Canvas/Face/Fresh true")
        if i == 3:
            out += ["# The rinse's drops are gone with it.", "expect-active Canvas/Face/Fresh false"]
        out.append("")

    # Tool 4: the wand's tip over the pimples; two sit close enough to go in one event.
    tip = world(TIP)
    home = world(tool_at(4))
    left = [world(p, SPA_FACE) for p in PIMPLES]
    out.append("# Tool 4: the wand's tip takes the pimples away, the first two together.")
    targets = [((left[0][0] + left[1][0]) / 2, (left[0][1] + left[1][1]) / 2), left[2], left[3]]
    remaining = list(left)
    for t in targets:
        end = (t[0] - tip[0], t[1] - tip[1])
        out.append("drag Canvas/Tools/4 by %.2f %.2f" % (end[0] - home[0], end[1] - home[1]))
        pts = runner_points(home, (home[0] + round(end[0] - home[0], 2), home[1] + round(end[1] - home[1], 2)))
        for p in pts:
            assert remaining, "the pimples were gone before the last drag"
            here = (p[0] + tip[0], p[1] + tip[1])
            remaining = [q for q in remaining if not near(here, q, PIMPLE_RADIUS, 0.01)]
    assert not remaining, "pimples left: %s" % remaining
    out += ["expect-active Canvas/Tools/3 true",
            "# The next drag finds no pimple left: tools 0 to 4 go, 5 to 7 come.",
            "drag Canvas/Tools/4 by 0.5 0", "expect-active Canvas/Tools/3 false", "expect-active Canvas/Tools/5 true", ""]

    state.update(val=0.0, bar=0.0)
    lines, drags = rub_drags(5, 0.9)
    out += ["# Tool 5: the %s (%d drags)." % (names[5], drags)] + runs(lines)
    out += ["expect-active Canvas/Sponge false", "expect-active Canvas/Loader false", ""]

    # Tool 6: one release between the eyes lays both slices.
    home = world(tool_at(6))
    eyes = [world(s, SPA_FACE) for s in SLICES]
    mid = ((eyes[0][0] + eyes[1][0]) / 2, (eyes[0][1] + eyes[1][1]) / 2)
    assert all(near(mid, e, SLICE_RADIUS) for e in eyes)
    out += ["# Tool 6: one release between the eyes lays both slices and starts the countdown.",
            "drag Canvas/Tools/6 by %.2f %.2f" % (mid[0] - home[0], mid[1] - home[1]),
            "expect-active Canvas/Face/Slice0 true", "expect-active Canvas/Face/Slice1 true",
            "expect-active Canvas/Timer true", "expect-played Drop",
            "# 00:59 down to 00:0: 0.5 s, then 58 ticks of 0.2 s.",
            "wait 12", "expect-active Canvas/Timer true", "wait 0.2", "expect-active Canvas/Timer false",
            "expect-active Canvas/Arrow true",
            "click Canvas/Face/Slice0", "expect-active Canvas/Face/Slice0 false", "expect-active Canvas/Arrow false",
            "click Canvas/Face/Slice1", "expect-active Canvas/Face/Slice1 false", ""]

    state.update(val=0.0, bar=0.0)
    lines, drags = rub_drags(7, 0.9)
    out += ["# Tool 7: the %s (%d drags), and the treatment is done." % (names[7], drags)] + runs(lines)
    out += ["expect-active Canvas/Final true", "expect-active Canvas/Next true",
            "expect-active Canvas/Tools/7 false", "expect-active Canvas/Tools/5 false", "expect-played LevelFinished",
            "click Canvas/Next", "expect-scene Home"]
    return "\n".join(out)


# ---- Dress-up and make-over scripts ---------------------------------------------------------

def lines(text_block):
    return "\n".join(l.strip() for l in text_block.strip("\n").splitlines())


DRESS_UP_SCRIPT = """
# The ordinary dress-up played to its end: both panels paged (the counter runs past a
# category's end and back), every required part dressed, the done button.
load DressUp
# The sound manager is found 0.3 s after the start.
wait 0.4
# Before her first dress-up the child makes her look like herself, in pictures: a skin tone, a
# hair colour, a kind of hair. Each pick shows at once and is kept.
expect-active Canvas/Chooser true
expect-refused click Canvas/Categories/Tops
click Canvas/Chooser/Board/Tone3
expect-field Canvas/Model/Body Image.color @TONE3@
expect-field Canvas/Done/Happy Image.color @TONE3@
click Canvas/Chooser/Board/Colour4
expect-field Canvas/Model/Hair Image.color @HAIR4@
click Canvas/Chooser/Board/Kind1
expect-sprite Canvas/Model/Hair png:sprites/model/hair-curly.png
expect-pref ModelSkinTone 3
expect-pref ModelHairColour 4
expect-pref ModelHairKind 1
click Canvas/Chooser/Board/Done
expect-active Canvas/Chooser false
# The small button beside her head brings it back.
click Canvas/LookButton
expect-active Canvas/Chooser true
click Canvas/Chooser/Board/Kind3
click Canvas/Chooser/Board/Done
expect-pref ModelHairKind 3
expect-sprite Canvas/Model/HairLight png:sprites/model/hair-light-buns.png
expect-active Canvas/Done false
expect-active Canvas/Intro true
expect-active Canvas/Panel2 false

# Tops, a category of six: 6 to 9 on the first page.
click Canvas/Categories/Tops
expect-active Canvas/Intro false
expect-active Canvas/Hint false
expect-active Canvas/Panel2/Slots/6 true
expect-active Canvas/Panel2/Slots/9 true
expect-active Canvas/Panel2/Down true
expect-active Canvas/Panel2/Up false
# Down: 10 and 11 in the first two slots, the last two keep 8 and 9, no further page.
click Canvas/Panel2/Down
expect-active Canvas/Panel2/Slots/10 true
expect-active Canvas/Panel2/Slots/11 true
expect-active Canvas/Panel2/Slots/8 true
expect-active Canvas/Panel2/Slots/9 true
expect-active Canvas/Panel2/Down false
expect-active Canvas/Panel2/Up true
# Let go far from the model: the top goes back to its slot.
drag Canvas/Panel2/Slots/11 by -1 0.5
expect-active Canvas/Panel2/Slots/11 true
# A top dropped on her feet does not fit there: it goes back, and she says so.
drag Canvas/Panel2/Slots/11 to Canvas/Model/Parts/feet
expect-played-count 1 Miss
expect-sprite Canvas/Model/Top png:sprites/clear.png
# On her chest it is worn.
drag Canvas/Panel2/Slots/11 to Canvas/Model/Parts/chest
expect-played Drop
expect-sprite Canvas/Model/Top emoji:🦺
# Up: back to 6 to 9.
click Canvas/Panel2/Up
expect-active Canvas/Panel2/Slots/6 true
expect-active Canvas/Panel2/Up false
expect-active Canvas/Panel2/Down true

# Dresses.
click Canvas/Categories/Dresses
# A dress dropped on her body lands, drawn over the T-shirt and the shorts.
drag Canvas/Panel2/Slots/13 to Canvas/Model/Parts/torso
expect-sprite Canvas/Model/Dress emoji:👘
expect-size Canvas/Model/Dress 420 420

# Shoes, nine of them: three pages.
click Canvas/Categories/Shoes
click Canvas/Panel2/Down
expect-active Canvas/Panel2/Slots/24 true
expect-active Canvas/Panel2/Down true
click Canvas/Panel2/Down
expect-active Canvas/Panel2/Slots/28 true
expect-active Canvas/Panel2/Slots/25 true
expect-active Canvas/Panel2/Down false
drag Canvas/Panel2/Slots/28 to Canvas/Model/Parts/feet
expect-sprite Canvas/Model/Shoes png:sprites/model/shoes-1fa74.png
expect-active Canvas/Model/ShoesPair false
expect-active Canvas/Done false

# Hats are optional (preset as dressed), but a hat is nice.
click Canvas/Categories/Hats
drag Canvas/Panel2/Slots/2 to Canvas/Model/Parts/head
expect-sprite Canvas/Model/Hat emoji:🧢

# Accessories: the chooser, then the jewels in the second panel.
click Canvas/Categories/Accessories
expect-active Canvas/Panel3 true
expect-active Canvas/Panel2 false
click Canvas/Panel3/Jewels
expect-active Canvas/Panel4 true
expect-active Canvas/Panel4/Slots/35 true
expect-active Canvas/Panel4/Up false
click Canvas/Panel4/Down
expect-active Canvas/Panel4/Slots/39 true
expect-active Canvas/Panel4/Slots/40 true
expect-active Canvas/Panel4/Down false
click Canvas/Panel4/Up
expect-active Canvas/Panel4/Slots/36 true
expect-active Canvas/Panel4/Up false
# A necklace goes round her neck.
drag Canvas/Panel4/Slots/36 to Canvas/Model/Parts/neck
expect-sprite Canvas/Model/Accessory emoji:📿
expect-size Canvas/Model/Accessory 96 96

# Every part counts: the done button cheers the look (confetti, stars, the cheer), then goes home.
expect-active Canvas/Done true
click Canvas/Done
expect-active Canvas/Cheer true
expect-played LevelFinished
expect-scene DressUp
wait 1.6
expect-scene Home
"""

XMAS_SCRIPT = """
# The Christmas dress-up played to its end: six slots a page, the single-page toys and
# sweets, the second panel paged three slots at a time, parts that appear when dressed.
load XmasDressup
# Her look was chosen in the other dress-up: no chooser here, and the choice shows.
set-pref ModelSkinTone int 4
set-pref ModelHairColour int 2
set-pref ModelHairKind int 2
wait 0.4
expect-active Canvas/Chooser false
expect-field Look ModelLook.Tone 4
expect-field Canvas/Model/Body Image.color @TONE4@
expect-field Canvas/Model/Hair Image.color @HAIR2@
expect-sprite Canvas/Model/Hair png:sprites/model/hair-afro.png
expect-sprite Canvas/Model/HairLight png:sprites/model/hair-light-afro.png
expect-log ------------------CallStart--------------------------
expect-active Canvas/Done false

# Dresses: 0 to 5, then 6 in the first slot.
click Canvas/Categories/Dresses
expect-active Canvas/Panel2/Slots/5 true
expect-active Canvas/Panel2/Down true
click Canvas/Panel2/Down
expect-active Canvas/Panel2/Slots/6 true
expect-active Canvas/Panel2/Slots/1 true
expect-active Canvas/Panel2/Down false
drag Canvas/Panel2/Slots/6 to Canvas/Model/Parts/torso
expect-sprite Canvas/Model/Dress emoji:👗
click Canvas/Panel2/Up
expect-active Canvas/Panel2/Slots/0 true
expect-active Canvas/Panel2/Up false

click Canvas/Categories/Warm
# A scarf round her neck.
drag Canvas/Panel2/Slots/8 to Canvas/Model/Parts/neck
expect-sprite Canvas/Model/Coat emoji:🧣

# The hat appears once one is put on.
click Canvas/Categories/Hats
expect-active Canvas/Model/Hat false
drag Canvas/Panel2/Slots/15 to Canvas/Model/Parts/head
expect-active Canvas/Model/Hat true

click Canvas/Categories/Shoes
click Canvas/Panel2/Down
drag Canvas/Panel2/Slots/29 to Canvas/Model/Parts/feet
expect-sprite Canvas/Model/Shoes png:sprites/model/shoes-1f97e.png

# Toys and sweets have a single page: no down arrow.
click Canvas/Categories/Toys
expect-active Canvas/Panel2/Down false
# A present held in her hand, not beside her.
drag Canvas/Panel2/Slots/31 to Canvas/Model/Parts/left-hand
expect-active Canvas/Model/Toy true
expect-sprite Canvas/Model/Toy emoji:🎁
click Canvas/Categories/Sweets
expect-active Canvas/Panel2/Down false
expect-active Canvas/Done false

# Ornaments in the second panel, three at a time: 42-44, 45-47, 48.
click Canvas/Categories/Extras
expect-active Canvas/Panel3 true
click Canvas/Panel3/Ornaments
expect-active Canvas/Panel4/Slots/42 true
expect-active Canvas/Panel4/Down true
click Canvas/Panel4/Down
expect-active Canvas/Panel4/Slots/45 true
click Canvas/Panel4/Down
expect-active Canvas/Panel4/Slots/48 true
expect-active Canvas/Panel4/Slots/47 true
expect-active Canvas/Panel4/Down false
click Canvas/Panel4/Up
expect-active Canvas/Panel4/Slots/45 true
expect-active Canvas/Panel4/Up true
click Canvas/Panel4/Up
expect-active Canvas/Panel4/Slots/42 true
expect-active Canvas/Panel4/Up false
# A star in her hair; on her feet it would not fit.
drag Canvas/Panel4/Slots/43 to Canvas/Model/Parts/feet
expect-played-count 1 Miss
expect-active Canvas/Model/Ornament false
drag Canvas/Panel4/Slots/43 to Canvas/Model/Parts/head
expect-active Canvas/Model/Ornament true

# Sweets and mittens are optional: done, cheered, and home.
expect-active Canvas/Done true
click Canvas/Done
expect-active Canvas/Cheer true
expect-played LevelFinished
wait 1.6
expect-scene Home
"""


def make_over_script(name, cls):
    ordinary = cls == "MakeOver"
    per = 6 if ordinary else 20
    out = ["# The %s scene played to its end: every category coloured, the palette paged over its" % name,
           "# four pages, fills, cross-fades and at-once colourings; the last part coloured at once",
           "# finishes the level only at the next fill's end check.",
           "load " + name, "# Her look was chosen before.", CHOSEN, "wait 0.4", "expect-active Canvas/Palette false",
           "expect-active Canvas/Done false", "",
           "# A child who waits is shown what is left (the tutorial switch on, as it starts); a touch",
           "# anywhere puts the hand away, and with the switch off it never comes.",
           "expect-active Canvas/IdleHint/Hand false", "wait 5.1", "expect-active Canvas/IdleHint/Hand true",
           "tap 0.5 0.02", "expect-active Canvas/IdleHint/Hand false",
           "set-pref MiniTutor int 0", "wait 6", "expect-active Canvas/IdleHint/Hand false",
           "set-pref MiniTutor int 1", ""]

    def swatch(c, i, page=0):
        k = c * per + page * 5 + i
        if not ordinary and c in TINTED:
            return "Canvas/Palette/Extras/Extra-%d" % k
        return "Canvas/Palette/Swatches/Drag-%d" % k

    def colour(c, i, page=0):
        m = MAKEUP[c]
        out.append("drag %s to %s/Parts/%s" % (swatch(c, i, page), part_group(c), m["part"]))
        out.append("expect-active %s/Parts/%s true" % (part_group(c), m["part"]))
        if m["dummy"]:
            out.append("wait %.1f" % (m["time"] + 0.2))

    out += ["# Blush: four pages of colours from %d." % (1 * per),
            "click Canvas/Panel2/Blush", "expect-active Canvas/Palette true",
            "expect-active Canvas/Palette/Top false", "expect-active Canvas/Palette/Bottom true",
            "click Canvas/Palette/Bottom", "click Canvas/Palette/Bottom", "click Canvas/Palette/Bottom",
            "expect-active Canvas/Palette/Swatches/Drag-%d true" % (1 * per + 15),
            "expect-active Canvas/Palette/Bottom false",
            "click Canvas/Palette/Top", "click Canvas/Palette/Top", "click Canvas/Palette/Top",
            "expect-active Canvas/Palette/Swatches/Drag-%d true" % (1 * per),
            "expect-active Canvas/Palette/Top false"]
    colour(1, 2)
    out.append("")
    for c in (0, 3, 4, 6, 7):
        m = MAKEUP[c]
        what = [w for w, on in (("a tool", m["tool"]), ("a fill", m["dummy"]), ("a cross-fade", m["fade"]),
                                ("an animation", m["anim"])) if on]
        out.append("# %s: %s." % (m["part"], ", ".join(what)))
        out.append("click Canvas/Panel2/" + m["part"])
        if not ordinary and c in TINTED:
            out.append("expect-active Canvas/Palette/Extras/Extra-%d true" % (c * per))
        if c == 7:
            # The sticker's animation shows the chosen swatch; a second page for a change.
            out.append("click Canvas/Palette/Bottom")
            out.append("drag %s to %s/Parts/%s" % (swatch(c, 3, 1), part_group(c), m["part"]))
            out.append("expect-active Canvas/Face/Anims/Sticker true")
            out.append("wait %.1f" % (m["time"] + 0.2))
            out.append("expect-active Canvas/Face/Anims/Sticker false")
        else:
            colour(c, 1)
        if m["fade"]:
            out.append("expect-log Comeee")
        out.append("")
    out += ["# Eyes and earrings are coloured at once: every part is done, but no end check has run.",
            "click Canvas/Panel2/Eyes"]
    colour(2, 0)
    out += ["expect-log Elsee", "click Canvas/Panel2/Earrings"]
    colour(5, 4)
    out += ["expect-active Canvas/Done false", "expect-active Canvas/Palette true", "",
            "# One more blush: its fill ends with the end check, and the level is over.",
            "click Canvas/Panel2/Blush"]
    colour(1, 0)
    out += ["expect-log Over", "expect-active Canvas/Done true", "expect-active Canvas/Palette false",
            "expect-active Canvas/Panel2 false"]
    if ordinary:
        out += ["expect-active Canvas/Final true", "expect-played LevelFinished"]
    else:
        out += ["expect-active Canvas/Cheer true", "expect-played LevelFinished"]
    out += ["click Canvas/Done", "expect-scene Home"]
    return "\n".join(out)


CHOSEN = "set-pref ModelSkinTone int 0"  # a script not about her look starts with it chosen

# Her look chosen in one run and found in the next, on the same preferences file
# (tests/look_restart.sh plays the two).
LOOK_CHOOSE_SCRIPT = """
# The child picks her look before the first dress-up: a dark skin tone, auburn hair, buns.
load DressUp
wait 0.4
expect-active Canvas/Chooser true
click Canvas/Chooser/Board/Tone4
click Canvas/Chooser/Board/Colour3
click Canvas/Chooser/Board/Kind3
click Canvas/Chooser/Board/Done
expect-pref ModelSkinTone 4
"""

LOOK_KEPT_SCRIPT = """
# The next run: her look is as the child chose it, in every scene that shows her, and the
# chooser does not ask again.
load DressUp
wait 0.4
expect-active Canvas/Chooser false
expect-field Canvas/Model/Body Image.color @TONE4@
expect-field Canvas/Model/Hair Image.color @HAIR3@
expect-sprite Canvas/Model/Hair png:sprites/model/hair-buns.png
load XmasDressup
wait 0.4
expect-active Canvas/Chooser false
expect-field Canvas/Model/Body Image.color @TONE4@
expect-field Canvas/Model/Hair Image.color @HAIR3@
expect-sprite Canvas/Model/HairLight png:sprites/model/hair-light-buns.png
load MakeOver
wait 0.4
expect-active Canvas/Chooser false
expect-field Canvas/Face/NaturalFace Image.color @TONE4@
expect-field Canvas/Face/Stencil Image.color @TONE4@
expect-field Canvas/Face/HandSkin Image.color @TONE4@
expect-field Canvas/Face/NaturalHair Image.color @HAIR3@
expect-sprite Canvas/Face/HairMask png:sprites/model/hair-mask-buns.png
load MakeOverTobra
wait 0.4
expect-field Canvas/Face/NaturalFace Image.color @TONE4@
expect-sprite Canvas/Face/NaturalHair png:sprites/model/hair-buns.png
load Spa
wait 0.4
expect-field Canvas/Face/Skin Image.color @TONE4@
expect-field Canvas/Final/Happy Image.color @TONE4@
expect-field Canvas/Face/Hair Image.color @HAIR3@
expect-sprite Canvas/Face/HairLight png:sprites/model/hair-light-buns.png
load RewardMenu
wait 0.4
expect-field Canvas/Model/Body Image.color @TONE4@
expect-field Canvas/Model/Hair Image.color @HAIR3@
expect-sprite Canvas/Model/Hair png:sprites/model/hair-buns.png
# The stores' customers take the looks in turn: the first store's has hers, the next the look after.
load Beach
wait 0.4
expect-field Shop/Customer/Body Image.color @TONE4@
expect-field Shop/Billing/Customer/Hair Image.color @HAIR3@
expect-sprite Shop/Customer/Hair png:sprites/model/hair-buns.png
load Candy
wait 0.4
expect-field Shop/Customer/Body Image.color @TONE0@
expect-field Shop/Billing/Customer/Body Image.color @TONE0@
expect-field Shop/Customer/Hair Image.color @HAIR4@
expect-sprite Shop/Customer/Hair png:sprites/model/hair-straight.png
"""

REWARD_NO_VIDEO_SCRIPT = """
# No rewarded video ready (no ad network in this run): a tap on a lock shows the notice,
# never the offer, and the item stays locked. Then the same in the make-over and the reward
# menu. Her look was chosen before.
load DressUp
set-pref ModelSkinTone int 0
wait 0.4
click Canvas/Categories/Tops
wait 0.1
# The top 7 carries its lock, which joined the panel under the top's name.
expect-active Canvas/Panel2/7 true
click Canvas/Panel2/7
expect-active Canvas/NoVideo true
expect-active Canvas/Offer false
expect-log No MediationHandler to ask for a rewarded video
click Canvas/NoVideo/Card/Ok
expect-active Canvas/NoVideo false
expect-active Canvas/Panel2/7 true

load MakeOver
wait 0.4
click Canvas/Panel2/Lips
wait 0.1
expect-log ButtonID-----3
click Canvas/Palette/Drag-3
expect-active Canvas/NoVideo true
expect-active Canvas/Offer false
click Canvas/NoVideo/Card/Ok
expect-active Canvas/NoVideo false

load RewardMenu
wait 0.4
expect-pref RewardMenuFlags 00000
click Canvas/Rewards/Buttons/RewardBtn-0
expect-active Canvas/NoVideo true
expect-active Canvas/Offer false
click Canvas/NoVideo/Card/Ok
expect-active Canvas/Star false
"""


# A full rewarded unlock through the stand-in ads SDK: the first scene brings the mediation
# handler and the video gateway (they outlive it), then the lock is tapped, the offer taken, the video
# watched to its end, and the item dragged.
ADS_FIRST = """
load Splash
wait 1
expect-ad rewarded loaded
"""


def unlock_script(title, load, open_lines, lock, key, slot, target, after):
    return lines(ADS_FIRST.replace("load Splash", "# " + title + "\nload Splash") + """
load %s
# Her look was chosen before.
set-pref ModelSkinTone int 0
wait 0.4
%s
wait 0.1
expect-refused drag %s to %s
click %s
expect-active Canvas/Offer true
# The offer's shade keeps every press from the scene under it, the look's button too.
expect-refused click Canvas/LookButton
click Canvas/Offer/Card/Watch
expect-active Canvas/Offer false
expect-ad rewarded shown
ads watch
ads close
expect-log Rewarding Method Ended
expect-pref %s 1
expect-active %s false
drag %s to %s
%s
""" % (load, "\n".join(open_lines), slot, target, lock, key, lock.rsplit("/", 1)[0] + "/REWARD", slot, target,
       "\n".join(after)))


UNLOCK_SCRIPTS = {
    "reward_unlock_dress_up": unlock_script(
        "A locked top opened by a watched video, then put on.", "DressUp", ["click Canvas/Categories/Tops"],
        "Canvas/Panel2/7", "REWARDDressUp7", "Canvas/Panel2/Slots/7", "Canvas/Model/Parts/chest",
        ["expect-sprite Canvas/Model/Top emoji:👕", "expect-played Drop"]),
    "reward_unlock_xmas_dressup": unlock_script(
        "A locked scarf of the Christmas dress-up opened by a watched video, then put on.", "XmasDressup",
        ["click Canvas/Categories/Warm"], "Canvas/Panel2/10", "REWARDXmasDressup10", "Canvas/Panel2/Slots/10",
        "Canvas/Model/Parts/chest", ["expect-sprite Canvas/Model/Coat emoji:🦺"]),
    "reward_unlock_make_over": unlock_script(
        "A locked lip colour opened by a watched video, then put on.", "MakeOver", ["click Canvas/Panel2/Lips"],
        "Canvas/Palette/Drag-3", "REWARDMakeOver3", "Canvas/Palette/Swatches/Drag-3",
        "Canvas/Face/Makeup/Parts/Lips", ["expect-active Canvas/Face/Makeup/Parts/Lips true", "expect-played Drop"]),
}

REWARD_MENU_UNLOCK_SCRIPT = ADS_FIRST.replace("load Splash", """# A reward-menu dress opened by a watched video and tried on. With this seed the first
# reward button sits on dress %(item)d.
seed 7
load Splash""") + """
load RewardMenu
wait 0.4
expect-pref RewardMenuFlags 00000
expect-refused drag Canvas/Dresses/%(item)d to Canvas/Model/Outfit
click Canvas/Rewards/Buttons/RewardBtn-0
expect-active Canvas/Offer true
click Canvas/Offer/Card/Watch
expect-ad rewarded shown
ads watch
ads close
expect-active Canvas/Star true
expect-alpha Canvas/Rewards/Buttons/RewardBtn-0 0
expect-played LevelFinished
drag Canvas/Dresses/%(item)d to Canvas/Model/Outfit
expect-played Drop
expect-active Canvas/Done true
"""
REWARD_MENU_SEEDED_ITEM = 1  # the run with seed 7 puts the first button on dress 1

CLOSED_EARLY_SCRIPT = ADS_FIRST.replace("load Splash", """# A rewarded video closed before its end: nothing opens, the lock stays, and the child may
# try again once the next video has loaded.
load Splash""") + """
load DressUp
# Her look was chosen before.
set-pref ModelSkinTone int 0
wait 0.4
click Canvas/Categories/Tops
wait 0.1
click Canvas/Panel2/7
click Canvas/Offer/Card/Watch
expect-ad rewarded shown
wait 1
ads close
expect-ad rewarded none
expect-log-count 0 Rewarding Method Started
expect-active Canvas/Panel2/7 true
expect-refused drag Canvas/Panel2/Slots/7 to Canvas/Model/Parts/chest
# A gentle "maybe later", a moment after the close, gone again by itself.
expect-active Canvas/MaybeLater false
wait 1
expect-active Canvas/MaybeLater true
expect-ad rewarded loaded
click Canvas/Panel2/7
expect-active Canvas/Offer true
"""


sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "music"))
from tunes import TUNES  # noqa: E402


def with_music(s, track):
    """The scene with what starts its area's tune (tools/music/tunes.py; the same tune goes on)."""
    s["objects"].append(node("AreaMusic", None, [{"type": "AreaMusic",
                                                  "BGM": [t["name"] for t in TUNES].index(track)}]))
    return s


if __name__ == "__main__":
    for d in (DRESS_UP, XMAS):
        s, info = dress_up_scene(d)
        with_music(s, "MusicDressUp")
        photo_button(s, "Canvas/Model", "Canvas/Done", beside=("Canvas/Categories", "Canvas/Panel2"),
                     hidden_in_photo=["Canvas/LookButton"])
        write("assets/scenes/%s.json" % d["name"], dump(s))
        print(d["name"], info)
    write("tests/scripts/dress_up.txt", with_look_colours(lines(DRESS_UP_SCRIPT)))
    write("tests/scripts/xmas_dressup.txt", with_look_colours(lines(XMAS_SCRIPT)))
    write("tests/scripts/look/choose.txt", lines(LOOK_CHOOSE_SCRIPT))
    write("tests/scripts/look/kept.txt", with_look_colours(lines(LOOK_KEPT_SCRIPT)))
    for name, cls, stem in (("MakeOver", "MakeOver", "make_over"), ("MakeOverTobra", "MakeOverTobra", "make_over_tobra")):
        s = with_music(make_over_scene(name, cls), "MusicDressUp")
        write("assets/scenes/%s.json" % name, dump(photo_button(s, "Canvas/Face", "Canvas/Done",
                                                                   ["Canvas/Panel2", "Canvas/Palette"],
                                                                   hidden_in_photo=["Canvas/LookButton"])))
        write("tests/scripts/%s.txt" % stem, make_over_script(name, cls))
    write("assets/scenes/RewardMenu.json", dump(reward_menu_scene()))
    write("tests/scripts/reward_no_video.txt", lines(REWARD_NO_VIDEO_SCRIPT))
    for stem, text_ in UNLOCK_SCRIPTS.items():
        write("tests/scripts/%s.txt" % stem, text_)
    write("tests/scripts/reward_unlock_menu.txt", lines(REWARD_MENU_UNLOCK_SCRIPT % {"item": REWARD_MENU_SEEDED_ITEM}))
    write("tests/scripts/reward_closed_early.txt", lines(CLOSED_EARLY_SCRIPT))
    write("assets/scenes/Spa.json", dump(photo_button(with_music(spa_scene(), "MusicSpa"), "Canvas/Face", "Canvas/Next",
                                                      ["Canvas/Tools"])))
    write("tests/scripts/spa.txt", spa_script())
