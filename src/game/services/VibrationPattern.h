#pragma once
// A rumble as a vibrator that can only be switched on and off plays it (the web's Vibration API): the
// strength picks one of three short patterns, light, medium or heavy, as milliseconds on, off, on.

#include <vector>

namespace Services {

enum class VibrationStrength { Light, Medium, Heavy };

// Below 0.4 light (a lone tap, a single merge), below 0.7 medium, else heavy (many merges at once).
VibrationStrength StrengthClass(float strength);

// The pattern of each strength, on and off in milliseconds: light {10}, medium {20}, heavy {25, 30, 25}.
std::vector<int> VibrationPattern(VibrationStrength strength);

}  // namespace Services
