/*
 * Turns theme files and the list of themes into Theme objects, stopping at the first problem with
 * an error that names the member at fault. LoadConfig takes each listed file through LoadFile to
 * FromJson, which reads the members in turn and hands the nested objects to the Read functions.
 * Within one file they share a Reader, which holds the source, and pass it each value together
 * with its path. The checks rely on Fail not returning, since the code after one uses the value as
 * proven. A theme is finished by making its animations once as a trial and resetting its
 * materials.
 */
#include "game/themes/ThemeLoader.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/themes/ThemeAnimator.h"
#include "game/themes/ThemeLoadError.h"
#include "game/tools/AssetReader.h"
#include "game/tools/MemberPath.h"

namespace Themes {

namespace {

using nlohmann::json;

using Tools::ElementPath;
using Tools::MemberPath;

// The theme file's reads, over the shared asset primitives.
class Reader : public Tools::AssetReader<ThemeLoadError> {
public:
    using AssetReader::AssetReader;

    // Rejects an empty string as well as a non-string, which frees the empty result of
    // OptionalString to mean that the member is absent.
    std::string String(const json& value, const std::string& path) const {
        if (!value.is_string())
            Fail(path, "expected a string");
        std::string text = value.get<std::string>();
        if (text.empty())
            Fail(path, "must not be empty");
        return text;
    }

    std::string RequiredString(const json& object, const std::string& path, std::string_view key) const {
        return String(Require(object, path, key), MemberPath(path, key));
    }

    // Empty when absent.
    std::string OptionalString(const json& object, const std::string& path, std::string_view key) const {
        const json* value = Find(object, key);
        return value != nullptr ? String(*value, MemberPath(path, key)) : std::string();
    }

    std::optional<std::string> OptionalName(const json& object, const std::string& path,
                                            std::string_view key) const {
        // Empty text can only mean an absent member here, because String fails on one written as
        // "". So "music": "" is an error, not a theme without music.
        std::string text = OptionalString(object, path, key);
        return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
    }

    bool OptionalBool(const json& object, const std::string& path, std::string_view key,
                      bool fallback) const {
        const json* value = Find(object, key);
        return value != nullptr ? Bool(*value, MemberPath(path, key)) : fallback;
    }

    int32_t OptionalInt(const json& object, const std::string& path, std::string_view key,
                        int32_t fallback) const {
        const json* value = Find(object, key);
        if (value == nullptr)
            return fallback;
        const std::string member = MemberPath(path, key);
        // A large unsigned number has to be caught before the signed read below, where
        // 18446744073709551615 would turn into -1, the value maxValueOverride uses for no wrap.
        // The library counts unsigned numbers as integers too, so an ordinary 2048 passes both
        // this test and the next.
        if (value->is_number_unsigned() &&
            value->get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()})
            Fail(member, "out of the 32-bit range");
        // A number written as 8.0 is stored as floating point and fails here, although its value
        // is whole.
        if (!value->is_number_integer())
            Fail(member, "expected an integer");
        const int64_t number = value->get<int64_t>();
        // The 64-bit read holds a number such as -3000000000 exactly, so the range is tested on
        // the true value before it is narrowed. The upper bound matters for json built in code,
        // which can store a positive number as signed.
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            Fail(member, "out of the 32-bit range");
        return static_cast<int32_t>(number);
    }

    std::vector<float> Numbers(const json& value, const std::string& path, size_t count) const {
        // The exact length is settled first, which lets Vector2 and Vector4 index the result
        // without a test of their own: [1, 2, 3] fails as a Vector2 instead of losing its last
        // number.
        if (!value.is_array() || value.size() != count)
            Fail(path, "expected a list of " + std::to_string(count) + " numbers");
        std::vector<float> numbers;
        for (size_t i = 0; i < count; ++i)
            numbers.push_back(Float(value[i], ElementPath(path, i)));
        return numbers;
    }

    Engine::Vector2 Vector2(const json& value, const std::string& path) const {
        std::vector<float> n = Numbers(value, path, 2);
        return {n[0], n[1]};
    }

    Engine::Vector4 Vector4(const json& value, const std::string& path) const {
        std::vector<float> n = Numbers(value, path, 4);
        return {n[0], n[1], n[2], n[3]};
    }

    // A list of names; absent reads as empty unless required.
    std::vector<std::string> StringList(const json& object, const std::string& path, std::string_view key,
                                        bool required) const {
        const std::string member = MemberPath(path, key);
        // The two reads differ in what a missing member does: Require fails the load, Find gives
        // null. Either way the pointer refers into the parsed document, so no list is copied
        // before it is checked.
        const json* value = required ? &Require(object, path, key) : Find(object, key);
        if (value == nullptr)
            return {};
        if (!value->is_array())
            Fail(member, "expected a list of names");
        // An empty list passes for an optional member, so "winSounds": [] means the same as
        // leaving it out. The mesh lists and the list of themes are read as required and need at
        // least one name.
        if (required && value->empty())
            Fail(member, "must not be empty");
        std::vector<std::string> names;
        // Each name is checked under its own element path, so an empty or non-string entry is
        // reported by its position in the list.
        for (size_t i = 0; i < value->size(); ++i)
            names.push_back(String((*value)[i], ElementPath(member, i)));
        return names;
    }

    // The shader is needed in each material. A missing texture, scale or offset leaves what a new
    // Material starts with, while a missing name is set as empty. requireColor is true for block
    // and obstacle materials, which fail without a color; the others may omit it. Each call makes
    // a new Material, so two identical entries in a file do not share one.
    std::shared_ptr<Engine::Material> Material(const json& value, const std::string& path,
                                               bool requireColor) const {
        Object(value, path);
        auto material = std::make_shared<Engine::Material>(RequiredString(value, path, "shader"));
        material->SetName(OptionalString(value, path, "name"));
        if (const json* color = Find(value, "color"))
            material->SetMainColor(Color(*color, MemberPath(path, "color")));
        else if (requireColor)
            Fail(MemberPath(path, "color"), "missing");
        if (const json* texture = Find(value, "texture"))
            material->SetMainTexture(String(*texture, MemberPath(path, "texture")));
        if (const json* scale = Find(value, "textureScale"))
            material->SetMainTextureScale(Vector2(*scale, MemberPath(path, "textureScale")));
        if (const json* offset = Find(value, "textureOffset"))
            material->SetMainTextureOffset(Vector2(*offset, MemberPath(path, "textureOffset")));

        // The keys in these groups are the shader property names themselves and are passed on as
        // written, so they must match the shader's spelling, leading underscore included.
        ForEachMember(value, path, "colors",
                      [&](const std::string& name, const json& v, const std::string& at) {
                          material->SetColor(name, Color(v, at));
                      });
        ForEachMember(value, path, "floats",
                      [&](const std::string& name, const json& v, const std::string& at) {
                          material->SetFloat(name, Float(v, at));
                      });
        ForEachMember(value, path, "vectors",
                      [&](const std::string& name, const json& v, const std::string& at) {
                          material->SetVector(name, Vector4(v, at));
                      });
        ForEachMember(
            value, path, "textures", [&](const std::string& name, const json& v, const std::string& at) {
                // An entry sets the placement of its texture even when it gives none: the scale
                // falls back to 1, 1 and the offset to 0, 0. The texture itself is set only if
                // named, so an entry holding just "scale": [4, 4] changes the tiling of that
                // property and leaves its texture alone.
                Object(v, at);
                if (const json* texture = Find(v, "texture"))
                    material->SetTexture(name, String(*texture, MemberPath(at, "texture")));
                const json* scale = Find(v, "scale");
                material->SetTextureScale(
                    name, scale ? Vector2(*scale, MemberPath(at, "scale")) : Engine::Vector2{1, 1});
                const json* offset = Find(v, "offset");
                material->SetTextureOffset(
                    name, offset ? Vector2(*offset, MemberPath(at, "offset")) : Engine::Vector2{0, 0});
            });
        return material;
    }

    ThemeAnimatorAssets::Asset AnimationAsset(const json& value, const std::string& path) const {
        Object(value, path);
        ThemeAnimatorAssets::Asset asset;
        asset.type = RequiredString(value, path, "type");
        // Everything but the kind is copied uninterpreted; the parameters get their meaning when
        // ThemeAnimator builds the animation. An asset with nothing but a type keeps the empty
        // object that Asset starts with, so parameters is an object in either case.
        for (auto it = value.begin(); it != value.end(); ++it)
            if (it.key() != "type")
                asset.parameters[it.key()] = it.value();
        return asset;
    }

private:
    // Calls visit with the key, the value and the full path of each member, so that a failure
    // inside visit names the exact member. An absent group visits nothing, but one that is present
    // must be an object.
    template <typename Visit>
    void ForEachMember(const json& object, const std::string& path, std::string_view key, Visit visit) const {
        const json* group = Find(object, key);
        if (group == nullptr)
            return;
        const std::string groupPath = MemberPath(path, key);
        Object(*group, groupPath);
        for (auto it = group->begin(); it != group->end(); ++it)
            visit(it.key(), it.value(), MemberPath(groupPath, it.key()));
    }
};

ThemeUI ReadUI(const Reader& reader, const json& object, const std::string& path) {
    reader.Object(object, path);
    ThemeUI ui;
    ui.uiFont = reader.RequiredString(object, path, "uiFont");
    ui.mazeMaterial = reader.Material(reader.Require(object, path, "mazeMaterial"),
                                      MemberPath(path, "mazeMaterial"), false);
    ui.playerMazeIcon = reader.RequiredString(object, path, "playerMazeIcon");
    ui.mazeThemeIcon = reader.RequiredString(object, path, "mazeThemeIcon");
    // Either level may be absent: without the group both fields keep their ThemeUI defaults, and
    // within it a missing name reads as empty.
    if (const json* effects = reader.Find(object, "effects")) {
        const std::string effectsPath = MemberPath(path, "effects");
        reader.Object(*effects, effectsPath);
        ui.effects.winParticles = reader.OptionalString(*effects, effectsPath, "winParticles");
        ui.effects.mazeParticles = reader.OptionalString(*effects, effectsPath, "mazeParticles");
    }
    ui.uiPrimaryColor =
        reader.Color(reader.Require(object, path, "uiPrimaryColor"), MemberPath(path, "uiPrimaryColor"));
    ui.uiButtonsColor =
        reader.Color(reader.Require(object, path, "uiButtonsColor"), MemberPath(path, "uiButtonsColor"));
    ui.uiMazeColor =
        reader.Color(reader.Require(object, path, "uiMazeColor"), MemberPath(path, "uiMazeColor"));
    // When absent, the field stays as ThemeUI initialises it; no other color is put in its place.
    if (const json* color = reader.Find(object, "uiColoredMazeOverride"))
        ui.uiColoredMazeOverride = reader.Color(*color, MemberPath(path, "uiColoredMazeOverride"));

    // Pairs each key with a pointer to the field it fills, so that one loop reads them all. A row
    // added here becomes a required member, and a theme file without it then fails to load; an
    // icon that may be missing has to be read outside this table.
    const std::pair<std::string_view, std::string ThemeUI::*> sprites[] = {
        {"settingsIcon", &ThemeUI::settingsIcon},
        {"restartIcon", &ThemeUI::restartIcon},
        {"soundOnIcon", &ThemeUI::soundOnIcon},
        {"soundOffIcon", &ThemeUI::soundOffIcon},
        {"vibrationOnIcon", &ThemeUI::vibrationOnIcon},
        {"vibrationOffIcon", &ThemeUI::vibrationOffIcon},
        {"withdrawConsentIcon", &ThemeUI::withdrawConsentIcon},
        {"skipBackground", &ThemeUI::skipBackground},
        {"skipStatusLoading", &ThemeUI::skipStatusLoading},
        {"skipStatusReady", &ThemeUI::skipStatusReady},
        {"debugIcon", &ThemeUI::debugIcon},
    };
    for (const auto& [key, field] : sprites)
        ui.*field = reader.RequiredString(object, path, key);
    return ui;
}

SoundsGroup ReadSounds(const Reader& reader, const json& object, const std::string& path) {
    reader.Object(object, path);
    SoundsGroup sounds;
    sounds.outputGroup = reader.OptionalName(object, path, "outputGroup");
    sounds.music = reader.OptionalName(object, path, "music");
    const std::pair<std::string_view, std::vector<std::string> SoundsGroup::*> lists[] = {
        {"mergeSounds", &SoundsGroup::mergeSounds},
        {"mathGateSounds", &SoundsGroup::mathGateSounds},
        {"lockSounds", &SoundsGroup::lockSounds},
        {"paintSounds", &SoundsGroup::paintSounds},
        {"winSounds", &SoundsGroup::winSounds},
        {"levelChangeSounds", &SoundsGroup::levelChangeSounds},
        {"movementSounds", &SoundsGroup::movementSounds},
    };
    // The false makes each list optional. One left out stays empty, and its kind of sound is then
    // silent in this theme.
    for (const auto& [key, field] : lists)
        sounds.*field = reader.StringList(object, path, key, false);
    return sounds;
}

ThemeAnimatorAssets ReadAnimator(const Reader& reader, const json& object, const std::string& path) {
    reader.Object(object, path);
    ThemeAnimatorAssets animator;
    // An absent animation leaves its optional unset, which ThemeAnimator takes as having none to
    // build.
    if (const json* asset = reader.Find(object, "themeChangeAnimation"))
        animator.themeChangeAnimation =
            reader.AnimationAsset(*asset, MemberPath(path, "themeChangeAnimation"));
    if (const json* asset = reader.Find(object, "levelChangeAnimation"))
        animator.levelChangeAnimation =
            reader.AnimationAsset(*asset, MemberPath(path, "levelChangeAnimation"));
    // A missing win effect fails the load here, before ThemeAnimator would build one from a record
    // without a type.
    animator.winEffect =
        reader.AnimationAsset(reader.Require(object, path, "winEffect"), MemberPath(path, "winEffect"));
    if (const json* effects = reader.Find(object, "themeEffects")) {
        const std::string effectsPath = MemberPath(path, "themeEffects");
        if (!effects->is_array())
            reader.Fail(effectsPath, "expected a list");
        // The order of the file is kept because ThemeAnimator activates and deactivates the
        // effects in the order of this list.
        for (size_t i = 0; i < effects->size(); ++i)
            animator.themeEffects.push_back(
                reader.AnimationAsset((*effects)[i], ElementPath(effectsPath, i)));
    }
    return animator;
}

Theme::Effects ReadEffects(const Reader& reader, const json& object, const std::string& path) {
    reader.Object(object, path);
    Theme::Effects effects;
    // Only the trail may be left out; the other three names must be given. None of the four is
    // looked up here, so this proves that a name is present, not that such an effect exists.
    effects.moveTrail = reader.OptionalString(object, path, "moveTrail");
    effects.mergeEffect = reader.RequiredString(object, path, "mergeEffect");
    effects.bossPaintStep = reader.RequiredString(object, path, "bossPaintStep");
    effects.bossPaintCollision = reader.RequiredString(object, path, "bossPaintCollision");
    return effects;
}

}  // namespace

// The path serves twice: to open the file, and as the source text kept in Theme::source and used
// in messages.
std::shared_ptr<Theme> ThemeLoader::LoadFile(const std::filesystem::path& file) {
    return FromJson(Tools::ReadAssetJson<ThemeLoadError>(file), file.string());
}

std::shared_ptr<Theme> ThemeLoader::FromJson(const json& root, const std::string& source) {
    const Reader reader(source);
    // The empty path stands for the root object, the parent of the members read below.
    const std::string top;
    if (!root.is_object())
        reader.Fail("", "expected a theme object");

    auto theme = std::make_shared<Theme>();
    theme->source = source;
    theme->name = reader.RequiredString(root, top, "name");
    // Absent reads as -1, which the check below lets through. Of the other values 0 and -2 fail,
    // and 1 is the smallest accepted.
    theme->maxValueOverride = reader.OptionalInt(root, top, "maxValueOverride", -1);
    // Block values wrap modulo this value, so zero and other negatives cannot stand for a wrap.
    if (theme->maxValueOverride != -1 && theme->maxValueOverride < 1)
        reader.Fail("maxValueOverride", "must be -1 (no wrap) or a positive value");
    theme->blockMeshes = reader.StringList(root, top, "blockMeshes", true);
    theme->wallMeshes = reader.StringList(root, top, "wallMeshes", true);
    theme->platformMesh = reader.RequiredString(root, top, "platformMesh");

    const json& materials = reader.Require(root, top, "blockMaterials");
    if (!materials.is_array())
        reader.Fail("blockMaterials", "expected a list of materials");
    // A block picks its material by value modulo the count: an empty list leaves nothing to pick.
    if (materials.empty())
        reader.Fail("blockMaterials", "must hold at least one material");
    // The position in the file is the position a block's value selects, so reordering the entries
    // recolors the blocks. With three materials, values 0 and 3 give the same remainder and share
    // the first.
    for (size_t i = 0; i < materials.size(); ++i)
        theme->blockMaterials.push_back(
            reader.Material(materials[i], ElementPath("blockMaterials", i), true));

    // These three replace the blank materials a new Theme starts with, and each must be present
    // even though its color may be left out.
    theme->platformMaterial =
        reader.Material(reader.Require(root, top, "platformMaterial"), "platformMaterial", false);
    theme->floorMaterial =
        reader.Material(reader.Require(root, top, "floorMaterial"), "floorMaterial", false);
    theme->paintableFloorMaterial =
        reader.Material(reader.Require(root, top, "paintableFloorMaterial"), "paintableFloorMaterial", false);
    // Left null when absent, which has a meaning of its own for the obstacles; when present it
    // needs a color.
    if (const json* obstacles = reader.Find(root, "obstacleMaterial"))
        theme->obstacleMaterial = reader.Material(*obstacles, "obstacleMaterial", true);
    // ResetMaterials depends on both tiling flags, so they have to be set before it runs, also
    // through the destructor of the trial animator below.
    theme->isPlatformMaterialTiled = reader.OptionalBool(root, top, "isPlatformMaterialTiled", false);
    theme->tileAdditionalFloorTexture = reader.OptionalBool(root, top, "tileAdditionalFloorTexture", false);
    theme->blockFont = reader.RequiredString(root, top, "blockFont");
    theme->blockSprites = reader.OptionalString(root, top, "blockSprites");
    theme->blockFontColor = reader.Color(reader.Require(root, top, "blockFontColor"), "blockFontColor");
    theme->ui = ReadUI(reader, reader.Require(root, top, "ui"), "ui");
    theme->preview = reader.OptionalString(root, top, "preview");
    theme->sounds = ReadSounds(reader, reader.Require(root, top, "sounds"), "sounds");
    theme->animator = ReadAnimator(reader, reader.Require(root, top, "animator"), "animator");
    theme->effects = ReadEffects(reader, reader.Require(root, top, "effects"), "effects");
    // The animations are made here once, so a bad one fails the load with the file's name; the game
    // makes its own animators from the record later.
    { const ThemeAnimator check(*theme, source); }

    // Comes last because it works on the materials and tiling flags read above. The trial animator
    // has already ended at its closing brace, so none of its animations is left to write into the
    // materials afterwards.
    theme->ResetMaterials();
    return theme;
}

ThemesConfig ThemeLoader::LoadConfig(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / ConfigFileName;
    const json root = Tools::ReadAssetJson<ThemeLoadError>(file);
    const Reader reader(file.string());
    const std::string top;
    reader.Object(root, "");

    ThemesConfig config;
    const std::vector<std::string> files = reader.StringList(root, top, "themes", true);
    std::set<std::string, std::less<>> names;
    // Themes load in the order of the list, and the first bad one ends the whole load: the caller
    // gets a complete config or an error, not a shorter list.
    for (size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path themeFile = directory / files[i];
        // Tested here so that a wrong entry is reported against its position in the list of themes
        // rather than as a failed read of the theme file.
        if (!std::filesystem::is_regular_file(themeFile))
            reader.Fail(ElementPath("themes", i), "no such file: " + themeFile.string());
        std::shared_ptr<Theme> theme = LoadFile(themeFile);
        // Bonus content finds its theme by name, so a name must stand for one theme only.
        if (!names.insert(theme->Name()).second)
            reader.Fail(ElementPath("themes", i), "a theme named '" + theme->Name() + "' is listed already");
        // Moved only now, as the duplicate check and its message still use the theme. Listing one
        // file twice fails that check as well, since both loads bring the same name.
        config.themes.push_back(std::move(theme));
    }

    const std::string defaultName = reader.RequiredString(root, top, "defaultTheme");
    // The lookup goes through the themes gathered above, so it has to follow the loop. The name
    // meant is the theme's own "name" member, not its file name.
    config.defaultTheme = config.Find(defaultName);
    if (config.defaultTheme == nullptr)
        reader.Fail("defaultTheme", "no listed theme is named '" + defaultName + "'");
    // Leaving the member out is accepted and keeps darkTheme as ThemesConfig initialises it. A
    // name that is given must belong to a listed theme, just like the default one.
    if (std::optional<std::string> darkName = reader.OptionalName(root, top, "darkTheme")) {
        config.darkTheme = config.Find(*darkName);
        if (config.darkTheme == nullptr)
            reader.Fail("darkTheme", "no listed theme is named '" + *darkName + "'");
    }
    return config;
}

}  // namespace Themes
