#pragma once
// Draws a Scene from its camera with OpenGL ES 3.0 (the first active, enabled Camera in scene order).
// Construct it once a GL context is current (GlfwPlatform makes one), destroy it before the platform,
// and either call Render(scene, size) yourself or Attach it to the platform so the loop's render
// phase draws every frame. GPU copies of meshes, textures and glyph atlases are made on first use and
// freed with the renderer (a mesh's copy also when the mesh itself is gone).
//
// What it draws, each frame, of every object active in the hierarchy with an enabled component:
//   MeshRenderer    opaque ones first (nearest first), see-through ones later
//   TextLabel       world text, see-through
//   ParticleSystem  camera-facing quads, alpha-blended or additive
//   TrailRenderer   a camera-facing ribbon
//   ScreenRect, ScreenText   the screen layer, over everything, by sorting order then scene order
//   screen layers   (AddScreenLayer: the retained UI) over that, in the order they were added
// See-through world items are drawn by sorting order, then farthest first; neighbours in that order
// that draw alike (labels of one font) share a draw call. The renderer never changes
// the scene, except that Attach's hook keeps the camera's aspect equal to the screen's.
//
// Screen-layer units are reference pixels: a screen of ReferenceHeight pixels draws them 1:1, others
// scale them by screen height / ReferenceHeight (so high-DPI and small windows keep the layout).

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2Int.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/GeometryStream.h"
#include "engine/render/LitShader.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderState.h"
#include "engine/render/ScreenGeometry.h"

namespace Engine {

class Camera;
class CanvasShader;
class FontAtlas;
class GpuMesh;
class GpuTexture;
class IPlatform;
class Material;
class MazeShader;
class MeshRenderer;
class ParticleShader;
class ParticleSystem;
class Scene;
class ScreenRect;
class ScreenText;
class TextLabel;
class TextShader;
class TrailRenderer;
class UiShader;
class UnlitShader;

class Renderer {
public:
    // What the last frame drew.
    struct Stats {
        int drawCalls = 0;
        int meshes = 0;
        int labels = 0;
        int particles = 0;
        int trails = 0;
        int screenElements = 0;
    };

    // Needs a current GLES 3 context. Programs are built when first drawn with (ShaderError from Render if
    // one does not build there).
    explicit Renderer(RenderAssets& assets);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the framebuffer of framebufferSize pixels and draws the scene into it. Nothing is drawn
    // for an empty size (a minimised window); without a camera only the screen layer is drawn.
    void Render(const Scene& scene, Vector2Int framebufferSize);

    // Sets the platform loop's render hook: each frame, the scene's camera takes the screen's aspect
    // and the scene is drawn at the platform's screen size. Detach (or destroying the renderer) clears
    // the hook again. The scene must outlive the attachment.
    // Draw on demand (on by default): a frame whose FrameRecord (the scene, the screen layers, this
    // renderer's settings) equals the last drawn one is not drawn, and the hook tells the loop to
    // present nothing (FrameLoop::SkipPresent); FrameLoop::RequestRedraw draws the next frame anyway.
    void Attach(IPlatform& platform, Scene& scene);
    void Detach();
    void SetDrawOnDemand(bool onDemand) { _drawOnDemand = onDemand; }
    // Builds one of the programs play on a board first draws with in the frame of a swipe (a merge's
    // particles, a trail's unlit ribbon) if nothing has drawn with it yet, for an idle frame. Each
    // build waits for the driver's compile (tens of milliseconds on a slow phone), so the others stay
    // built when first drawn with. Whether it built one (false once both are).
    bool MakeProgramAhead();
    bool DrawOnDemand() const { return _drawOnDemand; }

    // Draws the layer's geometry over everything each frame until it is removed. The layer must stay
    // alive while it is added.
    void AddScreenLayer(IScreenLayer& layer);
    void RemoveScreenLayer(IScreenLayer& layer);

    Color ClearColor() const { return _clearColor; }
    void SetClearColor(Color color) { _clearColor = color; }
    LitShader::Light& Light() { return _light; }
    float ReferenceHeight() const { return _referenceHeight; }
    void SetReferenceHeight(float pixels);

    const Stats& LastFrameStats() const { return _stats; }
    RenderAssets& Assets() { return _assets; }

    // The camera Render would use: the first active, enabled Camera in scene order, or null.
    static Camera* FindCamera(const Scene& scene);

private:
    struct MeshEntry;
    struct TextureEntry;
    struct AtlasEntry;
    struct Item;
    struct View;

    // Records what this frame would draw; true when it differs from the last frame drawn (or force).
    bool Changed(const Scene& scene, Vector2Int size, bool force);
    void Collect(const Scene& scene, const View* view, Vector2Int size);
    void AddMesh(MeshRenderer& renderer, const View& view);
    void AddLabel(TextLabel& label, const View& view);
    void AddParticles(ParticleSystem& system, const View& view);
    void AddTrail(TrailRenderer& trail, const View& view);
    void AddScreenRect(ScreenRect& rect, Vector2Int size);
    void AddScreenText(ScreenText& text, Vector2Int size);
    // Batches drawn behind the scene go to _behind when there is a scene (`view`), else with the rest.
    void AddScreenLayers(Vector2Int size, bool view);
    // Puts each list in drawing order and the streamed geometry in the same order.
    void SortItems();
    void DrawItems(const View* view, Vector2Int size);
    // The outline pass over the opaque meshes (RendererData's DepthNormalsFeature).
    void DrawOutlines(const View& view);

    const MeshEntry* MeshFor(const MeshRenderer& renderer);
    unsigned int TextureFor(const std::string& name);
    // A lit material's textures, resolved.
    LitShader::Textures LitTextures(const Material& material);
    LitShader& Lit(unsigned features);
    unsigned int AtlasTexture(FontAtlas& atlas);
    void UploadAtlases();
    void PurgeExpired();
    // The program, built the first time something draws with it: the driver compiles each one, so a
    // scene without text or screen shapes never pays for theirs.
    template <typename Shader>
    Shader& Made(std::unique_ptr<Shader>& shader);

    RenderAssets& _assets;
    RenderState _state;
    // Made when first drawn with, one per LitShader feature set.
    std::array<std::unique_ptr<LitShader>, LitShader::kVariantCount> _lit;
    std::unique_ptr<UnlitShader> _unlit;
    std::unique_ptr<TextShader> _text;
    std::unique_ptr<ParticleShader> _particles;
    std::unique_ptr<UiShader> _ui;
    // One per CanvasShader::Variant, each built when first drawn with.
    std::unique_ptr<CanvasShader> _canvas[4];  // one per CanvasShader::Variant
    std::unique_ptr<MazeShader> _maze;
    std::unique_ptr<GeometryStream> _stream;
    std::unique_ptr<GpuTexture> _white;
    std::shared_ptr<Material> _defaultMaterial;

    std::unordered_map<const Mesh*, std::unique_ptr<MeshEntry>> _meshes;
    std::unordered_map<std::string, std::unique_ptr<TextureEntry>> _textures;
    std::unordered_map<FontAtlas*, std::unique_ptr<AtlasEntry>> _atlases;
    std::vector<std::string> _reportedMissingMeshes;

    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<Item> _screen;
    // Screen-layer batches drawn behind the scene, after its opaque objects.
    std::vector<Item> _behind;
    std::vector<IScreenLayer*> _layers;
    std::vector<Matrix4x4> _boneMatrices;
    std::vector<float> _boneHeights;
    std::vector<float> _boneBands;
    std::vector<SpriteVertex> _scratchVertices;
    std::vector<uint32_t> _scratchIndices;

    Color _clearColor{0.93f, 0.91f, 0.88f, 1.0f};
    LitShader::Light _light;
    float _referenceHeight = 1280.0f;
    Stats _stats;
    IPlatform* _attached = nullptr;
    RedrawCheck _redraw;
    bool _drawOnDemand = true;
};

}  // namespace Engine
