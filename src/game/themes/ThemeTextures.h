#pragma once
// The textures the shipped themes name, drawn when first shown rather than shipped as files: the Nebula
// platform's starfield and its floors' dust, the Gold floors' flecks, the Paper floor's squared sheet,
// the Meadow floor's grass and the Meadow screen's vignette, the UI particles' dot. Each is a few dozen
// kilobytes and takes well under a millisecond. Deterministic: the same pixels every run.

#include "engine/render/TextureLibrary.h"

namespace Themes {

class ThemeTextures {
public:
    // Registers every theme texture under the name the theme files use (as recipes: see
    // TextureLibrary::RegisterDeferred).
    static void Register(Engine::TextureLibrary& textures);
};

}  // namespace Themes
