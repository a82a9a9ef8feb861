#pragma once
// The button that offers to skip the stage being played for a rewarded video. It pops in, spins its
// loading icon while it asks whether the internet can be reached, and shows the video icon once it
// can (it stays clickable either way). A click asks for the skip video; RewardWatched carries whether
// it was watched to the end. Its look follows the current theme.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"

#include "game/game_ui/ISkipButton.h"
#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Themes {
class Theme;
}

namespace GameUI::Panels {

class SkipButton : public Engine::Component, public ISkipButton, public IPanelConstruct {
public:
    Engine::Event<>& Closed() override { return _closed; }
    Engine::Event<bool>& RewardWatched() override { return _rewardWatched; }
    void Hide() override;

    void Construct(const PanelContext& context) override;
    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);
    void OnButtonClicked();

    // Empty until the reachability check has finished.
    const std::optional<bool>& IsInternetReachable() const { return _isInternetReachable; }

    // Set by the template.
    Engine::UI::Button* button = nullptr;
    Engine::UI::Image* background = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::UI::Text* text = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Init();
    void Unsubscribe();

    Engine::Event<> _closed;
    Engine::Event<bool> _rewardWatched;
    Services::Settings* _settings = nullptr;
    std::function<void(std::function<void(bool)>, Services::RewardedType)> _showRewarded;
    std::function<Engine::Task<bool>(Engine::CancellationToken)> _isInternetReachableCheck;
    std::shared_ptr<Themes::Theme> _theme;
    std::optional<bool> _isInternetReachable;
    std::string _adIcon;
    std::string _loadIcon;
    Engine::Tween _spin;
    Engine::SubscriptionHandle _themeSubscription;
    bool _hidden = false;
    bool _waitingForVideo = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace GameUI::Panels
