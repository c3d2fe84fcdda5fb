#!/usr/bin/env python3
"""Draws the Wakeminder alarm bell and writes the application icons.

The bell is described once, as signed distance functions in a unit square, and
rendered at every size with anti-aliased edges, so the .ico and the PNGs are
the same drawing. Python's standard library only.

Outputs (relative to the repository root):
  app/res/wakeminder.ico        16, 32 and 48 px, each as 4-bit, 8-bit and
                                32-bit BMP entries with AND masks
  app/res/icons/wakeminder-N.png  N = 16, 32, 48, 64, 128, 256 (RGBA)

Run from anywhere: python3 scripts/make-icon.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "app", "res")

OUTLINE = (92, 52, 12)
GOLD_LIGHT = (255, 230, 120)
GOLD_MID = (240, 182, 32)
GOLD_DARK = (178, 112, 8)
CLAPPER = (128, 76, 22)
RING = (214, 52, 36)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# --- Shapes: each returns the signed distance (negative inside) in unit coordinates.


def sd_circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def sd_round_rect(x, y, cx, cy, hw, hh, r):
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def sd_arc(x, y, cx, cy, r, mid_angle, half_span, half_width):
    """A stroke of a circle, `half_span` radians either side of `mid_angle`, round caps."""
    dx, dy = x - cx, y - cy
    a = math.atan2(dy, dx) - mid_angle
    a = (a + math.pi) % (2 * math.pi) - math.pi
    if abs(a) <= half_span:
        return abs(math.hypot(dx, dy) - r) - half_width
    end = mid_angle + math.copysign(half_span, a)
    return math.hypot(x - (cx + r * math.cos(end)), y - (cy + r * math.sin(end))) - half_width


def bell_polygon():
    """The bell's body: a dome over a flaring skirt, mirrored about x = 0.5."""
    cx, dome_y, dome_r = 0.5, 0.33, 0.18
    right = []
    for i in range(13):
        a = -math.pi / 2 + (math.pi / 2) * i / 12
        right.append((cx + dome_r * math.cos(a), dome_y + dome_r * math.sin(a)))
    for i in range(1, 17):
        t = i / 16
        w = dome_r + 0.035 * t + 0.165 * t**3
        right.append((cx + w, dome_y + 0.40 * t))
    # The dome's top point lies on the axis; mirror everything else.
    left = [(2 * cx - px, py) for px, py in reversed(right[1:])]
    return right + left


BELL = bell_polygon()
BELL_EDGES = list(zip(BELL, BELL[1:] + BELL[:1]))


def sd_polygon(x, y):
    best = float("inf")
    inside = False
    for (ax, ay), (bx, by) in BELL_EDGES:
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey))
        d = (wx - ex * t) ** 2 + (wy - ey * t) ** 2
        if d < best:
            best = d
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    d = math.sqrt(best)
    return -d if inside else d


# --- Rendering


def render(size):
    """Returns rows of (r, g, b, a) tuples, 0..255, straight alpha."""
    px = 1.0 / size
    outline = max(0.045, 1.0 * px)
    rings = size >= 32
    pixels = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = (i + 0.5) * px, (j + 0.5) * px
            # Premultiplied colour, composited back to front.
            acc = [0.0, 0.0, 0.0, 0.0]

            def over(colour, coverage):
                if coverage <= 0.0:
                    return
                k = 1.0 - coverage
                for c in range(3):
                    acc[c] = colour[c] * coverage + acc[c] * k
                acc[3] = coverage + acc[3] * k

            def cov(d):
                return clamp(0.5 - d / px)

            def shape(d, fill):
                over(OUTLINE, cov(d))
                over(fill, cov(d + outline))

            if rings:
                hw = max(0.022, 0.6 * px)
                for side in (0.0, math.pi):
                    for r, span in ((0.36, 0.36), (0.45, 0.42)):
                        over(RING, cov(sd_arc(x, y, 0.5, 0.45, r, side, span, hw)))

            shape(sd_circle(x, y, 0.5, 0.835, 0.085), CLAPPER)
            shape(sd_circle(x, y, 0.5, 0.12, 0.07), GOLD_MID)

            # Light from the upper left: a soft highlight band left of centre.
            h = clamp(1.0 - abs(x - 0.40) / 0.16)
            body = lerp(lerp(GOLD_DARK, GOLD_MID, clamp((0.80 - x) / 0.45)), GOLD_LIGHT, h * h)
            shape(sd_polygon(x, y), body)

            rim = lerp(GOLD_MID, GOLD_DARK, clamp((y - 0.72) / 0.06))
            shape(sd_round_rect(x, y, 0.5, 0.745, 0.40, 0.045, 0.045), rim)

            a = acc[3]
            if a <= 0.0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(clamp(acc[c] / a, 0, 255))) for c in range(3)) +
                           (int(round(a * 255)),))
        pixels.append(row)
    return pixels


# --- Palette reduction for the 4-bit and 8-bit images


def median_cut(colours, count):
    """Reduces a list of (r, g, b) to at most `count` representative colours."""
    unique = sorted(set(colours))
    if len(unique) <= count:
        return unique
    boxes = [list(colours)]
    while len(boxes) < count:
        best, best_range, channel = None, -1, 0
        for idx, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for c in range(3):
                vals = [p[c] for p in box]
                rng = max(vals) - min(vals)
                if rng > best_range:
                    best, best_range, channel = idx, rng, c
        if best is None or best_range == 0:
            break
        box = sorted(boxes.pop(best), key=lambda p: p[channel])
        mid = len(box) // 2
        boxes += [box[:mid], box[mid:]]
    return [tuple(sum(p[c] for p in box) // len(box) for c in range(3)) for box in boxes]


def nearest(palette, colour, cache):
    if colour not in cache:
        cache[colour] = min(
            range(len(palette)),
            key=lambda k: sum((palette[k][c] - colour[c]) ** 2 for c in range(3)))
    return cache[colour]


# --- File formats


def png(pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pad4(data):
    return data + b"\x00" * (-len(data) % 4)


def and_mask(pixels, opaque):
    rows = []
    for row in reversed(pixels):
        bits = bytearray((len(row) + 7) // 8)
        for i, p in enumerate(row):
            if not opaque(p):
                bits[i // 8] |= 0x80 >> (i % 8)
        rows.append(pad4(bytes(bits)))
    return b"".join(rows)


def bmp_entry(pixels, bpp):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap, AND mask (rows bottom up)."""
    size = len(pixels)
    if bpp == 32:
        palette = b""
        xor = b"".join(bytes(v for r, g, b, a in row for v in (b, g, r, a)) for row in reversed(pixels))
        mask = and_mask(pixels, lambda p: p[3] > 0)
    else:
        entries = 1 << bpp
        solid = lambda p: p[3] >= 128
        # Index 0 stays black: masked pixels use it, so they vanish under the XOR.
        colours = median_cut([p[:3] for row in pixels for p in row if solid(p)], entries - 1)
        pal = [(0, 0, 0)] + colours + [(0, 0, 0)] * (entries - 1 - len(colours))
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in pal)
        cache = {}
        rows = []
        for row in reversed(pixels):
            idx = [nearest(pal[1:len(colours) + 1], p[:3], cache) + 1 if solid(p) else 0 for p in row]
            if bpp == 4:
                idx += [0] * (len(idx) % 2)
                rows.append(pad4(bytes((idx[k] << 4) | idx[k + 1] for k in range(0, len(idx), 2))))
            else:
                rows.append(pad4(bytes(idx)))
        xor = b"".join(rows)
        mask = and_mask(pixels, solid)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, len(xor) + len(mask), 0, 0,
                         (1 << bpp) if bpp <= 8 else 0, 0)
    return header + palette + xor + mask


def ico(images):
    """images: list of (size, bpp, data)."""
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    body = b""
    for size, bpp, data in images:
        colours = (1 << bpp) if bpp < 8 else 0
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bpp, len(data),
                                 offset + len(body))
        body += data
    return directory + body


def main():
    os.makedirs(os.path.join(RES, "icons"), exist_ok=True)
    drawings = {size: render(size) for size in (16, 32, 48, 64, 128, 256)}
    for size, pixels in drawings.items():
        with open(os.path.join(RES, "icons", "wakeminder-%d.png" % size), "wb") as f:
            f.write(png(pixels))
    # Best depth first within each size: readers that take the first match get the 32-bit one.
    images = [(size, bpp, bmp_entry(drawings[size], bpp)) for size in (16, 32, 48)
              for bpp in (32, 8, 4)]
    with open(os.path.join(RES, "wakeminder.ico"), "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
