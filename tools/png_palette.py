"""PNG files read and written in plain Python: rsvg-convert's pictures (8-bit RGBA) are written again
with a palette of at most 128 colours, which is all that flat drawings need, at a third of the bytes.
"""

import collections
import struct
import zlib


def read(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    i, idat, head = 8, b"", None
    while i < len(data):
        n, = struct.unpack(">I", data[i:i + 4])
        kind, body = data[i + 4:i + 8], data[i + 8:i + 8 + n]
        i += 12 + n
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    w, h, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGBA or RGB pictures without interlace are read")
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if f == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif f == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif f == 3:
            for x in range(stride):
                line[x] = (line[x] + (((line[x - bpp] if x >= bpp else 0) + prev[x]) >> 1)) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b, c = prev[x], prev[x - bpp] if x >= bpp else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else
                    b"".join(bytes(line[x:x + 3]) + b"\xff" for x in range(0, stride, 3)))
        prev = line
    return w, h, rows


def bleed(w, h, rows, rings=1):
    """See-through pixels next to drawn ones take their colour (still see-through), so that a
    picture scaled smoothly shows no dark seam round its edges."""
    px = [bytearray(r) for r in rows]
    for _ in range(rings):
        done = [bytearray(r) for r in px]
        for y in range(h):
            row, out = px[y], done[y]
            above, below = px[y - 1] if y else None, px[y + 1] if y + 1 < h else None
            for x in range(w):
                i = 4 * x
                if row[i + 3] or out[i] or out[i + 1] or out[i + 2]:
                    continue
                left, right = i - 4 if x else -1, i + 4 if x + 1 < w else -1
                for nb, j in ((row, left), (row, right), (above, i), (below, i),
                              (above, left), (above, right), (below, left), (below, right)):
                    if nb is not None and j >= 0 and (nb[j + 3] or nb[j] or nb[j + 1] or nb[j + 2]):
                        # Rounded: a few colours of edge, not one for every shade of it.
                        out[i:i + 3] = bytes(min(255, (v + 8) & ~15) for v in nb[j:j + 3])
                        break
        px = done
    return [bytes(r) for r in px]


def quantize(picture, size=128):
    """(width, height, palette, rows of indices): the most frequent colours, and every other colour
    mapped to the nearest of them."""
    w, h, rows = picture
    # librsvg leaves see-through pixels black; they take the colour beside them.
    rows = bleed(w, h, [b"".join(r[i:i + 4] if r[i + 3] else b"\0\0\0\0" for i in range(0, len(r), 4)) for r in rows])
    counts = collections.Counter(r[i:i + 4] for r in rows for i in range(0, len(r), 4))
    # Ties in frequency broken by the colour's bytes, so that the result never depends on order.
    palette = [c for c, _ in sorted(counts.items(), key=lambda cv: (-cv[1], cv[0]))[:size]]

    def pm(c):
        # What the pixel shows (premultiplied), and a little of its own colour, which tells
        # see-through colours apart.
        a = c[3]
        return (c[0] * a // 255, c[1] * a // 255, c[2] * a // 255, a, c[0] // 8, c[1] // 8, c[2] // 8)

    keys = [pm(c) for c in palette]
    index = {c: k for k, c in enumerate(palette)}
    for c in counts:
        if c not in index:
            p = pm(c)
            index[c] = min(range(len(keys)), key=lambda k: (sum((x - y) ** 2 for x, y in zip(p, keys[k])), k))
    out = [bytes(index[r[i:i + 4]] for i in range(0, len(r), 4)) for r in rows]
    return w, h, palette, out


def write(path, picture):
    w, h, palette, rows = picture

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    plte = b"".join(c[:3] for c in palette)
    alpha = bytes(c[3] for c in palette).rstrip(b"\xff")
    raw = b"".join(b"\0" + r for r in rows)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0)) +
                     chunk(b"PLTE", plte) + (chunk(b"tRNS", alpha) if alpha else b"") +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
