/*
 * Converts pointer positions to a value in a range, and the value to anchors for the fill and the
 * handle. A pointer event goes through SetFromPointer to SetValue, where Constrain bounds the
 * value and Place moves the visuals before ValueChanged is raised.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Slider::SetRange(float min, float max) {
    // Negating min <= max also rejects NaN, while equal bounds are allowed.
    if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max))
        throw std::invalid_argument("a slider's minimum must not exceed its maximum");
    _min = min;
    _max = max;
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    SetValue(_value);
}

float Slider::Constrain(float value) const {
    if (!std::isfinite(value))
        value = _min;
    value = std::clamp(value, _min, _max);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    const float constrained = Constrain(value);
    if (constrained == _value) {
        // The value may be the same while its place is not: after SetRange, 5 lies at 0.5 of 0..10
        // but at 0.25 of 0..20.
        Place();
        return;
    }
    SetValueWithoutNotify(constrained);
    ValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    Place();
}

float Slider::NormalizedValue() const {
    return _max > _min ? (_value - _min) / (_max - _min) : 0.0f;
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    Place();
}

void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    Place();
}

void Slider::OnPointerDown(Vector2 position) {
    Selectable::OnPointerDown(position);
    SetFromPointer(position);
}

void Slider::OnDrag(Vector2 position) {
    SetFromPointer(position);
}

void Slider::SetFromPointer(Vector2 position) {
    if (!IsInteractable())
        return;
    const RectTransform* rect = Owner().FindComponent<RectTransform>();
    if (rect == nullptr)
        return;
    const RectTransform::Placement placement = rect->CurrentPlacement();
    if (placement.rect.width <= 0)
        return;
    // Going back to local space keeps this right for scaled or rotated sliders. With x -100 and
    // width 200, a local x of 50 gives t 0.75, so 7.5 in the range 0..10.
    const Vector2 local = placement.toScreen.Inverse().Apply(position);
    const float t = std::clamp((local.x - placement.rect.x) / placement.rect.width, 0.0f, 1.0f);
    SetValue(_min + (_max - _min) * t);
}

void Slider::Place() {
    const float t = NormalizedValue();
    if (_fill != nullptr) {
        _fill->SetAnchors({0, _fill->AnchorMin().y}, {t, _fill->AnchorMax().y});
    }
    if (_handle != nullptr)
        _handle->SetAnchors({t, _handle->AnchorMin().y}, {t, _handle->AnchorMax().y});
}

}  // namespace Engine::UI
