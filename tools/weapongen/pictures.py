# pictures.py -- the weapon wheel's pictures: each weapon's model seen from the side as a flat white silhouette
# with a dark rim, so it reads at small size and takes the wheel's tints. PNG written with zlib and struct.
import os
import struct
import zlib

WIDTH, HEIGHT = 128, 64
MARGIN = 6


def file_name(weapon):
    """Picture names may not hold '@'."""
    return weapon.replace("@", "_")


def hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def inside(poly, x, y):
    """Point in a convex polygon of either winding."""
    n = len(poly)
    sign = 0
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        c = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if c == 0:
            continue
        if sign == 0:
            sign = 1 if c > 0 else -1
        elif (c > 0) != (sign > 0):
            return False
    return True


def silhouette(parts, offsets=(), front=False):
    """A coverage mask of the parts seen from the right (forward to the right, up up), or from the front."""
    shapes = []
    for part, (dx, dy) in [(p, (0, 0)) for p in parts] + list(offsets):
        shapes.append([((q[0] if front else q[2]) + dx, q[1] + dy) for q in part.outline()])
    xs = [x for s in shapes for x, _ in s]
    ys = [y for s in shapes for _, y in s]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    scale = min((WIDTH - 2 * MARGIN) / max(x1 - x0, 1e-6), (HEIGHT - 2 * MARGIN) / max(y1 - y0, 1e-6))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    polys = []
    for s in shapes:
        px = [(WIDTH / 2 + (x - cx) * scale, HEIGHT / 2 - (y - cy) * scale) for x, y in s]
        polys.append(hull(px))
    mask = [[0.0] * WIDTH for _ in range(HEIGHT)]
    sub = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for poly in polys:
        if len(poly) < 3:
            continue
        bx0 = max(0, int(min(p[0] for p in poly)))
        bx1 = min(WIDTH - 1, int(max(p[0] for p in poly)) + 1)
        by0 = max(0, int(min(p[1] for p in poly)))
        by1 = min(HEIGHT - 1, int(max(p[1] for p in poly)) + 1)
        for y in range(by0, by1 + 1):
            for x in range(bx0, bx1 + 1):
                c = sum(1 for sx, sy in sub if inside(poly, x + sx, y + sy)) / 4.0
                if c > mask[y][x]:
                    mask[y][x] = c
    return mask


def rgba(mask):
    """White where covered, a dark rim one pixel around it, clear elsewhere."""
    rows = []
    for y in range(HEIGHT):
        row = bytearray()
        for x in range(WIDTH):
            a = mask[y][x]
            rim = 0.0
            for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < WIDTH and 0 <= ny < HEIGHT:
                    rim = max(rim, mask[ny][nx])
            if a > 0:
                v = int(255 * a + 40 * (1 - a))
                row += bytes((v, v, v, 255))
            elif rim > 0:
                row += bytes((30, 30, 34, int(200 * rim)))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_all(slots, folder):
    os.makedirs(folder, exist_ok=True)
    for s in slots:
        parts, pts = s["model"]()
        extra = []
        if "left" in pts and isinstance(pts["left"], list):
            # The second pistol sits behind and above the first, as a pair reads on the wheel.
            extra = [(p, (-0.06, 0.05)) for p in pts["left"]]
        if "barrels" in pts:
            bx, by, bz = pts["barrelsPos"]
            extra += [(p, (bz, by)) for p in pts["barrels"]]
        with open(os.path.join(folder, file_name(s["name"]) + ".png"), "wb") as f:
            f.write(png(rgba(silhouette(parts, extra, s.get("picture") == "front"))))
