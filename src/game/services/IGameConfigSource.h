#pragma once
// Where the SDK layer's remote game configuration comes from. The local build reads a file
// (RemoteConfigFile); a network SDK can answer from its own remote configuration instead.

#include "game/services/BrevokGameConfig.h"

namespace Services {

class IGameConfigSource {
public:
    virtual ~IGameConfigSource() = default;

    // The configuration as known now; texts not (yet) available are empty.
    virtual const BrevokGameConfig& GameConfig() const = 0;
};

}  // namespace Services
