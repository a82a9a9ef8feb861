#pragma once
// Where the merge-target rules report the highest block value built so far in a boss stage; the UI
// manager passes it on to the boss panel, when one is shown.

namespace CoreMechanic {

class IBossFeedback {
public:
    virtual ~IBossFeedback() = default;

    virtual void BossFeedback(int feedback) = 0;
};

}  // namespace CoreMechanic
