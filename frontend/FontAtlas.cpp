// FontAtlas.cpp -- glyph packing with stb_truetype and UTF-8 decoding.
#include "frontend/FontAtlas.h"

#include <epoxy/gl.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace frontend {

// One baked glyph. load() appends these per face in kRanges order, and find() depends on that
// order to index ASCII directly.
struct FontAtlas::Packed {
    char32_t codepoint;
    stbtt_packedchar pc;
};

namespace {
// Printable ASCII and Latin-1, plus the few symbols the menus use.
struct Range {
    int first, count;
};
// Each entry is a first code point and a count, so {32, 95} covers 32 to 126. That entry must stay
// first, because find() takes list[c - 32] for ASCII.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 8}, {0x2022, 1}, {0x2026, 1},
                             {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0x2713, 2}};

// A file that cannot be opened gives an empty vector, which load() reports as a failure.
std::vector<unsigned char> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

FontAtlas::FontAtlas() = default;

// Once texture() has uploaded, the GL context must still be current here; before that the name is
// 0 and no GL call is made.
FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Works on the CPU only; texture() does the upload later. Both files are read before any member
// changes, so an unreadable font leaves the atlas as it was.
bool FontAtlas::load(std::string* error, const char* regular, const char* bold) {
    const std::vector<unsigned char> files[2] = {readFile(regular), readFile(bold)};
    for (const auto& f : files)
        if (f.empty()) {
            if (error) *error = std::string("cannot read font ") + (&f == &files[0] ? regular : bold);
            return false;
        }
    coverage_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows; the 1 pixel of padding keeps filtered sampling from
    // picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, coverage_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        if (error) *error = "font atlas packing failed";
        return false;
    }
    // Must precede the packing calls. Glyphs take twice the pixels each way, but their offsets and
    // advances stay in kBakePx units.
    stbtt_PackSetOversampling(&pack, 2, 2);
    for (int face = 0; face < 2; ++face) {
        glyphs_[face].clear();
        for (const Range& r : kRanges) {
            std::vector<stbtt_packedchar> pcs(static_cast<std::size_t>(r.count));
            stbtt_PackFontRange(&pack, files[face].data(), 0, kBakePx, r.first, r.count, pcs.data());
            for (int i = 0; i < r.count; ++i)
                glyphs_[face].push_back({static_cast<char32_t>(r.first + i), pcs[static_cast<std::size_t>(i)]});
        }
    }
    stbtt_PackEnd(&pack);
    // Line metrics come from the regular face and serve bold too; if this fails, the header's
    // defaults remain.
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, files[0].data(), 0)) {
        int a = 0, d = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &gap);
        // Per pixel of font size, as stb_truetype's "pixel height" means ascent - descent.
        const float s = stbtt_ScaleForPixelHeight(&info, 1.0f);
        // d is negative below the baseline. With a = 1600, d = -400, gap = 200, s is 1/2000,
        // giving 0.8, -0.2 and a line height of 1.1.
        ascent_ = static_cast<float>(a) * s;
        descent_ = static_cast<float>(d) * s;
        lineHeight_ = static_cast<float>(a - d + gap) * s;
    }
    loaded_ = true;
    return true;
}

const FontAtlas::Packed* FontAtlas::find(char32_t c, bool bold) const {
    const auto& list = glyphs_[bold ? 1 : 0];
    // 'A' (65) is entry 33. Other characters need the linear search below.
    if (c >= 32 && c < 127 && list.size() > c - 32) return &list[c - 32];
    for (const Packed& p : list)
        if (p.codepoint == c) return &p;
    return nullptr;
}

float FontAtlas::advance(char32_t c, bool bold, float px) const {
    const Packed* p = find(c, bold);
    if (!p) p = find(U'?', bold);
    // An advance of 24 at the 48 px bake size becomes 8 at 16 px.
    return p ? p->pc.xadvance * px / kBakePx : px * 0.5f;
}

float FontAtlas::width(std::string_view utf8, bool bold, float px) const {
    float w = 0;
    // decodeUtf8() moves i itself, by at least one byte, so the loop ends.
    for (std::size_t i = 0; i < utf8.size();) w += advance(decodeUtf8(utf8, i), bold, px);
    return w;
}

std::vector<TextLine> FontAtlas::wrapLines(std::string_view s, float px, bool bold, float maxWidth, bool wrap) const {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    // The <= lets an empty string yield one empty line, and "a\n" yield "a" and an empty line.
    while (start <= s.size()) {
        std::size_t end = s.find('\n', start);
        if (end == std::string_view::npos) end = s.size();
        const std::string_view para = s.substr(start, end - start);
        std::string line;
        float w = 0;
        std::size_t i = 0;
        while (i < para.size()) {
            // One word and the spaces before it.
            std::size_t j = i;
            while (j < para.size() && para[j] == ' ') ++j;
            while (j < para.size() && para[j] != ' ') ++j;
            const std::string_view word = para.substr(i, j - i);
            const float ww = width(word, bold, px);
            // Half a pixel absorbs rounding: in a 100 px box, 70 + 35 breaks the line. An empty
            // line takes any word, however wide.
            if (wrap && !line.empty() && w + ww > maxWidth + 0.5f) {
                lines.push_back({line, w});
                std::size_t k = 0;
                while (k < word.size() && word[k] == ' ') ++k;
                // Spaces before the word vanish at a break, so the width is measured again without
                // them.
                line = std::string(word.substr(k));
                w = width(line, bold, px);
            } else {
                line += word;
                w += ww;
            }
            i = j;
        }
        lines.push_back({line, w});
        if (end == s.size()) break;
        start = end + 1;
    }
    return lines;
}

bool FontAtlas::glyph(char32_t c, bool bold, float px, float penX, GlyphQuad& out) const {
    const Packed* p = find(c, bold);
    if (!p) p = find(U'?', bold);
    if (!p || c == U' ') return false;
    const float s = px / kBakePx;
    const stbtt_packedchar& g = p->pc;
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    // The y values are relative to a baseline at 0, so the caller adds its own. Atlas pixel 512
    // maps to 0.5.
    out = {penX + g.xoff * s, g.yoff * s, penX + g.xoff2 * s, g.yoff2 * s,
           g.x0 * inv,        g.y0 * inv, g.x1 * inv,          g.y1 * inv};
    return true;
}

unsigned FontAtlas::texture() {
    if (texture_ || !loaded_) return texture_;
    // Colour stays white throughout, so filtering blends only the alpha at glyph edges.
    std::vector<std::uint8_t> rgba(coverage_.size() * 4, 255);
    for (std::size_t i = 0; i < coverage_.size(); ++i) rgba[i * 4 + 3] = coverage_[i];
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture_;
}

// Needs i < s.size(). Malformed input yields '?'.
char32_t FontAtlas::decodeUtf8(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0) return U'?';
    // The mask keeps the lead byte's payload: E2 98 85 starts as 2, becomes 0x98, then 0x2605.
    char32_t c = b & (0x3F >> extra);
    while (extra-- > 0) {
        // The offending byte is not consumed, so the next call starts decoding at it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'?';
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

}  // namespace frontend
