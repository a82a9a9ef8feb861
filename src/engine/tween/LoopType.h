#pragma once
// How a looping tween or sequence starts its next loop.

namespace Engine {

enum class LoopType {
    Restart,      // back to the start values
    Yoyo,         // play backwards, then forwards again
    Incremental,  // continue from the end: each loop adds the change once more
};

}  // namespace Engine
