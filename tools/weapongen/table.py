# table.py -- the 33 weapon slots: what each one is, how it is built and how it is tuned.
# Slot ids are shared with the shops, pickups and saved keys; the wheel's categories group them:
# 0 close quarters 0-3, 1 sidearms 4-8, 2 shotguns 9-12, 3 rifles 13-18 and 32, 4 heavy 19-22,
# 5 long range and launchers 23-29, 6 throwables 30-31.
import models

# Sounds by family of weapon (recipes in content/audio).
PISTOL = dict(fire="gun_pistol", ready="ready_pistol", reload="wpn_reload_pistol")
RIFLE = dict(fire="gun_rifle", ready="ready_rifle", reload="reload")
ASSAULT = dict(fire="gun_assault", ready="ready_rifle", reload="reload")
SMG = dict(fire="gun_smg", ready="ready_smg", reload="reload")
PDW = dict(fire="gun_pdw", ready="ready_smg", reload="reload")
SHOTGUN = dict(fire="gun_shotgun", ready="ready_shotgun", reload="wpn_shell_insert")
SNIPER = dict(fire="gun_sniper", ready="ready_sniper", reload="wpn_reload_heavy")
HEAVY = dict(fire="gun_heavy", ready="ready_rifle", reload="wpn_reload_heavy")
LAUNCHER = dict(fire="gun_rpg", ready="ready_rpg", reload="wpn_reload_heavy")
MELEE = dict(fire="wpn_knife_swing", ready="wpn_ready_melee", reload="wpn_ready_melee")


def slot(id, name, cls, model, sounds, damage, fire, reload, magazine, reserve, **kw):
    """One weapon: `fire` seconds per shot, `reload` seconds per reload; the rest is optional tuning."""
    s = dict(id=id, name=name, cls=cls, model=model, sounds=sounds, damage=damage, fire=fire, reload=reload,
             magazine=magazine, reserve=reserve)
    s.update(dict(range=100, force=500, pellets=1, spread=0.03, aimSpread=0.008, ready=0.35, hide=0.25,
                  aimFOV=45, weaponAimFOV=40, kick=1.0, pose="rifle", brass=True, title=name))
    s.update(kw)
    return s


SLOTS = [
    # ---- close quarters ---------------------------------------------------------------------------------
    slot(0, "Knife", "knife", models.knife, MELEE, 35, 0.45, 0, 0, 0, range=3, pose="melee", brass=False,
         title="Combat Knife", strike=0.18, hold=[-35, -25, -20], swings=["SlashA", "SlashB"], swingSounds=["wpn_knife_swing", "wpn_knife_stab"]),
    slot(1, "BaseballBat", "baseballbat", models.bat, MELEE, 35, 0.7, 0, 0, 0, range=3, pose="melee", brass=False,
         title="Baseball Bat", strike=0.3, hold=[-55, -15, -10], swings=["SwingA", "SwingB"], swingSounds=["wpn_bat_swing"]),
    slot(2, "Revolver", "revolver", models.revolver, dict(PISTOL, fire="wpn_revolver"), 60, 0.45, 1.8, 6, 36,
         pose="pistol", aimFOV=50, kick=2.0, brass=False, title="Revolver .44", spread=0.025, aimSpread=0.004),
    slot(3, "Chainsaw", "chainsaw", models.chainsaw, dict(MELEE, fire="wpn_chainsaw"), 35, 0.35, 0, 0, 0, range=3,
         pose="melee", brass=False, title="Chainsaw", strike=0.12, hold=[-10, -10, 0], swings=["CutA"], swingSounds=["wpn_chainsaw"],
         idle=True),
    # ---- sidearms ---------------------------------------------------------------------------------------
    slot(4, "Pistol", "genericShooter", models.pistol, PISTOL, 34, 0.22, 1.3, 12, 60, pose="pistol", aimFOV=52,
         kick=1.4, title="Pistol 9mm", spread=0.03, aimSpread=0.006),
    slot(5, "Flashlight", "flashlight", models.flashlight, dict(MELEE, fire="wpn_bat_swing"), 35, 0.55, 0, 0, 0,
         range=3, pose="melee", brass=False, title="Tactical Light", strike=0.2, hold=[-5, -8, 0], swings=["JabA", "JabB"],
         swingSounds=["wpn_bat_swing"]),
    slot(6, "DoublePistol", "akimboShooter", models.akimbo, dict(fire="gun_pistol_dual", ready="ready_pistol_dual",
         reload="wpn_reload_pistol"), 30, 0.14, 1.8, 24, 96, pose="akimbo", aimFOV=55, kick=1.2,
         title="Dual Pistols", spread=0.045, aimSpread=0.02),
    slot(7, "MachinePistol", "genericShooter", lambda: models.pistol(length=0.17, body=models.BLACK), PDW, 20, 0.07,
         1.4, 20, 100, pose="pistol", aimFOV=52, kick=0.8, title="Machine Pistol", spread=0.06, aimSpread=0.025),
    slot(8, "RiotShield", "shield", models.riot_shield, dict(MELEE, fire="wpn_shield_bash"), 35, 0.8, 0, 0, 0,
         range=3, pose="shield", brass=False, title="Riot Shield", strike=0.3, picture="front", swings=["Bash"],
         swingSounds=["wpn_shield_bash"]),
    # ---- shotguns ---------------------------------------------------------------------------------------
    slot(9, "PumpShotgun", "shotgun", models.shotgun, SHOTGUN, 16, 0.8, 0, 8, 40, range=35, force=300, pellets=8,
         spread=0.09, aimSpread=0.06, kick=3.0, title="Pump Shotgun", shell_in=0.45),
    slot(10, "Blaster", "blaster", models.blaster, dict(fire="wpn_blaster", ready="ready_shotgun", reload="reload"),
         14, 0.6, 2.0, 10, 50, range=30, force=250, pellets=6, spread=0.08, aimSpread=0.05, kick=2.5,
         brass=False, title="Scatter Blaster"),
    slot(11, "Thumper", "Thumper", lambda: models.shotgun(double=True, furniture=models.WOOD), SHOTGUN, 18, 0.3, 2.2,
         2, 30, range=30, force=400, pellets=9, spread=0.1, aimSpread=0.075, kick=3.5, title="Thumper",
         brass=False),
    slot(12, "Slugger", "slugger", lambda: models.shotgun(pump=True, body=models.GUNMETAL, furniture=models.POLYMER,
         length=0.78), dict(SHOTGUN, fire="wpn_slug"), 95, 0.9, 0, 6, 30, range=80, force=1200, kick=3.0,
         spread=0.02, aimSpread=0.004, title="Slug Gun", projectile="Slug", shell_in=0.5),
    # ---- rifles -----------------------------------------------------------------------------------------
    slot(13, "SpectreM4", "genericShooter", lambda: models.rifle(carry=True, body=models.BLACK), ASSAULT, 36, 0.085,
         2.0, 30, 150, kick=0.9, title="Spectre M4", spread=0.035, aimSpread=0.007),
    slot(14, "PDR", "genericShooter", lambda: models.smg(body=models.TAN), PDW, 24, 0.065, 1.7, 40, 160, range=70,
         kick=0.7, title="PDR", spread=0.045, aimSpread=0.015),
    slot(15, "Bullpup", "AutoShooter", lambda: models.rifle(bullpup=True, length=0.66, body=models.OLIVE),
         ASSAULT, 31, 0.085, 2.1, 30, 150, kick=0.9, title="Bullpup AR", spread=0.035, aimSpread=0.007,
         butt=True),
    slot(16, "BattleRifle", "genericShooter", lambda: models.rifle(length=0.72, body=models.OLIVE,
         furniture=models.WOOD, mag_len=0.07, mag_curve=0), RIFLE, 55, 0.2, 2.4, 20, 100, range=150, kick=1.8,
         title="Battle Rifle", spread=0.03, aimSpread=0.004, aimFOV=38),
    slot(17, "arms@carbine", "genericShooter", lambda: models.rifle(length=0.58), RIFLE, 40, 0.11, 1.2, 30, 120,
         kick=1.0, title="Carbine", spread=0.035, aimSpread=0.008, ready=0.3),
    slot(18, "Kalash", "AutoShooter", lambda: models.rifle(length=0.64, furniture=models.WOOD, mag_curve=22,
         mag_len=0.11), ASSAULT, 38, 0.1, 2.3, 30, 120, kick=1.3, title="Kalash", spread=0.045, aimSpread=0.012,
         butt=True),
    # ---- heavy ------------------------------------------------------------------------------------------
    slot(19, "HMG", "machinegun", models.machinegun, HEAVY, 36, 0.08, 3.6, 100, 300, range=120, force=800,
         kick=1.2, title="HMG", spread=0.05, aimSpread=0.02, aimFOV=48, second_reload=True),
    slot(20, "Minigun", "minigun", models.minigun, dict(HEAVY, fire="gun_heavy"), 24, 0.04, 4.0, 200, 600,
         range=90, force=400, kick=0.4, title="Minigun", spread=0.07, aimSpread=0.05, aimFOV=55, pose="heavy"),
    slot(21, "Flamethrower", "flamethrower", models.flamethrower, dict(fire="wpn_flame", ready="ready_rpg",
         reload="wpn_reload_heavy"), 9, 0.05, 2.8, 100, 300, range=8, force=0, kick=0.1, brass=False,
         title="Flamethrower", spread=0.0, aimSpread=0.0, aimFOV=58, pose="heavy"),
    slot(22, "LMG", "machinegun", lambda: models.machinegun(length=0.78, body=models.GUNMETAL), HEAVY, 30, 0.075,
         3.2, 80, 320, range=110, force=700, kick=1.0, title="LMG", spread=0.055, aimSpread=0.02, aimFOV=48,
         second_reload=True),
    # ---- long range and launchers -----------------------------------------------------------------------
    slot(23, "Bow", "bow", models.bow, dict(fire="wpn_bow_release", ready="wpn_ready_melee", reload="wpn_bow_draw"),
         120, 0.9, 0.7, 1, 20, range=80, kick=0.4, brass=False, title="Hunting Bow", spread=0.01, aimSpread=0.002,
         projectile="Arrow", pose="bow", aimFOV=40),
    slot(24, "CQ16", "AutoShooter", lambda: models.rifle(length=0.6, scope=False, body=models.TAN,
         furniture=models.BLACK), ASSAULT, 34, 0.09, 2.0, 30, 180, kick=0.8, title="CQ16", spread=0.03,
         aimSpread=0.006, butt=True),
    slot(25, "Crossbow", "crossbow", lambda: models.bow(cross=True), dict(fire="wpn_crossbow", ready="ready_sniper",
         reload="wpn_bow_draw"), 150, 1.0, 1.6, 1, 20, range=90, kick=0.8, brass=False, title="Crossbow",
         spread=0.008, aimSpread=0.001, projectile="Bolt", aimFOV=32),
    slot(26, "Sniper", "sniper", lambda: models.rifle(length=0.9, scope=True, body=models.GUNMETAL,
         furniture=models.OLIVE, mag_len=0.05, mag_curve=0), SNIPER, 120, 1.1, 2.6, 5, 30, range=300, force=1500,
         kick=3.0, title="Sniper Rifle", spread=0.06, aimSpread=0.0, aimFOV=15, weaponAimFOV=25, bolt=True),
    slot(27, "Marksman", "sniper", lambda: models.rifle(length=0.82, scope=True, body=models.TAN,
         furniture=models.BLACK, mag_len=0.07, mag_curve=0), SNIPER, 80, 0.35, 2.4, 10, 50, range=250, force=1000,
         kick=2.0, title="Marksman Rifle", spread=0.05, aimSpread=0.002, aimFOV=22, weaponAimFOV=30),
    slot(28, "RPG", "RPG", models.launcher, LAUNCHER, 300, 1.0, 2.8, 1, 5, range=150, force=3000, kick=4.0,
         brass=False, title="RPG-7", spread=0.02, aimSpread=0.01, projectile="Rocket", pose="launcher", aimFOV=40),
    slot(29, "GrenadeLauncher", "RPG", models.grenade_launcher, dict(LAUNCHER, fire="wpn_thump"), 200, 0.7, 3.0, 6,
         18, range=100, force=2000, kick=3.0, brass=False, title="Grenade Launcher", spread=0.03, aimSpread=0.015,
         projectile="LauncherGrenade", aimFOV=45),
    # ---- throwables ---------------------------------------------------------------------------------------
    slot(30, "Molotov", "molotov", models.molotov, dict(fire="wpn_bottle_throw", ready="wpn_lighter",
         reload="wpn_lighter"), 120, 1.0, 1.0, 1, 8, range=20, kick=0.0, brass=False, title="Molotov",
         projectile="Bottle", pose="throw"),
    slot(31, "RemoteBomb", "remoter", models.remote_bomb, dict(fire="wpn_detonator", ready="wpn_ready_melee",
         reload="wpn_bomb_place"), 0, 0.5, 0.6, 3, 6, range=2, kick=0.0, brass=False, title="Remote Bomb",
         pose="throw", place=1.0),
    # ---- slot 32 joins the rifles on the wheel --------------------------------------------------------------
    slot(32, "Pulser", "pulser", models.energy, dict(fire="wpn_pulse", ready="ready_smg", reload="wpn_reload_energy"),
         45, 0.16, 1.8, 24, 120, range=120, kick=0.6, brass=False, title="Pulse Rifle", spread=0.02,
         aimSpread=0.004, projectile="PulseBolt"),
]
