#pragma once
// Locale tags as the game names its tables ("en", "de", "pt-BR", "zh-Hans") and the matching of what
// the system or the browser asks for against them. A request may be a POSIX locale name
// ("de_AT.UTF-8", "sr_RS@latin", "C", "POSIX") or a language tag ("pt-BR", "zh-Hant-TW"); "C", "POSIX"
// and an empty name mean English. The best table shares the request's language, then its script
// (Chinese without one takes it from the region: TW, HK and MO write Traditional, the rest Simplified),
// then its region; a request whose language no table has matches nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Locale {

struct LocaleTag {
    std::string language;  // lower case, "en"
    std::string script;    // title case, "Hans"; empty when the tag names none
    std::string region;    // upper case, "BR"; empty when the tag names none

    // Parses either form; none for text that is no locale name at all. "C" and "POSIX" read as "en".
    static std::optional<LocaleTag> Parse(std::string_view name);
    // The language tag: "pt-BR", "zh-Hans".
    std::string ToString() const;
    // The script the tag names, else the one its language and region imply (only Chinese has one).
    std::string ImpliedScript() const;
};

// The available tag that serves `requested` best; none when no table shares its language.
std::optional<std::string> MatchLocale(std::string_view requested, const std::vector<std::string>& available);

// The first of the preferences (in the order given, most wanted first) that some table serves, else
// `fallback`.
std::string ChooseLocale(const std::vector<std::string>& preferences,
                         const std::vector<std::string>& available, const std::string& fallback);

}  // namespace Locale
