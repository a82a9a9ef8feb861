#pragma once
// A headless UI for tests: a scene, render assets, the UI system and one canvas of 1000 x 2000 pixels
// with scale factor 2 (a 500 x 1000 unit screen), and helpers to add elements and press the pointer.

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI::Testing {

class UIFixture {
public:
    static constexpr Vector2Int kScreen{1000, 2000};

    UIFixture() {
        root = scene.CreateGameObject("root");
        canvas = root->AddComponent<Canvas>();
        canvas->SetScaleFactor(2);
        root->AddComponent<RectTransform>();
        ui.AddCanvas(canvas);
        input.SetPressClaimer([this](Vector2 position) { return ui.ClaimPress(position); });
        ui.Refresh(kScreen);
    }

    // An element under `parent` (the canvas by default) with its anchors collapsed to one point.
    std::shared_ptr<GameObject> Element(const std::string& name, Vector2 anchor, Vector2 size,
                                        Vector2 position = {}, GameObject* parent = nullptr) {
        std::shared_ptr<GameObject> object = (parent != nullptr ? *parent : *root).CreateChild(name);
        auto rect = object->AddComponent<RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object;
    }

    // One frame of pointer input at a screen point (pixels, y up), then routing and layout.
    void Frame(Vector2 position, bool pressed) {
        input.BeginFrame();
        input.FeedPointer(position, pressed);
        ui.Route(input);
        ui.Refresh(kScreen);
    }
    void Tap(Vector2 position) {
        Frame(position, true);
        Frame(position, false);
    }

    Scene scene;
    RenderAssets assets;
    UISystem ui{assets};
    Input input;
    std::shared_ptr<GameObject> root;
    std::shared_ptr<Canvas> canvas;
};

}  // namespace Engine::UI::Testing
