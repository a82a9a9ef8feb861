/*
 * Runs a group of weakly held particle systems as one effect. Play, Stop and Fade act on the
 * systems that still exist and leave the rest to EffectPlayer: Play calls the base first, Stop and
 * Fade call it last. Whether the effect plays is read from the systems themselves, so no flag has
 * to be kept in step with them.
 */
#include "game/effects/ParticlePlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/tasks/Awaitables.h"

namespace Effects {

namespace {

// Emitting, or particles left from an earlier emission (after Stop, ParticleSystem::IsPlaying is
// false while the last particles still fly).
bool IsAlive(const Engine::ParticleSystem& system) {
    return system.IsEmitting() || !system.Particles().empty();
}

}  // namespace

std::vector<std::shared_ptr<Engine::ParticleSystem>> ParticlePlayer::Particles() const {
    std::vector<std::shared_ptr<Engine::ParticleSystem>> systems;
    systems.reserve(particles.size());
    for (const auto& weak : particles) {
        if (auto system = weak.lock())
            systems.push_back(std::move(system));
    }
    return systems;
}

// A filled list is left as it is, so chosen systems are respected and a second call adds no
// duplicates.
void ParticlePlayer::SetUp() {
    if (!particles.empty())
        return;
    for (const auto& system : Owner().GetComponentsInChildren<Engine::ParticleSystem>(true))
        particles.push_back(system);
}

void ParticlePlayer::Play(Engine::Transform* parent, Engine::Vector3 position, Engine::Quaternion rotation) {
    EffectPlayer::Play(parent, position, rotation);
    for (const auto& system : Particles())
        system->Play();
}

// FadeTask also ends here, so TryToStopFade can run while that task is still executing.
void ParticlePlayer::Stop() {
    TryToStopFade();
    // The particles must go as well: any left flying would keep IsPlaying true after the stop.
    for (const auto& system : Particles())
        system->Stop(true);
    EffectPlayer::Stop();
}

void ParticlePlayer::Fade() {
    TryToStopFade();
    // The living particles stay, and FadeTask waits for them through AnyAlive.
    for (const auto& system : Particles())
        system->Stop(false);
    EffectPlayer::Fade();
}

bool ParticlePlayer::IsPlaying() const {
    return AnyAlive();
}

bool ParticlePlayer::IsLooping() const {
    for (const auto& system : Particles()) {
        if (system->GetSettings().looping)
            return true;
    }
    return false;
}

// With nothing alive at the first check, this goes straight to Stop without waiting a frame.
Engine::Task<> ParticlePlayer::FadeTask(Engine::CancellationToken token) {
    while (AnyAlive())
        co_await Engine::NextFrame(token);
    Stop();
}

// A destroyed system counts as finished, so it cannot hold up a fade.
bool ParticlePlayer::AnyAlive() const {
    for (const auto& weak : particles) {
        auto system = weak.lock();
        if (system && IsAlive(*system))
            return true;
    }
    return false;
}

}  // namespace Effects
