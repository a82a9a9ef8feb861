/*
 * Turns the text of a size list into screens with safe areas. ParseList cuts the text at commas,
 * ParseSize splits an entry at its first 'x', and ParseSide checks one side; a failure below comes
 * back as an empty optional, which ParseList turns into an error message. Defaults is the table
 * that supplies insets for sizes it knows. The first bad entry ends the parse, so a caller gets a
 * full list or an error.
 */
#include "DeviceSizes.h"

#include <algorithm>
#include <charconv>

#include "engine/core/JsonText.h"

namespace App {

namespace {

// The number must fill the whole text: in "720x1280x3" the second side is "1280x3", where parsing
// stops early, so it is refused. A number too large for int fails through ec, and "-5" parses but
// falls below kMinSide.
std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value < DeviceSize::kMinSide || value > DeviceSize::kMaxSide)
        return std::nullopt;
    return value;
}

}  // namespace

std::string DeviceSize::Name() const {
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

const std::vector<DeviceSize>& DeviceSize::Defaults() {
    // Insets in pixels: left, top, right, bottom.
    static const std::vector<DeviceSize> sizes = {
        {{720, 1280}, {0, 48, 0, 0}, "small phone, status bar only"},
        {{1080, 1920}, {0, 72, 0, 0}, "phone, status bar only"},
        {{1080, 2340}, {0, 110, 0, 66}, "phone with a camera hole and a gesture bar"},
        {{1170, 2532}, {0, 141, 0, 102}, "phone with a notch, rounded corners and a home indicator"},
        {{1284, 2778}, {0, 141, 0, 102}, "large phone with a notch, rounded corners and a home indicator"},
        {{1536, 2048}, {0, 48, 0, 40}, "tablet with rounded corners and a home indicator"},
        {{1668, 2388}, {0, 48, 0, 40}, "large tablet with rounded corners and a home indicator"},
    };
    return sizes;
}

std::optional<Engine::Vector2Int> DeviceSize::ParseSize(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> width = ParseSide(text.substr(0, x));
    const std::optional<int> height = ParseSide(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return Engine::Vector2Int{*width, *height};
}

std::variant<std::vector<DeviceSize>, std::string> DeviceSize::ParseList(
    std::string_view text, const std::optional<Engine::UI::SafeAreaInsets>& otherSafeArea) {
    std::vector<DeviceSize> sizes;
    size_t start = 0;
    // The <= lets a last empty entry be seen: "720x1280," has start 9 at size 9, so the empty rest
    // is parsed and refused, as is an empty list. After a final entry without a comma, start is
    // size + 1 and the loop ends.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view entry = text.substr(start, comma - start);
        const std::optional<Engine::Vector2Int> size = ParseSize(entry);
        if (!size)
            return "'" + Engine::Excerpt(entry) + "' is not a size WIDTHxHEIGHT with sides of " +
                   std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels";
        // Width and height must both match, so 1280x720 is not the 720x1280 phone and gets
        // otherSafeArea.
        const auto known = std::find_if(Defaults().begin(), Defaults().end(),
                                        [&](const DeviceSize& device) { return device.size == *size; });
        DeviceSize device = known != Defaults().end()
                                ? *known
                                : DeviceSize{*size, otherSafeArea.value_or(Engine::UI::SafeAreaInsets{}), ""};
        // Sizes are compared as numbers, not as text: "0720x1280" repeats "720x1280". Two equal
        // entries would also share one Name().
        if (std::any_of(sizes.begin(), sizes.end(), [&](const DeviceSize& d) { return d.size == *size; }))
            return "'" + Engine::Excerpt(entry) + "' is listed twice";
        sizes.push_back(std::move(device));
        start = comma + 1;
    }
    return sizes;
}

}  // namespace App
