/*
 * Reads a folder of effect files into descriptions and gives the template registry a builder for
 * each, which fills in an object. Loading and registering are separate steps: LoadFolder fills the
 * two lists, RegisterTemplates walks them. Sounds are resolved to a clip and a mixer group while
 * registering, so a wrong name fails there and not when an object is made. The builders own copies
 * of the descriptions' data and create child objects before the player that sits over them.
 */
#include "game/effects/EffectLibrary.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

#include "game/effects/AudioPlayer.h"
#include "game/effects/CompositePlayer.h"
#include "game/effects/EffectLoadError.h"
#include "game/effects/EffectLoader.h"
#include "game/effects/ParticlePlayer.h"
#include "game/effects/ParticlesMoveEffect.h"
#include "game/effects/RandomMaterialTrail.h"
#include "game/effects/TrailMoveEffect.h"

namespace Effects {

namespace {

// What a sound part plays, found once when the templates are registered.
struct ResolvedSound {
    Engine::AudioDevice* device = nullptr;
    std::shared_ptr<const Engine::AudioClip> clip;
    std::shared_ptr<Engine::AudioMixerGroup> group;
    EffectDescription::Sound sound;
};

// The iterator does not go down into subfolders, so loading the effects leaves the files in
// trails/ alone. The extension has to be exactly ".json", in lower case.
std::vector<EffectDescription> LoadAll(const std::filesystem::path& directory, EffectDescription::Kind kind) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // directory_iterator promises no order. Sorting gives the same list on each run, and the same
    // file is the first to raise an error.
    std::sort(files.begin(), files.end());
    std::vector<EffectDescription> descriptions;
    for (const auto& file : files)
        descriptions.push_back(EffectLoader::LoadFile(file, kind));
    return descriptions;
}

// Returns the first exact match. The pointer leads into the vector, so it lasts no longer than the
// vector stays unchanged.
const EffectDescription* FindByName(const std::vector<EffectDescription>& descriptions,
                                    std::string_view name) {
    for (const EffectDescription& description : descriptions) {
        if (description.name == name)
            return &description;
    }
    return nullptr;
}

// One child per system, placed as described, with its system and nothing else.
void AddParticleSystems(Engine::GameObject& object,
                        const std::vector<EffectDescription::Particles>& particles) {
    for (const EffectDescription::Particles& part : particles) {
        std::shared_ptr<Engine::GameObject> child = object.CreateChild(part.name);
        child->Transform().SetLocalPosition(part.position);
        child->Transform().SetLocalRotation(Engine::Quaternion::Euler(part.rotation));
        child->AddComponent<Engine::ParticleSystem>(part.settings);
    }
}

void BuildParticlePlayer(Engine::GameObject& object,
                         const std::vector<EffectDescription::Particles>& particles) {
    AddParticleSystems(object, particles);
    // Added after the children, so the systems are already in place when SetUp runs.
    object.AddComponent<ParticlePlayer>()->SetUp();
}

void BuildAudioPlayer(Engine::GameObject& object, const ResolvedSound& resolved) {
    auto player = object.AddComponent<AudioPlayer>();
    // Resolve has refused a null device by now, so the pointer can be dereferenced. The volume is
    // given twice below, to the source and as the player's startVolume, and SetUp comes last, when
    // the player's fields are filled.
    auto source = std::make_shared<Engine::AudioSource>(*resolved.device, 1);
    source->SetClip(resolved.clip);
    source->SetLoop(resolved.sound.loop);
    source->SetGroup(resolved.group);
    source->SetVolume(resolved.sound.volume);
    player->audioSource = std::move(source);
    player->startVolume = resolved.sound.volume;
    player->fadeTime = resolved.sound.fadeTime;
    player->fadeRealTime = resolved.sound.fadeRealTime;
    player->SetUp();
}

// Needs a description with a sound, since it dereferences the optional; RegisterEffect checks that
// first.
ResolvedSound Resolve(const EffectDescription& description, const EffectAudio& audio) {
    const EffectDescription::Sound& sound = *description.sound;
    ResolvedSound resolved;
    resolved.sound = sound;
    resolved.device = audio.device;
    if (audio.device == nullptr)
        throw EffectLoadError(description.file, "sound", "plays a sound, but the game gave no audio device");
    // A missing clip library ends in the same error as a clip name the library does not have.
    resolved.clip = audio.clips ? audio.clips->Find(sound.clip) : nullptr;
    if (!resolved.clip)
        throw EffectLoadError(description.file, "sound.clip", "no clip named \"" + sound.clip + "\"");
    // A named group must be found, so naming one without a mixer fails. Without a name the mixer's
    // master group is used, and without a mixer the group stays null.
    if (!sound.group.empty()) {
        resolved.group = audio.mixer ? audio.mixer->FindGroup(sound.group) : nullptr;
        if (!resolved.group)
            throw EffectLoadError(description.file, "sound.group", "no mixer group \"" + sound.group + "\"");
    } else if (audio.mixer) {
        resolved.group = audio.mixer->Master();
    }
    return resolved;
}

// The path is joined to the name as it stands, so a prefix meant as a folder needs its closing
// slash.
void RegisterEffect(Engine::TemplateRegistry& registry, const EffectDescription& description,
                    const EffectAudio& audio, std::string_view effectsPath) {
    std::optional<ResolvedSound> sound;
    if (description.sound)
        sound = Resolve(description, audio);
    // The builder captures copies, and through them shared ownership of the clip and the group, so
    // the description may go away. The device is a bare pointer and has to outlive the builder's
    // use.
    registry.Register(std::string(effectsPath) + description.name,
                      [particles = description.particles, sound](Engine::GameObject& object) {
                          // With both, each player gets a child object of its own, built before
                          // the CompositePlayer is set up: its SetUp collects the players that
                          // exist below the root at that moment and skips those on the root
                          // itself.
                          if (!particles.empty() && sound) {
                              BuildParticlePlayer(*object.CreateChild("Particles"), particles);
                              BuildAudioPlayer(*object.CreateChild("Sound"), *sound);
                              object.AddComponent<CompositePlayer>()->SetUp();
                          } else if (sound) {
                              BuildAudioPlayer(object, *sound);
                          } else {
                              BuildParticlePlayer(object, particles);
                          }
                      });
}

void RegisterTrail(Engine::TemplateRegistry& registry, const EffectDescription& description) {
    registry.Register(description.name, [description](Engine::GameObject& object) {
        AddParticleSystems(object, description.particles);
        if (!description.trail) {
            // Without a ribbon the particle children alone make the trail, and the root is not
            // moved.
            object.AddComponent<ParticlesMoveEffect>();
            return;
        }
        const EffectDescription::Trail& look = *description.trail;
        // Moves the root and with it the particle children, whose positions are local to it.
        object.Transform().SetLocalPosition(look.position);
        auto renderer = object.AddComponent<Engine::TrailRenderer>();
        renderer->SetTime(look.time);
        renderer->SetWidth(look.startWidth, look.endWidth);
        renderer->SetColors(look.colors);
        renderer->SetMinVertexDistance(look.minVertexDistance);
        renderer->SetBlend(look.blend);
        renderer->SetTexture(look.texture);
        renderer->SetSortingOrder(look.sortingOrder);
        // Materials choose the component. The RandomMaterialTrail is not given allowColorChange,
        // which EffectLoader sets to false for trails with materials.
        if (!look.materials.empty()) {
            auto effect = object.AddComponent<RandomMaterialTrail>();
            effect->trail = renderer;
            effect->materials = look.materials;
        } else {
            auto effect = object.AddComponent<TrailMoveEffect>(look.allowColorChange);
            effect->trail = renderer;
        }
    });
}

}  // namespace

EffectLibrary::EffectLibrary(std::vector<EffectDescription> effects, std::vector<EffectDescription> trails)
    : _effects(std::move(effects)), _trails(std::move(trails)) {}

EffectLibrary EffectLibrary::LoadFolder(const std::filesystem::path& directory) {
    if (!std::filesystem::is_directory(directory))
        throw std::invalid_argument("no effects folder at " + directory.string());
    std::vector<EffectDescription> effects = LoadAll(directory, EffectDescription::Kind::Effect);
    std::vector<EffectDescription> trails;
    // The trails folder may be absent, which leaves the list of trails empty, while a missing
    // effects folder is an error.
    const std::filesystem::path trailsFolder = directory / kTrailsFolder;
    if (std::filesystem::is_directory(trailsFolder))
        trails = LoadAll(trailsFolder, EffectDescription::Kind::MoveTrail);
    return EffectLibrary(std::move(effects), std::move(trails));
}

std::filesystem::path EffectLibrary::DefaultPath() {
    return std::filesystem::path(MERGEWAY_ASSETS_DIR) / "effects";
}

const EffectDescription* EffectLibrary::FindEffect(std::string_view name) const {
    return FindByName(_effects, name);
}

const EffectDescription* EffectLibrary::FindTrail(std::string_view name) const {
    return FindByName(_trails, name);
}

std::vector<EffectProperty> EffectLibrary::Properties() const {
    std::vector<EffectProperty> properties;
    for (const EffectDescription& description : _effects)
        properties.push_back(description.property);
    return properties;
}

void EffectLibrary::RegisterTemplates(Engine::TemplateRegistry& registry, const EffectAudio& audio,
                                      std::string_view effectsPath) const {
    for (const EffectDescription& description : _effects)
        RegisterEffect(registry, description, audio, effectsPath);
    for (const EffectDescription& description : _trails)
        RegisterTrail(registry, description);
}

}  // namespace Effects
