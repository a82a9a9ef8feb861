#pragma once
// The settings panel opened from the level panel. Unlike other panels it raises Closed when the
// player asks to dismiss it; the opener then calls Hide(), which rolls the panel away and removes it.

#include "game/game_ui/IPanel.h"

namespace GameUI {

class IGameSettingsUI : public IPanel {};

}  // namespace GameUI
