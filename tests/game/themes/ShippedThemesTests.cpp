// The themes the game ships: they load, and each has what the board and UI draw with.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/themes/ThemesConfig.h"

using Themes::Theme;
using Themes::ThemesConfig;

namespace {

const std::filesystem::path kThemesDirectory = std::filesystem::path(MERGEWAY_ASSETS_DIR) / "themes";

// Blocks show values 1 ... 13 (2 ... 8192) with a colour of their own before the colours repeat.
constexpr size_t kDistinctValueColours = 13;

// WCAG relative luminance of a colour given as sRGB channels.
double Luminance(Engine::Color color) {
    auto linear = [](float c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

double Contrast(Engine::Color a, Engine::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double Distance(Engine::Color a, Engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class ShippedThemes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _config = new ThemesConfig(ThemesConfig::Load(kThemesDirectory)); }
    static void TearDownTestSuite() {
        delete _config;
        _config = nullptr;
    }

    static ThemesConfig* _config;
};

ThemesConfig* ShippedThemes::_config = nullptr;

}  // namespace

TEST_F(ShippedThemes, ConfigListsTwoOrMoreNamedThemesAndADefaultAmongThem) {
    ASSERT_GE(_config->themes.size(), 2u);
    ASSERT_NE(_config->defaultTheme, nullptr);
    EXPECT_NE(std::find(_config->themes.begin(), _config->themes.end(), _config->defaultTheme),
              _config->themes.end());
    std::set<std::string> names;
    for (const auto& theme : _config->themes)
        names.insert(theme->Name());
    EXPECT_EQ(names.size(), _config->themes.size());
    for (const auto& theme : _config->themes)
        EXPECT_EQ(_config->Find(theme->Name()), theme);
    EXPECT_EQ(_config->Find("No such theme"), nullptr);
}

TEST_F(ShippedThemes, EveryThemeHasWhatTheBoardNeeds) {
    for (const auto& theme : _config->themes) {
        SCOPED_TRACE(theme->Name());
        EXPECT_GE(theme->blockMaterials.size(), kDistinctValueColours);
        EXPECT_TRUE(theme->BlockMesh().has_value());
        EXPECT_TRUE(theme->WallMesh().has_value());
        EXPECT_FALSE(theme->platformMesh.empty());
        EXPECT_FALSE(theme->blockFont.empty());
        EXPECT_FALSE(theme->MergeEffect().empty());
        EXPECT_FALSE(theme->BossPaintStepEffect().empty());
        EXPECT_FALSE(theme->BossPaintCollision().empty());
        EXPECT_FALSE(theme->animator.winEffect.type.empty());
        EXPECT_TRUE(theme->Music().has_value());
        EXPECT_TRUE(theme->MergeSound().has_value());
        EXPECT_TRUE(theme->MathGateSound().has_value());
        EXPECT_TRUE(theme->LockSound().has_value());
        EXPECT_TRUE(theme->PaintSound().has_value());
        EXPECT_TRUE(theme->WinSound().has_value());
        EXPECT_TRUE(theme->LevelChangeSound().has_value());
        EXPECT_TRUE(theme->HasMovementSound());
        EXPECT_FALSE(theme->ui.uiFont.empty());
        EXPECT_FALSE(theme->ui.restartIcon.empty());
        // A tiled platform is faded and scrolled through its material: the properties must be there.
        if (theme->isPlatformMaterialTiled) {
            EXPECT_TRUE(theme->platformMaterial->HasProperty(Theme::TilingOffsetProperty));
            EXPECT_TRUE(theme->platformMaterial->HasProperty(Theme::TileOpacityProperty));
        }
        if (theme->tileAdditionalFloorTexture) {
            EXPECT_FALSE(theme->floorMaterial->GetTexture(Theme::AddTexProperty).empty());
            EXPECT_FALSE(theme->paintableFloorMaterial->GetTexture(Theme::AddTexProperty).empty());
        }
    }
}

TEST_F(ShippedThemes, BlockColoursAreDistinctAndTheirNumbersReadable) {
    for (const auto& theme : _config->themes) {
        SCOPED_TRACE(theme->Name());
        const auto& materials = theme->blockMaterials;
        for (size_t i = 0; i < materials.size(); ++i) {
            const Engine::Color color = materials[i]->MainColor();
            EXPECT_FLOAT_EQ(color.a, 1.0f) << "block material " << i;
            // 3:1 is the legibility floor for large bold text such as block numbers.
            EXPECT_GE(Contrast(color, theme->blockFontColor), 3.0) << "block material " << i;
            for (size_t j = 0; i < kDistinctValueColours && j < i; ++j)
                EXPECT_GE(Distance(color, materials[j]->MainColor()), 0.1)
                    << "block materials " << j << " and " << i << " look alike";
        }
    }
}
