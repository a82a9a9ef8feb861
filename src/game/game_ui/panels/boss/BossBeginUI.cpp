/*
 * Plays a boss introduction as one coroutine with timed steps. Set must come first, since Show
 * builds the rank icon and the logo from the icons and templates it stores. Show fills in the
 * texts and the banner colour, hides the parts, brings them back in stages and waits for a tap,
 * which OnPointerDown reports through _clicked. After each wait it checks whether the panel was
 * destroyed and, if so, returns early with what it has. Exit then fades the parts out while the
 * caller already holds the logo and the rank.
 */
#include "game/game_ui/panels/boss/BossBeginUI.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "game/core/helpers/Stats.h"
#include "game/game_ui/panels/GraphicFade.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/game_ui/panels/boss/BossLogo.h"
#include "game/game_ui/panels/boss/BossSwing.h"
#include "game/locale/Localization.h"

namespace GameUI::Panels {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::LevelType;

namespace {

// A null graphic is skipped here and in the two fades below, so a template may leave a text or the
// banner out.
void SetShown(Engine::UI::Graphic* graphic, bool visible) {
    if (graphic != nullptr)
        graphic->Owner().SetActive(visible);
}

void FadeIn(Engine::UI::Graphic* graphic, float time) {
    if (graphic != nullptr)
        GraphicFadeExtensions::FadeInTween(*graphic, time);
}

void FadeOut(Engine::UI::Graphic* graphic, float time) {
    if (graphic != nullptr)
        GraphicFadeExtensions::FadeOutTween(*graphic, time);
}

}  // namespace

void BossBeginUI::Set(const IconsConfig& icons, Engine::TemplateRegistry& templates,
                      const Locale::Localization* localization) {
    _iconsConfig = &icons;
    _localization = localization;
    _templates = &templates;
}

void BossBeginUI::OnPointerDown(Engine::Vector2 position) {
    (void)position;
    _clicked = true;
}

void BossBeginUI::OnDestroy() {
    Engine::TweenRunner::Current().KillTweensOf(&Transform());
}

Engine::Task<BossBeginUI::Shown> BossBeginUI::Show(CoreMechanic::Map::EntityDescription bossEntity,
                                                   bool animate) {
    if (_iconsConfig == nullptr || _templates == nullptr)
        throw std::logic_error("BossBeginUI needs the icons and the templates (Set)");
    // The kind is settled before anything is instantiated, so an unsupported one throws with the
    // panel still unchanged.
    const EntityTypes kind = bossEntity.type;
    int completed = 0;
    LevelType levelType = LevelType::Default;
    if (kind == EntityTypes::BossMergeTarget) {
        completed = CoreMechanic::Stats::MergeBossesCompleted();
        levelType = LevelType::BossMergeTarget;
    } else if (kind == EntityTypes::BossPaint) {
        completed = CoreMechanic::Stats::PaintBossesCompleted();
        levelType = LevelType::BossPaint;
    } else {
        throw std::out_of_range("bossEntity: no boss introduction for entity type " +
                                std::to_string(static_cast<int>(kind)));
    }

    // The rank template is chosen by kind and by how many bosses of that kind are already beaten:
    // the first merge-target boss asks for (BossMergeTarget, 0). Both holders must be set. If no
    // object or no icon comes back, the rank may be null, hence the checks further down; the same
    // goes for the logo.
    if (std::shared_ptr<Engine::GameObject> rank =
            _templates->Instantiate((*_iconsConfig)(kind, completed), &bossRankHolder->Transform())) {
        _bossRank = rank->GetComponentInChildren<Icon>(true);
        if (_bossRank)
            _bossRank->SetColored(true);
    }
    if (std::shared_ptr<Engine::GameObject> logo =
            _templates->Instantiate(_iconsConfig->GetBossLevelLogo(kind), &levelLogoHolder->Transform())) {
        _levelLogo = logo->GetComponentInChildren<BossLogo>(true);
        if (_levelLogo)
            _levelLogo->Set(bossEntity);
    }
    if (bossDescription != nullptr)
        bossDescription->SetText(
            Locale::Translate(_localization, _iconsConfig->GetLevelDescription(levelType)));
    if (banner != nullptr)
        banner->SetColor(_iconsConfig->GetBossColor(kind));
    // Without animation nothing has been hidden yet, so the panel stays as filled in, and Exit
    // does not run.
    if (!animate)
        co_return Shown{_levelLogo, _bossRank};

    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    Engine::GameObject* logoObject = _levelLogo ? &_levelLogo->Owner() : nullptr;
    Engine::GameObject* rankObject = _bossRank ? &_bossRank->Owner() : nullptr;
    auto setActive = [](Engine::GameObject* object, bool active) {
        if (object != nullptr)
            object->SetActive(active);
    };
    setActive(logoObject, false);
    setActive(rankObject, false);
    SetShown(bossLevelText, false);
    SetShown(bossDescription, false);
    SetShown(tapToStart, false);
    if (banner != nullptr) {
        Engine::Transform& growing = banner->Transform();
        growing.SetLocalScale({0, 0, 1});
        // Width and height grow in separate tweens, 0.4 s with an overshoot and 0.3 s without.
        // Each writes the other axis back as it currently stands; a fixed value there would undo
        // the other tween's progress.
        tweens
            .To([&growing] { return growing.LocalScale().x; },
                [&growing](float x) {
                    growing.SetLocalScale({x, growing.LocalScale().y, 1});
                },
                1.0f, 0.4f)
            .SetEase(Engine::Ease::OutBack)
            .SetTarget(&growing);
        tweens
            .To([&growing] { return growing.LocalScale().y; },
                [&growing](float y) {
                    growing.SetLocalScale({growing.LocalScale().x, y, 1});
                },
                1.0f, 0.3f)
            .SetTarget(&growing);
    }
    // A panel removed meanwhile (its children gone with it) ends the introduction at any step.
    const Engine::GameObject* owner = &Owner();
    // Lasts as long as the slower of the two banner tweens.
    co_await Engine::Delay(0.4);
    if (owner->IsDestroyed())
        co_return Shown{_levelLogo, _bossRank};

    SetShown(bossLevelText, true);
    setActive(rankObject, true);
    FadeIn(bossLevelText, 0.1f);
    if (_bossRank)
        _bossRank->StartFade(true, 0.1f);
    co_await Engine::Delay(0.25);
    if (owner->IsDestroyed())
        co_return Shown{_levelLogo, _bossRank};

    setActive(logoObject, true);
    SetShown(bossDescription, true);
    SetShown(tapToStart, true);
    if (_levelLogo)
        _levelLogo->StartFade(true, 0.4f);
    FadeIn(bossDescription, 0.4f);
    FadeIn(tapToStart, 0.4f);

    if (logoObject != nullptr) {
        Engine::Transform& logo = logoObject->Transform();
        logo.SetLocalScale({0, 0, 1});
        tweens.Scale(logo, 1.0f, 0.2f).SetEase(Engine::Ease::OutBack);
        // The 0.2 s delay lets the pop-up finish before the logo starts to tilt.
        StartSwing(logo, DrawSwingDirection(), 0.2f);
    }
    if (tapToStart != nullptr) {
        Engine::UI::Text* label = tapToStart;
        // Starts after the 0.4 s fade-in, so the two do not drive the label together, then runs
        // back and forth between the label's colour and white at 0.75 alpha, 2 s each way.
        tweens
            .To([label] { return label->Color(); }, [label](Engine::Color c) { label->SetColor(c); },
                Engine::Color{1, 1, 1, 0.75f}, 2.0f)
            .SetDelay(0.4f)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetLink(label->Owner());
    }

    // Drops taps made during the build-up. The waits add up to 0.4 + 0.25 = 0.65 s, so a tap at
    // 0.5 s does not count, while one during the last fade-in does.
    _clicked = false;
    _waiting = true;
    // A panel removed meanwhile ends the wait as a tap would.
    const bool* clicked = &_clicked;
    co_await Engine::WaitUntil([clicked, owner] { return *clicked || owner->IsDestroyed(); });
    _waiting = false;
    if (owner->IsDestroyed())
        co_return Shown{_levelLogo, _bossRank};
    // Not awaited: the caller gets the logo and the rank while they are still fading out.
    Exit().Forget();
    co_return Shown{_levelLogo, _bossRank};
}

Engine::Task<> BossBeginUI::Exit() {
    // The logo and the rank live on under the boss panel, which fades them in again.
    FadeOut(banner, 0.25f);
    FadeOut(bossLevelText, 0.25f);
    FadeOut(bossDescription, 0.25f);
    FadeOut(tapToStart, 0.25f);
    if (_bossRank)
        _bossRank->StartFade(false, 0.25f);
    // A copy of its own keeps the logo component alive over the waits. Its object can still be
    // destroyed meanwhile, so that is checked after each one.
    const std::shared_ptr<BossLogo> logo = _levelLogo;
    co_await Engine::Delay(0.1);
    // The logo starts 0.1 s late and fades for 0.15 s, so it ends with the others at 0.25 s.
    if (logo && !logo->Owner().IsDestroyed())
        logo->StartFade(false, 0.15f);
    co_await Engine::Delay(0.15);
    if (logo && !logo->Owner().IsDestroyed()) {
        // The swing has no end of its own. It is killed before the angle is reset, as a running
        // tween would tilt the logo again.
        Engine::TweenRunner::Current().KillTweensOf(&logo->Transform());
        logo->Transform().SetLocalEulerAngles({0, 0, 0});
    }
}

}  // namespace GameUI::Panels
