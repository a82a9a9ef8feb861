/*
 * Turns trees of canvas objects into one screen-space triangle list and a list of pointer targets,
 * and answers pointer and path queries from what was built. Refresh prunes and sorts the canvases,
 * Visit walks down each tree handing on placement, alpha and flags, and Append merges every mesh
 * into _geometry while _hits fills in the same drawing order. TargetAt, IsVisible and the element
 * queries read what the last Refresh left, so a Refresh must come first. A press travels from
 * ClaimPress, which stores it in _press, to Route, which delivers it and drops it on release.
 */
#include "engine/ui/UISystem.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

namespace {

// Names from below the canvas object (or from it, when it is named in paths) down to `object`.
std::string PathOf(const GameObject& object) {
    std::string path;
    // Climbs from the object and puts each name in front: for "ok" inside "panel" the path grows
    // from "ok" to "panel/ok". A canvas ends the climb, before its own name is added or, when it
    // is named in paths, after.
    for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
        const Canvas* canvas = at->FindComponent<Canvas>();
        if (canvas != nullptr && !canvas->NamedInPaths())
            break;
        path = path.empty() ? at->Name() : at->Name() + "/" + path;
        if (canvas != nullptr)
            break;
    }
    return path;
}

// A direct child wins over deeper ones; otherwise the children are searched in turn, each with its
// whole subtree. Inactive objects are skipped together with everything below them.
std::shared_ptr<GameObject> FindBelow(const GameObject& parent, std::string_view name) {
    std::shared_ptr<GameObject> direct = parent.FindChild(name);
    if (direct && direct->ActiveInHierarchy())
        return direct;
    std::shared_ptr<GameObject> found;
    parent.ForEachChild([&](GameObject& child) {
        // ForEachChild runs on after a match, so the test on `found` keeps the first one.
        if (!found && child.ActiveInHierarchy())
            found = FindBelow(child, name);
    });
    return found;
}

}  // namespace

UISystem::UISystem(RenderAssets& assets) : _assets(assets), _sprites(assets.Fonts()) {}

// The update step and the press claimer both capture `this`, so they have to be removed before the
// members go.
UISystem::~UISystem() {
    Detach();
}

void UISystem::Attach(IPlatform& platform, Input& input) {
    // Attaching again replaces the earlier attachment; otherwise two steps would route and lay out
    // in each frame.
    Detach();
    _platform = &platform;
    _input = &input;
    input.SetPressClaimer([this](Vector2 position) { return ClaimPress(position); });
    _step = platform.Loop().AddUpdateStep([this](const FrameTime&) {
        // Routing comes first, so the pointer is tested against the previous layout, and whatever
        // the handlers change is already in the geometry built next.
        Route(*_input);
        Refresh(_platform->ScreenSize());
    });
}

void UISystem::Detach() {
    // The null tests let Detach run when nothing is attached, as Attach and the destructor rely
    // on.
    if (_platform != nullptr)
        _platform->Loop().RemoveUpdateStep(_step);
    if (_input != nullptr)
        _input->SetPressClaimer({});
    _platform = nullptr;
    _input = nullptr;
}

void UISystem::AddCanvas(const std::shared_ptr<Canvas>& canvas) {
    if (!canvas)
        return;
    _canvases.push_back(canvas);
    // Room for every canvas is made here, so the insertions in Refresh need not allocate.
    _order.reserve(_canvases.size());
    // Before Attach the size is that of the last Refresh, or 0 x 0 if there was none.
    const Vector2Int size = _platform != nullptr ? _platform->ScreenSize() : _screenSize;
    canvas->SetScreen(size, SafeAreaFor(size));
}

Rect UISystem::SafeAreaFor(Vector2Int screenSize) const {
    if (_safeArea)
        return *_safeArea;
    if (_safeInsets)
        return _safeInsets->RectIn(screenSize);
    return {0, 0, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y)};
}

// ---- layout and geometry ---------------------------------------------------------------------------

void UISystem::Refresh(Vector2Int screenSize) {
    _screenSize = screenSize;
    _geometry.Clear();
    _hits.clear();
    // Only canvases that are gone for good leave the list. Disabled ones stay and are passed over
    // below, so they take part again once enabled.
    std::erase_if(_canvases, [](const std::weak_ptr<Canvas>& canvas) {
        const std::shared_ptr<Canvas> live = canvas.lock();
        return !live || live->Owner().IsDestroyed();
    });
    // Canvases by sorting order, in the order they were added among equals (insertion sort: a few).
    _order.clear();
    for (const std::weak_ptr<Canvas>& weak : _canvases) {
        Canvas* canvas = weak.lock().get();
        if (canvas == nullptr || !canvas->IsActiveAndEnabled())
            continue;
        // Steps back only past strictly greater orders, which keeps equals in the order they were
        // added: orders 0, 5, 0 end as 0, 0, 5, with the second 0 after the first.
        auto at = _order.end();
        while (at != _order.begin() && (*(at - 1))->SortingOrder() > canvas->SortingOrder())
            --at;
        _order.insert(at, canvas);
    }
    const Rect safe = SafeAreaFor(screenSize);
    for (Canvas* canvas : _order) {
        canvas->SetScreen(screenSize, safe);
        Visit(canvas->Owner(), canvas->RootPlacement(), 1.0f, true, true, true);
    }
}

// Adds an element's mesh and hit before visiting its children, which is what puts children on top.
// An inactive subtree is not touched, so its rectangles keep their old layout and the queries must
// test activity themselves.
void UISystem::Visit(GameObject& object, const RectTransform::Placement& parent, float alpha,
                     bool interactable, bool blocks, bool isRoot) {
    if (!object.ActiveInHierarchy())
        return;
    // An object without a RectTransform hands its parent's placement on to its children and draws
    // nothing itself.
    RectTransform::Placement placement = parent;
    RectTransform* rect = object.FindComponent<RectTransform>();
    // The canvas object spans the screen; its own rectangle settings do not move it.
    if (rect != nullptr && !isRoot)
        placement = rect->PlaceIn(parent);
    if (const CanvasGroup* group = object.FindComponent<CanvasGroup>(); group && group->Enabled()) {
        // Groups only narrow what they inherit: alpha 0.5 inside 0.5 gives 0.25, and a flag
        // switched off above cannot be switched on again below.
        alpha *= group->Alpha();
        interactable = interactable && group->Interactable();
        blocks = blocks && group->BlocksPointer();
    }
    if (rect != nullptr) {
        RectTransform::State state;
        state.alpha = alpha;
        state.interactable = interactable;
        state.blocksPointer = blocks;
        state.laidOut = true;
        rect->SetLastLayout(placement, state);

        Graphic* graphic = object.FindComponent<Graphic>();
        if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
            Color color = graphic->Color() * graphic->Tint();
            color.a *= alpha;
            // IsVisible applies the same limit to the inherited alpha alone, so an element whose
            // own colour is transparent builds no mesh here but can still count as visible.
            if (color.a > 0.002f) {
                _scratch.Clear();
                const GraphicContext context{placement.rect, placement.toScreen, color, _assets.Fonts(),
                                             _sprites};
                graphic->PopulateMesh(_scratch, context);
                object.ForEachComponent<IMeshModifier>([&](IMeshModifier& modifier) {
                    // A modifier that is not a Component has no enabled state and is applied
                    // regardless. Modifiers work on the mesh in local units, before Append moves
                    // it to the screen.
                    const auto* component = dynamic_cast<const Component*>(&modifier);
                    if (component == nullptr || component->IsActiveAndEnabled())
                        modifier.ModifyMesh(_scratch, placement.rect);
                });
                Append(_scratch, placement.toScreen, graphic->BehindScene());
            }
            // This stands outside the alpha test, so a fully transparent graphic still takes
            // presses.
            if (graphic->PointerTarget() && blocks)
                _hits.push_back({object.weak_from_this(), placement.toScreen.Inverse(), placement.rect});
        }
    }
    object.ForEachChild(
        [&](GameObject& child) { Visit(child, placement, alpha, interactable, blocks, false); });
}

void UISystem::Append(const VertexHelper& mesh, const Affine2& toScreen, bool behindScene) {
    if (mesh.Indices().empty())
        return;
    // Mesh indices count from 0, so they are shifted past the vertices already present: with 100
    // of them, index 2 becomes 102.
    const auto base = static_cast<uint32_t>(_geometry.vertices.size());
    const float pixels = toScreen.MeanScale();
    bool shapes = false;
    for (SpriteVertex vertex : mesh.Vertices()) {
        const Vector2 at = toScreen.Apply({vertex.position.x, vertex.position.y});
        vertex.position = {at.x, at.y, 0};
        // A negative extra.z marks a vertex that is no shape; zero still counts as one. At a mean
        // scale of 2, an extra.z of 10 becomes 20.
        if (vertex.extra.z >= 0) {
            shapes = true;
            // Shapes are cut out per pixel: their offsets, half sizes and radius go to pixels too.
            vertex.extra = {vertex.extra.x * pixels, vertex.extra.y * pixels, vertex.extra.z * pixels,
                            vertex.extra.w * pixels};
            vertex.uv.x *= pixels;
        }
        _geometry.vertices.push_back(vertex);
    }
    // Shapes read no texture, so they join any batch but one of images alone (which draws cheaper
    // without them); textured meshes need a batch of their texture; a material mesh has a batch of
    // its own (its shader draws it), and nothing joins it.
    const bool textured = mesh.atlas != nullptr || mesh.texture != nullptr;
    // Only the last batch may grow. Joining an earlier one would change the drawing order and
    // break its run of consecutive indices.
    ScreenBatch* batch = _geometry.batches.empty() ? nullptr : &_geometry.batches.back();
    if (batch != nullptr && (mesh.material || batch->material || batch->behindScene != behindScene))
        batch = nullptr;
    // This works one way only: images may still join a batch that already holds shapes, if the
    // textures agree.
    if (batch != nullptr && shapes && batch->texture != nullptr && !batch->shapes)
        batch = nullptr;
    if (batch != nullptr && textured) {
        const bool batchTextured = batch->atlas != nullptr || batch->texture != nullptr;
        // Textures are compared by value as well as by pointer, so two handles to equal textures
        // share a batch.
        const bool same = batch->atlas == mesh.atlas &&
                          (batch->texture == mesh.texture ||
                           (batch->texture && mesh.texture && *batch->texture == *mesh.texture));
        // A batch that reads no texture yet takes on the mesh's.
        if (!batchTextured) {
            batch->atlas = mesh.atlas;
            batch->texture = mesh.texture;
        } else if (!same) {
            batch = nullptr;
        }
    }
    if (batch == nullptr) {
        ScreenBatch fresh;
        fresh.atlas = mesh.atlas;
        fresh.texture = mesh.texture;
        fresh.material = mesh.material;
        fresh.behindScene = behindScene;
        // Must be read before the mesh's indices are added. A batch starting at 60 that receives
        // two meshes of 6 indices covers 60 to 71.
        fresh.firstIndex = static_cast<uint32_t>(_geometry.indices.size());
        _geometry.batches.push_back(fresh);
        batch = &_geometry.batches.back();
    }
    for (uint32_t index : mesh.Indices())
        _geometry.indices.push_back(base + index);
    batch->indexCount += static_cast<uint32_t>(mesh.Indices().size());
    batch->shapes = batch->shapes || shapes;
}

// When attached and unchanged in size, this returns the geometry as built. A resize after the
// update step triggers a new layout, so the result fits the size asked for. The next Refresh
// overwrites the returned geometry.
const ScreenGeometry& UISystem::ScreenGeometryFor(Vector2Int screenSize) {
    // Attached systems are laid out in the update phase; otherwise lay out now.
    if (_platform == nullptr || screenSize != _screenSize)
        Refresh(screenSize);
    return _geometry;
}

// ---- pointer ---------------------------------------------------------------------------------------

std::shared_ptr<GameObject> UISystem::TargetAt(Vector2 position) const {
    // Hits are stored bottom first, so walking backwards meets the topmost first. Testing in local
    // space makes rotated elements work.
    for (auto hit = _hits.rbegin(); hit != _hits.rend(); ++hit) {
        if (!hit->rect.Contains(hit->toLocal.Apply(position)))
            continue;
        std::shared_ptr<GameObject> object = hit->object.lock();
        // An object destroyed or hidden since the last layout lets the press fall to the one below
        // it.
        if (object && !object->IsDestroyed() && object->ActiveInHierarchy())
            return object;
    }
    return nullptr;
}

IPointerHandler* UISystem::HandlerOf(GameObject& object) {
    IPointerHandler* found = nullptr;
    object.ForEachComponent<IPointerHandler>([&](IPointerHandler& handler) {
        const auto* component = dynamic_cast<const Component*>(&handler);
        // Disabled handlers are passed over, so HandlerObject goes on to an ancestor.
        if (found == nullptr && (component == nullptr || component->IsActiveAndEnabled()))
            found = &handler;
    });
    return found;
}

GameObject* UISystem::HandlerObject(GameObject& element) {
    for (GameObject* at = &element; at != nullptr; at = at->Parent()) {
        if (HandlerOf(*at) != nullptr)
            return at;
    }
    return nullptr;
}

bool UISystem::ClaimPress(Vector2 position) {
    const std::shared_ptr<GameObject> target = TargetAt(position);
    if (!target) {
        _press.reset();
        return false;
    }
    Press press;
    // Without a handler the press is still claimed, and Route merely follows it until the release.
    if (GameObject* handler = HandlerObject(*target))
        press.handlerObject = handler->weak_from_this();
    press.last = position;
    _press = press;
    return true;
}

void UISystem::Route(const Input& input) {
    if (!_press)
        return;
    const Vector2 position = input.PointerPosition();
    std::shared_ptr<GameObject> object = _press->handlerObject.lock();
    // Looked up anew in each call, because the object may have been destroyed or its handler
    // disabled during the press; the press is then followed without events.
    IPointerHandler* handler = object && !object->IsDestroyed() ? HandlerOf(*object) : nullptr;
    if (handler != nullptr && !_press->delivered) {
        _press->delivered = true;
        // The handler gets the position of the press itself, not the current one. Drags can follow
        // from the next call on.
        handler->OnPointerDown(_press->last);
    } else if (handler != nullptr && input.PointerHeld() && !(position == _press->last)) {
        handler->OnDrag(position);
    }
    _press->last = position;
    // A press and release within one frame passes this test, so the handler hears down, up and
    // click in a single call.
    if (input.PointerHeld() && !input.PointerUp())
        return;
    // Released: a click when the release is over the same handler's element.
    if (handler != nullptr) {
        handler->OnPointerUp(position);
        const std::shared_ptr<GameObject> over = TargetAt(position);
        // Handler objects are compared, not elements: pressing a button's caption and releasing on
        // its icon is a click. The target is sought after OnPointerUp, so an element hidden there
        // gets none.
        if (over && HandlerObject(*over) == object.get())
            handler->OnPointerClick(position);
    }
    _press.reset();
}

// ---- queries ---------------------------------------------------------------------------------------

bool UISystem::IsVisible(const GameObject& object) const {
    if (!object.ActiveInHierarchy() || object.IsDestroyed())
        return false;
    const RectTransform* rect = object.FindComponent<RectTransform>();
    if (rect == nullptr || !rect->LastState().laidOut || rect->LastState().alpha <= 0.002f)
        return false;
    const RectTransform::Placement& placement = rect->LastPlacement();
    const Rect& r = placement.rect;
    // The transform may rotate, so all four corners are needed for the bounding box.
    const Vector2 corners[4] = {
        placement.toScreen.Apply(r.Min()), placement.toScreen.Apply({r.x + r.width, r.y}),
        placement.toScreen.Apply(r.Max()), placement.toScreen.Apply({r.x, r.y + r.height})};
    const Rect box = BoundsOf(corners);
    if (box.width <= 0.5f || box.height <= 0.5f)
        return false;
    // Touching an edge is not enough: a box at x -50 with width 50 is outside, with width 60 it is
    // visible. Being covered by other elements does not count.
    return box.x < static_cast<float>(_screenSize.x) && box.y < static_cast<float>(_screenSize.y) &&
           box.x + box.width > 0 && box.y + box.height > 0;
}

std::shared_ptr<GameObject> UISystem::FindVisible(std::string_view path) const {
    for (const std::weak_ptr<Canvas>& weak : _canvases) {
        const std::shared_ptr<Canvas> canvas = weak.lock();
        if (!canvas || !canvas->IsActiveAndEnabled())
            continue;
        std::shared_ptr<GameObject> at = canvas->Owner().shared_from_this();
        std::string_view rest = path;
        if (canvas->NamedInPaths()) {
            const std::size_t slash = rest.find('/');
            // A canvas named in paths must match the first name; a path of that name alone means
            // the canvas object.
            if (rest.substr(0, slash) != at->Name())
                continue;
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (rest.empty()) {
                if (IsVisible(*at))
                    return at;
                continue;
            }
        }
        // For "panel/ok" the first round finds "panel", the second "ok" below it. Each round keeps
        // its first match without going back, and empty names are skipped.
        while (at && !rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            at = name.empty() ? at : FindBelow(*at, name);
        }
        // The canvas object is excluded here, so an empty path finds nothing.
        if (at && at.get() != &canvas->Owner() && IsVisible(*at))
            return at;
    }
    return nullptr;
}

std::vector<UISystem::Element> UISystem::VisibleElements() const {
    std::vector<Element> elements;
    const float height = static_cast<float>(_screenSize.y);
    // The lambda receives itself as `self` in order to recurse. Children are visited even when
    // their parent is not visible, since they may lie outside it.
    auto visit = [&](auto& self, GameObject& object, bool isRoot) -> void {
        if (!object.ActiveInHierarchy())
            return;
        const Canvas* own = isRoot ? object.FindComponent<Canvas>() : nullptr;
        if ((!isRoot || (own != nullptr && own->NamedInPaths())) && IsVisible(object)) {
            const RectTransform* rect = object.FindComponent<RectTransform>();
            const RectTransform::Placement& placement = rect->LastPlacement();
            const Rect& r = placement.rect;
            const Vector2 corners[4] = {
                placement.toScreen.Apply(r.Min()), placement.toScreen.Apply({r.x + r.width, r.y}),
                placement.toScreen.Apply(r.Max()), placement.toScreen.Apply({r.x, r.y + r.height})};
            const Rect box = BoundsOf(corners);
            Element element;
            element.path = PathOf(object);
            // Flips the y axis: on a screen 1080 high, a box at y 100 with height 50 gets a top of
            // 930.
            element.window = {box.x, height - (box.y + box.height), box.width, box.height};
            if (const Selectable* control = object.FindComponent<Selectable>())
                element.interactable = control->IsInteractable();
            elements.push_back(std::move(element));
        }
        object.ForEachChild([&](GameObject& child) { self(self, child, false); });
    };
    for (const std::weak_ptr<Canvas>& weak : _canvases) {
        if (const std::shared_ptr<Canvas> canvas = weak.lock(); canvas && canvas->IsActiveAndEnabled())
            visit(visit, canvas->Owner(), true);
    }
    return elements;
}

}  // namespace Engine::UI
