#include "engine/debug_ui/ImGuiLayer.h"

#include <filesystem>
#include <stdexcept>

#include <GLES3/gl3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/platform/GlfwPlatform.h"

namespace Engine {

namespace {

// A font that stays readable on phone-sized windows; ImGui's own is used where it is missing.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontPixels = 15.0f;

}  // namespace

ImGuiLayer::ImGuiLayer(GlfwPlatform& platform) : _platform(platform) {
    if (ImGui::GetCurrentContext() != nullptr)
        throw std::logic_error("only one ImGui layer at a time");
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::error_code error;
    if (std::filesystem::is_regular_file(kFont, error))
        io.Fonts->AddFontFromFileTTF(kFont, kFontPixels);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4;
    if (!ImGui_ImplGlfw_InitForOpenGL(_platform.NativeWindow(), true)) {
        ImGui::DestroyContext();
        throw std::runtime_error("the ImGui window back end did not start");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
        throw std::runtime_error("the ImGui OpenGL back end did not start");
    }
}

ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::Frame(const std::function<void()>& build) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    if (build)
        build();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The back end is the desktop one: on GL ES its queries of desktop-only state (the polygon mode)
    // raise GL_INVALID_ENUM. Those are its own; the renderer's checks must see only the game's.
    while (glGetError() != GL_NO_ERROR) {
    }
}

bool ImGuiLayer::WantsPointer() const {
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}

}  // namespace Engine
