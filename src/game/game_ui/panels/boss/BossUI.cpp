/*
 * Runs a boss stage's panel from introduction to end. Construct stores the icons and templates,
 * without which Show throws; Show then awaits the intro built from a template, takes over the logo
 * and rank it returns and moves them to their places in play. Those two shared pointers are the
 * state the later calls work on: Feedback pulses the logo, and Complete hands both to the end
 * panel. Hide raises the closed event and destroys the panel.
 */
#include "game/game_ui/panels/boss/BossUI.h"

#include <stdexcept>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticles.h"

#include "game/game_ui/panels/GraphicFade.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/game_ui/panels/boss/BossBeginUI.h"
#include "game/game_ui/panels/boss/BossEndUI.h"
#include "game/game_ui/panels/boss/BossLogo.h"

namespace GameUI::Panels {

using CoreMechanic::Entities::EntityTypes;

void BossUI::Construct(const PanelContext& context) {
    if (context.icons == nullptr || context.templates == nullptr)
        throw std::logic_error("BossUI needs the icons and the templates");
    Construct(*context.icons, *context.templates);
    _localization = context.localization;
}

void BossUI::Construct(const IconsConfig& iconsConfig, Engine::TemplateRegistry& templates) {
    _iconsConfig = &iconsConfig;
    _templates = &templates;
}

// The fade starts from whatever alpha the image has and does not switch the image off at the end;
// Show does that itself. The lambdas capture the image, not the panel, so the tween is linked to
// the image's own object.
void BossUI::FadeDimmer(float alpha, float time) {
    if (dimmer == nullptr)
        return;
    Engine::UI::Image* image = dimmer;
    image->Owner().SetActive(true);
    Engine::TweenRunner::Current()
        .To([image] { return image->Color().a; },
            [image](float a) {
                Engine::Color color = image->Color();
                color.a = a;
                image->SetColor(color);
            },
            alpha, time)
        .SetLink(image->Owner());
}

Engine::Task<> BossUI::Show(CoreMechanic::Map::EntityDescription bossEntity, bool animate) {
    if (_iconsConfig == nullptr || _templates == nullptr)
        throw std::logic_error("BossUI is not constructed");
    if (uiHolder == nullptr || logoInGamePosition == nullptr || bannerIconHolder == nullptr)
        throw std::logic_error("BossUI: its template lacks a holder");
    if (hud != nullptr)
        hud->SetActive(false);
    if (animate)
        FadeDimmer(dimmerAlpha, 0.2f);

    const std::shared_ptr<Engine::GameObject> introObject =
        _templates->Instantiate(bossBeginUI, &uiHolder->Transform());
    _intro = introObject->GetComponentInChildren<BossBeginUI>(true);
    if (!_intro) {
        introObject->Destroy();
        throw std::logic_error("BossUI: the template \"" + bossBeginUI + "\" has no BossBeginUI");
    }
    _intro->Set(*_iconsConfig, *_templates, _localization);
    // The local copy keeps the intro component alive across the await, even if the panel lets go
    // of _intro meanwhile.
    const std::shared_ptr<BossBeginUI> intro = _intro;
    const BossBeginUI::Shown shown = co_await intro->Show(bossEntity, animate);
    // The panel may be destroyed while the coroutine is suspended, so each await here is followed
    // by this check before any member is used.
    if (Owner().IsDestroyed())
        co_return;
    _logo = shown.logo;
    _bossRank = shown.rank;
    if (banner != nullptr)
        banner->SetColor(_iconsConfig->GetBossColor(bossEntity.type));

    if (animate) {
        co_await Engine::Delay(0.15);
        if (Owner().IsDestroyed())
            co_return;
        // The fade lasts as long as the delay after it, so the dimmer should be clear by the time
        // it is switched off below.
        FadeDimmer(0, 0.25f);
        co_await Engine::Delay(0.25);
        if (Owner().IsDestroyed())
            co_return;
    }
    if (_logo) {
        Engine::Transform& logo = _logo->Transform();
        // An endless swing on this transform would go on turning the logo in its new place, so its
        // tweens are stopped before the angles are reset.
        Engine::TweenRunner::Current().KillTweensOf(&logo);
        logo.SetParent(&logoInGamePosition->Transform(), true);
        logo.SetLocalPosition({0, 0, 0});
        logo.SetLocalEulerAngles({0, 0, 0});
        if (animate) {
            _logo->StartFade(true, 0.2f);
            logo.SetLocalScale({0, 0, 1});
            Engine::TweenRunner::Current().Scale(logo, 1.0f, 0.2f).SetEase(Engine::Ease::OutBack);
        } else {
            logo.SetLocalScale({1, 1, 1});
        }
    }
    if (dimmer != nullptr)
        dimmer->Owner().SetActive(false);
    if (hud != nullptr)
        hud->SetActive(true);
    if (_bossRank) {
        _bossRank->Owner().SetActive(true);
        _bossRank->Transform().SetParent(&bannerIconHolder->Transform(), true);
        _bossRank->Transform().SetLocalPosition({0, 0, 0});
        _bossRank->StartFade(true, 0);
    }
    // The paint boss shows its floor, not a logo, while it is played.
    if (_logo && bossEntity.type == EntityTypes::BossPaint)
        _logo->Owner().SetActive(false);
    // Destroyed only now, after the logo and rank have been given new parents; anything still
    // under the intro goes with it.
    introObject->Destroy();
    _intro.reset();
    // With animate false no fade has run, so the alpha is cleared by hand; Complete's fade then
    // rises from 0.
    if (dimmer != nullptr) {
        Engine::Color clear = dimmer->Color();
        clear.a = 0;
        dimmer->SetColor(clear);
    }
}

void BossUI::Feedback(int count) {
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    Engine::UI::UIParticles* effect = feedbackEffect;
    auto burst = [effect, count] {
        if (effect == nullptr)
            return;
        if (Engine::ParticleSystem* system = effect->System()) {
            system->Play();
            if (count > 0)
                system->Emit(count);
        }
    };
    if (!_logo || _logo->Owner().IsDestroyed()) {
        burst();
        return;
    }
    Engine::Transform& logo = _logo->Transform();
    // The particles leave at the peak: 0.15 s up to 1.2, the burst, then 0.25 s back to 1, 0.4 s
    // in all.
    Engine::Sequence pulse = tweens.NewSequence();
    pulse.Append(tweens.Scale(logo, 1.2f, 0.15f).SetEase(Engine::Ease::InBack));
    pulse.AppendCallback(burst);
    pulse.Append(tweens.Scale(logo, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack));
    pulse.SetLink(_logo->Owner());
}

void BossUI::Complete() {
    if (hud != nullptr)
        hud->SetActive(false);
    FadeDimmer(dimmerAlpha, 0.2f);
    if (_logo)
        _logo->Owner().SetActive(true);
    if (_ending || uiHolder == nullptr || bossEndUI.empty())
        return;
    const std::shared_ptr<Engine::GameObject> object =
        _templates->Instantiate(bossEndUI, &uiHolder->Transform());
    _ending = object->GetComponentInChildren<BossEndUI>(true);
    if (!_ending)
        throw std::logic_error("BossUI: the template \"" + bossEndUI + "\" has no BossEndUI");
    _ending->Set(_bossRank, _logo);
    _ending->Complete();
}

void BossUI::Hide() {
    if (_hidden)
        return;
    // Set before the event is raised, so a listener that calls Hide again returns at once instead
    // of raising and destroying twice.
    _hidden = true;
    _closed.Raise();
    Owner().Destroy();
}

void BossUI::OnDestroy() {
    // A panel destroyed from outside counts as hidden too: a later Hide neither raises the event
    // nor destroys again.
    _hidden = true;
}

}  // namespace GameUI::Panels
