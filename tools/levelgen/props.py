# props.py -- the destructible props of a level (explosive barrels, breakable crates and lamps, wrecked cars)
# and the dropped-weapon pick-up the hub moves to where an enemy fell.
from scene import Solid

# kind: (template, footprint [x, y, z] in metres, height of the template's origin above its ground,
#        triangles of its visible shapes)
KINDS = {
    "barrel": ("ExplosiveBarrel", [0.6, 0.9, 0.6], 0.45, 160),
    "crate": ("Crate", [1.0, 1.0, 1.0], 0.5, 12),
    "lamp": ("BreakableLamp", [0.4, 4.0, 0.9], 0.0, 80 + 3 * 12),
    "wreck": ("WreckedCar", [1.9, 1.5, 4.2], 0.0, 2 * 12),
}


def _entry(e):
    """(x, z), (x, z, yaw) or (x, z, yaw, ground)."""
    x, z = e[0], e[1]
    yaw = e[2] if len(e) > 2 else 0.0
    ground = e[3] if len(e) > 3 else 0.0
    return x, z, yaw, ground


def place(s, barrels=(), crates=(), lamps=(), wrecks=()):
    """Copies of the prop templates under one `Props` group. Each prop must stand clear of the level's solid
    geometry, and becomes a solid itself so no start or spawn point is put inside it."""
    g = s.group("Props")
    for kind, entries in (("barrel", barrels), ("crate", crates), ("lamp", lamps), ("wreck", wrecks)):
        template, size, lift, triangles = KINDS[kind]
        for e in entries:
            x, z, yaw, ground = _entry(e)
            foot = [x, ground, z]
            hit = [so.name for so in s.solids if so.contains(foot, margin=max(size[0], size[2]) / 2)]
            if hit:
                raise SystemExit("%s: %s at %s is inside %s" % (s.name, template, foot, ", ".join(hit)))
            s.obj(template, g, pos=[x, ground + lift, z], rot=[0, yaw, 0], template=template)
            s.solids.append(Solid(template, [x, ground + size[1] / 2, z], size, yaw))
            # Props are not static scenery, but they are drawn: count what they add.
            s.triangles += triangles
    return g


def weapon_pickup(s):
    """The single dropped weapon, hidden under the hub until the first kill; wires the hub's two fields."""
    hub_obj = next(o for o in s.objects if o["name"] == "GameManager")
    hub = next(c for c in hub_obj["components"] if c["type"] == "GameManagerScript")
    holder = s.group("WeaponPickHolder", hub_obj)
    s.obj("WeaponPickup", holder, template="WeaponPickup", active=False)
    hub["weaponPickHolder"] = "GameManager/WeaponPickHolder"
    hub["weaponPickUp"] = "GameManager/WeaponPickHolder/WeaponPickup"
    return holder
