#pragma once
// The collaborators a panel may take in its Construct: the UI factory hands the same context to every
// component of a new panel that implements IPanelConstruct, right after building it from its template
// and before its first Start. A panel takes what it needs and fails with std::logic_error when a
// collaborator it needs is missing. New collaborators are added here as fields (null by default), so
// the factory never needs to know the concrete panel types.

#include <functional>
#include <string>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

#include "game/services/RewardedType.h"

namespace Engine {
class TemplateRegistry;
}
namespace CoreMechanic {
class RewardedLevelProvider;
}
namespace CoreMechanic::Map {
class LevelBuilder;
}
namespace GameInput {
class IInput;
}
namespace Services {
class IBrevokSdk;
class MotionPreference;
class ThemePreference;
class IUrlOpener;
class IVibrate;
class Settings;
}  // namespace Services
namespace Sounds {
class ISoundPlayer;
}
namespace Locale {
class Localization;
}

namespace GameUI {

class IUIFactory;
namespace Panels {
struct IconsConfig;
}

struct PanelContext {
    IUIFactory* uiFactory = nullptr;                // set by the factory itself
    Engine::TemplateRegistry* templates = nullptr;  // set by the factory: the one it builds panels from
    Services::Settings* settings = nullptr;
    CoreMechanic::Map::LevelBuilder* levelBuilder = nullptr;
    GameInput::IInput* input = nullptr;
    Sounds::ISoundPlayer* soundPlayer = nullptr;
    Services::IVibrate* vibrator = nullptr;
    // The number the level caption shows (the levels played); the play statistics answer it.
    std::function<int()> levelsPlayed;
    // The SDK layer's start-up progress 0..1, for the loading screen; empty reads as 1.
    std::function<float()> sdkProgress;
    // The SDK itself: consent queries, the support page.
    Services::IBrevokSdk* sdk = nullptr;
    // Opens web addresses outside the game, and the app's store page the rate-us panel sends to.
    Services::IUrlOpener* urlOpener = nullptr;
    std::string storePageLink;
    // Shows a rewarded video (the advertising wrapper's ShowRewarded); `onClose` hears whether it was
    // watched to the end.
    std::function<void(std::function<void(bool)> onClose, Services::RewardedType type)> showRewarded;
    // Whether the internet can be reached (the skip button asks before it offers its video); empty:
    // taken as reachable.
    std::function<Engine::Task<bool>(Engine::CancellationToken)> isInternetReachable;
    // The icons of special levels and bosses (the maze, the boss panels).
    const Panels::IconsConfig* icons = nullptr;
    // The bonus packs, for the maze's bonus-level icon; none: the current theme's icon.
    CoreMechanic::RewardedLevelProvider* rewardedProvider = nullptr;
    // Sets the game's time scale (0 pauses, 1 is normal speed); does nothing once the game has shut
    // down. Empty: nothing can pause the game.
    std::function<void(float)> setTimeScale;
    // Opens the developer window, or closes it when it is open; empty: the build has no such window.
    std::function<void()> toggleDebugWindow;
    // The texts of the player's locale, for labels the panels fill in themselves; none: they show the
    // texts' ids.
    Locale::Localization* localization = nullptr;
    // The player chose a locale in the settings: it applies at once and is kept for later runs.
    std::function<void(const std::string& tag)> chooseLocale;
    // The reduced-motion switch the settings' motion row flips; none: no such row.
    Services::MotionPreference* motion = nullptr;
    // The light or dark main theme the settings' theme row chooses; none: no such row.
    Services::ThemePreference* themePreference = nullptr;
};

// Implemented by panel components (and components inside panels) that need collaborators.
class IPanelConstruct {
public:
    virtual ~IPanelConstruct() = default;
    virtual void Construct(const PanelContext& context) = 0;
};

}  // namespace GameUI
