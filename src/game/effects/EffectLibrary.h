#pragma once
// The effect descriptions of the game (assets/effects: one file per pooled effect, and trails/ with
// one file per move trail) and the object templates built from them:
//   - a pooled effect <Name> becomes the template "Prefabs/Effects/<Name>": a root with a
//     ParticlePlayer over one child per particle system, an AudioPlayer for a sound alone, or a
//     CompositePlayer over a "Particles" child and a "Sound" child when it has both;
//   - a move trail <Name> becomes the template "<Name>" that blocks instantiate for the theme's
//     effects.moveTrail: a root with a TrailRenderer and a TrailMoveEffect (a RandomMaterialTrail when
//     it lists materials), or a ParticlesMoveEffect when it has particle systems only.
// Properties() lists how the pool keeps each effect.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"

#include "game/effects/EffectDescription.h"
#include "game/effects/EffectProperty.h"
#include "game/effects/Effects.h"

namespace Engine {
class TemplateRegistry;
}

namespace Effects {

// What effects with a sound play through. Without a device such effects cannot be built; without a
// mixer sounds go straight to the output.
struct EffectAudio {
    Engine::AudioDevice* device = nullptr;
    std::shared_ptr<const Engine::ClipLibrary> clips;
    std::shared_ptr<Engine::AudioMixer> mixer;
};

class EffectLibrary {
public:
    static constexpr std::string_view kTrailsFolder = "trails";

    EffectLibrary() = default;
    EffectLibrary(std::vector<EffectDescription> effects, std::vector<EffectDescription> trails);

    // Every *.json in the folder (effects) and in its trails/ folder (move trails), in name order.
    // EffectLoadError for a file that cannot be read; std::invalid_argument naming the folder when it
    // does not exist.
    static EffectLibrary LoadFolder(const std::filesystem::path& directory);
    // assets/effects of the shipped data.
    static std::filesystem::path DefaultPath();

    const std::vector<EffectDescription>& PooledEffects() const { return _effects; }
    const std::vector<EffectDescription>& Trails() const { return _trails; }
    // Null when there is none of that name.
    const EffectDescription* FindEffect(std::string_view name) const;
    const EffectDescription* FindTrail(std::string_view name) const;
    std::vector<EffectProperty> Properties() const;

    // Registers every template. EffectLoadError naming the file when a sound names a clip the library
    // lacks or a mixer group the mixer lacks, or when there is no audio device for it; whatever
    // TemplateRegistry::Register throws for a name already taken. The registry, the audio device, the
    // clips and the mixer must outlive the objects made from these templates (the library need not).
    void RegisterTemplates(Engine::TemplateRegistry& registry, const EffectAudio& audio = {},
                           std::string_view effectsPath = Effects::kDefaultEffectsPath) const;

private:
    std::vector<EffectDescription> _effects;
    std::vector<EffectDescription> _trails;
};

}  // namespace Effects
