// PictureLibrary.cpp -- picture loading and the generated shapes.
#include "frontend/PictureLibrary.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace frontend {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool has(const std::string& name, const char* word) {
    return name.find(word) != std::string::npos;
}

// Fills a square picture from a coverage/brightness function of the pixel centre in -1..1.
template <class F>
Picture shape(int size, F f) {
    Picture p{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at the pixel centre keeps shapes symmetric: at size 64, x = 0 gives u =
            // -0.984 and x = 63 gives 0.984, so neither end reaches exactly 1.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const auto [lum, alpha] = f(u, v);
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // Clamping comes first because converting an out-of-range float to a byte is
            // undefined. Adding 0.5 rounds to nearest: a brightness of 0.55 becomes 140.
            px[0] = px[1] = px[2] = static_cast<std::uint8_t>(std::clamp(lum, 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return p;
}

// Soft edge of about one pixel at 64 px.
float edge(float distanceInside) {
    // Distances are in the -1..1 units of shape(), where a pixel at size 64 is 1/32 wide. A
    // distance of 0 gives 0.5, 1/64 inside gives 1 and 1/64 outside gives 0.
    return std::clamp(distanceInside * 32.0f + 0.5f, 0.0f, 1.0f);
}

}  // namespace

PictureLibrary::~PictureLibrary() {
    // The context that made the textures must still be current here. A library that made none
    // issues no GL call.
    for (auto& [name, tex] : textures_) glDeleteTextures(1, &tex);
}

// Names match by substring and the first matching test wins, so the order of the tests matters:
// "RoundArrow" gives a disc, not a triangle.
std::optional<Picture> PictureLibrary::generate(const std::string& rawName) {
    const std::string name = lower(rawName);
    struct Lum {
        float lum, alpha;
    };
    // A selection frame: a rectangle's edge with the middle left clear, so a highlighted tile stays readable.
    if (has(name, "frame"))
        return shape(64, [](float u, float v) {
            // Pixel centres lie 1/64, 3/64, 5/64 and so on from the edge, so a limit of 0.09 makes
            // the frame three pixels thick.
            return Lum{1, std::min(1 - std::fabs(u), 1 - std::fabs(v)) < 0.09f ? 1.0f : 0.0f};
        });
    if (has(name, "ring") || has(name, "crosshair") || has(name, "outline"))
        return shape(64, [](float u, float v) {
            const float r = std::sqrt(u * u + v * v);
            // The smaller of the two coverages keeps the band between radii 0.78 and 1, with both
            // rims softened.
            return Lum{1, std::min(edge(1 - r), edge(r - 0.78f))};
        });
    if (has(name, "circle") || has(name, "knob") || has(name, "dot") || has(name, "round") || has(name, "stick") ||
        has(name, "joystick"))
        return shape(64, [](float u, float v) { return Lum{1, edge(1 - std::sqrt(u * u + v * v))}; });
    if (has(name, "checker"))
        return shape(64, [](float u, float v) {
            // Scaling 0..2 by 4 gives cells 0 to 7 on each axis, so the board is 8x8 cells of 8
            // pixels.
            const bool odd = (static_cast<int>(std::floor((u + 1) * 4)) + static_cast<int>(std::floor((v + 1) * 4))) & 1;
            return Lum{odd ? 0.55f : 1.0f, 1};
        });
    if (has(name, "grid") || has(name, "tile") || has(name, "floor"))
        return shape(64, [](float u, float v) {
            const float d = std::min(1 - std::fabs(u), 1 - std::fabs(v));
            // The darker border is two pixels wide on each side, so repeated copies meet in a
            // four-pixel line.
            return Lum{d < 0.06f ? 0.6f : 1.0f, 1};
        });
    // Row 0 is the bottom in GL, so alpha rises from nearly clear at the bottom to nearly opaque
    // at the top.
    if (has(name, "gradient") || has(name, "vignette") || has(name, "shade"))
        return shape(64, [](float, float v) { return Lum{1, (v + 1) * 0.5f}; });
    // The base lies at v = -0.8 and the tip at v = 0.8. The half-width shrinks from 0.8 to 0
    // between them, so the triangle points up.
    if (has(name, "triangle") || has(name, "arrow"))
        return shape(64, [](float u, float v) { return Lum{1, edge(std::min(v + 0.8f, (0.8f - v) * 0.5f - std::fabs(u)))}; });
    return std::nullopt;
}

// Tries the file, then a generated shape, then white. A file that exists but cannot be decoded
// falls through to the later choices, so a caller gets a picture in each of these cases.
Picture PictureLibrary::load(const std::string& name) const {
    if (!name.empty() && !contentDir_.empty()) {
        const std::filesystem::path file = std::filesystem::path(contentDir_) / "pictures" / (name + ".png");
        // With an error code, a failing file system check counts as "no file" instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            int w = 0, h = 0, n = 0;
            // The last argument asks stb for four channels whatever the file holds, which the size
            // sums below rely on; n receives the file's own count.
            if (stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4)) {
                Picture p{w, h, {}};
                // Files are stored top row first; GL textures start at the bottom row.
                p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
                // Row y comes from file row h - 1 - y: with h = 4, row 0 is filled from row 3.
                for (int y = 0; y < h; ++y)
                    std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * w * 4, static_cast<std::size_t>(w) * 4,
                                p.rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
                stbi_image_free(data);
                return p;
            }
        }
    }
    if (!name.empty())
        if (auto p = generate(name)) return *p;
    // 4 x 4 pixels of 4 bytes make the 64 bytes. Opaque white leaves a colour multiplied by it
    // unchanged.
    return Picture{4, 4, std::vector<std::uint8_t>(64, 255)};
}

// Needs a current context and leaves the new texture bound on the active unit. The caller owns the
// returned name and must delete it.
unsigned PictureLibrary::upload(const Picture& p, bool repeat) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // The minifying filter below reads mipmaps, so they must be built after level 0 is filled;
    // without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return tex;
}

// The cache key is the name as given, case included, and fallback pictures are cached too. A file
// added after the first request is therefore not picked up. The library keeps ownership of the
// returned texture.
unsigned PictureLibrary::texture(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    // Materials tile their textures; UI pictures are clamped by their quads' UVs anyway.
    const unsigned tex = upload(load(name), true);
    textures_.emplace(name, tex);
    return tex;
}

}  // namespace frontend
