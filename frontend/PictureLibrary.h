// PictureLibrary.h -- textures by name for UI pictures and materials: PNG files from the content folder, a
// few generated shapes, and plain white for any name it does not know.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class PictureLibrary {
  public:
    explicit PictureLibrary(std::string contentDir = {}) : contentDir_(std::move(contentDir)) {}
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The picture `name` would show, without a GL context: a file <content>/pictures/<name>.png, a generated
    // shape, or a 4x4 white square.
    Picture load(const std::string& name) const;
    static std::optional<Picture> generate(const std::string& name);
    // GL texture of `name`, made on first use (needs a current context). Empty names give white.
    unsigned texture(const std::string& name);
    unsigned white() { return texture(""); }
    static unsigned upload(const Picture& p, bool repeat);

  private:
    std::string contentDir_;
    std::map<std::string, unsigned, std::less<>> textures_;
};

}  // namespace frontend
