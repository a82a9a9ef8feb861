#pragma once
// The error on screen once the game has stopped (FatalErrors): a dark veil over the board, a title,
// the error's message wrapped to the screen's width and how to leave. White on near-black, so it
// reads the same in every theme.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ScreenRect.h"
#include "engine/render/ScreenText.h"
#include "engine/scene/Scene.h"

namespace App {

class ErrorNotice {
public:
    static constexpr size_t kLineLength = 36;  // characters per line of the message
    static constexpr size_t kMaxLines = 10;

    ErrorNotice(Engine::Scene& scene, const std::string& message);

    const Engine::ScreenText& Message() const { return *_message; }

    // The message cut into lines of at most `length` characters, at spaces where it can; at most
    // `maxLines`, the last one ending in "..." when there is more.
    static std::vector<std::string> Wrap(const std::string& message, size_t length, size_t maxLines);

private:
    std::shared_ptr<Engine::GameObject> _root;
    std::shared_ptr<Engine::ScreenRect> _veil;
    std::shared_ptr<Engine::ScreenText> _title;
    std::shared_ptr<Engine::ScreenText> _message;
    std::shared_ptr<Engine::ScreenText> _hint;
};

}  // namespace App
