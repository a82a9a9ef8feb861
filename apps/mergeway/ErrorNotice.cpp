/*
 * Builds the error screen out of scene objects: a veil, and above it three texts made by MakeText
 * under one root. Wrap cuts the message first, because the constructor hands the text over as
 * lines already joined with newlines.
 */
#include "ErrorNotice.h"

#include "engine/scene/GameObject.h"

namespace App {

namespace {

// Above everything else on the screen.
constexpr int kSortingOrder = 1000;
constexpr float kTitleSize = 64.0f;
constexpr float kMessageSize = 34.0f;
constexpr float kHintSize = 30.0f;

// Offsets count from the screen's centre, and the order one above the veil's keeps the text from
// being covered by it.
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

}  // namespace

std::vector<std::string> ErrorNotice::Wrap(const std::string& message, size_t length, size_t maxLines) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < message.size() && lines.size() < maxLines) {
        while (at < message.size() && message[at] == ' ')
            ++at;
        if (at >= message.size())
            break;
        size_t end = at + length;
        if (end >= message.size()) {
            // The search includes position end, so a word that exactly fills the line stays whole:
            // "hello world" at length 5 gives "hello". A word longer than the line has no space
            // after at and is cut at length.
            end = message.size();
        } else if (size_t space = message.rfind(' ', end); space != std::string::npos && space > at) {
            end = space;
        }
        lines.push_back(message.substr(at, end - at));
        at = end;
    }
    // Trailing spaces are skipped first, so they alone don't count as more text and bring on the
    // dots.
    while (at < message.size() && message[at] == ' ')
        ++at;
    if (at < message.size() && !lines.empty()) {
        std::string& last = lines.back();
        // Makes room for the dots within length: at 36, a line of 34 is cut to 33 and ends at 36,
        // while one of 33 is kept whole. The check for an empty list above covers maxLines 0,
        // where there is no last line.
        if (last.size() + 3 > length)
            last.resize(length > 3 ? length - 3 : 0);
        last += "...";
    }
    return lines;
}

ErrorNotice::ErrorNotice(Engine::Scene& scene, const std::string& message) {
    _root = scene.CreateGameObject("ErrorNotice");
    _veil = _root->CreateChild("Veil")->AddComponent<Engine::ScreenRect>();
    _veil->SetAnchor(Engine::ScreenAnchor::Center);
    // Wider and higher than any screen at the reference height.
    _veil->SetSize({8000, 8000});
    _veil->SetColor(Engine::Color(0.05f, 0.05f, 0.07f, 0.92f));
    _veil->SetSortingOrder(kSortingOrder);

    const Engine::Color white = Engine::Color::White();
    _title = MakeText(*_root, "Title", kTitleSize, {0, 260}, white);
    _title->SetText("The game stopped");
    std::string text;
    for (const std::string& line : Wrap(message, kLineLength, kMaxLines))
        text += (text.empty() ? "" : "\n") + line;
    _message = MakeText(*_root, "Message", kMessageSize, {0, 0}, white);
    _message->SetText(text);
    _hint = MakeText(*_root, "Hint", kHintSize, {0, -300}, white.WithAlpha(0.7f));
    _hint->SetText("Close the window or press Escape to quit");
}

}  // namespace App
