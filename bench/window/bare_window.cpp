// The reference floor for start-up and frame cost: a bare GLFW window with an OpenGL ES 3.0 context
// (through EGL, as the game's platform makes it), 720x1280, that only clears and swaps. No engine code
// is involved, so the game's own figures can be read against it.
//
//   bare_window [--frames N] [--no-vsync] [--rate FPS]
//
// Prints the time from process start (a steady clock read before main, as the game's --bench-frames
// reads it) to the first presented frame; over the N frames after the first (default 120): the wall
// time, the main-thread CPU and the all-thread CPU (the process's: the GL driver's threads and the swap
// included) per frame; and the peak resident set size at exit. --rate sleeps after each frame to keep
// FPS frames a second, as the game's frame pacer does (the idle-CPU anchor).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

namespace {

using Clock = std::chrono::steady_clock;

// Read while the program's static objects are made, before main.
const Clock::time_point processStart __attribute__((init_priority(101))) = Clock::now();

double MillisecondsSinceProcessStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - processStart).count();
}

double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) * 1e-6;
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
    int rate = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-vsync") == 0) {
            vsync = false;
        } else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
            rate = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--no-vsync] [--rate FPS]\n", argv[0]);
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

    Clock::time_point firstPresented;
    double firstMainCpu = 0;
    double firstAllCpu = 0;
    Clock::time_point deadline = Clock::now();
    const auto period = rate > 0 ? std::chrono::nanoseconds(1000000000 / rate) : std::chrono::nanoseconds(0);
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
            firstMainCpu = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            firstAllCpu = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
            deadline = Clock::now();
        }
        if (rate > 0) {
            deadline += period;
            std::this_thread::sleep_until(deadline);
        }
    }
    glFinish();
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - firstPresented).count();
    if (frames > 1) {
        const double after = frames - 1;
        std::printf("%d frames, %.3f ms per frame after the first\n", frames, elapsed / after);
        std::printf("CPU per frame: main thread %.3f ms, all threads %.3f ms\n",
                    (CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - firstMainCpu) / after,
                    (CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - firstAllCpu) / after);
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    std::printf("peak RSS %ld KiB\n", PeakRssKiB());
    return 0;
}
