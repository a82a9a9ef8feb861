#pragma once
// The phone's vibrator from the web build: each rumble of the game's haptics becomes the Vibration
// API's pattern of its strength (VibrationPattern). A browser without the API (most desktops, some
// phones) vibrates nothing. Web build only.

#include "game/services/Haptics.h"

namespace Services {

class WebVibrator final : public IRumbleDevice {
public:
    void Rumble(float strength, float seconds) override;
};

}  // namespace Services
