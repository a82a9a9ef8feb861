/*
 * Decodes in one forward pass: the lead byte fixes the sequence length and the smallest value that
 * length may carry, then continuation bytes add six bits each. Every turn of the loop consumes at
 * least one byte and emits one code point, so the reserved size is enough.
 */
#include "engine/render/Utf8.h"

namespace Engine {

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length;
        char32_t codepoint;
        char32_t smallest;
        if (lead < 0x80) {
            decoded.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, codepoint = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codepoint = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codepoint = lead & 0x07, smallest = 0x10000;
        } else {
            decoded.push_back(kReplacement);
            ++i;
            continue;
        }
        int read = 1;
        // Stops before a byte that is not a continuation, leaving it to be read as the next lead:
        // E2 82 41 gives U+FFFD and then A.
        while (read < length && i + static_cast<std::size_t>(read) < text.size() &&
               (static_cast<unsigned char>(text[i + static_cast<std::size_t>(read)]) & 0xC0) == 0x80) {
            // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
            codepoint = (codepoint << 6) |
                        (static_cast<unsigned char>(text[i + static_cast<std::size_t>(read)]) & 0x3F);
            ++read;
        }
        i += static_cast<std::size_t>(read);
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
        const bool valid = read == length && codepoint >= smallest && codepoint <= 0x10FFFF &&
                           !(codepoint >= 0xD800 && codepoint <= 0xDFFF);
        decoded.push_back(valid ? codepoint : kReplacement);
    }
    return decoded;
}

}  // namespace Engine
