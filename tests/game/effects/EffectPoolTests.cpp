// The effect pool and manager: playing under a parent and in the world, returning ended instances and
// re-using them, recycling at the pool's limit, static instances, unknown names, tints and fades of
// particle players, composites and the effect configurations of panels.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

#include "game/effects/CompositePlayer.h"
#include "game/effects/EffectApplier.h"
#include "game/effects/EffectConfig.h"
#include "game/effects/EffectLibrary.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effects.h"
#include "game/effects/ParticlePlayer.h"

#include "EffectsTestSupport.h"
#include "support/LogCapture.h"

namespace EffectsTests {
namespace {

using Effects::EffectPlayer;
using Effects::IEffectPlayer;
using nlohmann::json;

// Compares each component within 1e-5, because world positions come out of the parent transforms'
// arithmetic and may carry rounding. A mismatch is reported at these lines rather than at the
// caller's, so look at the test name to see which placement failed.
void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A burst of 12 particles that live 0.2 s, in the world, with a faint start alpha to check tints.
json BurstJson(int maxCount, bool isStatic = false, int staticCount = 0) {
    // Both effects need maxCount, but staticCount is written only when isStatic is set; passed
    // without it, the count is dropped.
    json pool = {{"maxCount", maxCount}};
    if (isStatic)
        pool["isStatic"] = true, pool["staticCount"] = staticCount;
    // Sparks has to stay the first system: the tint test takes the front system and expects its
    // two alphas. Both bursts go off at time 0 and live 0.2 s, so a play is still running after
    // 0.1 s and over after 0.4 s, the two moments the tests look at.
    return {{"pool", pool},
            {"particles",
             {{{"name", "Sparks"},
               {"duration", 0.1},
               {"bursts", {{{"time", 0}, {"count", 12}}}},
               {"startLifetime", 0.2},
               {"startSpeed", 2},
               {"startColor", {"#FFFFFF80", "#FFFFFF40"}},
               {"space", "world"}},
              {{"name", "Glow"},
               {"duration", 0.1},
               {"bursts", {{{"time", 0}, {"count", 1}}}},
               {"startLifetime", 0.2}}}}};
}

// Emits for as long as it plays; particles live 0.3 s.
json LoopJson() {
    // At 60 particles a second and 0.3 s of life, about 18 are alive once the emission has
    // settled, so a fade always has something left to wait for.
    return {{"pool", {{"maxCount", 2}}},
            {"particles",
             {{{"looping", true}, {"rateOverTime", 60}, {"startLifetime", 0.3}, {"space", "world"}}}}};
}

// Builds a scene with one pool, its manager and a parent to attach effects to. Tests start plays
// through the manager, let time pass with world.RunSeconds, and read the outcome from the pool's
// lists and from the EndEffect events.
class EffectPool : public ::testing::Test {
protected:
    EffectPool() {
        // The limits drive the tests: Burst may have two instances, Single one, Loop two, and
        // Ready four, of which three are made ahead of the first play.
        library = Effects::EffectLibrary({Effect("Burst", BurstJson(2)), Effect("Single", BurstJson(1)),
                                          Effect("Loop", LoopJson()), Effect("Ready", BurstJson(4, true, 3))},
                                         {});
        // The templates are registered before the pool and manager are built, since the static
        // Ready instances are already made from them during this constructor.
        library.RegisterTemplates(world.templates);
        std::vector<Effects::EffectProperty> properties = library.Properties();
        properties.emplace_back("Unregistered", 1);  // listed, but nobody made its template
        poolObject = world.scene.CreateGameObject("Effects");
        pool = poolObject->AddComponent<Effects::Effects>(world.templates, properties);
        manager = std::make_unique<Effects::EffectManager>(*pool);
        parent = world.scene.CreateGameObject("Parent");
        // The parent is both moved and turned, so a local placement mistaken for a world one gives
        // different numbers.
        parent->Transform().SetPosition({3, 0, 2});
        parent->Transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    }

    // Without a parent the effect plays in the world. The zero position and identity rotation put
    // it exactly on the parent or, with none, at the world's origin.
    EffectPlayer* Play(const std::string& name, Engine::Transform* under = nullptr) {
        return manager->PlayEffect(name, under, Engine::Vector3::Zero(), Engine::Quaternion::Identity());
    }

    // Counts the ends of a player.
    static std::shared_ptr<int> CountEnds(IEffectPlayer& player) {
        // The handler shares ownership of the counter, so the count stays valid for as long as
        // either side holds it. Nothing unsubscribes, so the number keeps growing over later plays
        // of the same instance, and ends before this call are not counted.
        auto count = std::make_shared<int>(0);
        player.EndEffect.Subscribe([count](IEffectPlayer&) { ++*count; });
        return count;
    }

    static std::vector<std::shared_ptr<Engine::ParticleSystem>> Systems(EffectPlayer& player) {
        // The cast to a reference throws std::bad_cast for a player of another kind, so pass
        // particle players only; for a composite, pass its parts one by one.
        return dynamic_cast<Effects::ParticlePlayer&>(player).Particles();
    }

    // Looks for the same pointer, not for an equal name, which lets a test tell two instances of
    // one effect apart.
    bool IsActive(EffectPlayer* player) const {
        const auto& active = pool->ActiveEffects();
        return std::find(active.begin(), active.end(), player) != active.end();
    }

    // Members are destroyed in reverse order: the manager, built on a reference to the pool, goes
    // before the pool, and the scene goes last. Keep this order when adding members.
    EffectsScene world;
    Effects::EffectLibrary library;
    std::shared_ptr<Engine::GameObject> poolObject;
    std::shared_ptr<Effects::Effects> pool;
    std::unique_ptr<Effects::EffectManager> manager;
    std::shared_ptr<Engine::GameObject> parent;
};

TEST_F(EffectPool, PlaysUnderAParentAtALocalPlacementAndInTheWorld) {
    const Engine::Quaternion tilt = Engine::Quaternion::Euler(30, 0, 0);
    EffectPlayer* attached = manager->PlayEffect("Burst", &parent->Transform(), {0, 1, 1}, tilt);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->Transform().Parent(), &parent->Transform());
    // The local position is compared exactly because it should be kept as given, while the
    // rotation below gets a small angular tolerance.
    EXPECT_EQ(attached->Transform().LocalPosition(), Engine::Vector3(0, 1, 1));
    EXPECT_LT(Engine::Quaternion::Angle(attached->Transform().LocalRotation(), tilt), 0.01f);
    EXPECT_TRUE(attached->Owner().ActiveInHierarchy());
    EXPECT_TRUE(attached->IsPlaying());
    for (const auto& system : Systems(*attached))
        EXPECT_TRUE(system->IsEmitting());

    // In the world: the position is a world position, and the all-zero rotation counts as none.
    EffectPlayer* loose = manager->PlayEffect("Burst", nullptr, {5, 0, -4}, Engine::Quaternion(0, 0, 0, 0));
    ASSERT_NE(loose, nullptr);
    // Burst allows two instances and the first is still playing, so the second play has to get a
    // new one instead of recycling.
    ASSERT_NE(loose, attached);
    // An effect in the world still hangs under the pool's object; only its world position counts
    // as its placement.
    EXPECT_EQ(loose->Transform().Parent(), &poolObject->Transform());
    ExpectNear(loose->Transform().Position(), {5, 0, -4});
    EXPECT_EQ(loose->Transform().Rotation(), Engine::Quaternion::Identity());
    EXPECT_EQ(pool->ActiveEffects().size(), 2u);
}

TEST_F(EffectPool, AnEndedInstanceGoesBackToThePoolAndIsUsedAgain) {
    EffectPlayer* first = Play("Burst", &parent->Transform());
    ASSERT_NE(first, nullptr);
    auto ends = CountEnds(*first);
    world.RunSeconds(0.1f);
    EXPECT_TRUE(first->IsPlaying()) << "its particles still fly";
    EXPECT_EQ(*ends, 0);

    world.RunSeconds(0.3f);  // every particle has died: returned within a frame
    EXPECT_EQ(*ends, 1);
    EXPECT_FALSE(IsActive(first));
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->Transform().Parent(), &poolObject->Transform());

    // The first play was under the parent and this one is in the world, so the re-used instance
    // must not depend on where it played before.
    EffectPlayer* again = Play("Burst");
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool->Instances("Burst").size(), 1u);
    EXPECT_EQ(*ends, 1) << "an idle instance is not ended twice";
}

TEST_F(EffectPool, AtItsLimitThePoolRecyclesTheLeastRecentlyPlayed) {
    // The two plays fill the limit of two. The third play takes a, the oldest, which makes b the
    // oldest, so the fourth takes b. Always taking the first instance would pass the third play
    // but fail the fourth.
    EffectPlayer* a = Play("Burst");
    EffectPlayer* b = Play("Burst");
    ASSERT_NE(a, b);
    auto aEnds = CountEnds(*a);
    auto bEnds = CountEnds(*b);
    EXPECT_EQ(Play("Burst"), a);
    EXPECT_EQ(*aEnds, 1) << "stopped before it plays again";
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_EQ(Play("Burst"), b);
    EXPECT_EQ(*bEnds, 1);
    EXPECT_EQ(pool->Instances("Burst").size(), 2u);

    // With a limit of one, a second play restarts the single instance.
    EffectPlayer* single = Play("Single");
    auto singleEnds = CountEnds(*single);
    EXPECT_EQ(Play("Single"), single);
    EXPECT_EQ(*singleEnds, 1);
    EXPECT_TRUE(single->IsPlaying());
    EXPECT_EQ(pool->Instances("Single").size(), 1u);
}

TEST_F(EffectPool, AnInstanceDoneButNotYetReturnedIsEndedBeforeItsNextPlay) {
    EffectPlayer* first = Play("Single");
    auto ends = CountEnds(*first);
    // Its particles die in this frame; the pool has not swept it yet.
    for (const auto& system : Systems(*first))
        system->Stop(true);
    // This is the state under test: the player has finished, yet no frame has run in which the
    // pool could take it back. If it were still playing, the test would only repeat the recycling
    // case.
    ASSERT_FALSE(first->IsPlaying());
    EXPECT_EQ(Play("Single"), first);
    EXPECT_EQ(*ends, 1) << "whoever watched the first play hears that it ended";
}

TEST_F(EffectPool, StaticEffectsAreMadeWhenTheManagerStarts) {
    // This is a copy of the list, so the Play below cannot change what it is compared with.
    const std::vector<EffectPlayer*> ready = pool->Instances("Ready");
    ASSERT_EQ(ready.size(), 3u);
    for (EffectPlayer* player : ready) {
        EXPECT_FALSE(player->Owner().ActiveSelf());
        EXPECT_EQ(player->Transform().Parent(), &poolObject->Transform());
    }
    // The limit of four would leave room for another instance, but an idle one is used first,
    // beginning with the front of the list.
    EXPECT_EQ(Play("Ready"), ready.front());
    EXPECT_TRUE(pool->Instances("Burst").empty()) << "other effects wait for their first play";
}

TEST_F(EffectPool, UnknownNamesAndMissingTemplatesPlayNothingAndAreLoggedOnce) {
    // The capture must exist before the first play, as the messages are written while the plays
    // fail.
    TestSupport::LogCapture log(Engine::LogLevel::Warning);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Play("Nonexistent"), nullptr);
        EXPECT_EQ(Play("Unregistered"), nullptr);
        EXPECT_EQ(Play(""), nullptr);
    }
    // The names are tried in two rounds, yet two lines remain: a repeated failure adds none. This
    // is an assertion that stops the test because the lines are indexed right after it.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("Nonexistent"), std::string::npos);
    EXPECT_NE(log.lines[1].find("Effect prefab not found"), std::string::npos);
    EXPECT_NE(log.lines[1].find("Prefabs/Effects/Unregistered"), std::string::npos);
    EXPECT_TRUE(pool->ActiveEffects().empty());
}

TEST_F(EffectPool, TintsReachEveryParticleSystemAndKeepItsAlpha) {
    EffectPlayer* player = Play("Burst");
    player->ChangeColor(Engine::Color(1, 0, 0, 1));
    for (const auto& system : Systems(*player)) {
        // A start colour is a range with two ends, and the tint has to reach both, or particles
        // would be emitted in a mix of old and new colours.
        const auto& start = system->GetSettings().startColor;
        // Both sides are built from three components, so alpha drops out of this comparison; it is
        // checked separately for Sparks below.
        EXPECT_EQ(Engine::Color(start.min.r, start.min.g, start.min.b), Engine::Color(1, 0, 0))
            << system->Owner().Name();
        EXPECT_EQ(Engine::Color(start.max.r, start.max.g, start.max.b), Engine::Color(1, 0, 0));
    }
    auto sparks = Systems(*player).front();
    // The alphas from the JSON survive: 0x80 is 128/255, about 0.50, and 0x40 is 64/255, about
    // 0.25, although the tint itself had alpha 1.
    EXPECT_FLOAT_EQ(sparks->GetSettings().startColor.min.a, 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(sparks->GetSettings().startColor.max.a, 0x40 / 255.0f);
    // Long enough for the burst to be emitted and well short of the 0.2 s its particles live.
    world.RunSeconds(0.02f);
    // With no particles the loop below would check nothing and still pass.
    ASSERT_FALSE(sparks->Particles().empty());
    for (const auto& particle : sparks->Particles())
        EXPECT_EQ(particle.startColor.g, 0) << "emitted particles carry the tint";
}

TEST_F(EffectPool, AFadeStopsTheEmissionAndEndsOnceTheParticlesAreGone) {
    EffectPlayer* player = Play("Loop");
    auto ends = CountEnds(*player);
    // Longer than one particle life, so particles of every age are alive when the fade begins.
    world.RunSeconds(0.5f);
    auto system = Systems(*player).front();
    ASSERT_FALSE(system->Particles().empty());

    player->Fade();
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_FALSE(system->Particles().empty()) << "the particles alive finish their lives";
    EXPECT_TRUE(player->IsPlaying());
    // The youngest particles have lived about half of their 0.3 s here, so the end must not have
    // come yet. The next wait brings the total to 0.4 s, past the last of them.
    world.RunSeconds(0.15f);
    EXPECT_EQ(*ends, 0);
    world.RunSeconds(0.25f);
    EXPECT_EQ(*ends, 1);
    EXPECT_FALSE(IsActive(player));
    EXPECT_FALSE(player->Owner().ActiveSelf());

    // A looping effect plays until it is stopped or faded; an idle one in the pool stops at once.
    EffectPlayer* looping = Play("Loop");
    EXPECT_TRUE(dynamic_cast<Effects::ParticlePlayer&>(*looping).IsLooping());
    // Far beyond the 0.3 s particle life, so an effect that ended by itself would have left the
    // active list by now.
    world.RunSeconds(2.0f);
    EXPECT_TRUE(IsActive(looping));
    looping->Stop();
    // No frame runs between the stop and this check: stopping returns the instance immediately,
    // without waiting for particles.
    EXPECT_FALSE(IsActive(looping));
    // No Ready effect has been played in this test, so the last static instance is certainly idle.
    EffectPlayer* idle = pool->Instances("Ready").back();
    auto idleEnds = CountEnds(*idle);
    idle->Fade();
    EXPECT_EQ(*idleEnds, 1) << "fading a player that is not in the scene stops it at once";
}

TEST_F(EffectPool, ADestroyedInstanceLeavesThePool) {
    // The returned pointer is not kept, because the instance is destroyed together with its parent
    // and must not be touched afterwards.
    ASSERT_NE(Play("Burst", &parent->Transform()), nullptr);
    parent->Destroy();
    // Checked without running a frame: the pool must forget the instance during the destruction
    // itself, or its lists would hold a dangling pointer.
    EXPECT_TRUE(pool->Instances("Burst").empty());
    EXPECT_TRUE(pool->ActiveEffects().empty());
    EffectPlayer* fresh = Play("Burst");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Transform().Parent(), &poolObject->Transform());
    EXPECT_EQ(pool->Instances("Burst").size(), 1u);
}

// A composite over two particle players that end at different times; each part sits one unit off the
// composite's origin.
class CompositeEffect : public EffectPool {
protected:
    // The base constructor has already run, so the scene and its templates exist. This effect is
    // registered by hand instead of through the library, and gets a pool and manager of its own.
    CompositeEffect() {
        world.templates.Register("Prefabs/Effects/Pair", [](Engine::GameObject& object) {
            // The lambda holds the object by reference, which is fine only because it is called
            // right here, while the object is being built.
            auto part = [&object](const char* name, float lifetime, Engine::Vector3 offset) {
                std::shared_ptr<Engine::GameObject> child = object.CreateChild(name);
                child->Transform().SetLocalPosition(offset);
                Engine::ParticleSystem::Settings settings;
                settings.looping = false;
                // The system must not start when it is created; it is left to the player to start
                // it.
                settings.playOnAwake = false;
                settings.duration = 0.05f;
                // With no steady rate, the burst of four at time 0 is all that is emitted, so a
                // part's length follows from its particle lifetime.
                settings.rateOverTime = 0;
                settings.bursts = {{0, 4}};
                settings.startLifetime = {lifetime, lifetime};
                child->CreateChild("System")->AddComponent<Engine::ParticleSystem>(settings);
                // The hierarchy is built from the inside out: each part is set up after its system
                // exists, and the composite after both parts, so that whatever a SetUp collects
                // below it is already there.
                child->AddComponent<Effects::ParticlePlayer>()->SetUp();
            };
            part("Short", 0.1f, {1, 0, 0});
            part("Long", 0.5f, {0, 0, 1});
            object.AddComponent<Effects::CompositePlayer>()->SetUp();
        });
        compositePool = world.scene.CreateGameObject("CompositeEffects")
                            ->AddComponent<Effects::Effects>(
                                world.templates, std::vector<Effects::EffectProperty>{{"Pair", 1}});
        compositeManager = std::make_unique<Effects::EffectManager>(*compositePool);
    }

    EffectPlayer* PlayPair(Engine::Transform* under, Engine::Vector3 position) {
        return compositeManager->PlayEffect("Pair", under, position, Engine::Quaternion::Identity());
    }

    std::shared_ptr<Effects::Effects> compositePool;
    std::unique_ptr<Effects::EffectManager> compositeManager;
};

TEST_F(CompositeEffect, EndsOnceWhenItsLastPartHasEnded) {
    EffectPlayer* composite = PlayPair(nullptr, {2, 0, 0});
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(dynamic_cast<Effects::CompositePlayer&>(*composite).Parts().size(), 2u);
    auto ends = CountEnds(*composite);
    // Between the two lifetimes: the short part ended at about 0.1 s, while the long one runs to
    // about 0.5 s.
    world.RunSeconds(0.25f);
    EXPECT_EQ(*ends, 0) << "the long part still plays";
    EXPECT_TRUE(composite->IsPlaying());
    world.RunSeconds(0.4f);
    EXPECT_EQ(*ends, 1);
    // The extra half second would reveal a second end, raised for example once for each part.
    world.RunSeconds(0.5f);
    EXPECT_EQ(*ends, 1);
    EXPECT_FALSE(composite->Owner().ActiveSelf());

    // Faded, it ends once too.
    EXPECT_EQ(PlayPair(nullptr, {}), composite);
    // Gives the burst a moment to emit, so the fade has living particles to wait for.
    world.RunSeconds(0.02f);
    composite->Fade();
    world.RunSeconds(0.6f);
    // The same counter is still subscribed from the first play: one end then, one more for the
    // faded play.
    EXPECT_EQ(*ends, 2);
}

TEST_F(CompositeEffect, PartsPlayInTheirPlacesInsideTheComposite) {
    EffectPlayer* composite = PlayPair(nullptr, {2, 0, 0});
    for (const auto& part : dynamic_cast<Effects::CompositePlayer&>(*composite).Parts()) {
        EXPECT_EQ(part->Transform().Parent(), &composite->Transform()) << part->Owner().Name();
        EXPECT_TRUE(part->IsPlaying()) << part->Owner().Name();
    }
    auto parts = dynamic_cast<Effects::CompositePlayer&>(*composite).Parts();
    // The composite's place plus the part's offset: (2, 0, 0) + (1, 0, 0) gives (3, 0, 0), and for
    // the other part (2, 0, 0) + (0, 0, 1) gives (2, 0, 1).
    ExpectNear(parts[0]->Transform().Position(), {3, 0, 0});
    ExpectNear(parts[1]->Transform().Position(), {2, 0, 1});

    // Under a parent the parts stay inside the composite and move with it.
    composite->Stop();
    composite = PlayPair(&parent->Transform(), {});
    // The parent moves only after the play has started, so the check below fails if the parts were
    // merely placed once and not attached.
    parent->Transform().SetPosition({-1, 0, 0});
    parent->Transform().SetRotation(Engine::Quaternion::Identity());
    parts = dynamic_cast<Effects::CompositePlayer&>(*composite).Parts();
    // The composite sits on the parent at (-1, 0, 0), now unrotated, and the part's offset of (1,
    // 0, 0) brings it to the origin.
    ExpectNear(parts[0]->Transform().Position(), {0, 0, 0});
    EXPECT_EQ(parts[1]->Transform().Parent(), &composite->Transform());
}

TEST_F(CompositeEffect, TakesNoTintAndNeitherDoItsParts) {
    EffectPlayer* composite = PlayPair(nullptr, {});
    composite->ChangeColor(Engine::Color(0, 0, 1));
    for (const auto& part : dynamic_cast<Effects::CompositePlayer&>(*composite).Parts()) {
        // The parts are particle players, so their systems can be read directly; they must still
        // have the white start colour, not the blue passed to the composite.
        for (const auto& system : Systems(*part))
            EXPECT_EQ(system->GetSettings().startColor.min, Engine::Color::White()) << part->Owner().Name();
    }
}

TEST_F(EffectPool, AConfigStopsOnlyThePlayItStarted) {
    // The config gets a plain pointer, and the fixture keeps owning the manager. Single is used
    // for its limit of one, which forces the next play onto the same instance.
    Effects::EffectConfig config(manager.get(), "Single", &parent->Transform());
    IEffectPlayer* mine = config.PlayEffectInParent();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(static_cast<EffectPlayer*>(mine)->Transform().Parent(), &parent->Transform());
    EXPECT_TRUE(config.IsPlaying());

    // The play ends by itself and the pool hands the instance to somebody else.
    world.RunSeconds(0.4f);
    EXPECT_FALSE(config.IsPlaying());
    EXPECT_EQ(config.CurrentEffectPlayer(), nullptr);
    EffectPlayer* other = Play("Single");
    // The rest depends on this: only if both plays share one instance does the next stop show that
    // the config tells its own play from a later one.
    ASSERT_EQ(other, mine);
    config.StopEffect();
    EXPECT_TRUE(other->IsPlaying()) << "the other play goes on";

    // In position: in the world at the parent's position; a new play stops the previous one.
    IEffectPlayer* placed = config.PlayEffectInPos();
    ASSERT_NE(placed, nullptr);
    ExpectNear(static_cast<EffectPlayer*>(placed)->Transform().Position(), {3, 0, 2});
    // Only the parent's position is taken over; the effect itself hangs under the pool's object
    // and would not follow the parent.
    EXPECT_EQ(static_cast<EffectPlayer*>(placed)->Transform().Parent(), &poolObject->Transform());
    config.FadeEffect();
    // The config lets go of its player with the fade itself, before any frame has run.
    EXPECT_EQ(config.CurrentEffectPlayer(), nullptr);

    Effects::EffectConfig unnamed(manager.get(), "", &parent->Transform());
    EXPECT_EQ(unnamed.PlayEffectInParent(), nullptr);
    EXPECT_FALSE(unnamed.IsPlaying());
}

}  // namespace
}  // namespace EffectsTests
