#pragma once
// The developer window, drawn with Dear ImGui over the game (only in builds with
// MERGEWAY_DEBUG_WINDOW): jumps to a level of the main sequence, a special entry, the next special
// level, a boss of each kind, a game mode and a theme (all through DebugJumps, which does the work);
// the time-scale slider beside the Space switch of the time scaler; the play counters and the stored
// sequence positions, live; the validation values of the stage on the board. It only reads the game
// and calls the jumps; Draw() builds it inside the caller's ImGui frame.

#include <string>

#include "game/core/LevelManager.h"
#include "game/debug/DebugJumps.h"
#include "game/installers/TimeScaler.h"
#include "game/services/Settings.h"
#include "game/themes/ThemesConfig.h"

namespace DebugTools {

class DebugWindow {
public:
    struct Collaborators {
        DebugJumps* jumps = nullptr;
        CoreMechanic::LevelManager* levelManager = nullptr;
        Installers::TimeScaler* timeScaler = nullptr;
        const Services::Settings* settings = nullptr;
        const Themes::ThemesConfig* themes = nullptr;
    };

    // Every service must be given and outlive the window (std::invalid_argument otherwise).
    explicit DebugWindow(Collaborators collaborators);

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    void Toggle() { _open = !_open; }

    // The window's widgets for this ImGui frame; nothing while it is closed.
    void Draw();

private:
    void DrawJumps();
    void DrawTime();
    void DrawTable(const char* id, const std::vector<std::pair<std::string, std::string>>& rows);
    void DrawStage();
    void Take(const DebugJumps::Outcome& outcome);

    Collaborators _s;
    bool _open = false;
    int _level = 1;
    int _special = 1;
    int _theme = 0;
    std::string _outcome;
    bool _refused = false;
};

}  // namespace DebugTools
