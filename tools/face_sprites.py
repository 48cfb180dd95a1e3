#!/usr/bin/env python3
"""Draws the make-over's face, hand and colours as PNG files under assets/sprites/face/ (no
dependency beyond Python). The make-up shows through holes of a stencil drawn over it:

    natural hair < hair colour < natural face < make-up colours < stencil (skin with holes)

so one flat colour per colour number paints lips, cheeks, lids, brows, earrings, a sticker or
the hair, whatever part it lands on. Run once after a change, and commit the pictures:

    python3 tools/face_sprites.py [ROOT] [FILE...]

ROOT is the tree to write into (this one when left out; tools/check-generated.sh passes a copy),
FILE limits the run to those pictures.
"""

import math
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets/sprites/face"
PX = 1.25  # pixels per canvas unit

# The face picture: canvas units, origin the face's middle, y up.
FACE_BOX = (-320, -380, 320, 340)
SKIN, SKIN_DARK, HAIR, LIPS, BROWS = (255, 214, 180), (236, 176, 140), (120, 72, 44), (229, 122, 138), (107, 66, 38)
IRIS, INK, SHIRT, CHEEK = (91, 58, 41), (40, 28, 30), (201, 182, 242), (246, 170, 170)
# The holes, each inside the rectangle its make-up part covers (play_scenes.py places the parts).
CHEEKS = [(-130, -20), (130, -20)]
CHEEK_R = 38
EYES = [(-78, 20), (78, 20)]
LIDS_Y = 36
BROW_AT = [(-80, 92), (80, 92)]
LIPS_AT = (0, -118)
EARRINGS = [(-196, -76), (196, -76)]
STICKER = (118, -135)
# The rectangles of the hair, the earrings and the sticker (x, y, width, height), which reach past
# the face.
MASKED = [(0, 125, 520, 380), (0, -76, 430, 38), (118, -135, 64, 64)]

# The hand beside the face, with nails on four fingertips.
HAND_BOX = (-100, -110, 100, 110)
FINGERS = [(-54, 40, 20, 62), (-18, 58, 20, 70), (18, 58, 20, 70), (54, 40, 20, 62)]  # x, top y, half width, length
NAILS = [(x, top - 14) for x, top, _, _ in FINGERS]


def ell(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def star(x, y, cx, cy, r):
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    if d > r:
        return False
    a = math.atan2(dy, dx) - math.pi / 2
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = 0.45 + 0.55 * abs(1 - 2 * k)
    return d <= r * edge


def in_hair(x, y):
    return ell(x, y, 0, 40, 250, 272) and y > -60


def face_pixel(x, y, layer, backdrop):
    """The colour (r, g, b, a) at canvas point x, y of one layer: "hair" (natural hair only),
    "face" (the rest, natural), "stencil" (skin with holes where make-up shows) or "happy" (the
    closed, smiling eyes of a finished look)."""
    stencil = layer == "stencil"
    if layer == "happy":
        for ex, ey in EYES:
            if ell(x, y, ex, ey, 50, 36):
                # A smiling closed eye: an arc on skin.
                arc = ey - 4 + ((x - ex) / 40) ** 2 * -14 + 10
                return INK + (255,) if abs(y - arc) < 4.5 and abs(x - ex) < 40 else SKIN + (255,)
        return (0, 0, 0, 0)
    face = ell(x, y, 0, 0, 192, 228)
    fringe = ell(x, y, 0, 190, 215, 112) and y > 128 + 20 * abs(math.sin(x / 42)) and in_hair(x, y)
    if fringe or (in_hair(x, y) and not face and not any(ell(x, y, ex, 5, 36, 36) for ex in (-192, 192))):
        if layer == "face":
            return (0, 0, 0, 0)
        if layer == "hair":
            return HAIR + (255,)
        # The hair's own light and strands over whatever colour it has.
        strand = abs(math.sin((x + 0.25 * y) / 13)) > 0.97
        shine = ell(x, y, -70, 215, 70, 16)
        return (255, 255, 255, 50) if shine else (30, 10, 0, 40) if strand else (0, 0, 0, 0)
    if layer == "hair":
        return (0, 0, 0, 0)
    for ex, ey in EARRINGS:
        if math.hypot(x - ex, y - ey) <= 17:
            return (0, 0, 0, 0) if stencil else (0, 0, 0, 0)
        if abs(x - ex) < 2.5 and ey + 17 < y < ey + 46:
            return (200, 160, 60, 255)
    if any(ell(x, y, ex, 5, 36, 36) for ex in (-192, 192)):
        return SKIN_DARK + (255,)
    if face:
        for bx, by in BROW_AT:
            if ell(x, y, bx, by, 52, 13):
                return (0, 0, 0, 0) if stencil else BROWS + (255,)
        for ex, ey in EYES:
            if ell(x, y, ex, ey, 44, 31):
                if ell(x, y, ex, ey, 41, 28):
                    if math.hypot(x - ex + 8, y - ey - 9) <= 7:
                        return (255, 255, 255, 255)
                    if math.hypot(x - ex, y - ey + 3) <= 11:
                        return (27, 27, 27, 255)
                    if math.hypot(x - ex, y - ey + 3) <= 23:
                        return IRIS + (255,)
                    return (255, 255, 255, 255)
                return INK + (255,)
            if ell(x, y, ex, ey + 16, 56, 38) and y > ey + 2:
                return SKIN[:3] + ((90,) if stencil else (255,))
        if ell(x, y, LIPS_AT[0], LIPS_AT[1], 62, 20) and y >= LIPS_AT[1] or \
                ell(x, y, LIPS_AT[0], LIPS_AT[1], 58, 28) and y < LIPS_AT[1]:
            line = LIPS_AT[1] + 2 + (x / 60) ** 2 * 8
            if abs(y - line) < 2.5:
                return (163, 59, 79, 255)
            return (0, 0, 0, 0) if stencil else LIPS + (255,)
        if star(x, y, STICKER[0], STICKER[1], 30):
            return (0, 0, 0, 0) if stencil else SKIN + (255,)
        for cx, cy in CHEEKS:
            d = math.hypot(x - cx, y - cy) / CHEEK_R
            if d <= 1:
                if stencil:
                    return SKIN + (int(255 * (0.3 + 0.7 * d ** 1.6)),)
                return tuple(int(s + (c - s) * (1 - d) * 0.5) for s, c in zip(SKIN, CHEEK)) + (255,)
        if ell(x, y, 0, -45, 16, 11):
            return SKIN_DARK + (255,)
        return SKIN + (255,)
    if abs(x) < 62 and -300 < y < -150:
        return SKIN_DARK + (255,)
    if ell(x, y, 0, -410, 290, 130):
        return SHIRT + (255,)
    # Around the face, the backdrop's own colour hides the parts' rectangles where they reach out.
    # (a little wider than the parts, so that no seam shows where both edges meet)
    masked = any(abs(x - cx) <= w / 2 + 8 and abs(y - cy) <= h / 2 + 8 for cx, cy, w, h in MASKED)
    return backdrop + (255,) if stencil and masked else (0, 0, 0, 0)


def hand_pixel(x, y, layer, backdrop):
    stencil = layer == "stencil"
    for nx, ny in NAILS:
        if ell(x, y, nx, ny, 15, 17):
            return (0, 0, 0, 0) if stencil else (250, 200, 200, 255)
    for fx, top, hw, length in FINGERS:
        if abs(x - fx) <= hw and top - length <= y <= top or math.hypot(x - fx, y - top) <= hw:
            return SKIN + (255,)
    if ell(x, y, 0, -40, 82, 70) or ell(x, y, -88, -20, 22, 48) and y < 30:
        return SKIN + (255,)
    # Only round the nails' rectangle does the stencil hide what lies behind.
    return backdrop + (255,) if stencil and abs(x) <= 72 and 5 <= y <= 65 else (0, 0, 0, 0)


def render(fn, box, layer, backdrop=None):
    x0, y0, x1, y1 = box
    clear = (backdrop or SKIN) + (0,)
    w, h = int((x1 - x0) * PX), int((y1 - y0) * PX)
    rows = []
    for j in range(h):
        row = bytearray()
        for i in range(w):
            # Four samples a pixel for soft edges.
            acc = [0, 0, 0, 0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                r, g, b, a = fn(x0 + (i + sx) / PX, y1 - (j + sy) / PX, layer, backdrop)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
            a = acc[3]
            # See-through pixels keep the colour around them, so that smoothing draws no dark seams.
            row += bytes((acc[0] // a, acc[1] // a, acc[2] // a, a // 4) if a else clear)
        rows.append(bytes(row))
    return w, h, rows


def png(path, w, h, rows):
    raw = b"".join(b"\0" + r for r in rows)
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))  # noqa: E731
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    print("wrote", path.relative_to(ROOT))


def solid(path, rgb):
    png(path, 4, 4, [bytes(rgb + (255,)) * 4] * 4)


def swatch(path, rgb, size=110):
    """A round pot of colour with a shine."""
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            x, y = (i + 0.5) / size * 2 - 1, 1 - (j + 0.5) / size * 2
            d = math.hypot(x, y)
            a = max(0.0, min(1.0, (0.96 - d) * size / 2))
            shine = math.hypot(x + 0.32, y - 0.32) < 0.22
            rim = d > 0.82
            c = (255, 255, 255) if shine else tuple(int(v * 0.8) for v in rgb) if rim else rgb
            row += bytes(c + (int(255 * a),))
        rows.append(bytes(row))
    png(path, size, size, rows)


# Nine colours of make-up (play_scenes.py names them in the same order).
COLOURS = [(232, 48, 80), (255, 112, 166), (255, 140, 60), (250, 204, 60), (80, 190, 110),
           (60, 170, 220), (70, 90, 220), (150, 80, 210), (120, 70, 40)]
BACKDROPS = {"pink": (251, 227, 240), "blue": (230, 240, 255)}

if __name__ == "__main__":
    args = sys.argv[1:]
    if args and pathlib.Path(args[0]).is_dir():
        ROOT = pathlib.Path(args.pop(0)).resolve()
        OUT = ROOT / "assets/sprites/face"
    OUT.mkdir(parents=True, exist_ok=True)
    only = args
    # Nothing yet: a part the child has not dressed.
    png(OUT.parent / "clear.png", 4, 4, [bytes(16)] * 4)
    for k, c in enumerate(COLOURS):
        solid(OUT / ("colour%d.png" % k), c)
        swatch(OUT / ("swatch%d.png" % k), c)
    jobs = [("hair.png", face_pixel, FACE_BOX, "hair", None), ("face.png", face_pixel, FACE_BOX, "face", None),
            ("happy.png", face_pixel, (-140, -20, 140, 60), "happy", None),
            ("hand.png", hand_pixel, HAND_BOX, "face", None)]
    for name, bg in BACKDROPS.items():
        jobs += [("stencil-%s.png" % name, face_pixel, FACE_BOX, "stencil", bg),
                 ("hand-stencil-%s.png" % name, hand_pixel, HAND_BOX, "stencil", bg)]
    for file, fn, box, layer, bg in jobs:
        if not only or file in only:
            png(OUT / file, *render(fn, box, layer, bg))
