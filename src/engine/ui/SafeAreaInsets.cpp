/*
 * Converts insets between text, numbers and a safe rectangle; ToString writes the order Parse
 * reads.
 */
#include "engine/ui/SafeAreaInsets.h"

#include <algorithm>
#include <charconv>

namespace Engine::UI {

std::optional<SafeAreaInsets> SafeAreaInsets::Parse(std::string_view text) {
    int values[4];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at == end || *at != ',')
                return std::nullopt;
            ++at;
        }
        auto [next, ec] = std::from_chars(at, end, values[i]);
        // std::from_chars accepts no leading space or plus sign and reports overflow through ec,
        // so these fail as negatives do.
        if (ec != std::errc() || next == at || values[i] < 0)
            return std::nullopt;
        at = next;
    }
    // Leftover text, such as a fifth number, fails the whole parse.
    if (at != end)
        return std::nullopt;
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

std::string SafeAreaInsets::ToString() const {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

Rect SafeAreaInsets::RectIn(Vector2Int size) const {
    const int x = std::min(left, size.x);
    const int y = std::min(bottom, size.y);
    // Width 100 with left 70 and right 50 would give -20; it becomes 0, with x staying at 70.
    const int width = std::max(0, size.x - x - right);
    const int height = std::max(0, size.y - y - top);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
            static_cast<float>(height)};
}

}  // namespace Engine::UI
