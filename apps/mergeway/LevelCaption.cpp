/*
 * Keeps one text and a row of dots under a common root object. Show rewrites the text and grows or
 * shrinks the row to the stage count, reusing the dots already there; SetTheme changes only the
 * colour. Both store their part of the state and end in Recolour, so they can be called in either
 * order.
 */
#include "LevelCaption.h"

#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/scene/GameObject.h"

namespace App {

namespace {

constexpr float kFaintAlpha = 0.3f;
constexpr float kDotsGap = 22.0f;  // from the text's bottom to the dots' top

}  // namespace

LevelCaption::LevelCaption(Engine::Scene& scene) {
    _root = scene.CreateGameObject("LevelCaption");
    _text = _root->CreateChild("Text")->AddComponent<Engine::ScreenText>();
    _text->SetFont(std::string(Engine::FontLibrary::kCjkFont));
    _text->SetSize(kTextSize);
    _text->SetAnchor(Engine::ScreenAnchor::TopCenter);
    _text->SetOffset({0, -kTopMargin});
}

void LevelCaption::Show(int number, int stage, int stageCount) {
    _text->SetText("关卡 " + std::to_string(number));
    _stage = stage;
    const int dots = stageCount > 1 ? stageCount : 0;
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
    // Centres the row on the anchor: three dots 34 apart start at -34 and land on -34, 0 and 34.
    const float first = -0.5f * kDotSpacing * static_cast<float>(dots - 1);
    for (int i = 0; i < dots; ++i)
        _dots[static_cast<size_t>(i)]->SetOffset(
            {first + kDotSpacing * static_cast<float>(i), -(kTopMargin + kTextSize + kDotsGap)});
    Recolour();
}

void LevelCaption::SetTheme(const Themes::Theme& theme) {
    _color = theme.ui.uiPrimaryColor;
    Recolour();
}

void LevelCaption::Recolour() {
    _text->SetColor(_color);
    // Stages count from 0 here: at stage 1 of 3, dots 0 and 1 are filled and dot 2 is faint.
    for (size_t i = 0; i < _dots.size(); ++i)
        _dots[i]->SetColor(static_cast<int>(i) <= _stage ? _color : _color.WithAlpha(kFaintAlpha));
}

}  // namespace App
