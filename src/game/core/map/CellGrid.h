#pragma once
// The cell table of a board, indexed [x, y] with 0 <= x < Width() and 0 <= y < Height().

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vector2Int.h"

#include "game/core/map/Cell.h"

namespace CoreMechanic::Map {

class CellGrid {
public:
    CellGrid() = default;
    // A width x height table of default cells; negative extents read as 0.
    CellGrid(int width, int height)
        : _width(width > 0 ? width : 0),
          _height(height > 0 ? height : 0),
          _cells(static_cast<size_t>(_width) * static_cast<size_t>(_height)) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    // (Width(), Height()): the extents of the first and the second index.
    Engine::Vector2Int Size() const { return {_width, _height}; }
    bool IsEmpty() const { return _cells.empty(); }

    bool Contains(Engine::Vector2Int cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < _width && cell.y < _height;
    }

    // The cell at (x, y); std::out_of_range outside the table.
    Cell& At(int x, int y) { return _cells[Index(x, y)]; }
    const Cell& At(int x, int y) const { return _cells[Index(x, y)]; }
    Cell& At(Engine::Vector2Int cell) { return At(cell.x, cell.y); }
    const Cell& At(Engine::Vector2Int cell) const { return At(cell.x, cell.y); }

    bool operator==(const CellGrid&) const = default;

private:
    size_t Index(int x, int y) const {
        if (!Contains({x, y}))
            throw std::out_of_range(std::string("cell (")
                                        .append(std::to_string(x))
                                        .append(", ")
                                        .append(std::to_string(y))
                                        .append(") lies outside the ")
                                        .append(std::to_string(_width))
                                        .append("x")
                                        .append(std::to_string(_height))
                                        .append(" board"));
        return static_cast<size_t>(x) * static_cast<size_t>(_height) + static_cast<size_t>(y);
    }

    int _width = 0;
    int _height = 0;
    std::vector<Cell> _cells;
};

}  // namespace CoreMechanic::Map
