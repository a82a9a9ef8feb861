#pragma once
// The error a UI file (a UI template, the templates configuration) raises when it cannot be read or
// built; see Tools::AssetLoadError.

#include "game/tools/AssetLoadError.h"

namespace GameUI {

class UILoadError : public Tools::AssetLoadError {
public:
    using AssetLoadError::AssetLoadError;
};

}  // namespace GameUI
