#pragma once
// A run script for `mergeway --script FILE`: one command per line, read and checked before the game
// starts, so a bad line is reported with its number instead of failing half-way through a run.
//
//   wait SECONDS       swipe up|right|down|left      tap X Y       key NAME
//   screenshot PATH    quit                          # a comment   (blank lines are skipped)
//   tap-ui ELEMENT     wait-ui ELEMENT [SECONDS]     ui-tree PATH       board PATH
//
// Keywords and names are lower case; SECONDS, X and Y are non-negative numbers (X and Y in pixels
// from the window's top left); PATH is the rest of the line. ELEMENT names a UI element by the object
// names from its panel down, '/'-separated ("levelUI/restartButton"); wait-ui waits 5 s by default.

#include <filesystem>
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"
#include "engine/input/Input.h"

namespace App {

struct ScriptCommand {
    enum class Kind { Wait, Swipe, Tap, Key, Screenshot, Quit, TapUI, WaitUI, UITree, Board };
    static constexpr double kDefaultUIWait = 5.0;

    Kind kind = Kind::Wait;
    int line = 0;                  // 1-based line number in the file
    double seconds = 0;            // Wait
    Engine::Vector2Int direction;  // Swipe: up (0, 1), right (1, 0), down (0, -1), left (-1, 0)
    Engine::Vector2 position;      // Tap: pixels from the top left, y down
    Engine::Key key = Engine::Key::Space;
    std::string path;  // Screenshot, UITree, Board: the file; TapUI, WaitUI: the element
};

struct ScriptError {
    int line = 0;  // 0 when the file as a whole is at fault
    std::string message;
};

class Script {
public:
    // Every command in file order, or the first bad line.
    static std::variant<Script, ScriptError> Parse(std::istream& text);
    // As Parse; a file that cannot be read is an error of line 0.
    static std::variant<Script, ScriptError> Load(const std::filesystem::path& file);

    const std::vector<ScriptCommand>& Commands() const { return _commands; }

private:
    std::vector<ScriptCommand> _commands;
};

}  // namespace App
