/*
 * Works out the scale from canvas units to screen pixels; each setter stores its input and ends in
 * Refresh, so RootPlacement can rely on a current scale.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <stdexcept>

namespace Engine::UI {

void Canvas::SetScaleFactor(float factor) {
    // The negated comparison refuses NaN as well.
    if (!(factor > 0) || !std::isfinite(factor))
        throw std::invalid_argument("a canvas scale factor must be a positive number");
    _fixedFactor = factor;
    _referenceHeight = 0;
    Refresh();
}

void Canvas::SetReferenceHeight(float pixels) {
    if (!(pixels >= 0) || !std::isfinite(pixels))
        throw std::invalid_argument("a canvas reference height must be a positive number of pixels or 0");
    _referenceHeight = pixels;
    Refresh();
}

void Canvas::SetScreen(Vector2Int screenSize, Rect safeArea) {
    _screenSize = screenSize;
    _safeArea = safeArea;
    Refresh();
}

void Canvas::Refresh() {
    _scaleFactor = _fixedFactor;
    // Until a screen height is known the fixed factor stands. A height of 1080 with a reference of
    // 720 gives 1.5.
    if (_referenceHeight > 0 && _screenSize.y > 0)
        _scaleFactor = static_cast<float>(_screenSize.y) / _referenceHeight;
}

RectTransform::Placement Canvas::RootPlacement() const {
    RectTransform::Placement placement;
    placement.toScreen = Affine2::Scale({_scaleFactor, _scaleFactor});
    // At 1.5 a 1920x1080 screen is 1280x720 units.
    placement.rect = {0, 0, static_cast<float>(_screenSize.x) / _scaleFactor,
                      static_cast<float>(_screenSize.y) / _scaleFactor};
    return placement;
}

}  // namespace Engine::UI
