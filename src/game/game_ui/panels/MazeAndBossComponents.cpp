#include "game/game_ui/panels/MazeAndBossComponents.h"

#include <optional>
#include <string>
#include <type_traits>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITemplates.h"

#include "game/game_ui/panels/Icon.h"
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
    std::string playerHolder, mazeArea, main;
    float ppu = 120, scrollAfter = 0.5f;

    explicit BarFields(ComponentFields& fields)
        : playerHolder(fields.Reference("playerHolder")),
          mazeArea(fields.Reference("mazeArea")),
          main(fields.Reference("main", {"Maze"})),
          ppu(fields.Float("ppu", 120)),
          scrollAfter(fields.Float("scrollAfter", 0.5f)) {
        if (!(ppu > 0))
            fields.Fail("ppu", "must be positive");
        if (!(scrollAfter > 0 && scrollAfter < 1))
            fields.Fail("scrollAfter", "must lie between 0 and 1");
    }
    void Bind(ProgressBarBase& bar, UIReferences& references) const {
        bar.ppu = ppu;
        bar.scrollAfter = scrollAfter;
        bar.playerHolder = references.Get<Engine::UI::RectTransform>(playerHolder);
        bar.mazeArea = references.Get<Engine::UI::RectTransform>(mazeArea);
        bar.main = references.Get<Maze>(main);
    }
};

template <typename T>
UITemplates::Reader PlayerIconReader(bool pirate, bool trailed) {
    return [pirate, trailed](ComponentFields& fields) -> UITemplates::Build {
        const bool colorable = fields.Bool("colorable", true);
        const std::string frame = fields.Reference("frame", {"Image"});
        const float angle = pirate ? fields.Float("angle", 90) : 0.0f;
        Engine::Ease ease = Engine::Ease::Linear;
        if (pirate) {
            const std::optional<Engine::Ease> parsed =
                Engine::Easing::TryParse(fields.String("ease", "OutBack"));
            if (!parsed)
                fields.Fail("ease", "is not an easing name");
            ease = *parsed;
        }
        const std::string trail = trailed ? fields.Reference("trail") : std::string();
        return [=](Engine::GameObject& object, UIReferences& references) {
            T* icon = object.AddComponent<T>().get();
            icon->colorable = colorable;
            if constexpr (std::is_same_v<T, PiratePlayerMazeIcon>) {
                icon->angle = angle;
                icon->ease = ease;
            }
            references.Defer([=, &references] {
                icon->frame = references.Get<Engine::UI::Image>(frame);
                if constexpr (std::is_same_v<T, TrailedPlayerMazeIcon>)
                    icon->trail = &references.Object(trail);
            });
        };
    };
}

}  // namespace

void RegisterMazeAndBossComponents(UITemplates& templates) {
    templates.RegisterComponent("Maze",
                                [](ComponentFields& fields) -> UITemplates::Build {
                                    const Engine::Color color = fields.Color("color", Engine::Color::White());
                                    return [=](Engine::GameObject& object, UIReferences&) {
                                        object.AddComponent<Maze>()->SetColor(color);
                                    };
                                },
                                {"Graphic"});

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

    templates.RegisterComponent("PlayerMazeIcon", PlayerIconReader<PlayerMazeIcon>(false, false));
    templates.RegisterComponent("PiratePlayerMazeIcon", PlayerIconReader<PiratePlayerMazeIcon>(true, false));
    templates.RegisterComponent("TrailedPlayerMazeIcon",
                                PlayerIconReader<TrailedPlayerMazeIcon>(false, true));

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
