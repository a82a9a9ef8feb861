/*
 * Fills and searches a map from names to small sprite descriptions; nothing is drawn here. The
 * constructor puts in the built-in shapes, icons and one texture, and LoadFile then adds a game's
 * own names, both through Register, so a later entry with the same name replaces an earlier one.
 * File entries other than textures are aliases: their target is looked up with Find and its
 * description copied. The order in which files are loaded therefore matters, since a file can
 * refer to names that earlier files added.
 */
#include "engine/ui/SpriteLibrary.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/UITemplateError.h"

namespace Engine::UI {

namespace {

// One row of the built-in icon table. Two names may share a code point: "rotate-left" and "undo"
// are both 0xf0e2 and become two separate sprites.
struct Icon {
    const char* name;
    char32_t codepoint;
};

// Code points of the icon font (version 4.7).
constexpr Icon kIcons[] = {
    {"gear", 0xf013},          {"gears", 0xf085},         {"rotate", 0xf01e},       {"rotate-left", 0xf0e2},
    {"refresh", 0xf021},       {"hand-pointer", 0xf25a},  {"hand-up", 0xf0a6},      {"play", 0xf04b},
    {"pause", 0xf04c},         {"forward", 0xf04e},       {"step-forward", 0xf051}, {"star", 0xf005},
    {"star-outline", 0xf006},  {"star-half", 0xf089},     {"volume", 0xf028},       {"volume-off", 0xf026},
    {"vibration", 0xf10b},     {"vibration-off", 0xf1f6}, {"wifi", 0xf1eb},         {"bug", 0xf188},
    {"close", 0xf00d},         {"check", 0xf00c},         {"lock", 0xf023},         {"unlock", 0xf09c},
    {"key", 0xf084},           {"magnet", 0xf076},        {"trophy", 0xf091},       {"heart", 0xf004},
    {"bolt", 0xf0e7},          {"gift", 0xf06b},          {"film", 0xf008},         {"video", 0xf03d},
    {"spinner", 0xf110},       {"user-times", 0xf235},    {"shield", 0xf132},       {"home", 0xf015},
    {"flag", 0xf024},          {"question", 0xf128},      {"info", 0xf129},         {"thumbs-up", 0xf164},
    {"arrow-up", 0xf062},      {"arrow-down", 0xf063},    {"arrow-left", 0xf060},   {"arrow-right", 0xf061},
    {"chevron-right", 0xf054}, {"chevron-left", 0xf053},  {"circle-glyph", 0xf111}, {"ban", 0xf05e},
    {"puzzle", 0xf12e},        {"map-marker", 0xf041},    {"diamond", 0xf219},      {"fire", 0xf06d},
    {"undo", 0xf0e2},          {"lightbulb", 0xf0eb},     {"globe", 0xf0ac},        {"ellipsis", 0xf141},
};

// Builds a shape description, leaving the glyph and texture members at their defaults. The corner
// is a fraction of the shorter side, so 0.22 on a 200 by 50 rectangle gives a radius of 11.
Sprite Shape(float cornerFraction, bool square = false, float inset = 0) {
    Sprite sprite;
    sprite.kind = Sprite::Kind::Shape;
    sprite.cornerFraction = cornerFraction;
    sprite.square = square;
    sprite.inset = inset;
    return sprite;
}

}  // namespace

SpriteLibrary::SpriteLibrary(FontLibrary& fonts) {
    // A font already registered under this name is kept, so several sprite libraries can share one
    // font library.
    if (!fonts.Contains(kIconFont))
        fonts.Register(std::string(kIconFont), kIconFontPath);
    Register("rect", Shape(0));
    Register("roundedRect", Shape(0.22f));
    Register("pill", Shape(0.5f));
    Register("circle", Shape(0.5f, true));
    Register("dot", Shape(0.5f, true, 0.3f));
    for (const Icon& icon : kIcons) {
        Sprite sprite;
        sprite.kind = Sprite::Kind::Glyph;
        sprite.font = std::string(kIconFont);
        sprite.codepoint = icon.codepoint;
        Register(icon.name, sprite);
        // Kept apart from the map so that IconNames() lists the built-in icons alone, in table
        // order; names registered later never join it.
        _icons.emplace_back(icon.name);
    }
    Sprite particle;
    particle.kind = Sprite::Kind::Texture;
    particle.texture = "particle";
    Register("particle", particle);
}

void SpriteLibrary::Register(std::string name, Sprite sprite) {
    // Replacing assigns into the existing map entry, so a pointer obtained from Find stays valid
    // but then shows the new description.
    _sprites.insert_or_assign(std::move(name), std::move(sprite));
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
    // The map's transparent comparator lets the view be compared directly, without building a
    // string.
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : &found->second;
}

std::vector<std::string> SpriteLibrary::IconNames() const {
    return _icons;
}

// Works in two passes: entries are checked and collected, then registered. Targets are looked up
// before anything from this file is registered, so with {"a": {"icon": "gear"}, "b": {"sprite":
// "a"}} the entry "b" fails unless "a" was known before the load.
void SpriteLibrary::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    nlohmann::json json;
    try {
        // Read failures are rethrown as UITemplateError, so callers get the same error type as for
        // a malformed entry.
        json = ReadJsonFile(file);
    } catch (const InputError& error) {
        throw UITemplateError(name, "", error.what());
    }
    if (!json.is_object())
        throw UITemplateError(name, "", "must be an object of sprite names");
    // Read everything first, so a bad entry leaves the library as it was.
    std::vector<std::pair<std::string, Sprite>> read;
    for (const auto& [key, value] : json.items()) {
        // Exactly one member is required, which also guarantees that begin() below points at an
        // entry.
        if (!value.is_object() || value.size() != 1)
            throw UITemplateError(
                name, key, R"(expected one of {"icon": ..}, {"shape": ..}, {"texture": ..}, {"sprite": ..})");
        // The entry's key and value, read from an iterator of the object itself (the proxy that
        // items() returns would be gone before its iterator is used).
        const auto entry = value.begin();
        const std::string kind = entry.key();
        const auto& target = entry.value();
        // The path used in error messages, for example "icon_settings.icon".
        const std::string member = key + "." + kind;
        if (!target.is_string())
            throw UITemplateError(name, member, "must be a name (a string)");
        const std::string targetName = target.get<std::string>();
        const Sprite* existing = Find(targetName);
        if (kind == "icon") {
            // Tests what the name stands for, not whether it is in the icon table: an alias of an
            // icon passes, a glyph from another font does not.
            if (existing == nullptr || existing->kind != Sprite::Kind::Glyph || existing->font != kIconFont)
                throw UITemplateError(name, member, "no icon named \"" + targetName + "\"");
            // Stored as a copy, so replacing the target later leaves this name unchanged.
            read.emplace_back(key, *existing);
        } else if (kind == "shape") {
            if (existing == nullptr || existing->kind != Sprite::Kind::Shape)
                throw UITemplateError(name, member, "no shape named \"" + targetName + "\"");
            read.emplace_back(key, *existing);
        } else if (kind == "sprite") {
            if (existing == nullptr)
                throw UITemplateError(name, member, "no sprite named \"" + targetName + "\"");
            read.emplace_back(key, *existing);
        } else if (kind == "texture") {
            Sprite sprite;
            sprite.kind = Sprite::Kind::Texture;
            sprite.texture = targetName;
            read.emplace_back(key, sprite);
        } else {
            throw UITemplateError(name, member, "unknown sprite kind (icon, shape, sprite or texture)");
        }
    }
    for (auto& [key, sprite] : read)
        Register(key, std::move(sprite));
}

}  // namespace Engine::UI
