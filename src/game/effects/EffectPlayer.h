#pragma once
// The base of every pooled effect instance: the component on the root of an effect template that the
// effect pool plays under a parent at a local placement, stops, or lets fade out. It raises EndEffect
// each time it ends and DestroyEffect when its object is destroyed (then it ends too). The particle,
// audio and composite players say what playing, stopping and fading mean for their parts.
//
// Placement: with a parent, the object moves under it (keeping its local values) and takes the
// position and rotation as local values; without one it stays where the pool keeps it and takes them
// as world values. A rotation of all zeros counts as no rotation.
//
// Fading runs FadeTask as a detached task on the frame loop (so a fade needs a running FrameLoop); a
// new fade or a stop ends the running one, and so do deactivating and destroying the object. Fading a
// player whose object is not active in the scene stops it at once.

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/effects/IEffectPlayer.h"

namespace Engine {
class Transform;
}

namespace Effects {

class EffectPlayer : public Engine::Component, public IEffectPlayer {
public:
    ~EffectPlayer() override;

    bool IsPlaying() const override { return _isPlaying; }
    void SetIsPlaying(bool isPlaying) { _isPlaying = isPlaying; }
    virtual bool IsLooping() const { return false; }

    // Fills in the parts a template left unset (the particle systems below, the parts of a composite);
    // template factories call it once the object's children are built.
    virtual void SetUp() {}

    // Parent null: in the world (see above).
    virtual void Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation);
    // Raises EndEffect, then is no longer playing.
    void Stop() override;
    void Fade() override;
    // Only particle players take a tint (EffectApplier).
    void ChangeColor(Engine::Color color) override;

    // Raised with the player when its object is destroyed, before it ends.
    Engine::Event<EffectPlayer&> DestroyEffect;

protected:
    // The body of a fade, started by Fade() with a token that fires when the fade is ended early. The
    // base waits one frame and does nothing else.
    virtual Engine::Task<> FadeTask(Engine::CancellationToken token);
    // Ends a running fade, if any.
    void TryToStopFade();

    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _isPlaying = false;
    std::optional<Engine::CancellationSource> _fadeTask;  // fires to end the running fade
};

}  // namespace Effects
