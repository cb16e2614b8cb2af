#pragma once
// Small float functions shared by the track code and its tools.
namespace Tarvex::TrackBuilder {

struct FloatExtension {
    // min <= val <= max, both ends included; false when any operand is NaN.
    static bool Between(float val, float min, float max) { return val >= min && val <= max; }
    // Maps `value` from [from1, to1] onto [from2, to2], unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    // Rounds to `digits` decimal places, halves to even.
    static float Round(float val, int digits = 2);
};

}  // namespace Tarvex::TrackBuilder
