#pragma once
// The cheap pass over a level file at start-up: reads the members that choosing a level needs
// (hashCode, levelType, useInRandom, difficulty) without building the stages. The stages value is
// skipped by matching its brackets, and reading stops at it once the four members are seen, as in every
// file the designers' tool writes. What the pass cannot vouch for (a text that is not JSON as far as it
// reads, a stage file, a "stages" that is not a non-empty array, an escaped member name) it leaves to
// the full reader by answering none, so that reader's messages report it at start-up.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Configs {

class LevelHeaderReader {
public:
    // The header members found, plus "stages": [] standing for the stages that were skipped, ready for
    // LevelJson::LevelFromJson; none when the text is not a level object the pass can read.
    static std::optional<nlohmann::ordered_json> Read(std::string_view text);
};

}  // namespace Configs
