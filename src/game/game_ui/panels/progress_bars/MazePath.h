#pragma once
// The maze's path as data, without a screen: the nodes kept (oldest first), the fixed ring of
// PositionsCount segments the maze shader draws, the node generator, and how the path grows on the
// right and is cut on the left. Segment k runs from node k - 1 to node k (segment 0 is the single
// point of node 0, or comes from a node already dropped); the entries from LastPosition on repeat the
// newest segment, so the shader always sees PositionsCount valid segments.
//
// Coordinates are maze units: a node's grid position times ppu. Nodes are drawn from the global
// random generator: callers open the bar's random scope around SpawnNode.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Vector.h"

#include "game/game_ui/panels/progress_bars/Point.h"
#include "game/game_ui/panels/progress_bars/PointGenerator.h"

namespace GameUI::Panels {

class MazePath {
public:
    static constexpr int PositionsCount = 32;
    using Segments = std::array<Engine::Vector4, PositionsCount>;

    // A path of the single start node; rows beyond -1..1 are brought back into them.
    void Reset(Point start, float ppu);

    float Ppu() const { return _ppu; }
    const std::vector<Point>& Points() const { return _points; }
    const Segments& Positions() const { return _positions; }
    int LastPosition() const { return _lastPosition; }
    int Count() const { return static_cast<int>(_points.size()); }
    bool Full() const { return _lastPosition >= PositionsCount; }

    Engine::Vector2 PointToCoord(Engine::Vector2Int position) const;
    // std::out_of_range for an index outside the kept nodes.
    Engine::Vector2 PointToCoord(int index) const;

    // Four nodes behind the start (in the generator state the start carries, restored afterwards, so
    // the way forward draws the same as without them), joined to it by segments 0..3.
    void GenerateAdditionalNodes();
    // Appends the generator's next node and its segment; nothing once the ring is full.
    void SpawnNode();
    // The nodes first..first + count of `other` and their segments, the ring's tail repeating the last.
    void CopyFrom(const MazePath& other, int first, int count);
    // Drops the `count` oldest nodes and their segments; the ring's tail repeats the newest segment.
    void DropFront(int count);

private:
    void FillTail();

    std::vector<Point> _points;
    Segments _positions{};
    int _lastPosition = 0;
    float _ppu = 1;
    std::optional<PointGenerator> _generator;
};

}  // namespace GameUI::Panels
