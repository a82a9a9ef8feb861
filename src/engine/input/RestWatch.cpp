/*
 * Sums the time of frames without input and resets the sum on active ones; AtRest() compares it
 * with the settle time.
 */
#include "engine/input/RestWatch.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/Input.h"

namespace Engine {

void RestWatch::Construct(const Input& input, float settleSeconds) {
    if (!(settleSeconds > 0) || !std::isfinite(settleSeconds))
        throw std::invalid_argument("RestWatch: the settle time must be a positive number of seconds");
    _input = &input;
    _settleSeconds = settleSeconds;
    _quietSeconds = 0;
}

void RestWatch::Update(float deltaTime) {
    // Once at rest, the sum stops growing until input or Wake() clears it.
    if (_input != nullptr && _input->ActiveThisFrame())
        _quietSeconds = 0;
    else if (!AtRest())
        _quietSeconds += deltaTime;
}

}  // namespace Engine
