/*
 * Drives a set of child effects as if they were one. SetUp gathers the players and has to run
 * before the other calls, since those go through Parts, which locks the weak list afresh and
 * leaves out players that are gone. Play starts the base first, while Stop and Fade deal with the
 * parts before the base.
 */
#include "game/effects/CompositePlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/tasks/Awaitables.h"

namespace Effects {

std::vector<std::shared_ptr<EffectPlayer>> CompositePlayer::Parts() const {
    std::vector<std::shared_ptr<EffectPlayer>> parts;
    parts.reserve(effects.size());
    for (const auto& weak : effects) {
        if (auto part = weak.lock())
            parts.push_back(std::move(part));
    }
    return parts;
}

void CompositePlayer::SetUp() {
    effects.clear();
    for (const auto& player : Owner().GetComponentsInChildren<EffectPlayer>(true)) {
        // Leaves out players on the composite's own object, itself among them: as one of its own
        // parts it would call itself without end.
        if (&player->Owner() != &Owner())
            effects.push_back(player);
    }
}

void CompositePlayer::Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) {
    EffectPlayer::Play(parent, position, rotation);
    // Each part plays in its own place inside the composite, so it moves with it.
    for (const auto& part : Parts()) {
        Engine::Transform& placement = part->Transform();
        part->Play(placement.Parent(), placement.LocalPosition(), placement.LocalRotation());
    }
}

void CompositePlayer::Stop() {
    TryToStopFade();
    for (const auto& part : Parts())
        part->Stop();
    EffectPlayer::Stop();
}

void CompositePlayer::Fade() {
    TryToStopFade();
    for (const auto& part : Parts())
        part->Fade();
    EffectPlayer::Fade();
}

bool CompositePlayer::IsPlaying() const {
    for (const auto& part : Parts()) {
        if (part->IsPlaying())
            return true;
    }
    return false;
}

bool CompositePlayer::IsLooping() const {
    for (const auto& part : Parts()) {
        if (part->IsLooping())
            return true;
    }
    return false;
}

Engine::Task<> CompositePlayer::FadeTask(Engine::CancellationToken token) {
    // Checked once a frame. With no living parts IsPlaying is false at once, so Stop runs without
    // waiting.
    while (IsPlaying())
        co_await Engine::NextFrame(token);
    Stop();
}

}  // namespace Effects
