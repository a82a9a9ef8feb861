// Game settings: the authored asset, remote texts, the change notifications and the run-time copy.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include "engine/core/Log.h"

#include "game/services/DebugSettings.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

using Services::NumbersDisplayType;
using Services::Settings;
using Services::SettingsJson;
using Themes::Theme;

namespace {

// The build must define this macro as the folder of the real assets; the shipped-file test reads
// from it.
const std::filesystem::path kAssets = MERGEWAY_ASSETS_DIR;

// Each call makes a new object, and the tests compare themes by pointer, so two themes of the same
// name are not equal.
std::shared_ptr<Theme> NamedTheme(const std::string& name) {
    auto theme = std::make_shared<Theme>();
    theme->name = name;
    return theme;
}

// Every switch on, the display in powers of two: the opposite of what an empty remote text gives.
SettingsJson AllOn() {
    SettingsJson json;
    json.gameMode = 1;
    // showPopUp and allowThemeSkip have to be on together, because the settings drop the theme
    // skip when the pop-up is off.
    json.allowSkip = json.requireInternetConnection = json.allowBonusThemes = json.showPopUp = true;
    json.allowThemeSkip = json.showParticlesOnMaze = json.watchRewardedForBonusTheme = true;
    json.newMapOnBonusTheme = true;
    return json;
}

// The settings' current switches and display mode in record form, to compare in one go.
SettingsJson Snapshot(const Settings& settings) {
    // A switch that is forgotten in this function stays off in the record, and comparisons with
    // AllOn then fail.
    SettingsJson json;
    json.gameMode = static_cast<int32_t>(settings.NumbersDisplayType());
    json.allowSkip = settings.allowSkip;
    json.requireInternetConnection = settings.requireInternetConnection;
    json.allowBonusThemes = settings.allowBonusThemes;
    json.showPopUp = settings.showPopUp;
    json.allowThemeSkip = settings.allowThemeSkip;
    json.showParticlesOnMaze = settings.showParticlesOnMaze;
    json.watchRewardedForBonusTheme = settings.watchRewardedForBonusTheme;
    json.newMapOnBonusTheme = settings.newMapOnBonusTheme;
    return json;
}

// Collects log messages at every level for the test's lifetime.
class LogCapture {
public:
    LogCapture() : _wasEnabled(Engine::Log::Enabled()), _level(Engine::Log::MinimumLevel()) {
        // Logging is switched on and opened down to Debug so that no filter set elsewhere can hide
        // an error from the sink.
        Engine::Log::SetEnabled(true);
        Engine::Log::SetMinimumLevel(Engine::LogLevel::Debug);
        // The sink holds a pointer to this object, so a capture has to stay where it was made.
        // Lines below Error reach it and are dropped.
        _previous = Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Error)
                errors.emplace_back(message);
        });
    }
    // Restores the sink first, so nothing logged afterwards reaches this object, then the level
    // and the switch as they were found.
    ~LogCapture() {
        Engine::Log::SetSink(_previous);
        Engine::Log::SetMinimumLevel(_level);
        Engine::Log::SetEnabled(_wasEnabled);
    }

    // The messages logged at Error level, in the order they came.
    std::vector<std::string> errors;

private:
    bool _wasEnabled;
    Engine::LogLevel _level;
    Engine::Log::Sink _previous;
};

// Holds settings that start from AllOn with Day as the default theme. The themes are declared
// before the settings because members are initialised in that order and the settings take the
// default theme.
class SettingsTest : public ::testing::Test {
protected:
    std::shared_ptr<Theme> _default = NamedTheme("Day");
    std::shared_ptr<Theme> _other = NamedTheme("Night");
    // With everything on at the start, a switch found off was turned off by the step under test.
    Settings _settings{_default, AllOn()};
};

}  // namespace

TEST(SettingsAsset, ShippedFileLoadsWithTheShippedThemes) {
    const Themes::ThemesConfig themes = Themes::ThemesConfig::Load(kAssets / "themes");
    std::unique_ptr<Settings> settings = Settings::Load(kAssets / "settings.json", themes);

    // Parses the same file a second time, on its own, so the expected values do not pass through
    // Settings::Load.
    std::ifstream stream(kAssets / "settings.json");
    const nlohmann::json authored = nlohmann::json::parse(stream);
    EXPECT_EQ(settings->DefaultTheme(), themes.Find(authored["defaultTheme"].get<std::string>()));
    EXPECT_EQ(settings->Theme(), settings->DefaultTheme());
    // Compares whole JSON objects: the shipped defaults must spell out every member that ToJson
    // writes and hold no others.
    EXPECT_EQ(settings->Defaults().ToJson(), authored["defaults"]);
    // Every switch as the file writes it, read by its name here rather than through the settings' reader.
    const nlohmann::json& defaults = authored["defaults"];
    EXPECT_EQ(static_cast<int>(settings->NumbersDisplayType()), defaults.at("gameMode").get<int>());
    // allowThemeSkip is left out of this table since its value also depends on showPopUp; it is
    // checked at the end.
    const std::pair<const char*, bool> switches[] = {
        {"allowSkip", settings->allowSkip},
        {"requireInternetConnection", settings->requireInternetConnection},
        {"allowBonusThemes", settings->allowBonusThemes},
        {"showPopUp", settings->showPopUp},
        {"showParticlesOnMaze", settings->showParticlesOnMaze},
        {"watchRewardedForBonusTheme", settings->watchRewardedForBonusTheme},
        {"newMapOnBonusTheme", settings->newMapOnBonusTheme},
    };
    for (const auto& [name, value] : switches)
        EXPECT_EQ(value, defaults.at(name).get<bool>()) << name;
    // The shipped file offers the theme skip with its pop-up.
    EXPECT_TRUE(settings->showPopUp);
    EXPECT_TRUE(settings->allowThemeSkip);
}

TEST(SettingsAsset, ErrorsNameTheFileAndTheMember) {
    const std::shared_ptr<Theme> day = NamedTheme("Day");
    // The one known theme is Day, so the name Dusk used below cannot be resolved.
    const Themes::ThemesConfig themes{day, {day}};
    const nlohmann::json complete = {{"defaultTheme", "Day"}, {"defaults", AllOn().ToJson()}};
    struct Case {
        std::string text;
        std::string member;
    };
    // Each copy of the complete record gets a single fault, so the message can be expected to name
    // that member.
    nlohmann::json withoutDefaults = complete, withoutSkip = complete, unknownTheme = complete,
                   wrongType = complete;
    withoutDefaults.erase("defaults");
    withoutSkip["defaults"].erase("allowSkip");
    unknownTheme["defaultTheme"] = "Dusk";
    // A number does not pass for a switch, not even 1.
    wrongType["defaults"]["showPopUp"] = 1;
    // A missing switch is named with its path, 'defaults.allowSkip', and one of the wrong type by
    // its bare name, 'showPopUp'. The last text is cut off before any value, so there is no member
    // to name and the file path is what counts.
    const std::vector<Case> cases = {
        {withoutDefaults.dump(), "'defaults'"},
        {withoutSkip.dump(), "'defaults.allowSkip'"},
        {unknownTheme.dump(), "'defaultTheme'"},
        {wrongType.dump(), "'showPopUp'"},
        {"{\"defaults\": ", ""},
    };

    std::string directory = (std::filesystem::temp_directory_path() / "mergeway-settings-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so directory holds the real folder name from
    // here on.
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(directory) / "settings.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load opens the file. Opening it again replaces the text of the case before.
        std::ofstream(file) << c.text;
        try {
            // Exceptions of the JSON library do not derive from std::runtime_error, so Load has to
            // turn a parse error into one that carries the file path.
            Settings::Load(file, themes);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.member), std::string::npos) << message;
        }
    }
    // The unchanged record loads, which shows that the failures above come from the single faults.
    std::ofstream(file) << complete.dump();
    EXPECT_EQ(Settings::Load(file, themes)->Defaults(), AllOn());
    std::filesystem::remove_all(directory);
}

TEST_F(SettingsTest, RemoteTextReplacesEverySwitchAndReadsAbsentMembersAsOff) {
    struct Case {
        std::string text;
        SettingsJson expected;
    };
    // A new record has every switch off, so each expected value sets just what its text turns on.
    SettingsJson onlySkip, popUpWithSkip, powers;
    onlySkip.allowSkip = true;
    popUpWithSkip.showPopUp = popUpWithSkip.allowThemeSkip = true;
    powers.gameMode = 1;
    // In the second and third case allowThemeSkip is true but showPopUp is false or absent, so the
    // skip is dropped and the whole record reads as off. In the fourth both are true and both
    // stay.
    const std::vector<Case> cases = {
        {R"({"allowSkip": true})", onlySkip},
        {R"({"showPopUp": false, "allowThemeSkip": true})", SettingsJson{}},
        {R"({"allowThemeSkip": true})", SettingsJson{}},
        {R"({"showPopUp": true, "allowThemeSkip": true})", popUpWithSkip},
        {R"({"gameMode": 1, "unknownMember": [1, 2]})", powers},
        {R"({})", SettingsJson{}},
        {AllOn().ToJson().dump(), AllOn()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Turns everything back on first; otherwise a switch left off by the case before could
        // pass for one that this text turned off.
        _settings.WriteDefaults();
        // Must follow WriteDefaults, which puts the default theme back.
        _settings.SetTheme(_other);
        EXPECT_TRUE(_settings.Parse(c.text));
        EXPECT_EQ(Snapshot(_settings), c.expected);
        EXPECT_EQ(_settings.Theme(), _other);  // the text never touches the theme
    }
}

TEST_F(SettingsTest, TextThatIsNoSettingsRecordIsLoggedAndChangesNothing) {
    // Covers broken JSON, JSON that is no object, switches that are not true or false, and a
    // gameMode that is unknown, fractional or not a number.
    const std::vector<std::string> invalid = {
        "not json",
        R"({"allowSkip": tru)",
        "[true]",
        "42",
        R"({"allowSkip": "yes"})",
        R"({"allowSkip": 1})",
        R"({"gameMode": 7})",
        R"({"gameMode": 1.5})",
        R"({"gameMode": true})",
    };
    for (const std::string& text : invalid) {
        SCOPED_TRACE(text);
        // A new capture for each text, so the count below is the errors of this one Parse.
        LogCapture log;
        EXPECT_FALSE(_settings.Parse(text));
        // A refused text must leave every switch alone. Storing members while still reading would
        // show here, since the texts name one member and absent ones read as off.
        EXPECT_EQ(Snapshot(_settings), AllOn());
        EXPECT_EQ(log.errors.size(), 1u);
    }
    // No text at all means no remote record: the authored values stay, and nothing is wrong.
    for (const std::string text : {"", "  \n\t"}) {
        LogCapture log;
        // The result is false here as well, so only the log tells an absent record from a bad one.
        EXPECT_FALSE(_settings.Parse(text));
        EXPECT_EQ(Snapshot(_settings), AllOn());
        EXPECT_TRUE(log.errors.empty());
    }
}

TEST_F(SettingsTest, EachWriteRaisesOnceAfterTheValueIsStored) {
    std::vector<std::shared_ptr<Theme>> themesHeard, themesStored;
    // The listener reads the settings back while it is being called, so the two lists match only
    // if the value is stored before the event is raised.
    _settings.ThemeChanged.Subscribe([&](std::shared_ptr<Theme> theme) {
        themesHeard.push_back(theme);
        themesStored.push_back(_settings.Theme());
    });
    std::vector<NumbersDisplayType> typesHeard, typesStored;
    _settings.DisplayTypeChanged.Subscribe([&](NumbersDisplayType type) {
        typesHeard.push_back(type);
        typesStored.push_back(_settings.NumbersDisplayType());
    });

    _settings.SetTheme(_other);
    _settings.SetTheme(_other);  // unchanged: still raised, the listeners filter
    _settings.SetTheme(_default);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(themesHeard, (std::vector{_other, _other, _default}));
    EXPECT_EQ(themesStored, themesHeard);

    _settings.SetNumbersDisplayType(NumbersDisplayType::Default);
    _settings.SetNumbersDisplayType(NumbersDisplayType::Like2048);
    EXPECT_EQ(typesHeard, (std::vector{NumbersDisplayType::Default, NumbersDisplayType::Like2048}));
    EXPECT_EQ(typesStored, typesHeard);
    // Still the three theme writes from above: a display type write does not raise ThemeChanged.
    EXPECT_EQ(themesHeard.size(), 3u);
}

TEST_F(SettingsTest, DefaultsAndParsingStoreWithoutNotifying) {
    int notifications = 0;
    _settings.ThemeChanged.Subscribe([&](std::shared_ptr<Theme>) { ++notifications; });
    _settings.DisplayTypeChanged.Subscribe([&](NumbersDisplayType) { ++notifications; });
    // Moves theme and display type away from the defaults, so WriteDefaults has something to
    // change and could be heard doing it.
    _settings.SetTheme(_other);
    _settings.SetNumbersDisplayType(NumbersDisplayType::Default);
    // The two setters above raised their events themselves and must not count.
    notifications = 0;

    _settings.WriteDefaults();
    EXPECT_EQ(_settings.Theme(), _default);
    EXPECT_EQ(Snapshot(_settings), AllOn());
    // WriteDefaults has just set gameMode to 1, so this is a real change of the display type, and
    // it still must not notify.
    EXPECT_TRUE(_settings.Parse(R"({"gameMode": 0})"));
    EXPECT_EQ(_settings.NumbersDisplayType(), NumbersDisplayType::Default);
    // The overload that takes a record has to keep just as quiet as the one that takes text.
    _settings.Parse(AllOn());
    EXPECT_EQ(notifications, 0);
}

TEST_F(SettingsTest, CloneCopiesEveryValueAndSharesNoSubscribers) {
    int originalHeard = 0;
    _settings.ThemeChanged.Subscribe([&](std::shared_ptr<Theme>) { ++originalHeard; });
    _settings.DisplayTypeChanged.Subscribe([&](NumbersDisplayType) { ++originalHeard; });
    _settings.SetTheme(_other);
    // Leaves a mix of on and off that differs from the defaults, so a clone rebuilt from the
    // defaults would not match.
    ASSERT_TRUE(_settings.Parse(R"({"gameMode": 1, "showPopUp": true, "newMapOnBonusTheme": true})"));
    const SettingsJson before = Snapshot(_settings);
    // SetTheme above was heard once; from here on a count means that the copy reached the
    // original's listeners.
    originalHeard = 0;

    std::unique_ptr<Settings> copy = _settings.Clone();
    EXPECT_EQ(Snapshot(*copy), before);
    EXPECT_EQ(copy->Theme(), _other);
    EXPECT_EQ(copy->DefaultTheme(), _default);
    EXPECT_EQ(copy->Defaults(), AllOn());
    EXPECT_EQ(copy->ThemeChanged.SubscriberCount(), 0u);
    EXPECT_EQ(copy->DisplayTypeChanged.SubscriberCount(), 0u);

    copy->SetTheme(_default);
    copy->SetNumbersDisplayType(NumbersDisplayType::Default);
    // The original has allowSkip off, because the parsed text did not name it, so the Snapshot
    // comparison below would show a leak.
    copy->allowSkip = true;
    EXPECT_EQ(originalHeard, 0);
    EXPECT_EQ(_settings.Theme(), _other);
    EXPECT_EQ(Snapshot(_settings), before);

    // Now the other way round: the original turns everything on, and the copy must keep its own
    // Default display and its particles off.
    _settings.WriteDefaults();
    EXPECT_EQ(copy->NumbersDisplayType(), NumbersDisplayType::Default);
    EXPECT_FALSE(copy->showParticlesOnMaze);
    // The copy's own defaults still work on the copy.
    copy->WriteDefaults();
    EXPECT_EQ(Snapshot(*copy), AllOn());
}

TEST(DebugSettingsTest, ReadsItsMembersAndRefusesBadOnesNamingTheMember) {
    using Services::DebugSettings;
    EXPECT_FALSE(DebugSettings::FromJson(nlohmann::json::object()).safeArea);
    EXPECT_FALSE(DebugSettings::FromJson(nlohmann::json::object()).developerTools);
    // Each member is read whatever the other holds.
    const DebugSettings both =
        DebugSettings::FromJson(nlohmann::json::parse(R"({"debug":{"safeArea":"","developerTools":true}})"));
    EXPECT_TRUE(both.developerTools);
    EXPECT_FALSE(both.safeArea);
    EXPECT_FALSE(DebugSettings::FromJson(nlohmann::json::parse(R"({"debug":{"developerTools":false}})"))
                     .developerTools);
    EXPECT_FALSE(DebugSettings::FromJson(nlohmann::json::parse(R"({"debug":{"safeArea":""}})")).safeArea);
    // The four numbers fill the insets in the order of their members.
    EXPECT_EQ(
        DebugSettings::FromJson(nlohmann::json::parse(R"({"debug":{"safeArea":"0,132,0,102"}})")).safeArea,
        (Engine::UI::SafeAreaInsets{0, 132, 0, 102}));
    // Insets must come as text and not be negative, and a switch must be a real boolean: neither
    // "yes" nor 1 will do.
    for (const char* text :
         {R"({"debug":[]})", R"({"debug":{"safeArea":[0,1,2,3]}})", R"({"debug":{"safeArea":"0,-5,0,0"}})",
          R"({"debug":{"developerTools":"yes"}})", R"({"debug":{"developerTools":1}})"}) {
        try {
            DebugSettings::FromJson(nlohmann::json::parse(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("debug"), std::string::npos) << error.what();
        }
    }
}
