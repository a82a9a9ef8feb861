#pragma once
// Haptic feedback as the board asks for it: a light or medium tap, or feedback whose strength is the
// number of merges in one step. Enabled is the player's on/off switch, kept across runs.

#include <cstdint>

namespace Services {

class IVibrate {
public:
    virtual ~IVibrate() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void VibrateLight() = 0;
    virtual void VibrateMedium() = 0;
    virtual void Feedback(int32_t power) = 0;
};

}  // namespace Services
