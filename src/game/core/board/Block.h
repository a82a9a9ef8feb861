#pragma once
// The numbered piece the player merges. Its value is an exponent: two blocks of value v merge into one
// of v + 1, and the label shows v or 2^v as the settings choose. The value picks the material (one per
// value step, repeating), may wrap at the theme's maxValueOverride, and tints the trail. Blocks come
// from the block pool and go back to it when destroyed (ReturnToPool).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/render/TextLabel.h"

#include "game/core/board/MovableEntity.h"
#include "game/effects/MoveEffect.h"

namespace Engine {
class TemplateRegistry;
class Transform;
}  // namespace Engine

namespace Effects {
class IEffectManager;
}

namespace CoreMechanic::Entities {

class Block : public MovableEntity {
public:
    EntityTypes Type() const override { return EntityTypes::Block; }
    // None exactly for a block of equal value; everything else stops.
    CollisionStrategy OnBlocking(Entity& mover) override;
    // Merge + KillPenetrated for a block of equal value (the mover survives), otherwise None.
    PenetrationStrategy OnPenetrated(Entity& penetrator) override;

    // Trail off, shrink over 0.2 s, then Destroy().
    void Kill() override;
    // Only for a block on the board (active and enabled): trail off, rig reset, back to the pool.
    void Destroy() override;
    // Default shows the value, any other type 2 to the power of the value; the label is redrawn at once.
    void ChangeDisplayType(Services::NumbersDisplayType numbersDisplayType) override;
    // The template theme, a new trail of the theme's tinted with the block's colour, and the value again.
    void SetTheme(const Themes::Theme& theme) override;

    int32_t Value() const { return _value; }
    // Wraps above maxValueOverride (to v mod maxValueOverride), then material, trail colour and label.
    void SetValue(int32_t value);
    // Plays the merge effect on the block, then Value + increment.
    void Merge(int32_t increment);
    // Value and label only (material and trail colour stay). Here the wrap value itself becomes 1.
    void SetValueWithoutNotify(int32_t value, bool playEffect);

    void SetTrailActive(bool isActive);
    void ResetRig();
    // The merge effect at the block's world position, not attached to it.
    void PlayMergeEffectInPos();
    // The merge effect on the block, tinted with its colour; tinted back to white when it ends.
    void PlayMergeEffectColored();

    // Materials, wrap, model material and mesh, label style and merge effect of the theme.
    void SetTemplateTheme(const Themes::Theme& theme);
    // Replaces the trail by a copy of the template (none for an empty or unknown name); it starts off.
    void SpawnMoveEffect(const std::string& templateName);
    // Takes what SetTemplateTheme gave another block (the pool's original): materials, wrap, mesh,
    // label style and merge effect.
    void CopyLookFrom(const Block& original);

    // The material for a value: (value - 1) mod count, values 0 and below the first; null without any.
    std::shared_ptr<Engine::Material> GetMaterialByValue(int32_t value) const;
    // The colour of the model's material (white without one).
    Engine::Color BlockColor() const;
    std::shared_ptr<Engine::Material> CurrentMaterial() const;
    Effects::MoveEffect* GetMoveEffect() const { return moveEffect.get(); }
    Engine::TextLabel* Label() const { return text.get(); }
    Engine::Transform* Text() const;

    // Set by the block pool and the template.
    void SetEffectManager(Effects::IEffectManager* effectManager) { _effectManager = effectManager; }
    void SetTemplates(const Engine::TemplateRegistry* templates) { _templates = templates; }

    // Raised with the block when it leaves the board; the block pool takes it back.
    Engine::Event<Block&> ReturnToPool;

    std::shared_ptr<Engine::TextLabel> text;  // a child object's label
    std::vector<std::shared_ptr<Engine::Material>> materials;
    std::shared_ptr<Effects::MoveEffect> moveEffect;  // a child object's trail, or none
    std::string mergeEffect;
    int32_t maxValueOverride = -1;

protected:
    void Awake() override;

private:
    void PlayMergeEffect();
    void RedrawLabel();

    int32_t _value = 0;
    Effects::IEffectManager* _effectManager = nullptr;
    const Engine::TemplateRegistry* _templates = nullptr;
    std::function<std::string(int32_t)> _valueToString = [](int32_t) { return std::string(); };
};

}  // namespace CoreMechanic::Entities
