#pragma once
// The object templates of every entity kind, registered by the names of the entity configuration, and
// the trail template blocks carry ("MoveTrail"). Each template is a root object with the entity
// component and a "Model" child with an Engine::MeshRenderer of one of the engine's piece meshes
// (none for the two bosses that stand on no cell). Movable kinds rig the model with two bone children
// that a BoneAnimator turns and the renderer bends the mesh with. Blocks carry their number
// (Engine::TextLabel) on the lower bone, so it follows the top face; gates inside their ring. Themes
// replace the meshes and materials of blocks and walls.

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
// The particles a magnet shows while it waits and when it catches something.
inline constexpr std::string_view kMagnetIdleEffect = "MagnetIdle";
inline constexpr std::string_view kMagnetBurstEffect = "MagnetBurst";

// Throws std::invalid_argument when a name is already registered. The registry and the effect manager
// must outlive every object made from these templates.
void RegisterEntityTemplates(Engine::TemplateRegistry& registry, const EntitiesConfig& config,
                             Effects::IEffectManager& effectManager);

}  // namespace CoreMechanic::Entities
