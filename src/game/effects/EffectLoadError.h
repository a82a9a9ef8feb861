#pragma once
// The error an effect description raises when it cannot be read or built; see Tools::AssetLoadError.

#include "game/tools/AssetLoadError.h"

namespace Effects {

class EffectLoadError : public Tools::AssetLoadError {
public:
    using AssetLoadError::AssetLoadError;
};

}  // namespace Effects
