#pragma once
// Tracks and field access shared by the track tests and the track benchmark.
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/track/FloatExtension.h"
#include "game/track/Track.h"

namespace TrackTest {

using Engine::Vector3;
using Tarvex::TrackBuilder::FloatExtension;
using Tarvex::TrackBuilder::Track;

// Writes or reads one field by its declared name through the type's Reflect, the way scene data
// reaches a stored field.
template <class T>
struct FieldAccess {
    std::string_view name;
    T* found = nullptr;
    template <class F>
    void Field(const char* field, F& value, Engine::FieldFlag = Engine::FieldFlag::None) {
        if constexpr (std::is_same_v<F, T>)
            if (field == name) found = &value;
    }
    template <class M>
    void Handler(const char*, M) {}
};

template <class T, class R>
T& FieldOf(R& record, std::string_view name) {
    FieldAccess<T> access{name};
    record.Reflect(access);
    if (!access.found) throw std::logic_error("no field " + std::string(name));
    return *access.found;
}

// A track as level data stores it: points and flags.
inline Track StoredTrack(std::vector<Vector3> points, std::vector<bool> flags) {
    Track track;
    FieldOf<std::vector<Vector3>>(track, "_points") = std::move(points);
    FieldOf<std::vector<bool>>(track, "_segmentStatus") = std::move(flags);
    return track;
}

inline std::vector<bool>& Flags(Track& track) { return FieldOf<std::vector<bool>>(track, "_segmentStatus"); }

// A winding, rising and falling track of `segments` smooth segments, the same for the same seed.
inline Track CurvedTrack(int segments, unsigned seed) {
    Track track(Vector3(0));
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> turn(-70, 70), rise(-1.5f, 1.5f), length(2, 7);
    float heading = 0;
    Vector3 anchor(0, 0, 2);
    for (int i = 1; i < segments; ++i) {
        heading += turn(random) * 0.017453292f;
        anchor += Vector3(std::sin(heading), 0, std::cos(heading)) * length(random) + Vector3(0, rise(random), 0);
        track.AddSegment(anchor);
    }
    track.SetAutoSetControlPoints(true);
    return track;
}

// The lookups as a plain scan from the first table entry: the reference for the track's search.
inline float LinearTimeFromDistance(const Track& track, float dx) {
    const auto& lut = track.LUT;
    float total = Engine::At(lut, static_cast<long long>(lut.size()) - 1).Distance;
    for (size_t i = 0; i + 1 < lut.size(); ++i)
        if (FloatExtension::Between(dx, lut[i].Distance, lut[i + 1].Distance))
            return FloatExtension::Remap(dx, lut[i].Distance, lut[i + 1].Distance, lut[i].Time, lut[i + 1].Time);
    return dx / total;
}

inline float LinearDistanceFromTime(const Track& track, float tx) {
    const auto& lut = track.LUT;
    float total = Engine::At(lut, static_cast<long long>(lut.size()) - 1).Distance;
    for (size_t i = 0; i + 1 < lut.size(); ++i)
        if (FloatExtension::Between(tx, lut[i].Time, lut[i + 1].Time))
            return FloatExtension::Remap(tx, lut[i].Time, lut[i + 1].Time, lut[i].Distance, lut[i + 1].Distance);
    return tx * total;
}

}  // namespace TrackTest
