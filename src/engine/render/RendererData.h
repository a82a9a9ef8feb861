#pragma once
// The render pipeline's settings that game code may change while it runs: a list of optional passes
// (features) the renderer draws when they are active, and their look. Headless, like the rest of
// RenderAssets; the renderer reads it every frame.
//
// Features:
//   DepthNormalsFeature  an outline pass: every opaque lit mesh gets a dark rim of outlineWidth (world
//                        units) around its silhouette, drawn from its back faces pushed out along the
//                        normals. Off until something switches it on (a theme that wants outlines,
//                        while it is current).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

class RendererData {
public:
    static constexpr std::string_view kOutlineFeature = "DepthNormalsFeature";

    struct Feature {
        std::string type;
        bool active = false;
    };

    RendererData();

    const std::vector<Feature>& Features() const { return _features; }
    // The position of the first feature of that type, -1 when there is none.
    int IndexOf(std::string_view type) const;
    // Ignores an index outside the list.
    void SetActive(int index, bool active);
    bool IsActive(std::string_view type) const;

    Color outlineColor{0.17f, 0.15f, 0.14f, 1.0f};
    float outlineWidth = 0.035f;

private:
    std::vector<Feature> _features;
};

}  // namespace Engine
