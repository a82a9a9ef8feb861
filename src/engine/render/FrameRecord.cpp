/*
 * Flattens the drawn state of a scene and its screen layers into one run of bytes, and compares
 * runs to decide whether a frame has to be drawn. For each frame the caller takes an empty record
 * from RedrawCheck::Next, fills it in the same order as before, then asks ShouldDraw. AddScene
 * walks the object tree depth first through AddObject, and AddScreenLayers appends the layers'
 * geometry. The bytes carry no field names, so order, marks and length prefixes are what tell one
 * state from another.
 */
#include "engine/render/FrameRecord.h"

#include <utility>

#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenGeometry.h"
#include "engine/render/ScreenRect.h"
#include "engine/render/ScreenText.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// Marks that keep records of different trees apart (an object's end, a component's kind).
enum class Mark : uint8_t { ObjectEnd, Camera, Mesh, Label, Particles, Trail, ScreenShape, ScreenWords };

}  // namespace

void FrameRecord::AddScene(const Scene& scene) {
    for (const std::shared_ptr<GameObject>& root : scene.RootObjects())
        AddObject(*root);
}

// An inactive object returns before writing a byte, and its children go unvisited, so switching an
// object off or on changes the record by itself.
void FrameRecord::AddObject(const GameObject& object) {
    if (!object.ActiveInHierarchy())
        return;
    // The local placement of every active object: together with the tree's shape it fixes every world
    // placement, without a matrix product per object.
    const Transform& transform = object.Transform();
    Add(transform.LocalPosition());
    Add(transform.LocalRotation());
    Add(transform.LocalScale());
    object.ForEachComponent<Component>([this](const Component& component) {
        // Leaves the lambda for this component; the walk goes on with the next one.
        if (!component.IsActiveAndEnabled())
            return;
        if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&component)) {
            Add(Mark::Mesh);
            Add(std::string_view(mesh->MeshName()));
            Add(mesh->CustomMesh().get());
            const Material* material = mesh->SharedMaterial().get();
            Add(material != nullptr ? material->Revision() : uint64_t{0});
            Add(mesh->SortingOrder());
            Add(mesh->DrawnLast());
            for (const MeshRenderer::Bone& bone : mesh->Bones()) {
                const std::shared_ptr<GameObject> bent = bone.object.lock();
                // A bone gets its world matrix because its object may be inactive or outside this
                // walk, so its placement is not sure to be in the record already. A bone whose
                // object is gone adds a default matrix.
                Add(bent ? bent->Transform().LocalToWorldMatrix() : Matrix4x4{});
                Add(bone.height);
            }
        } else if (const auto* label = dynamic_cast<const TextLabel*>(&component)) {
            Add(Mark::Label);
            Add(std::string_view(label->Text()));
            Add(std::string_view(label->Font()));
            Add(std::string_view(label->SpriteSet()));
            Add(label->Color());
            Add(label->Size());
            Add(label->MaxWidth());
            Add(label->GetFacing());
            Add(label->SortingOrder());
        } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(&component)) {
            // Returns before the mark, so a system with nothing to show leaves no trace and its
            // settings can change without a redraw.
            if (particles->Particles().empty() || !particles->DrawnInWorld())
                return;
            Add(Mark::Particles);
            const ParticleSystem::Settings& settings = particles->GetSettings();
            Add(settings.space);
            Add(settings.blend);
            Add(std::string_view(settings.texture));
            Add(settings.sortingOrder);
            for (const ParticleSystem::Particle& particle : particles->Particles()) {
                Add(particle.position);
                Add(particle.age);
                Add(particle.lifetime);
                Add(particle.startSize);
                Add(particle.rotation);
                Add(particle.startColor);
            }
        } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(&component)) {
            // As the renderer draws it: the points and, while emitting, the head where it has moved on.
            // Fewer than two draw nothing (a trail at rest keeps one point whose age goes round).
            const auto& points = trail->Points();
            const Vector3 head = trail->Transform().Position();
            // The head counts as one more point. One stored point with the head still on it gives
            // 1 + 0, below 2, and nothing is recorded; once the head has moved 0.1 away it gives 1
            // + 1 and the trail is.
            const bool withHead = trail->Emitting() &&
                                  (points.empty() || Vector3::Distance(points.back().position, head) > 1e-5f);
            if (points.size() + (withHead ? 1 : 0) < 2)
                return;
            Add(Mark::Trail);
            Add(trail->Emitting());
            Add(trail->Time());
            Add(trail->StartWidth());
            Add(trail->EndWidth());
            Add(trail->GetBlend());
            Add(std::string_view(trail->Texture()));
            Add(trail->SortingOrder());
            // The head's position is not written here: it follows from the local placements of
            // this object and its parents, which the walk has added before.
            for (const TrailRenderer::Point& point : points) {
                Add(point.position);
                Add(point.age);
            }
        } else if (const auto* camera = dynamic_cast<const Camera*>(&component)) {
            Add(Mark::Camera);
            Add(camera->FieldOfView());
            Add(camera->NearClipPlane());
            Add(camera->FarClipPlane());
            Add(camera->Orthographic());
            Add(camera->OrthographicSize());
        } else if (const auto* rect = dynamic_cast<const ScreenRect*>(&component)) {
            Add(Mark::ScreenShape);
            Add(rect->Anchor());
            Add(rect->Offset());
            Add(rect->Size());
            Add(rect->CornerRadius());
            Add(rect->Color());
            Add(rect->SortingOrder());
        } else if (const auto* text = dynamic_cast<const ScreenText*>(&component)) {
            Add(Mark::ScreenWords);
            Add(std::string_view(text->Text()));
            Add(std::string_view(text->Font()));
            Add(text->Size());
            Add(text->Color());
            Add(text->Anchor());
            Add(text->Offset());
            Add(text->SortingOrder());
        }
    });
    // Children come between the object's components and its end mark, which fixes the tree's
    // shape: B inside A gives A, B, end, end, while B beside A gives A, end, B, end.
    object.ForEachChild([this](const GameObject& child) { AddObject(child); });
    Add(Mark::ObjectEnd);
}

void FrameRecord::AddScreenLayers(const std::vector<IScreenLayer*>& layers, Vector2Int screenSize) {
    Add(screenSize);
    for (IScreenLayer* layer : layers) {
        const ScreenGeometry& geometry = layer->ScreenGeometryFor(screenSize);
        // The count goes ahead of the raw bytes, so vertices and indices cannot run together and
        // pass for a different split of the same bytes.
        Add(geometry.vertices.size());
        AddBytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(SpriteVertex));
        Add(geometry.indices.size());
        AddBytes(geometry.indices.data(), geometry.indices.size() * sizeof(uint32_t));
        for (const ScreenBatch& batch : geometry.batches) {
            Add(batch.atlas);
            // The pointer tells which atlas is used, the revision whether its contents changed at
            // the same address.
            Add(batch.atlas != nullptr ? batch.atlas->Revision() : uint64_t{0});
            Add(batch.texture != nullptr ? std::string_view(*batch.texture) : std::string_view());
            Add(batch.material ? batch.material->Revision() : uint64_t{0});
            Add(batch.firstIndex);
            Add(batch.indexCount);
            Add(batch.behindScene);
        }
    }
}

// Compares with the last drawn record, not the last one filled. The swap makes this frame the
// drawn one and hands the older buffer to Next, which clears and refills it, so Next has to come
// before each new fill. Until a first draw, and after Invalidate, _valid is false and the answer
// is true.
bool RedrawCheck::ShouldDraw(bool force) {
    if (_valid && !force && _next == _drawn)
        return false;
    std::swap(_next, _drawn);
    _valid = true;
    return true;
}

}  // namespace Engine
