/*
 * Starts a named effect through the manager and follows that one play to its end. Play stops the
 * previous player, asks the manager for a new one and hands it to Keep, which listens to the
 * player's EndEffect; the handler clears the shared Current when the play ends. StopEffect and
 * FadeEffect note the player, unsubscribe through Forget and then act on it, so the handler no
 * longer hears what the call sets off.
 */
#include "game/effects/EffectConfig.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"

#include "game/effects/IEffectManager.h"

namespace Effects {

EffectConfig::EffectConfig(IEffectManager* effectManager, std::string effectName, Engine::Transform* parent)
    : _effectManager(effectManager), _effectName(std::move(effectName)) {
    SetParent(parent);
}

EffectConfig& EffectConfig::operator=(EffectConfig&& other) noexcept {
    if (this != &other) {
        // Unsubscribes from this config's own player before its Current is replaced. The other's
        // Current then moves over whole, with its live subscription.
        Forget();
        _effectManager = other._effectManager;
        _effectName = std::move(other._effectName);
        _parent = std::move(other._parent);
        _current = std::move(other._current);
    }
    return *this;
}

EffectConfig::~EffectConfig() {
    Forget();
}

void EffectConfig::SetParent(Engine::Transform* parent) {
    _parent.reset();
    if (parent != nullptr)
        _parent = parent->Owner().shared_from_this();
}

IEffectPlayer* EffectConfig::PlayEffectInPos() {
    return Play(false);
}

IEffectPlayer* EffectConfig::PlayEffectInParent() {
    return Play(true);
}

void EffectConfig::StopEffect() {
    IEffectPlayer* player = CurrentEffectPlayer();
    Forget();
    if (player != nullptr)
        player->Stop();
}

void EffectConfig::FadeEffect() {
    IEffectPlayer* player = CurrentEffectPlayer();
    Forget();
    if (player != nullptr)
        player->Fade();
}

bool EffectConfig::IsPlaying() const {
    IEffectPlayer* player = CurrentEffectPlayer();
    return player != nullptr && player->IsPlaying();
}

IEffectPlayer* EffectConfig::CurrentEffectPlayer() const {
    return _current ? _current->player : nullptr;
}

IEffectPlayer* EffectConfig::Play(bool inParent) {
    if (_effectName.empty() || _effectManager == nullptr)
        return nullptr;
    StopEffect();
    std::shared_ptr<Engine::GameObject> parent = _parent.lock();
    // A destroyed object can still be locked while something holds it, so it counts here as no
    // parent.
    if (parent && parent->IsDestroyed())
        parent.reset();
    IEffectPlayer* player;
    if (inParent) {
        player = _effectManager->PlayEffect(_effectName, parent ? &parent->Transform() : nullptr,
                                            Engine::Vector3::Zero(), Engine::Quaternion::Identity());
    } else {
        const Engine::Vector3 position = parent ? parent->Transform().Position() : Engine::Vector3::Zero();
        player = _effectManager->PlayEffect(_effectName, nullptr, position, Engine::Quaternion::Identity());
    }
    Keep(player);
    return player;
}

void EffectConfig::Keep(IEffectPlayer* player) {
    Forget();
    if (player == nullptr)
        return;
    // A moved-from config has no Current left, so playing with it again makes a new one.
    if (!_current)
        _current = std::make_shared<Current>();
    _current->player = player;
    // The handler holds Current weakly: the player's event does not keep it alive, and once the
    // config is gone the lock fails and the handler returns.
    std::weak_ptr<Current> current = _current;
    _current->endSubscription = player->EndEffect.Subscribe([current](IEffectPlayer& ended) {
        std::shared_ptr<Current> kept = current.lock();
        if (!kept || kept->player != &ended)
            return;
        ended.EndEffect.Unsubscribe(kept->endSubscription);
        kept->player = nullptr;
    });
}

void EffectConfig::Forget() {
    if (!_current || _current->player == nullptr)
        return;
    _current->player->EndEffect.Unsubscribe(_current->endSubscription);
    _current->player = nullptr;
}

}  // namespace Effects
