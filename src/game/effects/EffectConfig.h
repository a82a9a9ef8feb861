#pragma once
// A named effect that a panel or a scene object plays at a transform of its own: at that transform's
// world position, or under it. It keeps the player it started until that play ends (or it is stopped
// or faded), so stopping later never reaches an instance the pool has since handed to someone else.
// Without an effect name or a manager it plays nothing; without a parent it plays at the world origin.
// Move-only; main thread only.

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Effects {

class IEffectManager;
class IEffectPlayer;

class EffectConfig {
public:
    EffectConfig() = default;
    EffectConfig(IEffectManager* effectManager, std::string effectName, Engine::Transform* parent);
    EffectConfig(EffectConfig&&) noexcept = default;
    EffectConfig& operator=(EffectConfig&& other) noexcept;
    ~EffectConfig();

    IEffectManager* EffectManager() const { return _effectManager; }
    void SetEffectManager(IEffectManager* effectManager) { _effectManager = effectManager; }
    const std::string& EffectName() const { return _effectName; }
    void SetEffectName(std::string effectName) { _effectName = std::move(effectName); }
    // The object is held weakly: a config may sit on a component of the parent itself.
    void SetParent(Engine::Transform* parent);

    // Stops the current player, then plays the effect in the world at the parent's position (no
    // rotation); returns the new player, or null.
    IEffectPlayer* PlayEffectInPos();
    // The same, under the parent at local position zero.
    IEffectPlayer* PlayEffectInParent();
    // Stop / fade the current player, if any, and forget it.
    void StopEffect();
    void FadeEffect();
    bool IsPlaying() const;
    // The player of the last play while that play lasts, else null.
    IEffectPlayer* CurrentEffectPlayer() const;

private:
    // Shared with the end handler, so a moved config keeps hearing its player.
    struct Current {
        IEffectPlayer* player = nullptr;
        Engine::SubscriptionHandle endSubscription;
    };

    IEffectPlayer* Play(bool inParent);
    void Keep(IEffectPlayer* player);
    void Forget();

    IEffectManager* _effectManager = nullptr;
    std::string _effectName;
    std::weak_ptr<Engine::GameObject> _parent;
    std::shared_ptr<Current> _current = std::make_shared<Current>();
};

}  // namespace Effects
