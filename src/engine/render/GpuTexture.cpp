/*
 * Owns one GL texture name and replaces its whole storage on each upload, so the size may change
 * while the handle stays the same. Both upload paths bind the texture to unit 0 first, since the
 * GL calls that follow act on whatever is bound there, and set filters and wrapping again each
 * time.
 */
#include "engine/render/GpuTexture.h"

#include <cstring>

#include <GLES3/gl3.h>

#include "engine/render/GlError.h"
#include "engine/render/RenderState.h"

namespace Engine {

GpuTexture::GpuTexture(RenderState& state) {
    glGenTextures(1, &_texture);
    state.BindTexture(0, _texture);
    // Something valid to sample until the first upload.
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with only level 0 present, the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GlError::Check("creating a texture");
}

GpuTexture::~GpuTexture() {
    glDeleteTextures(1, &_texture);
}

void GpuTexture::Upload(RenderState& state, const Image& image, TextureSampling sampling) {
    state.BindTexture(0, _texture);
    const int width = image.Width();
    const int height = image.Height();
    std::vector<uint8_t> flipped(image.Pixels().size());
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    // GL takes the first row as v = 0, while the image stores its top row first, so rows are
    // reversed: at height 3, row 0 is copied from row 2.
    for (int row = 0; row < height; ++row) {
        std::memcpy(&flipped[static_cast<std::size_t>(row) * rowBytes],
                    &image.Pixels()[static_cast<std::size_t>(height - 1 - row) * rowBytes], rowBytes);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.empty() ? nullptr : flipped.data());
    // Nearest sampling wins over a request for mipmaps, and an empty image has no level to build
    // them from.
    const bool mipmaps = sampling.mipmaps && !sampling.nearest && width > 0 && height > 0;
    if (mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    const GLint magnify = sampling.nearest ? GL_NEAREST : GL_LINEAR;
    const GLint minify = sampling.nearest ? GL_NEAREST : mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    const GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GlError::Check("uploading a texture");
}

void GpuTexture::UploadSingleChannel(RenderState& state, int width, int height,
                                     const std::vector<uint8_t>& pixels) {
    state.BindTexture(0, _texture);
    // One-byte pixels make rows of any length. At an alignment of 4, a row 5 pixels wide would be
    // read as taking 8 bytes, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // Unpack alignment is context-wide state, so GL's default is put back for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GlError::Check("uploading a glyph atlas");
}

}  // namespace Engine
