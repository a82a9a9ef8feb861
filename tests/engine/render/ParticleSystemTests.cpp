/*
 * Steps particle systems by hand with fixed time steps and compares the particles with values
 * worked out on paper. Most settings use ranges whose two ends are equal, so random draws can't
 * change the results. Adding the component starts playback, and each Simulate call then emits,
 * ages and moves particles. The expected numbers depend on a particle staying still in the step
 * that emits it and moving from the next step on.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using Engine::ParticleSystem;
using Engine::Vector3;

namespace {

// A burst of particles that drift straight up at a known speed, with no rate emission.
ParticleSystem::Settings Burst(int count, float lifetime) {
    ParticleSystem::Settings settings;
    // With no steady emission the burst at time 0 is the sole source, so a test knows the exact
    // particle count.
    settings.rateOverTime = 0;
    settings.bursts = {{0.0f, count}};
    // Both ends of the range are equal, which fixes the value for each particle; the speed below
    // does the same.
    settings.startLifetime = {lifetime, lifetime};
    settings.startSpeed = {2.0f, 2.0f};
    settings.coneAngle = 0;
    settings.looping = false;
    settings.duration = 1.0f;
    return settings;
}

// Keeps the scene alive for as long as the system is used. The scene is declared first because the
// object is created from it.
struct Emitter {
    Engine::Scene scene;
    std::shared_ptr<Engine::GameObject> object = scene.CreateGameObject("Effect");
    std::shared_ptr<ParticleSystem> system;

    explicit Emitter(ParticleSystem::Settings settings) {
        system = object->AddComponent<ParticleSystem>(std::move(settings));
    }
};

}  // namespace

TEST(ParticleSystem, BurstsEmitOnTheirCycleAndParticlesMoveUnderGravityUntilTheyExpire) {
    ParticleSystem::Settings settings = Burst(12, 0.5f);
    settings.gravity = {0, -4, 0};
    Emitter emitter(settings);
    ASSERT_TRUE(emitter.system->IsPlaying()) << "plays on awake";

    // This step fires the burst at time 0 but leaves the new particles at their start, so the
    // motion checked below comes from the next two steps alone.
    emitter.system->Simulate(0.1f);
    ASSERT_EQ(emitter.system->Particles().size(), 12u);
    // 0.2 s more: velocity 2 - 4 * 0.2 = 1.2, height from the step-wise integration.
    emitter.system->Simulate(0.1f);
    emitter.system->Simulate(0.1f);
    for (const auto& particle : emitter.system->Particles()) {
        EXPECT_NEAR(particle.velocity.y, 1.2f, 1e-4f);
        // Gravity changes the velocity before the position moves: speeds of 1.6 and then 1.2 over
        // 0.1 s each give 0.16 + 0.12 = 0.28.
        EXPECT_NEAR(particle.position.y, (2 - 0.4f) * 0.1f + (2 - 0.8f) * 0.1f, 1e-4f);
        EXPECT_NEAR(particle.position.x, 0, 1e-5f);
    }
    // Takes the age from 0.2 to 0.55, past the lifetime of 0.5.
    emitter.system->Simulate(0.35f);
    EXPECT_TRUE(emitter.system->Particles().empty()) << "older than their lifetime";
    // A one-shot system that has emitted and whose particles are gone is done.
    emitter.system->Simulate(0.6f);
    // The clock now stands at 0.3 + 0.35 + 0.6 = 1.25 s, beyond the duration of 1, and the system
    // does not loop.
    EXPECT_FALSE(emitter.system->IsEmitting());
    EXPECT_FALSE(emitter.system->IsPlaying());
    EXPECT_TRUE(emitter.system->Particles().empty());
}

TEST(ParticleSystem, RateEmissionFollowsTimeAndLoopingRepeatsBursts) {
    ParticleSystem::Settings settings;
    settings.rateOverTime = 20;
    settings.bursts = {{0.5f, 5}};
    settings.duration = 1.0f;
    // Longer than the whole run, so no particle expires and the count equals the number emitted.
    settings.startLifetime = {10, 10};
    settings.maxParticles = 1000;
    Emitter emitter(settings);
    for (int frame = 0; frame < 160; ++frame)
        emitter.system->Simulate(1.0f / 60.0f);
    // 2.67 s: 53 from the rate, and the burst at 0.5 s of cycles one, two and three.
    EXPECT_NEAR(static_cast<int>(emitter.system->Particles().size()), 53 + 3 * 5, 1);
    // 160 frames at 1/60 s are 2.667 s, which leaves 0.667 s after two full cycles.
    EXPECT_NEAR(emitter.system->CycleTime(), 2.0f / 3.0f, 1e-3f);

    // A long frame covers several cycles and still fires each cycle's burst.
    emitter.system->Clear();
    emitter.system->MutableSettings().rateOverTime = 0;
    // With the rate at 0 just the bursts remain. Three seconds span three cycles wherever the
    // clock starts, giving 3 * 5 = 15.
    emitter.system->Simulate(3.0f);
    EXPECT_EQ(emitter.system->Particles().size(), 15u);
}

TEST(ParticleSystem, StopEndsEmissionAndCapsAndClearsHold) {
    ParticleSystem::Settings settings;
    settings.rateOverTime = 1000;
    settings.maxParticles = 40;
    settings.startLifetime = {5, 5};
    Emitter emitter(settings);
    emitter.system->Simulate(0.5f);
    // The rate asks for 1000 * 0.5 = 500 particles, so the cap is what sets the count.
    EXPECT_EQ(emitter.system->Particles().size(), 40u);

    emitter.system->Stop();
    EXPECT_FALSE(emitter.system->IsEmitting());
    EXPECT_FALSE(emitter.system->IsPlaying()) << "stopped, even with particles alive";
    emitter.system->Simulate(0.1f);
    EXPECT_EQ(emitter.system->Particles().size(), 40u) << "alive particles finish their lives";
    // Passing true also removes the living particles, which the plain Stop above left alone.
    emitter.system->Stop(true);
    EXPECT_TRUE(emitter.system->Particles().empty());

    emitter.system->Play();
    // 1000 * 0.0105 = 10.5, of which 10 whole particles appear. The extra half keeps the result
    // clear of a rounding edge.
    emitter.system->Simulate(0.0105f);
    EXPECT_EQ(emitter.system->Particles().size(), 10u);
}

TEST(ParticleSystem, LocalParticlesFollowTheObjectAndWorldParticlesStayBehind) {
    for (auto space : {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
        ParticleSystem::Settings settings = Burst(3, 5);
        // Without speed a particle can change its world position just by following the object.
        settings.startSpeed = {0, 0};
        settings.space = space;
        Emitter emitter(settings);
        emitter.object->Transform().SetPosition({1, 0, 0});
        emitter.system->Simulate(0.1f);
        emitter.object->Transform().SetPosition({4, 0, 0});
        // No step runs after the second move, so a local particle has to be placed with the
        // object's present transform: 4 for local, while world keeps the 1 from its emission.
        const Vector3 seen = emitter.system->WorldPosition(emitter.system->Particles().front());
        EXPECT_NEAR(seen.x, space == ParticleSystem::SimulationSpace::Local ? 4.0f : 1.0f, 1e-5f);
    }
}

TEST(ParticleSystem, EmitsAlongTheObjectsTurnedAxisAndFromWithinItsShape) {
    ParticleSystem::Settings settings = Burst(50, 5);
    settings.space = ParticleSystem::SimulationSpace::World;
    settings.shapeRadius = 0.5f;
    Emitter emitter(settings);
    // Turned before the first step, because a world-space particle takes its direction when it is
    // emitted.
    emitter.object->Transform().SetRotation(Engine::Quaternion::Euler(0, 0, -90));  // local +y to world +x
    emitter.system->Simulate(0.01f);
    for (const auto& particle : emitter.system->Particles()) {
        EXPECT_NEAR(particle.velocity.x, 2.0f, 1e-4f);
        EXPECT_NEAR(particle.velocity.y, 0.0f, 1e-4f);
        // The object is at the origin, so the length is the distance from the emitter. The limit
        // allows the radius plus one step's travel, 0.5 + 0.02, and a rounding margin.
        EXPECT_LE(particle.position.Length(), 0.5f + 2.0f * 0.01f + 1e-4f);
    }
}

TEST(ParticleSystem, ColourAndSizeChangeOverLifetimeAndDrawsLeaveTheGameGeneratorAlone) {
    ParticleSystem::Settings settings = Burst(4, 1);
    settings.startColor = {{1, 0, 0, 1}, {1, 0, 0, 1}};
    settings.startSize = {2, 2};
    settings.colorOverLifetime = Engine::ColorGradient::Between({1, 1, 1, 1}, {1, 1, 1, 0});
    settings.sizeOverLifetime = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    // A real range of speeds and a wide cone make the system draw random numbers; with fixed
    // values the generator check could pass without a single draw.
    settings.startSpeed = {0.5f, 3.0f};
    settings.coneAngle = 180;
    // Read before the emitter exists, so that draws made while the system is being set up would be
    // noticed too.
    const Engine::RandomState before = Engine::Random::Global().State();
    Emitter emitter(settings);
    emitter.system->Simulate(0.25f);
    emitter.system->Simulate(0.25f);
    EXPECT_EQ(Engine::Random::Global().State(), before);

    const auto& particle = emitter.system->Particles().front();
    EXPECT_NEAR(particle.age, 0.25f, 1e-5f) << "emitted during the first step, aged by the second";
    // A quarter of the 1 s lifetime has passed, so alpha is 1 - 0.25 = 0.75, and the size below is
    // the starting 2 times 0.75 = 1.5.
    EXPECT_NEAR(emitter.system->ColorOf(particle).a, 0.75f, 1e-4f);
    EXPECT_NEAR(emitter.system->ColorOf(particle).r, 1.0f, 1e-4f);
    EXPECT_NEAR(emitter.system->SizeOf(particle), 1.5f, 1e-3f);
}
