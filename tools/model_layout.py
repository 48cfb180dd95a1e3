"""The model's body and where clothes go on it: one place for these numbers. tools/model_sprites.py
draws the body from them and writes them to assets/model/body.json, which the scenes read.

Model units are canvas units at the model's own scale 1: origin the model's middle, y up; a
rectangle is [x, y, width, height] around its middle. The face pictures have face units (origin
the face's middle, 640 by 720 in their box); on the model they are scaled by FACE_SCALE and their
middle stands at FACE_AT.
"""

MODEL_BOX = (-200, -430, 200, 470)   # x0, y0, x1, y1 of the body pictures
MODEL_PX = 1.25                      # their pixels a unit
SHOES_BOX = (-100, -430, 100, -280)  # the drawn pairs of shoes
FACE_SCALE = 0.375
FACE_AT = (0, 300)
FACE_BOX = (-320, -380, 320, 340)    # face units: the face pictures
FEATURES_BOX = (-220, -170, 220, 140)  # face units: eyes, brows, lips
SHIRT_BOX = (-320, -380, 320, -280)  # the shirt's top, to the face pictures' lower edge
HAPPY_BOX = (-140, -20, 140, 60)
HAND_BOX = (-100, -110, 100, 110)
# The brows (face units): the middles of the two, and how far each reaches either way.
BROW_AT = [(-80, 92), (80, 92)]
BROW_HALF = (52, 13)
# The make-over's hair colour: a rectangle (face units) over every kind of hair.
MAKEUP_HAIR = (0, 128, 620, 424)

# Joints of the right side (the left mirrors them).
BODY = dict(
    neck=(0, 200, 40, 70),
    arm=((66, 168), (98, 62), (122, -36)),   # shoulder, elbow, wrist
    hand=(128, -58),
    leg=((30, -40), (32, -210), (32, -370)),  # hip, knee, ankle
    foot=(34, -392),
)


def face_rect(x, y, w, h):
    """A rectangle of face units on the model."""
    return [FACE_AT[0] + x * FACE_SCALE, FACE_AT[1] + y * FACE_SCALE, w * FACE_SCALE, h * FACE_SCALE]


def box_rect(box):
    x0, y0, x1, y1 = box
    return [(x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0]


# Body parts: the rectangle each covers (the hair's kinds and a hat's brim included in the head).
PARTS = {
    "head": face_rect(0, 130, 620, 420),
    "face": face_rect(0, 0, 384, 456),
    "eyes": face_rect(0, 20, 260, 70),
    "ears": face_rect(0, -40, 440, 140),
    # Where nothing is dropped: what a hat or a crown must leave in sight.
    "brows": face_rect(0, BROW_AT[0][1], 2 * (BROW_AT[1][0] + BROW_HALF[0]), 2 * BROW_HALF[1]),
    "neck": [0, 200, 40, 70],
    "chest": [0, 110, 150, 150],
    "arms": [0, 70, 296, 240],
    "torso": [0, 70, 150, 230],
    "hips": [0, -50, 140, 90],
    "legs": [0, -205, 130, 350],
    "feet": [0, -390, 150, 50],
    "right-hand": [128, -58, 56, 66],
    "left-hand": [-128, -58, 56, 66],
    "right-wrist": [120, -30, 40, 26],
    "body": box_rect(MODEL_BOX),
}

# Where an item goes: the body part it dresses (its drop target, at least that large), the
# middle and size of its picture (an emoji's square, a drawn picture's box), and its layer
# (drawn in the order of LAYERS). "pair": the picture shows once on each side, the left one
# mirrored.
PLACES = {
    "hat": dict(part="head", at=[0, 410], size=[210, 210], layer="hat"),
    # On the crown of her head: a crown's or a top hat's picture fills its square to the bottom,
    # so it sits higher and smaller than a hat, on her hair, clear of her brows.
    "crown": dict(part="head", at=[0, 432], size=[160, 160], layer="hat"),
    "hair-clip": dict(part="head", at=[62, 392], size=[80, 80], layer="hat"),
    "glasses": dict(part="eyes", at=[0, 304], size=[118, 118], layer="face"),
    "earrings": dict(part="ears", at=[74, 262], size=[34, 34], layer="jewel", pair=True),
    "necklace": dict(part="neck", at=[0, 168], size=[96, 96], layer="jewel"),
    "pendant": dict(part="neck", at=[0, 160], size=[52, 52], layer="jewel"),
    # Its loop round the neck, under the chin, the ends over the chest.
    "scarf": dict(part="neck", at=[6, 146], size=[176, 176], layer="coat"),
    "top": dict(part="chest", at=[0, 100], size=[250, 250], layer="top"),
    "dress": dict(part="torso", at=[0, -8], size=[420, 420], layer="dress"),
    "coat": dict(part="torso", at=[0, 56], size=[392, 392], layer="coat"),
    "shorts": dict(part="hips", at=[0, -72], size=[170, 170], layer="bottoms"),
    "trousers": dict(part="legs", at=[0, -186], size=[390, 390], layer="bottoms"),
    "shoes": dict(part="feet", at=box_rect(SHOES_BOX)[:2], size=box_rect(SHOES_BOX)[2:], layer="shoes"),
    "socks": dict(part="feet", at=[34, -372], size=[70, 70], layer="shoes", pair=True),
    "bag": dict(part="right-hand", at=[142, -104], size=[112, 112], layer="hand"),
    "toy": dict(part="left-hand", at=[-146, -96], size=[120, 120], layer="hand"),
    "sweet": dict(part="right-hand", at=[138, -78], size=[84, 84], layer="hand"),
    "ring": dict(part="right-hand", at=[124, -66], size=[44, 44], layer="hand"),
    "watch": dict(part="right-wrist", at=[116, -22], size=[44, 44], layer="hand"),
    "mittens": dict(part="right-hand", at=[130, -60], size=[66, 66], layer="hand", pair=True),
}

# Back to front. "hair" lies behind the body: the face is cut along the hairline, so the hair
# shows over the forehead and round the face.
LAYERS = ["hair", "body", "underwear", "shoes", "bottoms", "top", "dress", "coat", "jewel", "face", "hand", "hat"]

# Each emoji's own place on the body.
ITEMS = {
    "hat": "👒🎩🧢🎓🪖⛑🎀",
    "crown": "👑🎩",
    "top": "👚👕👔🥼🦺🎽",
    "dress": "👗👘🥻🩱🥋",
    "coat": "🧥",
    "scarf": "🧣",
    "shorts": "🩳🩲👙",
    "trousers": "👖",
    "shoes": "👠👡👢👟🥿🩰👞🥾🩴",
    "socks": "🧦",
    "bag": "👜👛🎒💼🛍👝",
    "ring": "💍",
    "necklace": "📿",
    "pendant": "💎",
    "watch": "⌚",
    "glasses": "👓🕶",
    "toy": "🧸🎁🪀🎈🪅🧶",
    "sweet": "🍭🍬🍪🧁🍫🍩",
    "hair-clip": "🔔⭐❄☃🕯🎄🌟✨",
    "mittens": "🧤",
}

# The dress-up scenes' model parts (by the part's name in the scene): the places its items may
# take, the first the one for an item whose own place is not among them. An item's drop target
# is the body part of the place it takes.
CATEGORIES = {
    "DressUp": {
        "Hat": ["hat", "crown", "hair-clip"],
        "Top": ["top", "coat"],
        "Dress": ["dress", "top", "coat"],
        "Shoes": ["shoes", "socks"],
        "Accessory": ["bag", "ring", "necklace", "pendant", "watch", "glasses", "hair-clip"],
        "Shorts": ["shorts", "trousers"],
    },
    "XmasDressup": {
        "Dress": ["dress", "top", "coat"],
        "Coat": ["coat", "scarf", "top", "mittens", "toy"],
        "Hat": ["hat", "crown", "hair-clip"],
        "Shoes": ["shoes", "socks"],
        "Toy": ["toy", "hair-clip"],
        "Sweet": ["sweet"],
        "Ornament": ["hair-clip"],
        "Mittens": ["mittens", "scarf", "bag"],
    },
}


def place_of(scene, part, e):
    """The place an emoji takes when dropped on a scene's model part."""
    places = CATEGORIES[scene][part]
    own = next((p for p, es in ITEMS.items() if e in es), None)
    return own if own in places else places[0]


def data(tones, shade, kinds, colours, shoes, backdrops):
    hexes = lambda c: "#%02x%02x%02x" % tuple(int(round(v)) for v in c)  # noqa: E731
    return {
        "units": "model units: canvas units at the model's scale 1, origin the model's middle, y up; "
                 "a rectangle is [x, y, width, height] round its middle",
        "box": box_rect(MODEL_BOX),
        # The face pictures (640 by 720 face units) on the model: their box in model units.
        "face": {"at": list(FACE_AT), "scale": FACE_SCALE,
                 "box": [FACE_AT[0], FACE_AT[1] - 20 * FACE_SCALE, 640 * FACE_SCALE, 720 * FACE_SCALE]},
        "parts": PARTS,
        "layers": LAYERS,
        "places": PLACES,
        "items": {e: place for place, es in ITEMS.items() for e in es},
        "categories": CATEGORIES,
        # Tints: a skin tone multiplies the white skin pictures, a hair colour the white hair.
        "tones": {name: hexes(c) for name, c in tones.items()},
        "skin-shade": hexes(shade),
        "hair": {"kinds": list(kinds), "colours": {name: hexes(c) for name, c in colours.items()}},
        "backdrops": {name: hexes(c) for name, c in backdrops.items()},
        # Pictures under assets/, each with the box it is drawn for: "face" (face units,
        # FACE_BOX), "model" (model units, box), or its own box in those units.
        "pictures": {
            "body": dict(png="sprites/model/body.png", box="model", tint="tone"),
            "underwear": dict(png="sprites/model/underwear.png", box="model"),
            "customer-outfit": dict(png="sprites/model/customer-outfit.png", box="model"),
            "hair": dict(png="sprites/model/hair-{kind}.png", box="face", tint="hair"),
            "hair-light": dict(png="sprites/model/hair-light-{kind}.png", box="face"),
            "hair-mask": dict(png="sprites/model/hair-mask-{kind}.png", box="face", tint="backdrop"),
            "face-skin": dict(png="sprites/model/face-skin.png", box="face", tint="tone"),
            "features": dict(png="sprites/model/features.png", box=box_rect(FEATURES_BOX), units="face"),
            "cheer": dict(png="sprites/model/cheer.png", box=box_rect(FEATURES_BOX), units="face"),
            "shirt": dict(png="sprites/model/shirt.png", box=box_rect(SHIRT_BOX), units="face"),
            "stencil-skin": dict(png="sprites/model/stencil-skin.png", box="face", tint="tone"),
            "stencil-features": dict(png="sprites/model/stencil-features.png", box=box_rect(FEATURES_BOX), units="face"),
            "happy": dict(png="sprites/model/happy.png", box=box_rect(HAPPY_BOX), units="face", tint="tone"),
            "hand": dict(png="sprites/model/hand.png", box=box_rect(HAND_BOX), units="face", tint="tone"),
            "hand-stencil": dict(png="sprites/model/hand-stencil.png", box=box_rect(HAND_BOX), units="face",
                                 tint="tone"),
            "hand-mask": dict(png="sprites/model/hand-mask.png", box=box_rect(HAND_BOX), units="face",
                              tint="backdrop"),
            "shoes": {e: dict(png="sprites/model/shoes-%x.png" % ord(e), box=box_rect(SHOES_BOX)) for e in shoes},
        },
        "makeup-hair": list(MAKEUP_HAIR),
    }
