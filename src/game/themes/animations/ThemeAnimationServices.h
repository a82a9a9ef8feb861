#pragma once
// What a theme's animations may be handed when the composition root injects them (Construct): the game's
// long-lived services, each optional. An animation that needs one it was not given does nothing (a
// theme effect whose service a headless test leaves out stays idle), so the same theme plays in the
// game and in tests. Everything given must outlive the animations.

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tween/TweenRunner.h"

namespace Configs {
class LevelsConfig;
}
namespace CoreMechanic {
class LevelAnimator;
}
namespace CoreMechanic::Map {
class LevelBuilder;
}
namespace Effects {
class IEffectManager;
}
namespace Engine {
class RendererData;
class RestWatch;
class TemplateRegistry;
}  // namespace Engine
namespace GameUI {
class IUIFactory;
}
namespace Services {
class Settings;
}
namespace Sounds {
class ISoundPlayer;
}

namespace Themes {

struct ThemeAnimationServices {
    Services::Settings* settings = nullptr;
    Effects::IEffectManager* effectManager = nullptr;
    // The levels configuration, whose board root (LevelObject) win effects play under.
    const Configs::LevelsConfig* levelsConfig = nullptr;
    CoreMechanic::Map::LevelBuilder* levelBuilder = nullptr;
    CoreMechanic::LevelAnimator* levelAnimator = nullptr;
    Sounds::ISoundPlayer* soundPlayer = nullptr;
    // The render pipeline's settings, whose features an effect may switch on and off.
    Engine::RendererData* rendererData = nullptr;
    // The UI factory, whose root canvas full-screen effects draw on, and the templates they are made of.
    GameUI::IUIFactory* uiFactory = nullptr;
    const Engine::TemplateRegistry* templates = nullptr;
    Engine::TweenRunner* tweens = nullptr;
    // Whether the player has left the game alone: effects that never end settle while it is at rest.
    // Without one they never settle.
    Engine::RestWatch* rest = nullptr;
    Engine::Random* random = &Engine::Random::Presentation();
    // The game's token: cancels the waits of win effects.
    Engine::CancellationToken ct;
    // Raised once when the game quits (Gameplay::OnApplicationQuit): shared materials are restored.
    Engine::Event<>* applicationQuit = nullptr;
};

}  // namespace Themes
