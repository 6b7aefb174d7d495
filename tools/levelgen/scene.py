# scene.py -- builds one level scene out of primitives and keeps the counts the budgets are checked against.
import math

# Triangles of the unit shapes as the renderer tessellates them (20 segments, 14 sphere rings, 6 capsule
# rings per cap), degenerate pole triangles dropped.
TRIANGLES = {"Box": 12, "Plane": 2, "Quad": 2, "Cylinder": 80, "Sphere": 520, "Capsule": 440}

# Layer the wave spawner's detector looks for.
SPAWN_POINT_LAYER = 26


def r3(v):
    return [round(float(x), 3) for x in v]


def color(c):
    """'#rrggbb' stays as it is; tuples become [r, g, b, a]."""
    if isinstance(c, str):
        return c
    c = list(c)
    if len(c) == 3:
        c.append(1.0)
    return r3(c)


def euler_from_direction(d):
    """Pitch and yaw (degrees) that turn +Z forward into direction d (Y up, left-handed)."""
    x, y, z = d
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / n, y / n, z / n
    pitch = math.degrees(math.asin(max(-1.0, min(1.0, -y))))
    yaw = math.degrees(math.atan2(x, z))
    return [round(pitch, 2), round(yaw, 2), 0]


class Solid:
    """A box footprint (centre, size, yaw) that spawn and start points must stay out of."""

    def __init__(self, name, pos, size, yaw):
        self.name, self.pos, self.size, self.yaw = name, pos, size, yaw

    def contains(self, p, margin=0.3):
        dx, dz = p[0] - self.pos[0], p[2] - self.pos[2]
        a = math.radians(self.yaw)
        # Into the box's frame: undo its turn about Y.
        lx = dx * math.cos(a) - dz * math.sin(a)
        lz = dx * math.sin(a) + dz * math.cos(a)
        lo_y = self.pos[1] - self.size[1] / 2
        hi_y = self.pos[1] + self.size[1] / 2
        # A standing soldier fills 1.8 m above the point; ground it stands on does not count.
        overlaps_y = p[1] + 0.1 < hi_y and p[1] + 1.8 > lo_y
        return abs(lx) < self.size[0] / 2 + margin and abs(lz) < self.size[2] / 2 + margin and overlaps_y


class Scene:
    def __init__(self, name, comment):
        self.name = name
        self.comment = comment
        self.objects = []
        self.object_count = 0
        self.triangles = 0
        self.solids = []
        self._names = {}

    # ---- objects -----------------------------------------------------------------------------------------
    def _unique(self, parent, name):
        key = (id(parent), name)
        n = self._names.get(key, 0)
        self._names[key] = n + 1
        return name if n == 0 else "%s_%d" % (name, n)

    def obj(self, name, parent=None, pos=None, rot=None, scale=None, components=None, **keys):
        o = {"name": self._unique(parent, name)}
        for k, v in keys.items():
            o[k] = v
        if pos is not None:
            o["position"] = r3(pos)
        if rot is not None and any(abs(a) > 1e-9 for a in rot):
            o["rotation"] = r3(rot)
        if scale is not None:
            o["scale"] = r3(scale)
        if components:
            o["components"] = components
        (parent.setdefault("children", []) if parent is not None else self.objects).append(o)
        # The budget is about what the renderer and the physics broadphase carry for the whole level: the
        # static scenery. Holders, points and spawners cost next to nothing.
        if keys.get("static"):
            self.object_count += 1
        return o

    def group(self, name, parent=None, pos=None, **keys):
        return self.obj(name, parent, pos=pos, **keys)

    def _renderer(self, mesh, col, emission=None, transparent=False, shadows=True):
        mat = {"color": color(col)}
        if emission is not None:
            mat["emission"] = color(emission)
        if transparent:
            mat["transparent"] = True
        r = {"type": "MeshRenderer", "mesh": mesh, "material": mat}
        if not shadows:
            r["castShadows"] = False
        self.triangles += TRIANGLES[mesh]
        return r

    def box(self, parent, name, pos, size, col, yaw=0.0, rot=None, solid=True, nav=True, emission=None,
            transparent=False, shadows=True, keep_out=True):
        """A static box of world size `size` centred on `pos`. Solid boxes collide and feed the navmesh
        (their tops are walkable, their sides block)."""
        rotation = rot if rot is not None else [0, yaw, 0]
        comps = [self._renderer("Box", col, emission, transparent, shadows)]
        if solid:
            comps.append({"type": "BoxCollider"})
            if nav:
                comps.append({"type": "NavMeshSource", "shape": "Box"})
            if keep_out:
                self.solids.append(Solid(name, list(pos), list(size), rotation[1]))
        return self.obj(name, parent, pos=pos, rot=rotation, scale=size, components=comps, static=True)

    def ramp(self, parent, name, low, high, width, col, thickness=0.4, keep_out=True):
        """A straight slab whose top runs from the edge midpoint `low` up to `high`; the two must differ
        in x or in z only. Keep it under ~35 degrees or the navmesh will not climb it."""
        dx, dz = high[0] - low[0], high[2] - low[2]
        rise = high[1] - low[1]
        along_x = abs(dx) > abs(dz)
        run = abs(dx) if along_x else abs(dz)
        theta = math.atan2(rise, run)
        length = math.hypot(run, rise)
        if along_x:
            # Turning about Z by +theta lifts +X.
            angle = math.degrees(theta) * (1 if dx > 0 else -1)
            rot = [0, 0, angle]
            a = math.radians(angle)
            normal = (-math.sin(a), math.cos(a), 0.0)
            size = [length, thickness, width]
        else:
            # Turning about X by +theta lowers +Z.
            angle = -math.degrees(theta) * (1 if dz > 0 else -1)
            rot = [angle, 0, 0]
            a = math.radians(angle)
            normal = (0.0, math.cos(a), math.sin(a))
            size = [width, thickness, length]
        mid = [(low[i] + high[i]) / 2 for i in range(3)]
        centre = [mid[i] - normal[i] * thickness / 2 for i in range(3)]
        o = self.box(parent, name, centre, size, col, rot=rot, keep_out=False)
        if keep_out:
            foot = [abs(dx), abs(rise) + thickness, width] if along_x else [width, abs(rise) + thickness, abs(dz)]
            self.solids.append(Solid(name, [mid[0], mid[1], mid[2]], foot, 0))
        return o

    def dune(self, parent, name, x, z, length, half_run, height, col, along_z=True):
        """A walkable ridge of two slopes meeting at `height` above ground; the slabs reach well into the
        ground so nothing shows beneath them."""
        g = self.group(name, parent)
        t = 3.0
        if along_z:
            self.ramp(g, "SlopeWest", [x - half_run, -0.25, z], [x, height, z], length, col, thickness=t)
            self.ramp(g, "SlopeEast", [x + half_run, -0.25, z], [x, height, z], length, col, thickness=t)
        else:
            self.ramp(g, "SlopeSouth", [x, -0.25, z - half_run], [x, height, z], length, col, thickness=t)
            self.ramp(g, "SlopeNorth", [x, -0.25, z + half_run], [x, height, z], length, col, thickness=t)
        return g

    def cylinder(self, parent, name, pos, diameter, height, col, solid=True, nav=True, emission=None):
        """An upright static cylinder standing with its centre on `pos`; collides as its bounding box."""
        comps = [self._renderer("Cylinder", col, emission)]
        if solid:
            comps.append({"type": "BoxCollider", "size": [1, 2, 1]})
            if nav:
                comps.append({"type": "NavMeshSource", "shape": "Box", "size": [1, 2, 1]})
            self.solids.append(Solid(name, list(pos), [diameter, height, diameter], 0))
        return self.obj(name, parent, pos=pos, scale=[diameter, height / 2, diameter], components=comps,
                        static=True)

    def decor(self, parent, name, mesh, pos, scale, col, rot=None, emission=None, transparent=False,
              shadows=True):
        """Looks only: no collider and no navmesh (skyline, lamps, decals beyond reach)."""
        return self.obj(name, parent, pos=pos, rot=rot, scale=scale,
                        components=[self._renderer(mesh, col, emission, transparent, shadows)], static=True)

    def point_light(self, parent, name, pos, col, intensity, rng):
        return self.obj(name, parent, pos=pos, components=[
            {"type": "Light", "lightType": "Point", "color": color(col), "intensity": intensity, "range": rng}])

    # ---- checks ------------------------------------------------------------------------------------------
    def blocked(self, p):
        return [s.name for s in self.solids if s.contains(p)]

    def document(self):
        return {"objects": self.objects}
