// FontAtlas.h -- DejaVu Sans (regular and bold) rasterised once into one glyph atlas, with the metrics needed
// to lay out UI text at any size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// One glyph's rectangle in pixels (x right, y down from the baseline) and its atlas coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// One laid-out line of a label and its width in pixels.
struct TextLine {
    std::string text;
    float width;
};

class FontAtlas {
  public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Rasterises both faces; false with `error` when a font file cannot be read.
    bool load(std::string* error = nullptr, const char* regular = kRegularPath, const char* bold = kBoldPath);
    bool loaded() const { return loaded_; }

    float ascent(float px) const { return ascent_ * px; }
    float descent(float px) const { return descent_ * px; }
    float lineHeight(float px) const { return lineHeight_ * px; }
    float advance(char32_t c, bool bold, float px) const;
    float width(std::string_view utf8, bool bold, float px) const;
    // The lines a label of `px` pixels shows in a box `maxWidth` wide: its own line breaks, and with `wrap`
    // breaks between words where a line would grow wider than the box (a single long word stays whole).
    std::vector<TextLine> wrapLines(std::string_view utf8, float px, bool bold, float maxWidth, bool wrap) const;
    // The glyph drawn at pen position `penX` on the baseline; false for spaces and unknown characters.
    bool glyph(char32_t c, bool bold, float px, float penX, GlyphQuad& out) const;

    int atlasSize() const { return kAtlasSize; }
    const std::vector<std::uint8_t>& coverage() const { return coverage_; }
    // GL texture (white, alpha = coverage), uploaded on first use.
    unsigned texture();

    static char32_t decodeUtf8(std::string_view s, std::size_t& i);

  private:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePx = 48.0f;
    struct Packed;
    const Packed* find(char32_t c, bool bold) const;

    std::vector<std::uint8_t> coverage_;
    std::vector<Packed> glyphs_[2];
    float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.17f;
    bool loaded_ = false;
    unsigned texture_ = 0;
};

}  // namespace frontend
