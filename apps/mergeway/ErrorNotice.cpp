/*
 * Shows a full-screen notice made of a dark veil with a title, a message and a hint over it. Each
 * string is wrapped by ErrorNotice::Wrap, joined with newlines and set on its own text component,
 * and the font is picked last from the finished text. Wrapping counts columns instead of bytes or
 * pixels, with wide East Asian characters taking two, so UTF-8 is first split into glyphs. The
 * notice works without a Localization by falling back to English.
 */
#include "ErrorNotice.h"

#include "engine/render/FontLibrary.h"
#include "engine/scene/GameObject.h"

#include "game/locale/Localization.h"

namespace App {

namespace {

// Above everything else on the screen.
constexpr int kSortingOrder = 1000;
// Wrap limits lines in columns and knows nothing of these sizes, so a larger size needs a smaller
// line length to keep the same width on screen.
constexpr float kTitleSize = 64.0f;
constexpr float kMessageSize = 34.0f;
constexpr float kHintSize = 30.0f;

// Sets what the three texts share and leaves string and font to the caller, as the font depends on
// the string. The order of kSortingOrder + 1 keeps them above the veil.
std::shared_ptr<Engine::ScreenText> MakeText(Engine::GameObject& root, const char* name, float size,
                                             Engine::Vector2 offset, Engine::Color color) {
    auto text = root.CreateChild(name)->AddComponent<Engine::ScreenText>();
    text->SetSize(size);
    text->SetAnchor(Engine::ScreenAnchor::Center);
    text->SetOffset(offset);
    text->SetColor(color);
    text->SetSortingOrder(kSortingOrder + 1);
    return text;
}

// One character of a UTF-8 text: its bytes, and the columns it takes.
struct Glyph {
    // Half-open byte range in the source text, so end of one glyph is begin of the next.
    size_t begin;
    size_t end;
    size_t width;
    bool space;
};

// Anything outside these ranges takes one column, emoji such as U+1F600 included.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The characters of the text; a byte that starts no valid sequence counts as a character of its own.
std::vector<Glyph> Glyphs(const std::string& text) {
    std::vector<Glyph> glyphs;
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t size = lead < 0x80           ? 1
                            : (lead >> 5) == 0x6  ? 2
                            : (lead >> 4) == 0xE  ? 3
                            : (lead >> 3) == 0x1E ? 4
                                                  : 1;
        // The mask strips the length bits of the lead byte. For E5 85 B3, size is 3 and the mask
        // 0x0F: 0x5, then 0x145, then 0x5173, a wide character.
        char32_t c = size == 1 ? lead : lead & (0x7F >> size);
        size_t taken = 1;
        while (taken < size && at + taken < text.size() &&
               (static_cast<unsigned char>(text[at + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(text[at + taken]) & 0x3F);
            ++taken;
        }
        // After a broken sequence only the lead byte is consumed, so the bytes behind it are read
        // afresh and at still advances.
        if (taken != size) {
            taken = 1;
            c = lead;
        }
        glyphs.push_back({at, at + taken, IsWide(c) ? 2u : 1u, c == ' '});
        at += taken;
    }
    return glyphs;
}

// Whether the text has characters only the CJK font draws.
bool NeedsCjkFont(const std::string& text) {
    for (const Glyph& glyph : Glyphs(text)) {
        if (glyph.width == 2)
            return true;
    }
    return false;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string TextOf(const Locale::Localization* localization, const char* id, const char* english) {
    return localization != nullptr ? localization->Text(id) : english;
}

}  // namespace

// Breaks at the last space that fits, or inside a word that is longer than a line. With length 8,
// "one two three" gives "one two" and "three". Empty or blank text gives no lines.
std::vector<std::string> ErrorNotice::Wrap(const std::string& text, size_t length, size_t maxLines) {
    const std::vector<Glyph> glyphs = Glyphs(text);
    const size_t count = glyphs.size();
    auto skipSpaces = [&](size_t at) {
        while (at < count && glyphs[at].space)
            ++at;
        return at;
    };
    auto piece = [&](size_t from, size_t to) {
        // Stops at from at the latest; lines start on a non-space, so a piece is never empty.
        while (to > from && glyphs[to - 1].space)
            --to;
        return text.substr(glyphs[from].begin, glyphs[to - 1].end - glyphs[from].begin);
    };
    std::vector<std::string> lines;
    size_t at = skipSpaces(0);
    while (at < count && lines.size() < maxLines) {
        size_t end = at;
        size_t columns = 0;
        // The glyph at at is no space, so lastSpace == at means that none was found.
        size_t lastSpace = at;
        while (end < count && columns + glyphs[end].width <= length) {
            if (glyphs[end].space)
                lastSpace = end;
            columns += glyphs[end].width;
            ++end;
        }
        if (end == at)
            end = at + 1;  // one character wider than a line
        else if (end < count && !glyphs[end].space && lastSpace > at)
            end = lastSpace;
        lines.push_back(piece(at, end));
        at = skipSpaces(end);
    }
    if (at < count && !lines.empty()) {
        // Cut the last line to leave room for the ellipsis.
        std::string& last = lines.back();
        const std::vector<Glyph> kept = Glyphs(last);
        size_t columns = 0;
        size_t bytes = 0;
        for (const Glyph& glyph : kept) {
            // Three columns are kept for the dots: with length 10, "abcdefghij" becomes
            // "abcdefg...". Cutting at glyph.end never splits a UTF-8 sequence.
            if (columns + glyph.width + 3 > length)
                break;
            columns += glyph.width;
            bytes = glyph.end;
        }
        last.resize(bytes);
        last += "...";
    }
    return lines;
}

ErrorNotice::ErrorNotice(Engine::Scene& scene, const std::string& message,
                         const Locale::Localization* localization, Host host) {
    _root = scene.CreateGameObject("ErrorNotice");
    _veil = _root->CreateChild("Veil")->AddComponent<Engine::ScreenRect>();
    _veil->SetAnchor(Engine::ScreenAnchor::Center);
    // Wider and higher than any screen at the reference height.
    _veil->SetSize({8000, 8000});
    _veil->SetColor(Engine::Color(0.05f, 0.05f, 0.07f, 0.92f));
    _veil->SetSortingOrder(kSortingOrder);

    const Engine::Color white = Engine::Color::White();
    const std::string title = TextOf(localization, kTitle, "The game stopped");
    // All three texts are anchored to the centre and kept apart by these offsets alone, so more or
    // larger message lines eat into the gaps.
    _title = MakeText(*_root, "Title", kTitleSize, {0, 260}, white);
    _title->SetText(Lines(Wrap(title, kTitleLength, 2)));
    _message = MakeText(*_root, "Message", kMessageSize, {0, 0}, white);
    _message->SetText(Lines(Wrap(message, kLineLength, kMaxLines)));
    const std::string hint = host == Host::Page
                                 ? TextOf(localization, kPageHint, "Reload the page to play again")
                                 : TextOf(localization, kHint, "Close the window or press Escape to quit");
    _hint = MakeText(*_root, "Hint", kHintSize, {0, -300}, white.WithAlpha(0.7f));
    _hint->SetText(Lines(Wrap(hint, kHintLength, 2)));
    // Runs after every SetText because it reads the text back. The choice is made per text, so a
    // Chinese message does not change the font of an English title.
    for (Engine::ScreenText* text : {_title.get(), _message.get(), _hint.get()}) {
        if (NeedsCjkFont(text->Text()))
            text->SetFont(std::string(Engine::FontLibrary::kCjkFont));
    }
}

}  // namespace App
