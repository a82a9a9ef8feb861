#pragma once
// The pool of effect instances, a component on the object that keeps them. Each effect name listed in
// the effect properties maps to the object template "Prefabs/Effects/<name>" (effectsPath + name);
// instances are made from it under the pool's object, inactive, and kept per name, least recently
// played first. Taking an instance re-uses an idle one, else recycles the least recently played one
// once MaxCount instances exist, else makes one more. An instance that ends goes back under the pool,
// inactive; once per frame the pool ends every active instance that is no longer playing. Static
// properties get their instances when the pool is initialised.
//
// A name no property lists, or whose template is missing, gives no instance; each is logged once.
// (Inside namespace Effects, this class's name hides the namespace's: write the other names plainly.)

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include "game/effects/EffectPlayer.h"
#include "game/effects/EffectProperty.h"

namespace Engine {
class TemplateRegistry;
}

namespace Effects {

class Effects : public Engine::Component {
public:
    static constexpr std::string_view kDefaultEffectsPath = "Prefabs/Effects/";

    // The registry must outlive the pool.
    Effects(const Engine::TemplateRegistry& templates, std::vector<EffectProperty> properties);

    // The folder of the effect templates within the registry's names.
    std::string effectsPath{kDefaultEffectsPath};

    const std::vector<EffectProperty>& EffectsProperties() const { return _properties; }

    // Makes the instances of the static properties; later calls do nothing.
    void Init();
    // An instance for the name, ready to play (an instance still counted as active is ended first), or
    // null. The caller plays it and then reports it with OnPlayed.
    EffectPlayer* Take(std::string_view name);
    // Counts the instance as active and as the most recently played of its name.
    void OnPlayed(EffectPlayer& player);

    // The instances kept for a name, least recently played first.
    std::vector<EffectPlayer*> Instances(std::string_view name) const;
    const std::vector<EffectPlayer*>& ActiveEffects() const { return _activeEffects; }

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    struct Instance {
        std::shared_ptr<EffectPlayer> player;
        Engine::SubscriptionHandle endSubscription;
        Engine::SubscriptionHandle destroySubscription;
    };
    struct Created {
        explicit Created(size_t property) : property(property) {}

        size_t property;  // index into _properties
        bool templateLoaded = false;
        bool templateFound = false;
        std::vector<Instance> instances;  // least recently played first
    };

    Created* FindCreated(std::string_view name);
    const Created* FindCreated(std::string_view name) const;
    std::optional<size_t> FindProperty(std::string_view name) const;
    // Null when the template is missing or has no effect player (logged once).
    EffectPlayer* CreateInstance(Created& created);
    void OnEffectEnded(EffectPlayer& player);
    void OnEffectDestroyed(EffectPlayer& player);
    void RemoveActive(EffectPlayer& player);

    const Engine::TemplateRegistry* _templates;
    std::vector<EffectProperty> _properties;
    std::vector<Created> _createdEffects;
    std::vector<EffectPlayer*> _activeEffects;
    std::vector<std::string> _reportedNames;
    bool _initialised = false;
};

}  // namespace Effects
