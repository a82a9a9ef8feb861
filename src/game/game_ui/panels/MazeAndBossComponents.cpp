/*
 * Teaches the UI template reader how to build the maze bars, icons and boss panels. Each
 * registration works in stages: the outer function reads and checks the fields, and the build
 * function it returns adds the component to an object and copies plain values in. Every
 * registration except Maze's then defers a last step that turns reference names into pointers.
 * Values pass between the stages by copy, so a build doesn't depend on the ComponentFields it was
 * read from, while the deferred step holds the UIReferences by address and needs it alive until it
 * has run.
 */
#include "game/game_ui/panels/MazeAndBossComponents.h"

#include <optional>
#include <string>
#include <type_traits>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UITemplates.h"

#include "game/game_ui/panels/Icon.h"
#include "game/game_ui/panels/boss/BossBeginUI.h"
#include "game/game_ui/panels/boss/BossEndUI.h"
#include "game/game_ui/panels/boss/BossLogo.h"
#include "game/game_ui/panels/boss/BossUI.h"
#include "game/game_ui/panels/progress_bars/BossProgressBar.h"
#include "game/game_ui/panels/progress_bars/Maze.h"
#include "game/game_ui/panels/progress_bars/PlayerMazeIcon.h"
#include "game/game_ui/panels/progress_bars/ProgressBar.h"

namespace GameUI::Panels {

using Engine::UI::ComponentFields;
using Engine::UI::UIReferences;
using Engine::UI::UITemplates;

namespace {

// The members every maze bar reads.
struct BarFields {
    // References stay as names here and become pointers in Bind. Members are initialised in this
    // declaration order, whatever order the constructor's list uses.
    std::string playerHolder, mazeArea, main;
    float ppu = 120, scrollAfter = 0.5f;

    explicit BarFields(ComponentFields& fields)
        : playerHolder(fields.Reference("playerHolder")),
          mazeArea(fields.Reference("mazeArea")),
          main(fields.Reference("main", {"Maze"})),
          ppu(fields.Float("ppu", 120)),
          scrollAfter(fields.Float("scrollAfter", 0.5f)) {
        // Written as a negation so that NaN, which fails every comparison, is rejected along with
        // zero and negative values.
        if (!(ppu > 0))
            fields.Fail("ppu", "must be positive");
        // Both ends are excluded: 0 and 1 fail, the default 0.5 passes.
        if (!(scrollAfter > 0 && scrollAfter < 1))
            fields.Fail("scrollAfter", "must lie between 0 and 1");
    }
    // Call it from a deferred step, because it looks up other elements. It must stay const: the
    // build lambdas hold their BarFields copy as a constant.
    void Bind(ProgressBarBase& bar, UIReferences& references) const {
        bar.ppu = ppu;
        bar.scrollAfter = scrollAfter;
        bar.playerHolder = references.Get<Engine::UI::RectTransform>(playerHolder);
        bar.mazeArea = references.Get<Engine::UI::RectTransform>(mazeArea);
        bar.main = references.Get<Maze>(main);
    }
};

// Serves all three player icons. The flags choose which fields are read and T chooses which
// members are assigned, so the two must agree: the pirate type with pirate = false would compile,
// yet get angle 0 and linear easing whatever its template says.
template <typename T>
UITemplates::Reader PlayerIconReader(bool pirate, bool trailed) {
    return [pirate, trailed](ComponentFields& fields) -> UITemplates::Build {
        const bool colorable = fields.Bool("colorable", true);
        const std::string frame = fields.Reference("frame", {"Image"});
        const float angle = pirate ? fields.Float("angle", 90) : 0.0f;
        Engine::Ease ease = Engine::Ease::Linear;
        if (pirate) {
            // An unknown easing name comes back as an empty optional. The dereference below relies
            // on Fail not returning.
            const std::optional<Engine::Ease> parsed =
                Engine::Easing::TryParse(fields.String("ease", "OutBack"));
            if (!parsed)
                fields.Fail("ease", "is not an easing name");
            ease = *parsed;
        }
        // Stays empty for icons without a trail, whose build drops the branch that would look it
        // up.
        const std::string trail = trailed ? fields.Reference("trail") : std::string();
        return [=](Engine::GameObject& object, UIReferences& references) {
            T* icon = object.AddComponent<T>().get();
            icon->colorable = colorable;
            // The branch is discarded at compile time for other types, so they need no angle or
            // ease member. An ordinary if would not compile for them.
            if constexpr (std::is_same_v<T, PiratePlayerMazeIcon>) {
                icon->angle = angle;
                icon->ease = ease;
            }
            // The icon is captured as a raw, non-owning pointer, so the component must still exist
            // when this step runs.
            references.Defer([=, &references] {
                icon->frame = references.Get<Engine::UI::Image>(frame);
                // A trail is a whole object rather than a component on it, hence Object and an
                // address instead of Get.
                if constexpr (std::is_same_v<T, TrailedPlayerMazeIcon>)
                    icon->trail = &references.Object(trail);
            });
        };
    };
}

}  // namespace

// The strings registered here are the names that templates use, so renaming one means changing the
// templates that mention it. The same holds for the field names read inside each registration.
void RegisterMazeAndBossComponents(UITemplates& templates) {
    // Maze refers to no other element, so its build finishes at once with no deferred step. The
    // colour falls back to white.
    templates.RegisterComponent("Maze",
                                [](ComponentFields& fields) -> UITemplates::Build {
                                    const Engine::Color color = fields.Color("color", Engine::Color::White());
                                    return [=](Engine::GameObject& object, UIReferences&) {
                                        object.AddComponent<Maze>()->SetColor(color);
                                    };
                                },
                                {"Graphic"});

    // The shared bar fields are read and checked first, then the one field this bar adds. Both
    // lambdas keep their own copy of them, so running the build again for another object starts
    // from the same values.
    templates.RegisterComponent("ProgressBar", [](ComponentFields& fields) -> UITemplates::Build {
        const BarFields bar(fields);
        const std::string icon = fields.Reference("iconTransform");
        return [=](Engine::GameObject& object, UIReferences& references) {
            ProgressBar* panel = object.AddComponent<ProgressBar>().get();
            references.Defer([=, &references] {
                bar.Bind(*panel, references);
                panel->iconTransform = references.Get<Engine::UI::RectTransform>(icon);
            });
        };
    });

    templates.RegisterComponent("BossProgressBar", [](ComponentFields& fields) -> UITemplates::Build {
        const BarFields bar(fields);
        const std::string particles = fields.Reference("particlesHolder");
        const float perWidth = fields.Float("scalePerWidth", 1);
        const float perThickness = fields.Float("scalePerThickness", 0.2f);
        return [=](Engine::GameObject& object, UIReferences& references) {
            BossProgressBar* panel = object.AddComponent<BossProgressBar>().get();
            // Plain numbers need no lookup and are set during the build; the holder and the shared
            // bar members wait for the deferred step.
            panel->scalePerWidth = perWidth;
            panel->scalePerThickness = perThickness;
            references.Defer([=, &references] {
                bar.Bind(*panel, references);
                panel->particlesHolder = references.Get<Engine::UI::RectTransform>(particles);
            });
        };
    });

    // The effect and the level text may be left out: they are read with a final false and resolved
    // with GetOptional. Keep each pair in step, since a field made optional on one side must be
    // made optional on the other.
    templates.RegisterComponent("BossUI", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string dimmer = fields.Reference("dimmer", {"Image"});
        const std::string effect = fields.Reference("feedbackEffect", {"UIParticles"}, false);
        const std::string logoPlace = fields.Reference("logoInGamePosition");
        const std::string holder = fields.Reference("uiHolder");
        const std::string hud = fields.Reference("hud");
        const std::string banner = fields.Reference("banner", {"Image"});
        const std::string levelText = fields.Reference("bossLevelText", {"Text"}, false);
        const std::string iconHolder = fields.Reference("bannerIconHolder");
        const float dimmerAlpha = fields.Float("dimmerAlpha", 0.7f);
        // The begin and end panels are kept as template names, not references, so BossUI receives
        // strings and nothing is looked up for them here.
        const std::string begin = fields.TemplateName("bossBeginUI");
        const std::string end = fields.TemplateName("bossEndUI");
        return [=](Engine::GameObject& object, UIReferences& references) {
            BossUI* panel = object.AddComponent<BossUI>().get();
            panel->dimmerAlpha = dimmerAlpha;
            panel->bossBeginUI = begin;
            panel->bossEndUI = end;
            references.Defer([=, &references] {
                panel->dimmer = references.Get<Engine::UI::Image>(dimmer);
                panel->feedbackEffect = references.GetOptional<Engine::UI::UIParticles>(effect);
                panel->logoInGamePosition = references.Get<Engine::UI::RectTransform>(logoPlace);
                panel->uiHolder = references.Get<Engine::UI::RectTransform>(holder);
                panel->hud = &references.Object(hud);
                panel->banner = references.Get<Engine::UI::Image>(banner);
                panel->bossLevelText = references.GetOptional<Engine::UI::Text>(levelText);
                panel->bannerIconHolder = references.Get<Engine::UI::RectTransform>(iconHolder);
            });
        };
    });

    // Each field is a reference read without the optional flag, so the build only adds the
    // component and the deferred step fills in all six members.
    templates.RegisterComponent("BossBeginUI", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string rank = fields.Reference("bossRankHolder");
        const std::string logo = fields.Reference("levelLogoHolder");
        const std::string banner = fields.Reference("banner", {"Image"});
        const std::string description = fields.Reference("bossDescription", {"Text"});
        const std::string tap = fields.Reference("tapToStart", {"Text"});
        const std::string levelText = fields.Reference("bossLevelText", {"Text"});
        return [=](Engine::GameObject& object, UIReferences& references) {
            BossBeginUI* panel = object.AddComponent<BossBeginUI>().get();
            references.Defer([=, &references] {
                panel->bossRankHolder = references.Get<Engine::UI::RectTransform>(rank);
                panel->levelLogoHolder = references.Get<Engine::UI::RectTransform>(logo);
                panel->banner = references.Get<Engine::UI::Image>(banner);
                panel->bossDescription = references.Get<Engine::UI::Text>(description);
                panel->tapToStart = references.Get<Engine::UI::Text>(tap);
                panel->bossLevelText = references.Get<Engine::UI::Text>(levelText);
            });
        };
    });

    templates.RegisterComponent("BossEndUI", [](ComponentFields& fields) -> UITemplates::Build {
        // The empty type list goes with the later Object call, which asks for no particular
        // component; the false makes the field optional.
        const std::string effect = fields.Reference("effect", {}, false);
        const std::string rank = fields.Reference("bossRankHolder");
        const std::string logo = fields.Reference("logoHolder");
        return [=](Engine::GameObject& object, UIReferences& references) {
            BossEndUI* panel = object.AddComponent<BossEndUI>().get();
            references.Defer([=, &references] {
                // Object yields a reference and so cannot express "none". The empty name is tested
                // first and becomes a null pointer.
                panel->effect = effect.empty() ? nullptr : &references.Object(effect);
                panel->bossRankHolder = references.Get<Engine::UI::RectTransform>(rank);
                panel->logoHolder = references.Get<Engine::UI::RectTransform>(logo);
            });
        };
    });

    templates.RegisterComponent("BossLogo", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string frame = fields.Reference("frame", {"Image"});
        const std::string text = fields.Reference("text", {"Text"}, false);
        std::vector<std::string> sprites;
        // Find gives a null pointer for an absent field, which leads to the "missing" failure
        // below instead of the message about a wrong type.
        if (const nlohmann::json* list = fields.Find("sprites")) {
            // The array check matters because the JSON library iterates a bare string as one
            // element, which would then pass the string test in the loop. An empty list is refused
            // too.
            if (!list->is_array() || list->empty())
                fields.Fail("sprites", "must be a non-empty list of sprite names");
            for (const nlohmann::json& sprite : *list) {
                // Tested before the conversion, which would otherwise throw the library's own type
                // error. A list such as ["a", 3] fails at its second element with the field's name
                // in the message.
                if (!sprite.is_string())
                    fields.Fail("sprites", "must be a list of sprite names");
                sprites.push_back(sprite.get<std::string>());
            }
        } else {
            fields.Fail("sprites", "missing");
        }
        const std::vector<std::string> images = fields.ReferenceList("additionalImages", {"Image"});
        std::vector<std::string> extra;
        // Unlike sprites, this list may be absent or empty; both leave extra empty.
        if (const nlohmann::json* list = fields.Find("additionalSprites")) {
            if (!list->is_array())
                fields.Fail("additionalSprites", "must be a list of sprite names");
            for (const nlohmann::json& sprite : *list) {
                if (!sprite.is_string())
                    fields.Fail("additionalSprites", "must be a list of sprite names");
                extra.push_back(sprite.get<std::string>());
            }
        }
        return [=](Engine::GameObject& object, UIReferences& references) {
            BossLogo* logo = object.AddComponent<BossLogo>().get();
            logo->sprites = sprites;
            logo->additionalSprites = extra;
            references.Defer([=, &references] {
                logo->frame = references.Get<Engine::UI::Image>(frame);
                logo->text = references.GetOptional<Engine::UI::Text>(text);
                // Appends in the order of the template's list, so an image's index in the
                // component equals its index there.
                for (const std::string& image : images)
                    logo->additionalImages.push_back(references.Get<Engine::UI::Image>(image));
            });
        };
    });

    // The flags are pirate, then trailed: the plain icon reads neither extra, the pirate one reads
    // angle and ease, and the trailed one reads trail.
    templates.RegisterComponent("PlayerMazeIcon", PlayerIconReader<PlayerMazeIcon>(false, false));
    templates.RegisterComponent("PiratePlayerMazeIcon", PlayerIconReader<PiratePlayerMazeIcon>(true, false));
    templates.RegisterComponent("TrailedPlayerMazeIcon",
                                PlayerIconReader<TrailedPlayerMazeIcon>(false, true));

    // Both sprites are stored by name during the build, leaving the frame image as the one
    // deferred lookup.
    templates.RegisterComponent("Icon", [](ComponentFields& fields) -> UITemplates::Build {
        const std::string frame = fields.Reference("frame", {"Image"});
        const std::string notColored = fields.Sprite("notColored");
        const std::string colored = fields.Sprite("colored");
        return [=](Engine::GameObject& object, UIReferences& references) {
            Icon* icon = object.AddComponent<Icon>().get();
            icon->notColored = notColored;
            icon->colored = colored;
            references.Defer([=, &references] { icon->frame = references.Get<Engine::UI::Image>(frame); });
        };
    });
}

}  // namespace GameUI::Panels
