#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>

#include <GLES3/gl3.h>

#include "engine/core/Log.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/CanvasShader.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlError.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/MazeShader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleShader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenRect.h"
#include "engine/render/ScreenText.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextShader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiShader.h"
#include "engine/render/UnlitShader.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

// ---- caches of GPU objects -------------------------------------------------------------------------

static_assert(CanvasShader::kVariants == 4, "Renderer::_canvas holds one shader per variant");

struct Renderer::MeshEntry {
    // Weak, so the cache does not keep a mesh alive. Its expiry tells PurgeExpired and MeshFor
    // that the GPU copy belongs to a mesh that is gone.
    std::weak_ptr<const Mesh> source;
    std::unique_ptr<GpuMesh> gpu;
    float bottom = 0, top = 0;  // the mesh's extent in height, for bending
};

struct Renderer::TextureEntry {
    uint64_t revision = 0;
    std::unique_ptr<GpuTexture> gpu;
};

struct Renderer::AtlasEntry {
    uint64_t revision = 0;
    std::unique_ptr<GpuTexture> gpu;
};

// ---- one frame's draw list -------------------------------------------------------------------------

struct Renderer::View {
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 forward;
    Vector3 right;
    Vector3 up;
    Quaternion rotation;
    // AddTrail needs this: without perspective the direction to the eye is the same at each point.
    bool orthographic = false;
};

struct Renderer::Item {
    enum class Kind { Mesh, Text, Sprites, ScreenShape, ScreenText, Canvas };

    Kind kind = Kind::Mesh;
    RenderState::Blend blend = RenderState::Blend::Opaque;
    int sortingOrder = 0;
    float depth = 0;
    std::size_t sequence = 0;  // scene order, to keep sorts stable
    bool drawnLast = false;    // an opaque surface others stand on (MeshRenderer::DrawnLast)

    // Meshes.
    ShaderCatalog::Program program = ShaderCatalog::Program::Lit;
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    Matrix4x4 model;
    std::size_t firstBone = 0;
    std::size_t boneCount = 0;
    // Lit meshes: the shader variant the material needs (LitShader::Feature).
    unsigned litFeatures = 0;

    // Streamed geometry: text, particles, trails, screen shapes.
    GeometryStream::Range range;
    unsigned int texture = 0;
    // Canvas batches: what the batch holds besides shapes (CanvasShader::Variant).
    int canvasVariant = 0;
};

namespace {

RenderState::Blend ToState(ShaderCatalog::Blend blend) {
    switch (blend) {
        case ShaderCatalog::Blend::Alpha:
            return RenderState::Blend::Alpha;
        case ShaderCatalog::Blend::Additive:
            return RenderState::Blend::Additive;
        case ShaderCatalog::Blend::Opaque:
            break;
    }
    // Reached by Opaque and by a value outside the enum, so an unexpected blend draws as opaque.
    return RenderState::Blend::Opaque;
}

// Works on the upper left 3x3 part, so translation plays no role. The sign tells whether the
// matrix mirrors: a scale of (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and keeps the winding.
float Determinant3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

SpriteVertex Vertex(Vector3 position, Vector2 uv, Color color, Vector4 extra = {}) {
    return {position, uv, color, extra};
}

// Where a text block's first baseline starts and each line's x, for a block whose pivot (fractions of
// its box, from the bottom left) sits at the origin.
struct TextPlacement {
    float firstBaseline = 0;
    std::vector<float> lineStarts;
};

// The layout has to be made at the same size that is passed here: its line height and widths are
// used as they are, while the font's own metrics are multiplied by size.
TextPlacement PlaceText(const FontAtlas& font, const FontAtlas::TextLayout& layout, float size, Vector2 pivot,
                        bool centreOnCapitals) {
    TextPlacement placement;
    // At least one line, so that an empty layout does not subtract a line height from the block.
    const float lines = static_cast<float>(std::max(layout.lineCount, 1));
    if (centreOnCapitals) {
        // Numbers and captions look centred when their capitals are: the block from the last
        // baseline to the first line's cap height is centred on the pivot.
        const float block = (lines - 1) * layout.lineHeight + font.CapHeight() * size;
        // One line with a cap height of 0.7 at size 1 and pivot y 0.5 gives a block of 0.7 and a
        // baseline at -0.35, so the capitals reach from -0.35 to 0.35.
        placement.firstBaseline = block * (1.0f - pivot.y) - font.CapHeight() * size;
    } else {
        const float block = (lines - 1) * layout.lineHeight + (font.Ascent() - font.Descent()) * size;
        // Descent is subtracted, so it counts as negative below the baseline. With ascent 0.8,
        // descent -0.2, one line at size 1 and pivot y 1, the block is 1 and the baseline sits at
        // -0.8, which puts the top of the line on the pivot.
        placement.firstBaseline = block * (1.0f - pivot.y) - font.Ascent() * size;
    }
    // Each line is aligned by the pivot's column: left, centred or right.
    for (float width : layout.lineWidths)
        placement.lineStarts.push_back(-width * pivot.x);
    return placement;
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------------

Renderer::Renderer(RenderAssets& assets) : _assets(assets) {
    // Has to come first: the stream and the white texture are made through _state, and its record
    // matches GL only after a reset.
    _state.Reset();
    _stream = std::make_unique<GeometryStream>(_state);
    _white = std::make_unique<GpuTexture>(_state);
    _defaultMaterial = std::make_shared<Material>("lit");
    GlError::Check("creating the renderer");
}

// Builds a shader on its first use and returns the same one afterwards, so a kind of item that is
// not drawn costs no program.
template <typename Shader>
Shader& Renderer::Made(std::unique_ptr<Shader>& shader) {
    if (!shader)
        shader = std::make_unique<Shader>();
    return *shader;
}

Renderer::~Renderer() {
    // The render hook captures this, so it must be cleared before the renderer goes away.
    Detach();
}

bool Renderer::MakeProgramAhead() {
    auto once = [this](auto& shader) {
        if (shader)
            return false;
        Made(shader);
        return true;
    };
    return once(_particles) || once(_unlit);
}

void Renderer::SetReferenceHeight(float pixels) {
    // The negated comparison turns away NaN along with zero and negatives. The value is later a
    // divisor in the screen scale.
    if (!(pixels > 0) || !std::isfinite(pixels))
        throw std::invalid_argument(
            "the screen layer's reference height must be a positive number of pixels");
    _referenceHeight = pixels;
}

void Renderer::Attach(IPlatform& platform, Scene& scene) {
    Detach();
    _attached = &platform;
    _redraw.Invalidate();
    platform.Loop().SetRenderHook([this, &platform, &scene](const FrameTime&) {
        const Vector2Int size = platform.ScreenSize();
        if (Camera* camera = FindCamera(scene); camera != nullptr && size.x > 0 && size.y > 0)
            camera->SetAspect(static_cast<float>(size.x) / static_cast<float>(size.y));
        FrameLoop& loop = platform.Loop();
        const bool asked = loop.TakeRedrawRequest();
        if (_drawOnDemand && !Changed(scene, size, asked)) {
            loop.SkipPresent();
            return;
        }
        try {
            Render(scene, size);
        } catch (...) {
            // A frame that failed part-way is not the picture its record describes: draw the next one.
            _redraw.Invalidate();
            throw;
        }
    });
}

bool Renderer::Changed(const Scene& scene, Vector2Int size, bool force) {
    FrameRecord& record = _redraw.Next();
    record.Add(_clearColor);
    record.Add(_light);
    record.Add(_referenceHeight);
    const RendererData& pipeline = _assets.Pipeline();
    for (const RendererData::Feature& feature : pipeline.Features()) {
        record.Add(std::string_view(feature.type));
        record.Add(feature.active);
    }
    record.Add(pipeline.outlineColor);
    record.Add(pipeline.outlineWidth);
    record.Add(_assets.Textures().Revision());
    record.AddScene(scene);
    record.AddScreenLayers(_layers, size);
    return _redraw.ShouldDraw(force);
}

void Renderer::AddScreenLayer(IScreenLayer& layer) {
    // Adding a layer twice keeps the one entry and its first place in the drawing order.
    if (std::find(_layers.begin(), _layers.end(), &layer) == _layers.end())
        _layers.push_back(&layer);
}

void Renderer::RemoveScreenLayer(IScreenLayer& layer) {
    std::erase(_layers, &layer);
}

void Renderer::Detach() {
    if (_attached != nullptr)
        _attached->Loop().SetRenderHook({});
    _redraw.Invalidate();
    _attached = nullptr;
}

// The first active camera in root order wins, and null means there is none. The pointer is not
// owning: it holds as long as the scene keeps the component.
Camera* Renderer::FindCamera(const Scene& scene) {
    for (const std::shared_ptr<GameObject>& root : scene.RootObjects()) {
        for (const std::shared_ptr<Camera>& camera : root->GetComponentsInChildren<Camera>()) {
            if (camera->IsActiveAndEnabled())
                return camera.get();
        }
    }
    return nullptr;
}

// ---- GPU caches ------------------------------------------------------------------------------------

void Renderer::PurgeExpired() {
    // Dropping the entry also frees its GpuMesh, so this has to run where the GL context is
    // current.
    std::erase_if(_meshes, [](const auto& entry) { return entry.second->source.expired(); });
}

const Renderer::MeshEntry* Renderer::MeshFor(const MeshRenderer& renderer) {
    // A mesh set directly on the renderer wins over the one its name would find.
    std::shared_ptr<const Mesh> mesh = renderer.CustomMesh();
    if (!mesh)
        mesh = _assets.Meshes().Find(renderer.MeshName());
    if (!mesh) {
        const std::string& name = renderer.MeshName();
        // Names already reported are remembered, so a missing mesh is logged once and not in each
        // frame.
        if (std::find(_reportedMissingMeshes.begin(), _reportedMissingMeshes.end(), name) ==
            _reportedMissingMeshes.end()) {
            _reportedMissingMeshes.push_back(name);
            Log::Warning("no mesh named '" + name + "' to draw");
        }
        return nullptr;
    }
    // The key is the mesh's address, which a new mesh may reuse after the old one is freed. The
    // expiry check below catches that and builds a new GPU copy instead of drawing the old shape.
    auto& entry = _meshes[mesh.get()];
    if (!entry || entry->source.expired()) {
        entry = std::make_unique<MeshEntry>();
        entry->source = mesh;
        entry->gpu = std::make_unique<GpuMesh>(_state, *mesh);
        entry->bottom = mesh->BoundsMin().y;
        entry->top = mesh->BoundsMax().y;
    }
    return entry.get();
}

// Returns 0 for an empty or unknown name and leaves the choice of a substitute to the caller. A
// known texture gets its GL object on first use.
unsigned int Renderer::TextureFor(const std::string& name) {
    if (name.empty())
        return 0;
    const TextureLibrary::Entry* source = _assets.Textures().Find(name);
    if (source == nullptr)
        return 0;
    auto& entry = _textures[name];
    if (!entry) {
        entry = std::make_unique<TextureEntry>();
        entry->gpu = std::make_unique<GpuTexture>(_state);
    }
    // An untouched texture costs two lookups; one whose revision has moved is uploaded again into
    // the same GpuTexture.
    if (entry->revision != source->revision) {
        entry->gpu->Upload(_state, *source->image, source->sampling);
        entry->revision = source->revision;
    }
    return entry->gpu->Handle();
}

// Hands out the handle before the pixels are there. Making the entry is what registers the atlas
// with UploadAtlases, which fills it before anything is drawn.
unsigned int Renderer::AtlasTexture(FontAtlas& atlas) {
    auto& entry = _atlases[&atlas];
    if (!entry) {
        entry = std::make_unique<AtlasEntry>();
        entry->gpu = std::make_unique<GpuTexture>(_state);
    }
    return entry->gpu->Handle();
}

// Runs after Collect, so an atlas revision raised while this frame's text was laid out is on the
// GPU before the draw.
void Renderer::UploadAtlases() {
    for (auto& [atlas, entry] : _atlases) {
        if (entry->revision != atlas->Revision()) {
            entry->gpu->UploadSingleChannel(_state, atlas->AtlasWidth(), atlas->AtlasHeight(),
                                            atlas->AtlasPixels());
            entry->revision = atlas->Revision();
        }
    }
}

// ---- collecting the frame --------------------------------------------------------------------------

void Renderer::Render(const Scene& scene, Vector2Int size) {
    // Cleared ahead of the size check, so a frame that draws nothing reports zeros and not the
    // previous counts.
    _stats = {};
    if (size.x <= 0 || size.y <= 0)
        return;
    // GPU objects are freed before the state is reset, so no stale binding survives a reused name.
    PurgeExpired();
    _state.Reset();
    _state.SetViewport(0, 0, size.x, size.y);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    // glClear obeys the depth mask and the scissor test. The last frame may have ended with depth
    // writes off, so without the Reset above the depth buffer could keep its old contents.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Stays empty when there is no active camera. World components are then skipped, while screen
    // elements and layers still draw.
    std::optional<View> view;
    if (Camera* camera = FindCamera(scene)) {
        const Engine::Transform& transform = camera->Owner().Transform();
        View v;
        // A point is multiplied from the right, so it goes through the view first and the
        // projection second.
        v.viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        v.position = transform.Position();
        v.rotation = transform.Rotation();
        v.forward = v.rotation * Vector3::Forward();
        v.right = v.rotation * Vector3::Right();
        v.up = v.rotation * Vector3::Up();
        v.orthographic = camera->Orthographic();
        view = v;
    }
    Collect(scene, view ? &*view : nullptr, size);
    SortItems();
    // Has to follow SortItems, which reorders the stream's contents; uploading earlier would send
    // the order of collection.
    _stream->Upload(_state);
    UploadAtlases();
    DrawItems(view ? &*view : nullptr, size);
    GlError::Check("drawing a frame");
}

void Renderer::Collect(const Scene& scene, const View* view, Vector2Int size) {
    _opaque.clear();
    _transparent.clear();
    _screen.clear();
    _behind.clear();
    _boneMatrices.clear();
    _boneHeights.clear();
    _boneBands.clear();
    _stream->Clear();
    for (const std::shared_ptr<GameObject>& root : scene.RootObjects()) {
        for (const std::shared_ptr<Component>& component : root->GetComponentsInChildren<Component>()) {
            if (!component->IsActiveAndEnabled())
                continue;
            Component* raw = component.get();
            if (view != nullptr) {
                if (auto* renderer = dynamic_cast<MeshRenderer*>(raw)) {
                    AddMesh(*renderer, *view);
                    continue;
                }
                if (auto* label = dynamic_cast<TextLabel*>(raw)) {
                    AddLabel(*label, *view);
                    continue;
                }
                if (auto* system = dynamic_cast<ParticleSystem*>(raw)) {
                    AddParticles(*system, *view);
                    continue;
                }
                if (auto* trail = dynamic_cast<TrailRenderer*>(raw)) {
                    AddTrail(*trail, *view);
                    continue;
                }
            }
            if (auto* rect = dynamic_cast<ScreenRect*>(raw))
                AddScreenRect(*rect, size);
            else if (auto* text = dynamic_cast<ScreenText*>(raw))
                AddScreenText(*text, size);
        }
    }
    AddScreenLayers(size, view != nullptr);
}

void Renderer::AddMesh(MeshRenderer& renderer, const View& view) {
    const MeshEntry* entry = MeshFor(renderer);
    if (entry == nullptr || entry->gpu->IndexCount() == 0)
        return;
    const Material& material = renderer.SharedMaterial() ? *renderer.SharedMaterial() : *_defaultMaterial;
    const ShaderCatalog::Entry shading = _assets.Shaders().ForMaterial(material);
    Item item;
    item.kind = Item::Kind::Mesh;
    item.program = shading.program;
    item.blend = ToState(shading.blend);
    item.material = &material;
    if (shading.program == ShaderCatalog::Program::Lit)
        item.litFeatures = LitShader::FeaturesFor(material, LitTextures(material));
    item.mesh = entry->gpu.get();
    item.model = renderer.Transform().LocalToWorldMatrix();
    item.sortingOrder = renderer.SortingOrder();
    item.drawnLast = renderer.DrawnLast();
    const Vector3 position{item.model(0, 3), item.model(1, 3), item.model(2, 3)};
    item.depth = Vector3::Dot(position - view.position, view.forward);
    if (!renderer.Bones().empty()) {
        item.firstBone = _boneMatrices.size();
        for (const Matrix4x4& matrix : renderer.BoneMatrices())
            _boneMatrices.push_back(matrix);
        std::vector<float> heights;
        for (const MeshRenderer::Bone& bone : renderer.Bones())
            heights.push_back(bone.height);
        const std::vector<float> bands = MeshRenderer::BendBands(heights, entry->bottom, entry->top);
        _boneHeights.insert(_boneHeights.end(), heights.begin(), heights.end());
        _boneBands.insert(_boneBands.end(), bands.begin(), bands.end());
        item.boneCount = renderer.Bones().size();
    }
    ++_stats.meshes;
    if (item.blend == RenderState::Blend::Opaque) {
        item.sequence = _opaque.size();
        _opaque.push_back(item);
    } else {
        item.sequence = _transparent.size();
        _transparent.push_back(item);
    }
}

void Renderer::AddLabel(TextLabel& label, const View& view) {
    if (label.Text().empty() || !(label.Size() > 0))
        return;
    FontAtlas& font = _assets.Fonts().Get(label.Font());
    // Laid out at size 1, so widths are per unit of size and the fit below needs no second layout.
    const FontAtlas::TextLayout layout = font.Layout(label.Text(), 1.0f);
    if (layout.quads.empty())
        return;
    float size = label.Size();
    // Text too wide is shrunk as a whole, not wrapped. A layout width of 5 at size 2 with a
    // maximum of 8 would be 10 wide, so the size becomes 8 / 5 = 1.6. The limit is measured before
    // the object's own scale.
    if (label.MaxWidth() > 0 && layout.width * size > label.MaxWidth())
        size = label.MaxWidth() / layout.width;
    const TextPlacement placement = PlaceText(font, layout, 1.0f, {0.5f, 0.5f}, true);

    const Engine::Transform& transform = label.Transform();
    Matrix4x4 toWorld;
    if (label.GetFacing() == TextLabel::Facing::Camera)
        toWorld = Matrix4x4::TRS(transform.Position(), view.rotation, transform.LossyScale());
    else
        toWorld = transform.LocalToWorldMatrix();
    // Multiplied on the right, so the corners are scaled by the text size first and by the
    // object's scale, rotation and position after that.
    toWorld = toWorld * Matrix4x4::Scale({size, size, size});

    const Color color = label.Color();
    _scratchVertices.clear();
    _scratchIndices.clear();
    for (const FontAtlas::Quad& quad : layout.quads) {
        const float dx = placement.lineStarts[static_cast<std::size_t>(quad.line)];
        const float dy = placement.firstBaseline;
        const Vector3 corners[4] = {{quad.min.x + dx, quad.min.y + dy, 0},
                                    {quad.max.x + dx, quad.min.y + dy, 0},
                                    {quad.max.x + dx, quad.max.y + dy, 0},
                                    {quad.min.x + dx, quad.max.y + dy, 0}};
        // The bottom corners take uvMax.y, because v grows downwards in the atlas while y grows
        // upwards in the label.
        const Vector2 uvs[4] = {{quad.uvMin.x, quad.uvMax.y},
                                {quad.uvMax.x, quad.uvMax.y},
                                {quad.uvMax.x, quad.uvMin.y},
                                {quad.uvMin.x, quad.uvMin.y}};
        // Indices count from this label's own first vertex. The third glyph has base 8 and adds 8,
        // 9, 10 and 8, 10, 11.
        const auto base = static_cast<uint32_t>(_scratchVertices.size());
        for (int i = 0; i < 4; ++i)
            _scratchVertices.push_back(Vertex(toWorld.MultiplyPoint3x4(corners[i]), uvs[i], color));
        _scratchIndices.insert(_scratchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Item item;
    item.kind = Item::Kind::Text;
    item.blend = RenderState::Blend::Alpha;
    item.sortingOrder = label.SortingOrder();
    // The label is sorted as a whole by its object's position, not glyph by glyph.
    item.depth = Vector3::Dot(transform.Position() - view.position, view.forward);
    item.range = _stream->Append(_scratchVertices, _scratchIndices);
    item.texture = AtlasTexture(font);
    item.sequence = _transparent.size();
    _transparent.push_back(item);
    ++_stats.labels;
}

void Renderer::AddParticles(ParticleSystem& system, const View& view) {
    const auto& particles = system.Particles();
    if (particles.empty() || !system.DrawnInWorld())
        return;
    const ParticleSystem::Settings& settings = system.GetSettings();
    float scale = 1.0f;
    if (settings.space == ParticleSystem::SimulationSpace::Local) {
        const Vector3 lossy = system.Transform().LossyScale();
        // A quad has one size, so uneven scales are averaged: (1, 2, -3) gives 2. World space
        // keeps a scale of 1 and leaves particle sizes untouched by the object.
        scale = (std::fabs(lossy.x) + std::fabs(lossy.y) + std::fabs(lossy.z)) / 3.0f;
    }
    // Back to front, so alpha-blended particles cover each other correctly.
    std::vector<std::pair<float, std::size_t>> order;
    // Pairs of depth and index are sorted instead of the particles, which leaves the system's own
    // order as it is.
    order.reserve(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i)
        order.emplace_back(Vector3::Dot(system.WorldPosition(particles[i]) - view.position, view.forward), i);
    // Additive light sums to the same result in any order, so the sort is left out there.
    if (settings.blend == ParticleSystem::Blend::Alpha)
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    _scratchVertices.clear();
    _scratchIndices.clear();
    constexpr float kRadians = 3.14159265f / 180.0f;
    for (const auto& [depth, index] : order) {
        const ParticleSystem::Particle& particle = particles[index];
        const Vector3 centre = system.WorldPosition(particle);
        const float half = system.SizeOf(particle) * scale * 0.5f;
        const float angle = particle.rotation * kRadians;
        // Turns the camera's axes by the particle's angle. At 90 degrees right becomes view.up and
        // up becomes minus view.right, a counter-clockwise turn on screen.
        const Vector3 right = (view.right * std::cos(angle) + view.up * std::sin(angle)) * half;
        const Vector3 up = (view.up * std::cos(angle) - view.right * std::sin(angle)) * half;
        const Color color = system.ColorOf(particle);
        const auto base = static_cast<uint32_t>(_scratchVertices.size());
        _scratchVertices.push_back(Vertex(centre - right - up, {0, 0}, color));
        _scratchVertices.push_back(Vertex(centre + right - up, {1, 0}, color));
        _scratchVertices.push_back(Vertex(centre + right + up, {1, 1}, color));
        _scratchVertices.push_back(Vertex(centre - right + up, {0, 1}, color));
        _scratchIndices.insert(_scratchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Item item;
    item.kind = Item::Kind::Sprites;
    item.blend = settings.blend == ParticleSystem::Blend::Additive ? RenderState::Blend::Additive
                                                                   : RenderState::Blend::Alpha;
    item.sortingOrder = settings.sortingOrder;
    // The whole system takes one place among the see-through items, by its object's position, even
    // when world-space particles have been left far behind it.
    item.depth = Vector3::Dot(system.Transform().Position() - view.position, view.forward);
    item.range = _stream->Append(_scratchVertices, _scratchIndices);
    item.texture = TextureFor(settings.texture);
    item.sequence = _transparent.size();
    _transparent.push_back(item);
    _stats.particles += static_cast<int>(particles.size());
}

void Renderer::AddTrail(TrailRenderer& trail, const View& view) {
    // A copy, so the moving head can be added for this frame without changing the trail's recorded
    // points.
    std::vector<TrailRenderer::Point> points(trail.Points().begin(), trail.Points().end());
    const Vector3 head = trail.Transform().Position();
    // Joins the ribbon to the object between recorded points, with age 0. A head on top of the
    // last point is left out, as it would add a segment without length or direction.
    if (trail.Emitting() && (points.empty() || Vector3::Distance(points.back().position, head) > 1e-5f))
        points.push_back({head, 0});
    // A ribbon needs two points, and this also keeps count - 1 from being zero in the division
    // below.
    if (points.size() < 2)
        return;
    _scratchVertices.clear();
    _scratchIndices.clear();
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 position = points[i].position;
        // The direction runs from the previous point to the next, clamped at the ends. With four
        // points, the first uses 1 - 0, the second 2 - 0 and the last 3 - 2, which smooths the
        // bends.
        const Vector3 tangent =
            points[std::min(i + 1, count - 1)].position - points[i > 0 ? i - 1 : 0].position;
        const Vector3 toEye = view.orthographic ? -view.forward : view.position - position;
        // Perpendicular to both the trail and the line to the eye, so the ribbon turns its flat
        // side to the camera.
        Vector3 side = Vector3::Cross(tangent, toEye).Normalized();
        // A unit vector has length 1, so a shorter one means the cross product had no usable
        // direction, as when the trail runs straight at the eye. The camera's right keeps some
        // width there.
        if (side.Length() < 0.5f)
            side = view.right;
        side = side * (trail.WidthAt(points[i].age) * 0.5f);
        const Color color = trail.ColorAt(points[i].age);
        // Runs from 0 at the first point to 1 at the last in equal steps per point, so the texture
        // stretches where points lie further apart.
        const float u = static_cast<float>(i) / static_cast<float>(count - 1);
        _scratchVertices.push_back(Vertex(position - side, {u, 0}, color));
        _scratchVertices.push_back(Vertex(position + side, {u, 1}, color));
        if (i > 0) {
            // The index of this point's first vertex, two per point. For i = 1 it is 2, and the
            // triangles are 0, 2, 3 and 0, 3, 1.
            const auto b = static_cast<uint32_t>(2 * i);
            _scratchIndices.insert(_scratchIndices.end(), {b - 2, b, b + 1, b - 2, b + 1, b - 1});
        }
    }
    Item item;
    item.kind = Item::Kind::Sprites;
    item.blend = trail.GetBlend() == TrailRenderer::Blend::Additive ? RenderState::Blend::Additive
                                                                    : RenderState::Blend::Alpha;
    item.sortingOrder = trail.SortingOrder();
    // Sorted by the head alone, however far the tail reaches.
    item.depth = Vector3::Dot(head - view.position, view.forward);
    item.range = _stream->Append(_scratchVertices, _scratchIndices);
    item.texture = TextureFor(trail.Texture());
    item.sequence = _transparent.size();
    _transparent.push_back(item);
    ++_stats.trails;
}

void Renderer::AddScreenRect(ScreenRect& rect, Vector2Int size) {
    // Turns reference units into pixels by height only. With a reference height of 1000 and a
    // window 500 pixels high, everything is drawn at half size whatever the width.
    const float scale = static_cast<float>(size.y) / _referenceHeight;
    const Vector2 fraction = AnchorFraction(rect.Anchor());
    const Vector2 extent = rect.Size() * scale;
    if (!(extent.x > 0) || !(extent.y > 0))
        return;
    const Vector2 anchor{fraction.x * static_cast<float>(size.x), fraction.y * static_cast<float>(size.y)};
    // The anchor's fraction serves as the rectangle's pivot too. On a screen 800 wide, a box 100
    // wide with fraction 1 starts at 800 - 100 = 700, and an offset of -10 pixels moves it in to
    // 690.
    const Vector2 low =
        anchor + rect.Offset() * scale - Vector2{extent.x * fraction.x, extent.y * fraction.y};
    const Vector2 half = extent * 0.5f;
    const Vector2 centre = low + half;
    // One pixel of margin so the smoothed edge is not cut off.
    const Vector2 grown = half + Vector2{1, 1};
    const float radius = rect.CornerRadius() * scale;
    const Color color = rect.Color();
    // The vertex slots carry shape data here: uv holds the corner radius, and extra holds the
    // position from the centre and the half size. The position reaches one pixel past the half
    // size, which lets the shader tell inside from outside.
    auto corner = [&](float sx, float sy) {
        const Vector2 local{grown.x * sx, grown.y * sy};
        return Vertex({centre.x + local.x, centre.y + local.y, 0}, {radius, 0}, color,
                      {local.x, local.y, half.x, half.y});
    };
    Item item;
    item.kind = Item::Kind::ScreenShape;
    item.blend = RenderState::Blend::Alpha;
    item.sortingOrder = rect.SortingOrder();
    item.range = _stream->AppendQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    item.sequence = _screen.size();
    _screen.push_back(item);
    ++_stats.screenElements;
}

void Renderer::AddScreenText(ScreenText& text, Vector2Int size) {
    if (text.Text().empty() || !(text.Size() > 0))
        return;
    const float scale = static_cast<float>(size.y) / _referenceHeight;
    FontAtlas& font = _assets.Fonts().Get(text.Font());
    const float lineHeight = text.Size() * scale;
    // Laid out in pixels directly, so there is no scaling matrix as in AddLabel, and the same line
    // height goes to PlaceText.
    const FontAtlas::TextLayout layout = font.Layout(text.Text(), lineHeight);
    if (layout.quads.empty())
        return;
    const Vector2 fraction = AnchorFraction(text.Anchor());
    // The anchor's fraction is the pivot, and the block is measured from ascent to descent, so
    // text at the top edge keeps its full ascent below that edge.
    const TextPlacement placement = PlaceText(font, layout, lineHeight, fraction, false);
    const Vector2 origin =
        Vector2{fraction.x * static_cast<float>(size.x), fraction.y * static_cast<float>(size.y)} +
        text.Offset() * scale;
    const Color color = text.Color();
    _scratchVertices.clear();
    _scratchIndices.clear();
    for (const FontAtlas::Quad& quad : layout.quads) {
        const float x = origin.x + placement.lineStarts[static_cast<std::size_t>(quad.line)];
        const float y = origin.y + placement.firstBaseline;
        const auto base = static_cast<uint32_t>(_scratchVertices.size());
        _scratchVertices.push_back(
            Vertex({x + quad.min.x, y + quad.min.y, 0}, {quad.uvMin.x, quad.uvMax.y}, color));
        _scratchVertices.push_back(
            Vertex({x + quad.max.x, y + quad.min.y, 0}, {quad.uvMax.x, quad.uvMax.y}, color));
        _scratchVertices.push_back(
            Vertex({x + quad.max.x, y + quad.max.y, 0}, {quad.uvMax.x, quad.uvMin.y}, color));
        _scratchVertices.push_back(
            Vertex({x + quad.min.x, y + quad.max.y, 0}, {quad.uvMin.x, quad.uvMin.y}, color));
        _scratchIndices.insert(_scratchIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Item item;
    item.kind = Item::Kind::ScreenText;
    item.blend = RenderState::Blend::Alpha;
    item.sortingOrder = text.SortingOrder();
    item.range = _stream->Append(_scratchVertices, _scratchIndices);
    item.texture = AtlasTexture(font);
    item.sequence = _screen.size();
    _screen.push_back(item);
    ++_stats.screenElements;
}

void Renderer::AddScreenLayers(Vector2Int size, bool view) {
    // Layers draw after every screen element, in the order they were added.
    constexpr int kLayerOrder = 1 << 30;
    for (IScreenLayer* layer : _layers) {
        const ScreenGeometry& geometry = layer->ScreenGeometryFor(size);
        if (geometry.indices.empty())
            continue;
        const GeometryStream::Range all = _stream->Append(geometry.vertices, geometry.indices);
        for (const ScreenBatch& batch : geometry.batches) {
            if (batch.indexCount == 0)
                continue;
            Item item;
            item.kind = Item::Kind::Canvas;
            item.blend = RenderState::Blend::Alpha;
            item.sortingOrder = kLayerOrder;
            item.range = {all.firstIndex + batch.firstIndex, batch.indexCount};
            item.material = batch.material.get();
            CanvasShader::Variant variant = CanvasShader::Variant::Shapes;
            if (batch.atlas != nullptr) {
                item.texture = AtlasTexture(*batch.atlas);
                variant = CanvasShader::Variant::Glyphs;
            } else if (batch.texture != nullptr) {
                item.texture = TextureFor(*batch.texture);
                variant = batch.shapes ? CanvasShader::Variant::Textures : CanvasShader::Variant::Images;
            }
            item.canvasVariant = static_cast<int>(variant);
            std::vector<Item>& list = batch.behindScene && view ? _behind : _screen;
            item.sequence = list.size();
            list.push_back(item);
            ++_stats.screenElements;
        }
    }
}

// ---- drawing ---------------------------------------------------------------------------------------

LitShader::Textures Renderer::LitTextures(const Material& material) {
    return {TextureFor(material.MainTexture()), TextureFor(material.GetTexture("_AddTex")),
            TextureFor(material.GetTexture("_MaskTex"))};
}

LitShader& Renderer::Lit(unsigned features) {
    std::unique_ptr<LitShader>& lit = _lit.at(features);
    if (!lit)
        lit = std::make_unique<LitShader>(features);
    return *lit;
}

void Renderer::DrawOutlines(const View& view) {
    const RendererData& pipeline = _assets.Pipeline();
    LitShader& lit = Lit(LitShader::kOutline);
    lit.Begin(_state, view.viewProjection, view.position, _light);
    lit.SetOutline(pipeline.outlineColor.WithAlpha(1), pipeline.outlineWidth);
    for (const Item& item : _opaque) {
        if (item.program != ShaderCatalog::Program::Lit || item.mesh == nullptr)
            continue;
        lit.SetObject(item.model, std::span(_boneMatrices).subspan(item.firstBone, item.boneCount),
                      std::span(_boneHeights).subspan(item.firstBone, item.boneCount),
                      std::span(_boneBands).subspan(item.firstBone, item.boneCount));
        // The back faces only, so the pushed-out hull shows as a rim around the front.
        _state.SetCulling(true, Determinant3(item.model) < 0);
        item.mesh->Draw(_state);
        ++_stats.drawCalls;
    }
    lit.SetOutline(Color::Clear(), 0);
}

void Renderer::SortItems() {
    // Opaque: nearest first, so hidden surfaces fail the depth test before they are shaded; the surfaces
    // the others stand on after them all (their centre is nearer than the far half of the board).
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        if (a.drawnLast != b.drawnLast)
            return b.drawnLast;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.sequence < b.sequence;
    });
    // See-through: by sorting order, then farthest first.
    std::sort(_transparent.begin(), _transparent.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    // The screen layer: by sorting order, then scene order.
    std::stable_sort(_screen.begin(), _screen.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });

    std::vector<GeometryStream::Range*> ranges;
    for (std::vector<Item>* list : {&_behind, &_transparent, &_screen}) {
        for (Item& item : *list) {
            if (item.kind != Item::Kind::Mesh)
                ranges.push_back(&item.range);
        }
    }
    _stream->Reorder(ranges);
}

void Renderer::DrawItems(const View* view, Vector2Int size) {
    enum class Bound { None, Lit, Unlit, Text, Sprites, Ui, ScreenText, Canvas, Maze };
    Bound bound = Bound::None;
    int boundCanvas = -1;
    unsigned boundLit = 0;
    const Material* material = nullptr;
    const unsigned int white = _white->Handle();

    auto drawMesh = [&](const Item& item) {
        if (item.program == ShaderCatalog::Program::Lit) {
            LitShader& lit = Lit(item.litFeatures);
            if (bound != Bound::Lit || boundLit != item.litFeatures) {
                lit.Begin(_state, view->viewProjection, view->position, _light);
                bound = Bound::Lit;
                boundLit = item.litFeatures;
                material = nullptr;
            }
            if (item.material != material) {
                lit.SetMaterial(_state, *item.material, LitTextures(*item.material), white);
                material = item.material;
            }
            lit.SetObject(item.model, std::span(_boneMatrices).subspan(item.firstBone, item.boneCount),
                          std::span(_boneHeights).subspan(item.firstBone, item.boneCount),
                          std::span(_boneBands).subspan(item.firstBone, item.boneCount));
        } else {
            if (bound != Bound::Unlit) {
                Made(_unlit).Begin(_state, view->viewProjection);
                bound = Bound::Unlit;
                material = nullptr;
            }
            if (item.material != material) {
                Made(_unlit).SetMaterial(_state, *item.material, TextureFor(item.material->MainTexture()),
                                         white);
                material = item.material;
            }
            Made(_unlit).SetObject(item.model);
        }
        // A mirroring placement turns the triangles' winding around.
        _state.SetCulling(true, Determinant3(item.model) >= 0);
        item.mesh->Draw(_state);
        ++_stats.drawCalls;
    };

    auto drawStreamed = [&](const Item& item, const Matrix4x4& transform) {
        _state.SetCulling(false);
        if (item.kind == Item::Kind::Text || item.kind == Item::Kind::ScreenText) {
            const Bound wanted = item.kind == Item::Kind::Text ? Bound::Text : Bound::ScreenText;
            if (bound != wanted) {
                Made(_text).Begin(_state, transform);
                bound = wanted;
            }
            Made(_text).SetAtlas(_state, item.texture);
        } else if (item.kind == Item::Kind::Canvas && item.material != nullptr) {
            // A UI mesh with a material of its own; the maze line is the one such shader so far.
            if (bound != Bound::Maze) {
                Made(_maze).Begin(_state, transform);
                bound = Bound::Maze;
            }
            Made(_maze).SetMaterial(*item.material);
        } else if (item.kind == Item::Kind::Canvas) {
            std::unique_ptr<CanvasShader>& canvas = _canvas[item.canvasVariant];
            if (!canvas)
                canvas =
                    std::make_unique<CanvasShader>(static_cast<CanvasShader::Variant>(item.canvasVariant));
            if (bound != Bound::Canvas || boundCanvas != item.canvasVariant) {
                canvas->Begin(_state, transform);
                bound = Bound::Canvas;
                boundCanvas = item.canvasVariant;
            }
            canvas->SetTexture(_state, item.texture != 0 ? item.texture : white);
        } else if (item.kind == Item::Kind::Sprites) {
            if (bound != Bound::Sprites) {
                Made(_particles).Begin(_state, transform);
                bound = Bound::Sprites;
            }
            Made(_particles).SetTexture(_state, item.texture != 0 ? item.texture : white);
        } else {
            if (bound != Bound::Ui) {
                Made(_ui).Begin(_state, transform);
                bound = Bound::Ui;
            }
        }
        _stream->Draw(_state, item.range);
        ++_stats.drawCalls;
    };

    // Streamed items that follow each other and draw alike (labels sharing an atlas) go in one call.
    auto drawRun = [&](const std::vector<Item>& items, std::size_t& at, const Matrix4x4& transform) {
        Item run = items[at];
        while (at + 1 < items.size()) {
            const Item& next = items[at + 1];
            if (next.kind != run.kind || next.texture != run.texture || next.blend != run.blend ||
                next.material != run.material || next.canvasVariant != run.canvasVariant ||
                next.range.firstIndex != run.range.firstIndex + run.range.indexCount)
                break;
            run.range.indexCount += next.range.indexCount;
            ++at;
        }
        drawStreamed(run, transform);
    };

    if (view != nullptr) {
        _state.SetBlend(RenderState::Blend::Opaque);
        _state.SetDepth(true, true);
        for (const Item& item : _opaque)
            drawMesh(item);
        if (_assets.Pipeline().IsActive(RendererData::kOutlineFeature)) {
            DrawOutlines(*view);
            bound = Bound::None;
            material = nullptr;
        }

        // See-through items test depth but do not write it.
        _state.SetDepth(true, false);
        if (!_behind.empty()) {
            // At the far plane (depth 1, the cleared value): drawn only where no opaque object is.
            const Matrix4x4 farPlane =
                Matrix4x4::Orthographic(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), -1, 0);
            _state.SetBlend(RenderState::Blend::Alpha);
            for (std::size_t at = 0; at < _behind.size(); ++at)
                drawRun(_behind, at, farPlane);
            // The canvas programs keep this projection: the screen pass sets its own.
            bound = Bound::None;
        }
        for (std::size_t at = 0; at < _transparent.size(); ++at) {
            const Item& item = _transparent[at];
            _state.SetBlend(item.blend);
            if (item.kind == Item::Kind::Mesh)
                drawMesh(item);
            else
                drawRun(_transparent, at, view->viewProjection);
        }
    }

    if (!_screen.empty()) {
        const Matrix4x4 projection =
            Matrix4x4::Orthographic(0, static_cast<float>(size.x), 0, static_cast<float>(size.y), -1, 1);
        _state.SetDepth(false, false);
        _state.SetBlend(RenderState::Blend::Alpha);
        for (std::size_t at = 0; at < _screen.size(); ++at)
            drawRun(_screen, at, projection);
    }
}

}  // namespace Engine
