#pragma once
// One bonus pack: levels played in order in a theme of their own. A replayed pack may be given a theme
// with a value cap when allowMaxValueOverride is set.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/map/Level.h"
#include "game/core/map/LevelBase.h"
#include "game/themes/Theme.h"

namespace Configs {

class Rewarded : public CoreMechanic::Map::LevelBase {
public:
    Rewarded() = default;
    Rewarded(std::shared_ptr<Themes::Theme> theme,
             std::vector<std::shared_ptr<CoreMechanic::Map::Level>> levels, int32_t hashCode,
             bool allowMaxValueOverride);

    const std::vector<std::shared_ptr<CoreMechanic::Map::Level>>& Levels() const { return _levels; }
    const std::shared_ptr<Themes::Theme>& Theme() const { return _theme; }
    void SetTheme(std::shared_ptr<Themes::Theme> theme) { _theme = std::move(theme); }
    int32_t HashCode() const override { return _hashCode; }
    bool AllowMaxValueOverride() const { return _allowMaxValueOverride; }

private:
    std::shared_ptr<Themes::Theme> _theme;
    std::vector<std::shared_ptr<CoreMechanic::Map::Level>> _levels;
    int32_t _hashCode = 0;
    bool _allowMaxValueOverride = false;
};

}  // namespace Configs
