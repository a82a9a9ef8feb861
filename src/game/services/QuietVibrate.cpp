/*
 * Appends each haptic request to a list in call order, without consulting the on/off switch.
 */
#include "game/services/QuietVibrate.h"

namespace Services {

void QuietVibrate::VibrateLight() {
    _vibrations.push_back({Kind::Light, 0});
}

void QuietVibrate::VibrateMedium() {
    _vibrations.push_back({Kind::Medium, 0});
}

void QuietVibrate::Feedback(int32_t power) {
    _vibrations.push_back({Kind::Feedback, power});
}

}  // namespace Services
