#!/usr/bin/env python3
# picturegen.py -- draws the menu's avatar pictures and country flags as PNG files (standard library only).
"""Writes content/pictures/avatars/avatar_<i>.png, content/pictures/flags/flag_<i>.png and the shop's weapon
icons content/pictures/shop/<ownership key>.png and the reward icons content/pictures/icons/<name>.png.

Every picture is a stack of simple shapes (rectangles, discs, polygons, stars, crosses) filled in order and
sampled 3 x 3 per pixel for smooth edges. The flags are simplified designs of real countries; their order
is the order of the country picker in the menu (index = "SelectedFlagID").
"""
import argparse
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True

SAMPLES = 3


# ---- PNG -------------------------------------------------------------------------------------------------
def png(path, width, height, rgba):
    """rgba: bytes of width * height * 4, top row first."""
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    stride = width * 4
    raw = b"".join(b"\x00" + bytes(rgba[y * stride:(y + 1) * stride]) for y in range(height))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def hexcol(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) + ((int(c[6:8], 16),) if len(c) == 8 else (255,))


def render(width, height, layers, background=(0, 0, 0, 0)):
    """layers: list of (inside(u, v) -> bool, colour) in drawing order; u, v in 0..1 from the top left."""
    out = bytearray(width * height * 4)
    cols = [hexcol(c) if isinstance(c, str) else c for _, c in layers]
    for y in range(height):
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (x + (sx + 0.5) / SAMPLES) / width
                    v = (y + (sy + 0.5) / SAMPLES) / height
                    col = background
                    for (inside, _), c in zip(layers, cols):
                        if inside(u, v):
                            col = c
                    a = col[3] / 255.0
                    acc[0] += col[0] * a
                    acc[1] += col[1] * a
                    acc[2] += col[2] * a
                    acc[3] += a
            i = (y * width + x) * 4
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                out[i:i + 3] = bytes(min(255, int(round(acc[k] / acc[3]))) for k in range(3))
            out[i + 3] = int(round(alpha * 255))
    return out


# ---- shapes (all in picture fractions; flags are 3:2, so aspect corrects discs) ---------------------------
def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u < x1 and y0 <= v < y1


def everywhere():
    return lambda u, v: True


def disc(cx, cy, r, aspect=1.0):
    return lambda u, v: ((u - cx) * aspect) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, aspect=1.0):
    return lambda u, v: r0 * r0 <= ((u - cx) * aspect) ** 2 + (v - cy) ** 2 <= r1 * r1


def polygon(points):
    def inside(u, v):
        hit = False
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            if (y0 > v) != (y1 > v) and u < (x1 - x0) * (v - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    return inside


def star(cx, cy, r, aspect=1.0, turn=0.0, points=5):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2 + turn
        rr = r if i % 2 == 0 else r * 0.382
        pts.append((cx + rr * math.cos(a) / aspect, cy + rr * math.sin(a)))
    return polygon(pts)


def crescent(cx, cy, r, shift, aspect=1.0):
    outer = disc(cx, cy, r, aspect)
    inner = disc(cx + shift / aspect, cy, r * 0.8, aspect)
    return lambda u, v: outer(u, v) and not inner(u, v)


def band(u0, u1, v0, v1):
    return rect(u0, v0, u1, v1)


def diagonal(width, aspect=1.5, flip=False):
    def inside(u, v):
        x = u * aspect
        y = (1 - v) if flip else v
        return abs(x - y * aspect) / math.hypot(aspect, aspect) * 1.41 <= width
    return inside


def hstripes(colours):
    n = len(colours)
    return [(rect(0, i / n, 1, (i + 1) / n), c) for i, c in enumerate(colours)]


def vstripes(colours):
    n = len(colours)
    return [(rect(i / n, 0, (i + 1) / n, 1), c) for i, c in enumerate(colours)]


def nordic(field, cross, inner=None):
    layers = [(everywhere(), field), (rect(0.28, 0, 0.42, 1), cross), (rect(0, 0.4, 1, 0.6), cross)]
    if inner:
        layers += [(rect(0.31, 0, 0.39, 1), inner), (rect(0, 0.45, 1, 0.55), inner)]
    return layers


A = 1.5  # width over height of a flag picture

FLAGS = [
    ("Argentina", hstripes(["#74acdf", "#ffffff", "#74acdf"]) + [(disc(0.5, 0.5, 0.09, A), "#f6b40e")]),
    ("Australia", [(everywhere(), "#00247d"), (rect(0, 0, 0.5, 0.5), "#00247d"),
                   (rect(0.21, 0, 0.29, 0.5), "#ffffff"), (rect(0, 0.19, 0.5, 0.31), "#ffffff"),
                   (rect(0.225, 0, 0.275, 0.5), "#cf142b"), (rect(0, 0.22, 0.5, 0.28), "#cf142b"),
                   (star(0.25, 0.75, 0.13, A, points=7), "#ffffff"), (star(0.75, 0.25, 0.07, A, points=7), "#ffffff"),
                   (star(0.65, 0.5, 0.07, A, points=7), "#ffffff"), (star(0.85, 0.45, 0.07, A, points=7), "#ffffff"),
                   (star(0.75, 0.8, 0.07, A, points=7), "#ffffff")]),
    ("Austria", hstripes(["#ed2939", "#ffffff", "#ed2939"])),
    ("Bangladesh", [(everywhere(), "#006a4e"), (disc(0.45, 0.5, 0.3, A), "#f42a41")]),
    ("Belgium", vstripes(["#000000", "#fae042", "#ed2939"])),
    ("Brazil", [(everywhere(), "#009c3b"), (polygon([(0.5, 0.1), (0.92, 0.5), (0.5, 0.9), (0.08, 0.5)]), "#ffdf00"),
                (disc(0.5, 0.5, 0.26, A), "#002776"),
                (lambda u, v: disc(0.5, 0.5, 0.26, A)(u, v) and abs((v - 0.5) - (u - 0.5) * 0.4 + 0.02) < 0.03,
                 "#ffffff")]),
    ("Canada", [(everywhere(), "#ffffff"), (rect(0, 0, 0.25, 1), "#ff0000"), (rect(0.75, 0, 1, 1), "#ff0000"),
                (star(0.5, 0.52, 0.3, A, points=11), "#ff0000"), (rect(0.485, 0.6, 0.515, 0.85), "#ff0000")]),
    ("China", [(everywhere(), "#de2910"), (star(0.17, 0.27, 0.16, A), "#ffde00"),
               (star(0.33, 0.1, 0.05, A, 0.4), "#ffde00"), (star(0.4, 0.2, 0.05, A, 0.8), "#ffde00"),
               (star(0.4, 0.35, 0.05, A), "#ffde00"), (star(0.33, 0.45, 0.05, A, 0.4), "#ffde00")]),
    ("Colombia", [(rect(0, 0, 1, 0.5), "#fcd116"), (rect(0, 0.5, 1, 0.75), "#003893"), (rect(0, 0.75, 1, 1), "#ce1126")]),
    ("Denmark", nordic("#c8102e", "#ffffff")),
    ("Egypt", hstripes(["#ce1126", "#ffffff", "#000000"]) + [(disc(0.5, 0.5, 0.1, A), "#c09300")]),
    ("Finland", nordic("#ffffff", "#002f6c")),
    ("France", vstripes(["#0055a4", "#ffffff", "#ef4135"])),
    ("Germany", hstripes(["#000000", "#dd0000", "#ffce00"])),
    ("Greece", hstripes(["#0d5eaf", "#ffffff"] * 4 + ["#0d5eaf"]) +
     [(rect(0, 0, 0.37, 5 / 9), "#0d5eaf"), (rect(0.148, 0, 0.222, 5 / 9), "#ffffff"),
      (rect(0, 2 / 9, 0.37, 3 / 9), "#ffffff")]),
    ("India", hstripes(["#ff9933", "#ffffff", "#138808"]) + [(ring(0.5, 0.5, 0.1, 0.13, A), "#000080"),
                                                             (disc(0.5, 0.5, 0.03, A), "#000080")]),
    ("Indonesia", hstripes(["#ff0000", "#ffffff"])),
    ("Iran", hstripes(["#239f40", "#ffffff", "#da0000"]) + [(disc(0.5, 0.5, 0.1, A), "#da0000"),
                                                            (disc(0.5, 0.5, 0.065, A), "#ffffff")]),
    ("Ireland", vstripes(["#169b62", "#ffffff", "#ff883e"])),
    ("Italy", vstripes(["#009246", "#ffffff", "#ce2b37"])),
    ("Japan", [(everywhere(), "#ffffff"), (disc(0.5, 0.5, 0.3, A), "#bc002d")]),
    ("Mexico", vstripes(["#006847", "#ffffff", "#ce1126"]) + [(disc(0.5, 0.5, 0.12, A), "#8c5a2b"),
                                                              (disc(0.5, 0.5, 0.07, A), "#6a8f3a")]),
    ("Netherlands", hstripes(["#ae1c28", "#ffffff", "#21468b"])),
    ("Nigeria", vstripes(["#008751", "#ffffff", "#008751"])),
    ("Pakistan", [(everywhere(), "#01411c"), (rect(0, 0, 0.25, 1), "#ffffff"),
                  (crescent(0.62, 0.5, 0.3, 0.09, A), "#ffffff"), (star(0.7, 0.38, 0.09, A, -0.5), "#ffffff")]),
    ("Poland", hstripes(["#ffffff", "#dc143c"])),
    ("Portugal", [(rect(0, 0, 0.4, 1), "#006600"), (rect(0.4, 0, 1, 1), "#ff0000"),
                  (disc(0.4, 0.5, 0.22, A), "#ffcc00"), (disc(0.4, 0.5, 0.14, A), "#ff0000"),
                  (disc(0.4, 0.5, 0.09, A), "#ffffff")]),
    ("Russia", hstripes(["#ffffff", "#0039a6", "#d52b1e"])),
    ("Saudi Arabia", [(everywhere(), "#006c35"), (rect(0.2, 0.3, 0.8, 0.45), "#ffffff"),
                      (rect(0.25, 0.62, 0.75, 0.66), "#ffffff"), (rect(0.7, 0.58, 0.74, 0.7), "#ffffff")]),
    ("South Korea", [(everywhere(), "#ffffff"),
                     (lambda u, v: disc(0.5, 0.5, 0.25, A)(u, v) and v < 0.5 + (u - 0.5) * 0.3, "#cd2e3a"),
                     (lambda u, v: disc(0.5, 0.5, 0.25, A)(u, v) and v >= 0.5 + (u - 0.5) * 0.3, "#0047a0"),
                     (rect(0.1, 0.12, 0.22, 0.16), "#000000"), (rect(0.78, 0.84, 0.9, 0.88), "#000000"),
                     (rect(0.78, 0.12, 0.9, 0.16), "#000000"), (rect(0.1, 0.84, 0.22, 0.88), "#000000")]),
    ("Spain", [(everywhere(), "#aa151b"), (rect(0, 0.25, 1, 0.75), "#f1bf00"), (rect(0.22, 0.4, 0.32, 0.6), "#aa151b")]),
    ("Sweden", nordic("#006aa7", "#fecc00")),
    ("Switzerland", [(everywhere(), "#da291c"), (rect(0.44, 0.2, 0.56, 0.8), "#ffffff"),
                     (rect(0.32, 0.42, 0.68, 0.58), "#ffffff")]),
    ("Thailand", hstripes(["#a51931", "#f4f5f8", "#2d2a4a", "#2d2a4a", "#f4f5f8", "#a51931"])),
    ("Turkey", [(everywhere(), "#e30a17"), (crescent(0.38, 0.5, 0.25, 0.07, A), "#ffffff"),
                (star(0.56, 0.5, 0.1, A, -0.3), "#ffffff")]),
    ("Ukraine", hstripes(["#0057b7", "#ffd700"])),
    ("United Kingdom", [(everywhere(), "#012169"), (diagonal(0.12), "#ffffff"), (diagonal(0.12, flip=True), "#ffffff"),
                        (diagonal(0.04), "#c8102e"), (diagonal(0.04, flip=True), "#c8102e"),
                        (rect(0.43, 0, 0.57, 1), "#ffffff"), (rect(0, 0.37, 1, 0.63), "#ffffff"),
                        (rect(0.46, 0, 0.54, 1), "#c8102e"), (rect(0, 0.42, 1, 0.58), "#c8102e")]),
    ("United States", hstripes(["#b22234", "#ffffff"] * 6 + ["#b22234"]) +
     [(rect(0, 0, 0.4, 7 / 13), "#3c3b6e")] +
     [(star(0.04 + 0.064 * i + (0.032 if j % 2 else 0), 0.06 + 0.085 * j, 0.025, A), "#ffffff")
      for j in range(6) for i in range(5 if j % 2 else 6)]),
    ("Vietnam", [(everywhere(), "#da251d"), (star(0.5, 0.52, 0.3, A), "#ffff00")]),
    ("Norway", nordic("#ba0c2f", "#ffffff", "#00205b")),
]

# ---- avatars ---------------------------------------------------------------------------------------------
SKIN = ["#f1c27d", "#c68642", "#8d5524", "#e0ac69", "#ffdbac", "#a0662f", "#d9a066", "#7a4a21"]
BACK = ["#2e6b8a", "#7a2e2e", "#3d6b35", "#6b5a2e", "#4a3d7a", "#2e7a6e", "#7a4a2e", "#3d4a5a"]


def avatar(i):
    skin, back = SKIN[i], BACK[i]
    layers = [(disc(0.5, 0.5, 0.5), back), (ring(0.5, 0.5, 0.46, 0.5), "#f2b33d"),
              # shoulders and neck
              (lambda u, v: disc(0.5, 0.5, 0.46)(u, v) and ((u - 0.5) / 0.36) ** 2 + ((v - 1.02) / 0.3) ** 2 <= 1,
               ["#4b5320", "#2f3b4c", "#5a4632", "#3a3a3a", "#556b2f", "#463c5a", "#6b4f2f", "#2d4a3a"][i]),
              (rect(0.43, 0.55, 0.57, 0.72), skin),
              (disc(0.5, 0.45, 0.2), skin)]
    eye = "#1e1e1e"
    if i == 0:  # combat helmet
        layers += [(lambda u, v: disc(0.5, 0.42, 0.235)(u, v) and v < 0.43, "#556b2f"),
                   (rect(0.26, 0.39, 0.74, 0.44), "#4b5a28")]
    elif i == 1:  # red beret
        layers += [(lambda u, v: ((u - 0.47) / 0.25) ** 2 + ((v - 0.3) / 0.1) ** 2 <= 1, "#b22222"),
                   (disc(0.66, 0.3, 0.03), "#f2b33d")]
    elif i == 2:  # bandana and beard
        layers += [(lambda u, v: disc(0.5, 0.45, 0.205)(u, v) and v < 0.36, "#2e5e9e"),
                   (polygon([(0.68, 0.3), (0.8, 0.36), (0.72, 0.4)]), "#2e5e9e"),
                   (lambda u, v: disc(0.5, 0.47, 0.2)(u, v) and v > 0.53, "#3b2a1a")]
    elif i == 3:  # balaclava with goggles
        layers += [(disc(0.5, 0.45, 0.205), "#2a2a2a"), (rect(0.34, 0.4, 0.66, 0.5), skin),
                   (rect(0.32, 0.3, 0.68, 0.36), "#555555")]
    elif i == 4:  # cap
        layers += [(lambda u, v: disc(0.5, 0.42, 0.21)(u, v) and v < 0.37, "#c2a25a"),
                   (rect(0.5, 0.33, 0.8, 0.37), "#a88a45")]
    elif i == 5:  # headset and short hair
        layers += [(lambda u, v: disc(0.5, 0.43, 0.21)(u, v) and v < 0.33, "#1a1a1a"),
                   (ring(0.5, 0.43, 0.21, 0.24), "#333333"), (disc(0.29, 0.46, 0.05), "#333333"),
                   (disc(0.71, 0.46, 0.05), "#333333")]
    elif i == 6:  # sunglasses and buzz cut
        layers += [(lambda u, v: disc(0.5, 0.44, 0.205)(u, v) and v < 0.31, "#5a3b1e"),
                   (rect(0.34, 0.4, 0.66, 0.46), "#101010")]
        eye = None
    else:  # night-vision helmet
        layers += [(lambda u, v: disc(0.5, 0.42, 0.235)(u, v) and v < 0.4, "#2f3b2f"),
                   (rect(0.44, 0.26, 0.56, 0.36), "#111111"), (disc(0.5, 0.3, 0.035), "#3cff6a")]
    if eye:
        layers += [(disc(0.42, 0.46, 0.022), eye), (disc(0.58, 0.46, 0.022), eye)]
    layers += [(rect(0.44, 0.55, 0.56, 0.57), "#7a3b2e")]  # mouth
    return layers


AVATARS = 8

# ---- shop weapon icons: side views, muzzle to the right ---------------------------------------------------
ICON = "#dfe4ea"


def side_pistol(x0=0.22, x1=0.78, y=0.3):
    return [(rect(x0, y, x1, y + 0.17), ICON), (rect(x0 + 0.04, y + 0.17, x1 - 0.08, y + 0.26), ICON),
            (polygon([(x0 + 0.03, y + 0.2), (x0 + 0.2, y + 0.2), (x0 + 0.15, y + 0.62), (x0 - 0.02, y + 0.6)]), ICON),
            (rect(x0 + 0.2, y + 0.26, x0 + 0.32, y + 0.3), ICON)]


def side_rifle(barrel=0.25, mag=0.3, stock=True, scope=False, tube=False, box=False, rocket=False):
    body_end = 0.95 - barrel
    layers = [(rect(0.2, 0.38, body_end, 0.56), ICON),                       # receiver
              (rect(body_end, 0.44, 0.95, 0.5), ICON),                       # barrel
              (polygon([(0.3, 0.54), (0.38, 0.54), (0.34, 0.78), (0.26, 0.76)]), ICON)]  # grip
    if stock:
        layers.append((polygon([(0.04, 0.4), (0.2, 0.4), (0.2, 0.54), (0.04, 0.66)]), ICON))
    if mag > 0:
        layers.append((polygon([(0.42, 0.55), (0.5, 0.55), (0.5 + mag * 0.15, 0.55 + mag),
                                (0.42 + mag * 0.15, 0.55 + mag)]), ICON))
    if scope:
        layers += [(rect(0.3, 0.24, 0.58, 0.33), ICON), (rect(0.4, 0.33, 0.46, 0.38), ICON)]
    else:
        layers.append((rect(0.3, 0.33, 0.42, 0.38), ICON))
    if tube:
        layers.append((rect(body_end - 0.05, 0.51, 0.9, 0.56), ICON))
    if box:
        layers += [(rect(0.4, 0.55, 0.56, 0.7), ICON), (rect(0.8, 0.5, 0.82, 0.75), ICON)]
    return layers


def side_rpg():
    return [(rect(0.08, 0.4, 0.72, 0.54), ICON),
            (polygon([(0.72, 0.36), (0.84, 0.36), (0.97, 0.47), (0.84, 0.58), (0.72, 0.58)]), ICON),
            (rect(0.3, 0.54, 0.36, 0.74), ICON), (rect(0.5, 0.54, 0.56, 0.7), ICON),
            (rect(0.4, 0.3, 0.5, 0.4), ICON)]


SHOP_ICONS = [
    ("Pistol_1", side_pistol()),
    ("Carbin", side_rifle(0.22, 0.26)),
    ("CQ16", side_rifle(0.26, 0.3)),
    ("spectreM4", side_rifle(0.12, 0.4, stock=False)),
    ("DoublePistol", [(lambda u, v, f=f: f(u / 0.7, v / 0.7), c) for f, c in side_pistol()] +
     [(lambda u, v, f=f: f((u - 0.35) / 0.7, (v - 0.22) / 0.7), "#a9b1bb") for f, _ in side_pistol()]),
    ("pdr", side_rifle(0.1, 0.22)),
    ("thumper", side_rifle(0.35, 0.0, tube=True)),
    ("HMG", side_rifle(0.34, 0.12, box=True)),
    ("Sniper", side_rifle(0.38, 0.16, scope=True)),
    ("RPG", side_rpg()),
]


# ---- reward icons (the level reward pop-up and the HUD's counters) -------------------------------------------
def icon_grenade():
    body = "#6b7a3a"
    return [(disc(0.5, 0.6, 0.3), body),
            (lambda u, v: disc(0.5, 0.6, 0.3)(u, v) and abs(u - 0.5) < 0.02, "#55622c"),   # ribs
            (lambda u, v: disc(0.5, 0.6, 0.3)(u, v) and abs(v - 0.6) < 0.02, "#55622c"),
            (rect(0.42, 0.22, 0.58, 0.33), "#8d8f93"),                                  # fuse head
            (polygon([(0.56, 0.23), (0.8, 0.3), (0.78, 0.36), (0.56, 0.3)]), "#b0b3b8"),   # lever
            (ring(0.33, 0.25, 0.05, 0.075), "#d8b64a"),                                  # pin ring
            (disc(0.41, 0.5, 0.07), "#8e9c55")]                                          # shine


def icon_coin():
    return [(disc(0.5, 0.5, 0.44), "#d89a1c"), (disc(0.5, 0.5, 0.38), "#f6c431"),
            (ring(0.5, 0.5, 0.3, 0.33), "#d89a1c"), (star(0.5, 0.52, 0.22), "#fff1a8"),
            (disc(0.36, 0.34, 0.05), "#fff7d0")]


def icon_healthkit():
    return [(rect(0.14, 0.3, 0.86, 0.84), "#eef0f2"), (rect(0.38, 0.18, 0.62, 0.3), "#9aa1a8"),
            (rect(0.14, 0.3, 0.86, 0.36), "#c9cdd2"),
            (rect(0.43, 0.42, 0.57, 0.76), "#d62f2f"), (rect(0.33, 0.52, 0.67, 0.66), "#d62f2f")]


def icon_lock():
    return [(ring(0.5, 0.4, 0.17, 0.25), "#c9cdd2"),
            (rect(0.22, 0.44, 0.78, 0.86), "#e8b923"), (rect(0.22, 0.44, 0.78, 0.5), "#f5d25a"),
            (disc(0.5, 0.6, 0.07), "#5a4208"), (rect(0.47, 0.6, 0.53, 0.75), "#5a4208")]


def icon_frame():
    # A white border the scene tints: the selection frame around a tile, stretched to the tile.
    return [(lambda u, v: u < 0.06 or u >= 0.94 or v < 0.06 or v >= 0.94, "#ffffff")]


def icon_check():
    # The shop's mark on the weapon that goes into the next level.
    def tick(u, v):
        def near(ax, ay, bx, by, w):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
            return (u - ax - t * dx) ** 2 + (v - ay - t * dy) ** 2 < w * w
        return near(0.28, 0.52, 0.44, 0.68, 0.07) or near(0.44, 0.68, 0.74, 0.34, 0.07)
    return [(disc(0.5, 0.5, 0.46), "#2e9e46"), (disc(0.5, 0.5, 0.4), "#3cc15a"), (tick, "#ffffff")]


# ---- team match result banners (288 x 120, drawn at 360 x 150): a ribbon under a medal, without words so that
# every language reads them; the totals beside them say the rest.
BANNER_ASPECT = 2.4


def banner(ribbon, tails, rim, face, mark):
    a = BANNER_ASPECT
    medal = disc(0.5, 0.45, 0.42, a)
    layers = [(polygon([(0.02, 0.5), (0.16, 0.5), (0.16, 0.86), (0.02, 0.86), (0.08, 0.68)]), tails),
              (polygon([(0.98, 0.5), (0.84, 0.5), (0.84, 0.86), (0.98, 0.86), (0.92, 0.68)]), tails),
              (rect(0.12, 0.46, 0.88, 0.8), ribbon),
              (medal, rim), (disc(0.5, 0.45, 0.35, a), face)]
    return layers + [(shape, colour) for shape, colour in mark]


def banner_victory():
    a = BANNER_ASPECT
    return banner("#2a62d0", "#1c468f", "#d89a1c", "#f6c431",
                  [(star(0.5, 0.47, 0.27, a), "#fff1a8"), (disc(0.455, 0.3, 0.04, a), "#fff7d0")])


def banner_defeat():
    a = BANNER_ASPECT

    def cross(u, v):
        x, y = (u - 0.5) * a, v - 0.45
        return abs(x) < 0.2 and abs(y) < 0.2 and (abs(x - y) < 0.055 or abs(x + y) < 0.055)
    return banner("#b3261e", "#7d1a14", "#6b7078", "#3a3f47", [(cross, "#e8e8ea")])


def banner_draw():
    a = BANNER_ASPECT

    def bars(u, v):
        x = (u - 0.5) * a
        return abs(x) < 0.17 and (0.33 <= v < 0.41 or 0.49 <= v < 0.57)
    return banner("#6b7078", "#4a4e55", "#b0b3b8", "#4a4e55", [(bars, "#ffffff")])


BANNERS = [("banner_victory", banner_victory()), ("banner_defeat", banner_defeat()), ("banner_draw", banner_draw())]

REWARD_ICONS = [("grenade", icon_grenade()), ("coin", icon_coin()), ("healthkit", icon_healthkit()),
                ("lock", icon_lock()), ("frame", icon_frame()), ("check", icon_check())]

# The settings screen's language buttons show the flag of the country each language is named after.
LANGUAGE_FLAGS = [("lang_en", "United Kingdom"), ("lang_es", "Spain"), ("lang_fr", "France")]


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--content", default=os.path.normpath(os.path.join(here, "..", "..", "content")))
    p.add_argument("--list", action="store_true", help="print the flag indices and countries, write nothing")
    args = p.parse_args(argv)
    if args.list:
        for i, (name, _) in enumerate(FLAGS):
            print(i, name)
        return 0
    pics = os.path.join(args.content, "pictures")
    for i in range(AVATARS):
        png(os.path.join(pics, "avatars", "avatar_%d.png" % i), 128, 128, render(128, 128, avatar(i)))
    for i, (name, layers) in enumerate(FLAGS):
        png(os.path.join(pics, "flags", "flag_%d.png" % i), 96, 64, render(96, 64, layers))
    by_name = dict(FLAGS)
    for key, country in LANGUAGE_FLAGS:
        png(os.path.join(pics, "flags", key + ".png"), 96, 64, render(96, 64, by_name[country]))
    for key, layers in SHOP_ICONS:
        png(os.path.join(pics, "shop", key + ".png"), 128, 64, render(128, 64, layers))
    for name, layers in REWARD_ICONS:
        png(os.path.join(pics, "icons", name + ".png"), 96, 96, render(96, 96, layers))
    for name, layers in BANNERS:
        png(os.path.join(pics, "tdm", name + ".png"), 288, 120, render(288, 120, layers))
    print("%d avatars, %d flags, %d weapon icons, %d reward icons, %d result banners in %s" %
          (AVATARS, len(FLAGS), len(SHOP_ICONS), len(REWARD_ICONS), len(BANNERS), pics))
    return 0


if __name__ == "__main__":
    sys.exit(main())
