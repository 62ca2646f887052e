/*
 * Opens the program's window and carries each frame's tool UI and image to it. The constructor
 * brings up SDL, the GL context and ImGui in that order, since each builds on the one before, and
 * the destructor undoes them in reverse. In a frame, events go through `imguiTakes`, then
 * `beginImGui` opens the UI frame, `renderImGui` draws it over what GL has drawn so far, and
 * `swap` shows the result.
 */
#include "apps/desktop/window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "engine/core/check.h"

namespace desktop {
namespace {

void requireSdl(bool ok, const std::string& what) {
    if (!ok) {
        throw engine::Error(what + ": " + SDL_GetError());
    }
}

}  // namespace

Window::Window(const std::string& title, int width, int height) {
    requireSdl(SDL_Init(SDL_INIT_VIDEO) == 0, "cannot start SDL video");
    // SDL reads these attributes when it makes the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        // Copied before the cleanup, which may change SDL's error text. The destructor does not
        // run when a constructor throws, so SDL is shut down by hand here.
        const std::string reason = SDL_GetError();
        SDL_Quit();
        throw engine::Error("cannot open the window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw engine::Error("cannot make an OpenGL 3.3 core context: " + reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // Added first, so it is `Fonts[0]`: ImGui's default for panels and the fallback below.
    io.Fonts->AddFontDefault();
    const char* face = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (std::filesystem::exists(face)) {
        screenFont_ = io.Fonts->AddFontFromFileTTF(face, 56.0f);
    }
    if (screenFont_ == nullptr) {
        screenFont_ = io.Fonts->Fonts[0];
    }
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

Window::~Window() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// ImGui sees each event passed in, whatever the answer. Releases and motion give false, so a key
// pressed before a panel took the keyboard still gets its release through.
bool Window::imguiTakes(const SDL_Event& event) const {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        default:
            return false;
    }
}

void Window::beginImGui() {
    // The backends go first: they supply the window size, time and mouse state that
    // `ImGui::NewFrame` reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::renderImGui() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace desktop
