#pragma once
// The UI of one scene, frame by frame: it lays out every canvas it was given for the screen and its
// safe area, builds their graphics into one ScreenGeometry that the renderer draws over everything
// (Renderer::AddScreenLayer), and routes the pointer. A press on an element that takes pointers is
// claimed at once (Engine::Input::SetPressClaimer), so the swipe input never sees it; the nearest
// pointer handler on that element or its ancestors hears the press, the drag, the release and, when
// the release is over the same handler's element, the click. A press elsewhere is left to the swipes.
//
// Topmost first: canvases by sorting order, and inside a canvas later graphics (children after their
// parents, later siblings after earlier ones) are over earlier ones. Canvas groups that do not block
// pointers let presses through their subtree.
//
// Attach adds an update step (after the steps already added, so after tweens and component updates)
// that routes the frame's pointer and then lays out and builds the frame. Once the panels exist, a
// frame allocates nothing. Element queries by path (for scripts) read the last layout.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/ScreenGeometry.h"
#include "engine/ui/Geometry2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaInsets.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/VertexHelper.h"

namespace Engine {
class GameObject;
class IPlatform;
class Input;
class RenderAssets;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class IPointerHandler;

class UISystem : public IScreenLayer {
public:
    // A visible element, for scripts and tools.
    struct Element {
        std::string path;           // object names below the canvas object, '/'-separated
        Rect window;                // window pixels, origin top left, y down
        bool interactable = false;  // a control that would take a click now
    };

    explicit UISystem(RenderAssets& assets);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    SpriteLibrary& Sprites() { return _sprites; }
    RenderAssets& Assets() { return _assets; }

    // Routes `input` and lays out for the platform's screen every frame; claims presses on `input`.
    // Both must outlive the attachment (Detach, or destroying the system, ends it).
    void Attach(IPlatform& platform, Input& input);
    void Detach();

    // The canvas takes part from now until its object is destroyed. It is told the screen at once.
    void AddCanvas(const std::shared_ptr<Canvas>& canvas);

    // The screen's safe area in pixels (origin bottom left); none: the whole screen (desktop).
    void SetSafeArea(std::optional<Rect> safeArea) {
        _safeArea = safeArea;
        _safeInsets.reset();
    }
    // The safe area as insets from the screen's edges, following the screen when its size changes.
    void SetSafeAreaInsets(std::optional<SafeAreaInsets> insets) {
        _safeInsets = insets;
        _safeArea.reset();
    }
    Rect SafeAreaFor(Vector2Int screenSize) const;
    Vector2Int ScreenSize() const { return _screenSize; }

    // Claims a press at the screen point when an element there takes pointers; remembers it for the
    // next Route.
    bool ClaimPress(Vector2 position);
    // Delivers the frame's pointer events to the handlers (see above).
    void Route(const Input& input);
    // Lays out every canvas for the screen and builds the frame's geometry and pointer targets.
    void Refresh(Vector2Int screenSize);

    const ScreenGeometry& Geometry() const { return _geometry; }
    const ScreenGeometry& ScreenGeometryFor(Vector2Int screenSize) override;

    // The first visible element at the path (names below a canvas object; each name a child, or failing
    // that any descendant, of the one before), or null.
    std::shared_ptr<GameObject> FindVisible(std::string_view path) const;
    // Every visible element with a rectangle, parents first.
    std::vector<Element> VisibleElements() const;
    // The topmost pointer target at the screen point, or null.
    std::shared_ptr<GameObject> TargetAt(Vector2 position) const;

private:
    struct Hit {
        std::weak_ptr<GameObject> object;
        Affine2 toLocal;  // screen pixels to the element's local space
        Rect rect;
    };
    struct Press {
        std::weak_ptr<GameObject> handlerObject;
        Vector2 last;
        bool delivered = false;  // OnPointerDown was called
    };

    void Visit(GameObject& object, const RectTransform::Placement& parent, float alpha, bool interactable,
               bool blocks, bool isRoot);
    void Append(const VertexHelper& mesh, const Affine2& toScreen, bool behindScene);
    // The object whose pointer handler the element's press goes to: itself or its nearest ancestor
    // with a handler; null when there is none.
    static GameObject* HandlerObject(GameObject& element);
    static IPointerHandler* HandlerOf(GameObject& object);
    bool IsVisible(const GameObject& object) const;

    RenderAssets& _assets;
    SpriteLibrary _sprites;
    std::vector<std::weak_ptr<Canvas>> _canvases;
    std::vector<Canvas*> _order;  // this frame's live canvases, by sorting order
    std::optional<Rect> _safeArea;
    std::optional<SafeAreaInsets> _safeInsets;
    Vector2Int _screenSize{0, 0};

    ScreenGeometry _geometry;
    VertexHelper _scratch;
    std::vector<Hit> _hits;  // bottom first
    std::optional<Press> _press;

    IPlatform* _platform = nullptr;
    Input* _input = nullptr;
    SubscriptionHandle _step;
};

}  // namespace Engine::UI
