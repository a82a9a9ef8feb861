/*
 * Remembers the keys already reported, so each key is logged once per object, even if a later read
 * asks for a different kind.
 */
#include "engine/store/KindMismatchWarnings.h"

#include "engine/core/Log.h"

namespace Engine {

void KindMismatchWarnings::Report(std::string_view key, std::string_view requestedKind) {
    if (_warnedKeys.find(key) != _warnedKeys.end())
        return;
    _warnedKeys.emplace(key);
    Log::Warning(_storeName + ": key '" + std::string(key) + "' was read as " + std::string(requestedKind) +
                 " but holds another kind; returning the default");
}

}  // namespace Engine
