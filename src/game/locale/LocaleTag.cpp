/*
 * Picks the text table that best suits a list of wanted locales. ChooseLocale takes the wishes in
 * order and gives them to MatchLocale, which parses the wish and the offered names with
 * LocaleTag::Parse and scores the offers. Parse evens out separators and letter case, so
 * "zh_tw.UTF-8" and "zh-TW" come out alike and the parts can be compared as plain strings.
 */
#include "game/locale/LocaleTag.h"

#include <algorithm>
#include <cctype>

namespace Locale {

namespace {

// The empty test is needed because all_of holds for an empty range. The unsigned char parameter
// matters because std::isalpha is undefined for negative values.
bool IsAlpha(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string Cased(std::string_view text, bool upperFirst, bool upperRest) {
    std::string result(text);
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto c = static_cast<unsigned char>(result[i]);
        result[i] = static_cast<char>((i == 0 ? upperFirst : upperRest) ? std::toupper(c) : std::tolower(c));
    }
    return result;
}

}  // namespace

std::optional<LocaleTag> LocaleTag::Parse(std::string_view name) {
    // POSIX names carry an encoding after '.' and a modifier after '@'; neither says which texts to show.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    // The cut has already turned "C.UTF-8" into "C", so it lands here and reads as English.
    if (name.empty() || name == "C" || name == "POSIX")
        return LocaleTag{"en", "", ""};
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    // Running up to and including the size keeps an empty last part: "en-" splits into "en" and
    // "", and the loop below then rejects it.
    while (at <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("-_", at), name.size());
        parts.push_back(name.substr(at, end - at));
        at = end + 1;
    }
    if (!IsAlpha(parts[0]) || parts[0].size() < 2 || parts[0].size() > 3)
        return std::nullopt;
    LocaleTag tag{Cased(parts[0], false, false), "", ""};
    // A script is accepted only before a region. "zh_hant_tw" gives zh, Hant and TW.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (tag.script.empty() && tag.region.empty() && part.size() == 4 && IsAlpha(part))
            tag.script = Cased(part, true, false);
        else if (tag.region.empty() &&
                 ((part.size() == 2 && IsAlpha(part)) || (part.size() == 3 && IsDigits(part))))
            tag.region = Cased(part, true, true);
        else if (part.empty())
            return std::nullopt;
        // Variants and extensions ("-valencia", "-u-ca-gregory") do not choose a table.
    }
    return tag;
}

std::string LocaleTag::ToString() const {
    std::string text = language;
    if (!script.empty())
        text += "-" + script;
    if (!region.empty())
        text += "-" + region;
    return text;
}

// Chinese names without a script get one from the region, so "zh-TW" can meet "zh-Hant", and plain
// "zh" counts as Hans. Other languages keep an empty script, which equals another empty one.
std::string LocaleTag::ImpliedScript() const {
    if (!script.empty() || language != "zh")
        return script;
    return region == "TW" || region == "HK" || region == "MO" ? "Hant" : "Hans";
}

std::optional<std::string> MatchLocale(std::string_view requested,
                                       const std::vector<std::string>& available) {
    const std::optional<LocaleTag> wanted = LocaleTag::Parse(requested);
    if (!wanted)
        return std::nullopt;
    std::optional<std::string> best;
    // Starting below zero lets a table that shares just the language, with score 0, still win over
    // no match.
    int bestScore = -1;
    for (const std::string& name : available) {
        const std::optional<LocaleTag> offered = LocaleTag::Parse(name);
        if (!offered || offered->language != wanted->language)
            continue;
        // The script outweighs the region: a reader of one script may not read the other, while a
        // region mostly changes words and spellings.
        int score = 0;
        if (offered->ImpliedScript() == wanted->ImpliedScript())
            score += 4;
        if (offered->region == wanted->region)
            score += 2;
        else if (offered->region.empty())
            score += 1;  // the language's general table before another region's
        // For "zh-TW", "zh-Hans" scores 1 and "zh-Hant" scores 4 + 1 = 5. On a tie the earlier
        // name in `available` stays.
        if (score > bestScore) {
            bestScore = score;
            best = name;
        }
    }
    return best;
}

// The order of preferences outweighs closeness: "de-AT" before "en-GB", with tables "en-GB" and
// "de", gives "de". The fallback is returned as it is, without a check against `available`.
std::string ChooseLocale(const std::vector<std::string>& preferences,
                         const std::vector<std::string>& available, const std::string& fallback) {
    for (const std::string& preference : preferences) {
        if (std::optional<std::string> match = MatchLocale(preference, available))
            return *match;
    }
    return fallback;
}

}  // namespace Locale
