#pragma once
// Which keys do what: each action (the four swipes, restart, undo, hint, pause, quit) to the keys that
// trigger it, read from "controls" in assets/settings.json:
//   "controls": {"swipeUp": ["up", "w"], "restart": ["r"], "undo": ["z", "backspace"], ...}
// An action the file leaves out keeps its default keys (the arrows and W A S D, R, Z and Backspace,
// H, Space, Escape); an empty list leaves the action without a key. An unknown action or key name is
// refused with the member named. Key names: up, right, down, left, w, a, s, d, r, z, h, backspace,
// escape, space, enter.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

namespace GameInput {

enum class Action { SwipeUp, SwipeRight, SwipeDown, SwipeLeft, Restart, Undo, Hint, Pause, Quit };
inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Quit) + 1;

// The key of a name ("backspace"), or none.
std::optional<Engine::Key> KeyFromName(std::string_view name);
// The names, in the order the error messages list them.
const std::vector<std::string>& KeyNames();
// The action's member name in "controls" ("swipeUp").
const char* ActionName(Action action);

class Controls {
public:
    // The default keys.
    Controls();
    // The "controls" object of a settings file; throws std::runtime_error "WHERE: member
    // 'controls.restart[0]': no key named \"rr\" (up, right, ...)" and the like.
    static Controls FromJson(const nlohmann::json& controls, const std::string& where);
    // The settings file's "controls" (the defaults without one). Throws std::runtime_error naming the
    // file and the member.
    static Controls Load(const std::filesystem::path& settingsFile);

    const std::vector<Engine::Key>& Keys(Action action) const {
        return _keys[static_cast<std::size_t>(action)];
    }
    // One of the action's keys went down this frame.
    bool Pressed(const Engine::Input& device, Action action) const;

private:
    std::array<std::vector<Engine::Key>, kActionCount> _keys;
};

}  // namespace GameInput
