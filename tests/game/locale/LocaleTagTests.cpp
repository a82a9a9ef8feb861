// Which table serves which request: POSIX names and language tags, the script Chinese implies, the
// preference lists of a browser, and the environment variables in the order POSIX reads them.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/locale/LocalePreference.h"
#include "game/locale/LocaleTag.h"

namespace {

// Portuguese and Chinese have one table each here, pt-BR and zh-Hans, so pt_PT or zh_TW can only
// be served by a table of another region or script.
const std::vector<std::string> kShipped{"en", "de", "es", "fr", "ja", "ko", "pt-BR", "ru", "zh-Hans"};

TEST(LocaleMatch, SystemNamesAndTagsFindTheirTable) {
    // The encoding after a dot and the modifier after an at sign don't affect the result, and
    // neither does letter case: KO-kr still finds ko. C and POSIX match en directly, without a
    // fallback being passed in.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"de_AT.UTF-8", "de"},
        {"de_DE@euro", "de"},
        {"pt_BR", "pt-BR"},
        {"pt_PT.UTF-8", "pt-BR"},
        {"zh_CN", "zh-Hans"},
        {"zh_SG.UTF-8", "zh-Hans"},
        {"zh-Hans-HK", "zh-Hans"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        {"", "en"},
        {"en_GB", "en"},
        {"fr-CA", "fr"},
        {"ja_JP.eucJP", "ja"},
        {"KO-kr", "ko"},
        {"ru_RU.KOI8-R", "ru"},
        {"es-419", "es"},
    };
    for (const auto& [requested, expected] : cases)
        EXPECT_EQ(Locale::MatchLocale(requested, kShipped), expected) << requested;
}

TEST(LocaleMatch, UnknownLanguagesAndNonsenseMatchNothingAndFallBackToEnglish) {
    // Some of these come close to a shipped tag: "e" begins en and es, while "-de" and "de__AT"
    // contain de next to an empty part. None may match.
    for (const std::string requested : {"fi_FI.UTF-8", "xx", "sv-SE", "1234", "-de", "de__AT", "e"}) {
        // MatchLocale reports a miss as nullopt; the English fallback comes from ChooseLocale's
        // last argument.
        EXPECT_EQ(Locale::MatchLocale(requested, kShipped), std::nullopt) << requested;
        EXPECT_EQ(Locale::ChooseLocale({requested}, kShipped, "en"), "en") << requested;
    }
}

TEST(LocaleMatch, ScriptAndRegionChooseAmongTablesOfOneLanguage) {
    const std::vector<std::string> chinese{"zh-Hans", "zh-Hant", "pt", "pt-BR", "pt-PT"};
    EXPECT_EQ(Locale::MatchLocale("zh_TW", chinese), "zh-Hant");
    EXPECT_EQ(Locale::MatchLocale("zh_HK.UTF-8", chinese), "zh-Hant");
    EXPECT_EQ(Locale::MatchLocale("zh", chinese), "zh-Hans");
    // A script written in the tag outweighs the region: Hant wins although CN follows it.
    EXPECT_EQ(Locale::MatchLocale("zh-Hant-CN", chinese), "zh-Hant");
    EXPECT_EQ(Locale::MatchLocale("pt_PT", chinese), "pt-PT");
    EXPECT_EQ(Locale::MatchLocale("pt_AO", chinese), "pt");  // the general table before another region's
    // With Simplified only, a Traditional reader still gets Chinese rather than English.
    EXPECT_EQ(Locale::MatchLocale("zh_TW", kShipped), "zh-Hans");
}

TEST(LocaleMatch, ABrowserListGivesItsFirstServedLanguage) {
    // The first two have no table, de-CH settles for de, and fr is never needed.
    EXPECT_EQ(Locale::ChooseLocale({"fi-FI", "sv", "de-CH", "fr"}, kShipped, "en"), "de");
    EXPECT_EQ(Locale::ChooseLocale({"en-US", "ja"}, kShipped, "en"), "en");
    EXPECT_EQ(Locale::ChooseLocale({}, kShipped, "en"), "en");
}

TEST(LocaleMatch, LcAllOverLcMessagesOverLangAndEmptyOnesSkipped) {
    auto from = [](std::map<std::string, std::string> env) {
        // The lookup answers nullptr for an unset name, as getenv does. Its pointers refer to the
        // lambda's own copy of env, so they last as long as that lambda.
        return Locale::DesktopPreferences([env](const char* name) -> const char* {
            const auto found = env.find(name);
            return found == env.end() ? nullptr : found->second.c_str();
        });
    };
    using List = std::vector<std::string>;
    // The winning variable is the whole list; the lower ones are not appended as further choices.
    EXPECT_EQ(from({{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}),
              List{"ja_JP.UTF-8"});
    EXPECT_EQ(from({{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}), List{"de_DE"});
    EXPECT_EQ(from({{"LANG", "fr_FR"}}), List{"fr_FR"});
    EXPECT_EQ(from({}), List{});
}

}  // namespace
