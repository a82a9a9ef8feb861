/*
 * Installs a render hook that records each frame and skips its present when nothing drawn has
 * changed.
 */
#include "engine/render/HeadlessRedraws.h"

#include "engine/platform/IPlatform.h"

namespace Engine {

HeadlessRedraws::HeadlessRedraws(IPlatform& platform, const Scene& scene, std::vector<IScreenLayer*> layers)
    : _platform(platform) {
    platform.Loop().SetRenderHook([this, &scene, layers = std::move(layers)](const FrameTime&) {
        FrameLoop& loop = _platform.Loop();
        FrameRecord& record = _check.Next();
        record.AddScene(scene);
        record.AddScreenLayers(layers, _platform.ScreenSize());
        // The redraw request is taken each frame, even when the record alone would cause a draw.
        if (!_check.ShouldDraw(loop.TakeRedrawRequest()))
            loop.SkipPresent();
    });
}

HeadlessRedraws::~HeadlessRedraws() {
    // The hook captured this object, so it must not outlive it.
    _platform.Loop().SetRenderHook({});
}

}  // namespace Engine
