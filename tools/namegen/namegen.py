# namegen.py -- writes game/meta/PlayerNameLetters.inc, the code points a player name may hold.
# Run from the repository root: python3 tools/namegen/namegen.py
# Only assigned letters, digits and combining marks of the scripts below are kept, from the Unicode data of
# the Python that runs this; the blocks are the scripts every rank board can draw.
import os, unicodedata

BLOCKS = [
    (0x00C0, 0x02AF, "Latin-1 letters, Latin Extended, IPA"),
    (0x0300, 0x036F, "combining accents"),
    (0x0370, 0x03FF, "Greek"),
    (0x0400, 0x052F, "Cyrillic"),
    (0x0531, 0x058F, "Armenian"),
    (0x05D0, 0x05EA, "Hebrew letters"),
    (0x0620, 0x06FF, "Arabic"),
    (0x0900, 0x097F, "Devanagari"),
    (0x0980, 0x0D7F, "Bengali to Malayalam"),
    (0x0E01, 0x0E59, "Thai"),
    (0x10A0, 0x10FF, "Georgian"),
    (0x1100, 0x11FF, "Hangul Jamo"),
    (0x1E00, 0x1FFF, "Latin and Greek extended"),
    (0x3041, 0x30FF, "Hiragana, Katakana"),
    (0x3400, 0x4DBF, "CJK extension A"),
    (0x4E00, 0x9FFF, "CJK ideographs"),
    (0xAC00, 0xD7A3, "Hangul syllables"),
    (0xFF10, 0xFF5A, "full-width digits and letters"),
]
# Letters by category that draw as nothing: a name made of them looks empty.
FILLERS = {0x115F, 0x1160, 0x3164, 0xFFA0, 0x3000}

def kind(c):
    if c in FILLERS: return None
    cat = unicodedata.category(chr(c))
    if cat in ("Lu", "Ll", "Lt", "Lm", "Lo"): return "Letter"
    if cat == "Nd": return "Digit"
    if cat in ("Mn", "Mc"): return "Mark"
    return None

ranges = []
for lo, hi, _ in BLOCKS:
    for c in range(lo, hi + 1):
        k = kind(c)
        if k is None: continue
        if ranges and ranges[-1][2] == k and ranges[-1][1] == c - 1:
            ranges[-1][1] = c
        else:
            ranges.append([c, c, k])

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "meta", "PlayerNameLetters.inc")
with open(out, "w") as f:
    f.write("// PlayerNameLetters.inc -- written by tools/namegen/namegen.py (Unicode %s); edit that, not this.\n"
            % unicodedata.unidata_version)
    f.write("// Sorted, disjoint ranges of the code points above ASCII a player name may hold.\n")
    for lo, hi, k in ranges:
        f.write("{0x%04X, 0x%04X, NameChar::%s},\n" % (lo, hi, k))
print("%d ranges" % len(ranges))
