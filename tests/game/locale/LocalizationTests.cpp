// The shipped locale tables (complete, and every id in use), the lookup and its placeholders, the
// refusal of a table that does not match English, and the stored choice across runs. (Labels that
// follow a change at once: tests/game/game_ui.)

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/MemoryStore.h"

#include "game/game_ui/panels/AdCard.h"
#include "game/game_ui/panels/LevelUI.h"
#include "game/game_ui/panels/MotionRow.h"
#include "game/game_ui/panels/ThemeRow.h"
#include "game/locale/LocalePreference.h"
#include "game/locale/Localization.h"
#include "game/themes/ThemesConfig.h"

#include "mergeway/ErrorNotice.h"

namespace {

namespace fs = std::filesystem;

// Two kinds of data feed these tests. The shipped files are read from the asset directory and held
// against the templates, icons and panel constants that ask for ids, while small tables built in
// memory by Table exercise refusal, lookup and listeners with known texts. Each test builds its
// own Localization, so a language set in one cannot leak into another. The preference test instead
// shares one store between several Localization objects, each standing for a new run of the game.
const fs::path kAssets = MERGEWAY_ASSETS_DIR;

// All tables made here carry the same language name. Construction accepts that, as the listener
// test shows with two of them, so unique names are a demand on the shipped files and are checked
// there.
Locale::LocaleTable Table(std::string tag, std::map<std::string, std::string, std::less<>> texts) {
    return {std::move(tag), "name", std::move(texts)};
}

// Every "id" of a LocalizedText in the UI templates.
void CollectTemplateIds(const nlohmann::json& node, std::set<std::string>& ids) {
    // Walks objects and arrays to any depth and adds to the caller's set, so one set can gather
    // several files. A node without a type reads as an empty string and is passed over, but a
    // LocalizedText without an id makes at() throw and fails the calling test.
    if (node.is_object()) {
        if (node.value("type", "") == "LocalizedText")
            ids.insert(node.at("id").get<std::string>());
        // The members of a LocalizedText are walked as well, so labels nested below one are still
        // found.
        for (const auto& [key, value] : node.items())
            CollectTemplateIds(value, ids);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectTemplateIds(value, ids);
    }
}

TEST(ShippedLocales, EveryTableLoadsWithTheIdsOfEnglishAndItsOwnName) {
    const Locale::Localization localization = Locale::Localization::LoadDirectory(kAssets / "locales");
    // The order counts as well as the content: English leads and the other tags follow
    // alphabetically. A new locale file has to be added to this list.
    EXPECT_EQ(localization.Tags(),
              (std::vector<std::string>{"en", "de", "es", "fr", "ja", "ko", "pt-BR", "ru", "zh-Hans"}));
    // A set drops duplicates, so if two of the nine tables had the same name it would hold eight
    // entries against nine tags.
    std::set<std::string> names;
    for (const std::string& tag : localization.Tags()) {
        const Locale::LocaleTable& table = *localization.Table(tag);
        names.insert(table.name);
        for (const auto& [id, text] : table.texts) {
            EXPECT_FALSE(text.empty()) << tag << ": " << id;
            // A placeholder of English is kept by every translation.
            if (localization.Table("en")->texts.at(id).find("{level}") != std::string::npos) {
                EXPECT_NE(text.find("{level}"), std::string::npos) << tag << ": " << id;
            }
        }
    }
    EXPECT_EQ(names.size(), localization.Tags().size()) << "two tables share a language name";
    // The Chinese caption is the game's own: "关卡 " and the number.
    Locale::Localization chinese = Locale::Localization::LoadDirectory(kAssets / "locales");
    chinese.SetCurrent("zh-Hans");
    EXPECT_EQ(chinese.Format("level.caption", {{"level", "0"}}), "关卡 0");
}

// The comparison runs both ways: a used id without a text would show up as a raw id on screen, and
// a text without a user is dead weight for every translator. A panel that sets a new id from code
// needs it added to the list below, or the second loop reports it.
TEST(ShippedLocales, EveryIdIsUsedByATemplateTheIconsOrThePanels) {
    std::set<std::string> used;
    for (const auto& entry : fs::directory_iterator(kAssets / "ui" / "panels")) {
        // The parser throws on a file it cannot read as JSON, so a broken template fails the test
        // instead of adding no ids.
        std::ifstream in(entry.path());
        CollectTemplateIds(nlohmann::json::parse(in), used);
    }
    std::ifstream iconsFile(kAssets / "ui" / "icons.json");
    const nlohmann::json icons = nlohmann::json::parse(iconsFile);
    for (const auto& [key, id] : icons.at("descriptions").items())
        used.insert(id.get<std::string>());
    // The texts the panels fill in themselves.
    for (const char* id :
         {GameUI::Panels::LevelUI::kCaption, GameUI::Panels::AdCard::kInterstitial,
          GameUI::Panels::AdCard::kRewarded, GameUI::Panels::AdCard::kRewardEarned,
          GameUI::Panels::AdCard::kFinished, GameUI::Panels::MotionRow::kOn, GameUI::Panels::MotionRow::kOff,
          App::ErrorNotice::kTitle, App::ErrorNotice::kHint, App::ErrorNotice::kPageHint})
        used.insert(id);
    for (auto choice : {Services::ThemePreference::Choice::System, Services::ThemePreference::Choice::Light,
                        Services::ThemePreference::Choice::Dark})
        used.insert(GameUI::Panels::ThemeRow::TextId(choice));
    // Theme ids are composed from the theme's name, so adding or renaming a theme calls for a
    // matching "theme." text.
    for (const auto& theme : Themes::ThemesConfig::Load(kAssets / "themes").themes)
        used.insert("theme." + theme->Name());

    const Locale::Localization localization = Locale::Localization::LoadDirectory(kAssets / "locales");
    std::set<std::string> shipped;
    // The English ids can stand for all locales because a table with missing or extra ids is
    // refused when the tables are loaded.
    for (const auto& [id, text] : localization.Table("en")->texts)
        shipped.insert(id);
    for (const std::string& id : used)
        EXPECT_TRUE(shipped.contains(id)) << "used but in no table: " << id;
    for (const std::string& id : shipped)
        EXPECT_TRUE(used.contains(id)) << "in the tables but used nowhere: " << id;
}

TEST(Localization, TablesThatDoNotMatchEnglishAreRefusedNamingTheMember) {
    // Gives the message of the LocaleError that construction throws. Another type of exception is
    // not caught here and fails the test.
    auto error = [](std::vector<Locale::LocaleTable> tables) -> std::string {
        try {
            Locale::Localization localization(std::move(tables));
        } catch (const Locale::LocaleError& e) {
            return e.what();
        }
        // Reached when the tables were accepted; the empty string then differs from the expected
        // message.
        return "";
    };
    // English sets the list of ids: German lacks "b" here, and French below has a "z" too many.
    // The file name in the message is made from the tag, since no file is involved.
    EXPECT_EQ(error({Table("en", {{"a", "A"}, {"b", "B"}}), Table("de", {{"a", "Ä"}})}),
              "de.json: member 'texts.b' is missing");
    EXPECT_EQ(error({Table("en", {{"a", "A"}}), Table("fr", {{"a", "À"}, {"z", "Z"}})}),
              "fr.json: member 'texts.z': no such id in en.json");
    EXPECT_EQ(error({Table("de", {{"a", "Ä"}})}), "no locale table \"en\" among the locales");
}

TEST(Localization, ReadsTheCurrentTableFormatsPlaceholdersAndTellsListeners) {
    Locale::Localization localization(
        {Table("en", {{"caption", "Level {level} of {level}"}, {"ok", "OK"}}),
         Table("de", {{"caption", "Level {level} von {level}"}, {"ok", "Gut"}})});
    // English is current before any call to SetCurrent.
    EXPECT_EQ(localization.Current(), "en");
    // The caption holds the placeholder twice, and both places must be filled.
    EXPECT_EQ(localization.Format("caption", {{"level", "7"}}), "Level 7 of 7");
    // An unknown id comes back as its own text, so a lookup never has to be checked for failure.
    EXPECT_EQ(localization.Text("missing.id"), "missing.id");
    int told = 0;
    const std::size_t handle = localization.Subscribe([&] { ++told; });
    EXPECT_TRUE(localization.SetCurrent("de"));
    EXPECT_EQ(localization.Text("ok"), "Gut");
    // A tag without a table is refused: the current language stays German and the listener is not
    // called, which is why the count below is still 1.
    EXPECT_FALSE(localization.SetCurrent("xx"));
    EXPECT_EQ(localization.Current(), "de");
    EXPECT_EQ(told, 1);
    localization.Unsubscribe(handle);
    localization.SetCurrent("en");
    EXPECT_EQ(told, 1);
}

TEST(LocalePreference, TheStoredChoiceOutlivesTheRunAndTheCommandLineOverridesIt) {
    Engine::MemoryStore store;
    // Loads afresh for each run, so whatever carries over can have come through the store alone.
    auto load = [] { return Locale::Localization::LoadDirectory(kAssets / "locales"); };
    {
        // First run: nothing stored, the system's language.
        Locale::Localization first = load();
        // The system's name for the language has a region and an encoding; "de_AT.UTF-8" still
        // finds the table "de".
        EXPECT_EQ(Locale::ApplyStartLocale(first, store, std::nullopt, {"de_AT.UTF-8"}), "de");
        // A language taken from the system is not written down. Were it stored, it would count as
        // the player's choice and hide a later change of the system language.
        EXPECT_FALSE(store.HasKey(Locale::kLocaleStoreKey));
        // One call both switches the running game and stores the tag. An unknown tag, as tried
        // next, changes neither: the second run still finds "ja".
        EXPECT_TRUE(Locale::StoreChosenLocale(first, store, "ja"));
        EXPECT_EQ(first.Current(), "ja");
        EXPECT_FALSE(Locale::StoreChosenLocale(first, store, "tlh"));
        EXPECT_EQ(first.Current(), "ja");
    }
    // The next run starts in the stored choice, whatever the system says.
    Locale::Localization second = load();
    EXPECT_EQ(Locale::ApplyStartLocale(second, store, std::nullopt, {"de_AT.UTF-8"}), "ja");
    EXPECT_EQ(second.Text("settings.title"), "設定");
    // --locale speaks another for the run and keeps the stored choice.
    Locale::Localization forced = load();
    EXPECT_EQ(Locale::ApplyStartLocale(forced, store, std::string("ko"), {}), "ko");
    EXPECT_EQ(store.GetString(Locale::kLocaleStoreKey), "ja");
    // A stored tag no table has any more falls back to the system's.
    store.SetString(Locale::kLocaleStoreKey, "tlh");
    Locale::Localization stale = load();
    // "C" names no shipped language either, so the last resort is English.
    EXPECT_EQ(Locale::ApplyStartLocale(stale, store, std::nullopt, {"C"}), "en");
}

}  // namespace
