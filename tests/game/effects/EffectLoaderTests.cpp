// Reading effect descriptions: what a file says reaches the particle systems, trails and sounds, and
// every mistake is an error that names the file and the member.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/store/TempDirectory.h"
#include "engine/tween/Easing.h"

#include "game/effects/EffectLibrary.h"
#include "game/effects/EffectLoadError.h"
#include "game/effects/EffectLoader.h"

#include "EffectsTestSupport.h"

namespace EffectsTests {
namespace {

using Effects::EffectDescription;
using Effects::EffectLoadError;
using nlohmann::json;

// Feeds JSON descriptions to the effect loader and library and checks either the settings that
// come out or the error that is thrown. Valid effects and trails are compared field by field,
// including defaults the JSON leaves out. Faulty ones run through one parameterised test that
// expects a file name and the path of the wrong member. The last test covers errors that show only
// on registration, where the clips and mixer groups are known.
json OneSystem(json system) {
    return {{"particles", json::array({std::move(system)})}};
}

TEST(EffectLoader, ASystemTakesWhatTheFileSays) {
    const EffectDescription description = Effect(
        "Spark", {{"pool", {{"maxCount", 4}, {"isStatic", true}, {"staticCount", 2}}},
                  {"particles",
                   {{{"name", "Core"},
                     {"position", {0, 0.5, 0}},
                     {"duration", 0.5},
                     {"bursts", {{{"time", 0.1}, {"count", 20}}}},
                     {"startLifetime", {0.2, 0.4}},
                     {"startSize", 0.1},
                     {"startColor", {"#FF0000", "#00FF0080"}},
                     {"gravity", {0, -9, 0}},
                     {"coneAngle", 180},
                     {"colorOverLifetime", {{"from", "#FFFFFFFF"}, {"to", "#FFFFFF00"}, {"ease", "InQuad"}}},
                     {"sizeOverLifetime", {{"from", 1}, {"to", 0}, {"ease", "OutCubic"}}},
                     {"space", "world"},
                     {"blend", "additive"}}}}});
    // The arguments are the name, the limit of 4, the static flag and the 2 instances made in
    // advance.
    EXPECT_EQ(description.property, Effects::EffectProperty("Spark", 4, true, 2));
    ASSERT_EQ(description.particles.size(), 1u);
    const auto& particles = description.particles[0];
    EXPECT_EQ(particles.name, "Core");
    EXPECT_EQ(particles.position, Engine::Vector3(0, 0.5f, 0));
    const Engine::ParticleSystem::Settings& settings = particles.settings;
    EXPECT_FALSE(settings.looping) << "a pooled effect runs once unless it says otherwise";
    EXPECT_FALSE(settings.playOnAwake) << "its player starts it";
    // No rate is given, so it stays zero and the burst is the only source of particles.
    EXPECT_EQ(settings.rateOverTime, 0);
    ASSERT_EQ(settings.bursts.size(), 1u);
    EXPECT_EQ(settings.bursts[0].count, 20);
    // A pair of numbers is read as lowest and highest value, so 0.4 is the maximum.
    EXPECT_FLOAT_EQ(settings.startLifetime.max, 0.4f);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.5.
    EXPECT_EQ(settings.startColor.max, Engine::Color(0, 1, 0, 0x80 / 255.0f));
    EXPECT_EQ(settings.space, Engine::ParticleSystem::SimulationSpace::World);
    EXPECT_EQ(settings.blend, Engine::ParticleSystem::Blend::Additive);
    // Eased curves follow their easing.
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        // Going from 1 to 0 gives 1 minus the eased progress. At t 0.5 OutCubic is 0.875, so the
        // size is 0.125. The tolerance allows for a curve that only approximates the easing.
        EXPECT_NEAR(settings.sizeOverLifetime.Evaluate(t),
                    1 - Engine::Easing::Evaluate(Engine::Ease::OutCubic, t), 0.02f)
            << "t " << t;
        // Here only the alpha changes. At t 0.5 InQuad is 0.25, so the alpha is 0.75.
        EXPECT_NEAR(settings.colorOverLifetime.Evaluate(t).a,
                    1 - Engine::Easing::Evaluate(Engine::Ease::InQuad, t), 0.02f)
            << "t " << t;
    }
}

TEST(EffectLoader, TrailsTakeTheirRibbonAndLoopTheirParticles) {
    const EffectDescription trail = Trail(
        "Ribbon",
        {{"trail", {{"time", 0.3}, {"startWidth", 0.6}, {"blend", "additive"}, {"materials", {"a", "b"}}}},
         {"particles", {{{"rateOverTime", 10}}}}});
    ASSERT_TRUE(trail.trail);
    EXPECT_FLOAT_EQ(trail.trail->time, 0.3f);
    EXPECT_EQ(trail.trail->blend, Engine::TrailRenderer::Blend::Additive);
    EXPECT_EQ(trail.trail->materials, (std::vector<std::string>{"a", "b"}));
    // Left out in the JSON, so this is the default. It also has to be off here, because a trail
    // with a list of materials may not allow a colour change.
    EXPECT_FALSE(trail.trail->allowColorChange);
    // The JSON says nothing about looping. The same system in a pooled effect would run once and
    // wait for its player.
    EXPECT_TRUE(trail.particles[0].settings.looping);
    EXPECT_TRUE(trail.particles[0].settings.playOnAwake);
}

// One faulty description. The content should hold a single mistake, otherwise the loader may
// report another member than the one expected.
struct BadDescription {
    const char* what;
    // The kind selects the rules: a sound is accepted in an effect but is an error in a move
    // trail.
    EffectDescription::Kind kind;
    json content;
    // The path from the root with indices from zero, such as particles[0].bursts[0].time. It is
    // empty when the description as a whole is wrong.
    std::string member;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its label instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const BadDescription& bad) {
    return out << bad.what;
}

class BadDescriptions : public ::testing::TestWithParam<BadDescription> {};

TEST_P(BadDescriptions, NameTheFileAndTheMember) {
    const BadDescription& bad = GetParam();
    try {
        Effects::EffectLoader::FromJson(bad.content, "Broken", "effects/Broken.json", bad.kind);
        // Reached only when nothing was thrown. FAIL records the failure and returns, so the
        // handler below does not see it. An exception of another type leaves the handler unused
        // and fails the test.
        FAIL() << "accepted";
    } catch (const EffectLoadError& error) {
        EXPECT_EQ(error.File(), "effects/Broken.json");
        EXPECT_EQ(error.Member(), bad.member) << error.what();
    }
}

// A small system the loader accepts, so a case built on it fails only for the member it adds.
const json kBurst = {{"bursts", {{{"count", 5}}}}};
// Used twice in one list, where the second one is reported for repeating the name.
const json kNamedBurst = {{"name", "Glow"}, {"bursts", {{{"count", 5}}}}};

// Takes the system by value, so the shared constants stay unchanged. An existing member of that
// key is replaced.
json With(json system, const std::string& key, json value) {
    system[key] = std::move(value);
    return OneSystem(std::move(system));
}

// Several cases sit at or just past a limit. A burst at 0.5 s in a cycle of 0.5 s is already too
// late, and 5 particles exceed a cap of 4. A cone of 200 degrees is refused where 180 is accepted
// above. OutBack overshoots its end by about a tenth, so a size going from 1 to 0 would dip to
// about -0.1.
INSTANTIATE_TEST_SUITE_P(
    EffectLoader, BadDescriptions,
    ::testing::Values(
        BadDescription{
            "misspelt member", EffectDescription::Kind::Effect, {{"particle", json::array()}}, "particle"},
        BadDescription{"nothing to play", EffectDescription::Kind::Effect, {{"pool", {{"maxCount", 2}}}}, ""},
        BadDescription{"emits nothing", EffectDescription::Kind::Effect, OneSystem({{"startSize", 1}}),
                       "particles[0]"},
        BadDescription{"range upside down", EffectDescription::Kind::Effect,
                       With(kBurst, "startSize", {0.2, 0.1}), "particles[0].startSize"},
        BadDescription{"burst after the cycle", EffectDescription::Kind::Effect,
                       OneSystem({{"duration", 0.5}, {"bursts", {{{"time", 0.5}, {"count", 3}}}}}),
                       "particles[0].bursts[0].time"},
        BadDescription{"burst above the cap", EffectDescription::Kind::Effect,
                       OneSystem({{"maxParticles", 4}, {"bursts", {{{"count", 5}}}}}),
                       "particles[0].bursts[0].count"},
        BadDescription{"unknown easing", EffectDescription::Kind::Effect,
                       With(kBurst, "sizeOverLifetime", {{"from", 1}, {"to", 0}, {"ease", "Wobbly"}}),
                       "particles[0].sizeOverLifetime.ease"},
        BadDescription{"size eased below zero", EffectDescription::Kind::Effect,
                       With(kBurst, "sizeOverLifetime", {{"from", 1}, {"to", 0}, {"ease", "OutBack"}}),
                       "particles[0].sizeOverLifetime.ease"},
        BadDescription{"not a colour", EffectDescription::Kind::Effect, With(kBurst, "startColor", "red"),
                       "particles[0].startColor"},
        BadDescription{"gradient key outside the life", EffectDescription::Kind::Effect,
                       With(kBurst, "colorOverLifetime", {{{"time", 1.5}, {"color", "#FFFFFF"}}}),
                       "particles[0].colorOverLifetime[0].time"},
        BadDescription{"wide cone", EffectDescription::Kind::Effect, With(kBurst, "coneAngle", 200),
                       "particles[0].coneAngle"},
        BadDescription{"two systems of one name",
                       EffectDescription::Kind::Effect,
                       {{"particles", {kNamedBurst, kNamedBurst}}},
                       "particles[1].name"},
        BadDescription{"static count without static",
                       EffectDescription::Kind::Effect,
                       {{"pool", {{"staticCount", 2}}}, {"particles", {kBurst}}},
                       "pool.staticCount"},
        BadDescription{"sound without a clip",
                       EffectDescription::Kind::Effect,
                       {{"sound", {{"volume", 0.5}}}},
                       "sound.clip"},
        BadDescription{"sound in a trail",
                       EffectDescription::Kind::MoveTrail,
                       {{"trail", {{"time", 0.2}}}, {"sound", {{"clip", "x"}}}},
                       "sound"},
        BadDescription{"trail without time",
                       EffectDescription::Kind::MoveTrail,
                       {{"trail", {{"startWidth", 1}}}},
                       "trail.time"},
        BadDescription{"picked looks with a colour change",
                       EffectDescription::Kind::MoveTrail,
                       {{"trail", {{"time", 0.2}, {"materials", {"a"}}, {"allowColorChange", true}}}},
                       "trail.allowColorChange"}));

TEST(EffectLoader, AFileThatIsNotJsonIsNamed) {
    const TempDirectory folder("mergeway-effects");
    const std::filesystem::path file = folder.Path() / "Broken.json";
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before the loader opens it. The text breaks off inside the array.
    std::ofstream(file) << "{ \"particles\": [";
    try {
        Effects::EffectLoader::LoadFile(file, EffectDescription::Kind::Effect);
        FAIL() << "accepted";
    } catch (const EffectLoadError& error) {
        EXPECT_EQ(error.File(), file.string());
        // Parsing stops before there is a member to name, so only the file is reported.
        EXPECT_EQ(error.Member(), "");
    }
}

TEST(EffectLibrary, SoundsMustNameAClipAndAGroupThatExist) {
    Engine::AudioDevice device(Engine::AudioOutput::None);
    auto clips = std::make_shared<Engine::ClipLibrary>();
    clips->Add(Engine::AudioClip("chime", 8000, 1, std::vector<int16_t>(800)));
    auto mixer = std::make_shared<Engine::AudioMixer>();
    mixer->AddGroup("Effects", mixer->Master());

    // The first sound names a missing clip. The second has a clip that exists, so the check gets
    // as far as its group.
    const std::pair<json, std::string> cases[] = {
        {{{"clip", "gong"}}, "sound.clip"},
        {{{"clip", "chime"}, {"group", "Music"}}, "sound.group"},
    };
    for (const auto& [sound, member] : cases) {
        // A new scene for each case keeps the templates of one out of the next.
        EffectsScene world;
        Effects::EffectLibrary library({Effect("Ding", {{"sound", sound}})}, {});
        try {
            library.RegisterTemplates(world.templates, {&device, clips, mixer});
            // Unlike FAIL this does not return, so the remaining case still runs.
            ADD_FAILURE() << member << " accepted";
        } catch (const EffectLoadError& error) {
            EXPECT_EQ(error.Member(), member);
            EXPECT_EQ(error.File(), "Ding.json");
        }
    }
    EffectsScene world;
    Effects::EffectLibrary library({Effect("Ding", {{"sound", {{"clip", "chime"}, {"group", "Effects"}}}})},
                                   {});
    // The same library and scene are used again right after this throw, so a refused registration
    // must not block a later one.
    EXPECT_THROW(library.RegisterTemplates(world.templates), EffectLoadError) << "no audio device given";
    library.RegisterTemplates(world.templates, {&device, clips, mixer});
    EXPECT_TRUE(world.templates.Contains("Prefabs/Effects/Ding"));
}

}  // namespace
}  // namespace EffectsTests
