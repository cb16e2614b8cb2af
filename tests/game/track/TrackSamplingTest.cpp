// Sampling a track for track tools: per-sample records, the whole track by flags, evenly spaced
// points, and the profile shape asset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "TrackFixtures.h"
#include "engine/core/Errors.h"
#include "game/track/Bezier.h"
#include "game/track/ProfileShape.h"

using namespace TrackTest;
using Engine::IndexError;
using Tarvex::TrackBuilder::Bezier;
using Tarvex::TrackBuilder::PointInfo;
using Tarvex::TrackBuilder::ProfileShape;

namespace {

std::vector<float> Times(const std::vector<PointInfo>& records) {
    std::vector<float> times;
    for (const PointInfo& r : records) times.push_back(r.Time);
    return times;
}

void ExpectAlongZ(const std::vector<Vector3>& points, const std::vector<float>& zs) {
    ASSERT_EQ(points.size(), zs.size());
    for (size_t i = 0; i < zs.size(); ++i) {
        EXPECT_EQ(points[i].x, 0) << i;
        EXPECT_NEAR(points[i].z, zs[i], 1e-5f) << i;
    }
}

}  // namespace

TEST(TrackSampling, ARecordKeepsItsTimeAndDescribesTheFractionOfIt) {
    Track track(Vector3(0));
    auto s = track.GetPointsInSegment(0);
    PointInfo record(s[0], s[1], s[2], s[3], 2.25f, false);
    EXPECT_EQ(record.Time, 2.25f);
    EXPECT_EQ(record.Position, Vector3(0, 0, 0.453125f));
    EXPECT_EQ(record.Velocity, Bezier::EvaluateVelocity(s[0], s[1], s[2], s[3], 0.25f));
    EXPECT_EQ(record.Acceleration, Bezier::EvaluateAcceleration(s[0], s[1], s[2], s[3], 0.25f));
    EXPECT_FALSE(record.Enabled);

    PointInfo start = track.GetPointFromAnchorIndex(0);
    EXPECT_EQ(start.Time, 0);
    EXPECT_EQ(start.Position, Vector3(0));
    EXPECT_EQ(start.Velocity, Vector3(0, 0, 1.5f));
    EXPECT_EQ(start.Acceleration, Vector3(0, 0, 3));
    EXPECT_EQ(start.Curvature, 0);
    EXPECT_TRUE(start.Enabled);
    EXPECT_THROW(track.GetPointFromAnchorIndex(1), IndexError);  // the last anchor starts no segment

    track.AddSegment(Vector3(0, 0, 5));
    PointInfo second = track.GetPointFromAnchorIndex(1);
    EXPECT_EQ(second.Time, 0);
    EXPECT_EQ(second.Position, Vector3(0, 0, 2));
}

TEST(TrackSampling, EvaluateAllSamplesEnabledSegmentsAndMarksDisabledOnesByTwoStartRecords) {
    Track track(Vector3(0));
    std::vector<PointInfo> active = track.EvaluateAll(4);
    EXPECT_EQ(Times(active), (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
    for (const PointInfo& r : active) EXPECT_TRUE(r.Enabled);
    EXPECT_EQ(active[1].Position, Vector3(0, 0, 0.453125f));
    EXPECT_EQ(track.LUT.size(), 4u);  // the table was rebuilt at the same resolution
    EXPECT_EQ(track.EvaluateAll().size(), 16u);

    track.ToggleSegmentStatus(0);
    std::vector<PointInfo> inactive = track.EvaluateAll(4);
    EXPECT_EQ(Times(inactive), (std::vector<float>{0, 1}));
    for (const PointInfo& r : inactive) {
        EXPECT_EQ(r.Position, Vector3(0));
        EXPECT_FALSE(r.Enabled);
    }

    track.ToggleSegmentStatus(0);
    track.AddSegment(Vector3(0, 0, 5));
    track.ToggleSegmentStatus(1);
    std::vector<PointInfo> mixed = track.EvaluateAll(2);
    EXPECT_EQ(Times(mixed), (std::vector<float>{0, 0.5f, 1, 2}));
    EXPECT_EQ(mixed[3].Position, Vector3(0, 0, 2));  // time 2 still describes segment 1's start
}

TEST(TrackSampling, EvaluateAllNeedsOneStoredFlagPerSegmentAndDoesNotRepairThem) {
    Track unflagged = StoredTrack({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, {});
    EXPECT_THROW(unflagged.EvaluateAll(4), Engine::NullReferenceError);
    EXPECT_EQ(unflagged.LUT.size(), 4u);  // the table is rebuilt before the flags are read
    EXPECT_TRUE(Flags(unflagged).empty());

    Track track(Vector3(0));
    track.AddSegment(Vector3(0, 0, 5));
    Flags(track).pop_back();
    EXPECT_THROW(track.EvaluateAll(4), IndexError);
    EXPECT_EQ(Flags(track).size(), 1u);
}

TEST(TrackSampling, EvaluatePointsSpacesPointsAlongTheCurveFromTheFirstAnchor) {
    Track track(Vector3(0));
    // Estimated length 3, so 30 steps; the last point comes from the sample just past the end.
    ExpectAlongZ(track.EvaluatePoints(0.5f, 1), {0, 0.5f, 1, 1.5f, 2});
    ExpectAlongZ(track.EvaluatePoints(0.3f), {0, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f});

    Track curved = CurvedTrack(4, 9);
    std::vector<Vector3> points = curved.EvaluatePoints(0.25f, 2);
    ASSERT_GT(points.size(), 20u);
    EXPECT_EQ(points[0], curved[0]);
    for (size_t i = 1; i < points.size(); ++i)  // chords never exceed the spacing
        EXPECT_LE(Engine::Math::Distance(points[i - 1], points[i]), 0.25f + 1e-5f) << i;
}

TEST(TrackSampling, EvaluatePointsSkipsSegmentsWithNothingToWalkAndRefusesSpacingsItCannotWalk) {
    // A middle segment of coincident points adds nothing.
    Track flat = StoredTrack({{0, 0, 0},
                              {0, 0, 0.5f},
                              {0, 0, 1.5f},
                              {0, 0, 2},
                              {0, 0, 2},
                              {0, 0, 2},
                              {0, 0, 2},
                              {0, 0, 2.5f},
                              {0, 0, 3.5f},
                              {0, 0, 4}},
                             {true, true, true});
    ExpectAlongZ(flat.EvaluatePoints(0.5f, 1), {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4});

    Track track(Vector3(0));
    for (float resolution : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        ExpectAlongZ(track.EvaluatePoints(0.5f, resolution), {0});
    for (float spacing : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(track.EvaluatePoints(spacing), std::invalid_argument) << spacing;
    EXPECT_THROW(track.EvaluatePoints(0.5f, 1e9f), std::invalid_argument);  // steps below float resolution

    // A spacing too small to subtract from the distance walked in one step.
    Track far = StoredTrack({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1e30f}}, {true});
    EXPECT_THROW(far.EvaluatePoints(1e-3f, 1e-29f), std::invalid_argument);

    EXPECT_THROW(Track().EvaluatePoints(1), IndexError);
}

// With 2^24 steps the walk's t reaches 1 exactly, and 1 + 2^-24 rounds back to 1: the walk would
// never end. It is refused like any denser one.
TEST(TrackSampling, EvaluatePointsRefusesASegmentOfExactly2To24Steps) {
    // Out and back: a control net of 2 and coincident ends give an estimated length of exactly 1.
    Track loop = StoredTrack({{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}}, {true});
    const float resolution = 1677721.625f;  // × 10 rounds to 2^24
    ASSERT_EQ(std::ceil(resolution * 10), 16777216.0f);
    EXPECT_THROW(loop.EvaluatePoints(1000, resolution), std::invalid_argument);
    EXPECT_EQ(loop.EvaluatePoints(1000, 1677721.5f).size(), 1u);  // 2^24 − 1 steps still walk
}

TEST(TrackSampling, AProfileShapeLiftsItsPointsIntoThePlaneZEqualsZero) {
    ProfileShape shape;
    shape.Points = {{1, 2}};
    EXPECT_EQ(shape.Count(), 1);
    EXPECT_EQ(shape[0], Vector3(1, 2, 0));
    EXPECT_THROW(shape[1], IndexError);
    EXPECT_THROW(shape[-1], IndexError);
}
