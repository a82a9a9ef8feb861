// The shipped panels built from the shipped UI data: level panel, tutorial hand, stage bar, safe area.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/game_ui/SafeArea.h"
#include "game/game_ui/UIFlippable.h"
#include "game/game_ui/panels/LevelUI.h"
#include "game/game_ui/panels/StageBar.h"
#include "game/game_ui/panels/StageBarNode.h"
#include "game/game_ui/panels/TutorialUI.h"
#include "game/themes/Theme.h"

#include "GameUIFixture.h"

namespace GameUI {
namespace {

using Panels::LevelUI;
using Panels::StageBar;
using Panels::TutorialUI;

// The sprite names are listed by hand as pointers to thirteen string fields, so a new sprite field
// in ThemeUI is covered only once it is added to this list. EXPECT rather than ASSERT lets one run
// report every unknown name, each with its theme.
TEST(ShippedUITest, EverySpriteAThemeNamesIsKnown) {
    Testing::GameUIFixture fixture;
    for (const std::shared_ptr<Themes::Theme>& theme : fixture.themes.themes) {
        const Themes::ThemeUI& ui = theme->ui;
        for (const std::string* sprite :
             {&ui.settingsIcon, &ui.restartIcon, &ui.soundOnIcon, &ui.soundOffIcon, &ui.vibrationOnIcon,
              &ui.vibrationOffIcon, &ui.withdrawConsentIcon, &ui.skipBackground, &ui.skipStatusLoading,
              &ui.skipStatusReady, &ui.debugIcon, &ui.playerMazeIcon, &ui.mazeThemeIcon})
            EXPECT_TRUE(fixture.ui.Sprites().Contains(*sprite)) << theme->Name() << ": " << *sprite;
    }
}

TEST(LevelUITest, CaptionButtonsAndThemeFollowTheGame) {
    Testing::GameUIFixture fixture;
    const std::shared_ptr<ILevelUI> panel = fixture.Factory().GetLevelUI();
    // The cast to a reference throws std::bad_cast if the factory hands back another
    // implementation. The concrete type gives access to the caption and the button, which the test
    // reads directly.
    auto& levelUI = dynamic_cast<LevelUI&>(*panel);
    int restarts = 0;
    panel->RestartClicked().Subscribe([&] { ++restarts; });
    fixture.Frames(1);

    fixture.localization.SetCurrent("zh-Hans");
    panel->UpdateText();
    EXPECT_EQ(levelUI.levelText->GetText(), "关卡 0");
    // The caption takes its number from the fixture's count, and UpdateText is called again after
    // the count changes.
    fixture.levelsPlayed = 12;
    panel->UpdateText();
    EXPECT_EQ(levelUI.levelText->GetText(), "关卡 12");
    // Another locale applies at once, to the caption on screen.
    fixture.localization.SetCurrent("de");
    // There is no UpdateText call between the change of locale and this check, so the panel itself
    // has to react to the change, and it must keep the number 12 while it swaps the wording.
    EXPECT_EQ(levelUI.levelText->GetText(), "Level 12");
    fixture.localization.SetCurrent("ja");
    EXPECT_EQ(levelUI.levelText->GetText(), "レベル 12");
    panel->HideText();
    EXPECT_EQ(levelUI.levelText->GetText(), "");
    // A hidden caption stays hidden through a change of locale.
    fixture.localization.SetCurrent("en");
    EXPECT_EQ(levelUI.levelText->GetText(), "");

    // Styled by the theme, and again when it changes.
    for (const std::shared_ptr<Themes::Theme>& theme : fixture.themes.themes) {
        // No frame runs between setting the theme and the checks, so the caption and the restart
        // button must be restyled within the SetTheme call.
        fixture.settings->SetTheme(theme);
        EXPECT_EQ(levelUI.levelText->Color(), theme->ui.uiPrimaryColor);
        auto* restartImage = dynamic_cast<Engine::UI::Image*>(levelUI.restartButton->TargetGraphic());
        EXPECT_EQ(restartImage->SpriteName(), theme->ui.restartIcon);
        EXPECT_EQ(restartImage->Color(), theme->ui.uiButtonsColor);
    }

    fixture.Tap(fixture.CentreOf("levelUI/restartButton"));
    EXPECT_EQ(restarts, 1);
    // The second tap lands on the same button as the first, so the count staying at 1 shows that
    // the interactable flag stops the click.
    panel->SetRestartInteractable(false);
    fixture.Frames(1);
    fixture.Tap(fixture.CentreOf("levelUI/restartButton"));
    EXPECT_EQ(restarts, 1);

    int closed = 0;
    panel->Closed().Subscribe([&] { ++closed; });
    panel->Hide();
    // Hiding a panel that is already hidden must not raise Closed again: two calls, one
    // notification.
    panel->Hide();
    EXPECT_EQ(closed, 1);
}

TEST(LevelUITest, ButtonsAndCaptionDoNotOverlapAtAnyWindowShape) {
    // The shapes run from a narrow 480x1280 portrait to a 1280x720 landscape, and each gets its
    // own fixture, so no layout carries over from the shape before.
    for (Engine::Vector2Int screen : {Engine::Vector2Int{720, 1280}, Engine::Vector2Int{480, 1280},
                                      Engine::Vector2Int{1440, 2960}, Engine::Vector2Int{1280, 720}}) {
        Testing::GameUIFixture fixture;
        fixture.Factory().GetLevelUI()->UpdateText();
        fixture.ui.Refresh(screen);
        fixture.ui.Refresh(screen);
        std::vector<Engine::UI::Rect> boxes;
        // The paths are in left-to-right order, and the comparisons below rely on it: boxes[0] is
        // the settings button, boxes[1] the caption and boxes[2] the restart button.
        for (const char* path : {"levelUI/settingsButton", "levelUI/levelText", "levelUI/restartButton"}) {
            auto object = fixture.ui.FindVisible(path);
            // ASSERT leaves the test here, because the next line dereferences the object and the
            // checks after the loop index all three boxes.
            ASSERT_TRUE(object) << path;
            boxes.push_back(object->FindComponent<Engine::UI::RectTransform>()->ScreenBounds());
        }
        // Each right edge may touch the next left edge but not pass it.
        EXPECT_LE(boxes[0].x + boxes[0].width, boxes[1].x) << screen.x << "x" << screen.y;
        EXPECT_LE(boxes[1].x + boxes[1].width, boxes[2].x) << screen.x << "x" << screen.y;
        EXPECT_LE(boxes[2].x + boxes[2].width, static_cast<float>(screen.x));
        // The caption stays readable: at least 20 pixels high.
        auto text = fixture.ui.FindVisible("levelUI/levelText")->FindComponent<Engine::UI::Text>();
        // Multiplying by the canvas scale factor turns the drawn size from canvas units into
        // screen pixels: a size of 40 at a factor of 0.5 would just pass.
        EXPECT_GE(text->DrawnSize() * fixture.Factory().Canvas()->ScaleFactor(), 20.0f);
    }
}

TEST(TutorialUITest, HintsPickTheirVariantAndMarker) {
    struct Case {
        Engine::Vector2Int direction;
        TutorialUI::Variant variant;
        const char* marker;
    };
    const Case cases[] = {
        // No direction: the right-swipe hand, at the vertical marker (the direction is not horizontal).
        {{0, 0}, TutorialUI::Variant::Right, "tutorialUI/verticalPosition"},
        {{1, 0}, TutorialUI::Variant::Right, "tutorialUI/horizontalPosition"},
        {{-1, 0}, TutorialUI::Variant::Left, "tutorialUI/horizontalPosition"},
        {{0, -1}, TutorialUI::Variant::Down, "tutorialUI/verticalPosition"},
        {{0, 1}, TutorialUI::Variant::Up, "tutorialUI/verticalPosition"},
    };
    Testing::GameUIFixture fixture;
    // One panel serves all the cases, so each Show has to replace the hint before it. It starts
    // with the upward hint; the first two cases then keep the Right variant and change only the
    // marker.
    const std::shared_ptr<ITutorialUI> panel = fixture.Factory().GetTutorial({0, 1});
    auto& tutorial = dynamic_cast<TutorialUI&>(*panel);
    for (const Case& c : cases) {
        panel->Show(c.direction);
        // The variant is checked straight after Show, while the position is read only after 20
        // more frames.
        EXPECT_EQ(tutorial.CurrentVariant(), c.variant);
        fixture.Frames(20);
        const Engine::Vector2 marker =
            fixture.ui.FindVisible(c.marker)->FindComponent<Engine::UI::RectTransform>()->ScreenPosition();
        const Engine::Vector2 holder = tutorial.tutorialHolder->ScreenPosition();
        EXPECT_NEAR(holder.x, marker.x, 0.5f);
        EXPECT_NEAR(holder.y, marker.y, 0.5f);
        EXPECT_TRUE(tutorial.IsLooping());
    }
    // The hand moves along the hint and does not take pointers (swipes pass under it).
    const Engine::Vector3 before = tutorial.finger->Transform().LocalPosition();
    // The position compared is local, so it shows the finger's own motion and not that of its
    // holder. The number of frames must not be a whole number of loops, or the finger would be
    // back where it started.
    fixture.Frames(17);
    EXPECT_NE(tutorial.finger->Transform().LocalPosition(), before);
    EXPECT_EQ(fixture.ui.TargetAt(
                  tutorial.finger->Owner().FindComponent<Engine::UI::RectTransform>()->ScreenPosition()),
              nullptr);

    int closed = 0;
    panel->Closed().Subscribe([&] { ++closed; });
    panel->Hide();
    panel->Hide();
    EXPECT_EQ(closed, 1);
    fixture.Frames(2);
    EXPECT_FALSE(fixture.ui.FindVisible("tutorialUI"));
}

TEST(StageBarTest, TargetPaintsTheStagesDoneAndHopsPerStage) {
    Testing::GameUIFixture fixture;
    const std::shared_ptr<IStageBar> panel = fixture.Factory().GetStageBar();
    auto& bar = dynamic_cast<StageBar&>(*panel);
    const std::vector<std::shared_ptr<Engine::Material>>& materials =
        fixture.settings->Theme()->blockMaterials;
    // The first argument is the index of the last stage and the second the current one: (3, 2)
    // gives four nodes, 0 to 3, with the player on node 2.
    panel->SetTarget(3, 2);
    fixture.Frames(10);
    ASSERT_EQ(bar.Nodes().size(), 4u);
    EXPECT_EQ(bar.Index(), 2);
    for (int i = 0; i < 4; ++i) {
        const Panels::StageBarNode& node = *bar.Nodes()[static_cast<std::size_t>(i)];
        // Only the stages before the current one are filled: nodes 0 and 1 here, while node 2
        // holds the player and node 3 lies ahead.
        const bool filled = i < 2;
        EXPECT_EQ(node.image->Enabled(), filled) << i;
        const auto* rect = node.image->Owner().FindComponent<Engine::UI::RectTransform>();
        // The anchor span is a fraction of the parent's width, so a filled node is as wide as the
        // gap between two nodes: a spacing of 100 in an area 400 wide gives 0.25. An unfilled node
        // has no width.
        EXPECT_NEAR(rect->AnchorMax().x - rect->AnchorMin().x,
                    filled ? bar.Spacing() / bar.mazeArea->LocalRect().width : 0, 1e-4f)
            << i;
        // The index wraps round the material list, so with two materials node 2 would take the
        // colour of material 0.
        if (i <= 2)  // painted: by stage index from the materials (no board), the current one too
            EXPECT_EQ(node.image->Color(),
                      materials[static_cast<std::size_t>(i) % materials.size()]->MainColor().WithAlpha(1))
                << i;
        else
            EXPECT_EQ(node.image->Color(), fixture.settings->Theme()->ui.uiMazeColor) << i;
    }
    EXPECT_EQ(bar.player->Transform().LocalPosition(), bar.Nodes()[2]->Transform().LocalPosition());
    EXPECT_EQ(bar.player->Color(), materials[2 % materials.size()]->MainColor().WithAlpha(1));

    panel->Next();
    // The positions are compared exactly, so the hop must have ended on the node within these
    // frames.
    fixture.Frames(20);
    EXPECT_EQ(bar.Index(), 3);
    EXPECT_EQ(bar.player->Transform().LocalPosition(), bar.Nodes()[3]->Transform().LocalPosition());
    EXPECT_EQ(bar.player->Color(), materials[3 % materials.size()]->MainColor().WithAlpha(1));
    // This image was disabled while its stage was the current one; moving on fills it.
    EXPECT_TRUE(bar.Nodes()[2]->image->Enabled());
    // Index 3 is the last of the four nodes, so there is no stage left to move to.
    EXPECT_THROW(panel->Next(), std::out_of_range);
}

TEST(StageBarTest, NarrowRowsAreCentredAndWideOnesStayOnScreen) {
    Testing::GameUIFixture fixture;
    const std::shared_ptr<IStageBar> panel = fixture.Factory().GetStageBar();
    auto& bar = dynamic_cast<StageBar&>(*panel);
    const float width = static_cast<float>(Testing::GameUIFixture::kScreen.x);  // scale factor 1
    panel->SetTarget(2, 0);
    // Three nodes sit one ppu apart around zero: -ppu, 0 and ppu.
    EXPECT_FLOAT_EQ(bar.Nodes().front()->Transform().LocalPosition().x, -bar.ppu);
    EXPECT_FLOAT_EQ(bar.Nodes().back()->Transform().LocalPosition().x, bar.ppu);
    panel->SetTarget(12, 0);
    // Thirteen nodes at that spacing are not used here; the row is squeezed into half the screen
    // width, from minus a quarter to plus a quarter, which makes each of the 12 gaps width / 24.
    EXPECT_FLOAT_EQ(bar.Nodes().front()->Transform().LocalPosition().x, -0.25f * width);
    EXPECT_FLOAT_EQ(bar.Nodes().back()->Transform().LocalPosition().x, 0.25f * width);
    // The second target replaces the row of three instead of adding to it, which would give 16.
    EXPECT_EQ(bar.Nodes().size(), 13u);
}

TEST(SafeAreaTest, AnchorsFollowTheSafeRectangle) {
    Testing::GameUIFixture fixture;
    // The rectangle is measured from the bottom: it starts at 118 and ends at 118 + 2742 = 2860,
    // leaving 100 of the 2960 pixels above it. The anchors are these edges divided by the height,
    // about 0.040 and 0.966.
    fixture.ui.SetSafeArea(Engine::UI::Rect{0, 118, 1440, 2742});
    fixture.Factory();
    fixture.Frames(2);
    auto safe = fixture.factory->SafeAreaObject()->FindComponent<Engine::UI::RectTransform>();
    EXPECT_NEAR(safe->AnchorMin().y, 118.0f / 2960, 1e-5f);
    EXPECT_NEAR(safe->AnchorMax().y, (118.0f + 2742) / 2960, 1e-5f);
    EXPECT_NEAR(safe->ScreenBounds().y, 118, 0.01f);
    // Panels fit the safe area too: the level panel's top row sits below the cut-out.
    auto levelUI = fixture.factory->GetLevelUI();
    fixture.Frames(2);
    const auto top = fixture.ui.FindVisible("levelUI/restartButton")
                         ->FindComponent<Engine::UI::RectTransform>()
                         ->ScreenBounds();
    EXPECT_LE(top.y + top.height, 118.0f + 2742);
}

TEST(UIFlippableTest, MirrorsTheGraphicAboutItsCentre) {
    struct Case {
        bool horizontal, vertical;
        Engine::UI::Rect drawn;  // a quarter-filled image (its lower left quarter), mirrored
    };
    // The 100x100 image is centred on (720, 1480) and spans 670 to 770 by 1430 to 1530. Its lower
    // left quarter starts at (670, 1430); a horizontal flip about x = 720 moves it to start at x =
    // 720, and a vertical flip about y = 1480 moves it to start at y = 1480.
    const Case cases[] = {{false, false, {670, 1430, 50, 50}},
                          {true, false, {720, 1430, 50, 50}},
                          {false, true, {670, 1480, 50, 50}},
                          {true, true, {720, 1480, 50, 50}}};
    for (const Case& c : cases) {
        Testing::GameUIFixture fixture;
        fixture.Factory();
        auto object = fixture.factory->Root()->CreateChild("mirrored");
        auto rect = object->AddComponent<Engine::UI::RectTransform>();
        rect->SetSizeDelta({100, 100});
        auto image = object->AddComponent<Engine::UI::Image>();
        image->SetType(Engine::UI::Image::Type::Filled);
        image->SetFillMethod(Engine::UI::Image::FillMethod::Radial360);
        image->SetFillOrigin(3);  // from the left, clockwise: the upper left quarter...
        image->SetFillAmount(0.25f);
        image->SetFillClockwise(false);  // ...counter-clockwise: the lower left one
        auto flippable = object->AddComponent<UIFlippable>();
        flippable->SetHorizontal(c.horizontal);
        flippable->SetVertical(c.vertical);
        fixture.ui.Refresh(Testing::GameUIFixture::kScreen);
        const Engine::ScreenGeometry& geometry = fixture.ui.Geometry();
        // The starting bounds lie far outside the screen, so the first vertex replaces all four.
        // Without vertices they would stay as they are, hence the ASSERT before the loop.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        ASSERT_FALSE(geometry.vertices.empty());
        // The image is the only graphic.
        for (const Engine::SpriteVertex& vertex : geometry.vertices) {
            const Engine::Vector3 p = vertex.position;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        EXPECT_EQ((Engine::UI::Rect{minX, minY, maxX - minX, maxY - minY}), c.drawn)
            << c.horizontal << " " << c.vertical;
    }
}

}  // namespace
}  // namespace GameUI
