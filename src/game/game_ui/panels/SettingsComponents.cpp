/*
 * Teaches the template reader to build the settings components, each in three stages. The outer
 * lambda reads and checks the fields of a template and returns a build function that holds them by
 * value. That function adds the component to an object and sets its plain values, then hands Defer
 * a last step that turns the stored paths into component pointers. Readers shared by several
 * components (ReadRolls, MorePage, RegisterRow) keep their field names the same everywhere.
 */
#include "game/game_ui/panels/SettingsComponents.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UITemplates.h"

#include "game/game_ui/panels/CustomToggle.h"
#include "game/game_ui/panels/GameSettingsWindowUI.h"
#include "game/game_ui/panels/LanguageRow.h"
#include "game/game_ui/panels/MotionRow.h"
#include "game/game_ui/panels/SettingsSliderDebugUI.h"
#include "game/game_ui/panels/SettingsSliderUI.h"
#include "game/game_ui/panels/ShowSupportEvent.h"
#include "game/game_ui/panels/ThemePreview.h"
#include "game/game_ui/panels/ThemeRow.h"

namespace GameUI::Panels {

using Engine::UI::ComponentFields;
using Engine::UI::UIReferences;
using Engine::UI::UITemplates;

namespace {

// The roll timing of a sliding panel.
struct Rolls {
    float time;
    float delay;
};

// Reads the two timings with their defaults. With 0.2 and 0.06, four buttons start at 0, 0.06,
// 0.12 and 0.18 seconds, and the last one arrives at 0.38.
Rolls ReadRolls(ComponentFields& fields) {
    const float time = fields.Float("time", 0.2f);
    // Written as a negation so that NaN is reported too: every comparison with NaN is false.
    if (!(time > 0))
        fields.Fail("time", "must be positive");
    // Zero is allowed here, unlike for time: all buttons then roll at once.
    const float delay = fields.Float("delay", 0.06f);
    if (!(delay >= 0))
        fields.Fail("delay", "must not be negative");
    return {time, delay};
}

// The paths of a sliding panel's second page, all optional.
struct MorePage {
    std::string button;
    std::string page;
    std::string backdrop;
    std::string close;
    std::string card;

    static MorePage Read(ComponentFields& fields) {
        // The values fill the members by position, so this order must match the declarations
        // above. All five are strings, and a swapped pair would still compile and bind the wrong
        // element.
        return {fields.Reference("moreButton", {"Button"}, false),
                fields.Reference("morePage", {"CanvasGroup"}, false),
                fields.Reference("moreBackdrop", {"Button"}, false),
                fields.Reference("moreClose", {"Button"}, false),
                fields.Reference("moreCard", {"Image"}, false)};
    }

    // Works on the base class, so both sliding panels share it. It has to be const, because the
    // build lambdas hold their copy of MorePage as a const capture.
    void Bind(SettingsSliderBase& panel, const UIReferences& references) const {
        panel.moreButton = references.GetOptional<Engine::UI::Button>(button);
        panel.morePage = references.GetOptional<Engine::UI::CanvasGroup>(page);
        panel.moreBackdrop = references.GetOptional<Engine::UI::Button>(backdrop);
        panel.moreClose = references.GetOptional<Engine::UI::Button>(close);
        panel.moreCard = references.GetOptional<Engine::UI::Image>(card);
    }
};

// A choice row (SettingsRow): its button and the label that shows the value.
template <typename Row>
void RegisterRow(UITemplates& templates, const char* type) {
    // The type name is passed in because the template parameter gives only the C++ class. Both
    // references are read without the optional flag and are later fetched with Get, so a row is
    // expected to have its button and its label.
    templates.RegisterComponent(type, [](ComponentFields& fields) -> UITemplates::Build {
        const std::string button = fields.Reference("button", {"Button"});
        const std::string value = fields.Reference("value", {"Text"});
        // Copies the path strings, because the build function is returned from the call that read
        // them and cannot rely on that call's locals.
        return [=](Engine::GameObject& object, UIReferences& references) {
            Row* row = object.AddComponent<Row>().get();
            // The row pointer and the paths are captured by value, since the locals of this build
            // call end before a later run of the step; only references is shared.
            references.Defer([=, &references] {
                row->button = references.Get<Engine::UI::Button>(button);
                row->value = references.Get<Engine::UI::Text>(value);
            });
        };
    });
}

}  // namespace

// Each registration below stands alone, so their order does not matter to one another. The string
// given to RegisterComponent is the name that templates use, and renaming it means changing the
// templates as well.
void RegisterSettingsComponents(UITemplates& templates) {
    templates.RegisterComponent("CustomToggle", [](ComponentFields& fields) -> UITemplates::Build {
        using Behaviour = CustomToggle::ToggleBehaviour;
        // A template that leaves the field out gets SpritesSwap. The list ties each accepted
        // spelling to its enum value, so a new behaviour needs an entry here before a template can
        // choose it.
        const Behaviour behaviour = fields.Enum("behaviour", Behaviour::SpritesSwap,
                                                {{"None", Behaviour::None},
                                                 {"SpritesSwap", Behaviour::SpritesSwap},
                                                 {"ToggleGraphic", Behaviour::ToggleGraphic}});
        const std::string on = fields.Sprite("toggleOn");
        const std::string off = fields.Sprite("toggleOff");
        // The false marks a reference that a template may leave out; its partner in the deferred
        // step is GetOptional rather than Get. The two must be changed together.
        const std::string graphic = fields.Reference("graphic", {"Image"}, false);
        const std::string toggler = fields.Reference("toggler", {"Image"}, false);
        const bool inverted = fields.Bool("inverted", false);
        return [=](Engine::GameObject& object, UIReferences& references) {
            CustomToggle* toggle = object.AddComponent<CustomToggle>().get();
            // Plain values need no other element, so they are set right away, while the two images
            // wait for the deferred step.
            toggle->behaviour = behaviour;
            toggle->toggleOn = on;
            toggle->toggleOff = off;
            toggle->inverted = inverted;
            references.Defer([=, &references] {
                toggle->graphic = references.GetOptional<Engine::UI::Image>(graphic);
                toggle->toggler = references.GetOptional<Engine::UI::Image>(toggler);
            });
        };
    });

    // The sliding panel whose own button is the consent withdrawal. The four references here are
    // required, while everything belonging to the second page is optional.
    templates.RegisterComponent("SettingsSliderUI", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string sound = fields.Reference("soundButton", {"CustomToggle"});
        const std::string vibration = fields.Reference("vibrationButton", {"CustomToggle"});
        const std::string withdraw = fields.Reference("withdrawConsent", {"Button"});
        const std::string background = fields.Reference("background", {"Button"});
        const Rolls rolls = ReadRolls(fields);
        const MorePage more = MorePage::Read(fields);
        return [=](Engine::GameObject& object, UIReferences& references) {
            SettingsSliderUI* panel = object.AddComponent<SettingsSliderUI>().get();
            panel->time = rolls.time;
            panel->delay = rolls.delay;
            // The whole MorePage is captured by copy along with the four paths, and its Bind fills
            // in the second page's pointers after the panel's own.
            references.Defer([=, &references] {
                panel->soundButton = references.Get<CustomToggle>(sound);
                panel->vibrationButton = references.Get<CustomToggle>(vibration);
                panel->withdrawConsent = references.Get<Engine::UI::Button>(withdraw);
                panel->background = references.Get<Engine::UI::Button>(background);
                more.Bind(*panel, references);
            });
        };
    });

    // Same fields as SettingsSliderUI except that debugButton takes the place of withdrawConsent.
    // A field added to one of the two panels has to be repeated in the other, unless it goes into
    // ReadRolls or MorePage.
    templates.RegisterComponent("SettingsSliderDebugUI", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string sound = fields.Reference("soundButton", {"CustomToggle"});
        const std::string vibration = fields.Reference("vibrationButton", {"CustomToggle"});
        const std::string debug = fields.Reference("debugButton", {"Button"});
        const std::string background = fields.Reference("background", {"Button"});
        const Rolls rolls = ReadRolls(fields);
        const MorePage more = MorePage::Read(fields);
        return [=](Engine::GameObject& object, UIReferences& references) {
            SettingsSliderDebugUI* panel = object.AddComponent<SettingsSliderDebugUI>().get();
            panel->time = rolls.time;
            panel->delay = rolls.delay;
            references.Defer([=, &references] {
                panel->soundButton = references.Get<CustomToggle>(sound);
                panel->vibrationButton = references.Get<CustomToggle>(vibration);
                panel->debugButton = references.Get<Engine::UI::Button>(debug);
                panel->background = references.Get<Engine::UI::Button>(background);
                more.Bind(*panel, references);
            });
        };
    });

    // This window reads no roll timings and no second page. Its sound and vibration references
    // name plain Buttons, not the CustomToggle that the sliding panels ask for.
    templates.RegisterComponent("GameSettingsWindowUI", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string close = fields.Reference("closeButton", {"Button"});
        const std::string sound = fields.Reference("soundButton", {"Button"});
        const std::string vibration = fields.Reference("vibrationButton", {"Button"});
        const std::string background = fields.Reference("background", {"Button"});
        const std::string card = fields.Reference("card", {"Image"}, false);
        const std::string withdraw = fields.Reference("withdrawConsent", {"Button"}, false);
        const float withdrawRowHeight = fields.Float("withdrawRowHeight", 0);
        // Zero, the default, passes; a negative height or NaN is reported.
        if (!(withdrawRowHeight >= 0))
            fields.Fail("withdrawRowHeight", "must not be negative");
        return [=](Engine::GameObject& object, UIReferences& references) {
            GameSettingsWindowUI* panel = object.AddComponent<GameSettingsWindowUI>().get();
            panel->withdrawRowHeight = withdrawRowHeight;
            references.Defer([=, &references] {
                panel->closeButton = references.Get<Engine::UI::Button>(close);
                panel->soundButton = references.Get<Engine::UI::Button>(sound);
                panel->vibrationButton = references.Get<Engine::UI::Button>(vibration);
                panel->background = references.Get<Engine::UI::Button>(background);
                panel->card = references.GetOptional<Engine::UI::Image>(card);
                panel->withdrawConsent = references.GetOptional<Engine::UI::Button>(withdraw);
            });
        };
    });

    // The template argument and the string must name the same row: nothing checks one against the
    // other.
    RegisterRow<LanguageRow>(templates, "LanguageRow");
    RegisterRow<MotionRow>(templates, "MotionRow");
    RegisterRow<ThemeRow>(templates, "ThemeRow");

    // On a button (or given one): the button opens the support page.
    templates.RegisterComponent("ShowSupportEvent", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string button = fields.Reference("button", {"Button"}, false);
        return [=](Engine::GameObject& object, UIReferences& references) {
            ShowSupportEvent* support = object.AddComponent<ShowSupportEvent>().get();
            // A pointer is kept because capturing the object by value in the next lambda would
            // copy the GameObject instead of referring to it.
            Engine::GameObject* owner = &object;
            references.Defer([=, &references] {
                // An empty path means that the template named no button, so the one on the
                // component's own object is used.
                support->button = button.empty() ? owner->FindComponent<Engine::UI::Button>()
                                                 : references.Get<Engine::UI::Button>(button);
            });
        };
    });

    // The particles are required and the icon is optional, so code that uses the preview has to
    // allow for a null icon.
    templates.RegisterComponent("ThemePreview", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string particles = fields.Reference("particles", {"UIParticles"});
        const std::string icon = fields.Reference("icon", {"Image"}, false);
        return [=](Engine::GameObject& object, UIReferences& references) {
            ThemePreview* preview = object.AddComponent<ThemePreview>().get();
            references.Defer([=, &references] {
                preview->particles = references.Get<Engine::UI::UIParticles>(particles);
                preview->icon = references.GetOptional<Engine::UI::Image>(icon);
            });
        };
    });
}

}  // namespace GameUI::Panels
