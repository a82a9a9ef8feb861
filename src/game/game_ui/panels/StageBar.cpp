/*
 * Lays out the row of stage nodes and moves the player dot along it. Construct must come first, as
 * it supplies the materials and templates; SetTarget then builds a fresh row and paints the stages
 * already won, and each Next advances by one stage. _index is the node the dot stands on: the
 * segments before it are filled, and the layout values _start and _spacing hold for the whole row.
 * Theme changes recolour the existing nodes without rebuilding them.
 */
#include "game/game_ui/panels/StageBar.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "game/core/board/Block.h"
#include "game/core/map/LevelBuilder.h"
#include "game/game_ui/panels/StageBarNode.h"
#include "game/services/Settings.h"
#include "game/themes/Theme.h"

namespace GameUI::Panels {

void StageBar::Construct(const PanelContext& context) {
    if (context.settings == nullptr || context.templates == nullptr)
        throw std::logic_error("StageBar needs the settings and the templates");
    Construct(*context.settings, context.levelBuilder, *context.templates);
}

void StageBar::Construct(Services::Settings& settings, CoreMechanic::Map::LevelBuilder* levelBuilder,
                         Engine::TemplateRegistry& templates) {
    _settings = &settings;
    _levelBuilder = levelBuilder;
    _templates = &templates;
    // MaterialColor takes a remainder by the number of materials, so an empty list would mean a
    // division by zero.
    if (!settings.Theme() || settings.Theme()->blockMaterials.empty())
        throw std::logic_error("StageBar: the theme has no block materials");
    _materials = settings.Theme()->blockMaterials;
    _themeSubscription = settings.ThemeChanged.Subscribe(
        [this](const std::shared_ptr<Themes::Theme>& theme) { OnThemeChanged(theme); });
}

// The bar shows colours opaque: a see-through block material would let the row show through the dot.
Engine::Color StageBar::MaterialColor(int i) const {
    // Wraps any index into the list, negative ones included. With 3 materials, 4 gives 1, and -1
    // gives (-1 + 3) % 3 = 2.
    const int count = static_cast<int>(_materials.size());
    return _materials[static_cast<std::size_t>(((i % count) + count) % count)]->MainColor().WithAlpha(1);
}

Engine::Color StageBar::CurrentColor(int k) const {
    // The front block speaks for the whole board; an empty list or a null first entry falls back
    // to the material.
    if (_levelBuilder != nullptr && !_levelBuilder->Blocks().empty() && _levelBuilder->Blocks().front())
        return _levelBuilder->Blocks().front()->BlockColor().WithAlpha(1);
    return MaterialColor(k);
}

float StageBar::ScreenWidth() const {
    // Walks up from the bar's own object to the nearest canvas. Without one the width is 0.
    for (const Engine::GameObject* at = &Owner(); at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->FindComponent<Engine::UI::Canvas>())
            return canvas->RootPlacement().rect.width;
    }
    return 0;
}

float StageBar::Fraction() const {
    // Node anchors are measured as shares of the area, so the spacing is converted: 180 units in
    // an area 900 wide is 0.2.
    const float width = mazeArea != nullptr ? mazeArea->LocalRect().width : 0.0f;
    return width > 0 ? _spacing / width : 0.0f;
}

void StageBar::SetTarget(int count, int completed) {
    // A count of 0 is allowed and makes a single node; completed may equal count, which puts the
    // dot on the last node.
    if (count < 0 || completed < 0 || completed > count)
        throw std::out_of_range("StageBar::SetTarget: " + std::to_string(completed) + " of " +
                                std::to_string(count) + " stages");
    if (mazeArea == nullptr || _templates == nullptr)
        throw std::logic_error("StageBar: not constructed from its template");
    for (const std::shared_ptr<StageBarNode>& node : _nodes)
        node->Owner().Destroy();
    _nodes.clear();

    const float screenWidth = ScreenWidth();
    _spacing = ppu;
    // On a screen 1080 wide with ppu 180, 2 stages take 360, less than 540, so the nodes stand at
    // -180, 0 and 180. 4 stages would take 720, so the row starts at -270 with a spacing of 135
    // and ends at 270.
    if (ppu * static_cast<float>(count) < screenWidth * 0.5f) {
        _start = -ppu * static_cast<float>(count) / 2;
    } else {
        _start = -0.25f * screenWidth;
        // The guard avoids dividing by zero: with no stages this branch is reached when the screen
        // width is 0.
        if (count > 0)
            _spacing = 0.5f * screenWidth / static_cast<float>(count);
    }
    // Runs to count inclusive, so that the last stage also has a node for the dot to hop to.
    for (int i = 0; i <= count; ++i) {
        std::shared_ptr<Engine::GameObject> object =
            _templates->Instantiate(nodeTemplate, &mazeArea->Owner().Transform());
        object->SetName("node" + std::to_string(i));
        std::shared_ptr<StageBarNode> node = object->GetComponentInChildren<StageBarNode>(true);
        if (!node)
            throw std::logic_error("StageBar: the node template \"" + nodeTemplate +
                                   "\" has no StageBarNode");
        object->Transform().SetLocalPosition({_start + _spacing * static_cast<float>(i), 0, 0});
        // The segment's bar stays off until Fill enables it.
        if (node->image != nullptr)
            node->image->SetEnabled(false);
        node->SetColor(_settings->Theme()->ui.uiMazeColor, false);
        _nodes.push_back(node);
    }
    _index = completed;
    if (player != nullptr) {
        player->SetColor(CurrentColor(completed));
        player->Transform().SetLocalPosition({_start + _spacing * static_cast<float>(_index), 0, 0});
        // The dot stands over the nodes: it moves to the end of the area's children (drawn last).
        Engine::Transform& dot = player->Owner().Transform();
        // Detaching first makes the second call append the dot after the nodes just created; false
        // keeps its local placement.
        dot.SetParent(nullptr, false);
        dot.SetParent(&mazeArea->Owner().Transform(), false);
    }
    // Stages already won are stretched at once with time 0, while their colour fades in from the
    // maze colour set above.
    for (int i = 0; i < _index; ++i) {
        _nodes[static_cast<std::size_t>(i)]->SetColor(MaterialColor(i), true);
        _nodes[static_cast<std::size_t>(i)]->Fill(0, Fraction());
    }
    // The current node is coloured but not filled, since its segment has not been won yet.
    // completed <= count keeps the index inside the row.
    _nodes[static_cast<std::size_t>(_index)]->SetColor(CurrentColor(completed), true);
}

void StageBar::Next() {
    // With 5 nodes the hop works from index 0 to 3 and throws at 4. An empty row throws too, so
    // SetTarget has to come first.
    if (_index + 1 >= static_cast<int>(_nodes.size()))
        throw std::out_of_range("StageBar::Next: no stage after " + std::to_string(_index));
    Engine::TweenRunner& tweens = Engine::TweenRunner::Current();
    const Engine::Color color = CurrentColor(_index + 1);
    if (player != nullptr) {
        // A hop still running is stopped, so two quick calls do not pull the dot to different
        // nodes; the new one starts from where the dot is.
        _playerMove.Kill();
        _playerColor.Kill();
        _playerMove = tweens.LocalMove(
            player->Transform(), _nodes[static_cast<std::size_t>(_index + 1)]->Transform().LocalPosition(),
            kHopSeconds);
        Engine::UI::Image* dot = player;
        _playerColor = tweens
                           .To([dot] { return dot->Color(); }, [dot](Engine::Color c) { dot->SetColor(c); },
                               color, kHopSeconds)
                           .SetLink(player->Owner());
    }
    // The segment being filled belongs to the node the dot leaves, so _index is raised only
    // afterwards.
    StageBarNode& node = *_nodes[static_cast<std::size_t>(_index)];
    node.SetColor(color, true);
    node.Fill(kHopSeconds, Fraction());
    ++_index;
}

void StageBar::OnThemeChanged(const std::shared_ptr<Themes::Theme>& theme) {
    if (!theme || theme->blockMaterials.empty())
        throw std::logic_error("StageBar: the theme has no block materials");
    _materials = theme->blockMaterials;
    // Colours are set without a fade, and SetColor also stops any fade still heading for an old
    // theme's colour.
    for (int i = 0; i < static_cast<int>(_nodes.size()); ++i)
        _nodes[static_cast<std::size_t>(i)]->SetColor(i < _index ? MaterialColor(i) : theme->ui.uiMazeColor,
                                                      false);
}

void StageBar::Hide() {
    if (_hidden)
        return;
    // Set before Closed is raised, so a handler that calls Hide again does not repeat the removal.
    _hidden = true;
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    _closed.Raise();
    Owner().Destroy();
}

void StageBar::OnDestroy() {
    // Covers a bar destroyed without Hide, whose theme handler would otherwise still point at it.
    if (_settings != nullptr)
        _settings->ThemeChanged.Unsubscribe(_themeSubscription);
    // The move tween was given no link to an object, unlike the colour tween, so it is ended here.
    _playerMove.Kill();
    _playerColor.Kill();
}

}  // namespace GameUI::Panels
