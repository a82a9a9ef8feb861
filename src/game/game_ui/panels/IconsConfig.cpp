/*
 * Loads the icon names strictly and answers lookups by level or boss kind. Load walks the members
 * of the JSON object and sends each value to a Reader check, which either yields a typed value or
 * throws with the file and the member's path. A member absent from the file keeps its default,
 * while an unknown one stops the load. The lookups return references into the configuration, so it
 * must outlive their use. Most unmatched kinds give an empty string or white, but the rank icon
 * operator throws.
 */
#include "game/game_ui/panels/IconsConfig.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game/game_ui/UILoadError.h"

namespace GameUI::Panels {

using CoreMechanic::Entities::EntityTypes;
using CoreMechanic::Map::LevelType;

namespace {

// Gives the lookups something to refer to when nothing matches; being static, it outlives the
// call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Holds the file name so that each check needs just the member's path to report a failure.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    // Never returns, so the code after a failed check can rely on the value, as the writes through
    // `target` and the read of `color` do.
    [[noreturn]] void Fail(const std::string& member, const std::string& problem) const {
        throw UILoadError(_file, member, problem);
    }
    void Objects(const nlohmann::json& object, const std::string& path,
                 std::initializer_list<std::pair<const char*, std::string*>> fields) const {
        if (!object.is_object())
            Fail(path, "must be an object");
        // Goes through what the file holds, not through `fields`: a listed field missing from the
        // file is no error and its string stays untouched.
        for (auto it = object.begin(); it != object.end(); ++it) {
            std::string* target = nullptr;
            for (const auto& [name, slot] : fields) {
                if (it.key() == name)
                    target = slot;
            }
            // The path joins parent and key, so "lockIcon" under "bonusIcons" is reported as
            // "bonusIcons.lockIcon".
            const std::string member = path.empty() ? it.key() : path + "." + it.key();
            if (target == nullptr)
                Fail(member, "is not a member of the icons configuration");
            if (!it.value().is_string())
                Fail(member, "must be a string");
            *target = it.value().get<std::string>();
        }
    }
    std::vector<std::string> List(const nlohmann::json& value, const std::string& member) const {
        if (!value.is_array())
            Fail(member, "must be a list of template names");
        std::vector<std::string> names;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A wrong second entry of "paintBossIcons" is reported as "paintBossIcons[1]". An
            // empty list passes here and fails only when a rank icon is asked for.
            if (!value[i].is_string())
                Fail(member + "[" + std::to_string(i) + "]", "must be a string");
            names.push_back(value[i].get<std::string>());
        }
        return names;
    }
    Engine::Color Color(const nlohmann::json& value, const std::string& member) const {
        // A value that is not a string and a string that is no colour both leave this empty and
        // end in the same message.
        std::optional<Engine::Color> color;
        if (value.is_string())
            color = Engine::Color::FromHex(value.get<std::string>());
        if (!color)
            Fail(member, R"(expected a colour "#RRGGBB" or "#RRGGBBAA")");
        return *color;
    }

private:
    std::string _file;
};

}  // namespace

const std::string& IconsConfig::BonusIcons::GetSprite(LevelType levelType) const {
    switch (levelType) {
        case LevelType::Magnet:
            return magnetIcon;
        case LevelType::MovingWall:
            return movingWallIcon;
        case LevelType::Lock:
            return lockIcon;
        case LevelType::MathGate:
            return mathGateIcon;
        case LevelType::Super:
            return superIcon;
        default:
            return Empty();
    }
}

const std::string& IconsConfig::operator()(EntityTypes type, int i) const {
    const std::vector<std::string>* list = type == EntityTypes::BossMergeTarget ? &mergeBossIcons
                                           : type == EntityTypes::BossPaint     ? &paintBossIcons
                                                                                : nullptr;
    // Must precede the clamp below: an empty list would make its upper bound -1, under the lower
    // bound 0, which std::clamp does not allow.
    if (list == nullptr || list->empty())
        throw std::out_of_range("type: no boss rank icons for entity type " +
                                std::to_string(static_cast<int>(type)));
    // With three icons, i = -1 gives the first, i = 1 the second and i = 7 the third.
    return (*list)[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(list->size()) - 1))];
}

Engine::Color IconsConfig::GetBossColor(EntityTypes type) const {
    if (type == EntityTypes::BossPaint)
        return paintColor;
    if (type == EntityTypes::BossMergeTarget)
        return mergeColor;
    return Engine::Color::White();
}

const std::string& IconsConfig::GetBossLevelLogo(EntityTypes type) const {
    if (type == EntityTypes::BossPaint)
        return paintBossLevelLogo;
    if (type == EntityTypes::BossMergeTarget)
        return mergeBossLevelLogo;
    return Empty();
}

// Keyed by level type, unlike the colour and logo lookups, which take the boss's entity type.
const std::string& IconsConfig::GetLevelDescription(LevelType levelType) const {
    if (levelType == LevelType::BossPaint)
        return descriptions.bossPaint;
    if (levelType == LevelType::BossMergeTarget)
        return descriptions.bossMergeTarget;
    return Empty();
}

IconsConfig IconsConfig::Load(const std::filesystem::path& file) {
    const nlohmann::json json = Tools::ReadAssetJson<UILoadError>(file);
    const Reader reader(file.string());
    // The empty member name stands for the document as a whole.
    if (!json.is_object())
        reader.Fail("", "must be an object");
    // Starts from the defaults, so a file without "paintColor" leaves that colour white and one
    // without "mergeBossIcons" leaves that list empty.
    IconsConfig config;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == "bonusIcons") {
            BonusIcons& b = config.bonusIcons;
            reader.Objects(value, key,
                           {{"magnetIcon", &b.magnetIcon},
                            {"movingWallIcon", &b.movingWallIcon},
                            {"lockIcon", &b.lockIcon},
                            {"mathGateIcon", &b.mathGateIcon},
                            {"superIcon", &b.superIcon}});
        } else if (key == "descriptions") {
            reader.Objects(value, key,
                           {{"bossMergeTarget", &config.descriptions.bossMergeTarget},
                            {"bossPaint", &config.descriptions.bossPaint}});
        } else if (key == "paintBossIcons") {
            config.paintBossIcons = reader.List(value, key);
        } else if (key == "mergeBossIcons") {
            config.mergeBossIcons = reader.List(value, key);
        } else if (key == "paintBossLevelLogo" || key == "mergeBossLevelLogo") {
            // Both logos share one type check; the key then picks which field is written.
            if (!value.is_string())
                reader.Fail(key, "must be a template name (a string)");
            (key == "paintBossLevelLogo" ? config.paintBossLevelLogo : config.mergeBossLevelLogo) =
                value.get<std::string>();
        } else if (key == "paintColor") {
            config.paintColor = reader.Color(value, key);
        } else if (key == "mergeColor") {
            config.mergeColor = reader.Color(value, key);
        } else {
            // A misspelt key such as "paintColour" fails here instead of quietly leaving the
            // default white.
            reader.Fail(key, "is not a member of the icons configuration");
        }
    }
    return config;
}

}  // namespace GameUI::Panels
