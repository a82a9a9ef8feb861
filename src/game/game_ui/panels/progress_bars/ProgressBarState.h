#pragma once
// Where the maze's journey stands between runs, kept under "ProgressBar_State" as
// {"GeneratorState":{"s0":..,"s1":..,"s2":..,"s3":..},"CurrentPosition":{"x":..,"y":..}}: the player's
// node and the generator state recorded at the node before it, from which the path goes on.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/core/Vector2Int.h"
#include "engine/store/IKeyValueStore.h"

namespace GameUI::Panels {

struct ProgressBarState {
    static constexpr std::string_view ProgressBarStateKey = "ProgressBar_State";

    Engine::RandomState GeneratorState;
    Engine::Vector2Int CurrentPosition;

    bool operator==(const ProgressBarState&) const = default;

    std::string ToJson() const;
    // Nullopt for a text that is not such an object (members missing, of the wrong kind, or words and
    // coordinates beyond 32 bits).
    static std::optional<ProgressBarState> FromJson(std::string_view text);

    // The stored state; nullopt when none is stored, and when the stored text is damaged (a warning
    // quotes it; nothing is written, so the next save replaces it and no other key is touched).
    static std::optional<ProgressBarState> Read(Engine::IKeyValueStore& store);
    void Write(Engine::IKeyValueStore& store) const;
};

}  // namespace GameUI::Panels
