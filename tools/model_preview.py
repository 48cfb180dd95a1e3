#!/usr/bin/env python3
"""Dresses the model in the game itself, for the eye: a scene of models side by side, one per skin
tone, each with another hair and outfit, put together from assets/model/body.json the way the
scenes do it, written into a copy of the assets and taken as a screenshot by the game.

    python3 tools/model_preview.py OUT.png [WxH]

Needs the built game (build/ci/app/fashion-street); nothing is written into the tree but OUT.png.
"""

import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from play_scenes import camera, canvas, emoji, image, node, rect  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
BODY = json.loads((ROOT / "assets/model/body.json").read_text())

# Per model: tone, hair kind, hair colour, then the emoji it wears (the drawn shoes by their emoji).
LOOKS = [
    ("light", "straight", "brown", "👗👠👜🎀"),
    ("medium-light", "curly", "blonde", "👚🩳👟⌚👒"),
    ("medium", "afro", "black", "👕👖🥿🎒👓"),
    ("medium-dark", "curly", "auburn", "🥻👡📿👑"),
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


def main(out, size="1600x900"):
    n = len(LOOKS)
    models = [model(((k - (n - 1) / 2) * 310, -20), 0.95, *look) for k, look in enumerate(LOOKS)]
    scene = {"name": "ModelPreview", "objects": [camera("#fde2ef"), canvas(
        [node("Backdrop", None, [rect(2400, 1200), image("shape:rect", "#fde2ef", False)])] + models)]}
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
