/*
 * Registers the game's own UI components with the template system, so that templates can attach
 * them by name. Each registration is a parser that reads and checks the component's fields, then
 * returns a builder that keeps the parsed values. The builder adds the component to an object,
 * sets plain values at once and hands the lookups of other objects to references.Defer. A
 * component therefore has its plain values as soon as its builder returns, but its links to other
 * objects only after the deferred step has run.
 */
#include "game/game_ui/PanelComponents.h"

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITemplates.h"

#include "game/game_ui/SafeArea.h"
#include "game/game_ui/UIFlippable.h"
#include "game/game_ui/panels/AdCard.h"
#include "game/game_ui/panels/DebugWindowToggle.h"
#include "game/game_ui/panels/LevelUI.h"
#include "game/game_ui/panels/LoadingScreen.h"
#include "game/game_ui/panels/NetworkPrompt.h"
#include "game/game_ui/panels/PrimaryButton.h"
#include "game/game_ui/panels/RateUsUI.h"
#include "game/game_ui/panels/RewardedPrompt.h"
#include "game/game_ui/panels/SkipButton.h"
#include "game/game_ui/panels/StageBar.h"
#include "game/game_ui/panels/StageBarNode.h"
#include "game/game_ui/panels/TutorialUI.h"

namespace GameUI {

using Engine::UI::ComponentFields;
using Engine::UI::UIReferences;
using Engine::UI::UITemplates;

// The component names and field names below are the contract with the template data: renaming one
// here means renaming it in each template that uses it. A new panel member needs three matching
// edits, namely the field read in the parser, the captured name, and the assignment in the
// deferred step.
void RegisterPanelComponents(UITemplates& templates) {
    templates.RegisterComponent("LevelUI", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string text = fields.Reference("levelText", {"Text"});
        const std::string settings = fields.Reference("settingsButton", {"Button"});
        const std::string restart = fields.Reference("restartButton", {"Button"});
        // These three fields pass false and are fetched with GetOptional further down, while the
        // required ones pair the default with Get. Keep both halves in step when a field changes
        // between required and optional.
        const std::string undo = fields.Reference("undoButton", {"Button"}, false);
        const std::string hint = fields.Reference("hintButton", {"Button"}, false);
        const std::string hintMessage = fields.Reference("hintMessage", {"Text"}, false);
        // Copies the names into the builder, because the parser's locals and its fields argument
        // are out of reach once it has returned.
        return [=](Engine::GameObject& object, UIReferences& references) {
            // A plain pointer is enough for the deferred step to fill in the members, but the
            // component must still exist when that step runs.
            Panels::LevelUI* panel = object.AddComponent<Panels::LevelUI>().get();
            // Names and panel pointer are copied, but references is captured by reference, so this
            // step must run while that same UIReferences object is alive. Capturing it by value
            // would look things up in a copy.
            references.Defer([=, &references] {
                panel->levelText = references.Get<Engine::UI::Text>(text);
                panel->settingsButton = references.Get<Engine::UI::Button>(settings);
                panel->restartButton = references.Get<Engine::UI::Button>(restart);
                panel->undoButton = references.GetOptional<Engine::UI::Button>(undo);
                panel->hintButton = references.GetOptional<Engine::UI::Button>(hint);
                panel->hintMessage = references.GetOptional<Engine::UI::Text>(hintMessage);
            });
        };
    });

    templates.RegisterComponent("TutorialUI", [](ComponentFields& fields) -> UITemplates::Build {
        // No component kind is listed for the holder or for the two positions below; the deferred
        // step asks for each one's RectTransform.
        const std::string holder = fields.Reference("tutorialHolder");
        const std::string finger = fields.Reference("finger", {"Image"});
        const std::string trail = fields.Reference("trail", {"Image"});
        const float duration = fields.Float("duration", 1.2f);
        // The negated form also rejects NaN, for which each ordered comparison is false; a test
        // for duration <= 0 would let it through. Zero is refused too.
        if (!(duration > 0))
            fields.Fail("duration", "must be positive");
        const std::string horizontal = fields.Reference("horizontalPosition");
        const std::string vertical = fields.Reference("verticalPosition");
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::TutorialUI* panel = object.AddComponent<Panels::TutorialUI>().get();
            // Plain data depends on no other object, so it is set right away instead of in the
            // deferred step.
            panel->duration = duration;
            references.Defer([=, &references] {
                panel->tutorialHolder = references.Get<Engine::UI::RectTransform>(holder);
                panel->finger = references.Get<Engine::UI::Image>(finger);
                panel->trail = references.Get<Engine::UI::Image>(trail);
                panel->horizontalPosition = references.Get<Engine::UI::RectTransform>(horizontal);
                panel->verticalPosition = references.Get<Engine::UI::RectTransform>(vertical);
            });
        };
    });

    templates.RegisterComponent("StageBar", [](ComponentFields& fields) -> UITemplates::Build {
        // Only the template's name is read and passed on; no node is built here, that is left to
        // the bar.
        const std::string node = fields.TemplateName("nodeTemplate");
        const float ppu = fields.Float("ppu", 180);
        // Zero, negative values and NaN all fail this test, so a scale used as a divisor or a
        // factor cannot be degenerate.
        if (!(ppu > 0))
            fields.Fail("ppu", "must be positive");
        const std::string player = fields.Reference("player", {"Image"});
        const std::string area = fields.Reference("mazeArea");
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::StageBar* bar = object.AddComponent<Panels::StageBar>().get();
            bar->nodeTemplate = node;
            bar->ppu = ppu;
            references.Defer([=, &references] {
                bar->player = references.Get<Engine::UI::Image>(player);
                bar->mazeArea = references.Get<Engine::UI::RectTransform>(area);
            });
        };
    });

    templates.RegisterComponent("StageBarNode", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string image = fields.Reference("image", {"Image"});
        // The dot may be left out of a node while the image may not, so code using the component
        // must allow for a node without a dot.
        const std::string dot = fields.Reference("dot", {"Image"}, false);
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::StageBarNode* node = object.AddComponent<Panels::StageBarNode>().get();
            references.Defer([=, &references] {
                node->image = references.Get<Engine::UI::Image>(image);
                node->dot = references.GetOptional<Engine::UI::Image>(dot);
            });
        };
    });

    templates.RegisterComponent("LoadingScreen", [](ComponentFields& fields) -> UITemplates::Build {
        const float minLoadingTime = fields.Float("minLoadingTime", 1.5f);
        const std::string player = fields.Reference("player", {"Image"});
        const std::vector<std::string> points = fields.ReferenceList("waypoints");
        const std::vector<std::string> blobs = fields.ReferenceList("blobs", {"Image"});
        const std::vector<std::string> fillers = fields.ReferenceList("fillers", {"Image"});
        // Two points make the shortest path, a single segment; one point or none would leave
        // nothing to move along.
        if (points.size() < 2)
            fields.Fail("waypoints", "a path needs at least two waypoints");
        // Adding one on the left avoids subtracting from an unsigned size, which would wrap for an
        // empty waypoint list. For example, 4 waypoints need 3 fillers, as 3 + 1 equals 4.
        if (fillers.size() + 1 != points.size())
            fields.Fail("fillers", "expected one filler per segment (one less than the waypoints)");
        // "blobs" pairs with "waypoints" by position; "" marks a waypoint without one.
        if (!blobs.empty() && blobs.size() != points.size())
            fields.Fail("blobs", "expected one entry per waypoint");
        // The three lists are copied whole into the builder and again into the deferred step, so
        // neither depends on the parser's vectors.
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::LoadingScreen* screen = object.AddComponent<Panels::LoadingScreen>().get();
            screen->minLoadingTime = minLoadingTime;
            references.Defer([=, &references] {
                screen->player = references.Get<Engine::UI::Image>(player);
                // Waypoints are appended in template order, which fixes the order of the path.
                // Appending also means that running this step twice on one screen would double the
                // list.
                for (std::size_t i = 0; i < points.size(); ++i) {
                    Panels::LoadingScreen::Waypoint waypoint;
                    waypoint.point = references.Get<Engine::UI::RectTransform>(points[i]);
                    // An empty list means that no waypoint has a blob, so indexing must be
                    // skipped. Otherwise blobs[i] relies on the equal sizes checked in the parser:
                    // with 3 waypoints, entries 0 to 2 are read. GetOptional is used because
                    // single entries may be blank.
                    if (!blobs.empty())
                        waypoint.blob = references.GetOptional<Engine::UI::Image>(blobs[i]);
                    screen->waypoints.push_back(waypoint);
                }
                // Keeps the template's order, so that filler i stands for the segment between
                // waypoints i and i + 1.
                for (const std::string& filler : fillers)
                    screen->fillers.push_back(references.Get<Engine::UI::Image>(filler));
            });
        };
    });

    // Each reference of this panel is required, and no plain values are set, so the component has
    // nothing from its template until the deferred step has run.
    templates.RegisterComponent("RewardedPrompt", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string preview = fields.Reference("previewHolder");
        const std::string icon = fields.Reference("icon", {"Image"});
        const std::string reward = fields.Reference("rewardButton", {"Button"});
        const std::string close = fields.Reference("closeButton", {"Button"});
        const std::string adIcon = fields.Reference("adIcon", {"Image"});
        const std::string tap = fields.Reference("tapToPlay", {"Text"});
        const std::string dimmer = fields.Reference("dimmer", {"Image"});
        const std::string header = fields.Reference("headerHolder");
        const std::string headerText = fields.Reference("headerText", {"Text"});
        const std::string tape = fields.Reference("tapeHolder");
        const std::string themeName = fields.Reference("themeName", {"Text"});
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::RewardedPrompt* panel = object.AddComponent<Panels::RewardedPrompt>().get();
            references.Defer([=, &references] {
                // The holders are fetched as RectTransform, the part that carries position and
                // size, while the visible parts are fetched as the Image, Button or Text they were
                // declared to be.
                panel->previewHolder = references.Get<Engine::UI::RectTransform>(preview);
                panel->icon = references.Get<Engine::UI::Image>(icon);
                panel->rewardButton = references.Get<Engine::UI::Button>(reward);
                panel->closeButton = references.Get<Engine::UI::Button>(close);
                panel->adIcon = references.Get<Engine::UI::Image>(adIcon);
                panel->tapToPlay = references.Get<Engine::UI::Text>(tap);
                panel->dimmer = references.Get<Engine::UI::Image>(dimmer);
                panel->headerHolder = references.Get<Engine::UI::RectTransform>(header);
                panel->headerText = references.Get<Engine::UI::Text>(headerText);
                panel->tapeHolder = references.Get<Engine::UI::RectTransform>(tape);
                panel->themeName = references.Get<Engine::UI::Text>(themeName);
            });
        };
    });

    // The four parts are separate required references, so the button's background, icon and text
    // may sit on different objects in the template.
    templates.RegisterComponent("SkipButton", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string button = fields.Reference("button", {"Button"});
        const std::string background = fields.Reference("background", {"Image"});
        const std::string icon = fields.Reference("icon", {"Image"});
        const std::string text = fields.Reference("text", {"Text"});
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::SkipButton* panel = object.AddComponent<Panels::SkipButton>().get();
            // The kind named in the parser and the type asked for here have to agree; changing a
            // member from Image to Text, say, means editing both places.
            references.Defer([=, &references] {
                panel->button = references.Get<Engine::UI::Button>(button);
                panel->background = references.Get<Engine::UI::Image>(background);
                panel->icon = references.Get<Engine::UI::Image>(icon);
                panel->text = references.Get<Engine::UI::Text>(text);
            });
        };
    });

    templates.RegisterComponent("AdCard", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string card = fields.Reference("card");
        const std::string kind = fields.Reference("kindText", {"Text"});
        const std::string countdown = fields.Reference("countdownText", {"Text"});
        const std::string close = fields.Reference("closeButton", {"Button"});
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::AdCard* panel = object.AddComponent<Panels::AdCard>().get();
            references.Defer([=, &references] {
                // Takes the object itself and not one of its components, which is why the field
                // lists no kind. The panel keeps only its address, so it must not use the card
                // after that object is destroyed.
                panel->card = &references.Object(card);
                panel->kindText = references.Get<Engine::UI::Text>(kind);
                panel->countdownText = references.Get<Engine::UI::Text>(countdown);
                panel->closeButton = references.Get<Engine::UI::Button>(close);
            });
        };
    });

    templates.RegisterComponent("NetworkPrompt", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string retry = fields.Reference("retryButton", {"Button"});
        const std::string dimmer = fields.Reference("dimmer", {"Image"});
        const std::string noInternet = fields.Reference("noInternetText", {"Text"});
        const std::string description = fields.Reference("description", {"Text"});
        const std::string background = fields.Reference("background", {"Image"});
        // The three status fields name whole objects with no component kind, unlike the texts and
        // images above them.
        const std::string off = fields.Reference("statusOff");
        const std::string loading = fields.Reference("statusLoading");
        const std::string mark = fields.Reference("statusLoadingMark");
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::NetworkPrompt* prompt = object.AddComponent<Panels::NetworkPrompt>().get();
            references.Defer([=, &references] {
                prompt->retryButton = references.Get<Engine::UI::Button>(retry);
                prompt->dimmer = references.Get<Engine::UI::Image>(dimmer);
                prompt->noInternetText = references.Get<Engine::UI::Text>(noInternet);
                prompt->description = references.Get<Engine::UI::Text>(description);
                prompt->background = references.Get<Engine::UI::Image>(background);
                // Holding the objects lets the prompt act on each status part as a whole, whatever
                // components it is made of.
                prompt->statusOff = &references.Object(off);
                prompt->statusLoading = &references.Object(loading);
                prompt->statusLoadingMark = &references.Object(mark);
            });
        };
    });

    templates.RegisterComponent("RateUsUI", [](ComponentFields& fields) -> UITemplates::Build {
        // The star sprites are kept as strings and given to the panel at once, since they name
        // assets and not objects of the template.
        const std::string on = fields.Sprite("activatedStar", "", false);
        const std::string off = fields.Sprite("deactivatedStar", "", false);
        const std::string close = fields.Reference("closeButton", {"Button"});
        const std::string rate = fields.Reference("rateButton", {"Button"});
        const std::vector<std::string> stars = fields.ReferenceList("stars", {"Button"});
        // The number of stars comes from the template, with one as the minimum; nothing here caps
        // it, so code that turns a star into a rating must agree with the template on the count.
        if (stars.empty())
            fields.Fail("stars", "expected at least one star");
        const float starDelay = fields.Float("starDelay", 0.08f);
        // Zero is allowed here, unlike the tutorial's duration, and gives no delay between stars.
        // NaN still fails, as the comparison is negated.
        if (!(starDelay >= 0))
            fields.Fail("starDelay", "must not be negative");
        const std::string dimmer = fields.Reference("dimmer", {"Image"});
        // Neither of these two lists is checked for being empty, so a template may list no parts
        // and the loops below then add nothing.
        const std::vector<std::string> scaleIn = fields.ReferenceList("scaleIn");
        const std::vector<std::string> fadeIn = fields.ReferenceList("fadeIn", {"Graphic"});
        return [=](Engine::GameObject& object, UIReferences& references) {
            Panels::RateUsUI* panel = object.AddComponent<Panels::RateUsUI>().get();
            panel->activatedStar = on;
            panel->deactivatedStar = off;
            panel->starDelay = starDelay;
            references.Defer([=, &references] {
                panel->closeButton = references.Get<Engine::UI::Button>(close);
                panel->rateButton = references.Get<Engine::UI::Button>(rate);
                // The order in the template becomes the index order in the panel: the first name
                // listed is stars[0].
                for (const std::string& star : stars)
                    panel->stars.push_back(references.Get<Engine::UI::Button>(star));
                panel->dimmer = references.Get<Engine::UI::Image>(dimmer);
                // Parts to scale are stored as objects, while parts to fade are stored as Graphic
                // components, matching the kind that the parser asks for.
                for (const std::string& part : scaleIn)
                    panel->scaleIn.push_back(&references.Object(part));
                for (const std::string& part : fadeIn)
                    panel->fadeIn.push_back(references.Get<Engine::UI::Graphic>(part));
            });
        };
    });

    // With no fields to read and no other object to link, the parser ignores its argument and the
    // builder captures nothing and defers nothing.
    templates.RegisterComponent("PrimaryButton", [](ComponentFields&) -> UITemplates::Build {
        return
            [](Engine::GameObject& object, UIReferences&) { object.AddComponent<Panels::PrimaryButton>(); };
    });

    // SafeArea lives in GameUI itself and not in Panels, hence the unqualified type; it takes no
    // settings from the template.
    templates.RegisterComponent("SafeArea", [](ComponentFields&) -> UITemplates::Build {
        return [](Engine::GameObject& object, UIReferences&) { object.AddComponent<SafeArea>(); };
    });

    // Attaching the component is all that the template decides here; the toggle gets no values or
    // references from this builder.
    templates.RegisterComponent("DebugWindowToggle", [](ComponentFields&) -> UITemplates::Build {
        return [](Engine::GameObject& object, UIReferences&) {
            object.AddComponent<Panels::DebugWindowToggle>();
        };
    });

    // Both flags default to false, so a template has to name at least one axis for the component
    // to have a flag set.
    templates.RegisterComponent("UIFlippable", [](ComponentFields& fields) -> UITemplates::Build {
        const bool horizontal = fields.Bool("horizontal", false);
        const bool vertical = fields.Bool("vertical", false);
        return [=](Engine::GameObject& object, UIReferences&) {
            // The returned handle is used directly because both flags are set before the builder
            // returns; no deferred step needs a pointer afterwards.
            auto flippable = object.AddComponent<UIFlippable>();
            flippable->horizontal = horizontal;
            flippable->vertical = vertical;
        };
    });
}

}  // namespace GameUI
