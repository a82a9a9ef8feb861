#pragma once
// The standard easing curves (linear and the In, Out and InOut forms of Sine, Quad, Cubic, Quart,
// Quint, Expo, Circ, Back, Elastic and Bounce), evaluated on a normalized time, and their names as
// theme and configuration files write them ("OutBack", "InOutSine").

#include <optional>
#include <span>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // The easing a tween uses until SetEase says otherwise.
    static constexpr Ease Default = Ease::OutQuad;
    // How far the Back easings swing past their ends (about 10 %).
    static constexpr float DefaultOvershoot = 1.70158f;

    // Eased fraction for t in [0, 1] (values outside are clamped), with the default shape.
    static float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultParameter(ease), 0.0f); }
    // The same with a shape of its own. For the Back easings the parameter is the overshoot; for the
    // Elastic easings it is the amplitude (values below 1 read as 1) and period is the length of one
    // oscillation as a fraction of the duration (0: 0.3, or 0.45 for InOutElastic). The other easings
    // ignore both.
    static float Evaluate(Ease ease, float t, float parameter, float period = 0.0f);
    // DefaultOvershoot for the Back easings, an amplitude of 1 for the Elastic ones.
    static float DefaultParameter(Ease ease);
    // The plain easing of the same direction for the ones that swing past their ends (Back and
    // Elastic become Cubic: OutBack is OutCubic); every other easing is itself.
    static Ease WithoutOvershoot(Ease ease);

    // "OutBack" for Ease::OutBack.
    static std::string_view Name(Ease ease);
    // The easing of that name, ignoring case; std::invalid_argument naming the accepted names otherwise.
    static Ease Parse(std::string_view name);
    static std::optional<Ease> TryParse(std::string_view name);
    // Every easing, in declaration order.
    static std::span<const Ease> All();
};

}  // namespace Engine
