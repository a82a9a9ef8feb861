/*
 * Builds the whole document in memory from a snapshot and the caller's win flag, touching neither.
 */
#include "game/core/helpers/BoardJson.h"

#include <string>

#include "game/core/board/EntityTypes.h"

namespace CoreMechanic {

nlohmann::ordered_json BoardJson(const BoardSnapshot& board, bool won) {
    // Starting as an explicit array makes a board without entities print [] instead of null.
    nlohmann::ordered_json entities = nlohmann::ordered_json::array();
    for (const Map::EntityDescription& piece : board.entities) {
        nlohmann::ordered_json item;
        item["type"] = std::string(Entities::ToString(piece.type));
        item["position"] = nlohmann::ordered_json::array({piece.position.x, piece.position.y});
        item["value"] = piece.extraValue;
        entities.push_back(item);
    }
    // Keys print in insertion order, so reordering these assignments changes the output text.
    nlohmann::ordered_json output;
    output["size"] = nlohmann::ordered_json::array({board.size.x, board.size.y});
    output["entities"] = entities;
    output["won"] = won;
    return output;
}

}  // namespace CoreMechanic
