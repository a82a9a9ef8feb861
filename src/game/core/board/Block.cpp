/*
 * Implements the numbered block: its answers to collisions, its value with the look that follows
 * from it, and its way back to the pool. A collision only returns flags; the merging itself is
 * done through Merge, which ends in SetValue. SetValue is the central step: it wraps the value,
 * picks the material, tints the trail and redraws the label. Kill shrinks the block and then calls
 * Destroy, which hands it over through ReturnToPool. Effects, templates and the trail are
 * optional, and without them those steps are skipped.
 */
#include "game/core/board/Block.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"

#include "game/effects/IEffectManager.h"
#include "game/themes/Theme.h"

namespace CoreMechanic::Entities {

namespace {

constexpr float kKillSeconds = 0.2f;

std::string DecimalText(int32_t value) {
    return std::to_string(value);
}

// 2 to the power of the value, rounded to the nearest integer (halves to even), in decimal digits.
std::string PowerOfTwoText(int32_t value) {
    // The largest finite double has 309 digits, so 400 characters are enough. A value of 10 gives
    // "1024", and -1 gives 0.5, which rounds to "0".
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(std::pow(2.0, static_cast<double>(value))));
    return buffer;
}

}  // namespace

void Block::Awake() {
    if (text)
        text->SetText("");
}

CollisionStrategy Block::OnBlocking(Entity& mover) {
    // The type is tested first, because the static_cast is valid only for a Block.
    if (mover.Type() == EntityTypes::Block && static_cast<Block&>(mover).Value() == _value)
        return CollisionStrategy::None;
    return CollisionStrategy::Stop;
}

PenetrationStrategy Block::OnPenetrated(Entity& penetrator) {
    if (penetrator.Type() != EntityTypes::Block || static_cast<Block&>(penetrator).Value() != _value)
        return PenetrationStrategy::None;
    PenetrationStrategy answer = PenetrationStrategy::Merge | PenetrationStrategy::KillPenetrated;
    // The frozen state tested is that of the block being entered, not of the penetrator.
    if (IsFrozen())
        answer |= PenetrationStrategy::Freeze;
    return answer;
}

void Block::Kill() {
    SetTrailActive(false);
    ShrinkThen(kKillSeconds, Engine::Ease::OutBack, [this] { Destroy(); });
}

void Block::Destroy() {
    // A block that is already inactive is not handed to the pool again, for instance when Destroy
    // is called twice.
    if (!IsActiveAndEnabled())
        return;
    SetTrailActive(false);
    // Reset before the event, because from then on the pool may reuse the block.
    ResetRig();
    ReturnToPool.Raise(*this);
}

void Block::ChangeDisplayType(Services::NumbersDisplayType numbersDisplayType) {
    if (numbersDisplayType == Services::NumbersDisplayType::Default)
        _valueToString = DecimalText;
    else
        _valueToString = PowerOfTwoText;
    // Setting the same value again redraws the label with the new formatter.
    SetValue(_value);
}

void Block::SetValue(int32_t value) {
    _value = value;
    // -1 means no wrap. With an override of 10, a value of 10 stays 10 and 11 becomes 1.
    if (maxValueOverride != -1 && value > maxValueOverride)
        _value = value % maxValueOverride;
    std::shared_ptr<Engine::Material> material = GetMaterialByValue(_value);
    if (MoveAnimator* animator = Model())
        animator->SetMaterial(material);
    if (moveEffect && material)
        moveEffect->ChangeColor(material->MainColor());
    RedrawLabel();
}

void Block::Merge(int32_t increment) {
    PlayMergeEffect();
    // Saturate instead of overflowing on hand-made stages with huge values or gates.
    int64_t merged = static_cast<int64_t>(_value) + increment;
    // The sum is formed in 64 bits, where two 32-bit values cannot overflow. 2147483647 + 1 is
    // clamped back to 2147483647, and SetValue may still wrap the result.
    merged =
        std::clamp<int64_t>(merged, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    SetValue(static_cast<int32_t>(merged));
}

void Block::SetValueWithoutNotify(int32_t value, bool playEffect) {
    if (playEffect)
        PlayMergeEffect();
    _value = (maxValueOverride != -1 && value == maxValueOverride) ? 1 : value;
    RedrawLabel();
}

void Block::SetTrailActive(bool isActive) {
    if (moveEffect)
        moveEffect->SetActive(isActive);
}

void Block::ResetRig() {
    if (MoveAnimator* animator = Model())
        animator->ResetRig();
}

void Block::PlayMergeEffect() {
    if (_effectManager)
        _effectManager->PlayEffect(mergeEffect, &Transform(), Engine::Vector3::Zero(),
                                   Engine::Quaternion::Identity());
}

void Block::PlayMergeEffectInPos() {
    if (_effectManager)
        _effectManager->PlayEffect(mergeEffect, nullptr, Transform().Position(),
                                   Engine::Quaternion::Identity());
}

void Block::PlayMergeEffectColored() {
    if (!_effectManager)
        return;
    Effects::IEffectPlayer* player = _effectManager->PlayEffect(
        mergeEffect, &Transform(), Engine::Vector3::Zero(), Engine::Quaternion::Identity());
    if (!player)
        return;
    player->ChangeColor(BlockColor());
    // The callback needs its own handle, which exists only once Subscribe has returned, so both
    // share a slot that is filled afterwards. Unsubscribing makes it run once, so later effects of
    // the same player are not reset by it.
    auto handle = std::make_shared<Engine::SubscriptionHandle>();
    *handle = player->EndEffect.Subscribe([handle](Effects::IEffectPlayer& ended) {
        ended.ChangeColor(Engine::Color::White());
        ended.EndEffect.Unsubscribe(*handle);
    });
}

void Block::SetTemplateTheme(const Themes::Theme& theme) {
    materials = theme.blockMaterials;
    maxValueOverride = theme.maxValueOverride;
    if (MoveAnimator* animator = Model()) {
        animator->SetMaterial(GetMaterialByValue(_value));
        if (Engine::MeshRenderer* renderer = animator->Renderer())
            renderer->SetMesh(theme.BlockMesh().value_or(""));
    }
    if (text) {
        text->SetFont(theme.blockFont);
        text->SetSpriteSet(theme.blockSprites);
        text->SetColor(theme.blockFontColor);
    }
    mergeEffect = theme.MergeEffect();
}

void Block::SetTheme(const Themes::Theme& theme) {
    // Comes first, so that BlockColor() below already reads the new theme's material when the new
    // trail is tinted. The final SetValue applies the new wrap limit to the current value.
    SetTemplateTheme(theme);
    SpawnMoveEffect(theme.effects.moveTrail);
    if (moveEffect)
        moveEffect->ChangeColor(BlockColor());
    SetValue(_value);
}

void Block::SpawnMoveEffect(const std::string& templateName) {
    if (moveEffect) {
        // The trail's whole object is destroyed, not just the component; dropping the pointer
        // alone would leave it attached to the block.
        moveEffect->Owner().Destroy();
        moveEffect.reset();
    }
    if (!_templates || templateName.empty())
        return;
    std::shared_ptr<Engine::GameObject> trail = _templates->TryInstantiate(templateName, &Transform());
    if (!trail)
        return;
    moveEffect = trail->GetComponent<Effects::MoveEffect>();
    // A template without a MoveEffect is switched off as a whole object, and the block then counts
    // as having no trail.
    if (moveEffect)
        moveEffect->SetActive(false);
    else
        trail->SetActive(false);
}

// The value and the label's text are not copied. Mesh and material are taken only when both blocks
// have a renderer, and the label style only when both have a label.
void Block::CopyLookFrom(const Block& original) {
    materials = original.materials;
    maxValueOverride = original.maxValueOverride;
    mergeEffect = original.mergeEffect;
    if (MoveAnimator* animator = Model()) {
        if (Engine::MeshRenderer* renderer = animator->Renderer(); renderer && original.Model()) {
            if (Engine::MeshRenderer* from = original.Model()->Renderer()) {
                renderer->SetMesh(from->MeshName());
                renderer->SetSharedMaterial(from->SharedMaterial());
            }
        }
    }
    if (text && original.text) {
        text->SetFont(original.text->Font());
        text->SetSpriteSet(original.text->SpriteSet());
        text->SetColor(original.text->Color());
    }
}

std::shared_ptr<Engine::Material> Block::GetMaterialByValue(int32_t value) const {
    if (materials.empty())
        return nullptr;
    // With 5 materials, value 1 gives index 0, value 5 gives 4 and value 6 starts again at 0.
    // Value 0 gives -1, since the remainder keeps the sign, and is raised to 0 below.
    int32_t index = (value - 1) % static_cast<int32_t>(materials.size());
    if (index < 0)
        index = 0;
    return materials[static_cast<size_t>(index)];
}

// Read from the renderer, not worked out from the value, so after SetValueWithoutNotify it is
// still the earlier material.
std::shared_ptr<Engine::Material> Block::CurrentMaterial() const {
    if (MoveAnimator* animator = Model()) {
        if (Engine::MeshRenderer* renderer = animator->Renderer())
            return renderer->SharedMaterial();
    }
    return nullptr;
}

Engine::Color Block::BlockColor() const {
    std::shared_ptr<Engine::Material> material = CurrentMaterial();
    return material ? material->MainColor() : Engine::Color::White();
}

Engine::Transform* Block::Text() const {
    return text ? &text->Transform() : nullptr;
}

void Block::RedrawLabel() {
    // Until ChangeDisplayType picks a formatter, the initial one returns an empty string and the
    // label stays blank.
    if (text)
        text->SetText(_valueToString(_value));
}

}  // namespace CoreMechanic::Entities
