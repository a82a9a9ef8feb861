/*
 * Keeps a UI label's words in step with the current locale. The registered reader checks the id
 * when a template is read, and the builder it returns later adds a LocalizedText to the element,
 * which subscribes on waking and unsubscribes on destruction.
 */
#include "game/locale/LocalizedText.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"

#include "game/locale/Localization.h"

namespace Locale {

LocalizedText::LocalizedText(Localization& localization, Engine::UI::Text& label, std::string id)
    : _localization(&localization), _label(&label), _id(std::move(id)) {
    // Gives the label its words before the component wakes. Awake refreshes again, since the
    // locale may have changed in between.
    label.SetText(localization.Text(_id));
}

void LocalizedText::Awake() {
    // Only a component that woke is told of its destruction, so it listens from here on.
    if (_subscription == 0)
        _subscription = _localization->Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDestroy() {
    // The listener holds this component's address, so it must be gone before the component is.
    // Zeroing the handle makes a second call do nothing.
    if (_subscription != 0)
        _localization->Unsubscribe(_subscription);
    _subscription = 0;
}

void LocalizedText::Refresh() {
    _label->SetText(_localization->Text(_id));
}

void RegisterLocaleComponents(Engine::UI::UITemplates& templates, Localization& localization) {
    templates.RegisterComponent(
        "LocalizedText",
        [&localization](Engine::UI::ComponentFields& fields) -> Engine::UI::UITemplates::Build {
            const std::string id = fields.String("id");
            if (!localization.Has(id))
                fields.Fail("id", "no text with the id \"" + id + "\" in the locale tables");
            // The id is captured by value because the builder runs after this function has
            // returned. The localization is only referenced.
            return [&localization, id](Engine::GameObject& object, Engine::UI::UIReferences&) {
                // Looks only at what the element holds at this moment, so its Text must have been
                // added before this builder runs.
                Engine::UI::Text* label = object.FindComponent<Engine::UI::Text>();
                if (label == nullptr)
                    throw std::logic_error("LocalizedText \"" + id + "\" needs a Text on its element");
                object.AddComponent<LocalizedText>(localization, *label, id);
            };
        });
}

}  // namespace Locale
