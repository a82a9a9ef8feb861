#include "game/services/MotionPreference.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "engine/store/IKeyValueStore.h"

namespace Services {

#if defined(__EMSCRIPTEN__)
namespace {
// clang-format off
EM_JS(int, mergeway_prefers_reduced_motion, (), {
    return (typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches) ? 1 : 0;
});
// clang-format on
}  // namespace
#endif

// A forced run leaves the stored choice unread and unchanged.
MotionPreference::MotionPreference(Engine::IKeyValueStore& store, bool systemDefault, bool forced)
    : _store(store),
      _reduced(forced || (store.HasKey(kStoreKey) ? store.GetInt(kStoreKey, 0) != 0 : systemDefault)) {}

void MotionPreference::SetReduced(bool reduced) {
    // Stored first: a throw here leaves the value and the listeners as they were.
    _store.SetInt(kStoreKey, reduced ? 1 : 0);
    _reduced = reduced;
    Changed.Raise(reduced);
}

bool MotionPreference::SystemPrefersReducedMotion() {
#if defined(__EMSCRIPTEN__)
    return mergeway_prefers_reduced_motion() != 0;
#else
    return false;
#endif
}

}  // namespace Services
