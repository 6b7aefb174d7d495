# parts.py -- primitive parts of first-person weapon models, and the geometry the wheel pictures are drawn from.
import math

WEAPON_LAYER = 8

# Colours shared by the models, so metal reads as metal on every gun.
STEEL = [0.22, 0.23, 0.25, 1]
GUNMETAL = [0.14, 0.15, 0.17, 1]
BLACK = [0.07, 0.07, 0.08, 1]
POLYMER = [0.18, 0.18, 0.16, 1]
TAN = [0.55, 0.47, 0.33, 1]
OLIVE = [0.30, 0.33, 0.22, 1]
WOOD = [0.42, 0.26, 0.14, 1]
BRASS = [0.72, 0.56, 0.22, 1]
CHROME = [0.62, 0.64, 0.68, 1]
RED = [0.70, 0.10, 0.08, 1]
ORANGE = [0.85, 0.42, 0.08, 1]
GLASS = [0.30, 0.55, 0.45, 0.6]
GLOW_BLUE = [0.2, 0.7, 1.0, 1]
GLOW_RED = [1.0, 0.15, 0.1, 1]
GLOW_GREEN = [0.3, 1.0, 0.4, 1]


class Part:
    """One primitive of a model: a unit mesh placed, turned and scaled inside the model."""

    def __init__(self, name, mesh, pos, scale, color, rot=(0, 0, 0), emission=None, transparent=False):
        self.name = name
        self.mesh = mesh
        self.pos = [round(v, 4) for v in pos]
        self.scale = [round(v, 4) for v in scale]
        self.rot = [round(v, 3) for v in rot]
        self.color = color
        self.emission = emission
        self.transparent = transparent or (len(color) == 4 and color[3] < 1)

    def node(self):
        material = {"color": self.color}
        if self.emission:
            material["emission"] = self.emission
        if self.transparent:
            material["transparent"] = True
        n = {"name": self.name, "layer": WEAPON_LAYER, "position": self.pos, "scale": self.scale,
             "components": [{"type": "MeshRenderer", "mesh": self.mesh, "material": material,
                             "castShadows": False, "receiveShadows": False}]}
        if any(self.rot):
            n["rotation"] = self.rot
        return n

    def outline(self):
        """Points on the part's surface in model space, for the pictures' silhouettes."""
        pts = []
        if self.mesh == "Box":
            for x in (-0.5, 0.5):
                for y in (-0.5, 0.5):
                    for z in (-0.5, 0.5):
                        pts.append((x, y, z))
        elif self.mesh == "Cylinder":
            for k in range(16):
                a = 2 * math.pi * k / 16
                for y in (-1, 1):
                    pts.append((0.5 * math.cos(a), y, 0.5 * math.sin(a)))
        else:
            for k in range(24):
                a = 2 * math.pi * k / 24
                c, s = 0.5 * math.cos(a), 0.5 * math.sin(a)
                pts += [(c, s, 0), (0, c, s), (c, 0, s)]
        rot = rotation(self.rot)
        out = []
        for p in pts:
            q = (p[0] * self.scale[0], p[1] * self.scale[1], p[2] * self.scale[2])
            q = apply(rot, q)
            out.append((q[0] + self.pos[0], q[1] + self.pos[1], q[2] + self.pos[2]))
        return out


def rotation(euler):
    """Euler degrees as a matrix, turned about z, then x, then y."""
    x, y, z = (math.radians(v) for v in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, p):
    return tuple(sum(m[i][k] * p[k] for k in range(3)) for i in range(3))


def box(name, pos, size, color, rot=(0, 0, 0), emission=None):
    return Part(name, "Box", pos, size, color, rot, emission)


def tube(name, pos, diameter, length, color, rot=(90, 0, 0), emission=None):
    """A cylinder lying along the barrel (z) unless turned otherwise."""
    return Part(name, "Cylinder", pos, (diameter, length / 2, diameter), color, rot, emission)


def ball(name, pos, size, color, emission=None):
    return Part(name, "Sphere", pos, size, color, (0, 0, 0), emission)
