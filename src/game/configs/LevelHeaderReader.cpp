/*
 * Walks the top-level members of a level text once, parsing only the header members and stepping
 * over other values by their outer form. Scanner keeps the position and hands out views into the
 * text; Read drives it and builds the JSON object. Failure at any step ends the pass with no
 * result, so a Scanner whose step has failed partway through a string or value is not used again.
 */
#include "game/configs/LevelHeaderReader.h"

#include <array>
#include <string>

namespace Configs {

namespace {

using Json = nlohmann::ordered_json;

// Read compares the header's size with the length of this list to tell when it has everything, so
// adding a member here also delays the early stop until that member is seen.
constexpr std::array<std::string_view, 4> kHeaderMembers = {"hashCode", "levelType", "useInRandom",
                                                            "difficulty"};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A forward reader over the text; every step answers false when the text is not what it expects.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    bool AtEnd() {
        SkipSpace();
        return _at == _text.size();
    }
    // Consumes the character only on a match; on a mismatch only white space has been passed, so
    // another character can be tried. Next is the same test without consuming.
    bool Take(char c) {
        SkipSpace();
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }
    bool Next(char c) {
        SkipSpace();
        return _at < _text.size() && _text[_at] == c;
    }
    // A member name without escapes (the caller cannot compare an escaped one).
    bool Name(std::string_view& name) {
        SkipSpace();
        const size_t start = _at;
        if (!SkipString())
            return false;
        // Drops the two quotes: for "ab" at 0 the string ends at 4, leaving 2 characters from 1.
        name = _text.substr(start + 1, _at - start - 2);
        return name.find('\\') == std::string_view::npos;
    }
    // One value of any kind, as it stands in the text.
    bool Value(std::string_view& value) {
        SkipSpace();
        const size_t start = _at;
        if (_at >= _text.size())
            return false;
        bool skipped = false;
        if (_text[_at] == '"')
            skipped = SkipString();
        else if (_text[_at] == '{' || _text[_at] == '[')
            skipped = SkipNested();
        else
            skipped = SkipScalar();
        value = _text.substr(start, _at - start);
        return skipped;
    }

private:
    void SkipSpace() {
        while (_at < _text.size() && IsSpace(_text[_at]))
            ++_at;
    }
    bool SkipString() {
        if (_at >= _text.size() || _text[_at] != '"')
            return false;
        // A backslash steps over the character after it, so an escaped quote does not end the
        // string. A text cut right after a backslash leaves the position beyond the end, which the
        // loop condition allows for.
        for (++_at; _at < _text.size(); ++_at) {
            if (_text[_at] == '\\')
                ++_at;
            else if (_text[_at] == '"') {
                ++_at;
                return true;
            }
        }
        return false;
    }
    // An object or array, by its brackets; what lies inside is checked when the value is read in full.
    bool SkipNested() {
        int depth = 0;
        while (_at < _text.size()) {
            const char c = _text[_at];
            // Strings are skipped whole, so a bracket inside one, as in ["]"], does not change the
            // depth.
            if (c == '"') {
                if (!SkipString())
                    return false;
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++_at;
            if (depth == 0)
                return true;
        }
        return false;
    }
    // Takes everything up to white space, a comma or a closing bracket without checking that it is
    // a number or literal. No characters at all, as in {"a":}, is a failure.
    bool SkipScalar() {
        const size_t start = _at;
        while (_at < _text.size() && !IsSpace(_text[_at]) && _text[_at] != ',' && _text[_at] != '}' &&
               _text[_at] != ']')
            ++_at;
        return _at > start;
    }

    std::string_view _text;
    size_t _at = 0;
};

bool IsHeaderMember(std::string_view name) {
    for (std::string_view member : kHeaderMembers)
        if (member == name)
            return true;
    return false;
}

// Expects the brackets included, hence the bounds that leave out the first and last character: "[
// ]" is empty, "[0]" is not.
bool IsEmptyArray(std::string_view array) {
    for (size_t i = 1; i + 1 < array.size(); ++i)
        if (!IsSpace(array[i]))
            return false;
    return true;
}

}  // namespace

std::optional<Json> LevelHeaderReader::Read(std::string_view text) {
    Scanner scanner(text);
    if (!scanner.Take('{') || scanner.Next('}'))
        return std::nullopt;
    Json header = Json::object();
    bool stagesSeen = false;
    do {
        std::string_view name;
        if (!scanner.Name(name) || !scanner.Take(':'))
            return std::nullopt;
        if (name == "stages") {
            // An empty or misshapen stages value is the full reader's to report.
            stagesSeen = true;
            if (header.size() == kHeaderMembers.size()) {
                // Every header member is known: the stages are not read until the level is played.
                if (!scanner.Take('[') || scanner.Next(']'))
                    return std::nullopt;
                break;
            }
            std::string_view stages;
            if (!scanner.Next('[') || !scanner.Value(stages) || IsEmptyArray(stages))
                return std::nullopt;
            // In a do-while this jumps to the condition, so the comma after the stages is still
            // consumed before the next name.
            continue;
        }
        std::string_view value;
        if (!scanner.Value(value))
            return std::nullopt;
        if (IsHeaderMember(name)) {
            // The false turns exceptions off: a malformed value comes back as discarded and ends
            // the pass. A repeated member overwrites the earlier one and does not raise the size.
            Json parsed = Json::parse(value, nullptr, false);
            if (parsed.is_discarded())
                return std::nullopt;
            header[std::string(name)] = std::move(parsed);
        }
    } while (scanner.Take(','));
    const bool stoppedAtStages = stagesSeen && header.size() == kHeaderMembers.size();
    if (!stagesSeen || (!stoppedAtStages && !(scanner.Take('}') && scanner.AtEnd())))
        return std::nullopt;
    // Added only now because the size checks above must count header members alone.
    header["stages"] = Json::array();
    return header;
}

}  // namespace Configs
