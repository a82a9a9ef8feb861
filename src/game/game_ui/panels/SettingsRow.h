#pragma once
// What the settings' choice rows share (language, reduced motion, theme): a button that moves the
// choice on and a value label that shows it in the player's language. The label follows at once when
// the choice or the locale changes, however it was changed; a row whose service is missing hides
// itself. The choice itself (where it is stored, what a press moves to) is the derived row's.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include "game/game_ui/PanelContext.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace GameUI::Panels {

class SettingsRow : public Engine::Component, public IPanelConstruct {
public:
    void Construct(const PanelContext& context) final;

    // What the value label shows now.
    virtual std::string ValueText() const = 0;

    // Set by the template.
    Engine::UI::Button* button = nullptr;
    Engine::UI::Text* value = nullptr;

protected:
    // Takes what the row needs from the context; false when it is missing, and the row hides itself.
    virtual bool Bind(const PanelContext& context) = 0;
    // The button was pressed.
    virtual void Press() = 0;

    // For Bind: the value is shown again whenever `changed` is raised, until the row is destroyed.
    template <typename... Args>
    void Follow(Engine::Event<Args...>& changed) {
        const Engine::SubscriptionHandle handle = changed.Subscribe([this](Args...) { ShowValue(); });
        _unfollow = [&changed, handle] { changed.Unsubscribe(handle); };
    }

    // The player's locale; null when the panel has none (texts then read as their ids).
    Locale::Localization* Localization() const { return _localization; }

    void Start() override;
    void OnDestroy() override;

private:
    void ShowValue();

    Locale::Localization* _localization = nullptr;
    std::size_t _localeSubscription = 0;
    std::function<void()> _unfollow;
    bool _bound = false;
};

}  // namespace GameUI::Panels
