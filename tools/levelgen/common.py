# common.py -- what every level scene carries besides its geometry: hub, mission holder, audio, light, fence.
import layouts
from scene import SPAWN_POINT_LAYER, euler_from_direction, color

ENV_COUNT = 5
# The hub's enemy list in the spawners' index order. Waves draw from the whole list, so the "boss soldier" slot
# holds the heavy gunner, a regular soldier: the real boss (`bossAI`) counts as the boss when it dies and must
# only come from the hub's boss decision, or a wave could leave the boss count below zero and the level open.
SOLDIERS = ["SoldierPistol", "SoldierShotgun", "SoldierAssault", "SoldierHeavy", "SoldierRifle"]
BOSS = "SoldierBoss"
FLYING_DRONE = "FlyingDrone"
DRONES = [FLYING_DRONE, layouts.WHEELED_DRONE, layouts.TURRET]
PLAYER_TEMPLATE = "Player"
HUD_TEMPLATE = "LevelHUD"
STATS_TEMPLATE = "StatsHolder"
TDM_TEMPLATE = "TDMManager"
# Team A companions by roster index (the player is index 1) and team B's four bots.
TDM_COMPANIONS = ["TDMCompanion0", "TDMCompanion2", "TDMCompanion3"]
TDM_BOTS = ["TDMBot0", "TDMBot1", "TDMBot2", "TDMBot3"]
TDM_TEAM_SIZE = 4
SOUND_TEMPLATE = "SoundDirector"
HUD = "LevelHUD/Canvas/"

# Half the playable square; the fence stands just inside the ground's edge.
HALF = 60.0


class Options:
    """Which shared templates the scenes may point at; the ones not written yet are left out."""

    def __init__(self, soldiers=True, player_template=False, hud=False, stats=False, sound=False, tdm=False,
                 drones=False):
        self.soldiers = soldiers
        # The team match manager, companions and bots (tools/tdmgen).
        self.tdm = tdm
        # The flying drone for the hub and the wheeled drone and turret of the drone levels' layouts.
        self.drones = drones
        self.player_template = player_template
        # The HUD, the stats holder and the sound director: a level played straight from its scene has them
        # too; when the menu came first, its holder and director stay and the level's copies give way.
        self.hud = hud
        self.stats = stats
        self.sound = sound


def lighting(s, mood):
    """One SceneLighting plus the matching sun as a directional light."""
    sun_dir = mood["sunDirection"]
    comps = [{"type": "SceneLighting",
              "ambientColor": color(mood["ambient"]),
              "fog": mood.get("fogDensity", 0) > 0,
              "fogColor": color(mood.get("fogColor", mood["skyBottom"])),
              "fogDensity": mood.get("fogDensity", 0.01),
              "sunDirection": [round(v, 3) for v in sun_dir],
              "sunColor": color(mood["sunColor"]),
              "sunIntensity": mood["sunIntensity"],
              "skyTopColor": color(mood["skyTop"]),
              "skyBottomColor": color(mood["skyBottom"])}]
    s.obj("Lighting", components=comps)
    s.obj("Sun", pos=[0, 40, 0], rot=euler_from_direction(sun_dir), components=[
        {"type": "Light", "lightType": "Directional", "color": color(mood["sunColor"]),
         "intensity": mood["sunIntensity"], "shadows": True}])


def audio(s):
    s.obj("BGMusic", tag="BGSource", components=[
        {"type": "AudioSource", "loop": True, "playOnAwake": False, "spatialBlend": 0}])
    s.obj("SFXPlayer", tag="SFXSource", components=[
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0}])


def fence(s, parent, col, height=5.0, thickness=1.0, half=HALF, post_col=None, post_every=0.0, base=0.0):
    """Four walls around the square so nobody walks (or falls) off the level; optional posts for looks.
    `base` lowers the walls' foot below ground (down to a sea bed)."""
    g = s.group("Fence", parent)
    span = 2 * half + thickness
    height = height - base
    y = base + height / 2
    s.box(g, "FenceNorth", [0, y, half + thickness / 2], [span, height, thickness], col)
    s.box(g, "FenceSouth", [0, y, -half - thickness / 2], [span, height, thickness], col)
    s.box(g, "FenceEast", [half + thickness / 2, y, 0], [thickness, height, span], col)
    s.box(g, "FenceWest", [-half - thickness / 2, y, 0], [thickness, height, span], col)
    if post_col and post_every > 0:
        n = int(2 * half // post_every)
        out = half + thickness + 0.2
        for i in range(n + 1):
            t = -half + i * post_every
            for (x, z) in ((t, out), (t, -out), (out, t), (-out, t)):
                s.decor(g, "Post", "Box", [x, y + 0.5, z], [0.3, height + 1, 0.3], post_col)
    return g


def mission(s, env_id, centre, player_starts, fallback_points, spawn_points, opts):
    """Hub, time manager, the mission holder with its controller, spawn points and detector, the team-match
    placeholders, the enemy container and the player."""
    for p in list(player_starts) + list(fallback_points) + list(spawn_points):
        hit = s.blocked(p)
        if hit:
            raise SystemExit("%s: point %s is inside %s" % (s.name, p, ", ".join(hit)))

    holder = s.group("MissionHolder", active=False)
    s.obj("MissionController", holder, components=[
        {"type": "SoloModeHandlerScript", "PSpawnHolder": "MissionHolder/PlayerStarts",
         "SSpawnHolder": "MissionHolder/FallbackPoints"}])
    starts = s.group("PlayerStarts", holder)
    for i, (p, yaw) in enumerate(player_starts_with_yaw(player_starts, centre)):
        s.obj("Start%d" % i, starts, pos=p, rot=[0, yaw, 0])
    fallback = s.group("FallbackPoints", holder)
    for i, (p, yaw) in enumerate(player_starts_with_yaw(fallback_points, centre)):
        s.obj("Fallback%d" % i, fallback, pos=p, rot=[0, yaw, 0])
    spawns = s.group("EnemySpawnPoints", holder)
    for i, (p, yaw) in enumerate(player_starts_with_yaw(spawn_points, centre)):
        s.obj("SpawnPoint%d" % i, spawns, pos=p, rot=[0, yaw, 0], layer=SPAWN_POINT_LAYER, components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1, 2, 1]}])
    s.obj("SpawnPointDetector", holder, pos=centre, components=[
        {"type": "EnemySpawningPointDetector", "radius": 50}])
    layouts.level_layouts(s, holder, env_id, player_starts_with_yaw(spawn_points, centre), list(player_starts),
                          opts.drones)

    team_match(s, list(player_starts) + list(fallback_points) + list(spawn_points), opts)
    container = s.group("EnemyContainer", tag="EnemyContainer")
    s.group("EnemyGroup", container, active=False)

    if opts.stats:
        s.obj("StatsHolder", template=STATS_TEMPLATE)
    if opts.sound:
        s.obj("SoundDirector", template=SOUND_TEMPLATE)
    if opts.hud:
        s.obj("LevelHUD", template=HUD_TEMPLATE, set={
            "Canvas/PauseScreen/Music:Slider.onValueChanged": [
                {"target": "GameManager", "operation": "SetMusic", "passSender": True}],
            "Canvas/PauseScreen/Sound:Slider.onValueChanged": [
                {"target": "GameManager", "operation": "SetSound", "passSender": True}]})

    first = player_starts[0]
    if opts.player_template:
        player_set = {}
        if opts.hud:
            player_set = {"playercontroller.healthtext": HUD + "TopBar/Health/HealthText:Text",
                          "playercontroller.healthBar": HUD + "TopBar/Health/Bar/Fill:Image",
                          "playercontroller.painflashtexture": HUD + "PainFlash:Image",
                          "weaponselector.ammotext": HUD + "TopBar/Ammo/AmmoText:Text",
                          "weaponselector.grenadetext": HUD + "TopBar/Grenades/GrenadeText:Text",
                          "weaponselector.mycanvas": HUD + "WeaponWheel:UiRect",
                          "weaponselector.AIM": HUD + "CrossHair"}
        s.obj("PlayerRoot", pos=first, template=PLAYER_TEMPLATE, **({"set": player_set} if player_set else {}))
    else:
        # Stands in for the player until its template exists: tagged so hazards and searches find it.
        s.obj("PlayerRoot", pos=first, tag="Player")

    hub = {"type": "GameManagerScript",
           "levelPlacementHolder": ["MissionHolder"] * ENV_COUNT,
           "TDMEnvDataHolde": ["TDMHolder"] * ENV_COUNT,
           "TDMManager": "TDMManager",
           "player": "PlayerRoot",
           "FPSPlayerData": ["PlayerRoot"],
           "droneAlertText": "Enemy drones incoming!",
           "bossAlterText": "The boss is here!"}
    if opts.player_template:
        hub["playerRotator"] = "PlayerRoot:playerrotate"
    if opts.hud:
        hub.update({"enemiesCounter": HUD + "Counter:Text", "levelsCounters": HUD + "LevelLabel:Text",
                    "headshot": HUD + "Headshot", "doubleKillTM": HUD + "Streak:Text", "alertTM": HUD + "Alert:Text",
                    "musicSlider": HUD + "PauseScreen/Music:Slider", "sfxSlider": HUD + "PauseScreen/Sound:Slider"})
    if opts.drones:
        hub["flyingDroneAI"] = "@" + FLYING_DRONE
    if opts.soldiers:
        hub["Enemies"] = ["@" + n for n in SOLDIERS]
        hub["bossAI"] = "@" + BOSS
    s.obj("GameManager", tag="GameController", components=[hub])
    time_manager = {"type": "TimeManagerScript", "player": "PlayerRoot", "slowDownFactor": 0.05,
                    "slowDownLength": 2, "isTime": True}
    if opts.hud:
        time_manager["UIM"] = "LevelHUD/HUD:UIManagerScript"
    s.obj("TimeManager", components=[time_manager])
    return holder


def team_bases(points):
    """Four points for each team at opposite ends of the play area: along whichever axis (x or z) splits the
    level's checked points furthest apart. Every candidate was already tested clear of geometry."""
    best = None
    for axis in (0, 2):
        ranked = sorted(points, key=lambda p: p[axis])
        a, b = ranked[:TDM_TEAM_SIZE], ranked[-TDM_TEAM_SIZE:]
        gap = min(p[axis] for p in b) - max(p[axis] for p in a)
        if best is None or gap > best[0]:
            best = (gap, a, b)
    return best[1], best[2]


def centre_of(points):
    n = float(len(points))
    return [sum(p[0] for p in points) / n, 0, sum(p[2] for p in points) / n]


def team_match(s, candidates, opts):
    """The team match holder (both teams' spawn points and the gameplay handler) and the match manager, both
    switched on by the hub in team match mode only."""
    holder = s.group("TDMHolder", active=False)
    if not opts.tdm:
        s.group("TDMManager", active=False)
        return
    team_a, team_b = team_bases(candidates)
    # Each team faces the other's base.
    a_points = player_starts_with_yaw(team_a, centre_of(team_b))
    b_points = player_starts_with_yaw(team_b, centre_of(team_a))
    starts_a = s.group("TeamAStarts", holder)
    for i, (p, yaw) in enumerate(a_points):
        s.obj("Start%d" % i, starts_a, pos=p, rot=[0, yaw, 0])
    starts_b = s.group("TeamBStarts", holder)
    for i, (p, yaw) in enumerate(b_points):
        s.obj("Start%d" % i, starts_b, pos=p, rot=[0, yaw, 0])
    s.obj("Gameplay", holder, components=[
        {"type": "TDMGamePlayHnadlerScript",
         "teamAPlayerPos": ["TDMHolder/TeamAStarts/Start%d" % i for i in range(len(a_points))],
         "playerCompanion": ["@" + n for n in TDM_COMPANIONS],
         "teamBPlayerPos": ["TDMHolder/TeamBStarts/Start%d" % i for i in range(len(b_points))],
         "teamBCompanion": ["@" + n for n in TDM_BOTS]}])
    manager_set = {"DTMManagerScript.OwnPlayer": "PlayerRoot"}
    if opts.hud:
        # The mission read-outs make no sense in a team match; the result screen clears the player's controls.
        manager_set["DTMManagerScript.objToDisable"] = [HUD + "Counter", HUD + "LevelLabel", HUD + "LevelClock"]
        manager_set["Canvas/ResultScreen:TDMVictoryDefeatScript.objToDisable"] = [
            "TDMManager/Canvas/ScoreBar", "TDMManager/Canvas/KillFeed", "TDMManager/Canvas/PointAdder",
            "TDMManager/Canvas/GetReady", HUD + "Controls", HUD + "BtnPause", HUD + "CrossHair", HUD + "TopBar",
            HUD + "Streak", HUD + "Headshot"]
        # Sorted above the level HUD, the team match HUD would cover the pause screen.
        manager_set["CanvasYieldsTo.screen"] = HUD + "PauseScreen"
    s.obj("TDMManager", template=TDM_TEMPLATE, active=False, set=manager_set)


def player_starts_with_yaw(points, centre):
    """Each point faces the centre of the play area, so nobody starts staring at a wall."""
    import math
    out = []
    for p in points:
        dx, dz = centre[0] - p[0], centre[2] - p[2]
        yaw = math.degrees(math.atan2(dx, dz)) if abs(dx) + abs(dz) > 1e-6 else 0.0
        out.append((p, round(yaw, 1)))
    return out
