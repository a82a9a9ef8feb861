/*
 * Steps the frame loop on demand with one fixed time step; StepFrames and RunUntil both go through
 * StepFrame, so a quit request stops them too.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

HeadlessPlatform::HeadlessPlatform(float fixedStepSeconds, Vector2Int screenSize)
    : _fixedStep(fixedStepSeconds), _screenSize(screenSize) {
    // The isfinite test is needed for NaN, which the comparison with 0 lets through.
    if (!std::isfinite(fixedStepSeconds) || fixedStepSeconds <= 0) {
        throw std::invalid_argument("the headless time step must be a positive, finite number of seconds");
    }
}

bool HeadlessPlatform::StepFrame() {
    if (_quitRequested)
        return false;
    _loop.RunFrame(_fixedStep);
    return true;
}

int HeadlessPlatform::StepFrames(int count) {
    if (count < 0)
        throw std::invalid_argument("StepFrames needs a count of 0 or more");
    int ran = 0;
    while (ran < count && StepFrame())
        ++ran;
    return ran;
}

bool HeadlessPlatform::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    if (!predicate)
        throw std::invalid_argument("RunUntil needs a predicate");
    if (maxFrames < 0)
        throw std::invalid_argument("RunUntil needs a frame limit of 0 or more");
    if (predicate())
        return true;
    // The predicate runs up to maxFrames + 1 times, once even for 0 frames; a frame that both
    // requests quitting and fulfils the predicate still counts as success.
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (!StepFrame())
            return false;
        if (predicate())
            return true;
    }
    return false;
}

}  // namespace Engine
