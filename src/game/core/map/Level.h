#pragma once
// One level: its stages in play order, an authored difficulty, kind and hash code. Mutate() makes the
// rotated, mirrored and value-shifted variant that replays show. A level may be made from its header
// alone with a loader for its stages: the stages are then read on the first call that needs them, so a
// catalogue of many levels costs at start-up only what choosing among them needs.

#include <cstdint>
#include <functional>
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
    // Stages read by `loadStages` at first need; its exceptions reach the caller that needed them, and
    // the next call tries again.
    using StageLoader = std::function<std::vector<LevelGrid>()>;
    Level(StageLoader loadStages, Map::Difficulty difficulty, int32_t hashCode, Map::LevelType levelType);

    // True when the level has more than one stage.
    bool IsStaged() const { return Grids().size() > 1; }
    Map::LevelType LevelType() const { return _levelType; }
    int32_t HashCode() const override { return _hashCode; }
    Map::Difficulty Difficulty() const { return _difficulty; }
    const std::vector<LevelGrid>& Grids() const;
    // False while a level made with a StageLoader has not read its stages yet.
    bool StagesLoaded() const { return !_loadStages; }

    std::vector<LevelGrid>::const_iterator begin() const { return Grids().begin(); }
    std::vector<LevelGrid>::const_iterator end() const { return Grids().end(); }

    // A copy of the level whose every stage is mutated, drawing from Random::Global() in a fixed
    // order (per stage: rotate-or-mirror choice, then the value-change choice where the stage kind
    // allows it, then the draws of the operations chosen). The copy keeps this level's name.
    std::shared_ptr<Level> Mutate() const;

private:
    friend class LevelJson;

    mutable std::vector<LevelGrid> _grids;
    mutable StageLoader _loadStages;
    Map::Difficulty _difficulty = Map::Difficulty::Easy;
    int32_t _hashCode = 0;
    Map::LevelType _levelType = Map::LevelType::Default;
};

}  // namespace CoreMechanic::Map
