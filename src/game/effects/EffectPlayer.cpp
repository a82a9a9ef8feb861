#include "game/effects/EffectPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/tasks/Awaitables.h"

#include "game/effects/EffectApplier.h"

namespace Effects {

namespace {

// Callers without a rotation pass the all-zero value.
Engine::Quaternion OrIdentity(Engine::Quaternion rotation) {
    const bool none = rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 0;
    return none ? Engine::Quaternion::Identity() : rotation;
}

}  // namespace

EffectPlayer::~EffectPlayer() {
    // A fade still waiting must not resume into a freed player.
    TryToStopFade();
}

void EffectPlayer::Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) {
    _isPlaying = true;
    Engine::Transform& transform = Transform();
    const Engine::Quaternion turn = OrIdentity(rotation);
    if (parent != nullptr) {
        if (transform.Parent() != parent)
            transform.SetParent(parent, false);
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(turn);
    } else {
        transform.SetPosition(position);
        transform.SetRotation(turn);
    }
    Owner().SetActive(true);
}

void EffectPlayer::Stop() {
    EndEffect.Raise(*this);
    _isPlaying = false;
}

void EffectPlayer::Fade() {
    TryToStopFade();
    if (!Owner().ActiveInHierarchy()) {
        Stop();
        return;
    }
    _fadeTask.emplace();
    // The body may end (and even stop this player) before the call returns.
    FadeTask(_fadeTask->Token()).Forget();
}

void EffectPlayer::ChangeColor(Engine::Color color) {
    EffectApplier::ChangeEffectColor(this, color);
}

Engine::Task<> EffectPlayer::FadeTask(Engine::CancellationToken token) {
    co_await Engine::NextFrame(token);
}

void EffectPlayer::TryToStopFade() {
    if (!_fadeTask)
        return;
    // Moved out first: cancelling resumes the waiting body, which may start another fade.
    Engine::CancellationSource running = std::move(*_fadeTask);
    _fadeTask.reset();
    running.Cancel();
}

void EffectPlayer::OnDisable() {
    TryToStopFade();
}

void EffectPlayer::OnDestroy() {
    DestroyEffect.Raise(*this);
    Stop();
}

}  // namespace Effects
