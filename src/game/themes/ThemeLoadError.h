#pragma once
// The error a theme file raises when it cannot be read or built; see Tools::AssetLoadError.

#include "game/tools/AssetLoadError.h"

namespace Themes {

class ThemeLoadError : public Tools::AssetLoadError {
public:
    using AssetLoadError::AssetLoadError;
};

}  // namespace Themes
