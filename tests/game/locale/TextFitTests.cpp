// Every panel with words, laid out in every locale on the smallest shipped device (720 x 1280, a
// status bar of 48 pixels: the first of the developer screenshots' sizes): no label may run out of
// its box, and none may be shrunk below a readable size. Labels the panels fill in themselves are
// tried with each text they can show (both boss descriptions, every theme and language name, the
// caption at a six-digit level, reduced motion on and off).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "game/game_ui/GameUIFixture.h"
#include "game/game_ui/UIFactory.h"
#include "game/game_ui/panels/AdCard.h"
#include "game/game_ui/panels/LanguageRow.h"
#include "game/game_ui/panels/LevelUI.h"
#include "game/game_ui/panels/MotionRow.h"
#include "game/game_ui/panels/RewardedPrompt.h"
#include "game/game_ui/panels/ThemeRow.h"
#include "game/game_ui/panels/boss/BossBeginUI.h"
#include "game/locale/Localization.h"

namespace {

constexpr Engine::Vector2Int kSmallestScreen{720, 1280};
constexpr Engine::UI::SafeAreaInsets kSmallestInsets{0, 48, 0, 0};
// The least line height, in screen pixels, a label may be drawn at on that screen: 12
// device-independent pixels at its density (2x), the smallest size phone guidelines call readable.
constexpr float kReadablePixels = 24.0f;

// The panels that carry words, each on its own.
const std::vector<std::string> kPanels{
    "levelUI",   "settingsSlider", "settingsSliderDebug", "settingsWindow", "networkPrompt",
    "rateUs",    "rewardedPrompt", "skipButton",          "bossUI",         "bossBeginUI",
    "bossEndUI", "adCard",         "loadingScreen"};

void ActivateAll(Engine::GameObject& object) {
    object.SetActive(true);
    for (const std::shared_ptr<Engine::GameObject>& child : object.Children())
        ActivateAll(*child);
}

std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.Name();
    for (const Engine::GameObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent())
        path = parent->Name() + "/" + path;
    return path;
}

struct Filled {
    Engine::UI::Text* label;
    std::vector<std::string> ids;  // ids of texts, or texts themselves when `literal`
    bool literal = false;
};

class TextFit : public ::testing::Test {
protected:
    TextFit() {
        f.ui.SetSafeAreaInsets(kSmallestInsets);
        _root = f.templates.Instantiate("uiRoot");
        auto canvas = _root->GetComponentInChildren<Engine::UI::Canvas>(true);
        canvas->SetReferenceHeight(GameUI::UIFactory::kReferenceHeight);
        f.ui.AddCanvas(canvas);
    }

    // Every label of the panel that is drawn too small or beyond its box, in the current locale.
    std::vector<std::string> Problems(Engine::GameObject& panel) {
        f.ui.Refresh(kSmallestScreen);
        std::vector<std::string> problems;
        for (const auto& label : panel.GetComponentsInChildren<Engine::UI::Text>(true)) {
            if (label->GetText().empty() || !label->IsActiveAndEnabled())
                continue;
            const auto* rect = label->Owner().FindComponent<Engine::UI::RectTransform>();
            const Engine::UI::RectTransform::Placement placement = rect->LastPlacement();
            const float scale = placement.toScreen.MeanScale();
            const std::string where = PathOf(label->Owner()) + " \"" + label->GetText() + "\"";
            if (!(placement.rect.width > 0 && placement.rect.height > 0)) {
                problems.push_back(where + ": no box to fit in");
                continue;
            }
            if (!label->ShrinkToFit()) {
                Engine::FontAtlas& atlas = f.assets.Fonts().Get(label->Font());
                if (atlas.MeasureWidth(label->GetText(), label->FontSize()) > placement.rect.width)
                    problems.push_back(where + ": runs out of its box");
            }
            if (label->DrawnSize() * scale < kReadablePixels)
                problems.push_back(where + ": drawn " + std::to_string(label->DrawnSize() * scale) +
                                   " px high, below " + std::to_string(kReadablePixels));
        }
        return problems;
    }

    // The labels the panel's code writes, with what they may show.
    std::vector<Filled> CodeFilled(Engine::GameObject& panel) {
        std::vector<Filled> filled;
        if (auto level = panel.GetComponentInChildren<GameUI::Panels::LevelUI>(true))
            filled.push_back(
                {level->levelText, {f.localization.Format("level.caption", {{"level", "100000"}})}, true});
        if (auto intro = panel.GetComponentInChildren<GameUI::Panels::BossBeginUI>(true))
            filled.push_back(
                {intro->bossDescription, {"boss.description.mergeTarget", "boss.description.paint"}});
        if (auto prompt = panel.GetComponentInChildren<GameUI::Panels::RewardedPrompt>(true)) {
            std::vector<std::string> themes;
            for (const auto& theme : f.themes.themes)
                themes.push_back("theme." + theme->Name());
            filled.push_back({prompt->themeName, themes});
        }
        if (auto card = panel.GetComponentInChildren<GameUI::Panels::AdCard>(true)) {
            using GameUI::Panels::AdCard;
            filled.push_back({card->kindText, {AdCard::kInterstitial, AdCard::kRewarded}});
            filled.push_back({card->countdownText, {AdCard::kRewardEarned, AdCard::kFinished}});
        }
        if (auto row = panel.GetComponentInChildren<GameUI::Panels::ThemeRow>(true)) {
            using Choice = Services::ThemePreference::Choice;
            filled.push_back({row->value,
                              {GameUI::Panels::ThemeRow::TextId(Choice::System),
                               GameUI::Panels::ThemeRow::TextId(Choice::Light),
                               GameUI::Panels::ThemeRow::TextId(Choice::Dark)}});
        }
        if (auto row = panel.GetComponentInChildren<GameUI::Panels::MotionRow>(true))
            filled.push_back({row->value, {GameUI::Panels::MotionRow::kOn, GameUI::Panels::MotionRow::kOff}});
        if (auto row = panel.GetComponentInChildren<GameUI::Panels::LanguageRow>(true)) {
            std::vector<std::string> names;
            for (const std::string& tag : f.localization.Tags())
                names.push_back(f.localization.Table(tag)->name);
            filled.push_back({row->value, names, true});
        }
        return filled;
    }

    GameUI::Testing::GameUIFixture f;
    std::shared_ptr<Engine::GameObject> _root;
};

TEST_F(TextFit, EveryPanelReadsInEveryLocaleOnTheSmallestDevice) {
    std::vector<std::string> problems;
    for (const std::string& name : kPanels) {
        const std::shared_ptr<Engine::GameObject> panel = f.templates.Instantiate(name, &_root->Transform());
        ActivateAll(*panel);
        // The ad card brings a canvas of its own.
        if (auto canvas = panel->GetComponentInChildren<Engine::UI::Canvas>(true)) {
            canvas->SetReferenceHeight(GameUI::UIFactory::kReferenceHeight);
            f.ui.AddCanvas(canvas);
        }
        for (const std::string& tag : f.localization.Tags()) {
            f.localization.SetCurrent(tag);
            const std::vector<Filled> filled = CodeFilled(*panel);
            std::size_t variants = 1;
            for (const Filled& label : filled)
                variants = std::max(variants, label.ids.size());
            for (std::size_t variant = 0; variant < variants; ++variant) {
                for (const Filled& label : filled) {
                    const std::string& id = label.ids[std::min(variant, label.ids.size() - 1)];
                    label.label->SetText(label.literal ? id : f.localization.Text(id));
                }
                for (const std::string& problem : Problems(*panel)) {
                    if (std::find(problems.begin(), problems.end(), tag + ": " + problem) == problems.end())
                        problems.push_back(tag + ": " + problem);
                }
            }
        }
        panel->Destroy();
    }
    std::string report;
    for (const std::string& problem : problems)
        report += problem + "\n";
    EXPECT_TRUE(problems.empty()) << report;
}

}  // namespace
