#pragma once
// Ink outlines around everything on the board while the theme is current: switches the render
// pipeline's outline pass (its first DepthNormalsFeature) on when the theme comes in, and off again 2 s
// after it goes, unless it comes back in the meantime (so a quick switch never flickers). Found at
// injection and switched off there; without a pipeline, or one without the pass, it does nothing.

#include <optional>

#include "game/themes/animations/ThemeEffect.h"

namespace Themes {

class PaperOutlinesEffect : public ThemeEffect {
public:
    static constexpr float kSwitchOffDelay = 2.0f;

    // Without a pipeline named in the theme file (usesPipeline false) the effect does nothing.
    explicit PaperOutlinesEffect(bool usesPipeline = true) : _usesPipeline(usesPipeline) {}
    ~PaperOutlinesEffect() override;

    void Construct(const ThemeAnimationServices& services) override;
    Engine::Task<> Activate(bool animate) override;
    // Switches the pass off after kSwitchOffDelay seconds; ends with OperationCanceledError when an
    // Activate comes first.
    Engine::Task<> Deactivate(bool animate) override;

    // The pass's position in the pipeline's feature list, -1 without one.
    int FeatureIndex() const { return _index; }

private:
    bool _usesPipeline;
    Engine::RendererData* _rendererData = nullptr;
    int _index = -1;
    std::optional<Engine::CancellationSource> _cts;
};

}  // namespace Themes
