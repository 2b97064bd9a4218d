#pragma once
// Easing functions: map the linear progress of a tween (0 .. 1) to the progress of its value.
// Every ease gives 0 at 0 and 1 at 1; back, elastic and spring overshoot in between.

#include <optional>
#include <string_view>

namespace engine {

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
    InOutBack,  // overshoot backwards by about 10 %
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Spring,  // shoots past the end and settles in a damped wobble
};

// Eased progress for a linear progress t; t outside 0 .. 1 is clamped.
float EaseValue(Ease ease, float t);

// The ease named in content or scene data: "linear", "easeInBack", "easeInOutBack", "spring",
// "easeOutQuad", ... (case does not matter, the "ease" prefix may be left out; "easeInOutSine"
// and "InOutSine" are the same). Empty for a name that is not an ease (such as "pingPong",
// which is a loop type).
std::optional<Ease> ParseEase(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace engine
