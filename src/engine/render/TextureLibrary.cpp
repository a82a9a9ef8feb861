/*
 * Resolves texture names to CPU images through one map of entries, with a side map of undrawn
 * recipes and a set of names that failed. A lookup in Find returns an existing entry, drawing its
 * image first if only a recipe is held, and otherwise falls through to Load, which searches the
 * disk and registers what it reads so that later lookups stay in memory. Registering a name or
 * adding a directory lifts the remembered failures it could affect.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Engine {

namespace {

Image SoftDot(int size) {
    Image image(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) - centre) / centre;
            const float dy = (static_cast<float>(y) - centre) / centre;
            const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.SetPixel(x, y, Color(1, 1, 1, falloff * falloff * (3 - 2 * falloff)));
        }
    }
    return image;
}

}  // namespace

TextureLibrary::TextureLibrary() {
    Register("white", Image(4, 4, Color::White()));
    Register("black", Image(4, 4, Color::Black()));
    RegisterDeferred("checker",
                     [] {
                         return Image::Checker(256, 8, {0.92f, 0.92f, 0.92f}, {0.62f, 0.62f, 0.62f});
                     },
                     {.nearest = false, .repeat = true, .mipmaps = true});
    RegisterDeferred("tile", [] { return Image::Tile(256, 24, {1, 1, 1}, {0.72f, 0.72f, 0.72f}); });
    RegisterDeferred("particle", [] { return SoftDot(64); },
                     {.nearest = false, .repeat = false, .mipmaps = true});
}

void TextureLibrary::AddSearchDirectory(std::string directory) {
    _directories.push_back(std::move(directory));
    // A name that failed before may exist in the new directory.
    _missing.clear();
}

void TextureLibrary::Register(std::string name, Image image, TextureSampling sampling) {
    _missing.erase(name);
    _recipes.erase(name);
    _entries.insert_or_assign(
        std::move(name), Entry{std::make_shared<const Image>(std::move(image)), sampling, _nextRevision++});
}

void TextureLibrary::RegisterDeferred(std::string name, std::function<Image()> make,
                                      TextureSampling sampling) {
    if (!make)
        throw std::invalid_argument("TextureLibrary: a deferred texture needs a recipe");
    _missing.erase(name);
    // The null image marks the entry as undrawn, and Find then relies on a recipe being there. The
    // name is copied here because the next line moves it.
    _entries.insert_or_assign(name, Entry{nullptr, sampling, _nextRevision++});
    _recipes.insert_or_assign(std::move(name), std::move(make));
}

void TextureLibrary::Unregister(std::string_view name) {
    if (auto found = _entries.find(name); found != _entries.end())
        _entries.erase(found);
    if (auto recipe = _recipes.find(name); recipe != _recipes.end())
        _recipes.erase(recipe);
    ++_nextRevision;
}

bool TextureLibrary::IsMade(std::string_view name) const {
    auto found = _entries.find(name);
    return found != _entries.end() && found->second.image != nullptr;
}

const TextureLibrary::Entry* TextureLibrary::Find(std::string_view name) {
    auto found = _entries.find(name);
    if (found != _entries.end()) {
        if (found->second.image == nullptr) {
            auto recipe = _recipes.find(name);
            // If the recipe throws, it is still stored and the next Find tries again. Drawing
            // leaves the revision as it was.
            found->second.image = std::make_shared<const Image>(recipe->second());
            _recipes.erase(recipe);
        }
        return &found->second;
    }
    if (name.empty() || _missing.contains(name))
        return nullptr;
    return Load(name);
}

const TextureLibrary::Entry* TextureLibrary::Load(std::string_view name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates{fs::path(name)};
    for (const std::string& directory : _directories)
        candidates.push_back(fs::path(directory) / name);
    if (!fs::path(name).has_extension()) {
        // The count is fixed first because the loop grows the list. With directory "art", "grass"
        // tries grass, art/grass, grass.png, art/grass.png.
        const std::size_t count = candidates.size();
        for (std::size_t i = 0; i < count; ++i)
            candidates.push_back(fs::path(candidates[i]).concat(".png"));
    }
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(candidate, error))
            continue;
        try {
            Register(std::string(name), Image::LoadFile(candidate.string()));
            return &_entries.find(name)->second;
        } catch (const ImageError& failure) {
            // The first file found decides: when it can't be read, later candidates are not tried.
            Log::Warning(failure.what());
            _missing.emplace(name);
            return nullptr;
        }
    }
    Log::Warning("no texture named '" + std::string(name) + "' (not registered and no such file)");
    _missing.emplace(name);
    return nullptr;
}

}  // namespace Engine
