/*
 * Brings in a locale's font without blocking: a call to Update starts the request, later calls
 * poll it, and the call that finds it finished writes the file and answers its path. A tag moves
 * from _fetching to either _arrived or _failed, and _drawn keeps the same path from being answered
 * on each frame. Update therefore has to be called repeatedly with the current tag.
 */
#include "game/locale/LocaleFonts.h"

#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Locale {

namespace {

// Far above any font the build makes (tens of kilobytes).
constexpr size_t kMaxFontBytes = 8 * 1024 * 1024;

}  // namespace

std::map<std::string, std::string> LocaleFonts::ReadListing(const std::filesystem::path& file) {
    std::map<std::string, std::string> listing;
    std::ifstream in(file);
    if (!in)
        return listing;
    // With exceptions switched off, malformed JSON comes back as a discarded value, which is not
    // an object, so the test below catches it too.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object())
        throw std::runtime_error(file.string() + ": not an object of locale tags to font files");
    for (const auto& [tag, url] : json.items()) {
        if (!url.is_string() || url.get<std::string>().empty())
            throw std::runtime_error(file.string() + ": '" + tag + "' names no font file");
        listing.emplace(tag, url.get<std::string>());
    }
    return listing;
}

LocaleFonts::LocaleFonts(std::map<std::string, std::string> fontsByTag,
                         Engine::Net::IFetchTransport& transport, std::filesystem::path directory)
    : _fontsByTag(std::move(fontsByTag)), _transport(transport), _directory(std::move(directory)) {}

std::optional<std::string> LocaleFonts::Update(const std::string& tag) {
    auto font = _fontsByTag.find(tag);
    // With fonts for ja and ko, going from ja to ko and back answers the ja path again without a
    // new fetch. Going from ja to a locale with no font and back answers nothing, since _drawn is
    // still ja.
    if (font == _fontsByTag.end() || tag == _drawn || _failed.contains(tag))
        return std::nullopt;
    const std::filesystem::path path = _directory / std::filesystem::path(font->second).filename();
    if (!_arrived.contains(tag)) {
        auto running = _fetching.find(tag);
        if (running == _fetching.end()) {
            // If the player switches away meanwhile, the request stays listed under its tag and is
            // polled again when that tag returns.
            _fetching.emplace(tag, _transport.Start(font->second, true, kMaxFontBytes));
            return std::nullopt;
        }
        std::optional<Engine::Net::FetchEnding> ending = _transport.Poll(running->second);
        if (!ending)
            return std::nullopt;
        _fetching.erase(running);
        std::string problem;
        if (ending->kind != Engine::Net::FetchEnding::Kind::Answered)
            problem = ending->error.empty() ? "no answer" : ending->error;
        else if (ending->status != 200)
            problem = "status " + std::to_string(ending->status);
        if (problem.empty()) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(ending->body.data(), static_cast<std::streamsize>(ending->body.size()));
            // Flushing here brings a failed open or write to light before the tag is marked as
            // arrived.
            if (!out.flush())
                problem = "cannot write " + path.string();
        }
        if (!problem.empty()) {
            // Nothing removes a tag from this set, so the fetch is not tried again while this
            // object lives.
            _failed.insert(tag);
            Engine::Log::Warning("Fonts: the font of locale '" + tag + "' (" + font->second +
                                 ") did not come (" + problem +
                                 "); its text is drawn with the fonts at hand");
            return std::nullopt;
        }
        _arrived.insert(tag);
    }
    _drawn = tag;
    return path.string();
}

}  // namespace Locale
