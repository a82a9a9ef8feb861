/*
 * Compares the packaging files with what the built programs say and do. The option checks run a
 * program with --help, collect the option names as a set and hold it against the set found in the
 * man page or the completion script, so a name present on one side alone fails. Outside validators
 * then judge the desktop files. The last group installs the build tree into a temporary folder
 * once per process and starts the installed programs from there; its cases share that tree and are
 * skipped if the install failed.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/FindProgram.h"
#include "support/RunProcess.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ProcessResult;
using TestSupport::RunProcess;

// A file that cannot be opened gives an empty string and no error here, so a missing page or
// script shows up as a failed comparison in the caller.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every long option named in a text (help output, or a man page once its escapes are undone).
std::set<std::string> LongOptions(const std::string& text) {
    std::set<std::string> options;
    // The last character must be a letter or digit, so punctuation after an option stays out:
    // "--assets=DIR" gives "--assets", and "--no-net" is taken whole.
    const std::regex option(R"(--[a-z][a-z0-9-]*[a-z0-9])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

std::string ManText(const fs::path& page) {
    std::string text = ReadFile(page);
    // A man page writes its option hyphens as \-, so \-\-seed has to become --seed before
    // LongOptions can find it.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    // Font switches go too, since one in the middle of a name would cut it: \fB--seed\fR becomes
    // --seed.
    return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

// The commands mergeway-tool --help lists, in order.
std::vector<std::string> ToolCommands() {
    const ProcessResult help = RunProcess({MERGEWAY_TOOL_PATH, "--help"});
    EXPECT_EQ(help.status, 0);
    std::vector<std::string> commands;
    // Exactly two spaces, a name, then a space: "  hint  ..." gives "hint", while a continuation
    // line indented deeper has a space where the name must start and is passed over.
    const std::regex line(R"(^  ([a-z][a-z-]*) )");
    // Starts at the heading so that indented usage lines above it are not taken for commands. The
    // heading must be there: without it find gives npos and substr throws.
    std::istringstream lines(help.out.substr(help.out.find("Commands:")));
    for (std::string text; std::getline(lines, text);)
        if (std::smatch m; std::regex_search(text, m, line))
            commands.push_back(m[1]);
    return commands;
}

std::string ToolHelp(const std::string& command) {
    const ProcessResult help = RunProcess({MERGEWAY_TOOL_PATH, command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    return help.out;
}

// The options a command's help offers: those of its usage lines (up to the first blank line) and
// those that open a line of its option table, not those its prose mentions in passing.
std::set<std::string> OfferedOptions(const std::string& help) {
    // With no blank line find gives npos, and the whole text counts as usage.
    std::set<std::string> options = LongOptions(help.substr(0, help.find("\n\n")));
    // The option must be the first thing after the indentation, so a row "  --swipes LIST  see
    // also --seed" gives --swipes alone. Group 2 holds the name without the line break and the
    // spaces.
    const std::regex row(R"((^|\n) +(--[a-z][a-z0-9-]*[a-z0-9]))");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), row); it != std::sregex_iterator(); ++it)
        options.insert((*it)[2].str());
    return options;
}

std::string Describe(const std::set<std::string>& options) {
    std::string text;
    for (const std::string& option : options)
        text += option + " ";
    return text;
}

// Options one list has and the other lacks, both ways.
void ExpectSameOptions(const std::set<std::string>& help, const std::set<std::string>& other,
                       const std::string& what) {
    // Two differences are kept apart so that a failure says which side to change: help {--seed,
    // --swipes} against {--seed, --stage} reports --swipes as missing and --stage as extra.
    std::set<std::string> missing, extra;
    for (const std::string& option : help)
        if (!other.count(option))
            missing.insert(option);
    for (const std::string& option : other)
        if (!help.count(option))
            extra.insert(option);
    EXPECT_TRUE(missing.empty()) << what << " lacks what --help names: " << Describe(missing);
    EXPECT_TRUE(extra.empty()) << what << " names what --help does not: " << Describe(extra);
}

TEST(ManPages, NameTheOptionsTheirProgramsHelpNames) {
    const ProcessResult game = RunProcess({MERGEWAY_GAME_PATH, "--help"});
    ASSERT_EQ(game.status, 0);
    ExpectSameOptions(LongOptions(game.out),
                      LongOptions(ManText(fs::path(MERGEWAY_PACKAGING_BUILD) / "man" / "mergeway.6")),
                      "mergeway.6");

    // The tool has one man page but a help text for each command, so the options of all of them
    // are gathered into one set before the comparison.
    std::set<std::string> tool = LongOptions(RunProcess({MERGEWAY_TOOL_PATH, "--help"}).out);
    const std::string page = ManText(fs::path(MERGEWAY_PACKAGING_BUILD) / "man" / "mergeway-tool.6");
    for (const std::string& command : ToolCommands()) {
        std::set<std::string> options = LongOptions(ToolHelp(command));
        tool.insert(options.begin(), options.end());
        // The command must open a line set in bold (.B or .BI). The closing \b keeps "hint" from
        // being found in "hints".
        EXPECT_TRUE(std::regex_search(page, std::regex("\\n\\.BI? " + command + "\\b")))
            << "mergeway-tool.6 lacks the command " << command;
    }
    ExpectSameOptions(tool, LongOptions(page), "mergeway-tool.6");
}

TEST(Completion, OffersEachCommandAndItsOptions) {
    const std::string script = ReadFile(fs::path(MERGEWAY_PACKAGING_SOURCE) / "completion" / "mergeway-tool");
    std::smatch listed;
    // The raw string needs the delimiter re, because the pattern itself contains )" and would
    // otherwise end there. The match is asserted since the loop reads its group.
    ASSERT_TRUE(std::regex_search(script, listed, std::regex(R"re(local commands="([^"]*)")re")));
    for (const std::string& command : ToolCommands()) {
        SCOPED_TRACE(command);
        // Spaces around both sides make this a search for a whole word, the first and last of the
        // list included.
        EXPECT_NE((" " + listed[1].str() + " ").find(" " + command + " "), std::string::npos);
        std::smatch options;
        // Finds the case branch that names the command, alone or among alternatives: for hint, a
        // line such as "simulate | hint) options=..." matches. The groups around the alternatives
        // do not capture, so group 1 is the option list.
        ASSERT_TRUE(std::regex_search(script, options,
                                      std::regex(R"re(\n *(?:[a-z-]+ \| )*)re" + command +
                                                 R"re((?: \| [a-z-]+)*\) options="([^"]*)")re")));
        std::set<std::string> help = OfferedOptions(ToolHelp(command));
        help.insert("--help");  // every command takes it, though not every help text repeats it
        ExpectSameOptions(help, LongOptions(options[1]), "the completion of " + command);
    }
}

TEST(DesktopMetadata, PassesItsValidators) {
    const std::string desktop = TestSupport::FindProgram("desktop-file-validate");
    const std::string appstream = TestSupport::FindProgram("appstreamcli");
    if (desktop.empty() || appstream.empty())
        GTEST_SKIP()
            << "desktop-file-validate or appstreamcli is not installed (desktop-file-utils, appstream)";
    // The desktop entry is taken from the source folder, the metainfo below from the build folder.
    const ProcessResult entry = RunProcess(
        {desktop,
         (fs::path(MERGEWAY_PACKAGING_SOURCE) / (std::string(MERGEWAY_APP_ID) + ".desktop")).string()});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    // --no-net keeps the result from depending on a network connection.
    const ProcessResult metainfo = RunProcess(
        {appstream, "validate", "--no-net", "--pedantic",
         (fs::path(MERGEWAY_PACKAGING_BUILD) / (std::string(MERGEWAY_APP_ID) + ".metainfo.xml")).string()});
    EXPECT_EQ(metainfo.status, 0) << metainfo.out << metainfo.err;
}

// One install of this build tree under <temp>/root (prefix /usr), shared by the cases below.
class InstalledTree : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // CTest runs each case as a process of its own, side by side: each installs its own tree.
        _temp = fs::path(testing::TempDir()) / ("mergeway-installed-" + std::to_string(getpid()));
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        fs::remove_all(_temp);
        fs::create_directories(_temp / "elsewhere");
        // DESTDIR is put in front of the prefix, so /usr/bin/mergeway lands in <temp>/root/usr/bin
        // and the real /usr is not written to.
        const ProcessResult install =
            RunProcess({MERGEWAY_CMAKE_COMMAND, "--install", MERGEWAY_BUILD_DIR, "--prefix", "/usr"},
                       {"DESTDIR=" + (_temp / "root").string()});
        _installed = install.status == 0;
        if (!_installed)
            ADD_FAILURE() << "cmake --install failed:\n" << install.out << install.err;
    }
    static void TearDownTestSuite() { fs::remove_all(_temp); }

    // The failure is already reported by the suite's setup; skipping keeps each case from adding
    // its own errors about missing files.
    void SetUp() override {
        if (!_installed)
            GTEST_SKIP() << "the install failed";
    }

    static fs::path Usr() { return _temp / "root" / "usr"; }

    // The installed game, started in a folder that is neither the build tree nor the prefix.
    static ProcessResult Game(std::vector<std::string> args, std::vector<std::string> environment = {}) {
        args.insert(args.begin(), (Usr() / "bin" / "mergeway").string());
        // The user's data and config folders are replaced by ones under _temp, so runs neither
        // depend on the user's files nor change them.
        environment.push_back("XDG_DATA_HOME=" + (_temp / "data").string());
        environment.push_back("XDG_CONFIG_HOME=" + (_temp / "config").string());
        return RunProcess(args, environment, (_temp / "elsewhere").string());
    }

    static inline fs::path _temp;
    static inline bool _installed = false;
};

TEST_F(InstalledTree, HoldsTheProgramsTheirDataAndTheDesktopFiles) {
    const std::string id = MERGEWAY_APP_ID;
    for (const fs::path& file :
         {fs::path("bin/mergeway"), fs::path("bin/mergeway-tool"), fs::path("share/mergeway/settings.json"),
          fs::path("share/mergeway/levels/Level_017.json"),
          fs::path("share/applications") / (id + ".desktop"),
          fs::path("share/metainfo") / (id + ".metainfo.xml"),
          fs::path("share/icons/hicolor/scalable/apps") / (id + ".svg"),
          fs::path("share/bash-completion/completions/mergeway-tool"),
          fs::path("share/doc/mergeway/copyright")}) {
        EXPECT_TRUE(fs::is_regular_file(Usr() / file)) << file;
    }
    const bool compressed = fs::exists(Usr() / "share/man/man6/mergeway.6.gz");
    EXPECT_TRUE(compressed || fs::exists(Usr() / "share/man/man6/mergeway.6"));
    EXPECT_TRUE(compressed || fs::exists(Usr() / "share/man/man6/mergeway-tool.6"));
    // The PNG icon is expected just where rsvg-convert can be found.
    if (!TestSupport::FindProgram("rsvg-convert").empty()) {
        EXPECT_TRUE(fs::is_regular_file(Usr() / "share/icons/hicolor/48x48/apps" / (id + ".png")));
    }
}

TEST_F(InstalledTree, RunsFromAnotherFolder) {
    const ProcessResult game = Game({"--headless", "--frames", "10"});
    EXPECT_EQ(game.status, 0) << game.err;

    const ProcessResult tool = RunProcess({(Usr() / "bin" / "mergeway-tool").string(), "validate",
                                           (Usr() / "share/mergeway/levels/Level_017.json").string()},
                                          {}, (_temp / "elsewhere").string());
    EXPECT_EQ(tool.status, 0) << tool.err;
    EXPECT_NE(tool.out.find("\"stage\":0"), std::string::npos) << tool.out;
}

TEST_F(InstalledTree, ReadsTheInstalledDataAndNamesWhatItTried) {
    // The installed copy is the one read: a broken installed settings file stops the start, named.
    const fs::path settings = Usr() / "share/mergeway/settings.json";
    const std::string good = ReadFile(settings);
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the game starts.
    std::ofstream(settings, std::ios::trunc) << "{ broken";
    const ProcessResult broken = Game({"--headless", "--frames", "1"});
    // The good text goes back before the checks, because the last run of this case needs the same
    // file intact.
    std::ofstream(settings, std::ios::trunc) << good;
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find(settings.string()), std::string::npos) << broken.err;

    // An explicit folder without the data is refused, by name, whether option or variable.
    const std::string empty = (_temp / "elsewhere").string();
    for (const ProcessResult& refused :
         {Game({"--headless", "--frames", "1", "--assets", empty}),
          Game({"--headless", "--frames", "1"}, {"MERGEWAY_ASSETS=" + empty})}) {
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("no game assets"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(empty), std::string::npos) << refused.err;
    }
    // The same option with a folder that does hold the data is accepted, which shows that the
    // refusals above came from the folder's content.
    const ProcessResult chosen =
        Game({"--headless", "--frames", "1", "--assets", (Usr() / "share/mergeway").string()});
    EXPECT_EQ(chosen.status, 0) << chosen.err;
}

}  // namespace
