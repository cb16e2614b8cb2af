#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the way
// from its start value to its end value. The curves are tweeny's; back uses the usual overshoot
// 1.70158, elastic a period of 0.3 and bounce four bounces. Every curve is exactly 0 at progress 0
// and exactly 1 at progress 1; back and elastic leave [0, 1] in between (that is their overshoot).
//
// Scene data names a curve by its enumerator's name ("OutBack", "Linear", ...). A field left at
// `Unset` means the project-wide default, out-quad, unless the world's tween manager was given
// another default (Tweens::SetDefaultEase).
#include <cstdint>
#include <utility>

#include "engine/core/Reflect.h"

namespace Engine {

// clang-format off: one family a line
enum class Ease : int32_t {
    Unset,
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
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
// clang-format on

// The curve a tween gets when it names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share at `progress`, which is clamped to [0, 1]. `Unset` evaluates kDefaultEase.
float Evaluate(Ease ease, float progress);

template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, const char*> values[] = {
        {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
        {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
        {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
        {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
        {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
        {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
        {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
        {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
        {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    };
};

}  // namespace Engine
