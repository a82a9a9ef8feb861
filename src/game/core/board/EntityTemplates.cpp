#include "game/core/board/EntityTemplates.h"

#include <memory>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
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
#include "game/core/board/ModelRenderer.h"
#include "game/core/board/MovingWall.h"
#include "game/core/board/ParticleEmitter.h"
#include "game/core/board/TextLabel.h"
#include "game/core/board/TrailMoveEffect.h"
#include "game/core/board/Wall.h"

namespace CoreMechanic::Entities {

namespace {

// How far each bone of a rig leans per cell slid and at most (x: about the board's right axis).
struct BoneSetup {
    float anglePerCell;
    float maxAngle;
    float height;
};
constexpr BoneSetup kRigBones[] = {{6.0f, 15.0f, 0.2f}, {8.0f, 20.0f, 0.45f}};

std::shared_ptr<ModelRenderer> AddRenderer(Engine::GameObject& model, std::string mesh) {
    auto renderer = model.AddComponent<ModelRenderer>();
    renderer->SetMesh(std::move(mesh));
    return renderer;
}

// A "Model" child with a renderer and a two-bone rig whose animator bends it while the piece slides.
std::shared_ptr<BoneAnimator> AddRiggedModel(Engine::GameObject& root, std::string mesh) {
    std::shared_ptr<Engine::GameObject> model = root.CreateChild("Model");
    auto renderer = AddRenderer(*model, std::move(mesh));
    auto animator = model->AddComponent<BoneAnimator>();
    animator->modelRenderer = renderer;
    Engine::GameObject* parent = model.get();
    int index = 0;
    for (const BoneSetup& setup : kRigBones) {
        std::shared_ptr<Engine::GameObject> bone = parent->CreateChild("Bone" + std::to_string(index++));
        bone->Transform().SetLocalPosition({0, setup.height, 0});
        Bone entry;
        entry.bone = bone;
        entry.anglePerCell = {setup.anglePerCell, 0, 0};
        entry.maxAngle = {setup.maxAngle, 0, 0};
        animator->bones.push_back(entry);
        parent = bone.get();
    }
    return animator;
}

// A "Model" child with a renderer only.
void AddStaticModel(Engine::GameObject& root, std::string mesh) {
    std::shared_ptr<Engine::GameObject> model = root.CreateChild("Model");
    AddRenderer(*model, std::move(mesh));
}

// A "Label" child lying on top of the piece, facing up.
std::shared_ptr<TextLabel> AddLabel(Engine::GameObject& root) {
    std::shared_ptr<Engine::GameObject> label = root.CreateChild("Label");
    label->Transform().SetLocalPosition({0, 0.51f, 0});
    label->Transform().SetLocalRotation(Engine::Quaternion::Euler(90, 0, 0));
    return label->AddComponent<TextLabel>();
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
        block->model = AddRiggedModel(object, "Block");
        block->text = AddLabel(object);
        block->SetTemplates(templates);
        block->SetEffectManager(effects);
    });
    registry.Register(config.WallTemplate(), [](Engine::GameObject& object) {
        auto wall = object.AddComponent<Wall>();
        std::shared_ptr<Engine::GameObject> model = object.CreateChild("Model");
        wall->wallRenderer = AddRenderer(*model, "Wall");
    });
    registry.Register(config.MagnetTemplate(), [](Engine::GameObject& object) {
        auto magnet = object.AddComponent<Magnet>();
        magnet->model = object.CreateChild("Model");
        AddRenderer(*magnet->model, "Magnet");
        magnet->idleParticles =
            object.CreateChild("IdleParticles")->AddComponent<ParticleEmitter>("MagnetIdle", true);
        magnet->activeParticles =
            object.CreateChild("ActiveParticles")->AddComponent<ParticleEmitter>("MagnetBurst", false);
    });
    registry.Register(config.LockTemplate(), [effects](Engine::GameObject& object) {
        auto lock = object.AddComponent<Lock>();
        lock->effect = std::string(kLockOpenEffect);
        lock->SetEffectManager(effects);
        AddStaticModel(object, "Lock");
    });
    registry.Register(config.MathGateTemplate(), [](Engine::GameObject& object) {
        auto gate = object.AddComponent<MathGate>();
        AddStaticModel(object, "MathGate");
        gate->text = AddLabel(object);
        gate->SetValue(0);
    });
    RegisterMovable<MovingWall>(registry, config.MovingWallTemplate(), "MovingWall");
    RegisterMovable<Key>(registry, config.KeyTemplate(), "Key");
    RegisterMovable<BossSticky>(registry, config.BossStickyTemplate(), "BossSticky");
    RegisterStatic<BossMergeTarget>(registry, config.BossMergeTargetTemplate(), "BossMergeTarget");
    RegisterStatic<BossPaint>(registry, config.BossPaintTemplate(), "BossPaint");
    RegisterStatic<BossSleepy>(registry, config.BossSleepyTemplate(), "BossSleepy");

    registry.Register(std::string(kMoveTrailTemplate),
                      [](Engine::GameObject& object) { object.AddComponent<TrailMoveEffect>(true); });
}

}  // namespace CoreMechanic::Entities
