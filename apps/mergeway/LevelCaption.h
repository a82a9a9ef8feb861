#pragma once
// The heads-up caption at the top of the screen: "关卡 " and the level number in the CJK font, and
// under it one dot per stage of a staged level (the stages won so far and the one being played
// filled, the rest faint). Drawn in the theme's primary UI colour.

#include <memory>
#include <vector>

#include "engine/render/ScreenRect.h"
#include "engine/render/ScreenText.h"
#include "engine/scene/Scene.h"

#include "game/themes/Theme.h"

namespace App {

class LevelCaption {
public:
    static constexpr float kTextSize = 72.0f;   // reference pixels (1280 high)
    static constexpr float kTopMargin = 70.0f;  // from the top edge to the text's top
    static constexpr float kDotSize = 18.0f;
    static constexpr float kDotSpacing = 34.0f;

    explicit LevelCaption(Engine::Scene& scene);

    // number: the level's number, from 1; stage of stageCount (a level of one stage shows no dots).
    void Show(int number, int stage, int stageCount);
    void SetTheme(const Themes::Theme& theme);

    const Engine::ScreenText& Text() const { return *_text; }

private:
    void Recolour();

    std::shared_ptr<Engine::GameObject> _root;
    std::shared_ptr<Engine::ScreenText> _text;
    std::vector<std::shared_ptr<Engine::ScreenRect>> _dots;
    int _stage = 0;
    Engine::Color _color = Engine::Color::White();
};

}  // namespace App
