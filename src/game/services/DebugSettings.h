#pragma once
// The developer settings, the "debug" member of the settings file (assets/settings.json):
//   {"safeArea": "0,132,0,102"}   the safe-area applier's insets in pixels (left, top, right, bottom)
//                                 from the screen's edges; absent or "": the whole screen
//   {"developerTools": true}      the developer tools: the settings panel gains a button that opens
//                                 the developer window (and so does F1); default false
// Absent members keep the defaults. The command line's --safe-area and --dev win over the file.

#include <filesystem>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/SafeAreaInsets.h"

namespace Services {

struct DebugSettings {
    std::optional<Engine::UI::SafeAreaInsets> safeArea;
    bool developerTools = false;

    // Reads the "debug" member of an object (absent: the defaults). Throws std::invalid_argument naming
    // the member for a wrong type or insets that are not four non-negative whole numbers.
    static DebugSettings FromJson(const nlohmann::json& settingsFile);
    // Reads the settings file; throws std::runtime_error naming the file and member.
    static DebugSettings Load(const std::filesystem::path& file);
};

}  // namespace Services
