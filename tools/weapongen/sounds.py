# sounds.py -- sound recipes of the weapons that the shared set lacks: blades, bows, throws, the bomb, energy guns.
# Each is a list of parts for the engine's synthesiser (keys in engine/audio/AudioSynth.h).


def noise(start, length, gain, lp, lp_end=None, attack=0.002, sustain=0.0, seed=1, rate=0):
    p = {"wave": "noise", "start": start, "length": length, "gain": gain, "attack": attack,
         "decay": length * 0.8, "sustain": sustain, "release": length * 0.2, "lowpass": lp, "seed": seed}
    if lp_end:
        p["lowpassEnd"] = lp_end
    if rate:
        p["frequency"] = rate
    return p


def tone(wave, start, length, gain, f, f_end=None, sustain=0.0, lp=0, duty=None):
    p = {"wave": wave, "start": start, "length": length, "gain": gain, "frequency": f, "attack": 0.002,
         "decay": length * 0.8, "sustain": sustain, "release": length * 0.2}
    if f_end:
        p["frequencyEnd"] = f_end
    if lp:
        p["lowpass"] = lp
    if duty:
        p["duty"] = duty
    return p


def click(start, gain=0.8, lp=7000, seed=1):
    return noise(start, 0.04, gain, lp, 1500, seed=seed)


RECIPES = {
    "wpn_reload_pistol": ("a pistol's magazine out, in, slide released", 0.7, [
        click(0.0, 0.6, 5000, 3), tone("square", 0.0, 0.04, 0.2, 300, lp=1800, duty=0.3),
        click(0.3, 0.9, 7000, 4), click(0.52, 1.0, 9000, 5), tone("sine", 0.52, 0.08, 0.2, 1700)]),
    "wpn_reload_heavy": ("a heavy gun's box magazine and charging handle", 1.1, [
        click(0.0, 0.8, 3000, 6), noise(0.05, 0.2, 0.3, 1500, 400, seed=7, sustain=0.2),
        click(0.5, 1.0, 4000, 8), tone("square", 0.5, 0.06, 0.25, 180, lp=1200, duty=0.3),
        click(0.85, 1.0, 6000, 9), click(0.95, 0.9, 8000, 10)]),
    "wpn_reload_energy": ("an energy cell ejected and seated, with a charge-up whine", 1.0, [
        click(0.0, 0.6, 4000, 11), tone("saw", 0.35, 0.5, 0.25, 220, 1800, lp=3000, sustain=0.4),
        click(0.4, 0.8, 6000, 12), tone("sine", 0.85, 0.12, 0.3, 2400)]),
    "wpn_shell_insert": ("one shotgun shell pushed into the tube", 0.25, [
        noise(0.0, 0.06, 0.7, 4000, 900, seed=13), tone("sine", 0.02, 0.08, 0.3, 520, 300)]),
    "wpn_pump": ("a pump worked back and forward", 0.45, [
        click(0.0, 0.9, 5000, 14), noise(0.03, 0.12, 0.3, 2000, 500, seed=15, sustain=0.3),
        click(0.22, 1.0, 7000, 16)]),
    "wpn_knife_swing": ("a blade swished through the air", 0.3, [
        noise(0.0, 0.25, 0.8, 6000, 1200, attack=0.06, sustain=0.3, seed=17)]),
    "wpn_knife_stab": ("a short stab", 0.22, [
        noise(0.0, 0.15, 0.7, 4000, 900, attack=0.03, sustain=0.2, seed=18), tone("sine", 0.12, 0.08, 0.4, 160, 70)]),
    "wpn_bat_swing": ("a heavy swing", 0.4, [
        noise(0.0, 0.35, 0.9, 2500, 500, attack=0.1, sustain=0.3, seed=19)]),
    "wpn_shield_bash": ("a shield slammed forward", 0.4, [
        noise(0.0, 0.18, 0.6, 2000, 400, attack=0.04, seed=20), tone("sine", 0.15, 0.2, 0.8, 110, 55),
        noise(0.15, 0.1, 0.8, 6000, 1500, seed=21)]),
    "wpn_ready_melee": ("a weapon taken in hand", 0.3, [
        noise(0.0, 0.12, 0.4, 3000, 800, attack=0.02, seed=22), click(0.18, 0.5, 6000, 23)]),
    "wpn_chainsaw": ("a chainsaw revved through a cut", 0.6, [
        tone("saw", 0.0, 0.6, 0.5, 90, 140, sustain=0.8, lp=2200), tone("square", 0.0, 0.6, 0.25, 180, 280,
                                                                          sustain=0.8, lp=1600, duty=0.3),
        noise(0.0, 0.6, 0.3, 3000, 1500, sustain=0.7, seed=24, rate=2000)]),
    "wpn_revolver": ("a big revolver's boom", 0.8, [
        noise(0.0, 0.07, 1.0, 9000, 1500, seed=25), tone("sine", 0.0, 0.2, 1.0, 110, 40),
        noise(0.01, 0.7, 0.45, 1500, 150, attack=0.004, sustain=0.3, seed=26)]),
    "wpn_blaster": ("an energy scatter blast", 0.6, [
        tone("saw", 0.0, 0.25, 0.6, 900, 120, lp=5000), noise(0.0, 0.1, 0.7, 8000, 1000, seed=27),
        tone("sine", 0.0, 0.3, 0.6, 180, 50)]),
    "wpn_pulse": ("a pulse rifle's zap", 0.35, [
        tone("square", 0.0, 0.18, 0.4, 1400, 300, lp=6000, duty=0.25), tone("sine", 0.0, 0.25, 0.5, 600, 120),
        noise(0.0, 0.04, 0.4, 9000, 3000, seed=28)]),
    "wpn_slug": ("a slug gun's heavy thump", 0.9, [
        noise(0.0, 0.08, 1.0, 7000, 1000, seed=29), tone("sine", 0.0, 0.3, 1.0, 90, 35),
        noise(0.02, 0.8, 0.5, 1200, 120, attack=0.004, sustain=0.35, seed=30)]),
    "wpn_thump": ("a grenade launcher's hollow thump", 0.5, [
        tone("sine", 0.0, 0.25, 1.0, 150, 60), noise(0.0, 0.15, 0.5, 1500, 300, seed=31)]),
    "wpn_flame": ("a rush of burning fuel", 0.6, [
        noise(0.0, 0.6, 0.8, 1800, 900, attack=0.05, sustain=0.8, seed=32, rate=8000),
        noise(0.0, 0.6, 0.3, 400, 200, attack=0.05, sustain=0.8, seed=33)]),
    "wpn_bow_draw": ("a bowstring drawn back, creaking", 0.6, [
        tone("saw", 0.0, 0.55, 0.15, 110, 160, sustain=0.6, lp=900),
        noise(0.0, 0.55, 0.25, 1200, 2500, attack=0.2, sustain=0.5, seed=34, rate=3000)]),
    "wpn_bow_release": ("a bowstring let go: twang and whoosh", 0.45, [
        tone("triangle", 0.0, 0.3, 0.6, 180, 120), noise(0.0, 0.35, 0.5, 5000, 800, attack=0.01, sustain=0.2,
                                                          seed=35)]),
    "wpn_crossbow": ("a crossbow's snap", 0.4, [
        click(0.0, 1.0, 9000, 36), tone("triangle", 0.0, 0.25, 0.6, 240, 140),
        noise(0.02, 0.3, 0.4, 5000, 900, sustain=0.2, seed=37)]),
    "wpn_bottle_throw": ("a bottle tossed", 0.4, [
        noise(0.0, 0.35, 0.6, 2500, 600, attack=0.08, sustain=0.3, seed=38)]),
    "wpn_lighter": ("a lighter struck and a rag catching", 0.6, [
        click(0.0, 0.7, 9000, 39), noise(0.05, 0.5, 0.4, 2000, 900, attack=0.1, sustain=0.5, seed=40, rate=6000)]),
    "wpn_grenade_throw": ("a grenade's pin pulled and the throw", 0.6, [
        click(0.0, 0.6, 9000, 41), tone("sine", 0.0, 0.05, 0.25, 2600), noise(0.2, 0.35, 0.6, 2500, 600,
                                                                               attack=0.08, sustain=0.3, seed=42)]),
    "wpn_bomb_place": ("a charge pressed onto a surface and armed", 0.6, [
        noise(0.0, 0.1, 0.7, 2500, 500, seed=43), tone("sine", 0.3, 0.08, 0.4, 1800), tone("sine", 0.45, 0.08, 0.4,
                                                                                           2400)]),
    "wpn_detonator": ("the detonator's click and beep", 0.35, [
        click(0.0, 1.0, 8000, 44), tone("square", 0.05, 0.2, 0.3, 1200, lp=5000, duty=0.5, sustain=0.6)]),
    "wpn_minigun_servo": ("the rotary barrels' whirring motor, looped", 1.0, [
        tone("saw", 0.0, 1.0, 0.4, 140, sustain=1.0, lp=1400), tone("sine", 0.0, 1.0, 0.3, 280, sustain=1.0),
        noise(0.0, 1.0, 0.15, 3000, sustain=1.0, seed=45, rate=4000)]),
}


def recipes():
    """name -> (header line, recipe)"""
    out = {}
    for name, (what, length, parts) in RECIPES.items():
        for p in parts:
            if p["start"] + p["length"] > length:
                p["length"] = round(length - p["start"], 4)
            for k in ("decay", "release", "length", "start"):
                p[k] = round(p[k], 4)
        out[name] = ("// %s.json -- %s." % (name, what), {"length": length, "normalize": 0.85, "parts": parts})
    return out
