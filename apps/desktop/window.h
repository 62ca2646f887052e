#pragma once

#include <string>

#include <SDL.h>
#include <imgui.h>

namespace desktop {

// An SDL window with an OpenGL 3.3 core context made current, and Dear ImGui set up on both
// (no settings file is written). An Error when the window or context cannot be made.
class Window {
public:
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    // The size in pixels that GL draws into.
    void drawableSize(int& width, int& height) const;

    // Hands an event to ImGui first; true when ImGui wants that kind of input for itself.
    bool imguiTakes(const SDL_Event& event) const;
    // The font the game's screen is drawn in: a large TrueType face when one is installed,
    // else ImGui's own.
    ImFont* screenFont() const { return screenFont_; }
    void beginImGui();
    void renderImGui();
    void swap();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    ImFont* screenFont_ = nullptr;
};

}  // namespace desktop
