// The theme's derived properties: random picks from its lists, and the reset of its shared materials.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include "game/themes/Theme.h"

using Engine::Random;
using Engine::RandomState;
using Engine::Vector2;
using Engine::Vector4;
using Themes::Theme;

namespace {

// Both the shared presentation generator and the reference one start from this state, so their
// draws can be compared one by one and the run repeats exactly.
const RandomState kState{-84652898, 1108502381, 626203079, 1209481446};

}  // namespace

// A new theme's lists are empty, and a pick from an empty list must give nullopt instead of
// drawing an index. HasMovementSound follows its list, so it turns true once one name is added.
TEST(Theme, PicksFromEmptyListsGiveNone) {
    Theme theme;
    EXPECT_EQ(theme.BlockMesh(), std::nullopt);
    EXPECT_EQ(theme.WallMesh(), std::nullopt);
    EXPECT_EQ(theme.MergeSound(), std::nullopt);
    EXPECT_EQ(theme.MathGateSound(), std::nullopt);
    EXPECT_EQ(theme.LockSound(), std::nullopt);
    EXPECT_EQ(theme.PaintSound(), std::nullopt);
    EXPECT_EQ(theme.WinSound(), std::nullopt);
    EXPECT_EQ(theme.LevelChangeSound(), std::nullopt);
    EXPECT_EQ(theme.MovementSound(), std::nullopt);
    EXPECT_FALSE(theme.HasMovementSound());
    theme.sounds.movementSounds = {"slide"};
    EXPECT_TRUE(theme.HasMovementSound());
}

// Picks decorate: they draw from the presentation generator and leave the one the rules draw from alone.
TEST(Theme, PicksDrawTheIndexFromThePresentationGenerator) {
    Theme theme;
    theme.sounds.mergeSounds = {"pop-a", "pop-b", "pop-c"};
    theme.blockMeshes = {"roundedBox", "roundedBoxBevelled"};

    // Both generators are shared by the whole process: the first state is kept to compare at the
    // end, the second to put back.
    const RandomState rules = Random::Global().State();
    const RandomState presentation = Random::Presentation().State();
    Random::Presentation().SetState(kState);
    Random reference(kState);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        const std::optional<std::string> sound = theme.MergeSound();
        // The reference has to draw in the theme's order and with its bounds: Range(0, 3) for the
        // sound, then Range(0, 2) for the mesh. One extra or missing draw in a pick would shift
        // the later comparisons. Equality with a list element also proves that the optional holds
        // a value before it is dereferenced below.
        ASSERT_EQ(sound, theme.sounds.mergeSounds[static_cast<size_t>(reference.Range(0, 3))]);
        ++seen[*sound];
        const std::optional<std::string> mesh = theme.BlockMesh();
        ASSERT_EQ(mesh, theme.blockMeshes[static_cast<size_t>(reference.Range(0, 2))]);
    }
    // Every element comes up, roughly evenly.
    ASSERT_EQ(seen.size(), 3u);
    // 300 picks over three names average 100 each, so a floor of 60 allows for uneven luck but not
    // for a skewed pick.
    for (const auto& [sound, count] : seen)
        EXPECT_GT(count, 60) << sound;
    EXPECT_EQ(Random::Global().State(), rules);
    Random::Presentation().SetState(presentation);
}

TEST(Theme, ResetMaterialsUndoesRunTimeWritesAsTheFlagsSay) {
    struct Case {
        bool tiled;
        bool additionalTexture;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "tiled " << c.tiled << ", additional texture " << c.additionalTexture);
        Theme theme;
        theme.isPlatformMaterialTiled = c.tiled;
        theme.tileAdditionalFloorTexture = c.additionalTexture;
        // What the game writes while it runs: scrolled and faded platform, floors scaled to the board.
        const Vector4 scrolled{0.3f, 0.7f, 1, 2};
        // These values differ from what the reset writes (zeros and 1), so a skipped reset cannot
        // look like a done one.
        theme.platformMaterial->SetVector(Theme::TilingOffsetProperty, scrolled);
        theme.platformMaterial->SetFloat(Theme::TileOpacityProperty, 0.25f);
        for (auto* floor : {theme.floorMaterial.get(), theme.paintableFloorMaterial.get()}) {
            floor->SetMainTextureScale({5, 7});
            floor->SetTextureScale(Theme::AddTexProperty, {5, 7});
        }

        theme.ResetMaterials();

        EXPECT_EQ(theme.platformMaterial->GetVector(Theme::TilingOffsetProperty),
                  (c.tiled ? Vector4{0, 0, 0, 0} : scrolled));
        EXPECT_FLOAT_EQ(theme.platformMaterial->GetFloat(Theme::TileOpacityProperty), c.tiled ? 1.0f : 0.25f);
        for (auto* floor : {theme.floorMaterial.get(), theme.paintableFloorMaterial.get()}) {
            // The main texture's scale goes back to 1 whatever the flags say; the additional
            // texture's does so only under its own flag and otherwise keeps {5, 7}.
            EXPECT_EQ(floor->MainTextureScale(), (Vector2{1, 1}));
            EXPECT_EQ(floor->GetTextureScale(Theme::AddTexProperty),
                      (c.additionalTexture ? Vector2{1, 1} : Vector2{5, 7}));
        }
    }
}

// Nothing is written before the reset here, so a property found afterwards could only come from
// the reset itself. Without the flags it must skip the write, not write a default value.
TEST(Theme, ResetMaterialsLeavesAnUntiledPlatformWithoutTilingProperties) {
    Theme theme;
    theme.ResetMaterials();
    EXPECT_FALSE(theme.platformMaterial->HasProperty(Theme::TilingOffsetProperty));
    EXPECT_FALSE(theme.platformMaterial->HasProperty(Theme::TileOpacityProperty));
    EXPECT_FALSE(theme.floorMaterial->HasProperty(Theme::AddTexProperty));
}
