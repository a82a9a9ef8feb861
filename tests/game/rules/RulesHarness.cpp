/*
 * Plays boards through the rule sets. The constructor makes the sweep before the provider, which
 * is handed it, and lets a LevelCompleted handler write the winner. Start keeps the stage and the
 * built level as members because Restart respawns from both, and SwipeTo drives frames until the
 * swipe task has ended.
 */
#include "RulesHarness.h"

#include <stdexcept>

#include "game/core/board/Block.h"

namespace RulesTests {

RulesHarness::RulesHarness() {
    theme->effects.bossPaintStep = "PaintStep";
    theme->effects.bossPaintCollision = "PaintHit";
    theme->sounds.paintSounds = {"paint"};
    sweep = std::make_unique<CoreMechanic::InstantBoardSweep>(builder->Entities());
    provider = std::make_unique<CoreMechanic::CallbacksProvider>(*manager, *builder, settings, effects,
                                                                 textures, *sweep, bossFeedback);
    manager->LevelCompleted.Subscribe([this](std::shared_ptr<CoreMechanic::Entities::Block> block) {
        winner = block ? BoardTests::Describe(*block) : "none";
    });
}

CoreMechanic::Map::LevelGrid RulesHarness::Stage(const std::string& text, CoreMechanic::Map::LevelType type) {
    CoreMechanic::Map::LevelGrid grid = BoardHarness::Stage(text);
    grid.SetLevelType(type);
    return grid;
}

CoreMechanic::EntitiesManager::Callbacks& RulesHarness::Start(const CoreMechanic::Map::LevelGrid& played) {
    // A harness can be started more than once: a level still running is hidden before its stage
    // and entities are replaced.
    if (manager->CurrentCallbacks())
        manager->OnLevelHidden();
    stage = played;
    // Cleared before the level starts, so a completion raised during the start is not wiped.
    winner.clear();
    built = builder->Build(stage);
    CoreMechanic::EntitiesManager::Callbacks& rules = (*provider)[stage];
    manager->InitLevel(built, rules);
    manager->StartLevel();
    return rules;
}

bool RulesHarness::SwipeTo(Engine::Vector2Int direction) {
    bool moved = false;
    auto subscription = manager->MovementCompleted.Subscribe([&moved] { moved = true; });
    Engine::Task<> swipe = manager->OnSwipe(direction);
    // 600 frames are the 10 s of the message below, at 60 frames a second.
    const bool ended = platform->RunUntil([&] { return swipe.IsCompleted(); }, 600);
    // Unsubscribed before the throw, because the handler writes to a local of this call.
    manager->MovementCompleted.Unsubscribe(subscription);
    if (!ended)
        throw std::runtime_error("the swipe did not end within 10 s");
    swipe.Result();
    return moved;
}

void RulesHarness::Restart() {
    winner.clear();
    built = builder->RespawnEntities(stage, built);
    manager->RestartLevel(built, (*provider)[stage]);
    RunFrames(1);
}

}  // namespace RulesTests
