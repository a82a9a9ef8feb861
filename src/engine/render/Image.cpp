/*
 * Stores pixels as a flat byte vector, four bytes each, and converts to and from float colours at
 * the edges. GetPixel and SetPixel go through Offset, which checks bounds, and the procedural
 * images are drawn with SetPixel. Loading and row flipping copy bytes directly, without passing
 * through Color.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace Engine {

namespace {

// Clamping first keeps out-of-range channels from wrapping in the byte, and rounding picks the
// nearest level: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image::Image(int width, int height, Color fill) : _width(width), _height(height) {
    // Checked before the casts below, which would turn a negative size into a huge unsigned one.
    if (width < 0 || height < 0)
        throw std::invalid_argument("an image's size cannot be negative");
    _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < _pixels.size(); i += 4)
        std::memcpy(&_pixels[i], rgba, 4);
}

Image Image::LoadFile(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count,
    // which is not used.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        const char* reason = stbi_failure_reason();
        throw ImageError("cannot read the image " + path + ": " + (reason ? reason : "unknown error"));
    }
    Image image;
    image._width = width;
    image._height = height;
    image._pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return image;
}

// The caller's buffer must hold width * height * 4 bytes, with no padding between rows.
Image Image::FromBottomUpRows(int width, int height, const uint8_t* rgba) {
    Image image(width, height);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        std::memcpy(&image._pixels[static_cast<std::size_t>(row) * rowBytes],
                    rgba + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    return image;
}

Image Image::Checker(int size, int cells, Color a, Color b) {
    if (size < 1 || cells < 1)
        throw std::invalid_argument("a checker needs a size and a cell count of 1 or more");
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing spreads the remainder when cells do not divide the size:
            // 10 pixels in 3 cells gives columns 4, 3 and 3 wide.
            const bool odd = ((x * cells / size) + (y * cells / size)) % 2 == 1;
            image.SetPixel(x, y, odd ? b : a);
        }
    }
    return image;
}

Image Image::Tile(int size, int rim, Color face, Color edge) {
    if (size < 1 || rim < 0)
        throw std::invalid_argument("a tile needs a size of 1 or more and a rim of 0 or more");
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance to the nearest edge, blended over the rim so the seam between tiles is soft.
            const int distance = std::min({x, y, size - 1 - x, size - 1 - y});
            // A rim of 0 would divide by zero, so every pixel takes the face colour instead.
            const float t =
                rim == 0 ? 1.0f
                         : std::clamp(static_cast<float>(distance) / static_cast<float>(rim), 0.0f, 1.0f);
            // The smoothstep curve flattens the blend at both ends. With a rim of 4, distance 1
            // gives t = 0.25 and a weight of about 0.16, and distance 4 or more gives 1.
            image.SetPixel(x, y, Color::Lerp(edge, face, t * t * (3 - 2 * t)));
        }
    }
    return image;
}

void Image::SavePng(const std::string& path) const {
    if (Empty())
        throw ImageError("cannot write " + path + ": the image is empty");
    // The last argument is the row stride in bytes; rows are tightly packed.
    if (stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) == 0)
        throw ImageError("cannot write the PNG file " + path);
}

std::size_t Image::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw std::out_of_range("a pixel outside the image");
    // Widened before multiplying so large images do not overflow int. At width 10, pixel (3, 2) is
    // at (20 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
}

Color Image::GetPixel(int x, int y) const {
    const std::size_t at = Offset(x, y);
    return {_pixels[at] / 255.0f, _pixels[at + 1] / 255.0f, _pixels[at + 2] / 255.0f,
            _pixels[at + 3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color color) {
    const std::size_t at = Offset(x, y);
    _pixels[at] = ToByte(color.r);
    _pixels[at + 1] = ToByte(color.g);
    _pixels[at + 2] = ToByte(color.b);
    _pixels[at + 3] = ToByte(color.a);
}

}  // namespace Engine
