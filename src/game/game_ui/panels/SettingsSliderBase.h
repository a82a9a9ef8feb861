#pragma once
// What the sliding settings panels share: a lead button (the panel's own: consent withdrawal, or the
// developer window), the sound and vibration toggles and a "more" button, which roll out of the
// settings button one after another (lead, sound, vibration, more; from the panel's origin, growing
// from nothing, to where the template put them) and can be used once their roll has ended. A tap
// anywhere else raises Closed, and the opener then calls Hide(), which rolls them back in (more,
// vibration, sound, lead) and removes the panel when the last roll ends. Closed is raised once: by that
// tap, or by Hide() when the panel goes without one (so the factory never hands out a panel on its way
// out). The toggles write the switches at once: the sound player's and the haptics' stored on/off.
// Swipes are ignored while the panel exists. `time` is one roll, `delay` the step between two buttons.
//
// The "more" button opens the panel's second page, a card over a dimmed backdrop in the middle of the
// screen with the rows that have no room in a column of icons (language, reduced motion, theme): the
// page fades in over one roll while the icons roll in behind it. Its close button or a tap on the
// backdrop raises Closed, and Hide() then fades the page out and removes the panel. A template without
// a more button or page has no second page.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include "game/game_input/IInput.h"
#include "game/game_input/InputLock.h"
#include "game/game_ui/IGameSettingsUI.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class CanvasGroup;
class Image;
class Selectable;
}  // namespace Engine::UI
namespace Services {
class IVibrate;
class Settings;
}  // namespace Services
namespace Sounds {
class ISoundPlayer;
}
namespace Themes {
class Theme;
struct ThemeUI;
}  // namespace Themes

namespace GameUI::Panels {

class CustomToggle;

class SettingsSliderBase : public Engine::Component, public IGameSettingsUI {
public:
    Engine::Event<>& Closed() override { return _closed; }
    void Hide() override;

    // After rollDelay, moves target from the panel's origin to its place and grows it from scale 0 to
    // 1 over `time`, then calls onComplete.
    void RollOut(Engine::GameObject& target, float rollDelay, std::function<void()> onComplete);
    // After rollDelay, moves target back to the origin and shrinks it to nothing over `time`, then
    // calls onComplete when given.
    void RollIn(Engine::GameObject& target, float rollDelay, std::function<void()> onComplete = {});

    void OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme);

    // Set by the template.
    float time = 0.2f;
    float delay = 0.06f;
    CustomToggle* soundButton = nullptr;
    CustomToggle* vibrationButton = nullptr;
    Engine::UI::Button* background = nullptr;
    // The second page: the button that opens it, the page itself, its dimmed backdrop, its close button
    // and its card; all optional.
    Engine::UI::Button* moreButton = nullptr;
    Engine::UI::CanvasGroup* morePage = nullptr;
    Engine::UI::Button* moreBackdrop = nullptr;
    Engine::UI::Button* moreClose = nullptr;
    Engine::UI::Image* moreCard = nullptr;

    bool MorePageOpen() const { return _pageOpen; }

protected:
    // Keeps the switches, locks the board's input and follows the theme.
    void ConstructSwitches(Services::Settings& settings, Services::IVibrate& vibrator,
                           Sounds::ISoundPlayer& soundPlayer, GameInput::IInput& input);
    // The button that rolls out first and in last, or null when the panel shows none.
    virtual Engine::UI::Button* LeadButton() const = 0;
    // Gives the lead button the theme's icon and colour.
    virtual void StyleLeadButton(const Themes::ThemeUI& ui) = 0;

    void Start() override;
    void OnDestroy() override;

private:
    // A control that rolls, and the element that moves with it.
    struct Rolled {
        Engine::GameObject* object;
        Engine::UI::Selectable* control;  // null: a toggle not initialised yet
    };
    // The controls the template has, in the order they roll out.
    std::vector<Rolled> RolledControls() const;
    // Rolls every control in, the last first, and calls onComplete when the last roll ends.
    void RollAllIn(std::function<void()> onComplete = {});
    void OpenMorePage();
    void SetControlsInteractable(bool value);
    void ReleaseInput();
    void RaiseClosed();

    Services::IVibrate* _vibrator = nullptr;
    GameInput::IInput* _input = nullptr;
    std::shared_ptr<GameInput::InputLock> _restriction;
    Sounds::ISoundPlayer* _soundPlayer = nullptr;
    Services::Settings* _settings = nullptr;
    Engine::Event<> _closed;
    Engine::SubscriptionHandle _themeSubscription;
    bool _hidden = false;
    bool _closeRaised = false;
    bool _pageOpen = false;
    Engine::Tween _pageFade;  // the page's fade-in
};

}  // namespace GameUI::Panels
