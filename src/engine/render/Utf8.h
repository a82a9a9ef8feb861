#pragma once
// Decoding UTF-8 text into code points, for text layout. Malformed bytes (stray continuation bytes,
// truncated or overlong sequences, surrogates, values past U+10FFFF) each become U+FFFD.

#include <string>
#include <string_view>

namespace Engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::u32string Decode(std::string_view text);
};

}  // namespace Engine
