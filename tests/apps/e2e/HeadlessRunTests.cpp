// The real game without a window, driven by scripts: swipes travel the real input path (pointer drags
// through the swipe detection), won stages are saved and the next run resumes there, R restarts a
// stage, and a screenshot without a window is an error line, not a failed run.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/store/SqliteStore.h"

#include "support/GameRunTest.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

class HeadlessRun : public TestSupport::GameRunTest {
protected:
    HeadlessRun() : GameRunTest(MERGEWAY_GAME_PATH, "mergeway-e2e") {}

    // The stored integer, or `absent` when the key holds nothing.
    int64_t Stored(const char* key, int64_t absent = -1) {
        Engine::SqliteStore store(Data() / "progress.db");
        return store.GetInt(key, absent);
    }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
};

// The first two shipped levels are one stage each: two blocks of 1 in the middle row (swipe left
// merges them) and two blocks of 1 in the middle column (swipe up merges them).
TEST_F(HeadlessRun, WonLevelsAreSavedAndTheNextRunResumes) {
    const fs::path shot = _dir / "shot.png";
    auto first = Play("wait 1.5\nscreenshot " + shot.string() + "\nswipe left\nwait 3\n");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("mergeway: script line 2: screenshot " + shot.string() + ": there is no window"),
              std::string::npos)
        << first.err;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_EQ(Stored("CurrentIndex"), 1);
    EXPECT_EQ(Stored("CurrentStage"), 0);
    EXPECT_EQ(Stored("LevelsPlayed"), 2) << "the number of the level now being played";

    // Swiping up wins the second level, not the first: only a resumed run gets further.
    auto second = Play("wait 1.5\nswipe up\nwait 3\nquit\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err.find("Started level Level_001"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("Started level Level_002"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("Started level Level_003"), std::string::npos) << second.err;
    EXPECT_EQ(Stored("LevelsPlayed"), 3);
}

// The settings window pauses the game and holds the board: a swipe while it is open wins nothing, even
// seconds later; once it is closed the game goes on and the same swipe wins the first level.
TEST_F(HeadlessRun, TheSettingsWindowPausesTheGameUntilItIsClosed) {
    const std::string open =
        "wait 1.5\ntap-ui levelUI/settingsButton\nwait-ui gameSettingsUI/safeArea/card/closeButton\n";
    auto paused = Play(open + "swipe left\nwait 3\nquit\n", {"--settings-window"});
    EXPECT_EQ(paused.status, 0) << paused.err;
    EXPECT_NE(Stored("CurrentIndex", 0), 1);
    auto resumed =
        Play(open + "tap-ui gameSettingsUI/safeArea/card/closeButton\nwait 0.5\nswipe left\nwait 3\nquit\n",
             {"--settings-window"});
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(Stored("CurrentIndex"), 1);
}

// --dev turns the developer tools on: the settings button opens the developer variant, whose debug
// button asks for the developer window; without it the plain panel opens.
TEST_F(HeadlessRun, DevOpensTheDeveloperSettingsPanel) {
    const std::string script =
        "wait 1.5\ntap-ui levelUI/settingsButton\nwait-ui debugGameSettingsUI/slider/debugButton 2\n"
        "tap-ui debugGameSettingsUI/slider/debugButton\nwait 0.5\nquit\n";
    auto dev = Play(script, {"--dev"});
    EXPECT_EQ(dev.status, 0) << dev.err;
    auto plain = Play(script);
    EXPECT_EQ(plain.status, 3) << plain.err;
}

// fixtures/dead_end.json: two blocks of 1 either side of a gap between two walls. Swiping left merges
// them at once; swiping up first parks them behind the walls for good, and only a restart saves the
// stage. A practice run plays its level again after a win, so each win starts it once more.
TEST_F(HeadlessRun, RestartPutsTheStageBackAsItBegan) {
    const std::string level = std::string(MERGEWAY_TEST_DATA_DIR) + "/fixtures/dead_end.json";
    struct Case {
        const char* name;
        std::string script;
        size_t starts;
    };
    const std::vector<Case> cases = {
        {"restart", "wait 1.5\nswipe up\nwait 1\nkey r\nwait 1.5\nswipe left\nwait 3\n", 2},
        {"no restart", "wait 1.5\nswipe up\nwait 1\nwait 1.5\nswipe left\nwait 3\n", 1},
        {"keys as swipes", "wait 1.5\nkey a\nwait 3\n", 2},
        {"restart button",
         "wait 1.5\nswipe up\nwait 1\ntap-ui levelUI/restartButton\nwait 1.5\nswipe left\nwait 3\n", 2},
    };
    for (const Case& c : cases) {
        auto run = Play(c.script, {"--level", level});
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(Count(run.err, "Started level dead_end"), c.starts) << c.name << ": " << run.err;
    }
    // Practice saves nothing.
    EXPECT_EQ(Stored("CurrentIndex"), -1);
}

// The UI commands see the panels as laid out for the (headless) screen, and fail the run clearly when
// an element is not there.
TEST_F(HeadlessRun, UICommandsFindVisiblePanelsAndFailWithStatusThree) {
    const fs::path tree = _dir / "tree.json";
    auto seen = Play("wait-ui levelUI/restartButton 10\nwait 1.5\nui-tree " + tree.string() +
                     "\ntap-ui levelUI/settingsButton\nwait 0.2\n");
    EXPECT_EQ(seen.status, 0) << seen.err;
    std::ifstream in(tree);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(json.is_object()) << "ui-tree wrote no JSON";
    const int width = json["screen"][0], height = json["screen"][1];
    std::map<std::string, nlohmann::json> elements;
    for (const nlohmann::json& element : json["elements"])
        elements[element["path"]] = element;
    for (const char* path : {"levelUI/levelText", "levelUI/settingsButton", "levelUI/restartButton",
                             "tutorialUI/tutorialHolder/finger"}) {
        ASSERT_TRUE(elements.contains(path)) << path << " in " << json.dump();
        const nlohmann::json& rect = elements[path]["rect"];
        EXPECT_GE(rect[0].get<double>(), 0) << path;
        EXPECT_GE(rect[1].get<double>(), 0) << path;
        EXPECT_LE(rect[0].get<double>() + rect[2].get<double>(), width) << path;
        EXPECT_LE(rect[1].get<double>() + rect[3].get<double>(), height) << path;
    }
    // The buttons sit in the top band, the restart button usable once the stage is in.
    EXPECT_LT(elements["levelUI/restartButton"]["rect"][1].get<double>(), height * 0.2);
    EXPECT_TRUE(elements["levelUI/restartButton"]["interactable"].get<bool>());

    auto missing = Play("wait 1\ntap-ui levelUI/nothing\nswipe left\nwait 3\n");
    EXPECT_EQ(missing.status, 3) << missing.err;
    EXPECT_NE(
        missing.err.find("mergeway: script line 2: tap-ui levelUI/nothing: no visible UI element there"),
        std::string::npos)
        << missing.err;
    EXPECT_EQ(Stored("CurrentIndex", 0), 0) << "the script stopped at the failed command";

    // The first level has one stage: no stage bar comes.
    auto timedOut = Play("wait-ui stageBar 0.5\n");
    EXPECT_EQ(timedOut.status, 3) << timedOut.err;
    EXPECT_NE(timedOut.err.find("wait-ui stageBar: no visible UI element there after"), std::string::npos)
        << timedOut.err;
}

// The locale: the system's (LANG here), --locale over it, and the settings' choice kept for the next
// run; ui-tree gives each label's text as the player reads it.
TEST_F(HeadlessRun, TheCaptionSpeaksTheChosenLocaleAndTheChoiceOutlivesTheRun) {
    const fs::path tree = _dir / "tree.json";
    const fs::path script = _dir / "locale.txt";
    auto caption = [&](const std::string& lines, std::vector<std::string> extra) {
        std::ofstream(script) << "wait-ui levelUI/restartButton 10\nwait 1\n"
                              << lines << "ui-tree " << tree.string() << "\n";
        std::vector<std::string> args = {MERGEWAY_GAME_PATH, "--headless", "--script",
                                         script.string(),    "--data-dir", Data().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = TestSupport::RunProcess(
            args, {"ALSOFT_DRIVERS=null", "LC_ALL=", "LC_MESSAGES=", "LANG=ja_JP.UTF-8"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::ifstream in(tree);
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_object())
            for (const nlohmann::json& element : json["elements"])
                if (element["path"] == "levelUI/levelText")
                    return element.value("text", std::string("(no text)"));
        return std::string("(no caption)");
    };
    EXPECT_EQ(caption("", {}).rfind("レベル ", 0), 0u) << "the system's language";
    EXPECT_EQ(caption("", {"--locale", "zh_CN"}).rfind("关卡 ", 0), 0u) << "--locale over it";
    // The settings window's language row: from Japanese on to Korean, kept for the next run.
    EXPECT_EQ(
        caption("tap-ui levelUI/settingsButton\nwait-ui gameSettingsUI/safeArea/card/language\nwait 0.5\n"
                "tap-ui gameSettingsUI/safeArea/card/language\nwait 0.2\n",
                {"--settings-window"})
            .rfind("레벨 ", 0),
        0u);
    EXPECT_EQ(Engine::SqliteStore(Data() / "progress.db").GetString("Locale"), "ko");
    EXPECT_EQ(caption("", {}).rfind("레벨 ", 0), 0u) << "the stored choice";
    // The sliding panel's language row, on its second page behind the more button: on to Portuguese.
    EXPECT_EQ(
        caption("tap-ui levelUI/settingsButton\nwait-ui gameSettingsUI/slider/moreButton\nwait 0.8\n"
                "tap-ui gameSettingsUI/slider/moreButton\nwait-ui gameSettingsUI/morePage/card/language\n"
                "tap-ui gameSettingsUI/morePage/card/language\nwait 0.2\n",
                {})
            .rfind("Nível ", 0),
        0u);
    EXPECT_EQ(Engine::SqliteStore(Data() / "progress.db").GetString("Locale"), "pt-BR");

    const auto unknown = Play("wait 1\n", {"--locale", "tlh"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find(
                  "--locale: no locale table serves 'tlh' (en, de, es, fr, ja, ko, pt-BR, ru, zh-Hans)"),
              std::string::npos)
        << unknown.err;
}

// The safe-area applier: insets from the command line (or the settings file) move the panels inside
// the safe rectangle, as the cut-outs of a phone would.
TEST_F(HeadlessRun, SafeAreaInsetsMoveThePanelsInside) {
    const auto layout = [&](std::vector<std::string> extra) {
        const fs::path tree = _dir / "tree.json";
        auto run = Play("wait-ui levelUI/restartButton 10\nwait 1\nui-tree " + tree.string() + "\n", extra);
        EXPECT_EQ(run.status, 0) << run.err;
        std::ifstream in(tree);
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        std::map<std::string, nlohmann::json> rects;
        if (json.is_object())
            for (const nlohmann::json& element : json["elements"])
                rects[element["path"]] = element["rect"];
        return rects;
    };
    auto whole = layout({});
    auto inset = layout({"--safe-area", "40,200,60,150"});
    for (const char* path : {"levelUI/settingsButton", "levelUI/restartButton"}) {
        ASSERT_TRUE(whole.contains(path) && inset.contains(path)) << path;
        const nlohmann::json& rect = inset[path];  // pixels from the top left of 720x1280
        EXPECT_GE(rect[0].get<double>(), 40) << path;
        EXPECT_GE(rect[1].get<double>(), 200) << path;
        EXPECT_LE(rect[0].get<double>() + rect[2].get<double>(), 720 - 60) << path;
        EXPECT_GT(rect[1].get<double>(), whole[path][1].get<double>() + 150) << path << " moved down";
    }
    auto bad = Play("quit\n", {"--safe-area", "0,10,0"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--safe-area: '0,10,0' is not four"), std::string::npos) << bad.err;
}

TEST_F(HeadlessRun, QuitEndsTheRunAndFramesBoundIt) {
    // Still on the first level (index 0, or nothing stored yet).
    auto quit = Play("wait 1.5\nquit\nswipe left\nwait 3\n");
    EXPECT_EQ(quit.status, 0) << quit.err;
    EXPECT_EQ(Stored("CurrentIndex", 0), 0);

    // 30 frames are half a second: the script's swipe never comes.
    auto bounded = Play("wait 1.5\nswipe left\nwait 3\n", {"--frames", "30"});
    EXPECT_EQ(bounded.status, 0) << bounded.err;
    EXPECT_EQ(Stored("CurrentIndex", 0), 0);
}

// A game that cannot be composed (here an unknown --theme, found after the window's loop and the UI
// are set up) ends with its one error line, and takes itself apart cleanly on the way out.
TEST_F(HeadlessRun, AnUnknownThemeEndsTheRunWithItsErrorLine) {
    auto run = Play("wait 0.1\nquit\n", {"--theme", "Nope"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("mergeway: --theme: no theme is named 'Nope' (Sunrise, "), std::string::npos)
        << run.err;
    EXPECT_EQ(Count(run.err, "Started level"), 0u) << run.err;
}

// A save that cannot be written (another process holds the store's write lock past the retries)
// stops the game with the error line and a failed status, never a silent exit 0; nothing is lost.
TEST_F(HeadlessRun, AFailedSaveEndsTheRunWithAnErrorAndAFailedStatus) {
    auto fresh = Play("wait 0.1\nquit\n");
    ASSERT_EQ(fresh.status, 0) << fresh.err;

    TestSupport::ProcessResult locked;
    struct Release {};
    Engine::SqliteStore holder(Data() / "progress.db");
    EXPECT_THROW(holder.Atomically([&] {
        holder.SetInt("Holder", 1);
        locked = Play("wait 1.5\nswipe left\nwait 3\n");
        throw Release();
    }),
                 Release);
    // The level sequence records where it resumes as the game starts, so the held lock stops the game
    // before its first level.
    EXPECT_EQ(locked.status, 1) << locked.err;
    EXPECT_NE(locked.err.find("mergeway: cannot save progress: "), std::string::npos) << locked.err;
    EXPECT_NE(locked.err.find("database is locked"), std::string::npos) << locked.err;
    EXPECT_EQ(Count(locked.err, "Started level"), 0u) << locked.err;

    // Nothing was recorded, so the first level is played.
    EXPECT_EQ(Stored("CurrentIndex", 0), 0);
    auto again = Play("wait 1.5\nswipe left\nwait 3\nquit\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Stored("CurrentIndex"), 1);
}

}  // namespace
