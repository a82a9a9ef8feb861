#include "game/core/board/EntityTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

#include "game/core/board/Block.h"
#include "game/core/board/BoneAnimator.h"
#include "game/core/board/BossMergeTarget.h"
#include "game/core/board/BossPaint.h"
#include "game/core/board/BossSleepy.h"
#include "game/core/board/BossSticky.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/Key.h"
#include "game/core/board/Lock.h"
#include "game/core/board/Magnet.h"
#include "game/core/board/MathGate.h"
#include "game/core/board/MovingWall.h"
#include "game/core/board/ParticleEmitter.h"
#include "game/core/board/Wall.h"
#include "game/effects/TrailMoveEffect.h"

namespace CoreMechanic::Entities {

namespace {

// How far each bone of a rig leans per cell slid and at most (x: about the board's right axis), and
// where its pivot sits above the one below it (the first above the model's centre).
struct BoneSetup {
    float anglePerCell;
    float maxAngle;
    float height;
};
constexpr BoneSetup kRigBones[] = {{6.0f, 15.0f, 0.2f}, {8.0f, 20.0f, 0.45f}};

// Numbers lie just above a block's top face (y = 0.5) and inside a gate's ring (y = -0.44).
constexpr float kBlockLabelHeight = 0.51f;
constexpr float kGateLabelHeight = -0.42f;
constexpr float kLabelLineHeight = 0.5f;
constexpr float kLabelMaxWidth = 0.78f;

std::shared_ptr<Engine::MeshRenderer> AddRenderer(Engine::GameObject& model, std::string mesh) {
    return model.AddComponent<Engine::MeshRenderer>(std::move(mesh), nullptr);
}

// A "Label" child of `parent`, `height` above it, lying flat and read from above.
std::shared_ptr<Engine::TextLabel> AddLabel(Engine::GameObject& parent, float height) {
    std::shared_ptr<Engine::GameObject> label = parent.CreateChild("Label");
    label->Transform().SetLocalPosition({0, height, 0});
    label->Transform().SetLocalRotation(Engine::Quaternion::Euler(90, 0, 0));
    auto text = label->AddComponent<Engine::TextLabel>();
    text->SetSize(kLabelLineHeight);
    text->SetMaxWidth(kLabelMaxWidth);
    return text;
}

// A "Model" child with a renderer and a two-bone rig whose animator bends it while the piece slides;
// the renderer bends the mesh with the bones.
std::shared_ptr<BoneAnimator> AddRiggedModel(Engine::GameObject& root, std::string mesh) {
    std::shared_ptr<Engine::GameObject> model = root.CreateChild("Model");
    auto renderer = AddRenderer(*model, std::move(mesh));
    auto animator = model->AddComponent<BoneAnimator>();
    animator->modelRenderer = renderer;
    std::vector<std::shared_ptr<Engine::GameObject>> rig;
    Engine::GameObject* parent = model.get();
    for (const BoneSetup& setup : kRigBones) {
        std::shared_ptr<Engine::GameObject> bone = parent->CreateChild("Bone" + std::to_string(rig.size()));
        bone->Transform().SetLocalPosition({0, setup.height, 0});
        Bone entry;
        entry.bone = bone;
        entry.anglePerCell = {setup.anglePerCell, 0, 0};
        entry.maxAngle = {setup.maxAngle, 0, 0};
        animator->bones.push_back(entry);
        rig.push_back(bone);
        parent = bone.get();
    }
    renderer->SetBones(rig);
    return animator;
}

// A "Model" child, with a renderer when the kind has a mesh.
void AddStaticModel(Engine::GameObject& root, const char* mesh) {
    std::shared_ptr<Engine::GameObject> model = root.CreateChild("Model");
    if (mesh != nullptr)
        AddRenderer(*model, mesh);
}

template <typename T>
void RegisterMovable(Engine::TemplateRegistry& registry, const std::string& name, const char* mesh) {
    registry.Register(name, [mesh](Engine::GameObject& object) {
        auto entity = object.AddComponent<T>();
        entity->model = AddRiggedModel(object, mesh);
    });
}

template <typename T>
void RegisterStatic(Engine::TemplateRegistry& registry, const std::string& name, const char* mesh) {
    registry.Register(name, [mesh](Engine::GameObject& object) {
        object.AddComponent<T>();
        AddStaticModel(object, mesh);
    });
}

}  // namespace

void RegisterEntityTemplates(Engine::TemplateRegistry& registry, const EntitiesConfig& config,
                             Effects::IEffectManager& effectManager) {
    const Engine::TemplateRegistry* templates = &registry;
    Effects::IEffectManager* effects = &effectManager;

    registry.Register(config.BlockTemplate(), [templates, effects](Engine::GameObject& object) {
        auto block = object.AddComponent<Block>();
        std::shared_ptr<BoneAnimator> rig = AddRiggedModel(object, "roundedBox");
        block->model = rig;
        // On the lower bone, so the number follows the top face when the block bends.
        block->text = AddLabel(*rig->bones.front().bone.lock(), kBlockLabelHeight - kRigBones[0].height);
        block->SetTemplates(templates);
        block->SetEffectManager(effects);
    });
    registry.Register(config.WallTemplate(), [](Engine::GameObject& object) {
        auto wall = object.AddComponent<Wall>();
        std::shared_ptr<Engine::GameObject> model = object.CreateChild("Model");
        wall->wallRenderer = AddRenderer(*model, "roundedBoxBevelled");
    });
    registry.Register(config.MagnetTemplate(), [templates](Engine::GameObject& object) {
        auto magnet = object.AddComponent<Magnet>();
        magnet->model = object.CreateChild("Model");
        AddRenderer(*magnet->model, "magnet");
        magnet->idleParticles =
            object.CreateChild("IdleParticles")
                ->AddComponent<ParticleEmitter>(templates, std::string(kMagnetIdleEffect), true);
        magnet->activeParticles =
            object.CreateChild("ActiveParticles")
                ->AddComponent<ParticleEmitter>(templates, std::string(kMagnetBurstEffect), false);
    });
    registry.Register(config.LockTemplate(), [effects](Engine::GameObject& object) {
        auto lock = object.AddComponent<Lock>();
        lock->effect = std::string(kLockOpenEffect);
        lock->SetEffectManager(effects);
        AddStaticModel(object, "lock");
    });
    registry.Register(config.MathGateTemplate(), [](Engine::GameObject& object) {
        auto gate = object.AddComponent<MathGate>();
        AddStaticModel(object, "gate");
        gate->text = AddLabel(object, kGateLabelHeight);
        gate->SetValue(0);
    });
    RegisterMovable<MovingWall>(registry, config.MovingWallTemplate(), "movingWall");
    RegisterMovable<Key>(registry, config.KeyTemplate(), "key");
    RegisterMovable<BossSticky>(registry, config.BossStickyTemplate(), "stickyBoss");
    // The merge-target and paint bosses stand on no cell: nothing of them is drawn on the board.
    RegisterStatic<BossMergeTarget>(registry, config.BossMergeTargetTemplate(), nullptr);
    RegisterStatic<BossPaint>(registry, config.BossPaintTemplate(), nullptr);
    RegisterStatic<BossSleepy>(registry, config.BossSleepyTemplate(), "stickyBoss");

    registry.Register(std::string(kMoveTrailTemplate), [](Engine::GameObject& object) {
        object.AddComponent<Engine::TrailRenderer>();
        object.AddComponent<Effects::TrailMoveEffect>(true);
    });
}

}  // namespace CoreMechanic::Entities
