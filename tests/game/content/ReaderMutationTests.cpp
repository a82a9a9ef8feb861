// Every reader of outside data, fed thousands of seeded mutants of the shipped files (bytes flipped,
// tokens and extreme numbers put in, ranges cut out or doubled, the text truncated): each ends in a
// valid result or in the reader's own error, one line that names the file where there is one; the files
// that name other assets also pass the start-up's check of those names, or fail it in the same way. An
// exception of the JSON library, any other exception type or a crash is a failure, reported with the
// reader, the seed and the mutant.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UITemplateError.h"
#include "engine/ui/UITemplates.h"

#include "game/configs/ConfigFormatError.h"
#include "game/configs/ConfigJsonReader.h"
#include "game/configs/ContentLoader.h"
#include "game/configs/LevelAnimationsConfig.h"
#include "game/configs/LevelAnimationsJson.h"
#include "game/configs/LevelsConfigJson.h"
#include "game/configs/LevelsConfigRanges.h"
#include "game/configs/RemoteContentConfig.h"
#include "game/configs/RewardedConfigJson.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/map/LevelFile.h"
#include "game/core/map/LevelFormatError.h"
#include "game/effects/EffectLibrary.h"
#include "game/effects/EffectLoadError.h"
#include "game/effects/EffectLoader.h"
#include "game/game_ui/PanelComponents.h"
#include "game/game_ui/UIAssets.h"
#include "game/game_ui/UILoadError.h"
#include "game/game_ui/UITemplatesConfig.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/installers/AssetReferences.h"
#include "game/installers/RemoteConfigApplier.h"
#include "game/locale/Localization.h"
#include "game/services/LocalSdkSettings.h"
#include "game/services/NetworkSettings.h"
#include "game/services/RemoteConfigFetch.h"
#include "game/services/RemoteConfigFile.h"
#include "game/services/Settings.h"
#include "game/services/SettingsJson.h"
#include "game/sounds/SoundAssets.h"
#include "game/themes/ThemeLoadError.h"
#include "game/themes/ThemeLoader.h"

#include "Script.h"

namespace {

namespace fs = std::filesystem;

// The shipped assets serve only as input. Mutants, copies and seeds made by the tests go to the
// fixture's own folder.
const fs::path kAssets = MERGEWAY_ASSETS_DIR;

// Reads in binary so that the mutator works on the exact bytes of the file. A file that cannot be
// opened gives an empty text, which Run() refuses as a seed.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks at the folder itself and not below it, so "effects" does not bring in "effects/trails",
// which is read as another kind of effect.
std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified, and a seed file's place in the list enters the mutant's seed
    // number. Without the sort a reported seed could mean a different file on another machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Pieces that break readers: nesting, wrong kinds, numbers beyond every range a member may have.
const std::vector<std::string> kTokens = {
    "[",
    "]",
    "{",
    "}",
    ",",
    ":",
    "\"",
    "null",
    "true",
    "\"x\"",
    "[]",
    "{}",
    "-1",
    "0",
    "1.5",
    "1e400",
    "-1e400",
    "2147483648",
    "65",
    "1e9",
    "NaN",
    "\\u0000",
    std::string(1, '\0'),
    "\xff",
    "-2147483649",
    "18446744073709551616",
    "99999999999999999999999",
    // A value far longer than any message may quote.
    "\"" + std::string(100000, 'w') + "\"",
};
// Values put in the place of a whole number. Several lie one step outside an integer type:
// 2147483648 and -2147483649 around 32 bits, 9223372036854775808 above signed 64. 1e400 overflows
// a double and 1e-400 is too small for one. 3e38 still fits a float, whose limit is about 3.4e38,
// but its double does not. The quoted 7, null, [1] and true are of the wrong kind.
const std::vector<std::string> kNumbers = {"1e400",      "-1e400", "2147483648", "-2147483649",
                                           "4294967296", "-1",     "0",          "65",
                                           "100000",     "1.5",    "-0.5",       "1e-400",
                                           "1e38",       "3e38",   "-3e38",      "\"7\"",
                                           "null",       "[1]",    "true",       "9223372036854775808"};

// The result depends only on the seed and the text. Run() makes a new Mutator for each mutant, so
// a failure can be repeated from its reported seed alone, without replaying the mutants before it.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : _random(seed) {}

    std::string Mutate(std::string text) {
        // One to three changes, each made to the result of the one before, so a later change can
        // hit text that an earlier one put in.
        const int operations = 1 + Below(3);
        for (int i = 0; i < operations; ++i)
            text = Once(std::move(text));
        return text;
    }

private:
    // The generator's own output, reduced here: the standard distributions differ between standard
    // libraries, and the mutants must be the same on every platform the tests run on.
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(_random() % n); }

    std::string Once(std::string text) {
        // The position may equal the length, meaning the very end. substr, insert and erase accept
        // that, and an empty text simply gives 0. It is drawn in a statement of its own, so the
        // order of the draws, and with it the mutant, does not depend on how a compiler orders the
        // parts of an expression.
        const size_t at = Below(text.size() + 1);
        switch (Below(6)) {
            case 0:  // truncated
                return text.substr(0, at);
            case 1:  // a byte changed
                // An empty text has no byte to index. It can occur here after an earlier change
                // cut everything away.
                if (!text.empty())
                    text[Below(text.size())] = static_cast<char>(Below(256));
                return text;
            case 2:  // a token put in
                return text.insert(at, kTokens[Below(kTokens.size())]);
            case 3:  // a range cut out
                // Removes 1 to 24 bytes, or fewer near the end, as erase stops there. At the very
                // end nothing is removed.
                return text.erase(at, 1 + Below(24));
            case 4: {  // a range doubled
                // The range is copied before the text changes. With "abcdef", position 2 and
                // length 3, "cde" is put in before itself and gives "abcdecdef".
                const std::string range = text.substr(at, 1 + Below(64));
                return text.insert(at, range);
            }
            default: {  // a number replaced by an extreme one or another kind
                // Looks for a digit from the drawn position on, then from the start of the text,
                // so a text with digits anywhere is changed. The position may fall inside a
                // number, and then only its tail is replaced: "125" entered at the 2 and given 65
                // becomes "165".
                size_t digit = text.find_first_of("0123456789", at);
                if (digit == std::string::npos)
                    digit = text.find_first_of("0123456789");
                if (digit == std::string::npos)
                    return text;
                // Takes in the fraction and exponent as well, so 12.5 is replaced as a whole. A
                // minus before the first digit is not part of the range and stays: -3 given 65
                // becomes -65, and given -1 it becomes "--1", which is no JSON at all.
                size_t end = text.find_first_not_of("0123456789.-eE+", digit);
                if (end == std::string::npos)
                    end = text.size();
                return text.replace(digit, end - digit, kNumbers[Below(kNumbers.size())]);
            }
        }
    }

    std::mt19937 _random;
};

// A reader under test: reads the mutant (as a file at `file`, or as a text) and returns the message
// of its own error, or an empty text for a valid result. Anything it lets through is a failure.
struct Reader {
    std::string name;
    // Files whose text is mutated. Besides shipped files these may be files a test has written
    // just before calling Run().
    std::vector<fs::path> seeds;
    int mutantsPerSeed;
    // Receives the mutant in both forms, as some readers take a path and others a text. An
    // exception that leaves this function counts as a failure, and the test bodies use that to
    // report broken rules of their own.
    std::function<std::string(const std::string& text, const fs::path& file)> read;
    // False where the reader is given only a text, or reads from another path than `file`, so that
    // its message cannot be expected to name that file.
    bool namesFile = true;
};

// Makes a mutant or message fit for a test report: the first 300 bytes, with anything outside
// printable ASCII as two hex digits. A newline becomes \x0a and the byte 255 becomes \xff.
std::string Printable(const std::string& text) {
    std::string shown;
    for (char c : text.substr(0, 300)) {
        // char may be signed, and a byte above 127 would then be negative and index the hex digits
        // out of bounds.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += c;
        else
            shown += "\\x" + std::string(1, "0123456789abcdef"[byte >> 4]) + "0123456789abcdef"[byte & 15];
    }
    return shown;
}

// Gives a test its own temporary folder and the loop that feeds mutants to a reader. A test
// describes its readers and calls Run() once for each; setting up and removing the folder is left
// to the fixture.
class ReaderMutation : public testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number: under Node every web test program's process id is the
        // same, and runs at the same time share the machine's temporary folder.
        _dir = fs::path(testing::TempDir()) /
               ("reader-mutation-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // Validation and loaders report information through the log; a flood of it is no failure.
        _logWas = Engine::Log::Enabled();
        Engine::Log::SetEnabled(false);
    }
    void TearDown() override {
        Engine::Log::SetEnabled(_logWas);
        fs::remove_all(_dir);
    }

    // For each seed file, makes the mutants one after another, writes each to the same path and
    // gives it to the reader. It counts valid results and failures and goes on after a failure, so
    // one run shows how widespread a fault is.
    void Run(const Reader& reader) {
        int failures = 0;
        int valid = 0;
        int total = 0;
        for (size_t s = 0; s < reader.seeds.size(); ++s) {
            const std::string original = ReadText(reader.seeds[s]);
            // An empty seed would make most changes do nothing, and a missing file reads as empty.
            // The assertion leaves Run() at once and names the file.
            ASSERT_FALSE(original.empty()) << reader.seeds[s];
            // Apart from the seeds: some of them are made in _dir and are read again later.
            const fs::path file = _dir / "mutants" / reader.seeds[s].filename();
            fs::create_directories(file.parent_path());
            for (int m = 0; m < reader.mutantsPerSeed; ++m) {
                // Numbers from different seed files do not meet as long as a file has fewer than
                // 100003 mutants; the largest count used here is 600. Mutant 7 of the third file
                // (s = 2) has the seed 200013.
                const uint32_t seed = static_cast<uint32_t>(s * 100003 + static_cast<size_t>(m));
                // The braces around the write below close the stream before the reader opens the
                // file; otherwise part of the mutant could still be in the buffer.
                const std::string mutant = Mutator(seed).Mutate(original);
                { std::ofstream(file, std::ios::binary | std::ios::trunc) << mutant; }
                ++total;
                std::string failure;
                try {
                    const std::string message = reader.read(mutant, file);
                    // An empty message means the mutant was accepted. Otherwise it has to be one
                    // line of at most 1000 bytes, so a reader that quotes a bad value must shorten
                    // it: one of the tokens is 100000 characters long.
                    if (message.empty())
                        ++valid;
                    else if (message.find('\n') != std::string::npos || message.size() > 1000)
                        failure = "the error is not one short line: " + Printable(message);
                    else if (reader.namesFile && message.find(file.string()) == std::string::npos)
                        failure = "the error names no file: " + message;
                } catch (const nlohmann::json::exception& error) {
                    // This handler has to come before the one for std::exception, which is the
                    // base of the library's exceptions and would take them first.
                    failure = std::string("JSON library error escaped: ") + error.what();
                } catch (const std::exception& error) {
                    failure = std::string("unexpected exception: ") + error.what();
                } catch (...) {
                    failure = "an exception that is no std::exception";
                }
                // Counts every failure but prints only the first five, since one fault in a reader
                // can fail hundreds of mutants. The counter is raised only when there is a
                // failure, as && does not evaluate its right side otherwise.
                if (!failure.empty() && ++failures <= 5)
                    ADD_FAILURE() << reader.name << ", seed file " << reader.seeds[s].filename()
                                  << ", mutant " << seed << ": " << Printable(failure)
                                  << "\n  input: " << Printable(mutant);
            }
        }
        // Gives the full count, including the failures not printed above.
        EXPECT_EQ(failures, 0) << reader.name << ": " << failures << " of " << total << " mutants";
        // A mutator that breaks everything tests only the parser.
        EXPECT_GT(valid, 0) << reader.name;
    }

    fs::path _dir;
    bool _logWas = true;
};

// Runs the body and turns an exception of the given type, or one derived from it, into its
// message; a body that ends normally gives an empty text. Other exceptions pass through to Run(),
// which reports them. Naming the narrowest type a reader promises therefore makes the test
// stricter.
template <typename Error, typename Body>
std::string ErrorOf(Body&& body) {
    try {
        body();
        return "";
    } catch (const Error& error) {
        return error.what();
    }
}

TEST_F(ReaderMutation, LevelAndStageFiles) {
    std::vector<fs::path> seeds = JsonFiles(kAssets / "levels");
    for (const fs::path& pack : JsonFiles(kAssets / "packs" / "levels"))
        seeds.push_back(pack);
    Run({"level files", seeds, 25, [](const std::string&, const fs::path& file) {
             return ErrorOf<CoreMechanic::Map::LevelFormatError>([&] {
                 // Loading and asking for the grids both happen inside the ErrorOf body, so a
                 // format error counts as the reader's own whichever of the two raises it.
                 auto level = CoreMechanic::Map::LevelFile::Load(file);
                 for (CoreMechanic::Map::LevelGrid stage : level->Grids()) {
                     // Failing validation is a valid answer for a stage.
                     try {
                         // Only std::out_of_range is accepted as a failed validation. Anything
                         // else leaves the loop and is judged by ErrorOf and then by Run().
                         stage.Validate();
                     } catch (const std::out_of_range&) {
                     }
                 }
             });
         }});
}

TEST_F(ReaderMutation, ThemesEffectsAndConfigs) {
    // Themes and content from the unchanged files. The configuration readers below resolve theme
    // names and hash codes against them, so a refusal is due to the mutant.
    const Themes::ThemesConfig themes = Themes::ThemeLoader::LoadConfig(kAssets / "themes");
    const Configs::ContentLoader::Content content = Configs::ContentLoader::Load(kAssets, themes);
    // The theme list is read as part of a folder, so its mutants need the theme files next to
    // them. They get a copy, and the shipped folder is left alone.
    const fs::path themeCopy = _dir / "themes";
    fs::create_directories(themeCopy);
    for (const fs::path& file : JsonFiles(kAssets / "themes"))
        fs::copy_file(file, themeCopy / file.filename());

    Run({"theme files",
         {kAssets / "themes" / "sunrise.json", kAssets / "themes" / "nebula.json"},
         300,
         [](const std::string&, const fs::path& file) {
             return ErrorOf<Themes::ThemeLoadError>([&] { Themes::ThemeLoader::LoadFile(file); });
         }});
    Run({"theme list",
         {kAssets / "themes" / "themes.json"},
         200,
         [&](const std::string& text, const fs::path&) {
             // Run() has written the mutant under "mutants", but LoadConfig takes a folder, so the
             // text is written again into the copied one. The error then names that path and not
             // `file`, which is why namesFile is false for this reader.
             std::ofstream(themeCopy / "themes.json", std::ios::binary | std::ios::trunc) << text;
             return ErrorOf<Themes::ThemeLoadError>([&] { Themes::ThemeLoader::LoadConfig(themeCopy); });
         },
         false});
    std::vector<fs::path> effects = JsonFiles(kAssets / "effects");
    Run({"effect files", effects, 60, [](const std::string&, const fs::path& file) {
             return ErrorOf<Effects::EffectLoadError>(
                 [&] { Effects::EffectLoader::LoadFile(file, Effects::EffectDescription::Kind::Effect); });
         }});
    // Read with the kind MoveTrail, while the files directly in "effects" are read as Effect
    // above.
    Run({"trail files", JsonFiles(kAssets / "effects" / "trails"), 100,
         [](const std::string&, const fs::path& file) {
             return ErrorOf<Effects::EffectLoadError>(
                 [&] { Effects::EffectLoader::LoadFile(file, Effects::EffectDescription::Kind::MoveTrail); });
         }});
    Run({"levels configuration",
         {kAssets / "config" / "levels.json"},
         300,
         [&](const std::string&, const fs::path& file) {
             return ErrorOf<Configs::ContentLoader::LoadError>(
                 [&] { Configs::ContentLoader::LoadLevelsConfig(file, content.allContent); });
         }});
    Run({"offer list",
         {kAssets / "config" / "rewarded.json"},
         200,
         [&](const std::string&, const fs::path& file) {
             return ErrorOf<Configs::ContentLoader::LoadError>(
                 [&] { Configs::ContentLoader::LoadRewardedConfig(file, themes, content.allContent); });
         }});
    Run({"level animations",
         {kAssets / "config" / "level-animations.json"},
         300,
         [](const std::string&, const fs::path& file) {
             return ErrorOf<Configs::LevelAnimationsConfig::LoadError>(
                 [&] { Configs::LevelAnimationsConfig::Load(file); });
         }});
    Run({"entities configuration",
         {kAssets / "entities.json"},
         300,
         [](const std::string&, const fs::path& file) {
             // This reader's error is the standard std::invalid_argument. The JSON library's
             // exceptions do not derive from it, nor from the std::runtime_error used for the
             // settings, so one that escapes is still reported.
             return ErrorOf<std::invalid_argument>(
                 [&] { CoreMechanic::Entities::EntitiesConfig::Load(file); });
         }});
    Run({"settings", {kAssets / "settings.json"}, 300, [&](const std::string&, const fs::path& file) {
             return ErrorOf<std::runtime_error>([&] { Services::Settings::Load(file, themes); });
         }});
    // The same file's SDK and network members: a number outside its range is refused at start, never
    // taken (an advertisement that cannot be closed, a start-up that waits a day).
    Run({"SDK and network settings",
         {kAssets / "settings.json"},
         600,
         [](const std::string&, const fs::path& file) {
             return ErrorOf<std::runtime_error>([&] {
                 // Both readers take the same file. The network members are read only when the SDK
                 // ones were accepted, and the ranges are looked at only when both were.
                 const Services::LocalSdkSettings sdk = Services::LocalSdkSettings::Load(file);
                 const Services::NetworkSettings network = Services::NetworkSettings::Load(file);
                 // Written as "not inside the range" instead of "below or above", so that a NaN,
                 // for which every comparison is false, would fail too. The std::logic_error is
                 // not a std::runtime_error, so ErrorOf lets it through and Run() counts it as a
                 // failure.
                 if (!(sdk.adCountdownSeconds >= 0 && sdk.adCountdownSeconds <= 60) ||
                     !(sdk.interstitialIntervalSeconds >= 0 && sdk.interstitialIntervalSeconds <= 3600) ||
                     !(network.probeTimeoutSeconds > 0 && network.probeTimeoutSeconds <= 60) ||
                     !(network.remoteConfigTimeoutSeconds > 0 && network.remoteConfigTimeoutSeconds <= 30))
                     throw std::logic_error("a setting outside its range was taken");
             });
         }});
}

// The remote texts are never fatal: a bad one is reported and ignored, or refused with the readers'
// format error; nothing else may come out.
TEST_F(ReaderMutation, RemoteTexts) {
    const Themes::ThemesConfig themes = Themes::ThemeLoader::LoadConfig(kAssets / "themes");
    const Configs::ContentLoader::Content content = Configs::ContentLoader::Load(kAssets, themes);
    // The remote settings text is the "defaults" member of the shipped settings file, written out
    // on its own.
    const fs::path settingsText = _dir / "remote-settings.json";
    std::ofstream(settingsText)
        << nlohmann::json::parse(ReadText(kAssets / "settings.json"))["defaults"].dump();
    // The remote form wraps the offer list: an object whose member "Json" holds the whole list
    // file as a string. A mutant can thus break the outer JSON, the inner one or only the escaping
    // between them.
    const fs::path rewardedText = _dir / "remote-rewarded.json";
    std::ofstream(rewardedText)
        << nlohmann::json{{"Json", ReadText(kAssets / "config" / "rewarded.json")}}.dump();

    // Turns a function that reads a text into the form Reader::read wants. The inner lambda keeps
    // its own copy of the function, since it is called after this one has returned.
    auto formatError = [](auto read) {
        return [read](const std::string& text, const fs::path&) {
            return ErrorOf<Configs::ConfigFormatError>([&] { read(text); });
        };
    };
    // The levels text in its remote form: the group lists as JSON texts inside strings.
    const fs::path levelsText = _dir / "remote-levels.json";
    {
        nlohmann::json remote = nlohmann::json::parse(ReadText(kAssets / "config" / "levels.json"));
        // Replaces each group list by a string that itself contains JSON, so [..] becomes the text
        // {"list":[..]}. The remaining members stay as they are in the shipped file.
        for (const char* member : {"defaultLevels", "specialLevels"})
            remote[member] = nlohmann::json{{"list", remote[member]}}.dump();
        std::ofstream(levelsText) << remote.dump(1);
    }
    Run({"remote levels text",
         {levelsText},
         300,
         [&](const std::string& text, const fs::path&) {
             // A new copy for each mutant, so that what one mutant applied cannot affect the next.
             Configs::LevelsConfig levels = content.levelsConfig;
             const bool applied =
                 Configs::RemoteContentConfig::ApplyLevelsConfig(text, levels, content.allContent);
             // Whatever the text says, the numbers in force stay in their ranges.
             namespace Ranges = Configs::LevelsConfigRanges;
             // The checks return a text that is empty when the number is in range, so joining them
             // shows whether any failed. They are made whether or not the text was applied,
             // because a refused text must not leave a bad number behind either.
             std::string outOfRange = Ranges::CheckSpecialLevelIn(levels.SpecialLevelIn()) +
                                      Ranges::CheckFraming(levels.Horizontal()) +
                                      Ranges::CheckFraming(levels.Vertical());
             for (auto difficulty :
                  {CoreMechanic::Map::Difficulty::Easy, CoreMechanic::Map::Difficulty::Medium,
                   CoreMechanic::Map::Difficulty::Hard, CoreMechanic::Map::Difficulty::Satisfy})
                 outOfRange += Ranges::CheckSwipesTillReward(levels.GetRewardedSwipesCount(difficulty));
             if (!outOfRange.empty())
                 throw std::logic_error("a number in force is out of its range: " + outOfRange);
             // The check the fetch makes agrees with what the start-up applies.
             Services::BrevokGameConfig config;
             config.levelsConfig = text;
             const bool ignored = !Installers::RemoteConfigApplier::IgnoredTexts(config).empty();
             // The two must be opposites: a text is either applied or found ignored. Equal values
             // mean that the fetch would report something other than what the start-up does. A
             // blank text is left out of the comparison.
             if (ignored == applied && !Configs::ConfigJsonReader::IsBlank(text))
                 throw std::logic_error(applied ? "applied, yet found ignored"
                                                : "ignored, yet found accepted");
             return ErrorOf<Configs::ConfigFormatError>([&] { Configs::LevelsConfigJson::FromText(text); });
         },
         false});
    Run({"remote bonus-pack text",
         {rewardedText},
         300,
         [&](const std::string& text, const fs::path&) {
             // The same two checks as for the levels text: a fresh copy to apply to, then
             // agreement between what was applied and what IgnoredTexts() reports.
             Configs::RewardedConfig rewarded = content.rewardedConfig;
             const bool applied = Configs::RemoteContentConfig::ApplyRewardedConfig(text, rewarded, themes,
                                                                                    content.allContent);
             Services::BrevokGameConfig config;
             config.rewardedConfig = text;
             const bool ignored = !Installers::RemoteConfigApplier::IgnoredTexts(config).empty();
             if (ignored == applied && !Configs::ConfigJsonReader::IsBlank(text))
                 throw std::logic_error(applied ? "applied, yet found ignored"
                                                : "ignored, yet found accepted");
             return ErrorOf<Configs::ConfigFormatError>([&] { Configs::RewardedConfigJson::FromText(text); });
         },
         false});
    Run({"remote level animations text",
         {kAssets / "config" / "level-animations.json"},
         300,
         formatError([](const std::string& text) {
             // Starts from a default configuration each time, so the timings checked below come
             // from its defaults and this text, with nothing left from an earlier mutant.
             Configs::LevelAnimationsConfig animations;
             animations.Parse(Configs::LevelAnimationsJson::FromText(text));
             for (float seconds : {animations.BaseDelay(), animations.BuildTime(), animations.DisappearTime(),
                                   animations.AnimateDelay(), animations.TimeOut(), animations.TimeIn(),
                                   animations.TiledTimeOut(), animations.TiledTimeIn()})
                 if (!(seconds >= 0 && seconds <= Configs::LevelAnimationsConfig::kMaxSeconds))
                     throw std::logic_error("a timing in force is out of its range");
         }),
         false});
    // The remote-configuration file holds the four texts, as texts or as objects.
    // The seed stays out of the folder the mutants are written to (a mutant of a seed file in it would
    // take the seed's place for the next reader).
    const fs::path remoteFile = _dir / "seed" / "remote-config.json";
    fs::create_directories(remoteFile.parent_path());
    {
        // Builds a valid file that covers both forms at once: levelsConfig goes in as a string,
        // the other three as objects.
        nlohmann::json all;
        all["settings"] = nlohmann::json::parse(ReadText(settingsText));
        all["levelsConfig"] = ReadText(levelsText);
        all["levelAnimationsConfig"] =
            nlohmann::json::parse(ReadText(kAssets / "config" / "level-animations.json"));
        all["rewardedConfig"] = nlohmann::json::parse(ReadText(rewardedText));
        std::ofstream(remoteFile) << all.dump(1);
    }
    Run({"remote-configuration file", {remoteFile}, 300, [](const std::string&, const fs::path& file) {
             return ErrorOf<Services::RemoteConfigFile::Error>(
                 [&] { Services::RemoteConfigFile::Load(file); });
         }});
    // A fetched answer holds the four texts as strings.
    const fs::path answer = _dir / "remote-answer.json";
    {
        // Starts from the file made above and turns its objects into strings, so the two readers
        // are tested on the same content in their two forms.
        nlohmann::json all = nlohmann::json::parse(ReadText(remoteFile));
        for (auto& [member, value] : all.items())
            if (!value.is_string())
                value = value.dump();
        std::ofstream(answer) << all.dump(1);
    }
    Run({"remote-configuration answer",
         {answer},
         300,
         [](const std::string& text, const fs::path&) {
             std::string error;
             const std::optional<Services::BrevokGameConfig> config =
                 Services::RemoteConfigFetch::TryParse(text, error);
             if (!config && error.empty())
                 return std::string("refused without a reason");
             // What the fetch reports as ignored is one short line per text.
             if (config)
                 for (const Services::IgnoredRemoteText& ignored :
                      Installers::RemoteConfigApplier::IgnoredTexts(*config))
                     if (ignored.reason.empty() || ignored.reason.size() > 1000 ||
                         ignored.reason.find('\n') != std::string::npos)
                         throw std::logic_error(ignored.field + ": the reason is not one short line");
             return error;
         },
         false});
    Run({"remote settings text",
         {settingsText},
         300,
         [](const std::string& text, const fs::path&) {
             std::string error;
             if (!Services::SettingsJson::FromText(text, &error) && error.empty())
                 return std::string("refused without a reason");
             return error;
         },
         false});
}

TEST_F(ReaderMutation, UITemplatesAndSprites) {
    Engine::UI::Testing::UIFixture fixture;
    Run({"sprite files",
         {kAssets / "ui" / "sprites.json"},
         300,
         [&](const std::string&, const fs::path& file) {
             // A new library for each mutant, so that sprites read from an earlier one cannot
             // cover up a fault or cause a clash. The fonts come from the fixture and are shared.
             Engine::UI::SpriteLibrary sprites(fixture.assets.Fonts());
             return ErrorOf<Engine::UI::UITemplateError>([&] { sprites.LoadFile(file); });
         }});
    std::vector<fs::path> templates = JsonFiles(kAssets / "ui" / "panels");
    // The panel slot file lies outside the panels folder and is added by hand. Here it goes
    // through the template reader; its own reader is tested further below.
    templates.push_back(kAssets / "ui" / "templates.json");
    Run({"UI templates", templates, 60, [&](const std::string&, const fs::path& file) {
             // Registry and reader are new for each mutant, because a template registered by an
             // earlier one could otherwise meet the same name again. The panel components are
             // registered before loading, as the panel files may use them.
             Engine::TemplateRegistry registry(fixture.scene);
             Engine::UI::UITemplates reader(fixture.ui);
             GameUI::RegisterPanelComponents(reader);
             return ErrorOf<Engine::UI::UITemplateError>([&] { reader.Load(file, "Mutant", registry); });
         }});
}

// The files that name other assets: a mutant is refused by its reader, or else the start-up's check
// finds every name it gives defined, or refuses it in one line naming the file.
TEST_F(ReaderMutation, NamesThatThemesAndTheUIConfigurationGive) {
    // Loads the unchanged assets once as the set of names that exist. The readers below then swap
    // in one mutated referrer at a time and keep the others as shipped, so a name found undefined
    // comes from the mutant.
    Engine::UI::Testing::UIFixture fixture;
    Engine::TemplateRegistry templates(fixture.scene);
    Locale::Localization localization = Locale::Localization::LoadDirectory(kAssets / "locales");
    const GameUI::UITemplatesConfig slots =
        GameUI::LoadUIAssets(kAssets, fixture.ui, templates, localization);
    const Themes::ThemesConfig themes = Themes::ThemeLoader::LoadConfig(kAssets / "themes");
    const fs::path iconsFile = kAssets / "ui" / "icons.json";
    const fs::path slotsFile = kAssets / "ui" / "templates.json";
    const GameUI::Panels::IconsConfig icons = GameUI::Panels::IconsConfig::Load(iconsFile);
    const std::shared_ptr<Engine::ClipLibrary> clips = Sounds::SoundAssets::CreateClips();
    const Effects::EffectLibrary effects = Effects::EffectLibrary::LoadFolder(kAssets / "effects");
    // Holds plain pointers to the objects above, so they have to live until the last Run() of this
    // test has ended. clips in particular must stay, as only its raw pointer is passed on.
    const Installers::AssetReferences::Defined defined{&templates, &fixture.ui.Sprites(),
                                                       &fixture.assets.Fonts(), clips.get(), &effects};
    // Gives the start-up's verdict as a message in the same way as the readers do: empty when all
    // names are defined. An exception of another type goes on to Run().
    auto check = [&](const Installers::AssetReferences::Referrers& referrers) {
        return ErrorOf<Installers::AssetReferenceError>(
            [&] { Installers::AssetReferences::Check(kAssets, referrers, defined); });
    };

    Run({"names in theme files",
         {kAssets / "themes" / "gold.json", kAssets / "themes" / "meadow.json"},
         200,
         [&](const std::string&, const fs::path& file) {
             // Set inside the lambda and used only after the error was found empty, so it is not
             // touched when loading failed.
             std::shared_ptr<Themes::Theme> theme;
             const std::string error =
                 ErrorOf<Themes::ThemeLoadError>([&] { theme = Themes::ThemeLoader::LoadFile(file); });
             if (!error.empty())
                 return error;
             // A configuration of this one theme, so the check covers the mutated theme and not
             // the shipped ones beside it.
             const Themes::ThemesConfig one{theme, {theme}};
             return check({&one, &icons, iconsFile, &slots, slotsFile});
         }});
    Run({"names in the icons file", {iconsFile}, 300, [&](const std::string&, const fs::path& file) {
             GameUI::Panels::IconsConfig mutant;
             const std::string error =
                 ErrorOf<GameUI::UILoadError>([&] { mutant = GameUI::Panels::IconsConfig::Load(file); });
             // The mutant's own path is passed along with it, not iconsFile. Run() expects the
             // error to name the file that was read, and the check can only name the path it is
             // given.
             return !error.empty() ? error : check({&themes, &mutant, file, &slots, slotsFile});
         }});
    Run({"names in the panel slots", {slotsFile}, 300, [&](const std::string&, const fs::path& file) {
             GameUI::UITemplatesConfig mutant;
             const std::string error =
                 ErrorOf<GameUI::UILoadError>([&] { mutant = GameUI::UITemplatesConfig::Load(file); });
             // Here the slots are the mutated part, so `file` takes the place of slotsFile while
             // the icons keep their shipped file.
             return !error.empty() ? error : check({&themes, &icons, iconsFile, &mutant, file});
         }});
}

TEST_F(ReaderMutation, ScriptsAndGeneratorStates) {
    const fs::path script = _dir / "seed-script.txt";
    // Holds a comment line and one or more lines of each command it uses, so that a change has
    // different kinds of argument to hit. The text is only parsed; no screenshot is taken and no
    // key is pressed.
    std::ofstream(script) << "# a run\nwait 1.5\nswipe left\nswipe up\nkey r\ntap 360 640\nwait 0.25\n"
                             "screenshot /tmp/none.png\nkey escape\nquit\n";
    Run({"scripts",
         {script},
         600,
         [](const std::string& text, const fs::path&) {
             std::istringstream in(text);
             auto parsed = App::Script::Parse(in);
             // Parse returns either a script or an error in one value; get_if gives null when it
             // is the script.
             if (auto* error = std::get_if<App::ScriptError>(&parsed))
                 return error->message.empty() ? std::string("an error without a message") : error->message;
             return std::string();
         },
         false});
    const fs::path state = _dir / "state.json";
    // Four signed integers, one of them negative, so that the minus sign is among the bytes a
    // mutant can change.
    std::ofstream(state) << R"({"s0":-84652898,"s1":1108502381,"s2":626203079,"s3":1209481446})";
    Run({"generator states",
         {state},
         400,
         [](const std::string& text, const fs::path&) {
             // FromJson gives no reason for a refusal, so a fixed text stands for it. What is
             // tested is that nothing is thrown and that some mutants are still accepted.
             return Engine::RandomState::FromJson(text) ? std::string() : std::string("not a state");
         },
         false});
}

}  // namespace
