// The themes the game ships: they load, and each has what the board and UI draw with.

#include <algorithm>
#include <array>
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

// Loads the themes the game ships once for the whole suite and checks them as data: names, meshes,
// sounds, textures, effects and colours. The colour helpers turn sRGB channels into linear light
// first; Contrast then judges readability, Distance and DeltaE judge how far apart two colours
// are, and Simulate feeds DeltaE with colours as a dichromat sees them. The tests share one
// ThemesConfig through a static pointer, so it must be loaded before the first test and kept until
// the last. Most checks loop over the themes under a trace, so that a failure names its theme.
const std::filesystem::path kThemesDirectory = std::filesystem::path(MERGEWAY_ASSETS_DIR) / "themes";

// Blocks show values 1 ... 13 (2 ... 8192) with a colour of their own before the colours repeat.
constexpr size_t kDistinctValueColours = 13;

// WCAG relative luminance of a colour given as sRGB channels.
double Luminance(Engine::Color color) {
    // Undoes the sRGB encoding: a straight line near black, a power curve above it. The channel
    // 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214, so a middle grey carries only a fifth
    // of white's light.
    auto linear = [](float c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The three weights add up to 1, so white gives 1, black gives 0 and a grey gives its own
    // linear value. Alpha plays no part.
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

// The order of the arguments does not matter, as the lighter colour is put on top of the fraction.
// The result runs from 1 for equal luminances to 1.05 / 0.05 = 21 for white against black.
double Contrast(Engine::Color a, Engine::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour as seen with a dichromacy (protanopia, deuteranopia, tritanopia): the full-severity
// matrices of Machado, Oliveira and Fernandes (2009) on linear RGB.
enum class Dichromacy { Protanopia, Deuteranopia, Tritanopia };

// Works in three steps: decode the channels to linear light, multiply by the matrix of the given
// kind, clamp and encode again. The result is an ordinary sRGB colour that DeltaE can take, with
// the alpha passed through.
Engine::Color Simulate(Engine::Color color, Dichromacy kind) {
    // The first index is the enumerator's value, so the matrices must stay in the order of
    // Dichromacy. Each row adds up to 1 within rounding, which leaves greys as they are: 0.152286
    // + 1.052583 - 0.204868 is 1.000001.
    static constexpr double kMatrices[3][3][3] = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto encoded = [](double c) {
        // The rows have negative terms and terms above 1, so a product can leave the range. Under
        // protanopia pure blue gives a red of -0.204868, which becomes 0, and pure green gives
        // 1.052583, which becomes 1.
        c = std::clamp(c, 0.0, 1.0);
        return static_cast<float>(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
    };
    const double rgb[3] = {linear(color.r), linear(color.g), linear(color.b)};
    const auto& m = kMatrices[static_cast<int>(kind)];
    float out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = encoded(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2]);
    return {out[0], out[1], out[2], color.a};
}

// CIE 1976 colour difference (CIELAB, D65): about 2.3 is just noticeable side by side.
double DeltaE(Engine::Color a, Engine::Color b) {
    // Takes a colour through linear RGB and XYZ to L, a and b, where plain Euclidean distance is
    // the colour difference.
    auto lab = [](Engine::Color c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        const double r = linear(c.r), g = linear(c.g), bl = linear(c.b);
        // The divisors here and for z are the D65 white point, so white comes out as about 1 in x,
        // y and z: (0.4124 + 0.3576 + 0.1805) / 0.95047. That makes L 100 and a and b nearly 0.
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
        // The cube root is too steep near 0, so a straight line takes over there. For black t is 0
        // and f is 16 / 116, which makes L exactly 116 * 16 / 116 - 16 = 0.
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto la = lab(a), lb = lab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

// Plain distance between the encoded channels, from 0 to the square root of 3, with alpha left
// out. It is a coarse check beside DeltaE: a limit of 0.1 is met by one channel differing by about
// 26 steps of 255.
double Distance(Engine::Color a, Engine::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class ShippedThemes : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the theme files are read a single time and
    // not for each test.
    static void SetUpTestSuite() { _config = new ThemesConfig(ThemesConfig::Load(kThemesDirectory)); }
    static void TearDownTestSuite() {
        delete _config;
        // Cleared so that no stale pointer stays behind when the suite is set up again, as with
        // repeated runs.
        _config = nullptr;
    }

    static ThemesConfig* _config;
};

// A static member that is not inline needs this one definition outside the class.
ThemesConfig* ShippedThemes::_config = nullptr;

}  // namespace

TEST_F(ShippedThemes, ConfigListsTwoOrMoreNamedThemesAndADefaultAmongThem) {
    ASSERT_GE(_config->themes.size(), 2u);
    // An assertion that ends the test here, because the default theme is dereferenced below.
    ASSERT_NE(_config->defaultTheme, nullptr);
    // Compares the pointers and not the names: the default must be the very object in the list.
    EXPECT_NE(std::find(_config->themes.begin(), _config->themes.end(), _config->defaultTheme),
              _config->themes.end());
    // The two main themes: the light default and a dark one.
    ASSERT_NE(_config->darkTheme, nullptr);
    EXPECT_EQ(_config->defaultTheme->Name(), "Sunrise");
    EXPECT_EQ(_config->darkTheme->Name(), "Nebula");
    // A set keeps one of each name, so its size equals the number of themes only when no two share
    // a name. Lookup by name depends on that.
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
        // With fewer materials than this, two of the values that should have their own colour
        // would have to share one.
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
            // Both the plain and the paintable floor must name the second texture, since a theme
            // that tiles it does so on both.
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
            // Contrast and Distance ignore alpha, so their results hold only for a colour that is
            // fully opaque.
            EXPECT_FLOAT_EQ(color.a, 1.0f) << "block material " << i;
            // 4.5:1, the contrast asked of ordinary text, whatever the block's size on screen.
            EXPECT_GE(Contrast(color, theme->blockFontColor), 4.5) << "block material " << i;
            // Compares a material with those before it, so each pair is looked at once. From index
            // 13 on the loop does not run at all: such materials may repeat a colour, but they
            // still have to pass the contrast check above.
            for (size_t j = 0; i < kDistinctValueColours && j < i; ++j)
                EXPECT_GE(Distance(color, materials[j]->MainColor()), 0.1)
                    << "block materials " << j << " and " << i << " look alike";
        }
    }
}

// Neighbouring values (a 4 beside the 8 it merges into) must not look alike to players with a
// dichromacy either: their colours differ by at least 8 (CIE 1976) as such a player sees them.
TEST_F(ShippedThemes, NeighbouringValuesStayApartUnderEachColourVisionDeficiency) {
    constexpr double kApart = 8.0;
    const std::pair<Dichromacy, const char*> kinds[] = {{Dichromacy::Protanopia, "protanopia"},
                                                        {Dichromacy::Deuteranopia, "deuteranopia"},
                                                        {Dichromacy::Tritanopia, "tritanopia"}};
    for (const auto& theme : _config->themes) {
        SCOPED_TRACE(theme->Name());
        const auto& materials = theme->blockMaterials;
        // Starts at 1 because each step compares i - 1 with i, and stops at 13 or at the end of a
        // shorter list. The last pair is 11 and 12; beyond it colours may repeat.
        for (size_t i = 1; i < materials.size() && i < kDistinctValueColours; ++i) {
            const Engine::Color a = materials[i - 1]->MainColor(), b = materials[i]->MainColor();
            // Ordinary vision is checked with the same limit before the three simulated ones.
            EXPECT_GE(DeltaE(a, b), kApart) << "blocks " << i - 1 << " and " << i;
            for (const auto& [kind, name] : kinds)
                EXPECT_GE(DeltaE(Simulate(a, kind), Simulate(b, kind)), kApart)
                    << "blocks " << i - 1 << " and " << i << " under " << name;
        }
    }
    // The simulation itself: pure red and green, far apart for most, nearly meet for a protanope.
    const Engine::Color red{1, 0, 0, 1}, green{0, 0.6f, 0, 1};
    EXPECT_GT(DeltaE(red, green), 80);
    // Guards the helper the test rests on. If Simulate returned its input unchanged, both sides
    // would hold the same difference and the comparison with a third of it would fail.
    EXPECT_LT(DeltaE(Simulate(red, Dichromacy::Protanopia), Simulate(green, Dichromacy::Protanopia)),
              DeltaE(red, green) / 3);
}

namespace {

// The colour a material shows: its main colour times its texture's average.
Engine::Color Shown(const Engine::Material& material, Engine::TextureLibrary& textures) {
    Engine::Color color = material.MainColor();
    if (const std::string name = material.MainTexture(); !name.empty()) {
        const Engine::TextureLibrary::Entry* entry = textures.Find(name);
        // A name the library does not know leaves the main colour as the answer. The missing
        // texture itself is reported by NameOnlyTexturesThatExist.
        if (entry == nullptr)
            return color;
        const Engine::Image& image = *entry->image;
        // Sums the encoded channel values over every texel. A texture half black and half white
        // averages 0.5, so a main colour channel of 0.8 is shown as 0.4.
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Engine::Color texel = image.GetPixel(x, y);
                r += texel.r, g += texel.g, b += texel.b;
            }
        // The cast comes before the multiplication, so the product is formed in double and cannot
        // overflow an int.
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
    // Must come before the lookups below, which search only what has been registered in this
    // library.
    Themes::ThemeTextures::Register(textures);
    for (const auto& theme : _config->themes) {
        SCOPED_TRACE(theme->Name());
        for (const auto* material : {theme->platformMaterial.get(), theme->floorMaterial.get(),
                                     theme->paintableFloorMaterial.get()}) {
            // An empty name means that the material uses no such texture, which is allowed.
            for (const std::string& texture :
                 {material->MainTexture(), material->GetTexture(Theme::AddTexProperty)})
                EXPECT_TRUE(texture.empty() || textures.Find(texture) != nullptr) << texture;
        }
        for (const auto& effect : theme->animator.themeEffects) {
            // Both lookups have a default, so an effect without a material, or a material without
            // a texture, ends up as an empty name and passes.
            const std::string texture =
                effect.parameters.value("material", nlohmann::json::object()).value("texture", "");
            EXPECT_TRUE(texture.empty() || textures.Find(texture) != nullptr) << texture;
        }
    }
}

TEST_F(ShippedThemes, EveryAnimationKindIsUsedAndEveryPackPlaysAwayFromTheMainTheme) {
    std::map<std::string, int> kinds;
    for (const auto& theme : _config->themes) {
        // Building an animator parses the theme's records, and a bad record throws, so this loop
        // also proves that each shipped theme can be animated.
        const Themes::ThemeAnimator animator(*theme);
        kinds[theme->animator.winEffect.type]++;
        if (theme->animator.themeChangeAnimation)
            kinds[theme->animator.themeChangeAnimation->type]++;
        for (const auto& effect : theme->animator.themeEffects)
            kinds[effect.type]++;
    }
    // Indexing the map adds a missing kind with a count of 0, so an unused kind shows up as a
    // failed expectation with its name.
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
        // A pack without a theme entry makes at() throw, and one naming an unknown theme ends the
        // test here.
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
