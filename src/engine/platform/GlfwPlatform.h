#pragma once
// The windowed platform: a GLFW window with an OpenGL ES 3.0 context made through EGL, current on the
// calling thread from construction on (create the Renderer after it). Each StepFrame polls the
// window, runs one frame of the loop with the real time since the previous frame (at most
// kMaxFrameSeconds, so a stall does not fast-forward the game), presents it, and then sleeps what is
// left of the loop's target frame rate when vsync has not already waited that long.
//
// Input: given an Input, the platform sets the loop's input hook to start the input's frame and feed
// it the mouse and keys of the events polled for that frame (positions in framebuffer pixels, origin
// bottom left). A custom input hook can call FeedPendingInput() itself.
//
// High DPI: ScreenSize() is the framebuffer in pixels, which may be larger than the window's size in
// screen coordinates (WindowSize()). Closing the window counts as a quit request.
//
// Draw on demand: a frame whose render hook skipped presenting (FrameLoop::SkipPresent: nothing changed)
// is neither swapped nor copied; the window keeps its picture and the loop keeps its rate, sleeping as
// it would after a swap. A window the system asks to repaint draws its next frame.
//
// Screenshots: with SetKeepLastFrame(true), every presented frame is copied before it is shown, and
// ReadPixels()/SavePng() give the last one (the picture on screen).
//
// On the web the window is the page's canvas (WebCanvas): its drawing buffer follows the page's
// layout and device-pixel ratio at every frame, the pointer comes from the browser's mouse and touch
// events, Escape is not a key (a page is closed by the browser), and StepFrame never sleeps: the page
// calls it once per animation frame.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/core/Vector2Int.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Image.h"

struct GLFWwindow;

namespace Engine {

class WebCanvas;

class GlfwPlatform : public IPlatform {
public:
    // No display, no GLES 3 context, no window: the message says what GLFW reported.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Options {
        int width = 720;  // window size in screen coordinates
        int height = 1280;
        std::string title = "Mergeway";
        bool vsync = true;
        bool resizable = true;
        bool visible = true;
    };

    static constexpr float kMaxFrameSeconds = 0.1f;
    // The rate an unpaced loop (TargetFrameRate -1) keeps on frames that draw nothing (draw on demand).
    static constexpr int kIdleFrameRate = 60;

    // Throws Error when there is no display or no GLES 3 context can be made.
    GlfwPlatform();
    explicit GlfwPlatform(Options options, Input* input = nullptr);
    ~GlfwPlatform() override;
    GlfwPlatform(const GlfwPlatform&) = delete;
    GlfwPlatform& operator=(const GlfwPlatform&) = delete;

    FrameLoop& Loop() override { return _loop; }
    bool IsHeadless() const override { return false; }
    Vector2Int ScreenSize() const override { return _framebufferSize; }
    Vector2Int WindowSize() const { return _windowSize; }
    // The primary monitor's resolution (the X screen under Xvfb); none when GLFW reports no monitor.
    std::optional<Vector2Int> MonitorSize() const;
    // The GLFW window, for tools that draw on it themselves (the developer window's ImGui layer).
    GLFWwindow* NativeWindow() const { return _window; }

    bool StepFrame() override;
    void RequestQuit() override { _quitRequested = true; }
    bool QuitRequested() const override { return _quitRequested; }

    // Starts the input's frame and feeds it the events polled for this frame. Does nothing without
    // an Input.
    void FeedPendingInput();
    // While `keysTaken` answers true (a tool drawn over the game has the keyboard), key presses are
    // not fed to the Input; releases always are, so no key stays held.
    void SetKeyFilter(std::function<bool()> keysTaken) { _keysTaken = std::move(keysTaken); }

    // Turning it on draws the next frame, so there is a copy of what is on screen.
    void SetKeepLastFrame(bool keep) {
        if (keep && !_keepLastFrame)
            _loop.RequestRedraw();
        _keepLastFrame = keep;
    }
    // The last presented frame as RGBA, top row first. std::logic_error when no frame was kept.
    const Image& ReadPixels() const;
    // Writes the last presented frame as a PNG (ImageError when the file cannot be written).
    void SavePng(const std::string& path) const;

private:
    struct Event {
        enum class Kind { Button, Move, Key } kind;
        Vector2 position;
        bool pressed = false;
        Key key = Key::Space;
    };

    static GlfwPlatform& From(GLFWwindow* window);
    static void OnFramebufferSize(GLFWwindow* window, int width, int height);
    static void OnWindowSize(GLFWwindow* window, int width, int height);
    static void OnRefresh(GLFWwindow* window);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);

    // Window coordinates (y down) to framebuffer pixels (y up).
    Vector2 ToPixels(double x, double y) const;
    void CaptureFrame();

    GLFWwindow* _window = nullptr;
    Input* _input;
    Vector2Int _framebufferSize;
    Vector2Int _windowSize;
    Vector2 _cursor;
    bool _quitRequested = false;
    bool _keepLastFrame = false;
    std::optional<Image> _lastFrame;
    std::vector<Event> _pending;
    std::function<bool()> _keysTaken;
    FramePacer _pacer{kMaxFrameSeconds};
#if defined(__EMSCRIPTEN__)
    std::unique_ptr<WebCanvas> _canvas;
#endif
    FrameLoop _loop;
};

}  // namespace Engine
