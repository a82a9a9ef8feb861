#pragma once
// An RGBA image with 8 bits per channel on the CPU, rows stored top row first: what textures are made
// from (loaded from PNG/JPEG files or drawn procedurally) and what a screenshot reads back. Loading and
// saving go through stb_image and stb_image_write; failures are ImageError exceptions.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Image {
public:
    Image() = default;
    // A width x height image filled with one colour (sizes below 0: std::invalid_argument).
    Image(int width, int height, Color fill = Color::Clear());

    // Reads a PNG, JPEG, BMP or TGA file (ImageError with the reason when it cannot).
    static Image LoadFile(const std::string& path);
    // Takes rows of RGBA bytes stored bottom row first (as glReadPixels returns them).
    static Image FromBottomUpRows(int width, int height, const uint8_t* rgba);

    // Procedural images: a checkerboard of cells x cells squares, and a tile (a flat face with a
    // darker rim of `rim` pixels) for floors.
    static Image Checker(int size, int cells, Color a, Color b);
    static Image Tile(int size, int rim, Color face, Color edge);

    // Writes a PNG (ImageError naming the path when it fails, e.g. an empty image or a missing folder).
    void SavePng(const std::string& path) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    // width * height * 4 bytes, top row first.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& MutablePixels() { return _pixels; }

    // x to the right, y down from the top row (std::out_of_range outside the image).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

private:
    std::size_t Offset(int x, int y) const;

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace Engine
