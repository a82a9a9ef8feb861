/*
 * Picks mesh names at random and puts the theme's shared materials back to fixed neutral values.
 */
#include "game/themes/Theme.h"

#include "game/themes/RandomPick.h"

namespace Themes {

std::optional<std::string> Theme::BlockMesh() const {
    return RandomPick(blockMeshes);
}

std::optional<std::string> Theme::WallMesh() const {
    return RandomPick(wallMeshes);
}

// Const because only the materials behind the pointers change. The values written are constants,
// not what the theme file held.
void Theme::ResetMaterials() const {
    if (isPlatformMaterialTiled) {
        platformMaterial->SetVector(TilingOffsetProperty, {0, 0, 0, 0});
        platformMaterial->SetFloat(TileOpacityProperty, 1.0f);
    }
    floorMaterial->SetMainTextureScale({1, 1});
    paintableFloorMaterial->SetMainTextureScale({1, 1});
    if (tileAdditionalFloorTexture) {
        floorMaterial->SetTextureScale(AddTexProperty, {1, 1});
        paintableFloorMaterial->SetTextureScale(AddTexProperty, {1, 1});
    }
}

}  // namespace Themes
