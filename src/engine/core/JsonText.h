#pragma once
// The one way in for every JSON text and input file the game and the tool read. Whatever the input
// (broken, truncated, hostile), the result is a document or an InputError with one line saying why:
// never a crash, an abort from the JSON library, or memory growing without bound. Nesting is limited
// before parsing, since copying, comparing and printing a document recurse once per level; input
// files are limited in size and must be regular files, so a device or a pipe is refused unread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

struct InputLimits {
    // The deepest nesting of arrays and objects a JSON text may have.
    static constexpr size_t kMaxJsonDepth = 64;
    // The largest input file read.
    static constexpr uintmax_t kMaxFileBytes = 16u << 20;
};

// Why a text or an input file could not be read: one line, without the file's name.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

// Parses text as JSON (nlohmann::json or nlohmann::ordered_json). Throws InputError for a text that
// is not JSON, nests deeper than kMaxJsonDepth or holds a number beyond the range of a double, and for
// every other error the JSON library raises; the message starts with "not valid JSON: ".
template <typename Json = nlohmann::json>
Json ParseJson(std::string_view text);

// The line the JSON library's error (or any exception) gives, cut to a readable length.
std::string DescribeJsonError(const std::exception& error);

// The whole content of a regular file of at most maxBytes. Throws InputError: "is a directory",
// "is not a regular file", "cannot open: REASON", "cannot read: REASON", "is larger than N bytes".
std::string ReadInputFile(const std::filesystem::path& file, uintmax_t maxBytes = InputLimits::kMaxFileBytes);

// Text from outside as it can stand in a one-line message: control characters escaped (\x0a), cut
// after maxLength characters with "...".
std::string Excerpt(std::string_view text, size_t maxLength = 60);

// Where the first byte lies that is not part of well-formed UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included), or std::string_view::npos when there is none.
size_t InvalidUtf8At(std::string_view text);

// ReadInputFile, then ParseJson.
template <typename Json = nlohmann::json>
Json ReadJsonFile(const std::filesystem::path& file, uintmax_t maxBytes = InputLimits::kMaxFileBytes) {
    return ParseJson<Json>(ReadInputFile(file, maxBytes));
}

}  // namespace Engine
