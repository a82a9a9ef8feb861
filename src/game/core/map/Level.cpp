/*
 * Holds a level's stages, either given outright or read through a loader the first time Grids() is
 * called, and makes mutated copies. Mutate() goes through Grids() as well, so a level whose stages
 * are still unread reads them before it is copied.
 */
#include "game/core/map/Level.h"

#include <utility>

#include "engine/core/Random.h"

#include "game/core/map/LevelMutator.h"
#include "game/core/map/LevelTypeExtensions.h"

namespace CoreMechanic::Map {

Level::Level(std::vector<LevelGrid> grids, Map::Difficulty difficulty, int32_t hashCode,
             Map::LevelType levelType)
    : _grids(std::move(grids)), _difficulty(difficulty), _hashCode(hashCode), _levelType(levelType) {}

Level::Level(StageLoader loadStages, Map::Difficulty difficulty, int32_t hashCode, Map::LevelType levelType)
    : _loadStages(std::move(loadStages)),
      _difficulty(difficulty),
      _hashCode(hashCode),
      _levelType(levelType) {}

const std::vector<LevelGrid>& Level::Grids() const {
    if (_loadStages) {
        _grids = _loadStages();
        _loadStages = nullptr;
    }
    return _grids;
}

std::shared_ptr<Level> Level::Mutate() const {
    // Reading the stages before the copy is what lets the copy be indexed below: it then has as
    // many stages as this level and no loader. A copy that still had one would replace its mutated
    // stages on its first Grids() call.
    const std::vector<LevelGrid>& grids = Grids();
    auto copy = std::make_shared<Level>(*this);
    Engine::Random& random = Engine::Random::Global();
    for (size_t i = 0; i < grids.size(); ++i) {
        LevelGrid stage = grids[i];
        const int32_t a = random.Range(0, 2);
        const int32_t b = random.Range(0, 2);
        bool changeValues = false;
        if (LevelTypeExtensions::AllowValuesChange(stage.LevelType()))
            changeValues = random.Range(0, 2) == 0;

        // (0,0) and (1,1) both rotate and mirror; (0,1) only rotates, (1,0) only mirrors.
        if (a == 0 || b == 1)
            LevelMutator::Rotate(stage);
        if (a == 1 || b == 0)
            LevelMutator::Mirror(stage);
        if (changeValues)
            LevelMutator::ChangeValue(stage);
        copy->_grids[i] = std::move(stage);
    }
    return copy;
}

}  // namespace CoreMechanic::Map
