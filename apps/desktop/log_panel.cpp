/*
 * Draws the log in one ImGui window, submitting only the rows in view through a list clipper and
 * colouring each by its level. The line count of the last draw is kept between calls, so the panel
 * can tell when the log has changed.
 */
#include "apps/desktop/log_panel.h"

#include <imgui.h>

namespace desktop {
namespace {

ImVec4 levelColor(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Warning:
            return {1.0f, 0.8f, 0.3f, 1.0f};
        case engine::LogLevel::Error:
            return {1.0f, 0.4f, 0.35f, 1.0f};
        case engine::LogLevel::Debug:
            break;
    }
    return ImGui::GetStyleColorVec4(ImGuiCol_Text);
}

}  // namespace

void LogPanel::draw(const engine::Log& log) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float height = viewport->WorkSize.y * 0.28f;
    ImGui::SetNextWindowPos(
        ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + viewport->WorkSize.y - height),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x * 0.5f, height), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("Log");
    const auto& lines = log.lines();
    // Decided before the rows are submitted, while ImGui's scroll range still describes the
    // previous frame: a view at the old bottom follows the new lines, and one scrolled up stays
    // where it is.
    const bool follow = lines.size() != seen_ && ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(lines.size()));
    while (clipper.Step()) {
        for (int index = clipper.DisplayStart; index < clipper.DisplayEnd; ++index) {
            const engine::LogLine& line = lines[static_cast<size_t>(index)];
            ImGui::TextColored(levelColor(line.level), "%s", line.text.c_str());
        }
    }
    if (follow) {
        ImGui::SetScrollHereY(1.0f);
    }
    seen_ = lines.size();
    ImGui::End();
}

}  // namespace desktop
