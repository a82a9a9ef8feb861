#pragma once
// The suffix a store gives the copy it sets aside of damaged data: ".corrupt-" and the local time to
// the second (".corrupt-20261224-125301"), so copies sort by when they were made and none overwrites
// an earlier one from another day.

#include <string>

namespace Engine {

std::string DamagedCopySuffix();

}  // namespace Engine
