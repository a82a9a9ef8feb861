#pragma once
// Boss feedback for runs without a boss panel (the simulator, tests): remembers every value reported.

#include <vector>

#include "game/core/rules/IBossFeedback.h"

namespace CoreMechanic {

class RecordingBossFeedback : public IBossFeedback {
public:
    void BossFeedback(int feedback) override { _values.push_back(feedback); }

    const std::vector<int>& Values() const { return _values; }
    void Clear() { _values.clear(); }

private:
    std::vector<int> _values;
};

}  // namespace CoreMechanic
