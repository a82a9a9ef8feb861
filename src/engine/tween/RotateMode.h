#pragma once
// How a rotation tween gets from its start to its end angles.

namespace Engine {

enum class RotateMode {
    Shortest,      // the shortest arc between the two orientations (350 to 10 degrees turns 20 degrees)
    FullRotation,  // each Euler angle runs literally from start to end (-360 on z spins a full turn)
};

}  // namespace Engine
