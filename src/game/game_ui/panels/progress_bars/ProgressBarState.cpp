/*
 * Turns the maze's journey into JSON text and back for the key-value store. Reading is strict and
 * passes through FromJson, where one bad member discards the whole state, so a caller gets either
 * a complete state or nullopt.
 */
#include "game/game_ui/panels/progress_bars/ProgressBarState.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace GameUI::Panels {

namespace {

// Accepts JSON integers alone: 3.0 or "3" gives nullopt, as does a missing member.
std::optional<int32_t> Coordinate(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer())
        return std::nullopt;
    // Unsigned values are compared before any signed conversion, since 18446744073709551615 read
    // as int64_t would wrap to -1 and pass the range check below.
    if (found->is_number_unsigned())
        return found->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                   ? std::optional<int32_t>(static_cast<int32_t>(found->get<uint64_t>()))
                   : std::nullopt;
    const int64_t value = found->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string ProgressBarState::ToJson() const {
    nlohmann::json json;
    json["GeneratorState"] = GeneratorState;
    json["CurrentPosition"] = {{"x", CurrentPosition.x}, {"y", CurrentPosition.y}};
    return json.dump();
}

std::optional<ProgressBarState> ProgressBarState::FromJson(std::string_view text) {
    nlohmann::json json;
    try {
        json = Engine::ParseJson(text);
    } catch (const Engine::InputError&) {
        return std::nullopt;
    }
    if (!json.is_object())
        return std::nullopt;
    const auto generator = json.find("GeneratorState");
    const auto position = json.find("CurrentPosition");
    if (generator == json.end() || position == json.end() || !generator->is_object() ||
        !position->is_object())
        return std::nullopt;
    ProgressBarState state;
    try {
        // The conversion throws when a member is missing or of the wrong kind; that is turned into
        // nullopt like the other failures.
        state.GeneratorState = generator->get<Engine::RandomState>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    const std::optional<int32_t> x = Coordinate(*position, "x");
    const std::optional<int32_t> y = Coordinate(*position, "y");
    if (!x || !y)
        return std::nullopt;
    state.CurrentPosition = {*x, *y};
    return state;
}

std::optional<ProgressBarState> ProgressBarState::Read(Engine::IKeyValueStore& store) {
    // A missing key is the normal first run and stays silent; damaged text alone causes the
    // warning below.
    if (!store.HasKey(ProgressBarStateKey))
        return std::nullopt;
    const std::string text = store.GetString(ProgressBarStateKey);
    std::optional<ProgressBarState> state = FromJson(text);
    if (!state) {
        // Quotes at most 120 bytes, so a large damaged value does not flood the log.
        const std::string quoted = text.size() > 120 ? text.substr(0, 120) + "..." : text;
        Engine::Log::Warning("the stored maze (" + std::string(ProgressBarStateKey) +
                             ") is damaged and starts afresh: " + quoted);
    }
    return state;
}

void ProgressBarState::Write(Engine::IKeyValueStore& store) const {
    store.SetString(ProgressBarStateKey, ToJson());
}

}  // namespace GameUI::Panels
