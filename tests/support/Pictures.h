#pragma once
// Screenshots read back for end-to-end tests: a PNG as RGBA, and measures of a rectangle of it given
// as fractions of the picture from the top left (how much changed between two pictures, how much
// stands out from the background).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include <stb_image.h>

namespace TestSupport::Pictures {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline Picture Load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4), stbi_image_free);
    if (pixels)
        picture.rgba.assign(pixels.get(),
                            pixels.get() + static_cast<size_t>(picture.width) * picture.height * 4);
    return picture;
}

// The share of pixels of the rectangle (fractions of the picture, from the top left) whose colour
// differs between the two pictures by more than a little in some channel.
inline double ChangedShare(const Picture& a, const Picture& b, double left, double top, double right,
                           double bottom) {
    const int x0 = static_cast<int>(left * a.width), x1 = static_cast<int>(right * a.width);
    const int y0 = static_cast<int>(top * a.height), y1 = static_cast<int>(bottom * a.height);
    int changed = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(p[c] - q[c]) > 12) {
                    ++changed;
                    break;
                }
            }
        }
    }
    return static_cast<double>(changed) / ((x1 - x0) * (y1 - y0));
}

// The share of pixels of the rectangle (as in ChangedShare) that stand out from the background, the
// colour of the picture's top left corner.
inline double ForegroundShare(const Picture& picture, double left, double top, double right, double bottom) {
    const uint8_t* background = picture.At(2, 2);
    const int x0 = static_cast<int>(left * picture.width), x1 = static_cast<int>(right * picture.width);
    const int y0 = static_cast<int>(top * picture.height), y1 = static_cast<int>(bottom * picture.height);
    int foreground = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                    std::abs(p[2] - background[2]) >
                60)
                ++foreground;
        }
    }
    return static_cast<double>(foreground) / ((x1 - x0) * (y1 - y0));
}

inline size_t DistinctColours(const Picture& picture) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        colours.insert(picture.rgba[i] << 16 | picture.rgba[i + 1] << 8 | picture.rgba[i + 2]);
    return colours.size();
}

}  // namespace TestSupport::Pictures
