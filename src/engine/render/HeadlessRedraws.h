#pragma once
// For a run without a window: sets the platform loop's render hook to draw nothing, but to decide as an
// attached Renderer would (the same FrameRecord of the scene and the screen layers) whether the frame
// would be drawn, so FrameLoop::FramesDrawn counts the frames a window would draw. Tests and
// `--headless --bench-frames` read it to see that a board at rest draws nothing. Clears the hook when
// destroyed; the scene and the layers must outlive it.

#include <vector>

#include "engine/render/FrameRecord.h"

namespace Engine {

class IPlatform;
class IScreenLayer;
class Scene;

class HeadlessRedraws {
public:
    HeadlessRedraws(IPlatform& platform, const Scene& scene, std::vector<IScreenLayer*> layers = {});
    ~HeadlessRedraws();
    HeadlessRedraws(const HeadlessRedraws&) = delete;
    HeadlessRedraws& operator=(const HeadlessRedraws&) = delete;

private:
    IPlatform& _platform;
    RedrawCheck _check;
};

}  // namespace Engine
