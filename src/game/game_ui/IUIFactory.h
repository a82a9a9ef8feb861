#pragma once
// How the game gets its heads-up panels: each one is built from its UI template, placed under the UI
// root and constructed with its collaborators. Panels that may exist only once are cached until they
// raise Closed; the next request after that builds a fresh one. Handles are shared: a panel that has
// been hidden stays a valid (destroyed) object for as long as someone still holds it.

#include <memory>
#include <string_view>

#include "engine/core/Vector2Int.h"

#include "game/game_ui/IBossProgressBar.h"
#include "game/game_ui/IBossUI.h"
#include "game/game_ui/IGameSettingsUI.h"
#include "game/game_ui/ILevelUI.h"
#include "game/game_ui/INetworkPrompt.h"
#include "game/game_ui/IProgressBar.h"
#include "game/game_ui/IRateUsUI.h"
#include "game/game_ui/IRewardedPrompt.h"
#include "game/game_ui/ISkipButton.h"
#include "game/game_ui/IStageBar.h"
#include "game/game_ui/ITutorialUI.h"

namespace Engine::UI {
class Canvas;
class UIParticles;
}  // namespace Engine::UI

namespace GameUI {

class IUIFactory {
public:
    virtual ~IUIFactory() = default;

    // The UI root's canvas; null before SpawnRoot.
    virtual Engine::UI::Canvas* Canvas() const = 0;
    // Builds the UI root (canvas, scaler, safe area). Runs before any request that parents a panel.
    virtual void SpawnRoot() = 0;

    // The tutorial hand, showing the hint for `swipe` (the same panel is reused while it is open).
    virtual std::shared_ptr<ITutorialUI> GetTutorial(Engine::Vector2Int swipe) = 0;
    virtual std::shared_ptr<ILevelUI> GetLevelUI() = 0;
    // The settings panel (its developer variant when the developer tools are on).
    virtual std::shared_ptr<IGameSettingsUI> GetSettings() = 0;
    // A new popup per call.
    virtual std::shared_ptr<IRateUsUI> GetRateUs() = 0;
    // The current progress bar: the bonus-series bar while one exists, else the main bar.
    virtual std::shared_ptr<IProgressBar> GetProgressBar() = 0;
    // The bonus-series bar; it becomes current until it closes, then the main bar is current again.
    virtual std::shared_ptr<IBossProgressBar> GetBossProgressBar() = 0;
    virtual std::shared_ptr<IStageBar> GetStageBar() = 0;
    // A new developer window per call.
    virtual void GetDebugWindow() = 0;
    // Replaces the win particles with an instance of `particlesTemplate` under the safe area, scaled
    // for the UI; an empty name keeps the current ones. Null when there are none.
    virtual Engine::UI::UIParticles* GetWinParticles(std::string_view particlesTemplate) = 0;
    virtual std::shared_ptr<ISkipButton> GetSkipButton() = 0;
    virtual std::shared_ptr<IRewardedPrompt> GetRewardedPrompt() = 0;
    virtual std::shared_ptr<IBossUI> GetBossUI() = 0;
    // Built on a canvas of its own, over everything.
    virtual std::shared_ptr<INetworkPrompt> GetNetworkPrompt() = 0;
};

}  // namespace GameUI
