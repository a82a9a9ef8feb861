/*
 * Turns the program's arguments into a GameOptions, or into a single CommandLineError whose
 * message is meant for the user, and holds the help text. Parsing has two stages: a loop from left
 * to right that checks each option by itself and stops at the first error, then checks on
 * combinations, which can run only once every option is known. Options may therefore come in any
 * order, and when one is repeated the last value wins. Paths are stored as given, without a look
 * at whether they exist. All state is local to the call.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/JsonText.h"

namespace App {

namespace {

// Reads the whole text as a base-ten int64_t. "250" gives 250, while "", "+5", " 5", "12x", "-1"
// and a number too large for 64 bits all give nullopt, so a caller needs one test and words its
// own message.
std::optional<int64_t> ParseCount(const std::string& text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that is not a digit, so for "12x"
    // only the end pointer shows the leftover. On overflow it sets ec and leaves value at 0, so
    // value alone could not be told from a real 0.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

// The text is written by hand and nothing ties it to the parser: a new option, a changed default
// or a new limit in ParseCommandLine has to be repeated here. Adjacent literals join into one
// string, so each line needs its own \n.
std::string GameUsage() {
    return "Usage: mergeway [options]\n"
           "\n"
           "Plays the endless level sequence, stage after stage; progress is saved as you go.\n"
           "Swipe with the mouse (or a finger), or use the arrow keys or W A S D; R restarts the stage,\n"
           "Escape quits.\n"
           "\n"
           "Options:\n"
           "  --help              show this help and exit\n"
           "  --version           print the version and exit\n"
           "  --data-dir DIR      keep saved progress in DIR (default: $XDG_DATA_HOME/mergeway,\n"
           "                      else ~/.local/share/mergeway)\n"
           "  --assets DIR        read the shipped data (levels, themes, settings.json) from DIR\n"
           "                      (default: $MERGEWAY_ASSETS, else ../share/mergeway beside the\n"
           "                      executable, else the source tree it was built from)\n"
           "  --headless          run without a window (needs --frames or --script to end)\n"
           "  --frames N          run N frames, then exit\n"
           "  --script FILE       play the commands of FILE (below), one per line\n"
           "  --screenshot PATH   write the last frame as a PNG at exit (window only)\n"
           "  --seed STATE        start the random generator from STATE, the JSON form\n"
           "                      {\"s0\":..,\"s1\":..,\"s2\":..,\"s3\":..} of four 32-bit integers\n"
           "  --level FILE        play this level or stage file over and over instead of the shipped\n"
           "                      levels; progress is neither read nor saved\n"
           "  --theme NAME        start in the shipped theme NAME (Sunrise, Nebula, Gold, Paper, Meadow)\n"
           "  --locale TAG        speak the locale TAG for this run (en, zh-Hans, de, es, fr, pt-BR, ru,\n"
           "                      ja, ko; also POSIX names such as de_AT.UTF-8), whatever the system's\n"
           "                      language or the settings' choice\n"
           "  --reduced-motion    reduced motion for this run: boards fade instead of sliding, no win\n"
           "                      bursts (also a row of the settings window, kept for later runs)\n"
           "  --bench-frames FILE write frame measurements as JSON to FILE at exit: time to the first\n"
           "                      frame, peak memory, and per-frame update and render times; frames\n"
           "                      then run unpaced, without vsync\n"
           "  --remote-config FILE  the remote game configuration: {\"settings\":\"<json text>\",\n"
           "                      \"levelsConfig\":..,\"levelAnimationsConfig\":..,\"rewardedConfig\":..}\n"
           "                      (default: $XDG_CONFIG_HOME/mergeway/remote-config.json when present)\n"
           "  --autoplay N        play N levels by themselves through the whole game, each stage with\n"
           "                      its solution as real swipes, then quit (with or without a window)\n"
           "  --loading-time S    the loading screen stays at least S seconds (default: its own, 1.2);\n"
           "                      0 shows the game as soon as it is ready\n"
           "  --autoplay-answer accept|decline\n"
           "                      how --autoplay answers the game's offers (default: decline)\n"
           "  --safe-area L,T,R,B lay the panels out inside a safe area inset L, T, R and B pixels from\n"
           "                      the left, top, right and bottom edges, as on a phone with a notch\n"
           "                      and a home indicator (default: debug.safeArea in settings.json)\n"
           "  --window-size WxH   the window's size in pixels (default 720x1280; headless, the screen's)\n"
           "  --screenshots DIR   play the scene (--script, default: the first stage once it has popped\n"
           "                      in) in a window of each device size in turn, from a fresh game with\n"
           "                      the size's safe area, and write the last frame as DIR/WxH.png; the\n"
           "                      screen must hold the largest window (under Xvfb: xvfb-run -a -s\n"
           "                      \"-screen 0 1700x2800x24\")\n"
           "  --sizes WxH,...     the device sizes for --screenshots (default: 720x1280, 1080x1920,\n"
           "                      1080x2340, 1170x2532, 1284x2778, 1536x2048, 1668x2388, each with\n"
           "                      its safe area; other sizes take --safe-area, else the whole screen)\n"
           "  --no-ads            no advertisement is available: interstitials never show, rewarded\n"
           "                      offers (skip, bonus packs) answer \"not watched\"\n"
           "  --dev               turn the developer tools on: the settings panel gains a button that\n"
           "                      opens the developer window, and so does F1 (default:\n"
           "                      debug.developerTools in settings.json)\n"
           "  --settings-window   the settings button opens the settings as a window that pauses the\n"
           "                      game (sound, vibration, support) in place of the sliding panel\n"
           "\n"
           "Script commands (blank lines and lines starting with # are ignored):\n"
           "  wait SECONDS        let SECONDS of real time pass\n"
           "  swipe DIRECTION     drag the pointer across the screen's centre: up, right, down or left\n"
           "  tap X Y             press and release at pixel X, Y (from the top left of the window)\n"
           "  key NAME            press a key: up, right, down, left, w, a, s, d, r, escape, space,\n"
           "                      enter, z, h, backspace, f1\n"
           "  screenshot PATH     write the frame on screen as a PNG (window only; headless runs print\n"
           "                      an error line and go on)\n"
           "  tap-ui ELEMENT      press and release at the centre of the visible UI element ELEMENT, named\n"
           "                      from its panel down: levelUI/restartButton (exit status 3 if none)\n"
           "  wait-ui ELEMENT [SECONDS]\n"
           "                      wait until ELEMENT is visible (default 5 s; exit status 3 on time-out)\n"
           "  ui-tree PATH        write the visible UI elements as JSON: path, rectangle in window\n"
           "                      pixels [x, y, width, height] from the top left, interactable\n"
           "  board PATH          write the board on screen as JSON, in the form of mergeway-tool\n"
           "                      simulate's output (size, entities, won)\n"
           "  quit                end the run\n"
           "A headless run ends after the script's last command; a window stays open.\n"
           "\n"
           "Exit status: 0 success; 1 the game could not start (no display, unusable data directory,\n"
           "broken assets); 2 bad usage or a bad script line; 3 a script's tap-ui or wait-ui found no\n"
           "such visible UI element.\n";
}

// Expects the arguments without the program's name, since the loop starts at index 0 and would
// report that name as an unknown option. An empty list is valid and gives the defaults. On an
// error the options read so far are dropped, so the caller gets either a complete set or a
// message.
std::variant<GameOptions, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
    GameOptions options;
    // The list stays text until the loop ends, because sizes outside the default list take the
    // insets of --safe-area, which may stand after --sizes on the command line. It also records
    // that --sizes was given at all.
    std::optional<std::string> sizesText;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference to this element, not to args[i] as i moves on: after value() has advanced i,
        // arg still names the option, which the messages built in path rely on.
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop's own ++i
        // then passes it. Call it at most once per option. The value is not examined for leading
        // dashes: "--theme --headless" makes "--headless" the theme's name.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        // An option that takes a path: present and not empty.
        auto path = [&](const char* what) -> std::variant<std::filesystem::path, CommandLineError> {
            // An empty argument, such as a shell passes for an unset variable in quotes, gets the
            // same message as a missing one.
            auto text = value();
            if (!text || text->empty())
                return CommandLineError{arg + " needs " + what};
            return std::filesystem::path(*text);
        };
        // Options that take a path only choose where it goes and how the error describes it; the
        // block after the chain reads the value for all of them. Both are reset for every
        // argument, so a null target means that the branch has already done its work.
        std::optional<std::filesystem::path>* target = nullptr;
        const char* what = nullptr;
        // Names are compared whole, so "--frames=10" is not a spelling of "--frames 10" and ends
        // in the unknown option branch.
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            auto text = value();
            if (!text)
                return CommandLineError{"--frames needs a number of frames"};
            auto count = ParseCount(*text);
            if (!count)
                return CommandLineError{"--frames: '" + *text + "' is not a non-negative whole number"};
            // 0 is accepted here. Later checks ask whether a count was given, not whether it is
            // above 0, so "--headless --frames 0" passes them.
            options.frames = *count;
        } else if (arg == "--seed") {
            auto text = value();
            if (!text)
                return CommandLineError{"--seed needs a generator state"};
            // The parser's result goes straight into the option. An empty one returns an error at
            // once, so in finished options an empty seed means just that --seed was absent. The
            // window size and the safe area below work the same way.
            options.seed = Engine::RandomState::FromJson(*text);
            if (!options.seed)
                return CommandLineError{
                    "--seed: '" + Engine::Excerpt(*text) +
                    "' is not a generator state {\"s0\":..,\"s1\":..,\"s2\":..,\"s3\":..}"};
        } else if (arg == "--autoplay") {
            auto text = value();
            if (!text)
                return CommandLineError{"--autoplay needs a number of levels"};
            auto count = ParseCount(*text);
            if (!count || *count == 0)
                return CommandLineError{"--autoplay: '" + *text + "' is not a positive whole number"};
            options.autoplay = *count;
        } else if (arg == "--loading-time") {
            auto text = value();
            if (!text)
                return CommandLineError{"--loading-time needs a number of seconds"};
            char* end = nullptr;
            // strtof reports no error for "2s" or "", it only stops early, so end must reach the
            // end of the text. For an empty text end is already there and the value would be 0,
            // hence the separate test for it.
            const float seconds = std::strtof(text->c_str(), &end);
            // Written as !(seconds >= 0) because strtof also reads "nan", and a NaN fails every
            // comparison: seconds < 0 would let it through. "inf" is caught by the upper limit.
            if (text->empty() || end != text->c_str() + text->size() || !(seconds >= 0) || seconds > 60)
                return CommandLineError{"--loading-time: '" + *text +
                                        "' is not a number of seconds from 0 to 60"};
            options.loadingTime = seconds;
        } else if (arg == "--autoplay-answer") {
            auto text = value();
            if (!text || (*text != "accept" && *text != "decline"))
                return CommandLineError{"--autoplay-answer needs accept or decline"};
            // The test above leaves just two words, so anything other than accept is decline here.
            // A repeated option can turn an earlier accept back to false.
            options.autoplayAccepts = *text == "accept";
        } else if (arg == "--no-ads") {
            options.noAds = true;
        } else if (arg == "--window-size") {
            auto text = value();
            if (!text)
                return CommandLineError{"--window-size needs a size WxH in pixels"};
            options.windowSize = DeviceSize::ParseSize(*text);
            if (!options.windowSize)
                return CommandLineError{"--window-size: '" + Engine::Excerpt(*text) +
                                        "' is not a size WIDTHxHEIGHT with sides of " +
                                        std::to_string(DeviceSize::kMinSide) + " to " +
                                        std::to_string(DeviceSize::kMaxSide) + " pixels"};
        } else if (arg == "--screenshots") {
            target = &options.screenshots;
            what = "a directory to write into";
        } else if (arg == "--sizes") {
            auto text = value();
            if (!text)
                return CommandLineError{"--sizes needs a list of sizes WxH,WxH,..."};
            sizesText = *text;
        } else if (arg == "--dev") {
            options.developerTools = true;
        } else if (arg == "--reduced-motion") {
            options.reducedMotion = true;
        } else if (arg == "--settings-window") {
            options.settingsWindow = true;
        } else if (arg == "--remote-config") {
            target = &options.remoteConfig;
            what = "a configuration file";
        } else if (arg == "--theme") {
            auto text = value();
            if (!text || text->empty())
                return CommandLineError{"--theme needs a theme name"};
            // Only a missing or empty name is refused; whether a theme of that name exists is not
            // checked here. The same goes for the locale below.
            options.theme = *text;
        } else if (arg == "--locale") {
            auto text = value();
            if (!text || text->empty())
                return CommandLineError{"--locale needs a locale tag such as de or pt-BR"};
            options.locale = *text;
        } else if (arg == "--safe-area") {
            auto text = value();
            if (!text)
                return CommandLineError{"--safe-area needs insets L,T,R,B in pixels"};
            options.safeArea = Engine::UI::SafeAreaInsets::Parse(*text);
            if (!options.safeArea)
                return CommandLineError{"--safe-area: '" + Engine::Excerpt(*text) +
                                        "' is not four non-negative whole numbers of pixels L,T,R,B"};
        } else if (arg == "--data-dir") {
            target = &options.dataDir;
            what = "a directory";
        } else if (arg == "--assets") {
            target = &options.assets;
            what = "a directory";
        } else if (arg == "--script") {
            target = &options.script;
            what = "a script file";
        } else if (arg == "--screenshot") {
            target = &options.screenshot;
            what = "a file to write";
        } else if (arg == "--level") {
            target = &options.level;
            what = "a level or stage file";
        } else if (arg == "--bench-frames") {
            target = &options.benchFrames;
            what = "a file to write";
        } else {
            // Also reached by any argument that is not an option, such as a bare file name or an
            // empty string, since there are no positional arguments.
            return CommandLineError{"unknown option '" + arg + "'"};
        }
        // The single place where path options read their value. A new one needs just a branch that
        // sets target and what; calling value() in that branch as well would consume two
        // arguments.
        if (target != nullptr) {
            auto parsed = path(what);
            if (auto* error = std::get_if<CommandLineError>(&parsed))
                return *error;
            *target = std::get<std::filesystem::path>(parsed);
        }
    }
    // Help and version skip the combination checks, so "--headless --help" works although
    // --headless alone is refused. Errors found inside the loop still come first: "--help --bogus"
    // reports the unknown option. Both flags may be set together, and the caller decides between
    // them.
    if (options.showHelp || options.showVersion)
        return options;
    // Without --screenshots nothing below reads the list, so it is refused instead of being
    // ignored silently.
    if (sizesText && !options.screenshots)
        return CommandLineError{"--sizes needs --screenshots DIR"};
    if (options.screenshots) {
        if (sizesText) {
            // With "--sizes 1170x2532,500x900 --safe-area 0,40,0,20" the first size, being in the
            // default list, keeps that list's insets, and the second gets the given ones.
            // ParseList returns a string naming the bad entry when it fails.
            auto sizes = DeviceSize::ParseList(*sizesText, options.safeArea);
            if (auto* error = std::get_if<std::string>(&sizes))
                return CommandLineError{"--sizes: " + *error};
            options.sizes = std::get<std::vector<DeviceSize>>(std::move(sizes));
        } else {
            options.sizes = DeviceSize::Defaults();
        }
        // The first conflict in this order is the one reported, whatever the order on the command
        // line. Optional values count by presence, so "--frames 0" conflicts too. Since this runs
        // before the headless checks, "--screenshots DIR --headless" gets this message and not the
        // request for --frames. --script and --level are not in the list and may be combined with
        // --screenshots.
        for (const auto& [given, name] : {std::pair{options.headless, "--headless"},
                                          std::pair{options.autoplay.has_value(), "--autoplay"},
                                          std::pair{options.screenshot.has_value(), "--screenshot"},
                                          std::pair{options.benchFrames.has_value(), "--bench-frames"},
                                          std::pair{options.frames.has_value(), "--frames"},
                                          std::pair{options.windowSize.has_value(), "--window-size"}})
            if (given)
                return CommandLineError{std::string("--screenshots plays the scene in a window of each size; "
                                                    "it cannot be used with ") +
                                        name};
    }
    if (options.headless && options.screenshot)
        return CommandLineError{"--screenshot needs a window; it cannot be used with --headless"};
    // A headless run has no window to close, so one of these three must bring it to an end.
    // Presence is enough; the script's contents are not looked at here.
    if (options.headless && !options.frames && !options.script && !options.autoplay)
        return CommandLineError{
            "--headless needs --frames N, --script FILE or --autoplay N (there is nothing "
            "else to end the run)"};
    if (options.autoplay && options.script)
        return CommandLineError{"--autoplay plays by itself; it cannot be used with --script"};
    // The level sequence is what --autoplay counts its N levels in, while --level replaces that
    // sequence with one file.
    if (options.autoplay && options.level)
        return CommandLineError{"--autoplay plays the level sequence; it cannot be used with --level"};
    return options;
}

}  // namespace App
