#include "game/themes/ThemeTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace Themes {

namespace {

using Engine::Color;
using Engine::Image;

constexpr int kTileSize = 128;

// Distance on a torus, so blobs and specks near an edge continue on the other side of a tiled texture.
float WrappedDistance(float ax, float ay, float bx, float by, float size) {
    float dx = std::fabs(ax - bx);
    float dy = std::fabs(ay - by);
    dx = std::min(dx, size - dx);
    dy = std::min(dy, size - dy);
    return std::sqrt(dx * dx + dy * dy);
}

// Soft round specks of `color` over `background`, wrapping at the edges.
Image Specks(int size, int count, float minRadius, float maxRadius, Color background, Color color,
             uint32_t seed) {
    Image image(size, size, background);
    Engine::Random random;
    random.InitState(static_cast<int32_t>(seed));
    const float extent = static_cast<float>(size);
    for (int i = 0; i < count; ++i) {
        const float cx = random.Range(0.0f, extent);
        const float cy = random.Range(0.0f, extent);
        const float radius = random.Range(minRadius, maxRadius);
        const float strength = random.Range(0.5f, 1.0f);
        const int reach = static_cast<int>(std::ceil(radius * 2));
        for (int oy = -reach; oy <= reach; ++oy) {
            for (int ox = -reach; ox <= reach; ++ox) {
                const int x = ((static_cast<int>(cx) + ox) % size + size) % size;
                const int y = ((static_cast<int>(cy) + oy) % size + size) % size;
                const float d = WrappedDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                                cx, cy, extent);
                const float t = std::exp(-(d * d) / (radius * radius)) * strength;
                if (t > 0.01f)
                    image.SetPixel(x, y, Color::Lerp(image.GetPixel(x, y), color, std::min(t, 1.0f)));
            }
        }
    }
    return image;
}

// Wide soft clouds for an additive floor texture: colour where the cloud is, alpha as its density.
Image Clouds(int size, const std::vector<Color>& colors, int count, uint32_t seed, float density) {
    Image image(size, size, Color::Clear());
    Engine::Random random;
    random.InitState(static_cast<int32_t>(seed));
    const float extent = static_cast<float>(size);
    struct Blob {
        float x, y, radius;
        Color color;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < count; ++i)
        blobs.push_back({random.Range(0.0f, extent), random.Range(0.0f, extent),
                         random.Range(extent * 0.12f, extent * 0.3f),
                         colors[static_cast<size_t>(i) % colors.size()]});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, weight = 0;
            for (const Blob& blob : blobs) {
                const float d =
                    WrappedDistance(static_cast<float>(x), static_cast<float>(y), blob.x, blob.y, extent);
                const float w = std::exp(-(d * d) / (blob.radius * blob.radius));
                r += blob.color.r * w;
                g += blob.color.g * w;
                b += blob.color.b * w;
                weight += w;
            }
            if (weight <= 0)
                continue;
            image.SetPixel(x, y, Color(r / weight, g / weight, b / weight, std::min(weight * density, 1.0f)));
        }
    }
    return image;
}

// One sheet of squared paper per cell: warm white with a faint grain, a blue rule along two edges.
Image SquaredPaper(int size) {
    Image image(size, size);
    Engine::Random random;
    random.InitState(61);
    const Color paper(0.99f, 0.97f, 0.93f);
    const Color rule(0.62f, 0.72f, 0.88f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float grain = random.Range(-0.025f, 0.025f);
            Color color(paper.r + grain, paper.g + grain, paper.b + grain);
            // The rules sit on the cell's seams: each tile draws half of each.
            const int seam = std::min({x, y, size - 1 - x, size - 1 - y});
            if (seam < 2)
                color = Color::Lerp(color, rule, seam == 0 ? 0.8f : 0.35f);
            image.SetPixel(x, y, color);
        }
    }
    return image;
}

// A cell of lawn: two greens in strokes that run across the tile (mown stripes), a darker seam.
Image Lawn(int size) {
    Image image(size, size);
    Engine::Random random;
    random.InitState(83);
    const Color light(0.55f, 0.78f, 0.36f);
    const Color dark(0.42f, 0.66f, 0.27f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float stripe =
                0.5f + 0.5f * std::sin(static_cast<float>(x + y) * 6.2831853f / static_cast<float>(size));
            Color color = Color::Lerp(dark, light, stripe * 0.6f + random.Range(0.0f, 0.4f));
            const int seam = std::min({x, y, size - 1 - x, size - 1 - y});
            if (seam < 3)
                color =
                    Color::Lerp(color, Color(0.30f, 0.50f, 0.20f), 0.5f - 0.15f * static_cast<float>(seam));
            image.SetPixel(x, y, color);
        }
    }
    return image;
}

// A full-screen vignette: clear over the middle of the screen, where the board and its numbers are,
// growing dense towards the corners. White with the density as alpha: the material tints it. Smooth
// enough to stretch over any screen from a small image.
Image Vignette(int width, int height) {
    Image image(width, height, Color::Clear());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float t = std::clamp((d - 0.8f) / 0.6f, 0.0f, 1.0f);
            image.SetPixel(x, y, Color(1, 1, 1, t * t * (3 - 2 * t)));
        }
    }
    return image;
}

// A soft round dot, white with its density as alpha.
Image SoftMote(int size) {
    Image image(size, size, Color::Clear());
    const float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.SetPixel(x, y, Color(1, 1, 1, t * t * (3 - 2 * t)));
        }
    }
    return image;
}

}  // namespace

void ThemeTextures::Register(Engine::TextureLibrary& textures) {
    // Each is drawn when a theme first shows it.
    // Nebula's platform and floors show these at about one texel a pixel or larger, where mipmaps add
    // nothing to the picture; yet a mipmapped sampler makes a software rasterizer work out the level of
    // detail for every pixel (and filter between two levels): the two of them cost about 5 ms a frame
    // under llvmpipe.
    constexpr Engine::TextureSampling kRepeatedNoMipmaps{.nearest = false, .repeat = true, .mipmaps = false};
    textures.RegisterDeferred(
        "starfield",
        [] { return Specks(256, 140, 0.6f, 1.6f, Color(0.55f, 0.55f, 0.7f), Color::White(), 7); },
        kRepeatedNoMipmaps);
    textures.RegisterDeferred(
        "nebula_dust",
        [] {
            return Clouds(kTileSize,
                          {Color(0.55f, 0.2f, 0.75f), Color(0.9f, 0.25f, 0.55f), Color(0.25f, 0.35f, 0.9f)},
                          14, 19, 0.09f);
        },
        kRepeatedNoMipmaps);
    textures.RegisterDeferred("gold_flecks", [] {
        return Specks(kTileSize, 40, 0.5f, 1.3f, Color(1, 0.85f, 0.45f, 0), Color(1, 0.9f, 0.55f, 0.55f), 29);
    });
    textures.RegisterDeferred("squared_paper", [] { return SquaredPaper(kTileSize); });
    textures.RegisterDeferred("lawn", [] { return Lawn(kTileSize); });
    // The UI particles' dot: no mipmaps, because the panel shapes drawn in the same batch would pay for
    // filtering them on every pixel.
    textures.RegisterDeferred("soft_mote", [] { return SoftMote(32); },
                              {.nearest = false, .repeat = false, .mipmaps = false});
    // Stretched over the screen once: clamped at its edges, no mipmaps.
    textures.RegisterDeferred("meadow_vignette", [] { return Vignette(64, 112); },
                              {.nearest = false, .repeat = false, .mipmaps = false});
}

}  // namespace Themes
