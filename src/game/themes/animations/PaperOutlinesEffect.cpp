/*
 * Switches the outline pass on at once but off only after a wait; a shared cancellation source
 * lets a new activation call off the pending switch-off.
 */
#include "game/themes/animations/PaperOutlinesEffect.h"

#include "engine/render/RendererData.h"
#include "engine/tasks/Awaitables.h"

namespace Themes {

// A switch-off still waiting would go on to use this object's members after they are gone.
PaperOutlinesEffect::~PaperOutlinesEffect() {
    if (_cts)
        _cts->Cancel();
}

void PaperOutlinesEffect::Construct(const ThemeAnimationServices& services) {
    _rendererData = _usesPipeline ? services.rendererData : nullptr;
    if (_rendererData == nullptr)
        return;
    _index = _rendererData->IndexOf(Engine::RendererData::kOutlineFeature);
    _cts.emplace();
    if (_index >= 0)
        _rendererData->SetActive(_index, false);
}

Engine::Task<> PaperOutlinesEffect::Activate(bool animate) {
    (void)animate;
    // An index of 0 or more also means that Construct has set the renderer data and the source.
    if (_index >= 0) {
        // A switch-off still waiting is called off.
        _cts->Cancel();
        // A cancelled source stays cancelled, so the next switch-off needs a new one.
        _cts.emplace();
        _rendererData->SetActive(_index, true);
    }
    return Completed();
}

Engine::Task<> PaperOutlinesEffect::Deactivate(bool animate) {
    (void)animate;
    if (_index < 0)
        co_return;
    const Engine::CancellationToken token = _cts->Token();
    co_await Engine::Delay(kSwitchOffDelay, token);
    _rendererData->SetActive(_index, false);
}

}  // namespace Themes
