/*
 * Runs the game in a GLFW window: one call of StepFrame polls the window, runs a frame of the
 * loop, shows the result and paces the next. GLFW's callbacks do no game work themselves; they
 * find their platform through the window's user pointer, record sizes and queue pointer and key
 * events in _pending. The loop's input hook then drains that queue into the Input at its place in
 * the frame, so the game sees input only there. The library itself is shared by the windows of the
 * process through a plain count, which the constructor raises and the destructor lowers.
 */
#include "engine/platform/GlfwPlatform.h"

#include <algorithm>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#if defined(__EMSCRIPTEN__)
#include "engine/platform/WebCanvas.h"
#include "engine/platform/WebGamepad.h"
#endif

namespace Engine {

namespace {

// GLFW reports errors through one callback for the whole process; the last one explains a failure.
std::string& LastGlfwError() {
    static std::string message;
    return message;
}

// The text is copied into a string because GLFW owns the description and keeps it only for a short
// time. It can arrive before any window exists, so it goes to process-wide storage rather than to
// a platform.
void OnGlfwError(int code, const char* description) {
    LastGlfwError() = std::string(description ? description : "unknown error") + " (GLFW error " +
                      std::to_string(code) + ")";
}

// GLFW is set up once for all windows and shut down with the last one.
int& LiveWindows() {
    static int count = 0;
    return count;
}

// Reading also clears the stored message, so a later failure cannot be explained by an error
// already reported.
std::string TakeGlfwError() {
    std::string message = LastGlfwError().empty() ? "no reason given" : LastGlfwError();
    LastGlfwError().clear();
    return message;
}

// Keys without an entry give nullopt, and OnKey drops them before they reach the queue. Both Enter
// keys become the same Key, so the game cannot tell them apart.
std::optional<Key> MapKey(int key) {
    switch (key) {
        case GLFW_KEY_UP:
            return Key::UpArrow;
        case GLFW_KEY_RIGHT:
            return Key::RightArrow;
        case GLFW_KEY_DOWN:
            return Key::DownArrow;
        case GLFW_KEY_LEFT:
            return Key::LeftArrow;
        case GLFW_KEY_W:
            return Key::W;
        case GLFW_KEY_A:
            return Key::A;
        case GLFW_KEY_S:
            return Key::S;
        case GLFW_KEY_D:
            return Key::D;
        case GLFW_KEY_R:
            return Key::R;
#if !defined(__EMSCRIPTEN__)
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
#endif
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_F1:
            return Key::F1;
        case GLFW_KEY_Z:
            return Key::Z;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_H:
            return Key::H;
        default:
            return std::nullopt;
    }
}

#if !defined(__EMSCRIPTEN__)
// The first joystick GLFW knows a gamepad mapping for, in its standard layout.
GamepadState SampleGlfwGamepad() {
    GamepadState state;
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        GLFWgamepadstate pad;
        // This fails for an empty slot and for a joystick without a gamepad mapping alike, so the
        // search goes on to the next slot. If no slot passes, the default state is returned with
        // connected left as it was.
        if (glfwGetGamepadState(joystick, &pad) != GLFW_TRUE)
            continue;
        constexpr struct {
            int index;
            GamepadButton button;
        } kButtons[] = {
            {GLFW_GAMEPAD_BUTTON_A, GamepadButton::South},
            {GLFW_GAMEPAD_BUTTON_B, GamepadButton::East},
            {GLFW_GAMEPAD_BUTTON_X, GamepadButton::West},
            {GLFW_GAMEPAD_BUTTON_Y, GamepadButton::North},
            {GLFW_GAMEPAD_BUTTON_DPAD_UP, GamepadButton::DpadUp},
            {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
            {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
            {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
        };
        state.connected = true;
        for (const auto& entry : kButtons)
            state.Set(entry.button, pad.buttons[entry.index] == GLFW_PRESS);
        // GLFW's stick counts y downwards.
        state.leftStick = Vector2{pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]};
        break;
    }
    return state;
}
#endif

}  // namespace

GlfwPlatform::GlfwPlatform() : GlfwPlatform(Options{}) {}

GlfwPlatform::GlfwPlatform(Options options, Input* input) : _input(input) {
    // Checked before GLFW is touched, so this throw has no window count or library state to undo.
    if (options.width < 1 || options.height < 1)
        throw std::invalid_argument("a window needs a width and a height of at least 1");
    glfwSetErrorCallback(OnGlfwError);
    // The count is tested first, so glfwInit runs only for the first live window. It is raised
    // only after success, which keeps a failed start from counting as a window.
    if (LiveWindows() == 0 && glfwInit() != GLFW_TRUE)
        throw Error("cannot start the window system: " + TakeGlfwError());
    ++LiveWindows();

    // Window hints are global and stay set between windows, so they are reset before this window's
    // own are applied.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
#if !defined(__EMSCRIPTEN__)
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
#endif
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
#if defined(GLFW_SCALE_TO_MONITOR)
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    _window = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (_window == nullptr) {
        // The reason is taken before glfwTerminate, which could report errors of its own. A
        // constructor that throws gets no destructor call, so the count and the library are
        // released here.
        const std::string reason = TakeGlfwError();
        if (--LiveWindows() == 0)
            glfwTerminate();
        throw Error("cannot open a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " window with an OpenGL ES 3.0 context: " + reason);
    }
    // The context has to be current before the swap interval is set, since the interval applies to
    // the current context.
    glfwMakeContextCurrent(_window);
    glfwSwapInterval(options.vsync ? 1 : 0);
    // Set before the callbacks are registered, because From dereferences this pointer in each of
    // them.
    glfwSetWindowUserPointer(_window, this);
    glfwSetKeyCallback(_window, OnKey);
#if defined(__EMSCRIPTEN__)
    // The canvas's buffer pixels are the window's coordinates there: both sizes are the buffer's.
    _canvas = std::make_unique<WebCanvas>("#canvas", [this](Vector2 position, std::optional<bool> pressed) {
        _cursor = ToPixels(position.x, position.y);
        if (pressed)
            _pending.push_back({Event::Kind::Button, _cursor, *pressed});
        else
            _pending.push_back({Event::Kind::Move, _cursor});
    });
    _framebufferSize = _windowSize = _canvas->BufferSize();
#else
    glfwSetFramebufferSizeCallback(_window, OnFramebufferSize);
    glfwSetWindowRefreshCallback(_window, OnRefresh);
    glfwSetWindowSizeCallback(_window, OnWindowSize);
    glfwSetCursorPosCallback(_window, OnCursor);
    glfwSetMouseButtonCallback(_window, OnMouseButton);
    // The size callbacks report only later changes, so the starting sizes are read once here.
    glfwGetFramebufferSize(_window, &_framebufferSize.x, &_framebufferSize.y);
    glfwGetWindowSize(_window, &_windowSize.x, &_windowSize.y);
#endif

    if (_input != nullptr)
        _loop.SetInputHook([this](const FrameTime&) { FeedPendingInput(); });
}

GlfwPlatform::~GlfwPlatform() {
    // The hook captures this platform, so it is removed first. On the web the canvas goes next, as
    // its sink writes to _pending and _cursor.
    _loop.SetInputHook({});
#if defined(__EMSCRIPTEN__)
    _canvas.reset();
#endif
    glfwDestroyWindow(_window);
    if (--LiveWindows() == 0)
        glfwTerminate();
}

GlfwPlatform& GlfwPlatform::From(GLFWwindow* window) {
    return *static_cast<GlfwPlatform*>(glfwGetWindowUserPointer(window));
}

void GlfwPlatform::OnFramebufferSize(GLFWwindow* window, int width, int height) {
    From(window)._framebufferSize = {width, height};
}

void GlfwPlatform::OnRefresh(GLFWwindow* window) {
    // The window system lost the picture (the window was uncovered): draw the next frame.
    From(window)._loop.RequestRedraw();
}

void GlfwPlatform::OnWindowSize(GLFWwindow* window, int width, int height) {
    From(window)._windowSize = {width, height};
}

Vector2 GlfwPlatform::ToPixels(double x, double y) const {
    // A window size of zero falls back to a scale of 1 instead of dividing by zero. For a 720x1280
    // window with a 1440x2560 framebuffer both scales are 2, so the point (100, 200) becomes (200,
    // 2560 - 400) = (200, 2160).
    const double scaleX = _windowSize.x > 0 ? static_cast<double>(_framebufferSize.x) / _windowSize.x : 1.0;
    const double scaleY = _windowSize.y > 0 ? static_cast<double>(_framebufferSize.y) / _windowSize.y : 1.0;
    return {static_cast<float>(x * scaleX), static_cast<float>(_framebufferSize.y - y * scaleY)};
}

void GlfwPlatform::OnCursor(GLFWwindow* window, double x, double y) {
    GlfwPlatform& platform = From(window);
    // The position is kept because GLFW's button callback carries none; OnMouseButton uses the
    // last one stored here.
    platform._cursor = platform.ToPixels(x, y);
    platform._pending.push_back({Event::Kind::Move, platform._cursor});
}

void GlfwPlatform::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action == GLFW_REPEAT)
        return;
    GlfwPlatform& platform = From(window);
    platform._pending.push_back({Event::Kind::Button, platform._cursor, action == GLFW_PRESS});
}

void GlfwPlatform::OnKey(GLFWwindow* window, int key, int, int action, int) {
    const std::optional<Key> mapped = MapKey(key);
    if (!mapped || action == GLFW_REPEAT)
        return;
    GlfwPlatform& platform = From(window);
    platform._pending.push_back({Event::Kind::Key, platform._cursor, action == GLFW_PRESS, *mapped});
}

std::optional<Vector2Int> GlfwPlatform::MonitorSize() const {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr)
        return std::nullopt;
    return Vector2Int{mode->width, mode->height};
}

void GlfwPlatform::FeedPendingInput() {
    if (_input == nullptr)
        return;
    // Runs even when no events are waiting, so that every fed frame starts anew. The events follow
    // in order of arrival, which keeps a press and release within one frame in sequence.
    _input->BeginFrame();
    for (const Event& event : _pending) {
        switch (event.kind) {
            case Event::Kind::Button:
                _input->FeedPointer(event.position, event.pressed);
                break;
            case Event::Kind::Move:
                _input->FeedPointerPosition(event.position);
                break;
            case Event::Kind::Key:
                // The filter is asked for each press at the time of feeding, not when the key was
                // polled. A release skips the question.
                if (!event.pressed || !_keysTaken || !_keysTaken())
                    _input->FeedKey(event.key, event.pressed);
                break;
        }
    }
    _pending.clear();
#if defined(__EMSCRIPTEN__)
    _input->FeedGamepad(SampleWebGamepad());
#else
    _input->FeedGamepad(SampleGlfwGamepad());
#endif
}

bool GlfwPlatform::StepFrame() {
    if (_quitRequested)
        return false;
    // Measured before polling, so time spent in the event callbacks counts towards this frame's
    // pacing.
    const float seconds = _pacer.BeginFrame();

    // On the desktop the callbacks run inside this call, so sizes and _pending are up to date
    // before the loop runs.
    glfwPollEvents();
    if (glfwWindowShouldClose(_window)) {
        _quitRequested = true;
        return false;
    }
#if defined(__EMSCRIPTEN__)
    // Fitted before the frame runs, so the frame draws at the size the canvas has now.
    _framebufferSize = _windowSize = _canvas->Fit();
#endif
    _loop.RunFrame(seconds);
    // The input hook took this frame's events; without one they are dropped.
    _pending.clear();
    // A frame that drew nothing new leaves the picture on screen as it is (and the kept copy with it).
    const bool drawn = _loop.FrameDrawn();
    if (drawn) {
        // The copy must come before the swap, after which the back buffer's contents are
        // undefined.
        if (_keepLastFrame)
            CaptureFrame();
        glfwSwapBuffers(_window);
    }
#if defined(__EMSCRIPTEN__)
    // The browser paces the frames (one per animation frame); its thread never sleeps. A frame that
    // drew nothing leaves the canvas as it is: the page shows its last picture.
    _pacer.EndFrame(0);
#else
    // Without a swap, vsync waits for nothing: an unpaced loop still keeps the default rate while it
    // draws nothing, so input, tasks and timers go on at that rate without spinning.
    const int rate = _loop.TargetFrameRate();
    // With a target of 30 this passes 30 whether or not the frame drew. With -1, a drawn frame
    // passes -1 and does not sleep, leaving the wait to the swap, while an undrawn one passes 60.
    _pacer.EndFrame(drawn || rate > 0 ? rate : kIdleFrameRate);
#endif
    return true;
}

void GlfwPlatform::CaptureFrame() {
    const Vector2Int size = _framebufferSize;
    // An empty framebuffer, as with a minimized window, leaves the previous copy in place.
    if (size.x <= 0 || size.y <= 0)
        return;
    // The sizes are widened before multiplying, so the product is not computed in int. A 720x1280
    // frame takes 720 * 1280 * 4 = 3,686,400 bytes.
    std::vector<uint8_t> rows(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    // RGBA rows are always a multiple of 4 bytes long, so this alignment adds no padding and the
    // rows lie back to back.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    Image image = Image::FromBottomUpRows(size.x, size.y, rows.data());
    // The screen has no transparency, whatever alpha blending left in the framebuffer.
    std::vector<uint8_t>& pixels = image.MutablePixels();
    // Alpha is the fourth byte of each pixel, hence the indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    _lastFrame = std::move(image);
}

const Image& GlfwPlatform::ReadPixels() const {
    // Also throws when keeping is on but no frame has been presented yet. The returned reference
    // is to the stored image, whose contents the next captured frame replaces, so copy it to keep
    // a particular frame.
    if (!_lastFrame)
        throw std::logic_error("no frame was kept: call SetKeepLastFrame(true) before the frames to read");
    return *_lastFrame;
}

void GlfwPlatform::SavePng(const std::string& path) const {
    ReadPixels().SavePng(path);
}

}  // namespace Engine
