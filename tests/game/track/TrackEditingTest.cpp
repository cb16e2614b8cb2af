// Editing a track: adding, moving, splitting and deleting, automatic control points, segment flags.
#include <gtest/gtest.h>

#include <vector>

#include "TrackFixtures.h"
#include "engine/core/Errors.h"
#include "game/track/TBColors.h"

using namespace TrackTest;
using Engine::IndexError;
using Tarvex::TrackBuilder::TBColors;

namespace {

// Copies the points through the public count and indexer, so a test can keep a snapshot and
// compare it after later edits.
std::vector<Vector3> Points(const Track& track) {
    std::vector<Vector3> points;
    for (int i = 0; i < track.PointCount(); ++i) points.push_back(track[i]);
    return points;
}

void ExpectPointsNear(const Track& track, const std::vector<Vector3>& expected) {
    // A count mismatch leaves this helper at once, before the loop could index past the end of the
    // track; the calling test itself carries on.
    ASSERT_EQ(track.PointCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(track[static_cast<int>(i)][axis], expected[i][axis], 1e-5f)
                << "point " << i << " axis " << axis;
}

// The new track around the origin with a second segment to (0, 0, 5).
Track TwoSegments() {
    // The constructor lays anchors at z 0 and 2 with controls at 0.5 and 1.5. Anchors sit at every
    // third index and neighbouring segments share one, so two segments have 7 points.
    Track track(Vector3(0));
    track.AddSegment(Vector3(0, 0, 5));
    return track;
}

}  // namespace

// The first new control mirrors the previous one across the shared anchor, 2 * 2 - 1.5 = 2.5. The
// second lies halfway from there to the new anchor, (2.5 + 5) / 2 = 3.75.
TEST(TrackEditing, AddSegmentMirrorsThePreviousControlAndLeavesAutoPlacementAlone) {
    Track track = TwoSegments();
    EXPECT_EQ(Points(track),
              (std::vector<Vector3>{
                  {0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1.5f}, {0, 0, 2}, {0, 0, 2.5f}, {0, 0, 3.75f}, {0, 0, 5}}));
    EXPECT_EQ(Flags(track), (std::vector<bool>{true, true}));

    track.SetAutoSetControlPoints(true);
    track.AddSegment(Vector3(0, 0, 9));  // no placement even with auto on
    // Switching auto on moved point 5 to 4.25, so the mirror now gives 2 * 5 - 4.25 = 5.75, and
    // halfway from there to 9 is 7.375.
    EXPECT_EQ(track[7], Vector3(0, 0, 5.75f));
    EXPECT_EQ(track[8], Vector3(0, 0, 7.375f));
}

TEST(TrackEditing, SwitchingAutoPlacementOnPlacesEveryControlOnce) {
    Track track = TwoSegments();
    track.SetAutoSetControlPoints(true);
    EXPECT_TRUE(track.AutoSetControlPoints());
    // An inner anchor's controls lie at half the distance to the neighbour on their side: around z
    // 2 that is 2 - 2 / 2 = 1 and 2 + 3 / 2 = 3.5. The track's end controls take the midpoint
    // between their anchor and the segment's other control, (3.5 + 5) / 2 = 4.25, so they have to
    // be placed after the inner ones.
    std::vector<Vector3> placed = {{0, 0, 0},    {0, 0, 0.5f},  {0, 0, 1}, {0, 0, 2},
                                   {0, 0, 3.5f}, {0, 0, 4.25f}, {0, 0, 5}};
    EXPECT_EQ(Points(track), placed);

    // Puts a control off its automatic position, so that any new placement below would show as a
    // change.
    track.MovePoint(1, Vector3(1, 0, 1));
    track.SetAutoSetControlPoints(true);  // already on: nothing moves
    EXPECT_EQ(track[1], Vector3(1, 0, 1));
    track.SetAutoSetControlPoints(false);  // off: nothing moves either
    EXPECT_EQ(track[1], Vector3(1, 0, 1));
    EXPECT_FALSE(track.AutoSetControlPoints());
}

TEST(TrackEditing, AutoPlacementAtARightAngleLaysTheCornerControlsAcrossTheBisector) {
    Vector3 o(0);
    // The controls start at the origin, so the result comes from the anchors alone. The unit
    // vectors from the corner to its neighbours are (0, 0, -1) and (1, 0, 0). Their normalised
    // difference is (-0.70711, 0, -0.70711), and half the distance of 4 along it gives (-1.41421,
    // 0, 2.58579).
    Track track = StoredTrack({{0, 0, 0}, o, o, {0, 0, 4}, o, o, {4, 0, 4}}, {true, true});
    track.SetAutoSetControlPoints(true);
    ExpectPointsNear(track, {{0, 0, 0},
                             {-0.70711f, 0, 1.29289f},
                             {-1.41421f, 0, 2.58579f},
                             {0, 0, 4},
                             {1.41421f, 0, 5.41421f},
                             {2.70711f, 0, 4.70711f},
                             {4, 0, 4}});
}

TEST(TrackEditing, AutoPlacementPutsTheControlsOnTheAnchorWhenTheNeighboursGiveNoDirection) {
    // Both neighbours of the middle anchor lie the same way from it, so the direction cancels.
    Track track =
        StoredTrack({{0, 0, 0}, {9, 9, 9}, {9, 9, 9}, {0, 0, 2}, {9, 9, 9}, {9, 9, 9}, {0, 0, 0}}, {true, true});
    // Both unit vectors are (0, 0, -1), so their difference is zero and has to stay zero when
    // normalised; a NaN would spread to the end controls, which are midpoints of these.
    track.SetAutoSetControlPoints(true);
    EXPECT_EQ(track[2], Vector3(0, 0, 2));
    EXPECT_EQ(track[4], Vector3(0, 0, 2));
}

TEST(TrackEditing, MovingAControlTurnsItsPartnerAcrossTheAnchorAndMovingAnAnchorCarriesBoth) {
    Track track = TwoSegments();
    // The partner keeps its own distance of 0.5 and changes only its direction. From the moved
    // control to the anchor is (-1, 0, 0.5), which scaled to length 0.5 is (-0.44721, 0, 0.22361),
    // so z becomes 2.22361.
    track.MovePoint(2, Vector3(1, 0, 1.5f));
    EXPECT_EQ(track[2], Vector3(1, 0, 1.5f));
    EXPECT_NEAR(track[4].x, -0.44721f, 1e-5f);
    EXPECT_NEAR(track[4].z, 2.22361f, 1e-5f);
    EXPECT_NEAR(Engine::Math::Distance(track[4], track[3]), 0.5f, 1e-6f);

    track = TwoSegments();
    track.MovePoint(4, Vector3(0, 1, 3));  // the mirror case: control after the anchor
    EXPECT_NEAR(Engine::Math::Distance(track[2], track[3]), 0.5f, 1e-6f);
    EXPECT_NEAR(track[2].y, -0.5f * std::sqrt(0.5f), 1e-5f);

    track = TwoSegments();
    // The anchor's shift of (1, 0, 0) is added to both of its controls, which keeps the shape of
    // the joint.
    track.MovePoint(3, Vector3(1, 0, 2));
    EXPECT_EQ(track[2], Vector3(1, 0, 1.5f));
    EXPECT_EQ(track[3], Vector3(1, 0, 2));
    EXPECT_EQ(track[4], Vector3(1, 0, 2.5f));

    for (int end : {1, 5}) {  // the track's first and last controls have no partner
        track = TwoSegments();
        std::vector<Vector3> before = Points(track);
        track.MovePoint(end, Vector3(7, 7, 7));
        before[static_cast<size_t>(end)] = Vector3(7, 7, 7);
        EXPECT_EQ(Points(track), before) << "point " << end;
    }
    track = TwoSegments();
    track.MovePoint(0, Vector3(0, 3, 0));  // the first anchor has only one control to carry
    EXPECT_EQ(track[1], Vector3(0, 3, 0.5f));
    EXPECT_EQ(track[2], Vector3(0, 0, 1.5f));
}

TEST(TrackEditing, SplittingPlacesTheNewAnchorsControlsAndKeepsTheOldFlagForTheSecondHalf) {
    Track track(Vector3(0));
    // Turning the only flag off shows where the new one goes: a true is inserted at the split
    // segment's index and the old false moves behind it.
    Flags(track)[0] = false;
    // The new anchor is sqrt(2) away from both neighbours and its direction runs along z, so its
    // controls lie 0.70711 before and after z 1. This placement happens even with auto off.
    track.SplitSegment(Vector3(1, 0, 1), 0);
    ExpectPointsNear(track,
                     {{0, 0, 0}, {0, 0, 0.5f}, {1, 0, 0.29289f}, {1, 0, 1}, {1, 0, 1.70711f}, {0, 0, 1.5f}, {0, 0, 2}});
    EXPECT_EQ(Flags(track), (std::vector<bool>{true, false}));

    Track automatic = TwoSegments();
    automatic.SetAutoSetControlPoints(true);
    // Anchor 3 now has its next neighbour at z 3, so its second control goes from 3.5 to 2 + 1 / 2
    // = 2.5. Point 8 stays at 4.25, where a new placement of the end control would give (4 + 5) /
    // 2 = 4.5.
    automatic.SplitSegment(Vector3(0, 0, 3), 1);  // re-places anchor 3 and the new anchor 6 only
    ExpectPointsNear(automatic, {{0, 0, 0},
                                 {0, 0, 0.5f},
                                 {0, 0, 1},
                                 {0, 0, 2},
                                 {0, 0, 2.5f},
                                 {0, 0, 2.5f},
                                 {0, 0, 3},
                                 {0, 0, 4},
                                 {0, 0, 4.25f},
                                 {0, 0, 5}});
}

// Each point's z is its old index, so the expected lists show which three points went. An inner
// anchor goes with its two controls, such as 2, 3 and 4, and an end anchor takes the three points
// at its end. Anchor 0 removes flag 0, anchors 3 and 6 both remove flag 1, and anchor 9 removes
// flag 2.
TEST(TrackEditing, DeletingAnAnchorMergesOrDropsSegmentsAndTheMatchingFlag) {
    struct Case {
        int anchor;
        std::vector<Vector3> points;
        std::vector<bool> flags;
    };
    // Three segments with distinct flags: false, true, false.
    const Case cases[] = {
        {0, {{0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}, {0, 0, 7}, {0, 0, 8}, {0, 0, 9}}, {true, false}},
        {3, {{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 6}, {0, 0, 7}, {0, 0, 8}, {0, 0, 9}}, {false, false}},
        {6, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 8}, {0, 0, 9}}, {false, false}},
        {9, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}}, {false, true}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> points;
        for (int z = 0; z < 10; ++z) points.push_back(Vector3(0, 0, static_cast<float>(z)));
        Track track = StoredTrack(points, {false, true, false});
        track.DeleteSegment(c.anchor);
        EXPECT_EQ(Points(track), c.points) << "anchor " << c.anchor;
        EXPECT_EQ(Flags(track), c.flags) << "anchor " << c.anchor;
    }
}

TEST(TrackEditing, DeletingOnTwoSegmentsKeepsTheFlagTheIndexRuleGives) {
    // Anchors 3 and 6 both remove flag 1 and so keep the true of segment 0; anchor 0 removes flag
    // 0 and keeps the false.
    const std::pair<int, bool> cases[] = {{3, true}, {6, true}, {0, false}};  // flags true, false
    for (auto [anchor, kept] : cases) {
        Track track = TwoSegments();
        Flags(track)[1] = false;
        track.DeleteSegment(anchor);
        EXPECT_EQ(track.PointCount(), 4) << "anchor " << anchor;
        EXPECT_EQ(Flags(track), std::vector<bool>{kept}) << "anchor " << anchor;
    }
    Track single(Vector3(0));
    // Deleting from a track of one segment does nothing, so its four points and one flag remain.
    single.DeleteSegment(0);
    EXPECT_EQ(single.PointCount(), 4);
    EXPECT_EQ(Flags(single).size(), 1u);
}

TEST(TrackEditing, FlagsToggleAndRebuildOnlyWhenTheirCountIsWrong) {
    Track track = TwoSegments();
    track.ToggleSegmentStatus(1);
    EXPECT_FALSE(track.GetSegmentStatus(1));
    track.RebuildSegmentStatus();  // right count: kept
    EXPECT_FALSE(track.GetSegmentStatus(1));
    track.ToggleSegmentStatus(1);
    EXPECT_TRUE(track.GetSegmentStatus(1));

    // Segment 0 is turned off to make the rebuild visible: when the count is wrong, every flag
    // returns to true and this false is lost.
    track.ToggleSegmentStatus(0);
    track.AddSegment(Vector3(0, 0, 9));
    Flags(track).pop_back();                              // one entry short
    EXPECT_THROW(track.GetSegmentStatus(2), IndexError);  // reading does not repair a wrong count
    track.RebuildSegmentStatus();
    EXPECT_EQ(Flags(track), (std::vector<bool>{true, true, true}));

    // An empty list is treated differently from a short one: the first read fills it with one true
    // per segment.
    Track stored = StoredTrack(Points(TwoSegments()), {});  // level data without flags
    EXPECT_TRUE(stored.GetSegmentStatus(1));
    EXPECT_EQ(Flags(stored).size(), 2u);
}

// Level data may leave the flags out; an edit that adds a segment must still leave one flag per
// segment, so that reading the new segment's flag works instead of throwing.
TEST(TrackEditing, AddingASegmentToATrackStoredWithoutFlagsGivesEverySegmentItsFlag) {
    struct Case {
        const char* name;
        void (*edit)(Track&);
    };
    const Case cases[] = {
        {"add segment", [](Track& t) { t.AddSegment(Vector3(0, 0, 9)); }},
        {"split segment 0", [](Track& t) { t.SplitSegment(Vector3(1, 0, 1), 0); }},
        {"split segment 1", [](Track& t) { t.SplitSegment(Vector3(1, 0, 3), 1); }},
    };
    for (const Case& c : cases) {
        Track stored = StoredTrack(Points(TwoSegments()), {});
        // The flags of the existing segments have to be filled in as well as the new one; adding
        // only the new flag would leave one entry for three segments.
        c.edit(stored);
        EXPECT_EQ(Flags(stored), (std::vector<bool>{true, true, true})) << c.name;
        EXPECT_TRUE(stored.GetSegmentStatus(2)) << c.name;
    }
    Track refused = StoredTrack(Points(TwoSegments()), {});
    // Two segments have the indexes 0 and 1. The check has to come before the missing flags are
    // filled in, or the refused call would still change the track.
    EXPECT_THROW(refused.SplitSegment(Vector3(1), 2), IndexError);
    EXPECT_TRUE(Flags(refused).empty());  // a refused split leaves the flags out as they were
}

TEST(TrackEditing, IndexesOutsideTheListsAreErrorsAndLeaveTheTrackAsItWas) {
    struct Case {
        const char* name;
        void (*edit)(Track&);
    };
    // TwoSegments has 7 points and 2 segments, so point 7 and segment 2 are the first indexes past
    // the end. Negative indexes are refused too and do not count from the back.
    const Case cases[] = {
        {"move point 7", [](Track& t) { t.MovePoint(7, Vector3(1)); }},
        {"move point -1", [](Track& t) { t.MovePoint(-1, Vector3(1)); }},
        {"split segment 2", [](Track& t) { t.SplitSegment(Vector3(1), 2); }},
        {"split segment -1", [](Track& t) { t.SplitSegment(Vector3(1), -1); }},
        {"delete anchor 9", [](Track& t) { t.DeleteSegment(9); }},
        {"delete anchor -3", [](Track& t) { t.DeleteSegment(-3); }},
        {"toggle segment 2", [](Track& t) { t.ToggleSegmentStatus(2); }},
        {"segment status -1", [](Track& t) { t.GetSegmentStatus(-1); }},
    };
    for (const Case& c : cases) {
        Track track = TwoSegments();
        EXPECT_THROW(c.edit(track), IndexError) << c.name;
        EXPECT_EQ(Points(track), Points(TwoSegments())) << c.name;
        EXPECT_EQ(Flags(track), (std::vector<bool>{true, true})) << c.name;
    }
    Track split = TwoSegments();
    split.AddSegment(Vector3(0, 0, 9));
    Flags(split) = {true};
    // Segment 2 exists among the points, but a list of one flag has no position 2 to insert at.
    // This has to be found before the points go in, or the track would hold 13 points after the
    // throw.
    EXPECT_THROW(split.SplitSegment(Vector3(1), 2), IndexError);  // its flag cannot go in: neither do the points
    EXPECT_EQ(split.PointCount(), 10);

    Track tiny = StoredTrack({Vector3(1)}, {});
    // A new segment mirrors the control before the last anchor, and a single point has none.
    EXPECT_THROW(tiny.AddSegment(Vector3(2)), IndexError);
    Track pair = StoredTrack({Vector3(1), Vector3(2)}, {true});
    EXPECT_THROW(pair.SetAutoSetControlPoints(true), IndexError);
    // The setting is still off after the failed placement, so it never claims a placement that did
    // not happen.
    EXPECT_FALSE(pair.AutoSetControlPoints());
    EXPECT_EQ(pair[1], Vector3(2));
}

TEST(TrackEditing, EditsLeaveTheCachedLengthAndTableAlone) {
    Track track(Vector3(0));
    // Four samples fall at the times 0, 0.25, 0.5 and 0.75, so the length is z at 0.75, 1.546875,
    // and not the full 2. After an edit EvaluateParameters must run again before the length and
    // the table match the points.
    track.EvaluateParameters(4);
    track.AddSegment(Vector3(0, 0, 5));
    track.MovePoint(0, Vector3(3, 0, 0));
    EXPECT_EQ(track.LUT.size(), 4u);
    EXPECT_EQ(track.Length(), 1.546875f);
}

TEST(TrackEditing, SegmentColoursFollowTheFlagAndTheSelection) {
    using Engine::Color;
    // The flag picks green or red and the selection picks the brightness; unselected green is
    // 0.75, unselected red 0.5.
    const std::tuple<bool, bool, Color> cases[] = {
        {true, true, {0, 1, 0, 1}},
        {true, false, {0, 0.75f, 0, 1}},
        {false, true, {1, 0, 0, 1}},
        {false, false, {0.5f, 0, 0, 1}},
    };
    for (auto [active, selected, colour] : cases)
        EXPECT_EQ(TBColors::GetSegmentColor(active, selected), colour) << active << selected;
}
