#include "game/services/AnalyticsRow.h"

namespace Services {

namespace {

nlohmann::ordered_json TextOrNull(const std::string& text) {
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
}

nlohmann::ordered_json NumberOrNull(const std::optional<int64_t>& number) {
    return number ? nlohmann::ordered_json(*number) : nlohmann::ordered_json();
}

}  // namespace

nlohmann::ordered_json AnalyticsRow::ToJson() const {
    nlohmann::ordered_json json;
    json["time"] = time;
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
