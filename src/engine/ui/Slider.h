#pragma once
// A horizontal slider over its own rectangle: pressing or dragging sets the value from the pointer's x
// (left edge = MinValue, right edge = MaxValue), whole numbers if asked, and raises ValueChanged when
// it changes. Its fill (optional) stretches from the left to the value; its handle (optional) sits at
// the value (both by their anchors).

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class RectTransform;

class Slider : public Selectable {
public:
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    // min > max is rejected with std::invalid_argument; the value is clamped into the new range.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);

    float Value() const { return _value; }
    // Clamped (and rounded for whole numbers); raises ValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at MinValue, 1 at MaxValue.
    float NormalizedValue() const;

    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(Vector2 position) override;
    void OnDrag(Vector2 position) override;

    Event<float> ValueChanged;

private:
    float Constrain(float value) const;
    void SetFromPointer(Vector2 position);
    void Place();

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    RectTransform* _fill = nullptr;
    RectTransform* _handle = nullptr;
};

}  // namespace Engine::UI
