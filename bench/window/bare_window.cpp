// The reference floor for start-up and frame cost: a bare GLFW window with an OpenGL ES 3.0 context
// (through EGL, as the game's platform makes it), 720x1280, that only clears and swaps. No engine code
// is involved, so the game's own figures can be read against it.
//
//   bare_window [--frames N] [--no-vsync]
//
// Prints the time from process start (as the kernel recorded it) to the first presented frame, the
// mean time per frame over N frames (default 120), and the peak resident set size at exit.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

namespace {

// Milliseconds since the process was started: its start time in clock ticks since boot
// (/proc/self/stat, field 22) against the boot-time clock now.
double MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces; the fields after it start past its closing ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
    }
    const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - startSeconds) *
           1000.0;
}

// Peak resident set size in KiB (VmHWM of /proc/self/status).
long PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

void OnError(int code, const char* description) {
    std::fprintf(stderr, "GLFW error %d: %s\n", code, description);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    bool vsync = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-vsync") == 0) {
            vsync = false;
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--no-vsync]\n", argv[0]);
            return 2;
        }
    }
    if (frames < 1) {
        std::fprintf(stderr, "--frames needs a number of 1 or more\n");
        return 2;
    }

    glfwSetErrorCallback(OnError);
    if (glfwInit() != GLFW_TRUE)
        return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(720, 1280, "bare_window", nullptr, nullptr);
    if (window == nullptr) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(vsync ? 1 : 0);

    using Clock = std::chrono::steady_clock;
    Clock::time_point firstPresented;
    for (int frame = 0; frame < frames && !glfwWindowShouldClose(window); ++frame) {
        glfwPollEvents();
        glClearColor(0.93f, 0.91f, 0.88f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwSwapBuffers(window);
        if (frame == 0) {
            glFinish();
            firstPresented = Clock::now();
            std::printf("first frame presented %.1f ms after process start\n",
                        MillisecondsSinceProcessStart());
            std::printf("GL: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        }
    }
    glFinish();
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - firstPresented).count();
    if (frames > 1)
        std::printf("%d frames, %.3f ms per frame after the first\n", frames, elapsed / (frames - 1));
    glfwDestroyWindow(window);
    glfwTerminate();
    std::printf("peak RSS %ld KiB\n", PeakRssKiB());
    return 0;
}
