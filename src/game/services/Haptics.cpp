#include "game/services/Haptics.h"

#include <algorithm>

namespace Services {

Haptics::Haptics(Engine::IKeyValueStore& store, IRumbleDevice* device) : _store(store), _device(device) {}

bool Haptics::Enabled() const {
    return _store.GetInt(kEnabledKey, 1) == 1;
}

void Haptics::SetEnabled(bool enabled) {
    _store.SetInt(kEnabledKey, enabled ? 1 : 0);
}

void Haptics::VibrateLight() {
    Rumble(kLightStrength, kTapSeconds);
}

void Haptics::VibrateMedium() {
    Rumble(kMediumStrength, kTapSeconds);
}

void Haptics::Feedback(int32_t power) {
    Rumble(FeedbackStrength(power), kFeedbackSeconds);
}

float Haptics::FeedbackStrength(int32_t power) {
    if (power <= 0)
        return 0;
    // In 64 bits: a huge power must not overflow on its way to the cap.
    const double strength = kFeedbackBase + kFeedbackPerMerge * (static_cast<double>(power) - 1);
    return static_cast<float>(std::min(strength, 1.0));
}

void Haptics::Rumble(float strength, float seconds) {
    // Without a device there is nothing to ask, not even the switch.
    if (_device == nullptr || strength <= 0 || !Enabled())
        return;
    _device->Rumble(strength, seconds);
}

}  // namespace Services
