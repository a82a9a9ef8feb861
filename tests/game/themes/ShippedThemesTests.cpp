// The themes the game ships: they load, and each has what the board and UI draw with.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/TextureLibrary.h"

#include "game/themes/ThemeAnimator.h"
#include "game/themes/ThemeTextures.h"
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

namespace {

// The colour a material shows: its main colour times its texture's average.
Engine::Color Shown(const Engine::Material& material, Engine::TextureLibrary& textures) {
    Engine::Color color = material.MainColor();
    if (const std::string name = material.MainTexture(); !name.empty()) {
        const Engine::TextureLibrary::Entry* entry = textures.Find(name);
        if (entry == nullptr)
            return color;
        const Engine::Image& image = *entry->image;
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Engine::Color texel = image.GetPixel(x, y);
                r += texel.r, g += texel.g, b += texel.b;
            }
        const double count = static_cast<double>(image.Width()) * image.Height();
        color =
            Engine::Color(color.r * static_cast<float>(r / count), color.g * static_cast<float>(g / count),
                          color.b * static_cast<float>(b / count));
    }
    return color;
}

}  // namespace

// The templates, sprites, fonts, clips and effects the themes name are checked with every other name
// the game gives (Installers::AssetReferences, tests/game/content); textures are drawn by the game.
TEST_F(ShippedThemes, NameOnlyTexturesThatExist) {
    Engine::TextureLibrary textures;
    Themes::ThemeTextures::Register(textures);
    for (const auto& theme : _config->themes) {
        SCOPED_TRACE(theme->Name());
        for (const auto* material : {theme->platformMaterial.get(), theme->floorMaterial.get(),
                                     theme->paintableFloorMaterial.get()}) {
            for (const std::string& texture :
                 {material->MainTexture(), material->GetTexture(Theme::AddTexProperty)})
                EXPECT_TRUE(texture.empty() || textures.Find(texture) != nullptr) << texture;
        }
        for (const auto& effect : theme->animator.themeEffects) {
            const std::string texture =
                effect.parameters.value("material", nlohmann::json::object()).value("texture", "");
            EXPECT_TRUE(texture.empty() || textures.Find(texture) != nullptr) << texture;
        }
    }
}

TEST_F(ShippedThemes, EveryAnimationKindIsUsedAndEveryPackPlaysAwayFromTheMainTheme) {
    std::map<std::string, int> kinds;
    for (const auto& theme : _config->themes) {
        const Themes::ThemeAnimator animator(*theme);
        kinds[theme->animator.winEffect.type]++;
        if (theme->animator.themeChangeAnimation)
            kinds[theme->animator.themeChangeAnimation->type]++;
        for (const auto& effect : theme->animator.themeEffects)
            kinds[effect.type]++;
    }
    for (const char* kind : {"DefaultWinEffect", "GrassWinEffect", "FadeTextureAnimation",
                             "GalaxyThemeBlinkEffect", "GoldThemeShineEffect", "PaperOutlinesEffect",
                             "ScrollTiledTexture", "FullscreenUIImageEffect", "FullscreenUIParticlesEffect"})
        EXPECT_GT(kinds[kind], 0) << kind;

    for (const auto& pack : std::filesystem::directory_iterator(kThemesDirectory.parent_path() / "packs")) {
        if (pack.path().extension() != ".json")
            continue;
        std::ifstream file(pack.path());
        const nlohmann::json json = nlohmann::json::parse(file);
        SCOPED_TRACE(pack.path().filename().string());
        ASSERT_NE(_config->Find(json.at("theme").get<std::string>()), nullptr);
        EXPECT_NE(json.at("theme").get<std::string>(), _config->defaultTheme->Name());
    }
}

TEST_F(ShippedThemes, ObstaclesStandOutAgainstTheFloor) {
    Engine::TextureLibrary textures;
    Themes::ThemeTextures::Register(textures);
    for (const auto& theme : _config->themes) {
        SCOPED_TRACE(theme->Name());
        ASSERT_NE(theme->obstacleMaterial, nullptr);
        // Keys, locks, magnets, gates and their numbers: 3:1 against the floor they lie on.
        EXPECT_GE(Contrast(theme->obstacleMaterial->MainColor(), Shown(*theme->floorMaterial, textures)),
                  3.0);
    }
}
