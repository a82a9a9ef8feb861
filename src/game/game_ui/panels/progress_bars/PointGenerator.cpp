/*
 * Produces the next maze node by alternating a horizontal step with a change of row.
 */
#include "game/game_ui/panels/progress_bars/PointGenerator.h"

namespace GameUI::Panels {

Point PointGenerator::Next() {
    Engine::Random& random = Engine::Random::Global();
    // From row 0, a draw of -1 gives -1 and 0 gives 1.
    if (_horizontal)
        _point.Position.x += random.Range(1, 3);
    else
        _point.Position.y = OtherRow(random.Range(-1, 1), _point.Position.y);
    _horizontal = !_horizontal;
    _point.State = random.State();
    return _point;
}

}  // namespace GameUI::Panels
