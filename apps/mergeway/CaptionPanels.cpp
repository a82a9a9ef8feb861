/*
 * Draws the level caption and the stage dots through two small panels that keep no graphics
 * themselves: both write to the text and dots of their CaptionPanels. A stage bar turns its count
 * and position into ShowDots calls, which fit the row to the count and finish in Recolour. A theme
 * change also ends there, so text and dots share one colour. The panels hold a plain reference to
 * their owner, which must outlive them.
 */
#include "CaptionPanels.h"

#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/scene/GameObject.h"

namespace App {

namespace {

constexpr float kFaintAlpha = 0.3f;
constexpr float kDotsGap = 22.0f;  // from the text's bottom to the dots' top

}  // namespace

class CaptionPanels::LevelPanel : public GameUI::ILevelUI {
public:
    explicit LevelPanel(CaptionPanels& owner) : _owner(owner) {}
    Engine::Event<>& Closed() override { return _closed; }
    void Hide() override {
        HideText();
        _closed.Raise();
    }
    Engine::Event<>& RestartClicked() override { return _restartClicked; }
    void UpdateText() override {
        // Calling an empty std::function throws, so without a counter the caption shows 1.
        _owner._text->SetText("关卡 " + std::to_string(_owner._levelsPlayed ? _owner._levelsPlayed() : 1));
    }
    void HideText() override { _owner._text->SetText(""); }
    void SetRestartInteractable(bool value) override { (void)value; }

private:
    CaptionPanels& _owner;
    Engine::Event<> _closed;
    Engine::Event<> _restartClicked;
};

class CaptionPanels::StagePanel : public GameUI::IStageBar {
public:
    explicit StagePanel(CaptionPanels& owner) : _owner(owner) {}
    Engine::Event<>& Closed() override { return _closed; }
    void Hide() override {
        if (_open)
            _owner.ShowDots(0, 0);
        _open = false;
        _closed.Raise();
    }
    void SetTarget(int count, int completed) override {
        _count = count;
        _stage = completed;
        _owner.ShowDots(count, completed);
    }
    void Next() override {
        // After SetTarget(3, 0) three calls pass, taking _stage to 3, and the fourth throws; with
        // a count of 0 the first one does.
        if (_stage + 1 > _count)
            throw std::out_of_range("the stage bar has no stage left to step to");
        ++_stage;
        // Past the last stage the bar stays full until the next level.
        _owner.ShowDots(_count, std::min(_stage, _count - 1));
    }

private:
    CaptionPanels& _owner;
    Engine::Event<> _closed;
    int _count = 0;
    int _stage = 0;
    bool _open = true;
};

CaptionPanels::CaptionPanels(Engine::Scene& scene, const GameUI::PanelContext& context)
    : _settings(context.settings), _levelsPlayed(context.levelsPlayed) {
    _root = scene.CreateGameObject("LevelCaption");
    _text = _root->CreateChild("Text")->AddComponent<Engine::ScreenText>();
    _text->SetFont(std::string(Engine::FontLibrary::kCjkFont));
    _text->SetSize(kTextSize);
    _text->SetAnchor(Engine::ScreenAnchor::TopCenter);
    _text->SetOffset({0, -kTopMargin});
    if (_settings) {
        auto recolour = [this](const std::shared_ptr<Themes::Theme>& theme) {
            // A null theme keeps the last colour, white at the start.
            if (theme)
                _color = theme->ui.uiPrimaryColor;
            Recolour();
        };
        recolour(_settings->Theme());
        _themeSubscription = _settings->ThemeChanged.Subscribe(recolour);
    }
}

// The subscribed lambda captures this, so it must be gone before the object is.
CaptionPanels::~CaptionPanels() {
    if (_settings)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
}

std::shared_ptr<GameUI::ILevelUI> CaptionPanels::GetLevelUI() {
    if (!_levelPanel)
        _levelPanel = std::make_shared<LevelPanel>(*this);
    return _levelPanel;
}

// Unlike the level panel, a new bar is made on each call, starting at stage 0; all bars draw on
// the same dots, so the last to call ShowDots decides the picture.
std::shared_ptr<GameUI::IStageBar> CaptionPanels::GetStageBar() {
    return std::make_shared<StagePanel>(*this);
}

void CaptionPanels::ShowDots(int count, int stage) {
    _stage = stage;
    // A level of a single stage gets no row.
    const int dots = count > 1 ? count : 0;
    while (static_cast<int>(_dots.size()) > dots) {
        _dots.back()->Owner().Destroy();
        _dots.pop_back();
    }
    while (static_cast<int>(_dots.size()) < dots) {
        auto dot = _root->CreateChild("StageDot")->AddComponent<Engine::ScreenRect>();
        dot->SetAnchor(Engine::ScreenAnchor::TopCenter);
        dot->SetSize({kDotSize, kDotSize});
        dot->SetCornerRadius(kDotSize * 0.5f);
        _dots.push_back(std::move(dot));
    }
    // Centres the row: 3 dots give first = -34 and offsets -34, 0 and 34, each 70 + 72 + 22 = 164
    // below the top edge.
    const float first = -0.5f * kDotSpacing * static_cast<float>(dots - 1);
    for (int i = 0; i < dots; ++i)
        _dots[static_cast<size_t>(i)]->SetOffset(
            {first + kDotSpacing * static_cast<float>(i), -(kTopMargin + kTextSize + kDotsGap)});
    Recolour();
}

void CaptionPanels::Recolour() {
    _text->SetColor(_color);
    // With _stage 1 of 3 dots, dots 0 and 1 are opaque and dot 2 is faint.
    for (size_t i = 0; i < _dots.size(); ++i)
        _dots[i]->SetColor(static_cast<int>(i) <= _stage ? _color : _color.WithAlpha(kFaintAlpha));
}

}  // namespace App
