#pragma once
// How block labels show a block's value v: v itself, or 2 to the power v.

#include <cstdint>

namespace Services {

enum class NumbersDisplayType : int32_t {
    Default = 0,
    Like2048 = 1,
};

}  // namespace Services
