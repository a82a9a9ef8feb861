// Reading theme files and themes.json: what is required, what may be left out, and errors that name
// the file and the member at fault.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include "game/themes/ThemeLoadError.h"
#include "game/themes/ThemeLoader.h"

using nlohmann::json;
using Themes::Theme;
using Themes::ThemeLoader;
using Themes::ThemeLoadError;

namespace {

// MERGEWAY_ASSETS_DIR is a macro that has to expand to a string when this is compiled. The tests
// then work on the shipped theme files, so editing nebula.json can change their results.
const std::filesystem::path kThemesDirectory = std::filesystem::path(MERGEWAY_ASSETS_DIR) / "themes";

json ReadJson(const std::filesystem::path& file) {
    // The open is not checked: a stream that failed to open gives the parser empty input, and
    // json::parse throws, which fails the calling test.
    std::ifstream stream(file);
    return json::parse(stream);
}

// A complete theme to take members out of: the shipped tiled one, so every optional part is present.
json CompleteTheme() {
    // Parsed from disk again on each call, so a case can damage its copy without affecting the
    // next one.
    return ReadJson(kThemesDirectory / "nebula.json");
}

// Splits the pointer into parent and last key: "/blockMaterials/2/color" becomes the object at
// "/blockMaterials/2" and the key "color", while "/name" has the root as its parent. The last key
// must belong to an object, since erasing by string key throws on an array. A key that is already
// absent is left alone without an error.
void Erase(json& root, const std::string& pointer) {
    json::json_pointer at(pointer);
    root[at.parent_pointer()].erase(at.back());
}

// Expects loading the text to fail naming "fixture.json" and exactly this member.
void ExpectError(const json& theme, const std::string& member) {
    try {
        ThemeLoader::FromJson(theme, "fixture.json");
        // Reached only when loading did not throw. The failure is non-fatal, so a caller's loop
        // goes on to its next row.
        ADD_FAILURE() << "loaded although '" << member << "' is at fault";
    } catch (const ThemeLoadError& error) {
        EXPECT_EQ(error.File(), "fixture.json");
        EXPECT_EQ(error.Member(), member);
        const std::string message = error.what();
        EXPECT_NE(message.find("fixture.json"), std::string::npos) << message;
        // The quotes are part of the search, so a message about 'ui.mazeMaterial' does not pass
        // for the member 'ui'.
        EXPECT_NE(message.find("'" + member + "'"), std::string::npos) << message;
    }
}

// Owns one uniquely named directory for the lifetime of the object and deletes it with everything
// inside, so paths from Path and Write are valid only while the object lives.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mergeway-themes-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and pattern holds
        // the real name only after the call succeeds. If it fails, the constructor throws and the
        // destructor does not run, so nothing is removed.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        _path = pattern;
    }
    ~TempDirectory() { std::filesystem::remove_all(_path); }

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned. Writing the same name again replaces the content.
        std::ofstream(_path / name) << text;
        return _path / name;
    }

private:
    std::filesystem::path _path;
};

}  // namespace

TEST(ThemeLoader, MissingRequiredMemberIsNamedWithItsFile) {
    // Each row pairs the JSON pointer to remove with the name the error must carry: slashes become
    // dots and array positions become [n]. The indexed rows need nebula.json to have at least
    // three block materials and one theme effect. An effect's type is required once the entry
    // exists, although the themeEffects list itself may be left out.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/name", "name"},
        {"/blockMeshes", "blockMeshes"},
        {"/wallMeshes", "wallMeshes"},
        {"/platformMesh", "platformMesh"},
        {"/blockMaterials", "blockMaterials"},
        {"/blockMaterials/2/color", "blockMaterials[2].color"},
        {"/blockMaterials/0/shader", "blockMaterials[0].shader"},
        {"/platformMaterial", "platformMaterial"},
        {"/floorMaterial", "floorMaterial"},
        {"/paintableFloorMaterial", "paintableFloorMaterial"},
        {"/blockFont", "blockFont"},
        {"/blockFontColor", "blockFontColor"},
        {"/ui", "ui"},
        {"/ui/mazeMaterial", "ui.mazeMaterial"},
        {"/ui/uiMazeColor", "ui.uiMazeColor"},
        {"/ui/restartIcon", "ui.restartIcon"},
        {"/sounds", "sounds"},
        {"/animator", "animator"},
        {"/animator/winEffect", "animator.winEffect"},
        {"/animator/themeEffects/0/type", "animator.themeEffects[0].type"},
        {"/effects", "effects"},
        {"/effects/mergeEffect", "effects.mergeEffect"},
        {"/effects/bossPaintStep", "effects.bossPaintStep"},
        {"/effects/bossPaintCollision", "effects.bossPaintCollision"},
    };
    for (const auto& [pointer, member] : cases) {
        SCOPED_TRACE(pointer);
        json theme = CompleteTheme();
        Erase(theme, pointer);
        ExpectError(theme, member);
    }
}

TEST(ThemeLoader, InvalidMemberIsNamedWithItsFile) {
    struct Case {
        std::string pointer;
        // Kept as json so that a row can hold a value of the wrong type as easily as one out of
        // range.
        json value;
        std::string member;
    };
    // Some rows sit just past a limit: 4294967296 is 2^32 and does not fit 32 bits, 1e300 is a
    // valid double but exceeds the largest float (about 3.4e38), and "#12345" has five digits. A
    // vector that is too short is reported under its own name, whereas a bad element adds its
    // index, as in scale[1].
    const std::vector<Case> cases = {
        {"/name", "", "name"},
        {"/maxValueOverride", 0, "maxValueOverride"},
        {"/maxValueOverride", -2, "maxValueOverride"},
        {"/maxValueOverride", 1.5, "maxValueOverride"},
        {"/maxValueOverride", 4294967296LL, "maxValueOverride"},
        {"/blockMeshes", json::array(), "blockMeshes"},
        {"/blockMaterials", json::array(), "blockMaterials"},
        {"/blockMaterials", json::object(), "blockMaterials"},
        {"/blockMaterials/1/color", "red", "blockMaterials[1].color"},
        {"/blockMaterials/1/color", "#12345", "blockMaterials[1].color"},
        {"/blockFontColor", 16777215, "blockFontColor"},
        {"/isPlatformMaterialTiled", "yes", "isPlatformMaterialTiled"},
        {"/platformMaterial/vectors/_TilingOffset", json::array({0, 0}),
         "platformMaterial.vectors._TilingOffset"},
        {"/platformMaterial/floats/_TileOpacity", "full", "platformMaterial.floats._TileOpacity"},
        {"/platformMaterial/floats/_TileOpacity", 1e300, "platformMaterial.floats._TileOpacity"},
        {"/floorMaterial/textures/_AddTex/scale", json::array({1, "x"}),
         "floorMaterial.textures._AddTex.scale[1]"},
        {"/ui", json::array(), "ui"},
        {"/sounds/mergeSounds", "merge_pop", "sounds.mergeSounds"},
        {"/sounds/mergeSounds/0", 3, "sounds.mergeSounds[0]"},
        {"/animator/themeEffects", json::object(), "animator.themeEffects"},
    };
    for (const Case& c : cases) {
        // The value is part of the trace because several rows share a pointer, such as the four
        // for /maxValueOverride.
        SCOPED_TRACE(c.pointer + " = " + c.value.dump());
        json theme = CompleteTheme();
        // Assigning through a pointer replaces an existing value or adds a missing key, so a row
        // for an optional member works whether or not the shipped theme sets it.
        theme[json::json_pointer(c.pointer)] = c.value;
        ExpectError(theme, c.member);
    }
}

TEST(ThemeLoader, OptionalMembersMayBeLeftOut) {
    json text = CompleteTheme();
    // All are removed before a single load, so the checks below see the defaults together.
    for (const char* pointer :
         {"/maxValueOverride", "/isPlatformMaterialTiled", "/tileAdditionalFloorTexture", "/blockSprites",
          "/preview", "/ui/effects", "/ui/uiColoredMazeOverride", "/sounds/outputGroup", "/sounds/music",
          "/sounds/mergeSounds", "/sounds/movementSounds", "/animator/themeChangeAnimation",
          "/animator/themeEffects", "/effects/moveTrail"})
        Erase(text, pointer);

    std::shared_ptr<Theme> theme = ThemeLoader::FromJson(text, "fixture.json");
    // -1 stands for "no override" here; 0 and -2 are rejected when written in a file.
    EXPECT_EQ(theme->maxValueOverride, -1);
    EXPECT_FALSE(theme->isPlatformMaterialTiled);
    EXPECT_FALSE(theme->ui.HasColoredMazeOverride());
    EXPECT_EQ(theme->AudioOutputGroup(), std::nullopt);
    EXPECT_EQ(theme->Music(), std::nullopt);
    EXPECT_EQ(theme->MergeSound(), std::nullopt);
    EXPECT_FALSE(theme->HasMovementSound());
    EXPECT_EQ(theme->MovementSound(), std::nullopt);
    EXPECT_FALSE(theme->animator.themeChangeAnimation.has_value());
    EXPECT_TRUE(theme->animator.themeEffects.empty());
    EXPECT_TRUE(theme->effects.moveTrail.empty());
    // What is present still reads as authored.
    EXPECT_TRUE(theme->LockSound().has_value());
    // The expected value comes from a fresh copy of the theme; get returns its own string, so it
    // does not depend on the temporary json.
    EXPECT_EQ(theme->MergeEffect(), CompleteTheme()["effects"]["mergeEffect"].get<std::string>());
}

TEST(ThemeLoader, ReadsMaterialsAndAnimationAssetsAsAuthored) {
    json text = CompleteTheme();
    // A braced list becomes an object when each element is a pair starting with a string, so
    // {{"_Rim", "#FF0000"}} is an object while {2, 3} stays an array.
    text["floorMaterial"] = {
        {"shader", "floor"},
        {"color", "#10203040"},
        {"texture", "tiles"},
        {"textureScale", {2, 3}},
        {"textureOffset", {0.5, 0.25}},
        {"colors", {{"_Rim", "#FF0000"}}},
        {"floats", {{"_Gloss", 0.75}}},
        {"vectors", {{"_Wind", {1, 2, 3, 4}}}},
        {"textures", {{"_Detail", {{"texture", "noise"}, {"scale", {4, 4}}, {"offset", {1, 0}}}}}},
    };
    text["tileAdditionalFloorTexture"] = false;

    std::shared_ptr<Theme> theme = ThemeLoader::FromJson(text, "fixture.json");
    const Engine::Material& floor = *theme->floorMaterial;
    EXPECT_EQ(floor.Shader(), "floor");
    // Both sides go through FromHex, so this checks that the colour arrives, not the order of its
    // channels. The _Rim check below compares against literal channels, with alpha 1 for six
    // digits.
    EXPECT_EQ(floor.MainColor(), *Engine::Color::FromHex("#10203040"));
    EXPECT_EQ(floor.MainTexture(), "tiles");
    // The floor's main scale is run-time state: loading resets it.
    EXPECT_EQ(floor.MainTextureScale(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(floor.MainTextureOffset(), (Engine::Vector2{0.5f, 0.25f}));
    EXPECT_EQ(floor.GetColor("_Rim"), (Engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(floor.GetFloat("_Gloss"), 0.75f);
    EXPECT_EQ(floor.GetVector("_Wind"), (Engine::Vector4{1, 2, 3, 4}));
    EXPECT_EQ(floor.GetTexture("_Detail"), "noise");
    // The reset applies to the main scale; a named texture keeps the scale it was given.
    EXPECT_EQ(floor.GetTextureScale("_Detail"), (Engine::Vector2{4, 4}));
    EXPECT_EQ(floor.GetTextureOffset("_Detail"), (Engine::Vector2{1, 0}));

    const json& authoredEffect = text["animator"]["themeEffects"][0];
    // Fatal on purpose: the lines below index element 0.
    ASSERT_FALSE(theme->animator.themeEffects.empty());
    EXPECT_EQ(theme->animator.themeEffects[0].type, authoredEffect["type"].get<std::string>());
    // Whatever an effect entry holds besides its type must arrive unchanged as parameters, so
    // {"type": "x", "a": 1} gives {"a": 1}.
    json parameters = authoredEffect;
    parameters.erase("type");
    EXPECT_EQ(theme->animator.themeEffects[0].parameters, parameters);
}

TEST(ThemeLoader, UnreadableOrMalformedFileIsNamed) {
    TempDirectory directory;
    // The text stops after a comma, so it is invalid JSON, while absent.json is never created.
    // Neither failure belongs to a member, hence the empty Member below.
    const std::filesystem::path broken = directory.Write("broken.json", "{\"name\": \"Half\",");
    const std::filesystem::path absent = directory.Path() / "absent.json";
    for (const std::filesystem::path& file : {broken, absent}) {
        SCOPED_TRACE(file.string());
        try {
            ThemeLoader::LoadFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const ThemeLoadError& error) {
            // The error carries the path as it was passed in, not just the file name.
            EXPECT_EQ(error.File(), file.string());
            EXPECT_EQ(error.Member(), "");
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
        }
    }
}

TEST(ThemeLoader, ThemesListErrorsNameThemesJsonAndTheMember) {
    const std::string theme = CompleteTheme().dump();
    struct Case {
        std::string listing;
        std::string member;
    };
    // Apart from the key under test the rows are valid, and themes are matched by their name
    // member, not by file name. A listed file that cannot be loaded is blamed on its entry in
    // themes.json, and of two themes with the same name the second is reported, hence themes[1].
    const std::vector<Case> cases = {
        {R"({"defaultTheme": "Nebula"})", "themes"},
        {R"({"defaultTheme": "Nebula", "themes": []})", "themes"},
        {R"({"defaultTheme": "Nebula", "themes": ["absent.json"]})", "themes[0]"},
        {R"({"defaultTheme": "Nebula", "themes": ["one.json", "two.json"]})", "themes[1]"},
        {R"({"themes": ["one.json"]})", "defaultTheme"},
        {R"({"defaultTheme": "Elsewhere", "themes": ["one.json"]})", "defaultTheme"},
        {R"({"defaultTheme": "Nebula", "darkTheme": "Elsewhere", "themes": ["one.json"]})", "darkTheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        // A new directory for each row, removed at the end of the iteration.
        TempDirectory directory;
        directory.Write("one.json", theme);
        directory.Write("two.json", theme);  // the same name again
        const std::filesystem::path listing = directory.Write("themes.json", c.listing);
        try {
            Themes::ThemesConfig::Load(directory.Path());
            ADD_FAILURE() << "loaded";
        } catch (const ThemeLoadError& error) {
            EXPECT_EQ(error.File(), listing.string());
            EXPECT_EQ(error.Member(), c.member);
        }
    }

    // The same theme file with a correct listing loads, which shows that the failures above come
    // from the listings.
    TempDirectory directory;
    directory.Write("one.json", theme);
    directory.Write("themes.json", R"({"defaultTheme": "Nebula", "themes": ["one.json"]})");
    Themes::ThemesConfig config = Themes::ThemesConfig::Load(directory.Path());
    ASSERT_EQ(config.themes.size(), 1u);
    EXPECT_EQ(config.defaultTheme, config.themes[0]);
    EXPECT_EQ(config.darkTheme, nullptr) << "no dark main theme unless named";
}
