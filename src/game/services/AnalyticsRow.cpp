/*
 * Converts a report between its struct and its JSON object, with a pair of helpers for each
 * direction. Writing turns an empty optional member into null, and reading accepts null or an
 * absent member as empty. Only the time and the event are required when reading.
 */
#include "game/services/AnalyticsRow.h"

#include <stdexcept>

namespace Services {

namespace {

nlohmann::ordered_json TextOrNull(const std::string& text) {
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
}

nlohmann::ordered_json NumberOrNull(const std::optional<int64_t>& number) {
    return number ? nlohmann::ordered_json(*number) : nlohmann::ordered_json();
}

// Absence is checked before the type, so null in an optional member gives empty text, while a
// number there throws.
std::string TextMember(const nlohmann::json& json, const char* name, bool required) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) {
        if (required)
            throw std::invalid_argument(std::string("member '") + name + "' is missing");
        return {};
    }
    if (!it->is_string())
        throw std::invalid_argument(std::string("member '") + name + "' is not a text");
    return it->get<std::string>();
}

std::optional<int64_t> NumberMember(const nlohmann::json& json, const char* name) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    // Strict about the type: 7 is accepted, but 7.0 and "7" throw.
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("member '") + name + "' is not an integer");
    return it->get<int64_t>();
}

}  // namespace

AnalyticsRow AnalyticsRow::FromJson(const nlohmann::json& json) {
    // Without this check an array would be reported as lacking "time", because find on a
    // non-object finds nothing.
    if (!json.is_object())
        throw std::invalid_argument("a report is a JSON object");
    // Members are checked in this order and the first bad one throws; members with other names are
    // ignored.
    AnalyticsRow row;
    row.time = TextMember(json, "time", true);
    row.event = TextMember(json, "event", true);
    row.tag = TextMember(json, "tag", false);
    row.level = NumberMember(json, "level");
    row.stage = NumberMember(json, "stage");
    row.score = NumberMember(json, "score");
    row.info = TextMember(json, "info", false);
    row.place = TextMember(json, "place", false);
    return row;
}

nlohmann::ordered_json AnalyticsRow::ToJson() const {
    nlohmann::ordered_json json;
    // ordered_json keeps insertion order, so the order of these assignments is the order in the
    // text.
    json["time"] = time;
    // Time and event skip TextOrNull: an empty one stays "", which FromJson accepts, whereas null
    // would count as missing.
    json["event"] = event;
    json["tag"] = TextOrNull(tag);
    json["level"] = NumberOrNull(level);
    json["stage"] = NumberOrNull(stage);
    json["score"] = NumberOrNull(score);
    json["info"] = TextOrNull(info);
    json["place"] = TextOrNull(place);
    return json;
}

}  // namespace Services
