/*
 * Brings the rank and logo back for a beaten boss. Set hands over shared ownership of both and
 * must precede Complete, which plays the effect and then moves each icon under its holder and
 * fades it in. An icon that is null, destroyed or without a holder is skipped on its own.
 */
#include "game/game_ui/panels/boss/BossEndUI.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"

#include "game/game_ui/panels/Icon.h"
#include "game/game_ui/panels/boss/BossSwing.h"

namespace GameUI::Panels {

void BossEndUI::Set(std::shared_ptr<Icon> bossRank, std::shared_ptr<Icon> logo) {
    _bossRank = std::move(bossRank);
    _logo = std::move(logo);
}

void BossEndUI::Complete() {
    if (effect != nullptr) {
        effect->SetActive(true);
        if (auto* particles = effect->FindComponent<Engine::ParticleSystem>())
            particles->Play();
    }
    if (_bossRank && bossRankHolder != nullptr && !_bossRank->Owner().IsDestroyed()) {
        _bossRank->Owner().SetActive(true);
        _bossRank->Transform().SetParent(&bossRankHolder->Transform(), false);
        _bossRank->Transform().SetLocalPosition({0, 0, 0});
        _bossRank->StartFade(true, 0.2f);
    }
    if (!_logo || logoHolder == nullptr || _logo->Owner().IsDestroyed())
        return;
    Engine::Transform& logo = _logo->Transform();
    _logo->Owner().SetActive(true);
    // Ends any earlier pop or swing before the pose is reset; a leftover tween would overwrite the
    // values set below.
    Engine::TweenRunner::Current().KillTweensOf(&logo);
    logo.SetParent(&logoHolder->Transform(), false);
    logo.SetLocalPosition({0, 0, 0});
    logo.SetLocalEulerAngles({0, 0, 0});
    logo.SetLocalScale({0, 0, 1});
    _logo->StartFade(true, 0.2f);
    // Grows from 0 to 1.2, slightly over normal size. The swing has no delay, so the logo already
    // turns while it grows.
    Engine::TweenRunner::Current().Scale(logo, 1.2f, 0.25f).SetEase(Engine::Ease::OutBack);
    StartSwing(logo, DrawSwingDirection(), 0);
}

}  // namespace GameUI::Panels
