#pragma once
// Haptics that vibrate nothing and remember every request, for headless runs and tests. The on/off
// switch is held in memory (on at first).

#include <cstdint>
#include <vector>

#include "game/services/IVibrate.h"

namespace Services {

class QuietVibrate : public IVibrate {
public:
    enum class Kind { Light, Medium, Feedback };
    struct Vibration {
        Kind kind;
        int32_t power;  // the Feedback power; 0 for light and medium taps
        bool operator==(const Vibration&) const = default;
    };

    bool Enabled() const override { return _enabled; }
    void SetEnabled(bool enabled) override { _enabled = enabled; }
    void VibrateLight() override;
    void VibrateMedium() override;
    void Feedback(int32_t power) override;

    // Every request in order, whether the switch was on or off.
    const std::vector<Vibration>& Vibrations() const { return _vibrations; }
    void Clear() { _vibrations.clear(); }

private:
    bool _enabled = true;
    std::vector<Vibration> _vibrations;
};

}  // namespace Services
