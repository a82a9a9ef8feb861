#pragma once
// What the renderer looks names up in: meshes, textures, fonts and shader names, and the pipeline's
// switchable passes. All of it is
// headless, so the composition root makes one whether or not there is a window: game code registers
// meshes, draws textures (a paint mask) and measures text through it, and a Renderer, when there is
// one, draws from it.

#include "engine/render/FontLibrary.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RendererData.h"
#include "engine/render/ShaderCatalog.h"
#include "engine/render/TextureLibrary.h"

namespace Engine {

class RenderAssets {
public:
    MeshLibrary& Meshes() { return _meshes; }
    TextureLibrary& Textures() { return _textures; }
    FontLibrary& Fonts() { return _fonts; }
    ShaderCatalog& Shaders() { return _shaders; }
    // The pipeline's optional passes (the outline pass).
    RendererData& Pipeline() { return _pipeline; }

private:
    MeshLibrary _meshes;
    TextureLibrary _textures;
    FontLibrary _fonts;
    ShaderCatalog _shaders;
    RendererData _pipeline;
};

}  // namespace Engine
