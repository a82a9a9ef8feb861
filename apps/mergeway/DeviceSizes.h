#pragma once
// The device sizes of `mergeway --screenshots DIR --sizes ...`: screens in pixels, each with the safe
// area its device leaves to apps (a notch or camera cut-out and the status bar at the top, a home
// indicator or gesture bar at the bottom; rounded corners lie within those bands in portrait).

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Vector2Int.h"
#include "engine/ui/SafeAreaInsets.h"

namespace App {

struct DeviceSize {
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 4096;

    Engine::Vector2Int size;
    Engine::UI::SafeAreaInsets safeArea;
    std::string description;

    // "WxH", e.g. "1170x2532".
    std::string Name() const;

    // Common phone and tablet screens in portrait, each with its safe area.
    static const std::vector<DeviceSize>& Defaults();
    // "WIDTHxHEIGHT", each side kMinSide..kMaxSide pixels; none for anything else.
    static std::optional<Engine::Vector2Int> ParseSize(std::string_view text);
    // A comma-separated list of sizes: a size of the default list keeps its safe area, any other gets
    // `otherSafeArea` (none: the whole screen). The error names the bad entry.
    static std::variant<std::vector<DeviceSize>, std::string> ParseList(
        std::string_view text, const std::optional<Engine::UI::SafeAreaInsets>& otherSafeArea);
};

}  // namespace App
