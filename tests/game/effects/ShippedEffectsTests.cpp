// The effect descriptions the game ships: they load, each becomes its template, every effect plays
// through the real pool and gives itself back, and the trails draw.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

#include "game/effects/EffectLibrary.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effects.h"
#include "game/effects/MoveEffect.h"
#include "game/effects/ParticlePlayer.h"
#include "game/sounds/SoundAssets.h"
#include "game/themes/ThemesConfig.h"

#include "EffectsTestSupport.h"

namespace EffectsTests {
namespace {

// MERGEWAY_ASSETS_DIR is a macro that the build has to define, and it must expand to a string
// literal or something else a path can be made from.
const std::filesystem::path kThemesDirectory = std::filesystem::path(MERGEWAY_ASSETS_DIR) / "themes";

// The library and the themes belong to the whole suite, while each test gets its own scene, pool
// and manager, so effects left playing by one test cannot reach the next.
class ShippedEffects : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the asset folders are read
    // one time and the four tests share the result through the static pointers.
    static void SetUpTestSuite() {
        library = new Effects::EffectLibrary(
            Effects::EffectLibrary::LoadFolder(Effects::EffectLibrary::DefaultPath()));
        themes = new Themes::ThemesConfig(Themes::ThemesConfig::Load(kThemesDirectory));
    }
    static void TearDownTestSuite() {
        delete library;
        delete themes;
    }

    // The order matters: the templates go into the scene's registry first, then the pool is built
    // on that registry and the library's properties, and last the manager is built on the pool.
    ShippedEffects() {
        library->RegisterTemplates(world.templates, {&device, Sounds::SoundAssets::CreateClips(),
                                                     Sounds::SoundAssets::CreateMixer(*themes)});
        pool = world.scene.CreateGameObject("Effects")->AddComponent<Effects::Effects>(world.templates,
                                                                                       library->Properties());
        manager = std::make_unique<Effects::EffectManager>(*pool);
    }

    // The effects the game tints: a tint replaces the start colours, and a merge effect is tinted back
    // to white when it ends, so their authored start colours must be white.
    static std::set<std::string> TintedEffects() {
        // Several themes may name the same effect; the set keeps each name once, so a shared
        // effect is checked a single time.
        std::set<std::string> names;
        for (const auto& theme : themes->themes) {
            names.insert(theme->MergeEffect());
            names.insert(theme->BossPaintStepEffect());
            names.insert(theme->BossPaintCollision());
            // Win effects that burst an effect name it (the grass win effect grows walls instead).
            if (theme->animator.winEffect.parameters.contains("effectName"))
                names.insert(theme->animator.winEffect.parameters.value("effectName", ""));
        }
        return names;
    }

    static inline Effects::EffectLibrary* library = nullptr;
    static inline Themes::ThemesConfig* themes = nullptr;

    // Members are destroyed in reverse order, so the manager goes before the pool, the pool before
    // the world, and the device last, because the templates were registered with its address.
    Engine::AudioDevice device{Engine::AudioOutput::None};
    EffectsScene world;
    std::shared_ptr<Effects::Effects> pool;
    std::unique_ptr<Effects::EffectManager> manager;
};

// That every effect and trail the themes and the board name is described is checked with every other
// name the game gives (Installers::AssetReferences); here the descriptions become their templates.
TEST_F(ShippedEffects, EveryDescriptionBecomesItsTemplate) {
    for (const auto& theme : themes->themes)
        EXPECT_TRUE(world.templates.Contains(theme->effects.moveTrail)) << theme->Name();
    EXPECT_FALSE(library->PooledEffects().empty());
    for (const auto& description : library->PooledEffects())
        EXPECT_TRUE(world.templates.Contains("Prefabs/Effects/" + description.name)) << description.name;
}

TEST_F(ShippedEffects, EveryEffectShowsParticlesAndGivesItselfBack) {
    for (const auto& description : library->PooledEffects()) {
        SCOPED_TRACE(description.name);
        Effects::EffectPlayer* player =
            manager->PlayEffect(description.name, nullptr, {0, 0, 0}, Engine::Quaternion::Identity());
        // A fatal check, because the lines below dereference the player.
        ASSERT_NE(player, nullptr);
        int ends = 0;
        const Engine::SubscriptionHandle counting =
            player->EndEffect.Subscribe([&ends](Effects::IEffectPlayer&) { ++ends; });
        // Keeps the highest count seen in any frame, because a short burst may already have died
        // out by the last one. The count is summed over the player's systems, so two systems with
        // one particle each reach the required 2.
        size_t mostParticles = 0;
        // 15 turns of 1/60 s make the quarter of a second named in the message below. RunSeconds
        // rounds up to whole steps, so each turn advances the scene by at least one.
        for (int frame = 0; frame < 15; ++frame) {
            world.RunSeconds(1.0f / 60);
            size_t particles = 0;
            for (const auto& system : dynamic_cast<Effects::ParticlePlayer&>(*player).Particles())
                particles += system->Particles().size();
            mostParticles = std::max(mostParticles, particles);
        }
        EXPECT_GE(mostParticles, 2u) << "shows within a quarter of a second";
        if (dynamic_cast<Effects::ParticlePlayer&>(*player).IsLooping())
            player->Fade();  // a looping effect plays until it is faded
        // This is stepped time, not real waiting. A one-shot effect has to end by itself in it,
        // and a looping one has to finish its fade.
        world.RunSeconds(3.0f);
        EXPECT_EQ(ends, 1) << "ends within 3 s";
        EXPECT_TRUE(pool->ActiveEffects().empty());
        // The lambda refers to the counter of this loop turn, and a pooled player can outlive the
        // turn, so the subscription has to go before the counter does.
        player->EndEffect.Unsubscribe(counting);
    }
}

TEST_F(ShippedEffects, TintedEffectsStartWhite) {
    for (const std::string& name : TintedEffects()) {
        const Effects::EffectDescription* description = library->FindEffect(name);
        ASSERT_NE(description, nullptr) << name;
        for (const auto& particles : description->particles) {
            // The start colour is a range, so both ends must be white. Alpha is set to 1 before
            // comparing, which lets a half-transparent white pass.
            for (const Engine::Color color :
                 {particles.settings.startColor.min, particles.settings.startColor.max})
                EXPECT_EQ(color.WithAlpha(1), Engine::Color::White()) << name << " " << particles.name;
        }
    }
}

TEST_F(ShippedEffects, EveryTrailDrawsARibbonBehindWhatCarriesIt) {
    for (const auto& description : library->Trails()) {
        SCOPED_TRACE(description.name);
        auto carrier = world.scene.CreateGameObject("Carrier");
        auto trail = world.templates.Instantiate(description.name, &carrier->Transform());
        auto effect = trail->GetComponent<Effects::MoveEffect>();
        ASSERT_NE(effect, nullptr);
        auto ribbon = trail->GetComponent<Engine::TrailRenderer>();
        ASSERT_NE(ribbon, nullptr);
        effect->SetActive(true);
        // The carrier moves 0.1 along x per turn, from 0 to 0.9, and the trail hangs under its
        // transform. Half as many points as turns is enough, which leaves room for a ribbon that
        // does not add one each step.
        for (int i = 0; i < 10; ++i) {
            carrier->Transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
            world.RunSeconds(1.0f / 60);
        }
        EXPECT_GE(ribbon->Points().size(), 5u);
        carrier->Destroy();
    }
}

}  // namespace
}  // namespace EffectsTests
