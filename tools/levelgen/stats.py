# stats.py -- the mission level table: 42 levels travelling through the five environments, rising in count.
import common

SCENES = ["EnvWarehouse", "EnvCity", "EnvDesert", "EnvSnow", "EnvDocks"]
LEVELS = 42
# First level id of each environment's block; the campaign moves on when the next block starts.
BLOCKS = [0, 9, 17, 25, 33]
# Boss and drone levels start no waves of their own: their soldiers come from the spawner layouts that
# layouts.py writes into each scene, sized to the row's fixed count. Boss rows sit on multiples of 3, where the
# hub always brings the boss after the last soldier; drone rows on even ids outside environments 0 and 4.
BOSS_LEVELS = {6, 12, 18, 24, 30, 36, 39}
DROID_LEVELS = {14, 20, 26, 32}


def env_of(level):
    return max(i for i, first in enumerate(BLOCKS) if level >= first)


def enemies_of(level):
    """3 on the first level, about 20 on the last."""
    return int(round(3 + 17.0 * level / (LEVELS - 1)))


def rows():
    out = []
    for level in range(LEVELS):
        kind = "Boss" if level in BOSS_LEVELS else "Droids" if level in DROID_LEVELS else "None"
        out.append({"LevelNo": "Level_%d" % (level + 1),
                    "envID": env_of(level),
                    "enemiesInLevel": enemies_of(level),
                    # Every fourth wave level rolls its count, so replays of those differ; a layout level
                    # must keep the count its spawners were written for.
                    "isRandonEnemies": level % 4 == 2 and kind == "None",
                    "levelType": kind})
    return out


def template():
    assert len(SCENES) == common.ENV_COUNT
    return {"name": "StatsHolder",
            "components": [{"type": "MMStatsHolder", "envSceneName": SCENES, "LevelsData": rows()},
                           # Kept across loads with the holder, so the saved language is shown everywhere.
                           {"type": "LanguageTranslatorScript", "languages": ["en", "es", "fr"]}]}
