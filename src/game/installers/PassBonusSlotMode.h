#pragma once
// The rewarded turn while the game has no bonus-pack mode: the bonus slot is passed over as if the
// offer had been declined (the sequence moves past it and counts it), and the default mode plays on.

#include "game/core/game_modes/IGameMode.h"
#include "game/core/helpers/LevelProvider.h"

namespace Installers {

class PassBonusSlotMode : public CoreMechanic::GameModes::IGameMode {
public:
    explicit PassBonusSlotMode(CoreMechanic::LevelProvider& levelProvider) : _levelProvider(levelProvider) {}

    CoreMechanic::GameModes::GameModeType Type() const override {
        return CoreMechanic::GameModes::GameModeType::Rewarded;
    }
    std::shared_ptr<const CoreMechanic::Map::Level> CurrentLevel() const override { return nullptr; }
    Engine::Task<CoreMechanic::GameModes::GameModeType> Play(Engine::CancellationToken ct) override {
        (void)ct;
        if (_levelProvider.IsBonusSlot())
            _levelProvider.MoveNext();
        co_return CoreMechanic::GameModes::GameModeType::Default;
    }

private:
    CoreMechanic::LevelProvider& _levelProvider;
};

}  // namespace Installers
