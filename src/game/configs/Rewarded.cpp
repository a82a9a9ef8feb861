/*
 * Builds a bonus pack by moving the theme and levels in; the theme can be replaced later, the
 * levels and hash code cannot.
 */
#include "game/configs/Rewarded.h"

#include <utility>

namespace Configs {

Rewarded::Rewarded(std::shared_ptr<Themes::Theme> theme,
                   std::vector<std::shared_ptr<CoreMechanic::Map::Level>> levels, int32_t hashCode,
                   bool allowMaxValueOverride)
    : _theme(std::move(theme)),
      _levels(std::move(levels)),
      _hashCode(hashCode),
      _allowMaxValueOverride(allowMaxValueOverride) {}

}  // namespace Configs
