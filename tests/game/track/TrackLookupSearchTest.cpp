// The two lookups search the table; they must answer exactly what a scan from the first entry
// answers: the first interval in table order whose ends enclose the value, the zero-width
// intervals at segment boundaries included, and the total-length rule outside the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "TrackFixtures.h"

using namespace TrackTest;
using Tarvex::TrackBuilder::LUTElement;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Same(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

struct Table {
    std::string name;
    Track track;
};

Table Measured(std::string name, Track track, int resolution) {
    track.EvaluateParameters(resolution);
    return {std::move(name), std::move(track)};
}

std::vector<Table> Tables() {
    std::vector<Table> tables;
    tables.push_back(Measured("curved, 8 segments at 64", CurvedTrack(8, 1), 64));
    tables.push_back(Measured("curved, 20 segments at 7", CurvedTrack(20, 2), 7));
    tables.push_back(Measured("curved, every distance 0 (one sample a segment)", CurvedTrack(5, 3), 1));
    tables.push_back(Measured("straight at 4", Track(Vector3(0)), 4));

    // A segment of coincident points in the middle: a run of equal distances inside the table.
    Track flat = StoredTrack(
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 2}, {2, 0, 2}, {2, 0, 2}, {2, 0, 2}, {3, 0, 3}, {4, 0, 3}, {5, 0, 5}},
        {true, true, true});
    tables.push_back(Measured("a zero-length middle segment", flat, 16));

    // A NaN point: every distance from there on is NaN. A huge one: the distances overflow to
    // infinity and stay there.
    Track broken = CurvedTrack(6, 4);
    FieldOf<std::vector<Vector3>>(broken, "_points")[10] = Vector3(kNaN);
    tables.push_back(Measured("a NaN point in segment 3", broken, 16));
    Track huge = CurvedTrack(6, 5);
    FieldOf<std::vector<Vector3>>(huge, "_points")[10].x = 3e38f;
    tables.push_back(Measured("a huge point in segment 3", huge, 16));

    Track stored;  // a table as stored level data may carry it: repeated distances and times
    stored.LUT = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {5, 2}, {6, 3}};
    tables.push_back({"stored with repeats", stored});

    // Tables set by hand whose keys fall somewhere: the lookups scan them, as they must.
    Track fallingDistance;
    fallingDistance.LUT = {{0, 0}, {1, 5}, {2, 3}, {3, 10}};
    tables.push_back({"set by hand, a distance falls", fallingDistance});
    Track fallingTime;
    fallingTime.LUT = {{0, 0}, {2, 1}, {1, 2}, {4, 3}, {3, 4}};
    tables.push_back({"set by hand, times fall", fallingTime});
    return tables;
}

// Every key, its neighbouring floats, midpoints, the ends and beyond, and the special values.
std::vector<float> BoundaryQueries(const std::vector<float>& keys) {
    std::vector<float> queries = {0.0f,
                                  -0.0f,
                                  -1.0f,
                                  kNaN,
                                  kInf,
                                  -kInf,
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::denorm_min()};
    for (size_t i = 0; i < keys.size(); ++i) {
        float k = keys[i];
        queries.insert(queries.end(), {k, std::nextafter(k, kInf), std::nextafter(k, -kInf), k * 1.5f + 1});
        if (i + 1 < keys.size()) queries.push_back(keys[i] + (keys[i + 1] - keys[i]) * 0.5f);
    }
    return queries;
}

// Uniform over the finite part of the keys, a tenth beyond each end.
std::vector<float> RandomQueries(const std::vector<float>& keys, unsigned seed, int count) {
    float high = 0;
    for (float k : keys)
        if (std::isfinite(k)) high = std::max(high, k);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-0.1f * high - 0.1f, 1.1f * high + 0.1f);
    std::vector<float> queries(static_cast<size_t>(count));
    for (float& q : queries) q = value(random);
    return queries;
}

std::vector<float> Keys(const Track& track, float LUTElement::*key) {
    std::vector<float> keys;
    for (const LUTElement& e : track.LUT) keys.push_back(e.*key);
    return keys;
}

}  // namespace

TEST(TrackLookupSearch, TheFixtureTablesHaveTheShapesTheyAreNamedFor) {
    std::vector<Table> tables = Tables();
    auto& curved = tables[0].track.LUT;
    EXPECT_EQ(curved[64].Distance, curved[63].Distance);  // a segment boundary
    auto& zeros = tables[2].track.LUT;
    EXPECT_TRUE(std::all_of(zeros.begin(), zeros.end(), [](auto& e) { return e.Distance == 0; }));
    auto& flat = tables[4].track.LUT;
    EXPECT_EQ(flat[16].Distance, flat[32].Distance);
    auto& broken = tables[5].track.LUT;
    EXPECT_FALSE(std::isnan(broken[40].Distance));
    EXPECT_TRUE(std::isnan(broken[60].Distance) && std::isnan(broken.back().Distance));
    auto& huge = tables[6].track.LUT;
    EXPECT_TRUE(std::isfinite(huge[48].Distance));
    EXPECT_TRUE(std::isinf(huge[50].Distance) && std::isinf(huge.back().Distance));
}

TEST(TrackLookupSearch, ATableWhoseKeysFallIsScannedFromItsFirstEntry) {
    Track track(Vector3(0));
    track.LUT = {{0, 0}, {1, 5}, {2, 3}, {3, 10}};
    EXPECT_FLOAT_EQ(track.GetTimeFromDistance(4), 0.8f);  // the first interval, 0 to 5, encloses 4
    EXPECT_FLOAT_EQ(track.GetDistanceFromTime(2.5f), 6.5f);
    track.LUT = {{0, 0}, {2, 1}, {1, 2}, {4, 3}};
    EXPECT_FLOAT_EQ(track.GetDistanceFromTime(1.5f), 0.75f);  // 0 to 2 comes before 2 to 1
    track.EvaluateParameters(8);                              // measured again: searched
    EXPECT_TRUE(track.LUT.SortedBy(&LUTElement::Time) && track.LUT.SortedBy(&LUTElement::Distance));
}

namespace {

// The queries again in rising order (as a runner asks, each just past the last) and falling:
// the search starts from where the last one ended, and must still answer as a scan does.
void AddInOrder(std::vector<float>& queries) {
    std::vector<float> rising;
    std::copy_if(queries.begin(), queries.end(), std::back_inserter(rising), [](float q) { return !std::isnan(q); });
    std::sort(rising.begin(), rising.end());
    queries.insert(queries.end(), rising.begin(), rising.end());
    queries.insert(queries.end(), rising.rbegin(), rising.rend());
}

}  // namespace

TEST(TrackLookupSearch, BothLookupsAnswerExactlyAsALinearScanDoes) {
    unsigned seed = 11;
    for (const Table& table : Tables()) {
        SCOPED_TRACE(table.name);
        const Track& track = table.track;
        std::vector<float> distances = BoundaryQueries(Keys(track, &LUTElement::Distance));
        std::vector<float> randomDistances = RandomQueries(Keys(track, &LUTElement::Distance), ++seed, 6000);
        distances.insert(distances.end(), randomDistances.begin(), randomDistances.end());
        AddInOrder(distances);
        int mismatches = 0;
        for (float dx : distances) {
            float expected = LinearTimeFromDistance(track, dx);
            float actual = track.GetTimeFromDistance(dx);
            if (!Same(actual, expected) && ++mismatches <= 5)
                ADD_FAILURE() << "time from distance " << dx << ": " << actual << ", scan gives " << expected;
        }
        std::vector<float> times = BoundaryQueries(Keys(track, &LUTElement::Time));
        std::vector<float> randomTimes = RandomQueries(Keys(track, &LUTElement::Time), ++seed, 6000);
        times.insert(times.end(), randomTimes.begin(), randomTimes.end());
        AddInOrder(times);
        for (float tx : times) {
            float expected = LinearDistanceFromTime(track, tx);
            float actual = track.GetDistanceFromTime(tx);
            if (!Same(actual, expected) && ++mismatches <= 5)
                ADD_FAILURE() << "distance from time " << tx << ": " << actual << ", scan gives " << expected;
        }
        EXPECT_EQ(mismatches, 0);
    }
}
