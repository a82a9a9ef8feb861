/*
 * Keeps a group of reusable instances per effect name and lends them out. Take chooses an
 * instance, and OnPlayed then lists it as active and moves it to the back of its group, so the
 * front is the least recently played. When an instance raises its end event, the pool deactivates
 * it, takes it back under its own transform and drops it from the active list. Update raises that
 * event for listed players that are no longer playing.
 */
#include "game/effects/Effects.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

namespace Effects {

Effects::Effects(const Engine::TemplateRegistry& templates, std::vector<EffectProperty> properties)
    : _templates(&templates), _properties(std::move(properties)) {}

void Effects::Init() {
    if (_initialised)
        return;
    _initialised = true;
    for (size_t index = 0; index < _properties.size(); ++index) {
        const EffectProperty& property = _properties[index];
        if (!property.IsStatic())
            continue;
        // Two static properties with the same name share one group: both counts are added up, but
        // the first property's max count applies.
        Created* created = FindCreated(property.EffectName());
        if (created == nullptr)
            created = &_createdEffects.emplace_back(index);
        // MaxCount does not limit this loop. With a static count of 5 and a max count of 3, five
        // instances are made, and Take recycles once all five are playing.
        for (int i = 0; i < property.StaticCount(); ++i) {
            // A failure marks the group's template as unusable, so further attempts would fail
            // too.
            if (CreateInstance(*created) == nullptr)
                break;
        }
    }
}

EffectPlayer* Effects::Take(std::string_view name) {
    if (name.empty())
        return nullptr;
    EffectPlayer* player = nullptr;
    bool recycled = false;
    if (Created* created = FindCreated(name)) {
        for (const Instance& instance : created->instances) {
            // The first idle instance is also the one idle longest by play order. It may still be
            // listed as active if Update has not run since it finished, in which case it is
            // stopped below before reuse.
            if (!instance.player->IsPlaying()) {
                player = instance.player.get();
                break;
            }
        }
        const int maxCount = _properties[created->property].MaxCount();
        // With a max count of 3 and A, B, C all playing, A is recycled, and OnPlayed then leaves
        // the order B, C, A.
        if (player == nullptr && !created->instances.empty() &&
            created->instances.size() >= static_cast<size_t>(maxCount)) {
            player = created->instances.front().player.get();
            recycled = true;
        }
        if (player == nullptr)
            player = CreateInstance(*created);
    } else {
        const std::optional<size_t> property = FindProperty(name);
        if (!property) {
            // Each unknown name is logged once, however often it is requested.
            if (std::find(_reportedNames.begin(), _reportedNames.end(), name) == _reportedNames.end()) {
                _reportedNames.emplace_back(name);
                Engine::Log::Warning("No effect named \"" + std::string(name) +
                                     "\" in the effect properties");
            }
            return nullptr;
        }
        // The group stays even if no instance can be made, so the next request finds it and
        // returns null without a second warning.
        player = CreateInstance(_createdEffects.emplace_back(*property));
    }
    // Every play follows an end: whoever watched the instance's last play hears that it is over.
    if (player != nullptr &&
        (recycled || std::find(_activeEffects.begin(), _activeEffects.end(), player) != _activeEffects.end()))
        player->Stop();
    return player;
}

void Effects::OnPlayed(EffectPlayer& player) {
    if (std::find(_activeEffects.begin(), _activeEffects.end(), &player) == _activeEffects.end())
        _activeEffects.push_back(&player);
    for (Created& created : _createdEffects) {
        auto found =
            std::find_if(created.instances.begin(), created.instances.end(),
                         [&player](const Instance& instance) { return instance.player.get() == &player; });
        if (found != created.instances.end()) {
            // Moves the played instance to the back and keeps the others in order: playing B in A,
            // B, C gives A, C, B.
            std::rotate(found, found + 1, created.instances.end());
            return;
        }
    }
}

std::vector<EffectPlayer*> Effects::Instances(std::string_view name) const {
    std::vector<EffectPlayer*> players;
    if (const Created* created = FindCreated(name)) {
        for (const Instance& instance : created->instances)
            players.push_back(instance.player.get());
    }
    return players;
}

void Effects::Update(float) {
    // Players are collected first because Stop raises the end event, whose handler erases from
    // _activeEffects and would invalidate a loop over it.
    std::vector<EffectPlayer*> ended;
    for (EffectPlayer* player : _activeEffects) {
        if (!player->IsPlaying())
            ended.push_back(player);
    }
    for (EffectPlayer* player : ended) {
        // An earlier Stop of this pass may have ended it already (a composite and its parts).
        if (std::find(_activeEffects.begin(), _activeEffects.end(), player) != _activeEffects.end())
            player->Stop();
    }
}

void Effects::OnDestroy() {
    // The handlers capture this pool, so they are removed before the instances are let go; a
    // player kept alive elsewhere then cannot call back into it.
    for (Created& created : _createdEffects) {
        for (Instance& instance : created.instances) {
            instance.player->EndEffect.Unsubscribe(instance.endSubscription);
            instance.player->DestroyEffect.Unsubscribe(instance.destroySubscription);
        }
    }
    _createdEffects.clear();
    _activeEffects.clear();
}

Effects::Created* Effects::FindCreated(std::string_view name) {
    for (Created& created : _createdEffects) {
        if (_properties[created.property].EffectName() == name)
            return &created;
    }
    return nullptr;
}

const Effects::Created* Effects::FindCreated(std::string_view name) const {
    // The non-const search changes nothing, so both versions can share it.
    return const_cast<Effects*>(this)->FindCreated(name);
}

std::optional<size_t> Effects::FindProperty(std::string_view name) const {
    // When names repeat, the first property wins.
    for (size_t index = 0; index < _properties.size(); ++index) {
        if (_properties[index].EffectName() == name)
            return index;
    }
    return std::nullopt;
}

EffectPlayer* Effects::CreateInstance(Created& created) {
    const std::string path = effectsPath + _properties[created.property].EffectName();
    // The registry is asked once per group and the answer is kept, so a template registered after
    // that is not picked up.
    if (!created.templateLoaded) {
        created.templateLoaded = true;
        created.templateFound = _templates->Contains(path);
        if (!created.templateFound)
            Engine::Log::Warning("Effect prefab not found: " + path);
    }
    if (!created.templateFound)
        return nullptr;

    std::shared_ptr<Engine::GameObject> object = _templates->Instantiate(path, &Transform());
    // The instance stays inactive until Play activates it.
    object->SetActive(false);
    std::shared_ptr<EffectPlayer> player = object->GetComponent<EffectPlayer>();
    if (!player) {
        Engine::Log::Warning("Effect prefab " + path + " has no effect player");
        // Makes later calls return early instead of instantiating the same unusable template
        // again.
        created.templateFound = false;
        object->Destroy();
        return nullptr;
    }
    Instance instance{player, {}, {}};
    instance.endSubscription = player->EndEffect.Subscribe(
        [this](IEffectPlayer& ended) { OnEffectEnded(static_cast<EffectPlayer&>(ended)); });
    instance.destroySubscription =
        player->DestroyEffect.Subscribe([this](EffectPlayer& destroyed) { OnEffectDestroyed(destroyed); });
    created.instances.push_back(std::move(instance));
    return player.get();
}

// Runs inside Stop, before the playing flag is cleared, so IsPlaying can still be true here.
void Effects::OnEffectEnded(EffectPlayer& player) {
    player.Owner().SetActive(false);
    player.Transform().SetParent(&Transform(), false);
    RemoveActive(player);
}

// The player raises this event before its final Stop. Removing the end subscription here keeps
// that Stop from reaching OnEffectEnded, which would reparent an object being destroyed; the
// active entry is therefore removed directly.
void Effects::OnEffectDestroyed(EffectPlayer& player) {
    RemoveActive(player);
    for (Created& created : _createdEffects) {
        std::erase_if(created.instances, [&player](const Instance& instance) {
            if (instance.player.get() != &player)
                return false;
            player.EndEffect.Unsubscribe(instance.endSubscription);
            player.DestroyEffect.Unsubscribe(instance.destroySubscription);
            return true;
        });
    }
}

void Effects::RemoveActive(EffectPlayer& player) {
    // Does nothing for a player that is not listed, so ending twice is allowed.
    std::erase(_activeEffects, &player);
}

}  // namespace Effects
