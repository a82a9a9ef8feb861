/*
 * Turns key names from the settings into a table of keys per action and answers from it whether an
 * action was pressed. Load parses the file and hands its "controls" member to FromJson, which
 * starts from the constructor's defaults and overwrites the actions it finds there. The two name
 * tables serve both the matching and the error texts. Bad input ends in an exception during
 * loading, so Pressed only walks finished lists.
 */
#include "game/game_input/Controls.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace GameInput {

namespace {

constexpr std::pair<const char*, Engine::Key> kKeyNames[] = {
    {"up", Engine::Key::UpArrow},
    {"right", Engine::Key::RightArrow},
    {"down", Engine::Key::DownArrow},
    {"left", Engine::Key::LeftArrow},
    {"w", Engine::Key::W},
    {"a", Engine::Key::A},
    {"s", Engine::Key::S},
    {"d", Engine::Key::D},
    {"r", Engine::Key::R},
    {"z", Engine::Key::Z},
    {"h", Engine::Key::H},
    {"backspace", Engine::Key::Backspace},
    {"escape", Engine::Key::Escape},
    {"space", Engine::Key::Space},
    {"enter", Engine::Key::Enter},
};

// The order must match the Action enumerators: ActionName indexes this table by the enum's value,
// and FromJson uses the position of a matching name as the index into _keys.
constexpr const char* kActionNames[kActionCount] = {
    "swipeUp", "swipeRight", "swipeDown", "swipeLeft", "restart", "undo", "hint", "pause", "quit"};

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::optional<Engine::Key> KeyFromName(std::string_view name) {
    for (const auto& [known, key] : kKeyNames) {
        if (name == known)
            return key;
    }
    return std::nullopt;
}

const std::vector<std::string>& KeyNames() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, key] : kKeyNames)
            all.emplace_back(name);
        return all;
    }();
    return names;
}

const char* ActionName(Action action) {
    return kActionNames[static_cast<std::size_t>(action)];
}

Controls::Controls() {
    using Engine::Key;
    auto set = [this](Action action, std::vector<Key> keys) {
        _keys[static_cast<std::size_t>(action)] = std::move(keys);
    };
    set(Action::SwipeUp, {Key::UpArrow, Key::W});
    set(Action::SwipeRight, {Key::RightArrow, Key::D});
    set(Action::SwipeDown, {Key::DownArrow, Key::S});
    set(Action::SwipeLeft, {Key::LeftArrow, Key::A});
    set(Action::Restart, {Key::R});
    set(Action::Undo, {Key::Z, Key::Backspace});
    set(Action::Hint, {Key::H});
    set(Action::Pause, {Key::Space});
    set(Action::Quit, {Key::Escape});
}

Controls Controls::FromJson(const nlohmann::json& controls, const std::string& where) {
    // Always throws, so code after a check may rely on it, as the dereference of key does. The
    // member text brings its own dot: ".undo[1]" is reported as 'controls.undo[1]', and "" names
    // the whole object.
    auto fail = [&where](const std::string& member, const std::string& problem) {
        throw std::runtime_error(where + ": member 'controls" + member + "': " + problem);
    };
    if (!controls.is_object())
        fail("", "expected an object of actions to lists of key names");
    Controls result;
    for (const auto& [member, value] : controls.items()) {
        std::size_t action = 0;
        // The position found is the action's index: "undo" stops at 5, while an unknown name runs
        // on to kActionCount.
        while (action < kActionCount && member != kActionNames[action])
            ++action;
        if (action == kActionCount) {
            std::vector<std::string> actions(std::begin(kActionNames), std::end(kActionNames));
            fail("." + member, "no such action (" + Listed(actions) + ")");
        }
        if (!value.is_array())
            fail("." + member, "expected a list of key names");
        std::vector<Engine::Key> keys;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = "." + member + "[" + std::to_string(i) + "]";
            if (!value[i].is_string())
                fail(at, "expected a key name");
            const std::optional<Engine::Key> key = KeyFromName(value[i].get<std::string>());
            if (!key)
                fail(at, "no key named \"" + value[i].get<std::string>() + "\" (" + Listed(KeyNames()) + ")");
            keys.push_back(*key);
        }
        // Replaces the list instead of adding to it: "undo": ["z"] drops the default Backspace.
        result._keys[action] = std::move(keys);
    }
    return result;
}

Controls Controls::Load(const std::filesystem::path& settingsFile) {
    std::ifstream in(settingsFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(settingsFile.string() + ": cannot be read");
    // With exceptions turned off, malformed text gives a discarded value, so it gets the same
    // error naming the file as a root that is not an object.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw std::runtime_error(settingsFile.string() + ": not a JSON object");
    const auto found = json.find("controls");
    return found == json.end() ? Controls() : FromJson(*found, settingsFile.string());
}

// The first key that went down decides; an action with an empty list is never pressed.
bool Controls::Pressed(const Engine::Input& device, Action action) const {
    for (Engine::Key key : Keys(action)) {
        if (device.KeyDown(key))
            return true;
    }
    return false;
}

}  // namespace GameInput
