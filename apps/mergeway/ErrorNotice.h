#pragma once
// The error on screen once the game has stopped (FatalErrors): a dark veil over the board, a title,
// the error's message wrapped to the screen's width and how to leave. White on near-black, so it
// reads the same in every theme. The title and the way out speak the player's language (the locale
// tables' "error.title", and "error.hint" in a window or "error.hintPage" in a browser's page, in the
// CJK font where they need it); the message itself stays as the error gave it, like the log.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ScreenRect.h"
#include "engine/render/ScreenText.h"
#include "engine/scene/Scene.h"

namespace Locale {
class Localization;
}

namespace App {

class ErrorNotice {
public:
    static constexpr const char* kTitle = "error.title";
    static constexpr const char* kHint = "error.hint";
    static constexpr const char* kPageHint = "error.hintPage";
    // Where the game runs, which decides the way out the notice names.
    enum class Host { Window, Page };
    // Columns per line (a wide character, as in Chinese, Japanese and Korean, takes two) of the message,
    // the title and the hint: what fits the narrowest shipped screen at their sizes.
    static constexpr size_t kLineLength = 36;
    static constexpr size_t kMaxLines = 10;
    static constexpr size_t kTitleLength = 18;
    static constexpr size_t kHintLength = 38;

    // Without a localization the title and hint are English.
    ErrorNotice(Engine::Scene& scene, const std::string& message,
                const Locale::Localization* localization = nullptr, Host host = Host::Window);

    const Engine::ScreenText& Title() const { return *_title; }
    const Engine::ScreenText& Message() const { return *_message; }
    const Engine::ScreenText& Hint() const { return *_hint; }

    // The text cut into lines of at most `length` columns (a wide character takes two), at spaces where
    // it can and else between characters (never inside one); at most `maxLines`, the last one ending in
    // "..." when there is more.
    static std::vector<std::string> Wrap(const std::string& text, size_t length, size_t maxLines);

private:
    std::shared_ptr<Engine::GameObject> _root;
    std::shared_ptr<Engine::ScreenRect> _veil;
    std::shared_ptr<Engine::ScreenText> _title;
    std::shared_ptr<Engine::ScreenText> _message;
    std::shared_ptr<Engine::ScreenText> _hint;
};

}  // namespace App
