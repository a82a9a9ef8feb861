/*
 * Drifts the level animator's tiling offset a little each frame from a coroutine that runs
 * detached. The cancellation source in _loop is the only handle on it, so activating, deactivating
 * and destroying all go through Stop.
 */
#include "game/themes/animations/ScrollTiledTexture.h"

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Scheduler.h"

#include "game/core/LevelAnimator.h"

namespace Themes {

ScrollTiledTexture::~ScrollTiledTexture() {
    Stop();
}

void ScrollTiledTexture::Construct(const ThemeAnimationServices& services) {
    _animator = services.levelAnimator;
    _rest = services.rest;
}

void ScrollTiledTexture::Stop() {
    if (_loop) {
        _loop->Cancel();
        _loop.reset();
    }
}

Engine::Task<> ScrollTiledTexture::Activate(bool animate) {
    (void)animate;
    Stop();
    if (_animator != nullptr) {
        // Stop has just emptied _loop, so the new loop gets a token of its own.
        _loop.emplace();
        Loop(_loop->Token()).Forget();
    }
    return Completed();
}

Engine::Task<> ScrollTiledTexture::Deactivate(bool animate) {
    (void)animate;
    Stop();
    return Completed();
}

Engine::Task<> ScrollTiledTexture::Loop(Engine::CancellationToken ct) {
    Engine::Scheduler& scheduler = Engine::Scheduler::RequireCurrent();
    double last = scheduler.GameTime();
    for (;;) {
        co_await Engine::NextFrame(ct);
        const double now = scheduler.GameTime();
        if (!AtRest())
            _animator->SetTilingOffset(_animator->TilingOffset() +
                                       _scrollSpeed * static_cast<float>(now - last));
        // Moves on even at rest, so waking adds one frame's drift and not the whole pause.
        last = now;
    }
}

}  // namespace Themes
