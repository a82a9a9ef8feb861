#pragma once
// The maze's endless node sequence from a seed point (which it does not produce itself): a step right
// by one or two columns, then a step to one of the two other rows of -1, 0, 1, then right again, and
// so on. Every draw comes from the global random generator, so the caller installs the maze's own
// state around a batch of Next() calls (a random scope); each node records the generator's state
// after its draw.

#include "game/game_ui/panels/progress_bars/Point.h"

namespace GameUI::Panels {

class PointGenerator {
public:
    explicit PointGenerator(Point seed) : _point(seed) {}

    Point Next();

    // The row that is not `row` picked by a draw v of -1 or 0: v itself when it is below the row, else
    // the row above it, so each of the other two rows has an even chance.
    static int OtherRow(int draw, int row) { return draw >= row ? draw + 1 : draw; }

private:
    Point _point;
    bool _horizontal = true;
};

}  // namespace GameUI::Panels
