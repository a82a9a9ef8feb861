#pragma once
// One level: its stages in play order, an authored difficulty, kind and hash code. Mutate() makes the
// rotated, mirrored and value-shifted variant that replays show.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/map/Difficulty.h"
#include "game/core/map/LevelBase.h"
#include "game/core/map/LevelGrid.h"
#include "game/core/map/LevelType.h"

namespace CoreMechanic::Map {

class Level : public LevelBase {
public:
    Level() = default;
    Level(std::vector<LevelGrid> grids, Map::Difficulty difficulty, int32_t hashCode,
          Map::LevelType levelType);

    // True when the level has more than one stage.
    bool IsStaged() const { return _grids.size() > 1; }
    Map::LevelType LevelType() const { return _levelType; }
    int32_t HashCode() const override { return _hashCode; }
    Map::Difficulty Difficulty() const { return _difficulty; }
    const std::vector<LevelGrid>& Grids() const { return _grids; }

    std::vector<LevelGrid>::const_iterator begin() const { return _grids.begin(); }
    std::vector<LevelGrid>::const_iterator end() const { return _grids.end(); }

    // A copy of the level whose every stage is mutated, drawing from Random::Global() in a fixed
    // order (per stage: rotate-or-mirror choice, then the value-change choice where the stage kind
    // allows it, then the draws of the operations chosen). The copy keeps this level's name.
    std::shared_ptr<Level> Mutate() const;

private:
    friend class LevelJson;

    std::vector<LevelGrid> _grids;
    Map::Difficulty _difficulty = Map::Difficulty::Easy;
    int32_t _hashCode = 0;
    Map::LevelType _levelType = Map::LevelType::Default;
};

}  // namespace CoreMechanic::Map
