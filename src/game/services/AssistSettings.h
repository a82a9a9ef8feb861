#pragma once
// The undo and hint settings, two members of the settings file (assets/settings.json):
//   "undo":  {"maxSteps": 0}       swipes an undo can take back, 0..10000; 0 (the default): every swipe
//                                  back to the stage's start
//   "hints": {"rewarded": false}   true: each hint asks for a rewarded video first (place
//                                  "ad_rewarded_hint"); false (the default): hints are free
// Absent members keep the defaults.

#include <cstdint>
#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace Services {

struct AssistSettings {
    static constexpr int32_t kMaxUndoSteps = 10'000;

    int32_t undoMaxSteps = 0;
    bool rewardedHints = false;

    // Reads the members of the settings file's object (absent: the defaults). Throws
    // std::invalid_argument naming the member for a wrong type or a count out of range.
    static AssistSettings FromJson(const nlohmann::json& settingsFile);
    // Reads the settings file; throws std::runtime_error naming the file and member.
    static AssistSettings Load(const std::filesystem::path& file);
};

}  // namespace Services
