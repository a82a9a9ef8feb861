#pragma once
// A 2D texture on the GPU, freed with the object: an RGBA image (uploaded the right way up, so the
// image's top row is at v = 1) or a single-channel bitmap such as a glyph atlas (uploaded row 0 at
// v = 0, as the atlas's texture coordinates expect). Upload again to replace the contents.

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextureLibrary.h"

namespace Engine {

class RenderState;

class GpuTexture {
public:
    explicit GpuTexture(RenderState& state);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void Upload(RenderState& state, const Image& image, TextureSampling sampling);
    void UploadSingleChannel(RenderState& state, int width, int height, const std::vector<uint8_t>& pixels);

    unsigned int Handle() const { return _texture; }

private:
    unsigned int _texture = 0;
};

}  // namespace Engine
