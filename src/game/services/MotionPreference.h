#pragma once
// Whether the player asked for reduced motion. The choice made in the settings is kept in the progress
// store ("ReducedMotion", 1 or 0) for later runs; without one the system's preference holds (the
// browser's prefers-reduced-motion on the web, off natively). --reduced-motion turns it on for a run
// whatever is stored. Under reduced motion the boards fade in and out in place of sliding, the win
// bursts are left out and overshooting easings become plain ones; blocks still slide.

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"

namespace Engine {
class IKeyValueStore;
}

namespace Services {

class MotionPreference {
public:
    static constexpr std::string_view kStoreKey = "ReducedMotion";

    // `store` must outlive it; `forced` (the command line) wins over the stored choice, which wins over
    // `systemDefault`.
    MotionPreference(Engine::IKeyValueStore& store, bool systemDefault, bool forced);

    bool Reduced() const { return _reduced; }
    // The player's choice: applied at once (Changed is raised) and stored.
    void SetReduced(bool reduced);

    // The platform's own preference: the browser's prefers-reduced-motion on the web, false elsewhere.
    static bool SystemPrefersReducedMotion();

    Engine::Event<bool> Changed;

private:
    Engine::IKeyValueStore& _store;
    bool _reduced;
};

}  // namespace Services
