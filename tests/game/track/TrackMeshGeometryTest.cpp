// The road swept along a track as plain geometry: profiles and their caps, counts, where the road
// lies, its frame and normals, gaps and their boxes, stripes and texture coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TrackFixtures.h"
#include "game/track/ProfileShape.h"
#include "game/track/TrackMeshGeometry.h"
#include "game/track/TrackMeshProfile.h"

using namespace TrackTest;
using Engine::Color;
using Engine::Vector2;
using Tarvex::TrackBuilder::ProfileShape;
using Tarvex::TrackBuilder::TrackMeshGeometry;
using Tarvex::TrackBuilder::TrackMeshProfile;
using Tarvex::TrackBuilder::TrackMeshSettings;
using Tarvex::TrackBuilder::TrackOpening;

namespace {

// With no uv given, or a count that doesn't match the points, u is taken from the distance along
// the outline. The points may come back reversed, so callers that need an index should look at the
// resulting profile.
TrackMeshProfile Shape(std::vector<Vector2> points, std::vector<float> uv = {}) {
    ProfileShape shape;
    shape.Points = std::move(points);
    shape.UV = std::move(uv);
    return TrackMeshProfile::FromShape(shape);
}

// A flat strip 2 m wide, listed right to left so that it faces up: one edge, two vertices a row.
TrackMeshProfile Strip() { return Shape({{1, 0}, {-1, 0}}, {1, 0}); }

// A closed outline, 2 wide and 0.25 thick with kerbs 0.1 high. Being closed, it gets caps where
// the road ends, which the open strip does not.
TrackMeshProfile Road() { return TrackMeshProfile::Road(2, 0.25f, 0.1f); }

// Straight segments along +z, `length` each, controls at the thirds.
std::vector<Vector3> StraightPoints(int segments, float length = 4) {
    std::vector<Vector3> points;
    // Multiplying before dividing lands the anchors exactly: i 3 with length 4 gives 12 / 3 = 4.
    // Tests compare positions with segment boundaries worked out as length * i.
    for (int i = 0; i <= 3 * segments; ++i) points.emplace_back(0, 0, length * static_cast<float>(i) / 3);
    return points;
}

// A track that curves left and right while it climbs and falls.
std::vector<Vector3> ClimbingSCurve() {
    return {{0, 0, 0},     {0, 0.5f, 3}, {3, 1.5f, 5},   {4, 2.5f, 8}, {5, 3.5f, 11},
            {2, 4.5f, 13}, {0, 5, 16},   {-2, 5.5f, 19}, {-3, 4, 22},  {-1, 2.5f, 25}};
}

// The other settings keep their defaults. The box tests without settings of their own therefore
// depend on the default clearance and depth, and the vertex counts on stripes being off by
// default.
TrackMeshSettings Plain(int resolution = 8) {
    TrackMeshSettings settings;
    settings.resolution = resolution;
    return settings;
}

// Not normalised: its length is twice the triangle's area. A degenerate triangle gives zero, so a
// test for a dot product above 0 fails on it as well as on a wrongly wound one.
Vector3 FaceNormal(const TrackMeshGeometry& g, size_t triangle) {
    const Vector3& a = g.vertices[g.triangles[3 * triangle]];
    const Vector3& b = g.vertices[g.triangles[3 * triangle + 1]];
    const Vector3& c = g.vertices[g.triangles[3 * triangle + 2]];
    return glm::cross(b - a, c - a);
}

// Sums signed areas, positive for counter-clockwise triangles. The corners (0, 0), (1, 0), (0, 1)
// give 0.5, the reverse order -0.5, so a flipped triangle lowers the total and an overlap raises
// it.
float CapArea(const TrackMeshProfile& profile) {
    float area = 0;
    const auto& p = profile.Points();
    const auto& cap = profile.CapTriangles();
    for (size_t i = 0; i < cap.size(); i += 3) {
        Vector2 a = p[cap[i]], b = p[cap[i + 1]], c = p[cap[i + 2]];
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return area;
}

// Turns the point into the box's own frame and compares it with half the size on each axis. Points
// on a face count as inside.
bool Inside(const TrackOpening& box, const Vector3& point) {
    Vector3 local = glm::inverse(box.rotation) * (point - box.centre);
    return std::abs(local.x) <= box.size.x / 2 && std::abs(local.y) <= box.size.y / 2 &&
           std::abs(local.z) <= box.size.z / 2;
}

}  // namespace

// ---------------------------------------------------------------- profiles

TEST(TrackMeshProfile, AnyListingOfAnOutlineFacesOutOfItOrUp) {
    struct Case {
        const char* what;
        std::vector<Vector2> points;
    };
    const Case cases[] = {
        {"closed, counter-clockwise", {{-1, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, -1}}},
        {"closed, clockwise", {{-1, -1}, {-1, 0}, {1, 0}, {1, -1}, {-1, -1}}},
        {"open, right to left", {{1, 0}, {-1, 0}}},
        {"open, left to right", {{-1, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackMeshProfile profile = Shape(c.points);
        int up = 0;
        for (const auto& edge : profile.Edges()) {
            // Edges are recognised by their coordinates, not their index, since the profile may
            // have reversed the listing.
            Vector2 from = profile.Points()[edge.from], to = profile.Points()[edge.to];
            if (from.y == 0 && to.y == 0) {  // the top
                EXPECT_NEAR(edge.normal.y, 1, 1e-6f);
                EXPECT_TRUE(edge.IsSurface());
                ++up;
            }
            if (from.y == -1 && to.y == -1) {
                EXPECT_NEAR(edge.normal.y, -1, 1e-6f);  // the underside
            }
            if (from.x == 1 && to.x == 1) {
                EXPECT_NEAR(edge.normal.x, 1, 1e-6f);  // the right side
            }
        }
        // Without this count a profile with no edge along the top would pass, as the checks in the
        // loop would never run.
        EXPECT_EQ(up, 1);
    }
}

TEST(TrackMeshProfile, TheBuiltInRoadIsAClosedSlabWithKerbsAndAWatertightCap) {
    TrackMeshProfile road = TrackMeshProfile::Road(2, 0.25f, 0.1f);
    EXPECT_TRUE(road.IsClosed());
    // The underside, two sides, two kerb tops, two inner kerb faces and the road's top.
    EXPECT_EQ(road.Edges().size(), 8u);
    EXPECT_EQ(road.MinX(), -1);
    EXPECT_EQ(road.MaxX(), 1);
    // The cap of a non-convex outline covers exactly its area: the slab less the notch between the kerbs.
    float slab = 2 * 0.35f, notch = 1.7f * 0.1f;
    // The slab is 2 * 0.35 = 0.7 and the notch 1.7 * 0.1 = 0.17, so the cap must cover 0.53. The
    // 1.7 leaves 0.15 for each kerb.
    EXPECT_NEAR(CapArea(road), slab - notch, 1e-5f);
    // A simple outline with 8 corners always splits into 8 - 2 = 6 triangles.
    EXPECT_EQ(road.CapTriangles().size(), 3u * 6);
    // The road's top and the kerb tops carry the character; sides, kerb faces and the underside do not.
    int surfaces = 0;
    for (const auto& edge : road.Edges()) surfaces += edge.IsSurface();
    EXPECT_EQ(surfaces, 3);
}

TEST(TrackMeshProfile, UIsTheShapesUvPerPointElseTheDistanceAlongTheOutline) {
    EXPECT_EQ(Shape({{1, 0}, {0, 0}, {-1, 0}}, {0.2f, 0.5f, 0.9f}).U(), (std::vector<float>{0.2f, 0.5f, 0.9f}));
    // Two values for three points don't match, so they are ignored. The outline is 1 + 2 = 3 long,
    // which puts the middle point at 1/3.
    EXPECT_EQ(Shape({{1, 0}, {0, 0}, {-2, 0}}, {0, 1}).U(), (std::vector<float>{0, 1.0f / 3, 1}));
    // Reversed to face up, the u values go with their points.
    EXPECT_EQ(Shape({{-1, 0}, {1, 0}}, {0.25f, 0.75f}).U(), (std::vector<float>{0.75f, 0.25f}));
}

// ---------------------------------------------------------------- the swept road

TEST(TrackMeshGeometry, CountsFollowSegmentsResolutionAndProfile) {
    struct Case {
        int segments;
        int resolution;
    };
    for (Case c : {Case{1, 1}, Case{3, 8}, Case{30, 16}}) {
        SCOPED_TRACE(testing::Message() << c.segments << " segments at " << c.resolution);
        TrackMeshProfile road = Road();
        TrackMeshGeometry g = TrackMeshGeometry::Build(StraightPoints(c.segments), {}, road, Plain(c.resolution));
        // Consecutive segments share the row between them, hence one more row than steps: 3
        // segments at 8 have 25.
        size_t rings = static_cast<size_t>(c.segments * c.resolution + 1);
        size_t edges = road.Edges().size();
        // A closed outline lists its first point again at the end, and the cap uses that point
        // once.
        size_t capPoints = road.Points().size() - 1, capTriangles = road.CapTriangles().size() / 3;
        // Each edge has two vertices of its own on every row, which allows a different normal on
        // either side of a corner. With 25 rows and 8 edges that is 400, plus 8 for the cap at
        // each end, 416 in all.
        EXPECT_EQ(g.vertices.size(), rings * 2 * edges + 2 * capPoints);
        // Each edge makes two triangles between neighbouring rows: 24 * 2 * 8 = 384, and 6 more
        // for each cap give 396.
        EXPECT_EQ(g.triangles.size() / 3, (rings - 1) * 2 * edges + 2 * capTriangles);
        EXPECT_EQ(g.surfaceTriangles.size() / 3, (rings - 1) * 2 * 3);
        EXPECT_EQ(g.normals.size(), g.vertices.size());
        EXPECT_EQ(g.uv.size(), g.vertices.size());
        EXPECT_EQ(g.colors.size(), g.vertices.size());
        EXPECT_TRUE(g.openings.empty());
    }
}

TEST(TrackMeshGeometry, TheRoadIsCentredOnTheCurveAtEverySampleAndLevelAcross) {
    Track track = StoredTrack(ClimbingSCurve(), {true, true, true});
    const int resolution = 6;
    TrackMeshGeometry g = TrackMeshGeometry::Build(ClimbingSCurve(), {true, true, true}, Strip(), Plain(resolution));
    ASSERT_EQ(g.vertices.size(), 2u * (3 * resolution + 1));
    // The last row is left out here and compared with the final anchor after the loop.
    for (int row = 0; row < 3 * resolution; ++row) {
        SCOPED_TRACE(row);
        // The strip lists its right point first, so even indices are the right edge and odd ones
        // the left.
        const Vector3& left = g.vertices[2 * row + 1];
        const Vector3& right = g.vertices[2 * row];
        Vector3 curve = track.EvaluateTime(static_cast<float>(row) / resolution);
        EXPECT_LT(glm::distance((left + right) * 0.5f, curve), 1e-4f);
        // The width is measured across the road, so it stays 2 on slopes and in bends too.
        EXPECT_NEAR(glm::distance(left, right), 2, 1e-4f);
        EXPECT_NEAR(left.y, right.y, 1e-5f);  // no banking
    }
    EXPECT_LT(glm::distance((g.vertices.back() + g.vertices[g.vertices.size() - 2]) * 0.5f, track[9]), 1e-4f);
}

TEST(TrackMeshGeometry, NormalsFaceUpOnAFlatTrackAndNeverFlipOnAClimbingSCurve) {
    std::vector<Vector3> flat = ClimbingSCurve();
    // Without heights the bends remain, so this part shows that turning alone doesn't tilt the
    // road.
    for (Vector3& p : flat) p.y = 0;
    TrackMeshGeometry level = TrackMeshGeometry::Build(flat, {}, Strip(), Plain(16));
    for (const Vector3& n : level.normals) EXPECT_NEAR(n.y, 1, 1e-5f);

    TrackMeshGeometry climbing = TrackMeshGeometry::Build(ClimbingSCurve(), {}, Strip(), Plain(16));
    for (size_t row = 0; row < climbing.normals.size() / 2; ++row) {
        const Vector3& n = climbing.normals[2 * row];
        EXPECT_NEAR(glm::length(n), 1, 1e-5f);
        // Above 0.5 means a tilt of less than 60 degrees. The dot product of more than 0.97 below
        // allows about 14 degrees from one row to the next, where a flipped frame would give a
        // negative value.
        EXPECT_GT(n.y, 0.5f) << "row " << row;
        if (row > 0) { EXPECT_GT(glm::dot(n, climbing.normals[2 * row - 2]), 0.97f) << "row " << row; }
    }
}

TEST(TrackMeshGeometry, EveryTriangleIsWoundToFaceItsNormals) {
    // The open middle segment adds road ends inside the track, so the caps on both sides of a gap
    // are checked along with the swept faces.
    TrackMeshGeometry g = TrackMeshGeometry::Build(ClimbingSCurve(), {true, false, true}, Road(), Plain(8));
    ASSERT_FALSE(g.triangles.empty());
    for (size_t t = 0; t < g.triangles.size() / 3; ++t) {
        Vector3 face = FaceNormal(g, t);
        for (int corner = 0; corner < 3; ++corner)
            EXPECT_GT(glm::dot(face, g.normals[g.triangles[3 * t + corner]]), 0) << "triangle " << t;
    }
}

TEST(TrackMeshGeometry, DisabledSegmentsAreLeftOpenWithABoxBelowEachRunOfThem) {
    struct Case {
        std::vector<bool> flags;
        std::vector<std::pair<int, int>> openings;  // first segment, count
    };
    const Case cases[] = {
        {{true, false, true}, {{1, 1}}},
        {{false, true}, {{0, 1}}},
        {{true, false, false, true, false}, {{1, 2}, {4, 1}}},
        {{false, false}, {{0, 2}}},
        {{true, true}, {}},
    };
    const float length = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags.size() << " segments, first flag " << c.flags[0]);
        TrackMeshGeometry g = TrackMeshGeometry::Build(StraightPoints(static_cast<int>(c.flags.size()), length),
                                                       c.flags, Road(), Plain(8));
        // No vertex may lie strictly within a disabled segment. The tolerance lets through the end
        // rows of its neighbours, which sit exactly on the boundary.
        for (size_t i = 0; i < c.flags.size(); ++i) {
            if (c.flags[i]) continue;
            float start = length * static_cast<float>(i), end = start + length;
            for (const Vector3& v : g.vertices) EXPECT_FALSE(v.z > start + 1e-4f && v.z < end - 1e-4f) << v.z;
        }
        ASSERT_EQ(g.openings.size(), c.openings.size());
        for (size_t k = 0; k < c.openings.size(); ++k) {
            const TrackOpening& box = g.openings[k];
            EXPECT_EQ(box.firstSegment, c.openings[k].first);
            EXPECT_EQ(box.segmentCount, c.openings[k].second);
            // For the opening of segments 1 and 2 this gives a start of 4, an end of 12 and a
            // middle of 8.
            float start = length * static_cast<float>(box.firstSegment);
            float end = start + length * static_cast<float>(box.segmentCount);
            float middle = (start + end) / 2;
            EXPECT_TRUE(Inside(box, {0, -1, middle}));
            EXPECT_TRUE(Inside(box, {0.99f, -0.6f, start + 0.01f}));  // the whole opening, across and along
            EXPECT_TRUE(Inside(box, {-0.99f, -5.4f, end - 0.01f}));   // and down
            EXPECT_FALSE(Inside(box, {0, -0.4f, middle}));            // a jump across stays clear of it
            EXPECT_FALSE(Inside(box, {0, -1, start - 0.1f}));         // nor does it reach under the road
        }
    }
}

TEST(TrackMeshGeometry, AnOpeningOnADiagonalGetsABoxTurnedToIt) {
    std::vector<Vector3> points;
    // The anchors are at (0, 0), (3, 3), (6, 6) and (9, 9) in x and z, so the opening runs from 3
    // to 6 on both axes. Its length is 3 times the root of 2, about 4.24.
    for (int i = 0; i <= 9; ++i) points.emplace_back(static_cast<float>(i), 0, static_cast<float>(i));
    TrackMeshGeometry g = TrackMeshGeometry::Build(points, {true, false, true}, Strip(), Plain(4));
    ASSERT_EQ(g.openings.size(), 1u);
    const TrackOpening& box = g.openings[0];
    EXPECT_NEAR(box.size.x, 2, 1e-4f);  // the road's width, not the diagonal's spread
    EXPECT_NEAR(box.size.z, 3 * std::sqrt(2.0f), 1e-4f);
    EXPECT_TRUE(Inside(box, {4.5f, -1, 4.5f}));
    EXPECT_FALSE(Inside(box, {2.5f, -1, 2.5f}));  // under the road before it
}

TEST(TrackMeshGeometry, TheOpeningsTopFollowsItsLowestPoint) {
    std::vector<Vector3> points = StraightPoints(3);
    // Only points 3 to 6 are raised, so the open segment starts at 0 and ends at 3. Its lowest
    // point is therefore its start, not its middle.
    for (int i = 3; i <= 6; ++i) points[static_cast<size_t>(i)].y = static_cast<float>(i - 3);  // climbs 0 to 3
    TrackMeshSettings settings = Plain(4);
    settings.gapClearance = 0.25f;
    settings.gapDepth = 2;
    TrackMeshGeometry g = TrackMeshGeometry::Build(points, {true, false, true}, Strip(), settings);
    ASSERT_EQ(g.openings.size(), 1u);
    // The top is the lowest height less the clearance: 0 - 0.25. With a depth of 2 the box ends at
    // -2.25. Centre plus half the size is the top only because the box stays upright on the climb.
    EXPECT_NEAR(g.openings[0].centre.y + g.openings[0].size.y / 2, -0.25f, 1e-5f);
    EXPECT_NEAR(g.openings[0].size.y, 2, 1e-5f);
}

TEST(TrackMeshGeometry, VRunsInMetresAlongTheTrackAndStripesHaveHardEdges) {
    // Rows are 0.8 apart, so the first stripe end at 1.5 falls between the rows at 0.8 and 1.6. A
    // hard edge there needs rows of its own, beyond the samples.
    TrackMeshSettings settings = Plain(5);
    settings.color = {1, 0, 0, 1};
    settings.stripeColor = {0, 0, 1, 1};
    settings.stripeLength = 1.5f;
    // Straight along z, so v is z; segment 1 is a gap, and v goes on across it.
    TrackMeshGeometry g = TrackMeshGeometry::Build(StraightPoints(3), {true, false, true}, Road(), settings);
    for (size_t i = 0; i < g.vertices.size(); ++i) {
        // On a straight, level road only the caps have normals along z, so this singles them out.
        if (g.normals[i].z != 0) continue;  // a cap
        EXPECT_NEAR(g.uv[i].y, g.vertices[i].z, 1e-4f);
    }
    int stripes[2] = {0, 0};
    for (size_t t = 0; t < g.triangles.size() / 3; ++t) {
        const uint32_t* corner = &g.triangles[3 * t];
        if (g.normals[corner[0]].z != 0) continue;  // a cap takes the colour of the stripe it ends
        // The centroid picks the stripe, as corners may lie right on an edge. A middle of 1.7
        // gives floor(1.13) = 1, odd, so the stripe colour; 3.4 gives 2, so the base colour.
        float middle = (g.vertices[corner[0]].z + g.vertices[corner[1]].z + g.vertices[corner[2]].z) / 3;
        float stripe = std::floor(middle / 1.5f);
        bool odd = static_cast<int>(stripe) % 2 != 0;
        for (int k = 0; k < 3; ++k) {
            // Each triangle lies within one stripe and has its colour: the edge is where the stripe ends.
            EXPECT_GE(g.vertices[corner[k]].z, stripe * 1.5f - 1e-4f) << "at z " << middle;
            EXPECT_LE(g.vertices[corner[k]].z, (stripe + 1) * 1.5f + 1e-4f) << "at z " << middle;
            EXPECT_EQ(g.colors[corner[k]], odd ? settings.stripeColor : settings.color) << "at z " << middle;
        }
        ++stripes[odd];
    }
    // Both colours must occur, or the loop could have passed on a road without stripes.
    EXPECT_GT(stripes[0], 0);
    EXPECT_GT(stripes[1], 0);
}

TEST(TrackMeshGeometry, MissingFlagsCountAsEnabledAndAShortPointListBuildsNothing) {
    TrackMeshGeometry unflagged = TrackMeshGeometry::Build(StraightPoints(3), {}, Strip(), Plain(4));
    TrackMeshGeometry shortFlags = TrackMeshGeometry::Build(StraightPoints(3), {true}, Strip(), Plain(4));
    EXPECT_EQ(unflagged.vertices.size(), 2u * 13);
    EXPECT_EQ(shortFlags.vertices, unflagged.vertices);
    // One segment needs four points, so each of these lists is too short for any road. The result
    // is empty rather than an error.
    for (size_t n : {0, 1, 3}) {
        std::vector<Vector3> points = StraightPoints(1);
        points.resize(n);
        TrackMeshGeometry none = TrackMeshGeometry::Build(points, {true}, Road(), Plain(4));
        EXPECT_TRUE(none.vertices.empty());
        EXPECT_TRUE(none.triangles.empty());
    }
}

TEST(TrackMeshGeometry, ASegmentWithAPointThatIsNotFiniteIsLeftOut) {
    std::vector<Vector3> points = StraightPoints(3);
    // Points 4 and 5 are the two controls of segment 1. Its anchors, 3 and 6, stay finite, so
    // segments 0 and 2 can still be built.
    points[4].x = std::nanf("");
    points[5].y = std::numeric_limits<float>::infinity();
    TrackMeshSettings settings = Plain(4);
    // Stripes are placed by distance along the track, which runs through the broken segment, so
    // they would carry a NaN into the road after it if it were counted.
    settings.stripeLength = 1;
    TrackMeshGeometry g = TrackMeshGeometry::Build(points, {true, false, true}, Strip(), settings);
    // Although segment 1 is flagged as open, it gets no box, since none can be worked out from
    // points that are not finite.
    EXPECT_TRUE(g.openings.empty());
    ASSERT_FALSE(g.vertices.empty());
    for (const Vector3& v : g.vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_FALSE(v.z > 4 + 1e-4f && v.z < 8 - 1e-4f);
    }
}

TEST(TrackMeshGeometry, ControlPointsOnTheirAnchorsStillGiveAFrame) {
    // Zero velocity at both ends of every segment: the frame comes from the neighbouring samples.
    std::vector<Vector3> points{{0, 0, 0}, {0, 0, 0}, {4, 0, 4}, {4, 0, 4}, {4, 0, 4}, {8, 0, 4}, {8, 0, 4}};
    TrackMeshGeometry g = TrackMeshGeometry::Build(points, {}, Strip(), Plain(8));
    ASSERT_FALSE(g.normals.empty());
    // Normalising a zero velocity would give NaN, which fails this comparison. The turn from the
    // diagonal to +x at the shared anchor must not tip the frame either.
    for (const Vector3& n : g.normals) EXPECT_NEAR(n.y, 1, 1e-5f);
    for (const Vector3& v : g.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
}
