# soundgen.py -- writes the sound recipes under content/audio (music, weapons, voices, interface sounds).
# Run from the repository root: python3 tools/soundgen/soundgen.py
import json, os, math
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "audio")
os.makedirs(OUT, exist_ok=True)
files = {}

def P(wave, freq=None, start=0, length=None, gain=1, a=0.005, d=0.05, s=0.7, r=0.05, lp=0, lpEnd=None, fEnd=None, duty=None, seed=None):
    p = {"wave": wave}
    if freq is None: freq = 0 if wave == "noise" else 440
    if freq: p["frequency"] = round(freq, 3)
    if fEnd is not None: p["frequencyEnd"] = round(fEnd, 3)
    if start: p["start"] = round(start, 4)
    if length is not None: p["length"] = round(length, 4)
    if gain != 1: p["gain"] = round(gain, 4)
    p["attack"] = a; p["decay"] = d; p["sustain"] = s; p["release"] = r
    if lp: p["lowpass"] = lp
    if lpEnd is not None: p["lowpassEnd"] = lpEnd
    if duty is not None: p["duty"] = duty
    if seed is not None: p["seed"] = seed
    return p

def rec(name, length, parts, volume=None, normalize=None):
    j = {"length": round(length, 4)}
    if volume is not None: j["volume"] = volume
    if normalize is not None: j["normalize"] = normalize
    j["parts"] = parts
    files[name] = j

def hit(start, length, gain, a=0.001):
    """A percussive envelope: up fast, fall to nothing."""
    return dict(start=start, length=length, gain=gain, a=a, d=length * 0.8, s=0, r=length * 0.2)

# ---------------- UI ----------------
clicks = [(1800, 1200, 0.045), (1400, 900, 0.05), (2200, 1700, 0.04), (1100, 700, 0.06)]
for i, (f0, f1, L) in enumerate(clicks, 1):
    rec(f"ui_click_{i}", L + 0.01, [P("sine", f0, fEnd=f1, **hit(0, L, 0.8)),
                                   P("noise", lp=7000, lpEnd=2000, seed=i, **hit(0, 0.012, 0.35))], normalize=0.7)

def blips(notes, wave="square", gain=0.5, lp=3500, duty=0.3, tail=0.02):
    parts, end = [], 0
    for (st, f, L) in notes:
        parts.append(P(wave, f, start=st, length=L, gain=gain, a=0.003, d=L * 0.5, s=0.4, r=L * 0.4, lp=lp, duty=duty if wave == "square" else None))
        end = max(end, st + L)
    return parts, end + tail

for name, notes, wave in [
    ("ui_forward", [(0, 660, 0.06), (0.055, 990, 0.09)], "square"),
    ("ui_back", [(0, 990, 0.06), (0.055, 660, 0.09)], "square"),
    ("ui_yes", [(0, 523.25, 0.07), (0.06, 659.25, 0.07), (0.12, 783.99, 0.16)], "triangle"),
    ("ui_no", [(0, 233.08, 0.1), (0.11, 185.0, 0.18)], "square"),
    ("ui_pause", [(0, 880, 0.08), (0.08, 587.33, 0.14)], "triangle"),
    ("ui_tap", [(0, 1320, 0.05)], "triangle"),
    ("ui_store", [(0, 1318.5, 0.06), (0.06, 1975.5, 0.2)], "square"),
    ("ui_level", [(0, 783.99, 0.06), (0.05, 1174.7, 0.12)], "triangle"),
    ("ui_env", [(0, 587.33, 0.07), (0.06, 880, 0.07), (0.12, 1174.7, 0.12)], "triangle"),
    ("ui_add_coin", [(0, 987.77, 0.07), (0.07, 1318.5, 0.22)], "square"),
    ("ui_ok_appear", [(0, 440, 0.05), (0.04, 880, 0.1)], "sine"),
    ("ui_dialogue", [(0, 523.25, 0.09), (0.08, 698.46, 0.09), (0.16, 523.25, 0.12)], "triangle"),
]:
    parts, L = blips(notes, wave, gain=0.6 if wave != "square" else 0.4)
    rec(name, L, parts, normalize=0.7)

rec("coin_tick", 0.14, [P("sine", 1975.5, **hit(0, 0.05, 0.7)), P("sine", 2637, **hit(0.04, 0.09, 0.7)),
                        P("square", 3951, lp=6000, duty=0.5, **hit(0.04, 0.05, 0.15))], normalize=0.7)
star = [P("triangle", f, **hit(0.06 * i, 0.35 - 0.04 * i, 0.5, a=0.004)) for i, f in enumerate([1046.5, 1318.5, 1568, 2093])]
star.append(P("noise", lp=9000, lpEnd=3000, **hit(0, 0.4, 0.08, a=0.02)))
rec("star", 0.5, star, normalize=0.75)
rec("typing", 0.04, [P("noise", lp=4000, lpEnd=1500, **hit(0, 0.03, 0.8)), P("sine", 900, fEnd=500, **hit(0, 0.02, 0.4))], normalize=0.6)
rec("timer_tick", 0.09, [P("sine", 1250, fEnd=1100, **hit(0, 0.06, 0.8)), P("noise", lp=5000, **hit(0, 0.01, 0.3))], normalize=0.7)
rec("headshot", 0.6, [P("sine", 1480, **hit(0, 0.55, 0.5)), P("sine", 2220, **hit(0, 0.4, 0.3)),
                      P("sine", 3330, **hit(0, 0.25, 0.2)), P("noise", lp=6000, lpEnd=800, **hit(0, 0.05, 0.6)),
                      P("sine", 160, fEnd=60, **hit(0, 0.12, 0.6))], normalize=0.8)
rec("iron_sight", 0.16, [P("noise", lp=2500, lpEnd=600, **hit(0, 0.1, 0.5, a=0.02)),
                         P("square", 420, lp=3000, duty=0.2, **hit(0.09, 0.03, 0.3)), P("noise", lp=8000, **hit(0.09, 0.015, 0.4))], normalize=0.7)
rec("inventory_open", 0.32, [P("noise", 2500, fEnd=9000, lp=4000, lpEnd=7000, start=0, length=0.22, gain=0.5, a=0.02, d=0.1, s=0.6, r=0.06),
                             P("triangle", 660, fEnd=990, **hit(0.2, 0.1, 0.4))], normalize=0.7)
rec("weapon_switch", 0.35, [P("noise", lp=7000, lpEnd=1500, **hit(0, 0.05, 0.8)), P("square", 310, fEnd=250, lp=2000, duty=0.3, **hit(0, 0.06, 0.3)),
                            P("noise", lp=9000, lpEnd=2500, **hit(0.16, 0.06, 0.9)), P("sine", 1800, **hit(0.16, 0.15, 0.2)),
                            P("sine", 2700, **hit(0.16, 0.1, 0.12))], normalize=0.8)

# ---------------- weapons ----------------
def gunshot(start=0, crackLp=9000, crackLen=0.06, body=(180, 60), bodyLen=0.12, bodyGain=0.9, tailLen=0.3, tailLp=(1500, 250),
            tailGain=0.35, rumble=0, seed=1):
    parts = [P("noise", lp=crackLp, lpEnd=crackLp * 0.2, seed=seed, **hit(start, crackLen, 1.0)),
             P("sine", body[0], fEnd=body[1], **hit(start, bodyLen, bodyGain)),
             P("noise", lp=tailLp[0], lpEnd=tailLp[1], seed=seed + 3, start=start, length=tailLen, gain=tailGain, a=0.004, d=tailLen * 0.3, s=0.35, r=tailLen * 0.65)]
    if rumble:
        parts.append(P("noise", 180, lp=400, lpEnd=120, seed=seed + 5, start=start, length=tailLen * 1.2, gain=rumble, a=0.01, d=tailLen * 0.3, s=0.5, r=tailLen * 0.8))
    return parts

rec("gun_pistol", 0.4, gunshot(), normalize=0.9)
rec("gun_pistol_dual", 0.5, gunshot(seed=2) + gunshot(start=0.09, body=(200, 70), seed=4), normalize=0.9)
rec("gun_rifle", 0.55, gunshot(crackLp=10000, body=(140, 50), bodyLen=0.15, tailLen=0.5, tailLp=(1800, 200), tailGain=0.4, rumble=0.3, seed=6), normalize=0.9)
rec("gun_assault", 0.45, gunshot(crackLp=11000, crackLen=0.05, body=(160, 55), bodyLen=0.13, tailLen=0.4, tailLp=(2200, 300), tailGain=0.35, seed=8), normalize=0.9)
rec("gun_smg", 0.25, gunshot(crackLp=12000, crackLen=0.035, body=(240, 100), bodyLen=0.07, bodyGain=0.7, tailLen=0.2, tailLp=(2500, 500), tailGain=0.3, seed=10), normalize=0.85)
rec("gun_pdw", 0.22, gunshot(crackLp=14000, crackLen=0.03, body=(280, 130), bodyLen=0.06, bodyGain=0.6, tailLen=0.18, tailLp=(3200, 700), tailGain=0.25, seed=12)
    + [P("square", 520, fEnd=300, lp=3000, duty=0.25, **hit(0, 0.04, 0.15))], normalize=0.85)
rec("gun_shotgun", 0.9, gunshot(crackLp=6000, crackLen=0.12, body=(95, 35), bodyLen=0.25, bodyGain=1.0, tailLen=0.8, tailLp=(1200, 150), tailGain=0.5, rumble=0.5, seed=14)
    + [P("noise", lp=3500, lpEnd=400, seed=17, start=0, length=0.35, gain=0.5, a=0.002, d=0.1, s=0.5, r=0.2)], normalize=0.95)
rec("gun_heavy", 0.6, gunshot(crackLp=8000, crackLen=0.07, body=(110, 38), bodyLen=0.2, bodyGain=1.0, tailLen=0.5, tailLp=(1300, 200), tailGain=0.45, rumble=0.45, seed=18)
    + [P("saw", 70, fEnd=45, lp=600, **hit(0, 0.15, 0.35))], normalize=0.95)
sn = gunshot(crackLp=14000, crackLen=0.05, body=(120, 35), bodyLen=0.22, bodyGain=1.0, tailLen=0.7, tailLp=(2500, 200), tailGain=0.45, rumble=0.35, seed=20)
for k, (t, g) in enumerate([(0.32, 0.25), (0.7, 0.14)]):
    sn.append(P("noise", lp=1400, lpEnd=250, seed=23 + k, start=t, length=0.6, gain=g, a=0.02, d=0.2, s=0.3, r=0.35))
rec("gun_sniper", 1.4, sn, normalize=0.95)
rec("gun_rpg", 1.3, [P("noise", lp=6000, lpEnd=1200, **hit(0, 0.08, 0.8)), P("sine", 90, fEnd=40, **hit(0, 0.3, 1.0)),
                     P("noise", 3000, lp=700, lpEnd=3500, seed=26, start=0.03, length=1.2, gain=0.6, a=0.1, d=0.3, s=0.7, r=0.6),
                     P("saw", 180, fEnd=420, lp=900, start=0.05, length=1.1, gain=0.12, a=0.1, d=0.3, s=0.6, r=0.6)], normalize=0.95)
rec("reload", 0.8, [P("noise", lp=5000, lpEnd=1200, seed=30, **hit(0, 0.05, 0.7)), P("square", 260, lp=1800, duty=0.3, **hit(0, 0.05, 0.25)),
                    P("noise", lp=7000, lpEnd=2000, seed=31, **hit(0.32, 0.06, 0.9)), P("sine", 1500, **hit(0.32, 0.1, 0.2)),
                    P("noise", lp=9000, lpEnd=1500, seed=32, **hit(0.58, 0.04, 0.8)), P("noise", lp=6000, lpEnd=1500, seed=33, **hit(0.65, 0.06, 0.9)),
                    P("square", 380, lp=2500, duty=0.25, **hit(0.65, 0.05, 0.25))], normalize=0.8)
rec("empty_click", 0.06, [P("noise", lp=9000, lpEnd=3000, **hit(0, 0.015, 0.9)), P("sine", 2400, **hit(0, 0.04, 0.3))], normalize=0.6)
rec("explosion", 2.2, [P("noise", lp=7000, lpEnd=300, seed=40, start=0, length=0.9, gain=1.0, a=0.002, d=0.3, s=0.4, r=0.5),
                       P("noise", 250, lp=500, lpEnd=80, seed=41, start=0, length=2.2, gain=0.9, a=0.01, d=0.5, s=0.5, r=1.5),
                       P("sine", 75, fEnd=28, **hit(0, 0.6, 1.0)),
                       P("noise", 800, lp=1200, lpEnd=200, seed=42, start=0.25, length=1.6, gain=0.3, a=0.1, d=0.4, s=0.4, r=1.0)], normalize=0.95)

# ---------------- voices and bodies ----------------
def voice(syllables, start=0, gain=0.55, formant=1300, breath=0.08, seed=50):
    """Syllables are (offset, length, f0, f1); a buzzing saw through a low-pass reads as a muffled shout."""
    parts = []
    for i, (o, L, f0, f1) in enumerate(syllables):
        st = start + o
        parts.append(P("saw", f0, fEnd=f1, start=st, length=L, gain=gain, a=0.015, d=L * 0.3, s=0.7, r=L * 0.35, lp=formant, lpEnd=formant * 0.7))
        parts.append(P("square", f0 * 2, fEnd=f1 * 2, start=st, length=L, gain=gain * 0.18, a=0.02, d=L * 0.3, s=0.6, r=L * 0.35, lp=formant * 2, duty=0.3))
        parts.append(P("noise", lp=3000, lpEnd=1500, seed=seed + i, start=st, length=L * 0.6, gain=breath, a=0.005, d=L * 0.3, s=0.3, r=L * 0.2))
    return parts

def radio(syllables, seed=60, formant=1500):
    end = max(o + L for (o, L, _, _) in syllables) + 0.08
    parts = [P("noise", lp=6000, lpEnd=3000, seed=seed, **hit(0, 0.05, 0.45))]
    parts += voice(syllables, start=0.06, formant=formant, seed=seed + 1)
    parts.append(P("noise", lp=4000, seed=seed + 2, start=0.04, length=end, gain=0.05, a=0.01, d=0.05, s=1, r=0.03))
    parts.append(P("sine", 1700, fEnd=1300, **hit(end, 0.06, 0.35)))
    parts.append(P("noise", lp=6000, lpEnd=2000, seed=seed + 3, **hit(end + 0.02, 0.05, 0.35)))
    return parts, end + 0.1

barks = {
    "vo_start_1": [(0, 0.16, 190, 210), (0.19, 0.3, 240, 180)],                      # "let's go!"
    "vo_start_2": [(0, 0.14, 170, 175), (0.16, 0.14, 200, 205), (0.33, 0.32, 230, 170)],  # "move it out!"
    "vo_reload_1": [(0, 0.12, 200, 210), (0.14, 0.14, 230, 220), (0.3, 0.3, 210, 160)],   # "re-load-ing!"
    "vo_reload_2": [(0, 0.18, 180, 190), (0.21, 0.28, 200, 150)],                    # "cover me!"
    "vo_grenade_1": [(0, 0.14, 220, 240), (0.16, 0.14, 250, 260), (0.32, 0.34, 280, 200)],  # "fire in the hole!"
    "vo_grenade_2": [(0, 0.16, 240, 230), (0.19, 0.3, 260, 190)],                    # "grenade!"
    "vo_explosion_1": [(0, 0.2, 260, 300), (0.24, 0.3, 280, 180)],                   # "whoa!"
    "vo_explosion_2": [(0, 0.14, 200, 210), (0.17, 0.32, 230, 170)],
    "vo_surprise_1": [(0, 0.12, 200, 230), (0.14, 0.12, 220, 210), (0.28, 0.3, 190, 240)],  # "is that all?"
    "vo_surprise_2": [(0, 0.2, 170, 160), (0.23, 0.28, 200, 150)],                   # "come on!"
    "vo_take_lead": [(0, 0.14, 180, 190), (0.16, 0.14, 200, 210), (0.32, 0.34, 230, 260)],  # "we're in the lead"
    "vo_lose_lead": [(0, 0.14, 200, 195), (0.16, 0.14, 190, 180), (0.32, 0.36, 180, 130)],  # "we lost the lead"
    "vo_match_win": [(0, 0.14, 200, 220), (0.16, 0.18, 240, 250), (0.38, 0.4, 260, 300)],   # "mission accomplished!"
    "vo_match_loss": [(0, 0.18, 180, 170), (0.22, 0.18, 170, 150), (0.44, 0.45, 150, 110)], # "we've been beaten"
    "vo_hit_enemy": [(0, 0.14, 210, 230), (0.17, 0.3, 250, 200)],                    # "got one!"
    "vo_hit_ally": [(0, 0.16, 220, 230), (0.19, 0.16, 230, 220), (0.38, 0.3, 220, 170)],   # "man down!"
}
for i, (name, syl) in enumerate(barks.items()):
    parts, L = radio(syl, seed=60 + 10 * i, formant=1300 + 60 * (i % 5))
    rec(name, L, parts, normalize=0.8)

for i, (f0, f1, L) in enumerate([(260, 140, 0.55), (210, 110, 0.7), (300, 160, 0.5)], 1):
    rec(f"die_{i}", L + 0.05, voice([(0, L * 0.35, f0, f0 * 1.05), (L * 0.3, L * 0.7, f0 * 1.05, f1)], formant=1100, seed=100 + i)
        + [P("noise", lp=2500, lpEnd=400, seed=110 + i, **hit(0, 0.08, 0.4))], normalize=0.8)
rec("player_dead", 2.0, voice([(0, 0.25, 200, 220), (0.22, 0.8, 220, 90)], formant=1000, seed=120)
    + [P("sine", 70, fEnd=50, **hit(1.05, 0.18, 0.9)), P("sine", 65, fEnd=45, **hit(1.35, 0.2, 0.8)),
       P("triangle", 220, fEnd=110, start=0.1, length=1.85, gain=0.25, a=0.2, d=0.5, s=0.6, r=0.9, lp=900)], normalize=0.85)
for i, (f0, f1, L) in enumerate([(280, 200, 0.22), (330, 230, 0.26)], 1):
    rec(f"hurt_{i}", L + 0.04, voice([(0, L, f0, f1)], formant=1400, seed=130 + i)
        + [P("noise", lp=3000, lpEnd=500, seed=135 + i, **hit(0, 0.06, 0.6)), P("sine", 120, fEnd=60, **hit(0, 0.08, 0.5))], normalize=0.8)

# ---------------- body movement ----------------
rec("step_concrete", 0.12, [P("noise", lp=2800, lpEnd=700, seed=140, **hit(0, 0.08, 0.8)), P("sine", 120, fEnd=70, **hit(0, 0.05, 0.5))], normalize=0.6)
rec("step_metal", 0.25, [P("noise", lp=5000, lpEnd=1500, seed=141, **hit(0, 0.05, 0.6)), P("sine", 1180, **hit(0, 0.2, 0.25)),
                         P("sine", 1873, **hit(0, 0.14, 0.18)), P("sine", 140, fEnd=90, **hit(0, 0.05, 0.4))], normalize=0.6)
rec("step_sand", 0.18, [P("noise", 5000, lp=1800, lpEnd=900, seed=142, start=0, length=0.16, gain=0.7, a=0.02, d=0.08, s=0.3, r=0.05)], normalize=0.5)
rec("step_snow", 0.22, [P("noise", 3500, lp=3000, lpEnd=1400, seed=143, start=0, length=0.2, gain=0.7, a=0.03, d=0.1, s=0.4, r=0.06),
                        P("noise", 900, lp=800, seed=144, **hit(0, 0.12, 0.3, a=0.02))], normalize=0.5)
rec("step_wood", 0.16, [P("sine", 230, fEnd=160, **hit(0, 0.1, 0.6)), P("triangle", 420, fEnd=380, **hit(0, 0.07, 0.25)),
                        P("noise", lp=1800, lpEnd=600, seed=145, **hit(0, 0.05, 0.5))], normalize=0.6)
rec("jump", 0.3, [P("noise", lp=1500, lpEnd=4000, seed=150, start=0, length=0.25, gain=0.5, a=0.06, d=0.1, s=0.4, r=0.09)]
    + voice([(0, 0.12, 240, 200)], gain=0.3, formant=1200, breath=0.05, seed=151), normalize=0.6)
rec("land", 0.25, [P("sine", 95, fEnd=45, **hit(0, 0.15, 1.0)), P("noise", lp=1500, lpEnd=300, seed=152, **hit(0, 0.12, 0.7))], normalize=0.7)

# ---------------- drones ----------------
rec("drone_hum", 2.0, [P("saw", 110, lp=700, gain=0.4, a=0, d=0, s=1, r=0), P("saw", 165, lp=900, gain=0.2, a=0, d=0, s=1, r=0),
                       P("sine", 220, gain=0.2, a=0, d=0, s=1, r=0), P("square", 55, lp=300, gain=0.15, a=0, d=0, s=1, r=0)], normalize=0.6)
rec("drone_gun", 0.2, [P("square", 1100, fEnd=280, lp=5000, lpEnd=1500, duty=0.3, **hit(0, 0.12, 0.6)),
                       P("noise", lp=10000, lpEnd=2000, seed=160, **hit(0, 0.04, 0.8)), P("sine", 200, fEnd=90, **hit(0, 0.07, 0.5))], normalize=0.85)

# ---------------- ambience ----------------
rec("amb_wind", 6.0, [P("noise", 600, lp=350, lpEnd=900, seed=170, start=0, length=6.0, gain=0.8, a=1.5, d=1.5, s=0.6, r=2.5),
                      P("noise", 2000, lp=1200, lpEnd=500, seed=171, start=1.0, length=4.5, gain=0.3, a=1.5, d=1.0, s=0.6, r=1.5)], normalize=0.5)
birds = []
for i, (t, f0, f1) in enumerate([(0.1, 3000, 4200), (0.25, 3100, 4400), (0.9, 4200, 2800), (1.05, 4300, 2900), (1.8, 3500, 4800), (1.95, 3600, 5000), (2.1, 3700, 5200)]):
    birds.append(P("sine", f0, fEnd=f1, **hit(t, 0.09, 0.5, a=0.01)))
rec("amb_birds", 2.5, birds, normalize=0.45)
rec("amb_horn", 3.5, [P("saw", 98, lp=500, start=0, length=3.2, gain=0.5, a=0.25, d=0.3, s=0.85, r=0.8),
                      P("saw", 147, lp=600, start=0, length=3.2, gain=0.35, a=0.3, d=0.3, s=0.85, r=0.8),
                      P("sine", 49, start=0, length=3.2, gain=0.3, a=0.3, d=0.3, s=0.8, r=0.8)], normalize=0.55)
gulls = []
for i, t in enumerate([0.0, 0.3, 0.55, 1.4, 1.65]):
    gulls += voice([(0, 0.22, 1300, 850)], start=t, gain=0.4, formant=2500, breath=0.03, seed=180 + i)
rec("amb_gulls", 2.2, gulls, normalize=0.45)
rec("amb_hum", 4.0, [P("sine", 60, gain=0.5, a=0.3, d=0, s=1, r=0.3), P("saw", 120, lp=400, gain=0.3, a=0.3, d=0, s=1, r=0.3),
                     P("noise", lp=600, seed=190, gain=0.05, a=0.3, d=0, s=1, r=0.3)], normalize=0.4)

# ---------------- music ----------------
NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
def hz(n):
    name, octave = n[:-1], int(n[-1])
    return 440.0 * 2 ** ((NOTE[name] + 12 * (octave + 1) - 69) / 12)

class Song:
    def __init__(self, bpm, bars):
        self.beat = 60.0 / bpm
        self.bar = self.beat * 4
        self.bars = bars
        self.length = self.bar * bars
        self.parts = []
        self.seed = 200
    def at(self, bar, beat):
        return bar * self.bar + beat * self.beat
    def kick(self, t, g=0.9):
        self.parts.append(P("sine", 150, fEnd=45, **hit(t, 0.2, g)))
    def snare(self, t, g=0.45):
        self.seed += 1
        self.parts.append(P("noise", lp=6000, lpEnd=2500, seed=self.seed, **hit(t, 0.16, g)))
        self.parts.append(P("triangle", 220, fEnd=170, **hit(t, 0.07, g * 0.5)))
    def hat(self, t, g=0.12, L=0.035):
        self.seed += 1
        self.parts.append(P("noise", seed=self.seed, **hit(t, L, g)))
    def note(self, wave, n, t, L, g, lp=0, duty=None, a=0.01, s=0.7, r=None):
        r = L * 0.3 if r is None else r
        self.parts.append(P(wave, hz(n), start=t, length=L, gain=g, a=a, d=L * 0.3, s=s, r=r, lp=lp, duty=duty))
    def chord(self, notes, t, L, g=0.1, wave="triangle", lp=0):
        for n in notes:
            self.note(wave, n, t, L, g, lp=lp, a=min(0.15, L * 0.2), s=0.8, r=min(0.3, L * 0.3))
    def finish(self, name, normalize=0.85):
        # Every note must end before the loop point so the seam is silent rather than clicking.
        end = self.length - 0.015
        for p in self.parts:
            st = p.get("start", 0)
            if st + p["length"] > end:
                p["length"] = round(max(0.01, end - st), 4)
        rec(name, self.length, self.parts, normalize=normalize)

CH = {
    "C": ["C4", "E4", "G4"], "Am": ["A3", "C4", "E4"], "F": ["F3", "A3", "C4"], "G": ["G3", "B3", "D4"],
    "Em": ["E4", "G4", "B4"], "D": ["D4", "F#4", "A4"], "Bm": ["B3", "D4", "F#4"], "Dm": ["D4", "F4", "A4"],
    "Bb": ["Bb3", "D4", "F4"], "Gm": ["G3", "Bb3", "D4"], "A": ["A3", "C#4", "E4"], "Dm3": ["D3", "F3", "A3"],
}
ROOT = {"C": "C2", "Am": "A1", "F": "F2", "G": "G2", "Em": "E2", "D": "D2", "Bm": "B1", "Dm": "D2", "Bb": "Bb1", "Gm": "G2", "A": "A1"}
def up(n, k=1):
    return n[:-1] + str(int(n[-1]) + k)

# Main menu: relaxed pop loop in C with an arpeggiated lead.
s = Song(120, 8)
prog = ["C", "Am", "F", "G"] * 2
for b, c in enumerate(prog):
    s.chord(CH[c], s.at(b, 0), s.bar, g=0.1)
    for beat in (0, 2, 2.5):
        s.note("triangle", up(ROOT[c]), s.at(b, beat), s.beat * (0.9 if beat == 0 else 0.45), 0.45, lp=900)
    arp = CH[c] + [up(CH[c][0])]
    for i in range(8):
        s.note("square", up(arp[[0, 1, 2, 3, 2, 1, 2, 3][i]]), s.at(b, i * 0.5), s.beat * 0.4, 0.07, lp=2600, duty=0.25, s=0.4)
    if b >= 2:
        s.kick(s.at(b, 0)); s.kick(s.at(b, 2))
        s.snare(s.at(b, 1), 0.3); s.snare(s.at(b, 3), 0.3)
    for i in range(8):
        s.hat(s.at(b, i * 0.5), 0.08 if i % 2 else 0.12)
s.finish("music_menu")

# Selection screens: calm, half-time groove in F.
s = Song(100, 8)
for b, c in enumerate(["F", "Dm", "Bb", "C"] * 2):
    s.chord(CH[c] if c != "Dm" else CH["Dm3"], s.at(b, 0), s.bar, g=0.11)
    s.note("sine", ROOT[c] if c != "Dm" else "D2", s.at(b, 0), s.beat * 1.8, 0.6)
    s.note("sine", ROOT[c] if c != "Dm" else "D2", s.at(b, 2.5), s.beat * 1.2, 0.5)
    for i, k in enumerate([0, 2, 1, 2]):
        s.note("triangle", up(CH[c][k], 1), s.at(b, i), s.beat * 0.8, 0.09, lp=3000, s=0.5)
    s.kick(s.at(b, 0), 0.7); s.kick(s.at(b, 2.5), 0.5)
    s.snare(s.at(b, 2), 0.25)
    for i in range(4):
        s.hat(s.at(b, i + 0.5), 0.07)
s.finish("music_selection")

# Level track 1: driving A minor, eighth-note bass, four on the floor.
s = Song(130, 10)
for b, c in enumerate(["Am", "F", "C", "G", "Am", "F", "C", "G", "F", "G"]):
    s.chord(CH[c], s.at(b, 0), s.bar, g=0.09)
    for i in range(8):
        s.note("saw", ROOT[c] if i % 4 != 3 else up(ROOT[c]), s.at(b, i * 0.5), s.beat * 0.42, 0.3, lp=700, s=0.6)
    for beat in range(4):
        s.kick(s.at(b, beat))
    s.snare(s.at(b, 1)); s.snare(s.at(b, 3))
    for i in range(8):
        s.hat(s.at(b, i * 0.5 + 0.25 if i % 2 else i * 0.5), 0.1)
    if b % 2 == 1:
        melody = [CH[c][2], CH[c][1], CH[c][0], CH[c][1]]
        for i, n in enumerate(melody):
            s.note("square", up(n), s.at(b, i), s.beat * 0.8, 0.08, lp=3000, duty=0.3, s=0.6)
s.finish("music_gameplay_1")

# Level track 2: faster E minor with sixteenth hats and a syncopated bass.
s = Song(140, 12)
for b, c in enumerate(["Em", "C", "D", "Bm"] * 3):
    s.chord(CH[c], s.at(b, 0), s.bar, g=0.08)
    for beat in (0, 0.75, 1.5, 2.5, 3.25):
        s.note("saw", ROOT[c], s.at(b, beat), s.beat * 0.5, 0.32, lp=600, s=0.6)
    s.kick(s.at(b, 0)); s.kick(s.at(b, 1.5)); s.kick(s.at(b, 2.5))
    s.snare(s.at(b, 1), 0.4); s.snare(s.at(b, 3), 0.4)
    for i in range(16):
        s.hat(s.at(b, i * 0.25), 0.1 if i % 4 == 2 else 0.05, L=0.025)
    if b >= 4:
        lead = [CH[c][0], CH[c][2], up(CH[c][0]), CH[c][2], CH[c][1], CH[c][2], CH[c][0], CH[c][1]]
        for i, n in enumerate(lead):
            s.note("square", up(n), s.at(b, i * 0.5), s.beat * 0.4, 0.06, lp=3500, duty=0.25, s=0.5)
s.finish("music_gameplay_2")

# Level track 3: heavy half-time D minor.
s = Song(110, 8)
for b, c in enumerate(["Dm", "Bb", "Gm", "A"] * 2):
    s.chord(CH[c], s.at(b, 0), s.bar, g=0.1)
    s.note("saw", ROOT[c], s.at(b, 0), s.beat * 1.4, 0.4, lp=500)
    s.note("saw", ROOT[c], s.at(b, 1.5), s.beat * 0.45, 0.35, lp=500)
    s.note("saw", ROOT[c], s.at(b, 2.5), s.beat * 1.3, 0.35, lp=500)
    s.kick(s.at(b, 0), 1.0); s.kick(s.at(b, 1.5), 0.7); s.kick(s.at(b, 2.75), 0.6)
    s.snare(s.at(b, 2), 0.55)
    for i in range(8):
        s.hat(s.at(b, i * 0.5), 0.09 if i % 2 == 0 else 0.05)
    if b >= 4:
        for i, k in enumerate([2, 1, 0, 1]):
            s.note("triangle", up(CH[c][k]), s.at(b, i), s.beat * 0.9, 0.12, lp=2500, s=0.6)
s.finish("music_gameplay_3")

# Result jingles.
def sting(name, notes, chord, bassNote, wave="square"):
    s = Song(150, 1)
    t = 0
    for n, beats in notes:
        s.note(wave, n, t, s.beat * beats * 0.95, 0.22, lp=3500, duty=0.3 if wave == "square" else None, s=0.6)
        s.note("triangle", n, t, s.beat * beats * 0.95, 0.2, lp=3000, s=0.6)
        t += s.beat * beats
    s.chord(chord, t, 1.4, g=0.16, wave="triangle", lp=2500)
    s.note("sine", bassNote, t, 1.4, 0.5, r=0.6)
    s.kick(t, 0.8)
    s.length = t + 1.5
    rec(name, s.length, s.parts, normalize=0.85)
sting("win_sting", [("C5", 0.5), ("E5", 0.5), ("G5", 0.5), ("C6", 1)], ["C4", "E4", "G4", "C5"], "C2")
sting("loss_sting", [("G4", 0.75), ("Eb4", 0.75), ("C4", 0.75), ("B3", 1.25)], ["C4", "Eb4", "G4"], "C2", wave="triangle")
rec("slam", 0.8, [P("sine", 85, fEnd=32, **hit(0, 0.5, 1.0)), P("noise", lp=4000, lpEnd=200, seed=300, **hit(0, 0.3, 0.8)),
                  P("noise", 300, lp=500, lpEnd=100, seed=301, start=0, length=0.8, gain=0.4, a=0.005, d=0.2, s=0.4, r=0.5)], normalize=0.9)
rec("panel_appear_1", 0.3, [P("noise", lp=500, lpEnd=5000, seed=310, start=0, length=0.22, gain=0.5, a=0.12, d=0.05, s=0.6, r=0.05),
                            P("triangle", 880, fEnd=1320, **hit(0.18, 0.1, 0.4))], normalize=0.65)
rec("panel_appear_2", 0.2, [P("sine", 380, fEnd=950, **hit(0, 0.15, 0.8, a=0.01)), P("noise", lp=3000, seed=311, **hit(0, 0.02, 0.3))], normalize=0.65)


# ---------------- weapon ready and type calls ----------------
def mech(clicks, length, seed):
    """Metal-on-metal handling: each click is (time, brightness, ring pitch, gain)."""
    parts = []
    for k, (t, lp, ring, g) in enumerate(clicks):
        parts.append(P("noise", lp=lp, lpEnd=lp * 0.25, seed=seed + k, **hit(t, 0.05, g)))
        parts.append(P("sine", ring, **hit(t, 0.09, g * 0.25)))
        parts.append(P("square", ring * 0.2, lp=1500, duty=0.3, **hit(t, 0.04, g * 0.2)))
    rec(name_, length, parts, normalize=0.8)
for name_, clicks, L in [
    ("ready_pistol", [(0, 7000, 1900, 0.8), (0.12, 9000, 2400, 0.9)], 0.25),
    ("ready_pistol_dual", [(0, 7000, 1900, 0.8), (0.08, 7000, 2000, 0.8), (0.2, 9000, 2400, 0.9)], 0.33),
    ("ready_rifle", [(0, 5000, 1400, 0.8), (0.22, 6000, 1600, 0.9), (0.34, 8000, 2100, 1.0)], 0.48),
    ("ready_smg", [(0, 8000, 2200, 0.8), (0.15, 9000, 2600, 0.9)], 0.28),
    ("ready_shotgun", [(0, 3500, 900, 0.9), (0.18, 4000, 1100, 1.0)], 0.35),
    ("ready_sniper", [(0, 6000, 1300, 0.7), (0.14, 5000, 1200, 0.7), (0.34, 6000, 1500, 0.8), (0.46, 8000, 1800, 0.9)], 0.6),
    ("ready_rpg", [(0, 3000, 700, 0.9), (0.3, 4500, 1000, 0.8)], 0.45),
]:
    mech(clicks, L, 400 + len(files))

calls = {
    "vo_type_pistol": [(0, 0.14, 200, 215), (0.17, 0.22, 220, 180)],
    "vo_type_rifle": [(0, 0.16, 210, 220), (0.19, 0.24, 200, 170)],
    "vo_type_smg": [(0, 0.1, 220, 225), (0.12, 0.1, 225, 230), (0.24, 0.2, 230, 190)],
    "vo_type_shotgun": [(0, 0.16, 190, 200), (0.19, 0.26, 210, 160)],
    "vo_type_sniper": [(0, 0.14, 200, 210), (0.17, 0.26, 230, 175)],
    "vo_type_rpg": [(0, 0.1, 230, 235), (0.12, 0.1, 230, 235), (0.24, 0.2, 235, 185)],
}
for i, (name, syl) in enumerate(calls.items()):
    parts, L = radio(syl, seed=500 + 10 * i, formant=1400 + 50 * i)
    rec(name, L, parts, normalize=0.8)


def describe(name):
    if name.startswith("music_"): return "a music loop of bass, chord pad, lead and drums, synthesised on first use"
    if name.startswith("gun_"): return "the shot of one weapon kind: crack, body thump and tail"
    if name.startswith("vo_"): return "a radio-style voice bark: squelch, muffled syllables, end chirp"
    if name.startswith("ready_"): return "a weapon being readied: metal handling clicks"
    if name.startswith("step_"): return "one footstep on this surface"
    if name.startswith("amb_"): return "an ambient sound of the levels"
    if name.startswith("ui_"): return "a menu button sound"
    if name.startswith("die_") or name.startswith("hurt_"): return "a soldier's cry"
    if name.startswith("drone_"): return "a sound of the drone"
    return "a game sound effect"
for name, j in files.items():
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        f.write("// %s.json -- %s.\n" % (name, describe(name)))
        head = {k: v for k, v in j.items() if k != "parts"}
        f.write("{" + json.dumps(head, separators=(", ", ": "))[1:-1] + ",\n \"parts\": [\n")
        f.write(",\n".join("  " + json.dumps(p, separators=(", ", ": ")) for p in j["parts"]))
        f.write("\n ]}\n")
print(len(files), "recipes")
