#pragma once
// Dear ImGui over the game's window, for developer tools: one ImGui context on the GLFW window's
// GL ES 3 context, with ImGui's GLFW back end (its input callbacks chained in front of the platform's,
// which keep receiving every event) and its OpenGL 3 back end on GLSL "#version 300 es".
//
// Each Frame() starts an ImGui frame, lets the caller build its windows and draws them over what is on
// screen; call it after the scene and the UI are rendered (an end-of-frame step). WantsPointer() and
// WantsKeyboard() say, from the last frame, whether ImGui takes the mouse or the keyboard, so the
// caller can keep such presses from the game. Nothing is written to disk (no imgui.ini).
//
// One layer at a time; it must go before the platform.

#include <functional>

namespace Engine {

class GlfwPlatform;

class ImGuiLayer {
public:
    // Throws std::runtime_error when a back end cannot start.
    explicit ImGuiLayer(GlfwPlatform& platform);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void Frame(const std::function<void()>& build);

    bool WantsPointer() const;
    bool WantsKeyboard() const;

private:
    GlfwPlatform& _platform;
};

}  // namespace Engine
