/*
 * Turns the JSON of one effect or move trail into an EffectDescription, refusing what it does not
 * know or cannot use. LoadFile reads the file and passes it to FromJson, which checks the
 * top-level members and hands each part to ReadParticles, ReadSound or ReadTrail. These start from
 * the struct defaults and overwrite what the file gives. The Reader does the checks and carries
 * the source name; each value travels with its member path, so an error can point at the exact
 * spot. The code after a Fail relies on Fail not returning.
 */
#include "game/effects/EffectLoader.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

#include "game/effects/EffectLoadError.h"
#include "game/tools/AssetReader.h"
#include "game/tools/MemberPath.h"

namespace Effects {

namespace {

using nlohmann::json;
using Settings = Engine::ParticleSystem::Settings;

// How many keys an eased colour or size over lifetime is sampled into.
constexpr int kEasedKeys = 12;

using Tools::ElementPath;
using Tools::MemberPath;

// The effect file's reads, over the shared asset primitives.
class Reader : public Tools::AssetReader<EffectLoadError> {
public:
    using AssetReader::AssetReader;

    // An object whose members are all among `known`.
    void Object(const json& value, const std::string& path,
                std::initializer_list<std::string_view> known) const {
        // The base check comes first, since key() in the loop works on objects alone. Refusing
        // unknown members turns a misspelt "loopng" into an error; otherwise the default would be
        // used without a word.
        AssetReader::Object(value, path);
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Fail(MemberPath(path, it.key()), "unknown member");
        }
    }

    std::string Name(const json& value, const std::string& path) const {
        // The type is tested before the text is read, because get<std::string>() on another type
        // throws the JSON library's own error, without the member path.
        if (!value.is_string() || value.get<std::string>().empty())
            Fail(path, "expected a non-empty name");
        return value.get<std::string>();
    }

    float AtLeast(const json& value, const std::string& path, float minimum) const {
        const float number = Float(value, path);
        if (number < minimum)
            Fail(path, "must be at least " + Number(minimum));
        return number;
    }

    float Positive(const json& value, const std::string& path) const {
        const float number = Float(value, path);
        // Written as a negation so that a NaN, for which every comparison is false, would fail
        // too.
        if (!(number > 0))
            Fail(path, "must be above 0");
        return number;
    }

    int Int(const json& value, const std::string& path, int minimum) const {
        if (!value.is_number_integer())
            Fail(path, "expected a whole number");
        // Read as 64 bits so the range can be checked before narrowing: 3000000000 is above the
        // largest int and fails here, where a direct cast would change its value. A number such as
        // 2.0 is stored as a float and is refused above.
        const int64_t number = value.get<int64_t>();
        if (number < minimum || number > std::numeric_limits<int>::max())
            Fail(path, "must be a whole number of at least " + std::to_string(minimum));
        return static_cast<int>(number);
    }

    Engine::Vector3 Vector3(const json& value, const std::string& path) const {
        if (!value.is_array() || value.size() != 3)
            Fail(path, "expected a list of 3 numbers");
        return {Float(value[0], ElementPath(path, 0)), Float(value[1], ElementPath(path, 1)),
                Float(value[2], ElementPath(path, 2))};
    }

    // A number n (from n to n) or [min, max] with min <= max, each at least `minimum`.
    Engine::ParticleSystem::FloatRange Range(const json& value, const std::string& path,
                                             float minimum) const {
        // A single number becomes a range with equal ends, so 2 gives {2, 2}. In a list both ends
        // are checked on their own before their order, so the error for [-1, 3] with minimum 0
        // names the first element.
        if (value.is_number()) {
            const float number = AtLeast(value, path, minimum);
            return {number, number};
        }
        if (!value.is_array() || value.size() != 2)
            Fail(path, "expected a number or a list [min, max]");
        const float low = AtLeast(value[0], ElementPath(path, 0), minimum);
        const float high = AtLeast(value[1], ElementPath(path, 1), minimum);
        if (low > high)
            Fail(path, "the minimum is above the maximum");
        return {low, high};
    }

    // A colour, or [first, second] for a random pick between the two.
    Engine::ParticleSystem::ColorRange ColorRange(const json& value, const std::string& path) const {
        // Two colours have no order, so unlike Range this does not compare the first with the
        // second.
        if (value.is_string()) {
            const Engine::Color color = Color(value, path);
            return {color, color};
        }
        if (!value.is_array() || value.size() != 2)
            Fail(path, "expected a colour or a list of two colours");
        return {Color(value[0], ElementPath(path, 0)), Color(value[1], ElementPath(path, 1))};
    }

    Engine::Ease Ease(const json& value, const std::string& path) const {
        // A value that is not a string and a string that is no easing name both leave this empty
        // and end in the same error.
        std::optional<Engine::Ease> ease;
        if (value.is_string())
            ease = Engine::Easing::TryParse(value.get<std::string>());
        if (!ease)
            Fail(path, "expected an easing name such as \"OutQuad\" or \"InOutSine\"");
        return *ease;
    }

    // Expects an object: Gradient and SizeCurve run Object on the key before they call this.
    float KeyTime(const json& key, const std::string& path) const {
        const json* time = Find(key, "time");
        if (time == nullptr)
            Fail(MemberPath(path, "time"), "missing");
        const float t = Float(*time, MemberPath(path, "time"));
        if (t < 0 || t > 1)
            Fail(MemberPath(path, "time"), "must lie in [0, 1]");
        return t;
    }

    // {"from": colour, "to": colour, "ease": name} or a list of {"time": t, "color": colour}.
    Engine::ColorGradient Gradient(const json& value, const std::string& path) const {
        Engine::ColorGradient gradient;
        if (value.is_object()) {
            Object(value, path, {"from", "to", "ease"});
            const Engine::Color from = Color(Require(value, path, "from"), MemberPath(path, "from"));
            const Engine::Color to = Color(Require(value, path, "to"), MemberPath(path, "to"));
            const json* easeValue = Find(value, "ease");
            const Engine::Ease ease =
                easeValue ? Ease(*easeValue, MemberPath(path, "ease")) : Engine::Ease::Linear;
            // Dividing by kEasedKeys - 1 puts the first key at 0 and the last at exactly 1. With
            // 12 keys they stand 1/11 apart, so i = 11 gives t = 1 and the gradient covers the
            // whole lifetime.
            for (int i = 0; i < kEasedKeys; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(kEasedKeys - 1);
                gradient.AddKey(t, Engine::Color::Lerp(from, to, Engine::Easing::Evaluate(ease, t)));
            }
            return gradient;
        }
        if (!value.is_array() || value.empty())
            Fail(path, "expected {\"from\", \"to\", \"ease\"} or a non-empty list of keys");
        // Keys go to the gradient in the order of the file. Rising time is asked for in SizeCurve,
        // where the slopes are worked out from neighbouring points.
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string at = ElementPath(path, i);
            Object(value[i], at, {"time", "color"});
            gradient.AddKey(KeyTime(value[i], at),
                            Color(Require(value[i], at, "color"), MemberPath(at, "color")));
        }
        return gradient;
    }

    // {"from": n, "to": n, "ease": name} or a list of {"time": t, "value": n}; a smooth curve through
    // the points. Sizes never go below zero.
    Engine::AnimationCurve SizeCurve(const json& value, const std::string& path) const {
        // The points are collected before a curve is made, because the slope at a point needs the
        // one after it as well.
        std::vector<std::pair<float, float>> points;
        if (value.is_object()) {
            Object(value, path, {"from", "to", "ease"});
            const float from = AtLeast(Require(value, path, "from"), MemberPath(path, "from"), 0);
            const float to = AtLeast(Require(value, path, "to"), MemberPath(path, "to"), 0);
            const json* easeValue = Find(value, "ease");
            const Engine::Ease ease =
                easeValue ? Ease(*easeValue, MemberPath(path, "ease")) : Engine::Ease::Linear;
            for (int i = 0; i < kEasedKeys; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(kEasedKeys - 1);
                // Some easings swing past 0 or 1 on the way. From 1 to 0, an eased value of 1.1
                // gives 1 + (0 - 1) * 1.1 = -0.1, so the size has to be checked at each sample
                // even though both ends are at least 0.
                const float size = from + (to - from) * Engine::Easing::Evaluate(ease, t);
                if (size < 0)
                    Fail(MemberPath(path, "ease"), "takes the size below zero between \"from\" and \"to\"");
                points.emplace_back(t, size);
            }
        } else {
            if (!value.is_array() || value.empty())
                Fail(path, "expected {\"from\", \"to\", \"ease\"} or a non-empty list of keys");
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string at = ElementPath(path, i);
                Object(value[i], at, {"time", "value"});
                const float t = KeyTime(value[i], at);
                // Equal times are refused along with falling ones, which keeps the span between
                // neighbours above zero in Smooth.
                if (!points.empty() && t <= points.back().first)
                    Fail(MemberPath(at, "time"), "keys must come in rising time");
                points.emplace_back(t, AtLeast(Require(value[i], at, "value"), MemberPath(at, "value"), 0));
            }
        }
        return Smooth(points);
    }

private:
    static std::string Number(float value) {
        // A stream prints 0 as "0" and 0.5 as "0.5", where std::to_string would write "0.500000"
        // into the message.
        std::ostringstream text;
        text << value;
        return text.str();
    }

    // A Hermite curve through the points with the slope of each point's neighbours (one-sided at the
    // ends), so two points make a straight line and many points follow the easing they came from.
    static Engine::AnimationCurve Smooth(const std::vector<std::pair<float, float>>& points) {
        Engine::AnimationCurve curve;
        const size_t count = points.size();
        for (size_t i = 0; i < count; ++i) {
            // The indices are clamped at both ends, so the first and last points use themselves as
            // the missing neighbour. For (0, 0), (0.5, 1), (1, 0) the slopes are 1 / 0.5 = 2, then
            // 0 / 1 = 0, then -1 / 0.5 = -2.
            const auto& before = points[i == 0 ? 0 : i - 1];
            const auto& after = points[i + 1 < count ? i + 1 : count - 1];
            const float span = after.first - before.first;
            // A single point is its own neighbour on both sides, so the span is 0. The slope is
            // then 0, which avoids dividing by zero.
            const float slope = span > 0 ? (after.second - before.second) / span : 0.0f;
            curve.AddKey(Engine::Keyframe(points[i].first, points[i].second, slope, slope));
        }
        return curve;
    }
};

// Reads one system in two steps: first each member on its own, then the rules that tie members
// together, which need the final values whether they came from the file or from the defaults.
EffectDescription::Particles ReadParticles(const Reader& reader, const json& value, const std::string& path,
                                           size_t index, EffectDescription::Kind kind) {
    reader.Object(
        value, path,
        {"name",         "position", "rotation",      "duration",    "looping",           "maxParticles",
         "rateOverTime", "bursts",   "startLifetime", "startSpeed",  "startSize",         "startRotation",
         "startColor",   "gravity",  "shapeRadius",   "coneAngle",   "colorOverLifetime", "sizeOverLifetime",
         "space",        "blend",    "texture",       "sortingOrder"});
    EffectDescription::Particles particles;
    // The default name comes from the place in the list, such as "Particles0". It can clash with a
    // name written in the file, which FromJson checks.
    particles.name = "Particles" + std::to_string(index);
    Settings& settings = particles.settings;
    // A pooled effect runs once and its player starts it; a trail's systems emit whenever it shows.
    const bool trail = kind == EffectDescription::Kind::MoveTrail;
    // Set before the members are read, so a "looping" in the file wins over the kind. There is no
    // member for playOnAwake, so the kind alone decides it.
    settings.looping = trail;
    settings.playOnAwake = trail;
    // Starts at zero so that a system with neither a rate nor bursts is caught by the check at the
    // end.
    settings.rateOverTime = 0;

    auto member = [&](std::string_view key) { return reader.Find(value, key); };
    auto at = [&](std::string_view key) { return MemberPath(path, key); };
    if (const json* v = member("name"))
        particles.name = reader.Name(*v, at("name"));
    if (const json* v = member("position"))
        particles.position = reader.Vector3(*v, at("position"));
    if (const json* v = member("rotation"))
        particles.rotation = reader.Vector3(*v, at("rotation"));
    if (const json* v = member("duration"))
        settings.duration = reader.Positive(*v, at("duration"));
    if (const json* v = member("looping"))
        settings.looping = reader.Bool(*v, at("looping"));
    if (const json* v = member("maxParticles"))
        settings.maxParticles = reader.Int(*v, at("maxParticles"), 1);
    if (const json* v = member("rateOverTime"))
        settings.rateOverTime = reader.AtLeast(*v, at("rateOverTime"), 0);
    if (const json* v = member("bursts")) {
        const std::string bursts = at("bursts");
        if (!v->is_array())
            reader.Fail(bursts, "expected a list of {\"time\", \"count\"}");
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string burstPath = ElementPath(bursts, i);
            const json& entry = (*v)[i];
            reader.Object(entry, burstPath, {"time", "count"});
            Engine::ParticleSystem::Burst burst;
            // The time may be left out and then keeps the Burst default, while the count is
            // required and at least 1.
            if (const json* time = reader.Find(entry, "time"))
                burst.time = reader.AtLeast(*time, MemberPath(burstPath, "time"), 0);
            burst.count =
                reader.Int(reader.Require(entry, burstPath, "count"), MemberPath(burstPath, "count"), 1);
            settings.bursts.push_back(burst);
        }
    }
    if (const json* v = member("startLifetime")) {
        // Range accepts its minimum itself, so 0 gets through it and is refused by the check that
        // follows. Testing the lower end is enough, because Range has made sure the upper one is
        // not below it.
        settings.startLifetime = reader.Range(*v, at("startLifetime"), 0);
        if (!(settings.startLifetime.min > 0))
            reader.Fail(at("startLifetime"), "must be above 0");
    }
    // The lowest finite float as the minimum lets negative speeds through; startRotation does the
    // same.
    if (const json* v = member("startSpeed"))
        settings.startSpeed = reader.Range(*v, at("startSpeed"), -std::numeric_limits<float>::max());
    if (const json* v = member("startSize"))
        settings.startSize = reader.Range(*v, at("startSize"), 0);
    if (const json* v = member("startRotation"))
        settings.startRotation = reader.Range(*v, at("startRotation"), -std::numeric_limits<float>::max());
    if (const json* v = member("startColor"))
        settings.startColor = reader.ColorRange(*v, at("startColor"));
    if (const json* v = member("gravity"))
        settings.gravity = reader.Vector3(*v, at("gravity"));
    if (const json* v = member("shapeRadius"))
        settings.shapeRadius = reader.AtLeast(*v, at("shapeRadius"), 0);
    if (const json* v = member("coneAngle")) {
        settings.coneAngle = reader.AtLeast(*v, at("coneAngle"), 0);
        // AtLeast has dealt with the lower bound, so the upper one is left: 180 passes and 181
        // fails.
        if (settings.coneAngle > 180)
            reader.Fail(at("coneAngle"), "must lie in [0, 180] degrees");
    }
    if (const json* v = member("colorOverLifetime"))
        settings.colorOverLifetime = reader.Gradient(*v, at("colorOverLifetime"));
    if (const json* v = member("sizeOverLifetime"))
        settings.sizeOverLifetime = reader.SizeCurve(*v, at("sizeOverLifetime"));
    if (const json* v = member("space")) {
        const std::string space = reader.Name(*v, at("space"));
        // The word is checked before it is mapped, since the mapping below would take anything but
        // "world" as local. The blend is handled the same way.
        if (space != "local" && space != "world")
            reader.Fail(at("space"), "expected \"local\" or \"world\"");
        settings.space = space == "world" ? Engine::ParticleSystem::SimulationSpace::World
                                          : Engine::ParticleSystem::SimulationSpace::Local;
    }
    if (const json* v = member("blend")) {
        const std::string blend = reader.Name(*v, at("blend"));
        if (blend != "alpha" && blend != "additive")
            reader.Fail(at("blend"), "expected \"alpha\" or \"additive\"");
        settings.blend = blend == "additive" ? Engine::ParticleSystem::Blend::Additive
                                             : Engine::ParticleSystem::Blend::Alpha;
    }
    if (const json* v = member("texture"))
        settings.texture = reader.Name(*v, at("texture"));
    // With the smallest int as the minimum, negative orders are allowed.
    if (const json* v = member("sortingOrder"))
        settings.sortingOrder = reader.Int(*v, at("sortingOrder"), std::numeric_limits<int>::min());

    // A rate of 0 written in the file counts the same as no rate, so it still needs at least one
    // burst.
    if (settings.rateOverTime == 0 && settings.bursts.empty())
        reader.Fail(path, "emits nothing: give it a rateOverTime or bursts");
    // Done after the whole object is read because the duration and maxParticles may come from the
    // file or stay at their defaults. With a duration of 2, a burst at 1.9 passes and one at 2 is
    // refused.
    for (size_t i = 0; i < settings.bursts.size(); ++i) {
        if (settings.bursts[i].time >= settings.duration)
            reader.Fail(MemberPath(ElementPath(at("bursts"), i), "time"),
                        "must come before the end of the duration");
        // Compares one burst at a time with the limit: with maxParticles 50, two bursts of 30 pass
        // and one of 60 fails.
        if (settings.bursts[i].count > settings.maxParticles)
            reader.Fail(MemberPath(ElementPath(at("bursts"), i), "count"), "is above maxParticles");
    }
    return particles;
}

// The clip is the one required member. Clip and group are checked here for being non-empty names;
// whether they exist is found out when EffectLibrary registers the templates.
EffectDescription::Sound ReadSound(const Reader& reader, const json& value, const std::string& path) {
    reader.Object(value, path, {"clip", "group", "volume", "loop", "fadeTime", "fadeRealTime"});
    EffectDescription::Sound sound;
    sound.clip = reader.Name(reader.Require(value, path, "clip"), MemberPath(path, "clip"));
    if (const json* v = reader.Find(value, "group"))
        sound.group = reader.Name(*v, MemberPath(path, "group"));
    if (const json* v = reader.Find(value, "volume")) {
        // The value is stored before its upper bound is checked, which does no harm because a
        // failure abandons the whole description.
        sound.volume = reader.AtLeast(*v, MemberPath(path, "volume"), 0);
        if (sound.volume > 1)
            reader.Fail(MemberPath(path, "volume"), "must lie in [0, 1]");
    }
    if (const json* v = reader.Find(value, "loop"))
        sound.loop = reader.Bool(*v, MemberPath(path, "loop"));
    if (const json* v = reader.Find(value, "fadeTime"))
        sound.fadeTime = reader.AtLeast(*v, MemberPath(path, "fadeTime"), 0);
    if (const json* v = reader.Find(value, "fadeRealTime"))
        sound.fadeRealTime = reader.Bool(*v, MemberPath(path, "fadeRealTime"));
    return sound;
}

EffectDescription::Trail ReadTrail(const Reader& reader, const json& value, const std::string& path) {
    reader.Object(value, path,
                  {"position", "time", "startWidth", "endWidth", "colors", "minVertexDistance", "blend",
                   "texture", "sortingOrder", "allowColorChange", "materials"});
    EffectDescription::Trail trail;
    // The default runs from opaque white to clear white, so a trail without "colors" fades out. It
    // is set before the members are read so that the file can replace it.
    trail.colors =
        Engine::ColorGradient::Between(Engine::Color::White(), Engine::Color::White().WithAlpha(0));
    auto at = [&](std::string_view key) { return MemberPath(path, key); };
    if (const json* v = reader.Find(value, "position"))
        trail.position = reader.Vector3(*v, at("position"));
    // Required even though the struct has a default, so a trail file has to state its time.
    trail.time = reader.Positive(reader.Require(value, path, "time"), at("time"));
    if (const json* v = reader.Find(value, "startWidth"))
        trail.startWidth = reader.AtLeast(*v, at("startWidth"), 0);
    if (const json* v = reader.Find(value, "endWidth"))
        trail.endWidth = reader.AtLeast(*v, at("endWidth"), 0);
    if (const json* v = reader.Find(value, "colors"))
        trail.colors = reader.Gradient(*v, at("colors"));
    if (const json* v = reader.Find(value, "minVertexDistance"))
        trail.minVertexDistance = reader.AtLeast(*v, at("minVertexDistance"), 0);
    if (const json* v = reader.Find(value, "blend")) {
        const std::string blend = reader.Name(*v, at("blend"));
        if (blend != "alpha" && blend != "additive")
            reader.Fail(at("blend"), "expected \"alpha\" or \"additive\"");
        trail.blend = blend == "additive" ? Engine::TrailRenderer::Blend::Additive
                                          : Engine::TrailRenderer::Blend::Alpha;
    }
    if (const json* v = reader.Find(value, "texture"))
        trail.texture = reader.Name(*v, at("texture"));
    if (const json* v = reader.Find(value, "sortingOrder"))
        trail.sortingOrder = reader.Int(*v, at("sortingOrder"), std::numeric_limits<int>::min());
    // The pointer is kept because the materials branch must know whether the member was written at
    // all. The bool cannot tell, since a written true looks the same as the default.
    const json* allow = reader.Find(value, "allowColorChange");
    if (allow != nullptr)
        trail.allowColorChange = reader.Bool(*allow, at("allowColorChange"));
    if (const json* v = reader.Find(value, "materials")) {
        // An empty list is refused because EffectLibrary takes empty materials to mean a plain
        // TrailMoveEffect.
        if (!v->is_array() || v->empty())
            reader.Fail(at("materials"), "expected a non-empty list of texture names");
        for (size_t i = 0; i < v->size(); ++i)
            trail.materials.push_back(reader.Name((*v)[i], ElementPath(at("materials"), i)));
        // A trail that picks its look keeps the colours it was authored with.
        if (allow != nullptr)
            reader.Fail(at("allowColorChange"), "a trail with materials keeps its colours");
        // Set here because the struct default is true.
        trail.allowColorChange = false;
    }
    return trail;
}

}  // namespace

EffectDescription EffectLoader::LoadFile(const std::filesystem::path& file, EffectDescription::Kind kind) {
    // The stem becomes the effect's name, so "Burst.json" gives "Burst", while the path as given
    // goes into error messages.
    return FromJson(Tools::ReadAssetJson<EffectLoadError>(file), file.stem().string(), file.string(), kind);
}

EffectDescription EffectLoader::FromJson(const json& root, std::string name, const std::string& source,
                                         EffectDescription::Kind kind) {
    const Reader reader(source);
    const bool isTrail = kind == EffectDescription::Kind::MoveTrail;
    // The kind decides which members are known, so a "sound" in a trail or a "trail" in an effect
    // fails here. The code below can therefore look for every part without asking for the kind
    // again.
    if (isTrail)
        reader.Object(root, "", {"trail", "particles"});
    else
        reader.Object(root, "", {"pool", "particles", "sound"});
    if (name.empty())
        reader.Fail("", "an effect needs a name");

    EffectDescription description;
    description.name = std::move(name);
    description.file = source;
    description.kind = kind;

    // Without a "pool" object these values are used as they stand: one instance at most, not
    // static, none made ahead.
    int maxCount = 1;
    bool isStatic = false;
    int staticCount = 0;
    if (const json* pool = reader.Find(root, "pool")) {
        reader.Object(*pool, "pool", {"maxCount", "isStatic", "staticCount"});
        if (const json* v = reader.Find(*pool, "maxCount"))
            maxCount = reader.Int(*v, "pool.maxCount", 1);
        if (const json* v = reader.Find(*pool, "isStatic"))
            isStatic = reader.Bool(*v, "pool.isStatic");
        // Read after isStatic, whatever the order in the file, because the check needs its final
        // value. Even a staticCount of 0 is refused when the effect is not static.
        if (const json* v = reader.Find(*pool, "staticCount")) {
            staticCount = reader.Int(*v, "pool.staticCount", 0);
            if (!isStatic)
                reader.Fail("pool.staticCount", "only a static effect (isStatic) makes instances ahead");
        }
    }
    // Uses description.name because the name parameter has been moved from by now.
    description.property = EffectProperty(description.name, maxCount, isStatic, staticCount);

    if (const json* particles = reader.Find(root, "particles")) {
        // An empty list is an error of its own and does not count as leaving "particles" out.
        if (!particles->is_array() || particles->empty())
            reader.Fail("particles", "expected a non-empty list of particle systems");
        for (size_t i = 0; i < particles->size(); ++i) {
            description.particles.push_back(
                ReadParticles(reader, (*particles)[i], ElementPath("particles", i), i, kind));
            // Compares the new system with those before it, which covers every pair by the end of
            // the list. Default names take part: a first system named "Particles1" clashes with an
            // unnamed second one.
            for (size_t j = 0; j < i; ++j) {
                if (description.particles[j].name == description.particles[i].name)
                    reader.Fail(MemberPath(ElementPath("particles", i), "name"),
                                "another system has that name");
            }
        }
    }
    if (const json* sound = reader.Find(root, "sound"))
        description.sound = ReadSound(reader, *sound, "sound");
    if (const json* trail = reader.Find(root, "trail"))
        description.trail = ReadTrail(reader, *trail, "trail");

    // Each part is optional by itself, so the last checks make sure that at least one is there.
    // RegisterTrail and RegisterEffect build on this: with no ribbon or no sound they go on with
    // the particle systems alone.
    if (isTrail && !description.trail && description.particles.empty())
        reader.Fail("", "a move trail needs a \"trail\" or \"particles\"");
    if (!isTrail && !description.sound && description.particles.empty())
        reader.Fail("", "an effect needs \"particles\" or a \"sound\"");
    return description;
}

}  // namespace Effects
