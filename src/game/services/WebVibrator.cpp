#include "game/services/WebVibrator.h"

#include <emscripten/emscripten.h>

#include "game/services/VibrationPattern.h"

namespace Services {

void WebVibrator::Rumble(float strength, float) {
    const std::vector<int> pattern = VibrationPattern(StrengthClass(strength));
    // A page the player has not touched yet may refuse: the browser then says so in its console.
    EM_ASM(
        {
            if (navigator.vibrate)
                navigator.vibrate(Array.from(HEAP32.subarray($0 >> 2, ($0 >> 2) + $1)));
        },
        pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace Services
