/*
 * Draws the developer window in immediate mode: each Draw call rebuilds the widgets from the
 * game's current state, so nothing shown is cached apart from the slider and combo choices and the
 * last jump's outcome. Draw opens the window and hands each expanded section to a helper. Button
 * presses go straight to DebugJumps or the time scaler, and Take keeps a jump's answer in _outcome
 * and _refused for DrawJumps to print. Draw has to be called between the caller's ImGui frame
 * start and its render.
 */
#include "game/debug/DebugWindow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <imgui.h>

#include "game/debug/StageValidation.h"

namespace DebugTools {

namespace {

using CoreMechanic::GameModes::GameModeType;
using CoreMechanic::Map::LevelType;

// Shared by the sections: kRefused marks a refused jump or a stage that fails to validate,
// kDiffers a pending jump or a derived value unlike the stored one, and kQuiet secondary text.
const ImVec4 kRefused{1.0f, 0.55f, 0.45f, 1.0f};
const ImVec4 kDiffers{1.0f, 0.75f, 0.3f, 1.0f};
const ImVec4 kQuiet{0.7f, 0.7f, 0.7f, 1.0f};

}  // namespace

// The drawing helpers dereference these pointers without checking again, so a missing one has to
// stop construction here.
DebugWindow::DebugWindow(Collaborators collaborators) : _s(collaborators) {
    if (!_s.jumps || !_s.levelManager || !_s.timeScaler || !_s.settings || !_s.themes)
        throw std::invalid_argument(
            "DebugWindow needs the jumps, the level manager, the time scaler, the "
            "settings and the themes");
}

// Replaces the previous outcome, so only the latest jump's answer is shown; the longer record
// comes from DebugJumps::Messages().
void DebugWindow::Take(const DebugJumps::Outcome& outcome) {
    _outcome = outcome.message;
    _refused = !outcome.accepted;
}

void DebugWindow::Draw() {
    if (!_open)
        return;
    // FirstUseEver applies the position and size only when ImGui has no remembered placement for
    // this window, so a window the user moved or resized stays as it was left.
    ImGui::SetNextWindowPos({12, 12}, ImGuiCond_FirstUseEver);
    // As tall as the content, within the screen.
    const float height = std::min(940.0f, ImGui::GetIO().DisplaySize.y - 24);
    // The 24 subtracted from the display height leaves 12 pixels above and 12 below: a display 720
    // high gives 696, and from 964 up the height stays at 940.
    ImGui::SetNextWindowSize({470, height}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    // Passing &_open gives the window a close button that clears the flag, so the next Draw
    // returns early. Begin returns false when the window is collapsed or hidden, and End must be
    // called even then.
    if (!ImGui::Begin("Developer window (F1)", &_open)) {
        ImGui::End();
        return;
    }
    if (ImGui::CollapsingHeader("Jumps", ImGuiTreeNodeFlags_DefaultOpen))
        DrawJumps();
    if (ImGui::CollapsingHeader("Time", ImGuiTreeNodeFlags_DefaultOpen))
        DrawTime();
    if (ImGui::CollapsingHeader("Play statistics", ImGuiTreeNodeFlags_DefaultOpen))
        DrawTable("counters", _s.jumps->Counters());
    if (ImGui::CollapsingHeader("Stored sequence positions", ImGuiTreeNodeFlags_DefaultOpen))
        DrawTable("positions", _s.jumps->StoredPositions());
    if (ImGui::CollapsingHeader("Stage on the board", ImGuiTreeNodeFlags_DefaultOpen))
        DrawStage();
    ImGui::End();
}

void DebugWindow::DrawJumps() {
    DebugJumps& jumps = *_s.jumps;
    const std::vector<DebugJumps::Entry> ordinary = jumps.OrdinaryLevels();
    if (!ordinary.empty()) {
        // Brings the remembered choice back into range if the list is shorter than it was. The
        // emptiness check above matters, because std::clamp needs its upper bound to be at least
        // the lower one.
        _level = std::clamp(_level, 1, static_cast<int>(ordinary.size()));
        ImGui::SetNextItemWidth(200);
        ImGui::SliderInt("##level", &_level, 1, static_cast<int>(ordinary.size()), "level %d");
        ImGui::SameLine();
        // The slider counts from 1 and the jumps from 0, so "level 5" asks for index 4. The
        // "##level" suffix keeps this button's ImGui ID apart from the special entries' Jump
        // button while both read "Jump".
        if (ImGui::Button("Jump##level"))
            Take(jumps.JumpToOrdinaryLevel(_level - 1));
        const DebugJumps::Entry& entry = ordinary[static_cast<size_t>(_level - 1)];
        ImGui::SameLine();
        ImGui::TextColored(kQuiet, "%s%s", entry.name.c_str(), entry.completed ? " (completed)" : "");
    }
    const std::vector<DebugJumps::Entry> special = jumps.SpecialEntries();
    if (!special.empty()) {
        // Same one-based scheme as the ordinary levels, with its own remembered position.
        _special = std::clamp(_special, 1, static_cast<int>(special.size()));
        ImGui::SetNextItemWidth(200);
        ImGui::SliderInt("##special", &_special, 1, static_cast<int>(special.size()), "special %d");
        ImGui::SameLine();
        if (ImGui::Button("Jump##special"))
            Take(jumps.JumpToSpecialEntry(_special - 1));
        ImGui::SameLine();
        ImGui::TextColored(kQuiet, "%s", special[static_cast<size_t>(_special - 1)].name.c_str());
    }
    if (ImGui::Button("Next special level"))
        Take(jumps.JumpToNextSpecialLevel());
    ImGui::Text("Boss:");
    ImGui::SameLine();
    if (ImGui::Button("Merge target"))
        Take(jumps.JumpToBoss(LevelType::BossMergeTarget));
    ImGui::SameLine();
    if (ImGui::Button("Paint"))
        Take(jumps.JumpToBoss(LevelType::BossPaint));
    ImGui::SameLine();
    if (ImGui::Button("Sticky"))
        Take(jumps.JumpToBoss(LevelType::BossSticky));
    ImGui::Text("Mode:");
    ImGui::SameLine();
    if (ImGui::Button("Default"))
        Take(jumps.JumpToGameMode(GameModeType::Default));
    ImGui::SameLine();
    if (ImGui::Button("Rewarded (bonus slot)"))
        Take(jumps.JumpToGameMode(GameModeType::Rewarded));

    const auto& themes = _s.themes->themes;
    if (!themes.empty()) {
        _theme = std::clamp(_theme, 0, static_cast<int>(themes.size()) - 1);
        ImGui::SetNextItemWidth(200);
        // The combo's closed text is the theme picked in the window, which can differ from the one
        // in use; that one carries the "(current)" suffix in the list.
        if (ImGui::BeginCombo("##theme", themes[static_cast<size_t>(_theme)]->Name().c_str())) {
            for (size_t i = 0; i < themes.size(); ++i) {
                const bool current = themes[i] == _s.settings->Theme();
                std::string label = themes[i]->Name() + (current ? " (current)" : "");
                // Selecting only remembers the index; the theme changes when "Switch theme" is
                // pressed.
                if (ImGui::Selectable(label.c_str(), static_cast<int>(i) == _theme))
                    _theme = static_cast<int>(i);
            }
            // EndCombo belongs inside the if: ImGui allows it only when BeginCombo returned true.
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        if (ImGui::Button("Switch theme"))
            Take(jumps.JumpToTheme(themes[static_cast<size_t>(_theme)]->Name()));
    }

    // Sequence jumps are queued until the turn ends, so an accepted jump may not show in the game
    // at once.
    if (jumps.IsPending())
        ImGui::TextColored(kDiffers, "Waiting for the turn to end (a bonus offer waits for its answer)");
    if (!_outcome.empty()) {
        // A wrap position of 0 wraps at the window's edge. Each push needs its pop, or the
        // wrapping would carry on into the widgets after it.
        ImGui::PushTextWrapPos(0);
        ImGui::TextColored(_refused ? kRefused : kQuiet, "%s", _outcome.c_str());
        ImGui::PopTextWrapPos();
    }
    const std::vector<std::string>& messages = jumps.Messages();
    if (!messages.empty() && ImGui::TreeNode("What the jumps changed")) {
        ImGui::PushTextWrapPos(0);
        // Messages are stored oldest first, so walking backwards puts the newest at the top.
        for (auto message = messages.rbegin(); message != messages.rend(); ++message)
            ImGui::BulletText("%s", message->c_str());
        ImGui::PopTextWrapPos();
        ImGui::TreePop();
    }
}

void DebugWindow::DrawTime() {
    Installers::TimeScaler& scaler = *_s.timeScaler;
    // A fresh copy each frame, so a scale changed elsewhere moves the slider too; it is written
    // back only when the user drags.
    float scale = scaler.Scale();
    ImGui::SetNextItemWidth(260);
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.2f"))
        scaler.SetScale(scale);
    // Any scale at least 0.5 away from 1 counts as paused here, fast ones included: 0, 0.5 and 2
    // offer "Normal speed", while 0.75 and 1.25 offer "Pause". It reads the scaler again, so a
    // drag in this frame already counts.
    const bool paused = std::fabs(scaler.Scale() - 1) >= 0.5f;
    if (ImGui::Button(paused ? "Normal speed (Space)" : "Pause (Space)"))
        scaler.SetScale(paused ? 1.0f : 0.0f);
    ImGui::SameLine();
    if (ImGui::Button("x1"))
        scaler.SetScale(1);
}

void DebugWindow::DrawTable(const char* id, const std::vector<std::pair<std::string, std::string>>& rows) {
    // BeginTable returns false when the table is not visible, and EndTable must then be skipped,
    // unlike End for a window.
    if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV))
        return;
    for (const auto& [key, value] : rows) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        // TextUnformatted takes the text literally, so a percent sign in a key or value is not
        // read as a format.
        ImGui::TextUnformatted(key.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(value.c_str());
    }
    ImGui::EndTable();
}

void DebugWindow::DrawStage() {
    const CoreMechanic::LevelManager& manager = *_s.levelManager;
    // Checked before the stage grid is asked for, since the lines below need both a current level
    // and a board that has been set up.
    if (!manager.CurrentLevel() || manager.BoardsSetUp() == 0) {
        ImGui::TextColored(kQuiet, "No stage on the board yet");
        return;
    }
    const CoreMechanic::Map::LevelGrid& stage = manager.CurrentStageGrid();
    // CurrentStage counts from 0, so the first of three stages reads "stage 1 of 3".
    ImGui::Text("%s, stage %d of %zu", manager.CurrentLevel()->Name().c_str(), manager.CurrentStage() + 1,
                manager.CurrentLevel()->Grids().size());
    // Runs again on each frame this section is expanded, so the table follows the stage as it
    // changes.
    const StageValidation validation = StageValidation::Of(stage);
    if (!validation.problem.empty())
        ImGui::TextColored(kRefused, "does not validate: %s", validation.problem.c_str());
    if (!ImGui::BeginTable("stage", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV))
        return;
    ImGui::TableSetupColumn("value");
    ImGui::TableSetupColumn("in the level");
    ImGui::TableSetupColumn("derived now");
    ImGui::TableHeadersRow();
    for (const StageValidation::Row& row : validation.rows) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(row.name.c_str());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(row.stored.c_str());
        ImGui::TableSetColumnIndex(2);
        // Only the derived cell is coloured on a mismatch; the stored one keeps the normal text
        // colour.
        if (row.matches)
            ImGui::TextUnformatted(row.derived.c_str());
        else
            ImGui::TextColored(kDiffers, "%s", row.derived.c_str());
    }
    ImGui::EndTable();
}

}  // namespace DebugTools
