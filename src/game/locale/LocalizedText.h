#pragma once
// A text label whose words come from the locale tables: a UI template names the id, e.g.
//   {"type": "Text", "fontSize": 90}, {"type": "LocalizedText", "id": "settings.sound"}
// on the same element, and the label shows that id's text in the current locale, changing with it.
// Registered with the template reader, which refuses an id the English table lacks.

#include <cstddef>
#include <string>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
class UITemplates;
}  // namespace Engine::UI

namespace Locale {

class Localization;

class LocalizedText : public Engine::Component {
public:
    // The label takes the id's text when the component wakes and whenever the locale changes.
    LocalizedText(Localization& localization, Engine::UI::Text& label, std::string id);
    const std::string& Id() const { return _id; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    Localization* _localization;
    Engine::UI::Text* _label;
    std::string _id;
    std::size_t _subscription = 0;
};

// Adds the "LocalizedText" component to the reader; the localization must outlive every panel made.
void RegisterLocaleComponents(Engine::UI::UITemplates& templates, Localization& localization);

}  // namespace Locale
