#pragma once
// The object templates of every entity kind, registered by the names of the entity configuration, and
// the trail template blocks carry ("MoveTrail"). Each template is a root object with the entity
// component; movable kinds have a "Model" child with a BoneAnimator over two bone children, static
// kinds a "Model" child with a renderer; blocks and gates have a "Label" child. The look (meshes,
// materials, text style) is plain data on these parts, filled in by themes and read by the renderer.

#include <string_view>

namespace Engine {
class TemplateRegistry;
}

namespace Effects {
class IEffectManager;
}

namespace CoreMechanic::Entities {

class EntitiesConfig;

inline constexpr std::string_view kMoveTrailTemplate = "MoveTrail";
// The effect a lock plays when a key opens it.
inline constexpr std::string_view kLockOpenEffect = "LockOpen";

// Throws std::invalid_argument when a name is already registered. The registry and the effect manager
// must outlive every object made from these templates.
void RegisterEntityTemplates(Engine::TemplateRegistry& registry, const EntitiesConfig& config,
                             Effects::IEffectManager& effectManager);

}  // namespace CoreMechanic::Entities
