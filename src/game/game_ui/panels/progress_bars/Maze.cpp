/*
 * Turns the path's segments into a mesh and passes the same segments to the material. SetPositions
 * and SetMaterial can come in either order, since each sends the stored points to the material if
 * there is one. PopulateMesh then reads the points, offset, thickness and scale last set, and cuts
 * the line into vertical slices at the nodes' x values. Without a material it adds nothing.
 */
#include "game/game_ui/panels/progress_bars/Maze.h"

#include <algorithm>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"

namespace GameUI::Panels {

using Engine::Vector2;
using Engine::Vector4;

namespace {

bool Same(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

// Walks back from the end while neighbours are equal, never below 1. If entries 5 to 31 all hold
// the newest segment, the count stops at 6; exact comparison will do, as the tail is made of
// copies.
int Maze::DistinctCount(const MazePath::Segments& points) {
    int count = MazePath::PositionsCount;
    while (count > 1 && Same(points[static_cast<size_t>(count - 1)], points[static_cast<size_t>(count - 2)]))
        --count;
    return count;
}

void Maze::SetPositions(const MazePath::Segments& positions) {
    _points = positions;
    if (_mazeMaterial)
        _mazeMaterial->SetVectorArray(PointsProperty, std::vector<Vector4>(_points.begin(), _points.end()));
}

void Maze::SetMaterial(std::shared_ptr<Engine::Material> material) {
    _mazeMaterial = std::move(material);
    SetPositions(_points);
}

Engine::Tween Maze::Fade(float alpha, float time) {
    return Engine::TweenRunner::Current()
        .To([this] { return Color().a; },
            [this](float a) {
                Engine::Color color = Color();
                color.a = a;
                SetColor(color);
            },
            alpha, time)
        .SetLink(Owner());
}

void Maze::PopulateMesh(Engine::UI::VertexHelper& mesh, const Engine::UI::GraphicContext& context) {
    if (!_mazeMaterial || context.rect.width <= 0)
        return;
    mesh.material = _mazeMaterial;
    const int count = DistinctCount(_points);
    const float t = std::max(_thickness, 0.0f);
    const float shift = _offset / _scaleFactor;
    const float left = context.rect.x, right = context.rect.x + context.rect.width;

    // The path never turns back left, so slices between the nodes' columns cover it: each slice looks
    // at the segments within reach of it, a few at most, and no two slices draw the same pixel.
    float columns[MazePath::PositionsCount * 2];
    int columnCount = 0;
    for (int i = 0; i < count; ++i) {
        columns[columnCount++] = _points[static_cast<size_t>(i)].x;
        columns[columnCount++] = _points[static_cast<size_t>(i)].z;
    }
    // With segments running 0 to 2, 2 to 2 and 2 to 5 in x, the columns come out as 0, 2 and 5,
    // and at t = 0.25 the slices are -0.25 to 2 and 2 to 5.25.
    std::sort(columns, columns + columnCount);
    columnCount = static_cast<int>(std::unique(columns, columns + columnCount) - columns);

    auto slice = [&](float from, float to) {
        // Clipped to the strip: beyond it the line is faded out anyway.
        const float a = std::max(from, left - shift), b = std::min(to, right - shift);
        if (a >= b)
            return;
        int first = -1, last = -1;
        float bottom = 0, top = 0;
        for (int i = 0; i < count; ++i) {
            const Vector4& s = _points[static_cast<size_t>(i)];
            // A segment just outside the slice still counts if its thickness reaches in, hence the
            // margin of t on both sides.
            if (std::max(s.x, s.z) < a - t || std::min(s.x, s.z) > b + t)
                continue;
            if (first < 0) {
                first = i;
                bottom = std::min(s.y, s.w);
                top = std::max(s.y, s.w);
            }
            last = i;
            bottom = std::min({bottom, s.y, s.w});
            top = std::max({top, s.y, s.w});
        }
        if (first < 0)
            return;
        bottom -= t;
        top += t;
        // These are indices into the point array, so the mesh and the material's array must come
        // from the same _points.
        const Vector2 range{static_cast<float>(first), static_cast<float>(last)};
        auto vertex = [&](float x, float y) {
            // Runs from 0 at the strip's left edge to 1 at its right, after the shift: it follows
            // the strip, not the path.
            const float across = (x + shift - left) / context.rect.width;
            return Engine::UI::VertexHelper::MaterialVertex({x + shift, y}, range, context.color, {x, y},
                                                            across);
        };
        mesh.AddQuad(vertex(a, bottom), vertex(b, bottom), vertex(b, top), vertex(a, top));
    };
    // A path with a single column, such as one vertical run, has no gap between columns, so it
    // gets one slice 2t wide.
    if (columnCount == 1) {
        slice(columns[0] - t, columns[0] + t);
        return;
    }
    for (int c = 0; c + 1 < columnCount; ++c)
        slice(c == 0 ? columns[c] - t : columns[c],
              c + 2 == columnCount ? columns[c + 1] + t : columns[c + 1]);
}

}  // namespace GameUI::Panels
