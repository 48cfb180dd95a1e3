#!/usr/bin/env python3
"""Writes the model's pictures as SVG files under assets/sprites/ and renders each with rsvg-convert
(librsvg) into a PNG file beside it: the make-over's face, hand and stencils, the spa's
face, the dress-up model's whole body, the shop's customer, hair of several kinds, the clothes that
are drawn rather than emoji, and the make-up colours. It also writes assets/model/body.json (the
body's parts, where each kind of clothing goes on it, the skin tones and hair colours; the numbers
come from tools/model_layout.py).

The game draws the SVG at the size it shows (librsvg on the desktop, the browser's own SVG on the
web, which is sent no PNG); the PNG gives its size in pixels to every back end and is what is drawn
where an SVG cannot be.

Skin and hair are drawn white, in greys where they are shaded, and take their colour as a tint
(the image's colour multiplies the picture), so one picture serves every skin tone and every hair
colour; what keeps its own colour (eyes, lips, the hair's light) is a picture of its own above.

The make-up shows through holes of a stencil drawn over it:

    natural hair < hair colour < natural face < make-up colours < stencil (skin with holes)
        < the stencil's eyes < hair mask (the backdrop round the hair) < the hair's light

so one flat colour per colour number paints lips, cheeks, lids, brows, earrings, a sticker or the
hair, whatever part it lands on. Every face is cut along one hairline that every kind of hair
covers, so the stencil is the same for every kind of hair.

    python3 tools/model_sprites.py [ROOT] [FILE...]

ROOT is the tree to write into (this one when left out; tools/check-generated.sh passes a copy),
FILE limits the rendering to those pictures (names as under assets/sprites/, e.g. model/body.png).
"""

import json
import math
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import model_layout as layout  # noqa: E402
import png_palette as png  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
PX = 1.0  # pixels per unit of the face pictures (at most about as many as the widest window shows)


def rgb(c, a=None):
    s = "#%02x%02x%02x" % tuple(int(round(v)) for v in c)
    return s if a is None else '%s" fill-opacity="%.3f' % (s, a)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    return tuple(v * k for v in c)


# ---- Colours: skin tones, hair colours, make-up ----------------------------------------------

# Skin tones, lightest to darkest: the make-over's first face, then the emoji's range of tones.
TONES = {"light": (255, 214, 180), "medium-light": (238, 194, 152), "medium": (204, 146, 104),
         "medium-dark": (150, 100, 64), "dark": (98, 66, 48)}
# Skin's shade (ears, nose, neck) as a grey the tone multiplies.
SKIN_SHADE = (236, 210, 198)
HAIR_COLOURS = {"black": (58, 44, 44), "dark-brown": (92, 58, 38), "brown": (120, 72, 44),
                "auburn": (176, 80, 40), "blonde": (236, 196, 112)}
HAIR_KINDS = ["straight", "curly", "afro", "buns"]
# Hair's far side round its edge, as a grey the colour multiplies.
HAIR_SHADE = (204, 204, 204)
# What keeps its colour on any skin: see-through colours over it.
LIPS = (196, 52, 84, 0.62)
BLUSH = (240, 90, 100, 0.4)
BROWS = (86, 52, 32, 0.92)
INK, IRIS, PUPIL, GOLD, LIP_LINE = (40, 28, 30), (91, 58, 41), (27, 27, 27), (200, 160, 60), (163, 59, 79)
SHIRT = (201, 182, 242)
WHITE = (255, 255, 255)

# ---- The face, in face units: origin the face's middle, y up -------------------------------------

FACE_BOX = layout.FACE_BOX
FEATURES_BOX = layout.FEATURES_BOX
FACE_RX, FACE_RY = 192, 228
EARS = [(-192, 5), (192, 5)]
EAR_R = 36
CHEEKS = [(-130, -20), (130, -20)]
CHEEK_R = 38
EYES = [(-78, 20), (78, 20)]
BROW_AT = layout.BROW_AT
LIPS_AT = (0, -118)
EARRINGS = [(-196, -76), (196, -76)]
STICKER = (118, -135)
# The rectangles of the hair, the earrings and the sticker (x, y, width, height) as the make-over
# lays its colours out; the hair mask hides them round the hair with the backdrop's colour.
MASKED = [layout.MAKEUP_HAIR, (0, -76, 430, 38), (118, -135, 64, 64)]
# Above this line the face is cut away: every kind of hair covers it, swept to one side.
HAIRLINE = "M -400,104 L -230,104 C -160,150 -100,168 -62,150 C 10,116 150,130 230,40 L 400,40"
HAPPY_BOX = layout.HAPPY_BOX

# The hand beside the face, with nails on four fingertips.
HAND_BOX = layout.HAND_BOX
FINGERS = [(-54, 40, 20, 62), (-18, 58, 20, 70), (18, 58, 20, 70), (54, 40, 20, 62)]  # x, top y, half width, length
NAILS = [(x, top - 14) for x, top, _, _ in FINGERS]
NAIL_RECT = (0, 35, 144, 60)  # x, y, width, height round the nails, which the stencil hides round them


def fill(c):
    """A fill attribute's value, with its opacity when c has a fourth number."""
    return rgb(c[:3], c[3]) if len(c) == 4 else rgb(c)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s/>' % (cx, cy, rx, ry, fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (cx, cy, r, fill, extra)


def rect(x, y, w, h, fill, extra=""):
    """A rectangle given by its middle, as the scenes give them."""
    return '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"%s/>' % (x - w / 2, y - h / 2, w, h, fill, extra)


def svg(box, body, defs="", px=PX):
    """A picture of the box (x0, y0, x1, y1) of y-up units, px pixels a unit."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">\n'
            '<defs>%s</defs>\n<g transform="scale(1,-1)">\n%s\n</g>\n</svg>\n'
            % (round(w * px), round(h * px), x0, -y1, w, h, defs, body))


# ---- Face ---------------------------------------------------------------------------------------

def lips_path():
    x, y = LIPS_AT
    # The upper lip a flatter half, the lower one fuller.
    return ('<path d="M %g,%g A 62,20 0 0 1 %g,%g L %g,%g A 58,28 0 0 1 %g,%g Z" fill="{}"/>'
            % (x - 62, y, x + 62, y, x + 58, y, x - 58, y))


def lip_line():
    pts = " ".join("%g,%g" % (x, LIPS_AT[1] + 2 + (x / 60) ** 2 * 8) for x in range(-56, 57, 8))
    return '<polyline points="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (pts, rgb(LIP_LINE))


def star_path(cx, cy, r, inner=0.45):
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * inner
        pts.append("%.2f,%.2f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M " + " L ".join(pts) + " Z"


def eye(ex, ey):
    return "".join([ellipse(ex, ey, 44, 31, rgb(INK)), ellipse(ex, ey, 41, 28, "#ffffff"),
                    circle(ex, ey - 3, 23, rgb(IRIS)), circle(ex, ey - 3, 11, rgb(PUPIL)),
                    circle(ex - 8, ey + 9, 7, "#ffffff")])


def lid_clip(uid):
    return "".join('<clipPath id="lid%s%d"><rect x="%g" y="%g" width="140" height="80"/></clipPath>'
                   % (uid, k, ex - 70, ey + 2) for k, (ex, ey) in enumerate(EYES))


def below_hairline(uid):
    return '<clipPath id="skin%s"><path d="%s L 400,-600 L -400,-600 Z"/></clipPath>' % (uid, HAIRLINE)



def face_skin(uid, skin=WHITE, dark=SKIN_SHADE, stencil=False, neck=True):
    """The face's skin (white, for a tint; or in colours), cut along the hairline; as a stencil
    with holes where make-up shows."""
    defs = below_hairline(uid)
    out = []
    if neck:
        out.append(rect(0, -225, 124, 150, rgb(dark)))
    if stencil:
        defs += lid_clip(uid)
        # A mask cuts the holes: black where the colour shows through, grey where it shows in part.
        m = ['<rect x="-400" y="-400" width="800" height="800" fill="#ffffff"/>']
        m += [ellipse(bx, by, *layout.BROW_HALF, "#000000") for bx, by in BROW_AT]
        m += ['<g clip-path="url(#lid%s%d)">%s</g>' % (uid, k, ellipse(ex, ey + 16, 56, 38, "#5a5a5a"))
              for k, (ex, ey) in enumerate(EYES)]
        m.append(lips_path().format("#000000"))
        m.append('<path d="%s" fill="#000000"/>' % star_path(STICKER[0], STICKER[1], 30))
        m += [circle(cx, cy, CHEEK_R, "url(#cheekhole%s)" % uid) for cx, cy in CHEEKS]
        # The cheek's colour fades out towards its edge.
        stops = "".join('<stop offset="%.2f" stop-color="#%02x%02x%02x"/>' % ((d,) + (int(255 * (0.3 + 0.7 * d ** 1.6)),) * 3)
                        for d in (0, 0.25, 0.5, 0.75, 1))
        defs += ('<radialGradient id="cheekhole%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient>' % (uid, stops) +
                 '<mask id="holes%s" maskUnits="userSpaceOnUse" x="-400" y="-400" width="800" height="800">%s</mask>'
                 % (uid, "".join(m)))
        inner = '<g mask="url(#holes%s)">%s</g>' % (uid, ellipse(0, 0, FACE_RX, FACE_RY, rgb(skin)))
    else:
        inner = ellipse(0, 0, FACE_RX, FACE_RY, rgb(skin))
    inner += ellipse(0, -45, 16, 11, rgb(dark))
    out.append('<g clip-path="url(#skin%s)">%s</g>' % (uid, inner))
    # The ears stand over the face's edge.
    for ex, ey in EARS:
        out.append(ellipse(ex, ey, EAR_R, EAR_R, rgb(dark)))
        out.append(ellipse(ex + (6 if ex > 0 else -6), ey, EAR_R * 0.45, EAR_R * 0.6, rgb(shade(dark, 0.92))))
    return defs, "".join(out)


def hooks():
    return "".join('<rect x="%g" y="%g" width="5" height="29" fill="%s"/>' % (x - 2.5, y + 17, rgb(GOLD)) for x, y in EARRINGS)


def features(uid, stencil=False, mood="calm"):
    """What keeps its colour on the face: eyes, the lip line, earrings' hooks; on the natural face
    also brows, lips and blush. mood "cheer": heart eyes and a wide open smile."""
    out, defs = [], ""
    if not stencil:
        out += [ellipse(bx, by, *layout.BROW_HALF, fill(BROWS)) for bx, by in BROW_AT]
        defs = ('<radialGradient id="blush%s" cx="0.5" cy="0.5" r="0.5">'
                '<stop offset="0" stop-color="%s" stop-opacity="%g"/>'
                '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
                % (uid, rgb(BLUSH[:3]), BLUSH[3], rgb(BLUSH[:3])))
        out += [circle(cx, cy, CHEEK_R, "url(#blush%s)" % uid) for cx, cy in CHEEKS]
    if mood == "cheer":
        for ex, ey in EYES:
            out.append('<path d="%s" fill="#e8305a"/>' % heart_path(ex, ey - 2, 30))
            out.append(ellipse(ex - 9, ey + 10, 7, 5, "#ffffff", ' fill-opacity="0.8"'))
        x, y = LIPS_AT
        out.append('<path d="M %g,%g Q %g,%g %g,%g Z" fill="%s"/>' % (x - 62, y + 14, x, y - 100, x + 62, y + 14,
                                                                    rgb((120, 30, 50))))
        out.append('<path d="M %g,%g Q %g,%g %g,%g Z" fill="#ffffff"/>' % (x - 50, y + 12, x, y + 2, x + 50, y + 12))
        out.append(ellipse(x, y - 30, 26, 12, rgb((236, 110, 130))))
    else:
        if not stencil:
            out.append(lips_path().format(fill(LIPS)))
        out += [eye(ex, ey) for ex, ey in EYES]
        out.append(lip_line())
    out.append(hooks())
    return defs, "".join(out)


def shirt():
    return ellipse(0, -410, 290, 130, rgb(SHIRT))


def happy_group():
    """Closed, smiling eyes on skin (white, for the tint: the ink only darkens)."""
    out = []
    for ex, ey in EYES:
        out.append(ellipse(ex, ey, 50, 36, rgb(WHITE)))
        pts = " ".join("%g,%g" % (ex + dx, ey + 6 - 14 * (dx / 40) ** 2) for dx in range(-38, 39, 4))
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
                   % (pts, rgb(INK)))
    return "".join(out)


def heart_path(cx, cy, r):
    return ("M %g,%g C %g,%g %g,%g %g,%g C %g,%g %g,%g %g,%g Z" %
            (cx, cy - r, cx - 1.6 * r, cy + 0.1 * r, cx - 0.7 * r, cy + 1.3 * r, cx, cy + 0.5 * r,
             cx + 0.7 * r, cy + 1.3 * r, cx + 1.6 * r, cy + 0.1 * r, cx, cy - r))


# ---- Hair ---------------------------------------------------------------------------------------

def bumps(cx, cy, rx, ry, r, n, a0=0.0, a1=360.0, wobble=0.0):
    """Circles along an ellipse: the outline of curls."""
    out = []
    for k in range(n):
        a = math.radians(a0 + (a1 - a0) * k / max(1, n - 1 if a1 - a0 < 360 else n))
        rr = r * (1 + wobble * math.sin(k * 2.3))
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a), rr))
    return out


# Every kind of hair ends above the earrings, so that their colour never lies over hair.
HAIR_CLIP = '<clipPath id="hairclip"><rect x="-400" y="-48" width="800" height="500"/></clipPath>'


def hair_shapes(kind):
    """The kind's outline (SVG elements without a fill) and its light and strands
    (complete elements, drawn over whatever colour the hair has)."""
    if kind == "straight":
        outline = '<path d="M -250,-60 L -250,40 A 250,272 0 0 0 250,40 L 250,-60 Z"/>'
        strands = "".join('<path d="M %g,300 Q %g,120 %g,-60" fill="none" stroke="#1e0a00" stroke-opacity="0.16" '
                          'stroke-width="4"/>' % (x, x * 1.08, x * 1.12) for x in range(-200, 201, 40))
        light = ellipse(-70, 215, 70, 16, "#ffffff", ' fill-opacity="0.2"')
        # The parting, where the fringe sweeps from.
        light += '<path d="M -62,150 Q -70,230 -40,305" fill="none" stroke="#1e0a00" stroke-opacity="0.2" stroke-width="6"/>'
        return outline, strands + light
    if kind == "curly":
        edge = bumps(0, 62, 232, 232, 40, 22, -40, 220, 0.12)
        outline = ellipse(0, 62, 232, 230, "") + "".join(circle(x, y, r, "") for x, y, r in edge if y > -45)
        outline = outline.replace(' fill=""', "")
        curls = []
        for k, (x, y, r) in enumerate(edge):
            if y > -45:
                curls.append('<path d="M %g,%g a %g,%g 0 1 1 %g,0" fill="none" stroke="#1e0a00" stroke-opacity="0.18" '
                             'stroke-width="5" stroke-linecap="round"/>' % (x - r * 0.45, y, r * 0.45, r * 0.45, r * 0.9))
        for x, y in [(-150, 240), (-60, 285), (40, 290), (130, 250), (-200, 150), (200, 150), (-215, 40), (215, 40)]:
            curls.append('<path d="M %g,%g a 20,20 0 1 1 40,0" fill="none" stroke="#1e0a00" stroke-opacity="0.18" '
                         'stroke-width="5" stroke-linecap="round"/>' % (x - 20, y))
        light = ellipse(-80, 250, 56, 18, "#ffffff", ' fill-opacity="0.2"')
        return outline, "".join(curls) + light
    if kind == "afro":
        edge = bumps(0, 110, 262, 190, 36, 30, 0, 360, 0.1)
        outline = ellipse(0, 110, 262, 190, "").replace(' fill=""', "") + "".join(
            '<circle cx="%g" cy="%g" r="%g"/>' % (x, y, r) for x, y, r in edge if y > -70)
        dots = []
        for k in range(70):
            a, d = k * 2.39996, math.sqrt((k + 0.5) / 70)
            x, y = 240 * d * math.cos(a), 110 + 176 * d * math.sin(a)
            if y > 100 or abs(x) > 180:
                dots.append('<path d="M %g,%g a 11,11 0 1 1 20,4" fill="none" stroke="#1e0a00" stroke-opacity="0.16" '
                            'stroke-width="4.5" stroke-linecap="round"/>' % (x - 10, y))
        light = ellipse(-90, 265, 70, 22, "#ffffff", ' fill-opacity="0.16"')
        return outline, "".join(dots) + light
    if kind == "buns":
        buns = [(-168, 256), (168, 256)]
        outline = ('<ellipse cx="0" cy="66" rx="226" ry="248"/>' +
                   "".join('<circle cx="%g" cy="%g" r="64"/>' % b for b in buns))
        swirls = "".join('<path d="M %g,%g a 36,36 0 1 1 -20,-30 a 20,20 0 1 1 12,18" fill="none" stroke="#1e0a00" '
                         'stroke-opacity="0.18" stroke-width="5" stroke-linecap="round"/>' % (x + 30, y) for x, y in buns)
        strands = "".join('<path d="M %g,-40 Q %g,200 %g,%g" fill="none" stroke="#1e0a00" stroke-opacity="0.14" '
                          'stroke-width="4"/>' % (x * 1.1, x, x * 0.4, 300 - abs(x) * 0.2) for x in range(-200, 201, 50))
        light = ellipse(-60, 250, 60, 16, "#ffffff", ' fill-opacity="0.2"')
        return outline, strands + swirls + light
    raise ValueError(kind)


def hair_base(colour=WHITE, dark=HAIR_SHADE):
    """The hair's kinds in one colour (white, for a tint), a little darker round the edge."""
    def draw(kind):
        outline, _ = hair_shapes(kind)
        return HAIR_CLIP, ('<g clip-path="url(#hairclip)"><g fill="%s">%s</g>'
                           '<g fill="%s" transform="translate(0,8) scale(0.975)">%s</g></g>' % (rgb(dark), outline, rgb(colour), outline))
    return draw


def face_cut(uid):
    """A mask that hides what lies under the face (skin below the hairline, the ears)."""
    return ('<mask id="cut%s" maskUnits="userSpaceOnUse" x="-400" y="-400" width="800" height="800">'
            '<rect x="-400" y="-400" width="800" height="800" fill="#ffffff"/>'
            '<g clip-path="url(#skin%s)">%s</g>%s</mask>' % (
                uid, uid, ellipse(0, 0, FACE_RX, FACE_RY, "#000000"),
                "".join(ellipse(x, y, EAR_R, EAR_R, "#000000") for x, y in EARS)))


def hair_light(kind, uid):
    """The hair's light and strands, over whatever colour it has, never over the face."""
    outline, texture = hair_shapes(kind)
    return (HAIR_CLIP + below_hairline(uid) + face_cut(uid) + '<clipPath id="shape%s">%s</clipPath>' % (uid, outline),
            '<g mask="url(#cut%s)"><g clip-path="url(#hairclip)"><g clip-path="url(#shape%s)">%s</g></g></g>'
            % (uid, uid, texture))


def hair_mask(kind, uid, backdrop=WHITE):
    """Over the stencil: the backdrop (white, for a tint) round the hair where the make-up's
    rectangles reach past the face."""
    outline, _ = hair_shapes(kind)
    grown = "".join(rect(x, y, w + 16, h + 16, "#ffffff") for x, y, w, h in MASKED)
    defs = HAIR_CLIP + below_hairline(uid) + (
        '<mask id="round%s" maskUnits="userSpaceOnUse" x="-400" y="-400" width="800" height="800">%s'
        '<g fill="#000000" clip-path="url(#hairclip)">%s</g><g clip-path="url(#skin%s)">%s</g>%s%s</mask>' % (
            uid, grown, outline, uid, ellipse(0, 0, FACE_RX, FACE_RY, "#000000"),
            "".join(ellipse(x, y, EAR_R, EAR_R, "#000000") for x, y in EARS),
            "".join('<rect x="%g" y="%g" width="5" height="29" fill="#000000"/>' % (x - 2.5, y + 17)
                    for x, y in EARRINGS)))
    return defs, '<rect x="-400" y="-400" width="800" height="800" fill="%s" mask="url(#round%s)"/>' % (rgb(backdrop), uid)


# ---- Hand ---------------------------------------------------------------------------------------

def hand_shape():
    shape = []
    for fx, top, hw, length in FINGERS:
        shape.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g"/>' % (fx - hw, top - length, 2 * hw, length + hw, hw))
    shape.append('<ellipse cx="0" cy="-40" rx="82" ry="70"/><ellipse cx="-88" cy="-20" rx="22" ry="48"/>')
    return "".join(shape)


def hand(uid, skin=WHITE, dark=SKIN_SHADE, stencil=False):
    """The hand (white, for a tint), its nails a lighter pink; as a stencil with holes for the nails."""
    out, defs = [], ""
    if stencil:
        nails = "".join(ellipse(nx, ny, 15, 17, "#000000") for nx, ny in NAILS)
        defs = ('<mask id="nails%s" maskUnits="userSpaceOnUse" x="-200" y="-200" width="400" height="400">'
                '<rect x="-200" y="-200" width="400" height="400" fill="#ffffff"/>%s</mask>' % (uid, nails))
        out.append('<g fill="%s" mask="url(#nails%s)">%s</g>' % (rgb(skin), uid, hand_shape()))
    else:
        out.append('<g fill="%s">%s</g>' % (rgb(skin), hand_shape()))
        out += [ellipse(nx, ny, 15, 17, rgb(mix(skin, (255, 205, 210), 0.6))) for nx, ny in NAILS]
    # The knuckles' creases, in the skin's shade.
    out += ['<path d="M %g,-4 q 8,-4 16,0" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
            % (fx - 8, rgb(dark)) for fx, _, _, _ in FINGERS]
    return defs, "".join(out)


def hand_mask(uid, backdrop=WHITE):
    """Round the nails' rectangle, the backdrop (white, for a tint) hides what lies behind."""
    defs = ('<mask id="nailrect%s" maskUnits="userSpaceOnUse" x="-200" y="-200" width="400" height="400">%s'
            '<g fill="#000000">%s</g></mask>' % (uid, rect(*NAIL_RECT, "#ffffff"), hand_shape()))
    return defs, '<rect x="-200" y="-200" width="400" height="400" fill="%s" mask="url(#nailrect%s)"/>' % (rgb(backdrop), uid)


# ---- Body (the whole model), in model units: origin the model's middle, y up --------------------

def limb(points, w0, w1, fill):
    """A limb from its first point to its last, w0 wide at the start and w1 at the end."""
    (x0, y0), (x1, y1) = points[0], points[-1]
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    nx, ny = -dy / n, dx / n
    p = [(x0 + nx * w0 / 2, y0 + ny * w0 / 2), (x1 + nx * w1 / 2, y1 + ny * w1 / 2),
         (x1 - nx * w1 / 2, y1 - ny * w1 / 2), (x0 - nx * w0 / 2, y0 - ny * w0 / 2)]
    return ('<path d="M %.1f,%.1f L %.1f,%.1f A %g,%g 0 0 0 %.1f,%.1f L %.1f,%.1f A %g,%g 0 0 0 %.1f,%.1f Z" fill="%s"/>'
            % (p[0] + p[1] + (w1 / 2, w1 / 2) + p[2] + p[3] + (w0 / 2, w0 / 2) + p[0] + (fill,)))


def body_group(uid, skin=WHITE, dark=SKIN_SHADE):
    """The model's skin (white, for a tint): legs, feet, arms, hands, torso, neck and head."""
    B = layout.BODY
    s, fc = layout.FACE_SCALE, layout.FACE_AT
    out = []
    # Legs and feet.
    for side in (-1, 1):
        hip, knee, ankle = B["leg"]
        out.append(limb([(side * hip[0], hip[1]), (side * knee[0], knee[1])], 50, 40, rgb(skin)))
        out.append(limb([(side * knee[0], knee[1]), (side * ankle[0], ankle[1])], 40, 30, rgb(skin)))
        out.append(circle(side * knee[0], knee[1], 20, rgb(skin)))
        fx, fy = B["foot"]
        out.append(ellipse(side * fx, fy, 30, 17, rgb(skin), ' transform="rotate(%g %g %g)"' % (-side * 12, side * fx, fy)))
        out.append(ellipse(side * (fx + 8), fy - 4, 16, 8, rgb(dark), ' fill-opacity="0.35"'))
    # Arms, hanging a little away from the body, and the hands.
    for side in (-1, 1):
        sh, el, wr = B["arm"]
        out.append(limb([(side * sh[0], sh[1]), (side * el[0], el[1])], 36, 30, rgb(skin)))
        out.append(limb([(side * el[0], el[1]), (side * wr[0], wr[1])], 30, 26, rgb(skin)))
        out.append(circle(side * el[0], el[1], 15, rgb(skin)))
        hx, hy = B["hand"]
        out.append(ellipse(side * hx, hy, 20, 26, rgb(skin), ' transform="rotate(%g %g %g)"' % (side * 14, side * hx, hy)))
        out.append(ellipse(side * (hx - 14), hy + 6, 8, 14, rgb(dark), ' transform="rotate(%g %g %g)"'
                           % (side * 30, side * (hx - 14), hy + 6)))
    # Torso: shoulders, waist, hips.
    out.append('<path d="M -62,186 C -78,186 -80,170 -74,150 C -62,110 -52,80 -50,40 C -50,10 -62,-10 -62,-40 '
               'L 62,-40 C 62,-10 50,10 50,40 C 52,80 62,110 74,150 C 80,170 78,186 62,186 Z" fill="%s"/>' % rgb(skin))
    # Neck and head (the face pictures' face, scaled).
    nx, ny, nw, nh = B["neck"]
    out.append(rect(nx, ny, nw, nh, rgb(dark)))
    defs, face = face_skin(uid, skin, dark, neck=False)
    out.append('<g transform="translate(%g,%g) scale(%g)">%s</g>' % (fc[0], fc[1], s, face))
    return defs, "".join(out)


def underwear_group():
    """A vest and shorts the model wears under everything. The vest is cut low, on thin straps,
    so that a dress's neckline and straps cover it: none of it shows past a dress."""
    vest, trim, shorts = (255, 255, 255), (244, 143, 177), (244, 143, 177)
    return ('<path d="M 36,106 L 44,166 M -36,106 L -44,166" fill="none" stroke="%s" stroke-width="6" '
            'stroke-linecap="round"/>' % rgb(trim) +
            '<path d="M -45,108 Q 0,96 45,108 C 47,84 45,60 44,40 C 44,16 56,0 60,-20 '
            'L -60,-20 C -56,0 -44,16 -44,40 C -45,60 -47,84 -45,108 Z" fill="%s"/>' % rgb(vest) +
            '<path d="M -45,108 Q 0,96 45,108" fill="none" stroke="%s" stroke-width="5"/>' % rgb(trim) +
            '<path d="M -63,-12 L 63,-12 L 70,-96 L 8,-96 L 0,-64 L -8,-96 L -70,-96 Z" fill="%s"/>' % rgb(shorts) +
            '<path d="M -63,-12 L 63,-12 L 63,-22 L -63,-22 Z" fill="%s"/>' % rgb(shade(shorts, 0.85)))


def customer_outfit_group():
    """The shop's customer: a sundress with short sleeves and a pair of shoes."""
    dress, dark, shoes = (255, 196, 92), (234, 160, 60), (200, 50, 90)
    out = ['<path d="M -56,190 C -74,190 -84,176 -86,160 L -96,112 L -70,104 L -58,126 C -54,90 -50,60 -48,30 '
           'L -100,-150 Q 0,-172 100,-150 L 48,30 C 50,60 54,90 58,126 L 70,104 L 96,112 L 86,160 C 84,176 74,190 56,190 '
           'Q 0,156 -56,190 Z" fill="%s"/>' % rgb(dress),
           '<path d="M -46,30 L 46,30 L 48,18 L -48,18 Z" fill="%s"/>' % rgb(dark)]
    out += [circle(x, y, 7, "#ffffff") for x, y in [(-40, -60), (10, -100), (50, -40), (-60, -120), (0, -20), (70, -130)]]
    out.append(shoe_pair_group(dict(kind="flat", colour=shoes)))
    return "".join(out)


# ---- Shoes, drawn in pairs on the feet (an emoji shows only one shoe, side on) ------------------

SHOES = {
    "👠": dict(kind="heel", colour=(226, 44, 62)), "👡": dict(kind="sandal", colour=(214, 150, 90)),
    "👢": dict(kind="boot", colour=(150, 90, 50)), "👟": dict(kind="sneaker", colour=(70, 140, 230)),
    "🥿": dict(kind="flat", colour=(60, 110, 200)), "🩰": dict(kind="ballet", colour=(250, 170, 190)),
    "👞": dict(kind="flat", colour=(110, 66, 40)), "🥾": dict(kind="hiking", colour=(160, 110, 70)),
    "🩴": dict(kind="flipflop", colour=(60, 190, 170)),
}


def shoe_pair_group(shoe):
    """Both shoes, on the feet of layout.BODY."""
    fx, fy = layout.BODY["foot"]
    c = shoe["colour"]
    kind = shoe["kind"]
    dark = rgb(shade(c, 0.75))
    out = []
    for side in (-1, 1):
        x = side * fx
        g = []
        if kind in ("boot", "hiking"):
            top = -300 if kind == "boot" else -345
            g.append('<path d="M %g,%g L %g,%g L %g,%g L %g,%g Z" fill="%s"/>' % (-19, top, 19, top, 18, fy, -18, fy, rgb(c)))
            g.append(rect(0, top + 4, 42, 10, dark))
        if kind == "flipflop":
            g.append(ellipse(4, fy - 6, 32, 15, rgb(c)))
            g.append('<path d="M -12,%g L 4,%g L 20,%g" fill="none" stroke="%s" stroke-width="5"/>' % (fy + 4, fy - 10, fy + 4, dark))
        elif kind == "sandal":
            g.append(ellipse(4, fy - 6, 32, 15, dark))
            g += [rect(4, fy + d, 50, 6, rgb(c)) for d in (-2, 10)]
            g.append(rect(0, fy + 26, 34, 6, rgb(c)))
        else:
            g.append(ellipse(4, fy - 2, 33, 19, rgb(c)))
            g.append(ellipse(4, fy - 14, 34, 7, dark))
            if kind == "heel":
                g.append('<path d="M -18,%g L -8,%g L -6,%g L -16,%g Z" fill="%s"/>' % (fy - 10, fy - 10, fy - 30, fy - 30, dark))
                g.append(ellipse(6, fy + 6, 18, 7, rgb(shade(c, 0.6))))
            elif kind == "sneaker":
                g.append(ellipse(4, fy - 12, 34, 7, "#ffffff"))
                g += ['<path d="M %g,%g l 14,0" stroke="#ffffff" stroke-width="3"/>' % (-6, fy + 4 + 6 * k) for k in range(2)]
            elif kind == "ballet":
                g.append('<path d="M -8,%g L -16,%g M 14,%g L 20,%g" stroke="%s" stroke-width="4"/>'
                         % (fy + 10, fy + 60, fy + 10, fy + 60, dark))
                g.append(ellipse(6, fy + 6, 16, 6, rgb(shade(c, 0.85))))
            else:
                g.append(ellipse(6, fy + 6, 18, 7, rgb(shade(c, 0.6))))
        out.append('<g transform="translate(%g,0) scale(%d,1) rotate(-12 4 %g)">%s</g>' % (x, side, fy, "".join(g)))
    return "".join(out)


# ---- Make-up colours ----------------------------------------------------------------------------

# Nine colours of make-up (play_scenes.py names them in the same order).
COLOURS = [(232, 48, 80), (255, 112, 166), (255, 140, 60), (250, 204, 60), (80, 190, 110),
           (60, 170, 220), (70, 90, 220), (150, 80, 210), (120, 70, 40)]
BACKDROPS = {"pink": (251, 227, 240), "blue": (230, 240, 255)}


def swatch_svg(c):
    """A round pot of colour with a rim and a shine."""
    body = (circle(0, 0, 0.96, rgb(shade(c, 0.8))) + circle(0, 0, 0.82, rgb(c)) + circle(-0.32, 0.32, 0.22, "#ffffff"))
    return svg((-1, -1, 1, 1), body, px=55)


# ---- The pictures -------------------------------------------------------------------------------

def pictures():
    """Every picture: name under assets/sprites/ -> SVG text."""
    out = {"clear.png": svg((0, 0, 4, 4), "", px=1)}
    for k, c in enumerate(COLOURS):
        out["face/colour%d.png" % k] = svg((0, 0, 4, 4), '<rect x="0" y="0" width="4" height="4" fill="%s"/>' % rgb(c), px=1)
        out["face/swatch%d.png" % k] = swatch_svg(c)
    m = "model/"
    # Tinted by the skin tone.
    out[m + "face-skin.png"] = svg(FACE_BOX, *reversed(face_skin("f")))
    out[m + "stencil-skin.png"] = svg(FACE_BOX, *reversed(face_skin("s", stencil=True)))
    out[m + "happy.png"] = svg(HAPPY_BOX, happy_group())
    out[m + "hand.png"] = svg(HAND_BOX, *reversed(hand("h")))
    out[m + "hand-stencil.png"] = svg(HAND_BOX, *reversed(hand("h", stencil=True)))
    out[m + "body.png"] = svg(layout.MODEL_BOX, *reversed(body_group("b")), px=layout.MODEL_PX)
    # In their own colours, over the skin.
    out[m + "features.png"] = svg(FEATURES_BOX, *reversed(features("e")))
    out[m + "stencil-features.png"] = svg(FEATURES_BOX, *reversed(features("e", stencil=True)))
    out[m + "cheer.png"] = svg(FEATURES_BOX, *reversed(features("e", mood="cheer")))
    out[m + "shirt.png"] = svg(layout.SHIRT_BOX, shirt())
    # Tinted by the backdrop.
    out[m + "hand-mask.png"] = svg(HAND_BOX, *reversed(hand_mask("n")))
    for kind in HAIR_KINDS:
        out[m + "hair-%s.png" % kind] = svg(FACE_BOX, *reversed(hair_base()(kind)))       # tinted by the hair colour
        # Soft strands: fewer pixels than the hair's edge needs.
        out[m + "hair-light-%s.png" % kind] = svg(FACE_BOX, *reversed(hair_light(kind, "l")), px=0.75)
        out[m + "hair-mask-%s.png" % kind] = svg(FACE_BOX, *reversed(hair_mask(kind, "k")))  # by the backdrop
    out[m + "underwear.png"] = svg(layout.MODEL_BOX, underwear_group(), px=layout.MODEL_PX)
    out[m + "customer-outfit.png"] = svg(layout.MODEL_BOX, customer_outfit_group(), px=layout.MODEL_PX)
    for e, shoe in SHOES.items():
        out[m + "shoes-%x.png" % ord(e)] = svg(layout.SHOES_BOX, shoe_pair_group(shoe), px=layout.MODEL_PX)
    return out


def source_name(name):
    return name.replace(".png", ".svg")


def main(args):
    root = ROOT
    if args and pathlib.Path(args[0]).is_dir():
        root = pathlib.Path(args.pop(0)).resolve()
    only = set(args)
    sprites = root / "assets/sprites"
    wanted = pictures()
    names = {source_name(n) for n in wanted}
    for old in sprites.rglob("*.svg"):
        if str(old.relative_to(sprites)) not in names:
            old.unlink()
    for name, text in sorted(wanted.items()):
        if only and name not in only:
            continue
        src, dst = sprites / source_name(name), sprites / name
        dst.parent.mkdir(parents=True, exist_ok=True)
        src.write_text(text)
        # A pot of colour needs few colours of edge.
        png.write(dst, png.quantize(rsvg(src), 48 if "swatch" in name else 128))
        print("wrote", dst.relative_to(root))
    out = root / "assets/model/body.json"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(layout.data(TONES, SKIN_SHADE, HAIR_KINDS, HAIR_COLOURS, SHOES, BACKDROPS),
                              indent=1, ensure_ascii=False) + "\n")
    print("wrote", out.relative_to(root))


def rsvg(src):
    """The picture's pixels as rsvg-convert draws them (its width and height are the pixels)."""
    return png.read(subprocess.run(["rsvg-convert", "--format=png", str(src)], check=True, capture_output=True).stdout)


if __name__ == "__main__":
    main(sys.argv[1:])
