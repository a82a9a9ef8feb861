/*
 * Adds a debug lead button to the sliding panel and leaves the rolls, the toggles and the closing
 * to SettingsSliderBase. Construct keeps the UI factory and hands the other services on to the
 * base; a click then goes through OnDebugClicked to that factory.
 */
#include "game/game_ui/panels/SettingsSliderDebugUI.h"

#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include "game/game_ui/IUIFactory.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

void SettingsSliderDebugUI::Construct(const PanelContext& context) {
    // The other overload takes references, so each pointer it needs is checked before it is
    // dereferenced. A missing service stops construction here with an exception.
    if (context.settings == nullptr || context.vibrator == nullptr || context.soundPlayer == nullptr ||
        context.uiFactory == nullptr || context.input == nullptr)
        throw std::logic_error(
            "SettingsSliderDebugUI needs the settings, the haptics, the sound player, the UI factory and "
            "the input");
    Construct(*context.settings, *context.vibrator, *context.soundPlayer, *context.uiFactory, *context.input);
}

void SettingsSliderDebugUI::Construct(Services::Settings& settings, Services::IVibrate& vibrator,
                                      Sounds::ISoundPlayer& soundPlayer, IUIFactory& uiFactory,
                                      GameInput::IInput& input) {
    _uiFactory = &uiFactory;
    ConstructSwitches(settings, vibrator, soundPlayer, input);
}

void SettingsSliderDebugUI::StyleLeadButton(const Themes::ThemeUI& ui) {
    if (debugButton == nullptr)
        return;
    // The cast gives null when the button's graphic is not an Image, and the button then keeps its
    // template look.
    if (auto* image = dynamic_cast<Engine::UI::Image*>(debugButton->TargetGraphic())) {
        image->SetSprite(ui.debugIcon);
        image->SetColor(ui.uiButtonsColor);
    }
}

void SettingsSliderDebugUI::Start() {
    if (debugButton != nullptr)
        debugButton->Clicked.Subscribe([this] { OnDebugClicked(); });
    SettingsSliderBase::Start();
}

void SettingsSliderDebugUI::OnDebugClicked() {
    // A click before Construct finds no factory and does nothing.
    if (_uiFactory != nullptr)
        _uiFactory->GetDebugWindow();
}

}  // namespace GameUI::Panels
