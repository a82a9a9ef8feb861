/*
 * Turns a rumble strength into vibrator timings in two steps: a class by threshold, then that
 * class's pattern.
 */
#include "game/services/VibrationPattern.h"

namespace Services {

VibrationStrength StrengthClass(float strength) {
    // Both bounds are exclusive: exactly 0.4f is Medium and exactly 0.7f is Heavy.
    if (strength < 0.4f)
        return VibrationStrength::Light;
    if (strength < 0.7f)
        return VibrationStrength::Medium;
    return VibrationStrength::Heavy;
}

std::vector<int> VibrationPattern(VibrationStrength strength) {
    switch (strength) {
        case VibrationStrength::Light:
            return {10};
        case VibrationStrength::Medium:
            return {20};
        case VibrationStrength::Heavy:
            break;
    }
    return {25, 30, 25};
}

}  // namespace Services
