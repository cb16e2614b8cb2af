/*
 * Provides linear remapping and decimal rounding on floats, without shared state.
 */
#include "game/track/FloatExtension.h"

#include <cmath>

namespace Tarvex::TrackBuilder {

float FloatExtension::Remap(float value, float from1, float to1, float from2, float to2) {
    // An empty source range (from1 == to1) divides by zero and yields infinity or NaN.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float FloatExtension::Round(float val, int digits) {
    float scale = std::pow(10.0f, static_cast<float>(digits));
    double v = scale * val;  // the product is taken in single precision, then split exactly
    double n = 0;
    double f = std::modf(v, &n);
    double rounded;
    // Only an exact half goes to the even neighbour: with two digits, 0.125 scales to 12.5 and
    // gives 0.12, while 0.375 scales to 37.5 and gives 0.38.
    if (v >= 0)
        rounded = f == 0.5 ? (std::fmod(n, 2.0) == 0 ? n : n + 1) : std::floor(v + 0.5);
    else
        rounded = f == -0.5 ? (std::fmod(n, 2.0) == 0 ? n : n - 1) : std::ceil(v - 0.5);
    return static_cast<float>(rounded) / scale;
}

}  // namespace Tarvex::TrackBuilder
