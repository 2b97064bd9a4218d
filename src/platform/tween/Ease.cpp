/*
 * Turns linear progress into eased progress. EaseValue clamps t and picks a formula; many out and
 * in-out eases are derived from the ease-in function by the mirroring helpers Out and InOut.
 * kNames links each Ease to its text for ParseEase, which compares folded spellings, and for
 * EaseName.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the back eases: about 10 %

float OutBounce(float t) {
    // Four parabolic hops, each a quarter of the height of the last.
    constexpr float n = 7.5625f;
    // n is d squared, so the first piece reaches exactly 1 at t = 1 / d.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Moves t to the middle of the hop, where the curve is lowest. At either edge t is 0.5 / d
        // from it, which adds 0.25 to the 0.75 and meets the neighbouring pieces at 1. The later
        // hops work the same way with narrower widths.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // Pins the ends, since the formula gives about 1.0005 at t = 1.
    if (t <= 0.0f || t >= 1.0f) return t;
    // The swing halves with every 0.1 of t and repeats every 0.3.
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

// In-out of any ease-in: the first half runs `in` compressed, the second its mirror.
template <class F>
float InOut(float t, F in) {
    // With a square as `in`, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The halves meet at 0.5
    // because `in` yields 1 at 1.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float Power(float t, int p) {
    float r = 1.0f;
    for (int i = 0; i < p; ++i) r *= t;
    return r;
}

float InBack(float t) {
    // The two factors differ by 1, so the result is 1 at t = 1. It is negative until t is about
    // 0.63, which makes the backward pull.
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float InExpo(float t) {
    // The power alone would start at 2^-10, about 0.001, instead of 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float InCirc(float t) {
    // The max keeps a t slightly above 1 from putting a negative number into sqrt, which would
    // give NaN.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float InElastic(float t) {
    return 1.0f - OutElastic(1.0f - t);
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

float Spring(float t) {
    // A damped oscillation around the end value that is exactly 1 at t = 1.
    if (t >= 1.0f) return 1.0f;
    // The cosine first crosses zero at t = 0.2, where the value reaches 1; at t = 0.4 it is about
    // 1.08. The (1 - t) factor shrinks the swing to nothing at the end.
    return 1.0f - std::exp(-5.0f * t) * (1.0f - t) * std::cos(2.5f * kPi * t);
}

template <class F>
float Out(float t, F in) {
    // Turns the curve about its centre, so the dip of InBack below 0 becomes an overshoot above 1.
    return 1.0f - in(1.0f - t);
}

struct Named {
    Ease ease;
    const char* name;
};
// The size must match the list: a larger one would leave entries with a null name, which Folded
// cannot read.
constexpr std::array<Named, 32> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InSine, "easeInSine"},
    {Ease::OutSine, "easeOutSine"},
    {Ease::InOutSine, "easeInOutSine"},
    {Ease::InQuad, "easeInQuad"},
    {Ease::OutQuad, "easeOutQuad"},
    {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"},
    {Ease::OutCubic, "easeOutCubic"},
    {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InQuart, "easeInQuart"},
    {Ease::OutQuart, "easeOutQuart"},
    {Ease::InOutQuart, "easeInOutQuart"},
    {Ease::InQuint, "easeInQuint"},
    {Ease::OutQuint, "easeOutQuint"},
    {Ease::InOutQuint, "easeInOutQuint"},
    {Ease::InExpo, "easeInExpo"},
    {Ease::OutExpo, "easeOutExpo"},
    {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InCirc, "easeInCirc"},
    {Ease::OutCirc, "easeOutCirc"},
    {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InBack, "easeInBack"},
    {Ease::OutBack, "easeOutBack"},
    {Ease::InOutBack, "easeInOutBack"},
    {Ease::InElastic, "easeInElastic"},
    {Ease::OutElastic, "easeOutElastic"},
    {Ease::InOutElastic, "easeInOutElastic"},
    {Ease::InBounce, "easeInBounce"},
    {Ease::OutBounce, "easeOutBounce"},
    {Ease::InOutBounce, "easeInOutBounce"},
    {Ease::Spring, "spring"},
}};

// Reduces spellings to one form: "Ease_In-Out Sine" becomes "inoutsine". The prefix goes only when
// something follows it, so plain "ease" stays and matches no entry. The cast to unsigned char is
// needed because tolower is undefined for negative values other than EOF.
std::string Folded(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '_' && c != '-' && c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (out.rfind("ease", 0) == 0 && out.size() > 4) out.erase(0, 4);
    return out;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Done before the switch, so the helpers are entered with a t in 0 .. 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return Out(t, InSine);
        case Ease::InOutSine:
            return InOut(t, InSine);
        case Ease::InQuad:
            return Power(t, 2);
        case Ease::OutQuad:
            // The same mirroring as Out, written directly: t = 0.25 gives 1 - 0.5625 = 0.4375.
            return 1.0f - Power(1.0f - t, 2);
        case Ease::InOutQuad:
            return InOut(t, [](float x) { return Power(x, 2); });
        case Ease::InCubic:
            return Power(t, 3);
        case Ease::OutCubic:
            return 1.0f - Power(1.0f - t, 3);
        case Ease::InOutCubic:
            return InOut(t, [](float x) { return Power(x, 3); });
        case Ease::InQuart:
            return Power(t, 4);
        case Ease::OutQuart:
            return 1.0f - Power(1.0f - t, 4);
        case Ease::InOutQuart:
            return InOut(t, [](float x) { return Power(x, 4); });
        case Ease::InQuint:
            return Power(t, 5);
        case Ease::OutQuint:
            return 1.0f - Power(1.0f - t, 5);
        case Ease::InOutQuint:
            return InOut(t, [](float x) { return Power(x, 5); });
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : Out(t, InExpo);
        case Ease::InOutExpo:
            return InOut(t, InExpo);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return Out(t, InCirc);
        case Ease::InOutCirc:
            return InOut(t, InCirc);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return Out(t, InBack);
        case Ease::InOutBack:
            return InOut(t, InBack);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOut(t, InElastic);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, InBounce);
        case Ease::Spring:
            return Spring(t);
    }
    // Reached only for a value outside the enum, which is then treated as linear.
    return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
    // Table names are folded too, so both sides lose case, separators and prefix. Input that is
    // empty or only separators ends here without a match.
    const std::string wanted = Folded(name);
    if (wanted.empty()) return std::nullopt;
    for (const auto& n : kNames)
        if (Folded(n.name) == wanted) return n.ease;
    return std::nullopt;
}

// The returned text is a string literal, so the caller must not free it. A value not in the table
// reads as "linear", in line with EaseValue.
const char* EaseName(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "linear";
}

}  // namespace engine
