#pragma once
// One row of a track's arc-length table: a track time and the length of the track from its start up
// to that time, as accumulated by Track::EvaluateParameters.
namespace Tarvex::TrackBuilder {

struct LUTElement {
    float Time = 0;
    float Distance = 0;

    LUTElement() = default;
    LUTElement(float time, float distance) : Time(time), Distance(distance) {}

    template <class V>
    void Reflect(V& v) {
        v.Field("Time", Time);
        v.Field("Distance", Distance);
    }

    friend bool operator==(const LUTElement&, const LUTElement&) = default;
};

}  // namespace Tarvex::TrackBuilder
