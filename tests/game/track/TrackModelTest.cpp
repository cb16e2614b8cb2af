// The track model: layout, arc-length table, conversions between distance and time, nearest samples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "TrackFixtures.h"
#include "engine/core/Errors.h"
#include "game/track/Bezier.h"

using namespace TrackTest;
using Engine::IndexError;
using Tarvex::TrackBuilder::LUTElement;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The straight track around the origin: z from 0 to 2.
Track Straight(int resolution) {
    // Control points at z 0, 0.5, 1.5 and 2 put t = 0.25 at z = 0.453125, not 0.5, so time and
    // distance are not proportional here. The quarter samples are exact binary fractions, which
    // lets tests compare them with EXPECT_EQ.
    Track track(Vector3(0));
    track.EvaluateParameters(resolution);
    return track;
}

}  // namespace

TEST(TrackModel, ANewTrackIsOneStraightEnabledSegmentAlongZ) {
    Track track(Vector3(1, 2, 3));
    ASSERT_EQ(track.PointCount(), 4);
    EXPECT_EQ(track.SegmentCount(), 1);
    EXPECT_EQ(track[0], Vector3(1, 2, 3));
    EXPECT_EQ(track[1], Vector3(1, 2, 3.5f));
    EXPECT_EQ(track[2], Vector3(1, 2, 4.5f));
    EXPECT_EQ(track[3], Vector3(1, 2, 5));
    EXPECT_TRUE(track.GetSegmentStatus(0));
    EXPECT_FALSE(track.AutoSetControlPoints());
    // Construction measures nothing: the table stays empty until EvaluateParameters or Length()
    // fills it.
    EXPECT_TRUE(track.LUT.empty());
    EXPECT_EQ(FieldOf<float>(track, "_length"), 0);
}

TEST(TrackModel, SegmentCountFollowsThePointCountWithTruncatingDivision) {
    // The counts fit (points - 4) / 3 + 1 with division rounding toward zero. For 2 points, -2 / 3
    // is 0 and the count is 1; rounding down would give 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {7, 2}, {10, 3}};
    for (auto [points, segments] : cases) {
        Track track = StoredTrack(std::vector<Vector3>(points, Vector3(0)), {});
        EXPECT_EQ(track.SegmentCount(), segments) << points << " points";
    }
}

TEST(TrackModel, TheTableSamplesEachSegmentUpToItsLastSampleAndNeverItsEnd) {
    struct Case {
        int resolution;
        std::vector<LUTElement> table;
        float length;
    };
    // Samples sit at j / resolution, so resolution 2 reads t = 0 and 0.5 and stops at z = 1, half
    // the real length. The length is the last row's distance. Zero and negative resolutions take
    // no samples and leave no rows.
    const Case cases[] = {
        {2, {{0, 0}, {0.5f, 1}}, 1},
        {4, {{0, 0}, {0.25f, 0.453125f}, {0.5f, 1}, {0.75f, 1.546875f}}, 1.546875f},
        {1, {{0, 0}}, 0},
        {0, {}, 0},
        {-3, {}, 0},
    };
    for (const Case& c : cases) {
        Track track = Straight(c.resolution);
        EXPECT_EQ(track.LUT, c.table) << "resolution " << c.resolution;
        EXPECT_EQ(FieldOf<float>(track, "_length"), c.length) << "resolution " << c.resolution;
    }
    Track twoSegments(Vector3(0));
    twoSegments.AddSegment(Vector3(0, 0, 5));
    // Each segment is measured from its own start anchor, so the stretch between the two anchors
    // is never added and the second row still has distance 0.
    twoSegments.EvaluateParameters(1);  // one sample a segment, on its start anchor
    EXPECT_EQ(twoSegments.LUT, (std::vector<LUTElement>{{0, 0}, {1, 0}}));

    Track fine = Straight(1024);
    // The missing last step accounts for the gap to 2: the end speed is 3 * 0.5 = 1.5, and 1.5 /
    // 1024 is about 0.00147.
    EXPECT_NEAR(fine.Length(), 1.99853f, 1e-5f);
    EXPECT_EQ(fine.LUT.size(), 1024u);
    EXPECT_FLOAT_EQ(fine.LUT.back().Time, 1023.0f / 1024);
}

TEST(TrackModel, EveryTableStartsAtZeroAndRepeatsTheDistanceAtEachSegmentBoundary) {
    Track track = CurvedTrack(3, 7);
    track.EvaluateParameters(8);
    ASSERT_EQ(track.LUT.size(), 24u);
    EXPECT_EQ(track.LUT[0], LUTElement(0, 0));
    // Row 8 is segment 1 at t = 0. Its distance is taken from that same anchor, so it adds 0 to
    // row 7, which was sampled at t = 0.875.
    for (int boundary : {8, 16}) {
        EXPECT_EQ(track.LUT[boundary].Time, boundary / 8);
        EXPECT_EQ(track.LUT[boundary].Distance, track.LUT[boundary - 1].Distance);
    }
    // Times rise strictly, but distances may only be required not to fall, because of the repeats
    // at the boundaries.
    for (size_t i = 1; i < track.LUT.size(); ++i) {
        EXPECT_LT(track.LUT[i - 1].Time, track.LUT[i].Time);
        EXPECT_LE(track.LUT[i - 1].Distance, track.LUT[i].Distance);
    }
    EXPECT_EQ(FieldOf<float>(track, "_length"), track.LUT.back().Distance);
}

// The table is measured in blocks of samples; every row must carry the same bits as one sample
// after another through Bezier::EvaluateSpace and Math::Distance, across block edges too.
TEST(TrackModel, TheTableHasTheBitsOfMeasuringOneSampleAfterAnother) {
    for (int resolution : {1, 3, 255, 256, 257, 1024}) {
        Track track = CurvedTrack(5, 11);
        track.EvaluateParameters(resolution);
        std::vector<LUTElement> expected;
        float length = 0;
        // Multiplying by the rounded reciprocal is part of the expected result: j / resolution can
        // round differently, and the comparison below is exact.
        float step = 1.0f / static_cast<float>(resolution);
        for (int i = 0; i < track.SegmentCount(); ++i) {
            auto s = track.GetPointsInSegment(i);
            // Restarting at the segment's own start makes its first sample add 0, while length
            // carries on across segments.
            Vector3 previous = s[0];
            for (int j = 0; j < resolution; ++j) {
                float t = step * static_cast<float>(j);
                Vector3 p = Tarvex::TrackBuilder::Bezier::EvaluateSpace(s[0], s[1], s[2], s[3], t);
                length = length + Engine::Math::Distance(previous, p);
                expected.emplace_back(t + static_cast<float>(i), length);
                previous = p;
            }
        }
        EXPECT_EQ(track.LUT, expected) << "resolution " << resolution;
        EXPECT_EQ(FieldOf<float>(track, "_length"), length) << "resolution " << resolution;
    }
}

TEST(TrackModel, LengthIsComputedOnDemandAtThirtyTwoSamplesAndCachedWhenNotZero) {
    Track track(Vector3(0));
    EXPECT_NEAR(track.Length(), 1.95169f, 1e-5f);
    EXPECT_EQ(track.LUT.size(), 32u);

    // Table and length can now come from different resolutions: 32 rows that reach about 1.95169,
    // beside a length of 1.546875.
    track.EvaluateParameters(4, false);  // the length changes, the table stays as it was
    EXPECT_EQ(track.Length(), 1.546875f);
    EXPECT_EQ(track.LUT.size(), 32u);

    // One sample measures 0, which Length() cannot tell from a track not yet measured. Reading the
    // length therefore also replaces the one-row table with 32 rows.
    track.EvaluateParameters(1);  // a length of 0 means "not computed": the next read rebuilds
    ASSERT_EQ(track.LUT.size(), 1u);
    EXPECT_NEAR(track.Length(), 1.95169f, 1e-5f);
    EXPECT_EQ(track.LUT.size(), 32u);
}

TEST(TrackModel, ConversionsInterpolateInTheFirstEnclosingIntervalOrScaleByTheTotal) {
    Track track = Straight(4);  // (0, 0), (0.25, 0.453125), (0.5, 1), (0.75, 1.546875)
    const float total = 1.546875f;
    // Inside the table the answer is interpolated: 0.7265625 is halfway from 0.453125 to 1, so the
    // time is halfway from 0.25 to 0.5. Outside it, the distance is divided by the total, negative
    // values included.
    const std::pair<float, float> timeFromDistance[] = {
        {0, 0},           {0.453125f, 0.25f},  // shared by intervals 0 and 1: the earlier one answers
        {1, 0.5f},        {0.7265625f, 0.375f},
        {2, 2 / total},  // beyond the table, and beyond the track: EvaluateTime rejects it
        {-1, -1 / total},
    };
    for (auto [distance, time] : timeFromDistance) EXPECT_EQ(track.GetTimeFromDistance(distance), time) << distance;
    // The two rules do not meet at the last row: time 0.75 gives 1.546875, but 0.9 is past the
    // table and gives 0.9 * 1.546875, about 1.392.
    const std::pair<float, float> distanceFromTime[] = {
        {0, 0}, {0.375f, 0.7265625f}, {0.75f, total}, {0.9f, 0.9f * total}, {1, total}, {-1, -total},
    };
    for (auto [time, distance] : distanceFromTime) EXPECT_EQ(track.GetDistanceFromTime(time), distance) << time;

    EXPECT_NEAR(track.GetTimeFromDistance(2), 1.2929f, 1e-4f);
    // A time of 1.2929 falls in segment 1, which a track of one segment does not have.
    EXPECT_THROW(track.EvaluateTime(track.GetTimeFromDistance(2)), IndexError);
    EXPECT_TRUE(std::isnan(track.GetTimeFromDistance(kNaN)));
    EXPECT_TRUE(std::isnan(track.GetDistanceFromTime(kNaN)));
}

TEST(TrackModel, AnEmptyTableIsAnIndexErrorForBothConversions) {
    for (int resolution : {0, -1}) {
        Track track = Straight(resolution);
        EXPECT_THROW(track.GetTimeFromDistance(0), IndexError);
        EXPECT_THROW(track.GetDistanceFromTime(0), IndexError);
    }
    // Unlike Length(), the conversions do not build a missing table on demand.
    Track never(Vector3(0));
    EXPECT_THROW(never.GetTimeFromDistance(0.5f), IndexError);
}

TEST(TrackModel, EvaluateTimeReadsTheSegmentOfTheTimeAndRejectsTimesOutsideTheTrack) {
    Track track(Vector3(0));
    track.AddSegment(Vector3(0, 0, 5));
    EXPECT_EQ(track.EvaluateTime(0), Vector3(0));
    EXPECT_EQ(track.EvaluateTime(0.5f), Vector3(0, 0, 1));
    EXPECT_EQ(track.EvaluateTime(1), Vector3(0, 0, 2));   // segment 1's start anchor
    EXPECT_NEAR(track.EvaluateTime(1.999f).z, 5, 1e-2f);  // just short of the end anchor
    // 2.0 is the end anchor itself, where no segment starts. -0.25 would truncate to segment 0,
    // and 1e30 does not fit an int, so the range has to be checked before the time becomes an
    // index.
    for (float outside : {2.0f, -0.25f, -1.0f, 1e30f, -1e30f, kNaN, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(track.EvaluateTime(outside), IndexError);
    }
}

TEST(TrackModel, PointAndSegmentAccessIsChecked) {
    Track track(Vector3(0));
    EXPECT_THROW(track[4], IndexError);
    EXPECT_THROW(track[-1], IndexError);
    EXPECT_THROW(track.GetPointsInSegment(1), IndexError);
    EXPECT_THROW(track.GetPointsInSegment(-1), IndexError);
    auto s = track.GetPointsInSegment(0);
    EXPECT_EQ(s[2], Vector3(0, 0, 1.5f));

    // The segment count alone does not prove that four points exist: two points count as one
    // segment, and reading it must throw instead of running past the end.
    Track malformed = StoredTrack({Vector3(0), Vector3(1)}, {true});  // counts as one segment
    EXPECT_THROW(malformed.EvaluateParameters(4), IndexError);
    EXPECT_THROW(malformed.EvaluateTime(0), IndexError);
}

// The search passes over segments that cannot hold the nearest sample; it must find what a scan
// of every sample finds, bit for bit, on a winding track that comes back near itself, from
// points near the road, far from it and between two of its passes.
TEST(TrackModel, NearestSampleFindsWhatAScanOfEverySampleFinds) {
    Track track(Vector3(0));
    const Vector3 anchors[] = {{4, 0, 12}, {14, 1, 16}, {18, 0, 6},  {10, -1, -2}, {2, 0, 4},
                               {6, 2, 14}, {20, 0, 22}, {30, 0, 10}, {24, 1, 0}};
    for (const Vector3& a : anchors) track.AddSegment(a);
    auto scan = [&](const Vector3& pos, int resolution) {
        float bestTime = 0, bestDistance = std::numeric_limits<float>::max();
        Vector3 bestPoint(0);
        for (int i = 0; i < track.SegmentCount(); ++i) {
            auto s = track.GetPointsInSegment(i);
            for (int j = 0; j < resolution; ++j) {
                // Same step arithmetic as the table, since times are compared exactly below.
                float t = (1.0f / static_cast<float>(resolution)) * static_cast<float>(j);
                Vector3 p = Tarvex::TrackBuilder::Bezier::EvaluateSpace(s[0], s[1], s[2], s[3], t);
                // Strictly less keeps the earliest of equally near samples, the tie rule the
                // search must share.
                if (float d = glm::length(pos - p); d < bestDistance) {
                    bestDistance = d;
                    bestTime = t + static_cast<float>(i);
                    bestPoint = p;
                }
            }
        }
        return std::pair(bestTime, bestPoint);
    };
    // Resolution 1 leaves only the start anchors as candidates. The grid has 21 * 17 * 3 = 1071
    // positions for each resolution.
    for (int resolution : {1, 7, 64})
        for (float x = -10; x <= 40; x += 2.5f)
            for (float z = -10; z <= 30; z += 2.5f)
                for (float y : {0.0f, 1.5f, 40.0f}) {
                    Vector3 pos(x, y, z);
                    auto [time, point] = scan(pos, resolution);
                    ASSERT_EQ(track.EvaluateNearestTimeOnCurve(pos, resolution), time) << x << " " << y << " " << z;
                    ASSERT_EQ(track.EvaluateNearestPointOnCurve(pos, resolution), point) << x << " " << y << " " << z;
                }
}

TEST(TrackModel, NearestSampleSkipsTheEndAnchorAndTheEarliestWinsATie) {
    Track track(Vector3(0));
    // The query lies beyond the end anchor at z = 2, yet the answer is the last sample, t = 0.75
    // at z = 1.546875.
    EXPECT_EQ(track.EvaluateNearestTimeOnCurve(Vector3(0, 0, 5), 4), 0.75f);
    EXPECT_EQ(track.EvaluateNearestPointOnCurve(Vector3(0, 0, 5), 4), Vector3(0, 0, 1.546875f));
    EXPECT_EQ(track.EvaluateNearestTimeOnCurve(Vector3(3, 0, 1)), 0.5f);  // z(0.5) = 1

    // Seven coincident points make two segments, so all 16 samples tie and the first, at time 0,
    // must win.
    Track point = StoredTrack(std::vector<Vector3>(7, Vector3(1, 1, 1)), {true, true});
    EXPECT_EQ(point.EvaluateNearestTimeOnCurve(Vector3(9, 9, 9), 8), 0);

    // With no samples to compare, the search returns time 0 and the zero vector instead of
    // throwing, so a caller cannot tell this from a real hit at the start of a track at the
    // origin.
    for (int resolution : {0, -2}) {
        EXPECT_EQ(track.EvaluateNearestTimeOnCurve(Vector3(0, 0, 1), resolution), 0);
        EXPECT_EQ(track.EvaluateNearestPointOnCurve(Vector3(0, 0, 1), resolution), Vector3(0));
    }
    Track empty;
    EXPECT_EQ(empty.EvaluateNearestTimeOnCurve(Vector3(1)), 0);
    EXPECT_EQ(empty.EvaluateNearestPointOnCurve(Vector3(1)), Vector3(0));
}
