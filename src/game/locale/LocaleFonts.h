#pragma once
// The fonts some locales bring of their own: where the game ships a font for a locale's characters
// apart (the web build's CJK locales, cmake/web_fonts.py), it is fetched when that locale is chosen,
// and until it has arrived the text falls back to what the shipped fonts draw. Once a frame, Update
// fetches the chosen locale's font when it has one and answers the file to draw with once it is there.
//
//     Locale::LocaleFonts fonts(Locale::LocaleFonts::ReadListing("/fonts/locale-fonts.json"), fetcher,
//     "/fonts"); if (auto path = fonts.Update(localization.Current()))
//         renderAssets.Fonts().Register(std::string(Engine::FontLibrary::kCjkFont), *path);

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/net/IFetchTransport.h"

namespace Locale {

class LocaleFonts {
public:
    // Locale tag to the font's address ({"ja": "fonts/wqy-microhei-ja.ttf"}). Throws
    // std::runtime_error naming the file when it cannot be read or is not such an object; a missing
    // file lists nothing.
    static std::map<std::string, std::string> ReadListing(const std::filesystem::path& file);

    // Fonts are fetched through `transport` (the page's fetch, relative to the page) into `directory`.
    LocaleFonts(std::map<std::string, std::string> fontsByTag, Engine::Net::IFetchTransport& transport,
                std::filesystem::path directory);

    // The file to draw the locale's text with when it has just arrived (once per arrival), else none.
    // Starts fetching the locale's font the first time the locale is chosen; a failed fetch (or a file
    // that cannot be written) is logged once and the shipped fonts stay.
    std::optional<std::string> Update(const std::string& tag);

private:
    std::map<std::string, std::string> _fontsByTag;
    Engine::Net::IFetchTransport& _transport;
    std::filesystem::path _directory;
    std::map<std::string, int> _fetching;  // tag to its request, while it runs
    std::set<std::string> _arrived;        // tags whose font is in the directory
    std::set<std::string> _failed;         // tags whose font could not be had (logged)
    std::string _drawn;                    // the tag whose font was last answered
};

}  // namespace Locale
