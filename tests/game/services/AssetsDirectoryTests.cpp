/*
 * Checks how the game finds its assets folder, using throwaway folder trees on the real file
 * system. The fixture builds a prefix with an installed tree, a build tree's assets, one more
 * complete folder and an empty one. The search tests point a search at some of them and compare
 * the folder found with the folders tried. The remaining tests cover the message for a failed
 * search, what a folder must contain to count as assets, and the path of the running program.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "game/services/AssetsDirectory.h"

namespace {

namespace fs = std::filesystem;
using Services::AssetsSearch;

// A prefix with an installed tree (bin/, share/mergeway/) and a build tree's assets beside it.
class AssetsDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests of this fixture that run side by side do
        // not delete each other's trees.
        _root = fs::path(testing::TempDir()) /
                ("assets-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left behind.
        fs::remove_all(_root);
        fs::create_directories(_root / "prefix" / "bin");
        MakeAssets(_root / "prefix" / "share" / "mergeway");
        MakeAssets(_root / "source" / "assets");
        MakeAssets(_root / "mine");
        fs::create_directories(_root / "empty");
    }
    void TearDown() override { fs::remove_all(_root); }

    static void MakeAssets(const fs::path& folder) {
        fs::create_directories(folder / "levels");
        std::ofstream(folder / "settings.json") << "{}";
    }

    // The starting point each case changes: from prefix/bin the relative path leads to
    // prefix/share/mergeway, which SetUp filled, so an unchanged search ends there.
    AssetsSearch Installed() const {
        AssetsSearch search;
        search.executable = _root / "prefix" / "bin" / "mergeway";
        search.installedRelative = "../share/mergeway";
        search.buildTree = _root / "source" / "assets";
        return search;
    }

    fs::path _root;
};

TEST_F(AssetsDirectoryTest, EachSourceWinsInItsOrder) {
    struct Case {
        const char* name;
        std::function<void(AssetsSearch&)> change;
        std::optional<fs::path> found;  // relative to the root
        // How many folders were looked at. It shows where the search stopped: 1 when the first
        // source decides, 2 when the installed folder misses and the build tree is asked as well.
        size_t tried;
    };
    const std::vector<Case> cases = {
        {"installed beside the executable", [](AssetsSearch&) {}, fs::path("prefix/share/mergeway"), 1},
        {"the build tree when nothing is installed",
         [&](AssetsSearch& s) { s.executable = _root / "source" / "build" / "apps" / "mergeway"; },
         fs::path("source/assets"), 2},
        {"the variable over the installed folder", [&](AssetsSearch& s) { s.environment = _root / "mine"; },
         fs::path("mine"), 1},
        {"the option over the variable",
         [&](AssetsSearch& s) {
             // The variable names a folder without assets, so a search that asked it first would
             // either fail or count a second folder.
             s.environment = _root / "empty";
             s.option = _root / "mine";
         },
         fs::path("mine"), 1},
        {"a wrong option is not passed over", [&](AssetsSearch& s) { s.option = _root / "empty"; },
         std::nullopt, 1},
        {"a wrong variable is not passed over", [&](AssetsSearch& s) { s.environment = _root / "nope"; },
         std::nullopt, 1},
        {"none found",
         [&](AssetsSearch& s) {
             // From empty/mergeway the relative path leads to share/mergeway directly under the
             // root, which nothing creates.
             s.executable = _root / "empty" / "mergeway";
             s.buildTree = _root / "empty";
         },
         std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetsSearch search = Installed();
        c.change(search);
        const Services::AssetsLookup lookup = Services::FindAssetsDirectory(search);
        EXPECT_EQ(lookup.tried.size(), c.tried);
        if (c.found)
            EXPECT_EQ(lookup.found, _root / *c.found);
        else
            EXPECT_FALSE(lookup.found);
    }
}

TEST_F(AssetsDirectoryTest, TheMessageNamesEveryFolderTriedAndTheWayOut) {
    AssetsSearch search = Installed();
    search.executable = _root / "empty" / "mergeway";
    search.buildTree = _root / "gone";
    const Services::AssetsLookup lookup = Services::FindAssetsDirectory(search);
    ASSERT_FALSE(lookup.found);
    const std::string message = Services::MissingAssetsMessage(lookup);
    // The path is expected with its ".." already resolved: empty/../share/mergeway has to read
    // share/mergeway under the root.
    EXPECT_NE(message.find((_root / "share" / "mergeway").string()), std::string::npos) << message;
    EXPECT_NE(message.find((_root / "gone").string()), std::string::npos) << message;
    EXPECT_NE(message.find("--assets DIR"), std::string::npos);
    EXPECT_NE(message.find("MERGEWAY_ASSETS"), std::string::npos);
}

TEST_F(AssetsDirectoryTest, AFolderWithoutLevelsOrSettingsHoldsNoAssets) {
    // Has the levels folder but no settings.json; one of the two is not enough.
    fs::create_directories(_root / "half" / "levels");
    std::ofstream(_root / "file") << "x";
    EXPECT_FALSE(Services::HoldsAssets(_root / "half"));
    EXPECT_FALSE(Services::HoldsAssets(_root / "empty"));
    EXPECT_FALSE(Services::HoldsAssets(_root / "file"));
    EXPECT_TRUE(Services::HoldsAssets(_root / "mine"));
}

TEST(RunningExecutable, IsThisTestProgram) {
#ifdef __EMSCRIPTEN__
    // The skip returns from the test, so the checks below do not run there.
    GTEST_SKIP() << "the browser's engine has no /proc";
#endif
    const fs::path self = Services::RunningExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::exists(self));
}

}  // namespace
