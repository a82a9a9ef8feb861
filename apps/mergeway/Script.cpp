/*
 * Turns the text of a run script into a list of checked commands, or into the first error found.
 * Load reads the file and passes its text to Parse, which trims each line, skips blanks and
 * comments and gives the rest to ParseLine. ParseLine picks the command by the first word and
 * answers with either a filled command or a message, and Parse adds the line number to whichever
 * it gets. One bad line discards the commands before it.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/core/JsonText.h"

namespace App {

namespace {

constexpr std::pair<const char*, Engine::Vector2Int> kDirections[] = {
    {"up", {0, 1}}, {"right", {1, 0}}, {"down", {0, -1}}, {"left", {-1, 0}}};

// Names match exactly, so "w" works and "W" is unknown. The error text in ParseLine spells these
// names out by hand, so a key added here has to be added there too.
constexpr std::pair<const char*, Engine::Key> kKeys[] = {{"up", Engine::Key::UpArrow},
                                                         {"right", Engine::Key::RightArrow},
                                                         {"down", Engine::Key::DownArrow},
                                                         {"left", Engine::Key::LeftArrow},
                                                         {"w", Engine::Key::W},
                                                         {"a", Engine::Key::A},
                                                         {"s", Engine::Key::S},
                                                         {"d", Engine::Key::D},
                                                         {"r", Engine::Key::R},
                                                         {"escape", Engine::Key::Escape},
                                                         {"space", Engine::Key::Space},
                                                         {"enter", Engine::Key::Enter},
                                                         {"z", Engine::Key::Z},
                                                         {"h", Engine::Key::H},
                                                         {"backspace", Engine::Key::Backspace},
                                                         {"f1", Engine::Key::F1}};

// Strips "\r" as well as blanks, so a file with CRLF line ends parses the same: "quit\r" becomes
// "quit".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Text of nothing but blanks has no first character to keep; without this return, substr would
    // get npos as its start and throw.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A finite number >= 0, the whole word.
std::optional<double> ParseAmount(const std::string& word) {
    double value = 0;
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so "0.5s" gives 0.5 with end short of
    // the word and is refused. It also reads "inf" and "nan", which the isfinite test turns away,
    // and an empty word comes back as an error.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
#else
    // No floating-point from_chars in this standard library: strtod over the same plain decimal
    // forms (the C locale is the only one the program uses).
    if (word.empty() || word.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // An overflow such as "1e999" comes back from strtod as infinity, so isfinite refuses it;
    // "1-2" stops at the minus and fails the end test.
    if (end != word.c_str() + word.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
#endif
    return value;
}

// Runs of blanks count as one separator, so "tap  360   640" still gives three words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// A word of the script as an error line quotes it: cut short, control characters escaped.
std::string Quoted(const std::string& word) {
    return "'" + Engine::Excerpt(word, 40) + "'";
}

// One non-blank, non-comment line: its command, or what is wrong with it.
std::variant<ScriptCommand, std::string> ParseLine(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    const std::string& verb = words.front();
    ScriptCommand command;
    // Counts the words after the verb: "tap 360" has two words where a count of 2 needs three, so
    // it yields the message. An empty result means the count fits, and words[1] up to words[count]
    // may then be read.
    auto expectArguments = [&](size_t count, const char* form) -> std::optional<std::string> {
        if (words.size() != count + 1)
            return Quoted(verb) + " takes " + form;
        return std::nullopt;
    };
    if (verb == "wait") {
        if (auto error = expectArguments(1, "one number of seconds (wait 0.5)"))
            return *error;
        auto seconds = ParseAmount(words[1]);
        if (!seconds)
            return Quoted(words[1]) + " is not a number of seconds (0 or more)";
        command.kind = ScriptCommand::Kind::Wait;
        command.seconds = *seconds;
    } else if (verb == "swipe") {
        if (auto error = expectArguments(1, "a direction: up, right, down or left"))
            return *error;
        command.kind = ScriptCommand::Kind::Swipe;
        bool found = false;
        for (const auto& [name, direction] : kDirections) {
            if (words[1] == name) {
                command.direction = direction;
                found = true;
            }
        }
        if (!found)
            return "unknown direction " + Quoted(words[1]) + " (use up, right, down or left)";
    } else if (verb == "tap") {
        if (auto error = expectArguments(2, "two pixel coordinates (tap 360 640)"))
            return *error;
        auto x = ParseAmount(words[1]);
        auto y = ParseAmount(words[2]);
        // Quotes the first bad coordinate: "tap a b" names a, "tap 360 b" names b.
        if (!x || !y)
            return Quoted(words[x ? 2 : 1]) + " is not a pixel coordinate (0 or more)";
        command.kind = ScriptCommand::Kind::Tap;
        command.position = {static_cast<float>(*x), static_cast<float>(*y)};
    } else if (verb == "key") {
        if (auto error = expectArguments(1, "a key name"))
            return *error;
        command.kind = ScriptCommand::Kind::Key;
        bool found = false;
        for (const auto& [name, key] : kKeys) {
            if (words[1] == name) {
                command.key = key;
                found = true;
            }
        }
        if (!found)
            return "unknown key " + Quoted(words[1]) +
                   " (use up, right, down, left, w, a, s, d, r, z, h, backspace, escape, space, enter or f1)";
    } else if (verb == "screenshot") {
        // Takes the path from the line itself instead of the split words, so blanks inside it
        // survive: "screenshot my  shot.png" loses its first 10 characters, then the blank before
        // the name, leaving "my  shot.png".
        const std::string path = Trim(Trim(line).substr(verb.size()));
        if (path.empty())
            return std::string("'screenshot' needs a file to write");
        command.kind = ScriptCommand::Kind::Screenshot;
        command.path = path;
    } else if (verb == "tap-ui") {
        if (auto error = expectArguments(1, "a UI element (tap-ui levelUI/restartButton)"))
            return *error;
        command.kind = ScriptCommand::Kind::TapUI;
        command.path = words[1];
    } else if (verb == "wait-ui") {
        if (words.size() != 2 && words.size() != 3)
            return std::string("'wait-ui' takes a UI element and optionally seconds (wait-ui levelUI 5)");
        command.kind = ScriptCommand::Kind::WaitUI;
        command.path = words[1];
        // The default goes in first and a third word replaces it; 0 is accepted as a time.
        command.seconds = ScriptCommand::kDefaultUIWait;
        if (words.size() == 3) {
            auto seconds = ParseAmount(words[2]);
            if (!seconds)
                return Quoted(words[2]) + " is not a number of seconds (0 or more)";
            command.seconds = *seconds;
        }
    } else if (verb == "ui-tree") {
        const std::string path = Trim(Trim(line).substr(verb.size()));
        if (path.empty())
            return std::string("'ui-tree' needs a file to write");
        command.kind = ScriptCommand::Kind::UITree;
        command.path = path;
    } else if (verb == "board") {
        const std::string path = Trim(Trim(line).substr(verb.size()));
        if (path.empty())
            return std::string("'board' needs a file to write");
        command.kind = ScriptCommand::Kind::Board;
        command.path = path;
    } else if (verb == "quit") {
        // Extra words are an error here too, so "quit now" is refused.
        if (auto error = expectArguments(0, "nothing"))
            return *error;
        command.kind = ScriptCommand::Kind::Quit;
    } else {
        return "unknown command " + Quoted(verb) +
               " (use wait, swipe, tap, key, screenshot, tap-ui, wait-ui, ui-tree, board or quit)";
    }
    // command.line is still 0 here; Parse fills it in.
    return command;
}

}  // namespace

std::variant<Script, ScriptError> Script::Parse(std::istream& text) {
    Script script;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        const std::string trimmed = Trim(line);
        // A # starts a comment at the front of a line and nowhere else: "wait 1 # pause" is four
        // words and fails the argument count.
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        auto parsed = ParseLine(trimmed);
        if (auto* message = std::get_if<std::string>(&parsed))
            return ScriptError{number, *message};
        ScriptCommand command = std::get<ScriptCommand>(std::move(parsed));
        command.line = number;
        script._commands.push_back(std::move(command));
    }
    return script;
}

std::variant<Script, ScriptError> Script::Load(const std::filesystem::path& file) {
    // A device or pipe (e.g. /dev/zero) is refused unread, and a script is held to the input size limit.
    std::istringstream stream;
    try {
        stream.str(Engine::ReadInputFile(file));
    } catch (const Engine::InputError& error) {
        // The text of the InputError becomes the message; other exceptions pass on to the caller.
        return ScriptError{0, error.what()};
    }
    return Parse(stream);
}

}  // namespace App
