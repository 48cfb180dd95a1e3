#!/usr/bin/env python3
"""Dresses the model in the game itself, for the eye: a scene of models side by side, one per skin
tone, each with another hair and outfit, put together from assets/model/body.json the way the
scenes do it, written into a copy of the assets and taken as a screenshot by the game.

    python3 tools/model_preview.py OUT.png [WxH] [dress|makeover|customer]

dress: the dressed models; makeover: the make-over's face per tone, made up through the stencil;
customer: the shop's customer waiting and then cheering.

Needs the built game (build/ci/app/fashion-street); nothing is written into the tree but OUT.png.
"""

import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from play_scenes import COLOURS, MAKEUP, camera, canvas, emoji, image, node, rect  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
BODY = json.loads((ROOT / "assets/model/body.json").read_text())

# Per model: tone, hair kind, hair colour, then the emoji it wears (the drawn shoes by their emoji).
LOOKS = [
    ("light", "straight", "brown", "👗👠👜🎀"),
    ("medium-light", "curly", "blonde", "👚🩳👟⌚👒"),
    ("medium", "afro", "black", "👕👖🥿🎒👓"),
    ("medium-dark", "buns", "auburn", "🥻👡📿💍"),
    ("dark", "afro", "dark-brown", "🧥👢🧣👛🧢"),
]


def layer(name, png, box, tint=None, scale=None):
    """A picture over the box [x, y, w, h] (model units)."""
    x, y, w, h = box
    extra = {"scale": scale} if scale else {}
    return node(name, (x, y), [rect(w, h), image({"png": png, "size": [w, h]}, tint, hit=False)], **extra)


def face_box(box):
    """A box of face units as model units."""
    f = BODY["face"]
    x, y, w, h = box
    return [f["at"][0] + x * f["scale"], f["at"][1] + y * f["scale"], w * f["scale"], h * f["scale"]]


def model(at, scale, tone, kind, colour, wear):
    p = BODY["pictures"]
    tint, hair = BODY["tones"][tone], BODY["hair"]["colours"][colour]
    by_layer = {name: [] for name in BODY["layers"]}
    by_layer["hair"] += [layer("Hair", p["hair"]["png"].format(kind=kind), BODY["face"]["box"], hair),
                         layer("HairLight", p["hair-light"]["png"].format(kind=kind), BODY["face"]["box"])]
    by_layer["body"] += [layer("Body", p["body"]["png"], BODY["box"], tint),
                         layer("Features", p["features"]["png"], face_box(p["features"]["box"]))]
    by_layer["underwear"].append(layer("Underwear", p["underwear"]["png"], BODY["box"]))
    for k, e in enumerate(wear):
        place = BODY["places"][BODY["items"][e]]
        x, y = place["at"]
        w, h = place["size"]
        if e in p["shoes"]:
            by_layer[place["layer"]].append(layer("Item%d" % k, p["shoes"][e]["png"], [x, y, w, h]))
            continue
        look = [rect(w, h), image(emoji(e, (w, h)), hit=False)]
        by_layer[place["layer"]].append(node("Item%d" % k, (x, y), look))
        if place.get("pair"):
            by_layer[place["layer"]].append(node("Item%dL" % k, (-x, y), look, scale=[-1, 1, 1]))
    children = [o for name in BODY["layers"] for o in by_layer[name]]
    return node("Model-" + tone, at, None, children, scale=[scale, scale, 1])


def hexes(c):
    return "#%02x%02x%02x" % tuple(c)


def made_up(at, scale, tone, kind, colour, paint):
    """The make-over's stack: natural hair < hair colour < natural face < make-up < stencil <
    its eyes < the backdrop round the hair < the hair's light. paint: part name -> colour number."""
    p, backdrop = BODY["pictures"], BODY["backdrops"]["pink"]
    tint = BODY["tones"][tone]
    box = [0, -20, 640, 720]

    def own(name, key):
        x, y, w, h = p[key]["box"]
        return layer(name, p[key]["png"], [x, y, w, h], BODY["tones"][tone] if p[key].get("tint") == "tone" else None)

    def colour_of(part):
        m = next(m for m in MAKEUP if m["part"] == part)
        x, y = m["at"]
        w, h = m["size"]
        return node(part, (x, y), [rect(w, h), image("shape:rect", hexes(COLOURS[paint[part]]), False)])

    kids = [layer("NaturalHair", p["hair"]["png"].format(kind=kind), box, BODY["hair"]["colours"][colour])]
    if "Hair" in paint:
        x, y, w, h = BODY["makeup-hair"]
        kids.append(node("Hair", (x, y), [rect(w, h), image("shape:rect", hexes(COLOURS[paint["Hair"]]), False)]))
    kids += [own("Shirt", "shirt"), layer("Skin", p["face-skin"]["png"], box, tint), own("Features", "features")]
    kids += [colour_of(part) for part in paint if part not in ("Hair", "Nails")]
    kids += [layer("Stencil", p["stencil-skin"]["png"], box, tint), own("StencilFeatures", "stencil-features"),
             layer("HairMask", p["hair-mask"]["png"].format(kind=kind), box, backdrop),
             layer("HairLight", p["hair-light"]["png"].format(kind=kind), box)]
    return node("Face-" + tone, at, None, kids, scale=[scale, scale, 1])


def customer(at, scale, tone, kind, colour, mood):
    p = BODY["pictures"]
    f = BODY["face"]
    kids = [layer("Hair", p["hair"]["png"].format(kind=kind), f["box"], BODY["hair"]["colours"][colour]),
            layer("HairLight", p["hair-light"]["png"].format(kind=kind), f["box"]),
            layer("Body", p["body"]["png"], BODY["box"], BODY["tones"][tone]),
            layer("Outfit", p["customer-outfit"]["png"], BODY["box"]),
            layer("Mood", p[mood]["png"], face_box(p[mood]["box"]))]
    return node("Customer-" + tone, at, None, kids, scale=[scale, scale, 1])


PAINTS = [{"Lips": 0, "Blush": 1, "Hair": 7}, {"Lips": 1, "Eyes": 5, "Brows": 8, "Sticker": 3},
          {"Lips": 7, "Blush": 2, "Earrings": 3}, {"Eyes": 6, "Lips": 0, "Hair": 1}, {"Lips": 1, "Blush": 1, "Hair": 5}]


def main(out, size="1600x900", what="dress"):
    n = len(LOOKS)
    if what == "makeover":
        models = [made_up(((k - (n - 1) / 2) * 340, 0), 0.5, *LOOKS[k][:3], PAINTS[k]) for k in range(n)]
    elif what == "customer":
        models = [customer((-450 + 300 * k, -40), 0.95, LOOKS[k + 1][0], LOOKS[k + 1][1], LOOKS[k + 1][2],
                           "features" if k % 2 == 0 else "cheer") for k in range(4)]
    else:
        models = [model(((k - (n - 1) / 2) * 310, -20), 0.95, *look) for k, look in enumerate(LOOKS)]
    # The make-over's backdrop, which its hair mask takes as its tint.
    back = BODY["backdrops"]["pink"]
    scene = {"name": "ModelPreview", "objects": [camera(back), canvas(
        [node("Backdrop", None, [rect(2400, 1200), image("shape:rect", back, False)])] + models)]}
    with tempfile.TemporaryDirectory() as tmp:
        assets = pathlib.Path(tmp) / "assets"
        shutil.copytree(ROOT / "assets", assets)
        (assets / "scenes/ModelPreview.json").write_text(json.dumps(scene, ensure_ascii=False))
        build = json.loads((assets / "scenes/build.json").read_text())
        (assets / "scenes/build.json").write_text(json.dumps(build + ["ModelPreview"]))
        subprocess.run([str(ROOT / "build/ci/app/fashion-street"), "--assets", str(assets), "--scene", "ModelPreview",
                        "--prefs", ":memory:", "--frames", "3", "--window", size, "--screenshot", str(pathlib.Path(out).resolve())],
                       check=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
