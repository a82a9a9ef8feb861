/*
 * Grows, copies and trims a path of nodes together with a fixed ring of segments. Reset or
 * CopyFrom must come before SpawnNode, which draws from the generator they create;
 * GenerateAdditionalNodes belongs straight after Reset, while _lastPosition is still 0.
 * _lastPosition marks where the stored segments end and FillTail's repeats begin.
 */
#include "game/game_ui/panels/progress_bars/MazePath.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/tools/RandomStates.h"

namespace GameUI::Panels {

void MazePath::Reset(Point start, float ppu) {
    start.Position.y = std::clamp(start.Position.y, -1, 1);
    _ppu = ppu;
    _points = {start};
    _positions.fill({});
    _lastPosition = 0;
    _generator.emplace(start);
}

Engine::Vector2 MazePath::PointToCoord(Engine::Vector2Int position) const {
    return {static_cast<float>(position.x) * _ppu, static_cast<float>(position.y) * _ppu};
}

Engine::Vector2 MazePath::PointToCoord(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("maze node " + std::to_string(index) + " of " + std::to_string(Count()));
    return PointToCoord(_points[static_cast<size_t>(index)].Position);
}

void MazePath::GenerateAdditionalNodes() {
    const Point start = _points.back();
    Engine::RandomState state = start.State;
    Tools::Utils::SetRandomState(state);
    std::array<Point, 4> history;
    try {
        PointGenerator ahead(start);
        Point q = ahead.Next();
        q.Position.x = start.Position.x;
        Engine::Random& random = Engine::Random::Global();
        // Fills the history from the back: with the start at x 0 and widths of 2 and 1 drawn,
        // entries 3, 2, 1, 0 get x 0, -2, -2, -3, so the row changes only where x stays the same.
        for (int i : {3, 1}) {
            q.Position.y = PointGenerator::OtherRow(random.Range(-1, 1), q.Position.y);
            history[static_cast<size_t>(i)] = q;
            q.Position.x -= random.Range(1, 3);
            history[static_cast<size_t>(i - 1)] = q;
        }
    } catch (...) {
        // A throw must not leave the global generator in the borrowed state; nothing has been
        // added to the path yet.
        Tools::Utils::ResetRandomState(state, false);
        throw;
    }
    Tools::Utils::ResetRandomState(state, false);
    _points.insert(_points.begin(), history.begin(), history.end());
    for (int j = 0; j < 4; ++j) {
        const Engine::Vector2 a = PointToCoord(j), b = PointToCoord(j + 1);
        _positions[static_cast<size_t>(_lastPosition++)] = {a.x, a.y, b.x, b.y};
    }
    FillTail();
}

void MazePath::SpawnNode() {
    if (Full())
        return;
    _points.push_back(_generator->Next());
    const Engine::Vector2 a = PointToCoord(Count() - 2);
    // The first segment is the start node itself.
    const Engine::Vector2 from = _lastPosition == 0
                                     ? a
                                     : Engine::Vector2{_positions[static_cast<size_t>(_lastPosition - 1)].z,
                                                       _positions[static_cast<size_t>(_lastPosition - 1)].w};
    // Stores the segment that ends at the node before the newest: the first call writes node 0 to
    // node 0, the second node 0 to node 1. The newest segment lives only in the tail until the
    // next call.
    _positions[static_cast<size_t>(_lastPosition++)] = {from.x, from.y, a.x, a.y};
    FillTail();
}

void MazePath::FillTail() {
    // With a single node there is no segment to repeat, so after Reset alone the ring stays all
    // zeros.
    if (_lastPosition >= PositionsCount || Count() < 2)
        return;
    const Engine::Vector2 a = PointToCoord(Count() - 2), b = PointToCoord(Count() - 1);
    for (int k = _lastPosition; k < PositionsCount; ++k)
        _positions[static_cast<size_t>(k)] = {a.x, a.y, b.x, b.y};
}

void MazePath::CopyFrom(const MazePath& other, int first, int count) {
    first = std::clamp(first, 0, std::max(other.Count() - 1, 0));
    count = std::clamp(count, 0, std::min(other.Count() - 1 - first, PositionsCount - 1));
    _ppu = other._ppu;
    _points.assign(other._points.begin() + first, other._points.begin() + first + count + 1);
    // With first 3 and count 5, entries 0 to 5 take segments 3 to 8 and the rest repeat segment 8.
    for (int i = 0; i < PositionsCount; ++i)
        _positions[static_cast<size_t>(i)] =
            other._positions[static_cast<size_t>(std::min(first + std::min(i, count), PositionsCount - 1))];
    _lastPosition = count + 1;
    _generator.emplace(_points.back());
}

void MazePath::DropFront(int count) {
    // Limited by both arrays, as nodes and segments must lose the same number to keep their
    // indices matched.
    count = std::clamp(count, 0, std::min(Count(), _lastPosition));
    if (count == 0)
        return;
    _points.erase(_points.begin(), _points.begin() + count);
    const Engine::Vector4 tail = _positions[static_cast<size_t>(PositionsCount - count)];
    std::copy(_positions.begin() + count, _positions.end(), _positions.begin());
    std::fill(_positions.end() - count, _positions.end(), tail);
    _lastPosition -= count;
}

}  // namespace GameUI::Panels
