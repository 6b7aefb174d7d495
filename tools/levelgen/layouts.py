# layouts.py -- authored spawner layouts for the boss and drone levels, which start no waves of their own.
#
# Every environment's mission holder carries a LevelPlacemenetManager with one entry per level id. Wave levels
# (and levels of other environments) point at an empty object; a boss or drone level of this environment
# points at its own layout: a LevelHandlerScript and one EnemySpawner per enemy of the level's row. The first
# two soldiers come on a timer, every later one when the player has killed enough to make room, so the fight
# keeps two or three soldiers up like the waves do. The boss itself still comes from the hub's decision when
# the last soldier falls.
import stats

# Kind flags of EnemySpawner, addressing the hub's enemy list (pistol, shotgun, assault, boss, rifle).
KINDS = {"pistol": "isPistol", "shotgun": "isShotgun", "assault": "isAssault", "rifle": "isRifle"}
TEMPLATES = {"pistol": "@SoldierPistol", "shotgun": "@SoldierShotgun", "assault": "@SoldierAssault",
             "rifle": "@SoldierRifle"}
# A boss level's guard is the heavy mix; a drone level's is riflemen on patrol, who hold the open ground.
MIX = {"Boss": ["assault", "shotgun", "rifle", "assault", "pistol"],
       "Droids": ["rifle", "assault", "rifle", "pistol"]}
IDLE = {"Boss": "isSearch", "Droids": "isPatrol"}
# Seconds until the first two soldiers of a layout appear; the level handler's own enemy delay is 4 s.
FIRST_SPAWNS = [3.0, 4.5]
# The hold-to-collect item marks level id 6 as kill-based when taken, so that level carries one, away from
# where the player starts.
COLLECT_LEVEL = 6
COLLECT_MESSAGE = "Explosives secured! Now take out the guards."


def spawner(kind, idle, spawn_time, after_kills=None):
    c = {"type": "EnemySpawner", "enemyPrefab": TEMPLATES[kind], "spawnTime": spawn_time, KINDS[kind]: True,
         "isSearch": False, idle: True}
    if after_kills is not None:
        c.update({"isKillBaseEnabler": True, "spawnAfterNoOfKills": after_kills})
    return c


# A drone level's layout also holds a wheeled drone on a patrol route and a turret, each under a holder that
# counts it among the hub's live drones, so the level only ends once both are destroyed.
DRONE_LEVEL = "Droids"
WHEELED_DRONE = "WheeledDrone"
TURRET = "DroneTurret"
# Legs of the wheeled drone's ping-pong route, metres; shortened until the whole leg is clear of scenery.
PATROL_LEG = 8.0


def clear_leg(s, p, yaw_deg, length):
    import math
    dx, dz = math.sin(math.radians(yaw_deg)), math.cos(math.radians(yaw_deg))
    steps = int(length / 0.5)
    for k in range(1, steps + 1):
        q = [p[0] + dx * 0.5 * k, 0.5, p[2] + dz * 0.5 * k]
        for side in (-0.6, 0.6):
            if s.blocked([q[0] + dz * side, q[1], q[2] - dx * side]):
                return None
    return [round(dx * length, 2), 0, round(dz * length, 2)]


def patrol_points(s, p):
    """A ping-pong route from the drone's spot out and across, along the first directions clear of scenery."""
    legs = []
    for yaw in range(0, 360, 30):
        for length in (PATROL_LEG, PATROL_LEG * 0.6):
            leg = clear_leg(s, p, yaw, length)
            if leg:
                legs.append(leg)
                break
        if len(legs) == 2:
            break
    pts = [[0, 0, 0]] + legs[:1]
    if len(legs) > 1:
        pts.append(legs[1])
    return pts


def beside(s, p, spawn_points):
    """A spot a few metres from spawn point `p`, clear of scenery and out of every spawn point's trigger box
    (triggers stop shots, and a drone standing in one could not be hit)."""
    import math
    for dist in (3.0, 2.0, 4.5):
        for yaw in range(0, 360, 45):
            q = [p[0] + math.sin(math.radians(yaw)) * dist, p[1], p[2] + math.cos(math.radians(yaw)) * dist]
            solid = any(s.blocked([q[0] + dx, p[1] + h, q[2] + dz]) for h in (0.3, 1.0, 1.8)
                        for dx in (-0.7, 0, 0.7) for dz in (-0.7, 0, 0.7))
            near = any(abs(q[0] - o[0]) < 1.5 and abs(q[2] - o[2]) < 1.5 for o in spawn_points)
            if not solid and not near:
                return [round(v, 2) for v in q]
    raise SystemExit("%s: no clear spot for a drone beside %s" % (s.name, p))


def drones(s, g, level, spawn_points, start):
    """The level's wheeled drone and turret at the two spawn points farthest from the player's start."""
    base = "MissionHolder/LevelLayouts/Level%d/" % level
    far = sorted(spawn_points, key=lambda q: -((q[0][0] - start[0]) ** 2 + (q[0][2] - start[2]) ** 2))
    points = [q for q, _ in spawn_points]
    (wp, wyaw), (tp, tyaw) = far[0], far[1]
    wp, tp = beside(s, wp, points), beside(s, tp, points)
    route = s.obj("PatrolRoute", g, pos=[wp[0], 0, wp[2]], components=[
        {"type": "PatrolRoute", "pingPong": True, "points": patrol_points(s, wp)}])
    assert route
    spot = s.obj("WheeledDroneSpot", g, pos=wp, rot=[0, wyaw, 0], components=[
        {"type": "LevelDroneCounter", "drone": base + "WheeledDroneSpot/" + WHEELED_DRONE}])
    s.obj(WHEELED_DRONE, spot, pos=[0, 0, 0], template=WHEELED_DRONE,
          set={"Return:ReturnMoveController.patrolRoute": base + "PatrolRoute:PatrolRoute"})
    spot = s.obj("TurretSpot", g, pos=tp, rot=[0, tyaw, 0], components=[
        {"type": "LevelDroneCounter", "drone": base + "TurretSpot/" + TURRET}])
    s.obj(TURRET, spot, pos=[0, 0, 0], template=TURRET)


def layout(s, parent, level, row, spawn_points, starts, start_index, with_drones=True):
    kind = row["levelType"]
    start_path = "MissionHolder/PlayerStarts/Start%d" % start_index
    g = s.group("Level%d" % level, parent, active=False, components=[
        {"type": "LevelHandlerScript", "isControllerDisable": False, "fpsPlayerPos": start_path,
         "isEnableOnClear": True, "enemiesDelay": 4}])
    if level == COLLECT_LEVEL:
        far = starts[(start_index + len(starts) // 2) % len(starts)]
        s.obj("CollectItem", g, pos=far, template="CollectItem",
              set={"Item:PlayerPickUpItemScript.messageOnPickup": COLLECT_MESSAGE})
    mix = MIX[kind]
    for i in range(row["enemiesInLevel"]):
        # Walk the spawn points with a stride so neighbours in time stand apart in space.
        p, yaw = spawn_points[(i * 5 + level) % len(spawn_points)]
        timed = i < len(FIRST_SPAWNS)
        comp = spawner(mix[(i + level) % len(mix)], IDLE[kind], FIRST_SPAWNS[i] if timed else 1.0 + 0.5 * (i % 3),
                       None if timed else i - 1)
        s.obj("Spawner%d" % i, g, pos=p, rot=[0, yaw, 0], components=[comp])
    if kind == DRONE_LEVEL and with_drones:
        drones(s, g, level, spawn_points, starts[start_index])
    return g


def level_layouts(s, holder, env_id, spawn_points, starts, with_drones=True):
    """The placement manager of `holder` (the mission holder) with the layouts of `env_id`'s levels.
    `spawn_points` are (position, yaw) pairs, `starts` the player start positions; returns the number of
    layouts written."""
    g = s.group("LevelLayouts", holder)
    s.group("Waves", g, active=False)
    levels, counts, written = [], [], 0
    for level, row in enumerate(stats.rows()):
        if row["envID"] == env_id and row["levelType"] != "None":
            layout(s, g, level, row, spawn_points, starts, level % len(starts), with_drones)
            levels.append("MissionHolder/LevelLayouts/Level%d" % level)
            counts.append(row["enemiesInLevel"])
            written += 1
        else:
            levels.append("MissionHolder/LevelLayouts/Waves")
            counts.append(0)
    g.setdefault("components", []).append(
        {"type": "LevelPlacemenetManager", "levels": levels, "EnemiesInLevel": counts,
         "isKillBAse": [c > 0 for c in counts]})
    return written
