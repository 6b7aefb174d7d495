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


def layout(s, parent, level, row, spawn_points, starts, start_index):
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
    return g


def level_layouts(s, holder, env_id, spawn_points, starts):
    """The placement manager of `holder` (the mission holder) with the layouts of `env_id`'s levels.
    `spawn_points` are (position, yaw) pairs, `starts` the player start positions; returns the number of
    layouts written."""
    g = s.group("LevelLayouts", holder)
    s.group("Waves", g, active=False)
    levels, counts, written = [], [], 0
    for level, row in enumerate(stats.rows()):
        if row["envID"] == env_id and row["levelType"] != "None":
            layout(s, g, level, row, spawn_points, starts, level % len(starts))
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
