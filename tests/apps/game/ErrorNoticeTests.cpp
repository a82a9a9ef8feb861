// The error notice: its title and way out (from a window or from a browser's page) in every locale,
// each line within the narrowest shipped screen in the font that draws it, the error's own message as
// given; and the wrapping of its lines.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/scene/Scene.h"

#include "game/locale/Localization.h"

#include "mergeway/ErrorNotice.h"

namespace {

// The narrowest shipped screen (720 x 1280) at the renderer's reference height of 1280 pixels, less a
// margin on either side.
constexpr float kUsableWidth = 720.0f - 2 * 24.0f;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    lines.push_back(text.substr(at));
    return lines;
}

std::string Joined(const std::string& text) {
    std::string joined;
    for (const std::string& line : LinesOf(text))
        joined += (joined.empty() ? "" : " ") + line;
    return joined;
}

TEST(ErrorNotice, SpeaksEveryLocaleWithinTheNarrowestScreen) {
    Locale::Localization localization = Locale::Localization::LoadDirectory(MERGEWAY_ASSETS_DIR "/locales");
    Engine::FontLibrary fonts;
    const std::string message =
        "level file assets/levels/Level_001.json: member 'stages[0].cells' is missing";
    for (const std::string& tag : localization.Tags()) {
        SCOPED_TRACE(tag);
        localization.SetCurrent(tag);
        const bool cjk = tag == "ja" || tag == "ko" || tag == "zh-Hans";
        for (const auto& [host, hintId] :
             {std::pair{App::ErrorNotice::Host::Window, App::ErrorNotice::kHint},
              std::pair{App::ErrorNotice::Host::Page, App::ErrorNotice::kPageHint}}) {
            Engine::Scene scene;
            const App::ErrorNotice notice(scene, message, &localization, host);
            for (const auto& [text, id] :
                 {std::pair{&notice.Title(), App::ErrorNotice::kTitle}, std::pair{&notice.Hint(), hintId}}) {
                // Broken at spaces or, in Chinese and Japanese, between characters: nothing lost.
                std::string expected = localization.Text(id);
                std::string shown = text->Text();
                if (cjk)
                    std::erase(expected, ' '), std::erase(shown, ' '), std::erase(shown, '\n');
                else
                    shown = Joined(shown);
                EXPECT_EQ(shown, expected);
                EXPECT_EQ(text->Font(), cjk ? std::string(Engine::FontLibrary::kCjkFont) : std::string())
                    << id;
            }
            EXPECT_EQ(Joined(notice.Message().Text()), message) << "the error's own words";
            for (const Engine::ScreenText* text : {&notice.Title(), &notice.Message(), &notice.Hint()}) {
                for (const std::string& line : LinesOf(text->Text()))
                    EXPECT_LE(fonts.Get(text->Font()).MeasureWidth(line, text->Size()), kUsableWidth) << line;
            }
        }
    }
    Engine::Scene scene;
    EXPECT_EQ(App::ErrorNotice(scene, "x").Title().Text(), "The game stopped") << "no tables: English";
}

TEST(ErrorNotice, WrapsAtSpacesBetweenWideCharactersAndEndsCutTextInAnEllipsis) {
    struct Case {
        std::string text;
        std::size_t length;
        std::size_t maxLines;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"the quick brown fox", 10, 5, {"the quick", "brown fox"}},
        {"  spaced   out  ", 20, 5, {"spaced   out"}},
        {"abcdefghijkl", 5, 5, {"abcde", "fghij", "kl"}},
        {"one two three four five", 9, 2, {"one two", "three..."}},
        // Two columns per character, none cut in half.
        {"游戏已停止运行", 6, 5, {"游戏已", "停止运", "行"}},
        {"ウィンドウを閉じるか、Esc キー", 22, 5, {"ウィンドウを閉じるか、", "Esc キー"}},
        {"游戏已停止运行", 8, 1, {"游戏..."}},
        {"", 10, 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(App::ErrorNotice::Wrap(c.text, c.length, c.maxLines), c.lines) << c.text;
}

}  // namespace
