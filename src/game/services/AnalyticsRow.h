#pragma once
// One analytics report as the local SDK records it: when (UTC, ISO 8601 with milliseconds), what
// (levelStarted, levelCompleted, levelRestarted, stageStarted, stageCompleted, rewardedOffer, adShown,
// rateApp), the analytics tag, the level number, the stage, the score, the extra text and the
// advertisement place. Members a report does not carry are empty (null in the JSON form).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Services {

struct AnalyticsRow {
    std::string time;
    std::string event;
    std::string tag;
    std::optional<int64_t> level;
    std::optional<int64_t> stage;
    std::optional<int64_t> score;
    std::string info;
    std::string place;

    // {"time":..,"event":..,"tag":..,"level":..,"stage":..,"score":..,"info":..,"place":..}, members
    // in this order; an empty text or number is null.
    nlohmann::ordered_json ToJson() const;
    // The reverse of ToJson; throws std::invalid_argument naming the member that is missing or of the
    // wrong type.
    static AnalyticsRow FromJson(const nlohmann::json& json);

    bool operator==(const AnalyticsRow&) const = default;
};

}  // namespace Services
