/*
 * Copies the live board into plain values and turns such a copy into a stage grid; a capture holds
 * no entity pointers, so later swipes leave it unchanged.
 */
#include "game/core/board/BoardSnapshot.h"

#include "game/core/board/Block.h"
#include "game/core/board/EntitiesManager.h"
#include "game/core/board/MathGate.h"

namespace CoreMechanic {

BoardSnapshot BoardSnapshot::Capture(const EntitiesManager& manager, const ExtraValueOf& extraValueOf) {
    BoardSnapshot snapshot;
    snapshot.size = manager.LevelSize();
    snapshot.levelType = manager.LevelType();
    for (const std::shared_ptr<Entities::Entity>& entity : manager.Entities()) {
        // The number starts at 0 and stays 0 for a kind other than block or gate when no
        // extraValueOf is given.
        Map::EntityDescription description{entity->Type(), entity->PositionInGrid, 0};
        // The static casts are unchecked and rely on Type() matching the concrete class.
        if (entity->Type() == Entities::EntityTypes::Block)
            description.extraValue = static_cast<const Entities::Block&>(*entity).Value();
        else if (entity->Type() == Entities::EntityTypes::MathGate)
            description.extraValue = static_cast<const Entities::MathGate&>(*entity).Value();
        else if (extraValueOf)
            description.extraValue = extraValueOf(*entity);
        snapshot.entities.push_back(description);
    }
    // Null before the first InitLevel; rules then stays empty, as for a rule set that keeps no
    // state.
    if (const EntitiesManager::Callbacks* rules = manager.CurrentCallbacks())
        snapshot.rules = rules->SaveState();
    snapshot.random = Engine::Random::Global().State();
    return snapshot;
}

// The random state is left out too, so restoring a board exactly needs the snapshot itself.
Map::LevelGrid BoardSnapshot::AsStage() const {
    Map::LevelGrid stage(size, entities);
    stage.SetLevelType(levelType);
    return stage;
}

}  // namespace CoreMechanic
