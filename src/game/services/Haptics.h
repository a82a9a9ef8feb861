#pragma once
// The game's haptics: the player's on/off switch, kept in the store across runs (on at first), and
// the board's requests turned into rumbles of the device when there is one. A desktop has no rumble
// device, so there the requests do nothing; nothing is recorded either way, so a long session costs
// no memory (the recording double of the tests keeps every request).

#include <cstdint>
#include <string_view>

#include "engine/store/IKeyValueStore.h"

#include "game/services/IVibrate.h"

namespace Services {

// A motor that can rumble: a phone's vibrator, a gamepad's motors.
class IRumbleDevice {
public:
    virtual ~IRumbleDevice() = default;
    // strength in (0, 1], seconds > 0.
    virtual void Rumble(float strength, float seconds) = 0;
};

class Haptics final : public IVibrate {
public:
    static constexpr std::string_view kEnabledKey = "IsVibrationEnabled";

    // How each request rumbles. Feedback grows with the merges of one step, up to full strength.
    static constexpr float kLightStrength = 0.25f;
    static constexpr float kMediumStrength = 0.5f;
    static constexpr float kTapSeconds = 0.02f;
    static constexpr float kFeedbackBase = 0.3f;
    static constexpr float kFeedbackPerMerge = 0.15f;
    static constexpr float kFeedbackSeconds = 0.04f;

    // `device` may be null (no rumble device); the store and the device must outlive the service.
    explicit Haptics(Engine::IKeyValueStore& store, IRumbleDevice* device = nullptr);

    // Read from the store each time, so every holder of the store agrees.
    bool Enabled() const override;
    // Throws Engine::StoreError when the switch cannot be stored.
    void SetEnabled(bool enabled) override;
    void VibrateLight() override;
    void VibrateMedium() override;
    // power is the number of merges of one step; 0 or less asks for nothing.
    void Feedback(int32_t power) override;

    // The strength Feedback(power) rumbles with (0 for none).
    static float FeedbackStrength(int32_t power);

private:
    void Rumble(float strength, float seconds);

    Engine::IKeyValueStore& _store;
    IRumbleDevice* _device;
};

}  // namespace Services
