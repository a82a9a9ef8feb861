#pragma once
// What plays when a stage is won, before the board moves on; the level manager awaits it.

#include <memory>

#include "engine/tasks/Task.h"

#include "game/core/map/LevelType.h"
#include "game/themes/animations/ThemeAnimation.h"

namespace CoreMechanic::Entities {
class Block;
}

namespace Themes {

class ThemeWinEffect : public ThemeAnimation {
public:
    // `block` is the winning block, null for a stage ended without one (a skip).
    virtual Engine::Task<> AnimateWin(std::shared_ptr<CoreMechanic::Entities::Block> block,
                                      CoreMechanic::Map::LevelType levelType) = 0;
};

}  // namespace Themes
