/*
 * Checks how transforms combine along a parent chain, how their cached world values keep up with
 * changes, and the rotation, normalising and random-range conventions. The fixture gives each test
 * a moved, turned and scaled parent and a child that is not yet attached, so a test chooses how to
 * attach it. Expected poses are either worked out by hand from that parent or recomputed from the
 * local values alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "tests/support/TestWorld.h"

using namespace Engine;
using namespace EngineTest;

namespace {

// Compares each axis on its own with an absolute tolerance. Matrix columns passed in lose their
// fourth component on conversion.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Transforms : ::testing::Test {
    World world{TestSupport::QuietWorld()};
    Transform& parent = world.CreateObject("parent").transform();
    Transform& child = world.CreateObject("child").transform();
    // Under this parent a local +z step becomes a world +x step of twice the length, so a mistake
    // in offset, turn or scale shows up as a different number.
    void SetUp() override {
        parent.SetPosition({10, 0, 0});
        parent.SetRotation(Math::Euler(0, 90, 0));
        parent.SetLocalScale({2, 2, 2});
    }
};

}  // namespace

TEST_F(Transforms, WorldPoseFollowsTheParentChain) {
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});  // one unit forward in parent space: +x after 90° about y, times 2
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    ExpectNear(Vector3(child.LocalToWorldMatrix() * Vector4(0, 0, 0, 1)), {12, 0, 0});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    child.SetPosition({10, 0, 4});
    // Keeping the world pose means new local values: the world offset (0, 0, 4) becomes (-2, 0, 0)
    // once the turn and the scale of 2 are undone, and the local scale becomes 0.5.
    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {10, 0, 4});
    ExpectNear(child.LossyScale(), {1, 1, 1});
    child.SetParent(nullptr, true);
    ExpectNear(child.Position(), {10, 0, 4});

    child.SetLocalPosition({0, 1, 0});
    // Here the local values are kept and the world pose moves instead: the local height 1 is
    // doubled by the parent's scale, giving y = 2 at the parent's x = 10.
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {0, 1, 0});
    ExpectNear(child.Position(), {10, 2, 0});
}

// World values are cached: every change above a transform, made by any route, must reach it.
TEST_F(Transforms, CachedWorldValuesFollowEveryChangeAboveAndEqualAFreshComputation) {
    // The grandchild is the one being watched. The sibling hangs under the same parent and later
    // takes over the child, which makes the chain one level longer.
    Transform& grandchild = world.CreateObject("grandchild").transform();
    Transform& sibling = world.CreateObject("sibling").transform();
    child.SetParent(&parent, false);
    grandchild.SetParent(&child, false);
    sibling.SetParent(&parent, false);
    child.SetLocalPosition({0, 1, 0});
    grandchild.SetLocalPosition({0, 0, 3});
    // Uses no world value, so a stale cache cannot leak into the expected result. Ancestors
    // multiply from the left, as the nearest parent applies right after the local matrix.
    auto fresh = [&](const Transform& t) {  // the chain of local matrices, multiplied now
        Matrix4 m = t.LocalMatrix();
        for (const Transform* p = t.Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
        return m;
    };
    // The steps run in order and build on each other: the child is detached, then put under the
    // sibling, and only from then on do the sibling's changes reach the grandchild.
    const std::vector<std::function<void()>> changes = {
        [&] {
            parent.SetLocalPosition({-4, 2, 1});
        },
        [&] {
            parent.Rotate({0, 30, 0});
        },
        [&] {
            parent.SetLocalScale({1, 3, 1});
        },
        [&] {
            child.SetEulerAngles({10, 0, 0});
        },
        [&] { child.SetParent(nullptr, true); },
        [&] { child.SetParent(&sibling, false); },
        [&] {
            sibling.Translate({0, 5, 0}, true);
        },
        [&] {  // a move keeps the rotations cached; a turn right after it must still reach them
            sibling.SetLocalPosition({2, 0, 0});
            sibling.Rotate({0, 0, 40});
        },
    };
    // Rotations are chained separately because the matrices also carry scale, which is uneven once
    // the parent is set to (1, 3, 1).
    auto freshRotation = [&](const Transform& t) {
        Quaternion q = t.LocalRotation();
        for (const Transform* p = t.Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
        return q;
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(grandchild.Position(), Vector3(grandchild.LocalToWorldMatrix()[3]));  // read: cache filled
        EXPECT_LT(Math::Angle(grandchild.Rotation(), freshRotation(grandchild)), 0.01f);
        // Taken after the reads above, so the difference checked below comes from the change and
        // not from filling the caches.
        uint64_t before = grandchild.PoseVersion();
        changes[i]();
        EXPECT_NE(grandchild.PoseVersion(), before);
        Matrix4 expected = fresh(grandchild);
        // Before any read refreshes the caches: through the stale transforms' local values.
        ExpectNear(grandchild.PositionThroughLocals(), Vector3(expected[3]));
        // The first three columns hold the turned and scaled axes and the last the position, so
        // this covers the whole pose.
        for (int column = 0; column < 4; ++column)
            ExpectNear(grandchild.LocalToWorldMatrix()[column], expected[column]);
        ExpectNear(grandchild.Position(), Vector3(expected[3]));
        ExpectNear(grandchild.PositionThroughLocals(), Vector3(expected[3]));
        ExpectNear(grandchild.InverseTransformPoint(grandchild.Position()), Vector3(0));
        EXPECT_LT(Math::Angle(grandchild.Rotation(), freshRotation(grandchild)), 0.01f);
    }
    // Invalidation must run downwards only.
    uint64_t untouched = parent.PoseVersion();
    grandchild.SetLocalPosition({1, 1, 1});  // a change below leaves the parents be
    EXPECT_EQ(parent.PoseVersion(), untouched);
}

TEST_F(Transforms, ChildrenKeepTheirOrderAndAreFoundByNameOrPath) {
    Transform& a = world.CreateObject("a", &parent).transform();
    Transform& b = world.CreateObject("b", &parent).transform();
    world.CreateObject("leaf", &b);
    EXPECT_EQ(parent.ChildCount(), 2);
    EXPECT_EQ(&parent.GetChild(0), &a);
    EXPECT_EQ(&parent.GetChild(1), &b);
    EXPECT_THROW(parent.GetChild(2), IndexError);
    EXPECT_THROW(parent.GetChild(-1), IndexError);
    // Moves a from place 0 to 1, so b slides to the front.
    a.SetSiblingIndex(1);
    EXPECT_EQ(&parent.GetChild(0), &b);
    EXPECT_EQ(parent.Find("b"), &b);
    EXPECT_EQ(parent.Find("b/leaf")->gameObject().Name(), "leaf");
    EXPECT_EQ(parent.Find("leaf"), nullptr);  // direct children only without a path
    // b is already a child of parent, so this would close a loop and walks up the chain would
    // never end.
    EXPECT_THROW(parent.SetParent(&b), InvalidOperationError);
}

TEST(MathConventions, EulerRotatesZThenXThenYAboutWorldAxes) {
    // +90 about y turns forward into right (left-handed, +z forward).
    ExpectNear(Math::Euler(0, 90, 0) * Math::kForward, Math::kRight);
    // +90 about x turns forward into down.
    ExpectNear(Math::Euler(90, 0, 0) * Math::kForward, -Math::kUp);
    // z first, then x, then y: the up vector after (90, 90, 0) goes z-rotation-free to +z, then +x.
    Quaternion q = Math::Euler(90, 90, 0);
    ExpectNear(q * Math::kUp, Math::AngleAxis(90, Math::kUp) * (Math::AngleAxis(90, Math::kRight) * Math::kUp));
    struct Case {
        Vector3 euler;
    };
    for (Case c : {Case{{10, 20, 30}}, Case{{80, 200, 350}}, Case{{0, 0, 0}}, Case{{300, 45, 10}}}) {
        // Compares rotations rather than angles, since one rotation has several Euler triples:
        // 300° about x may come back as -60°.
        Vector3 back = Math::EulerAngles(Math::Euler(c.euler));
        EXPECT_NEAR(Math::Angle(Math::Euler(back), Math::Euler(c.euler)), 0, 1e-2) << c.euler.x << "," << c.euler.y;
    }
}

TEST(MathConventions, LookRotationAndNormalize) {
    Quaternion q = Math::LookRotation({1, 0, 0}, Math::kUp);
    ExpectNear(q * Math::kForward, {1, 0, 0});
    ExpectNear(q * Math::kUp, {0, 1, 0});
    Quaternion up = Math::LookRotation({0, 1, 0}, Math::kUp);  // forward parallel to up still works
    ExpectNear(up * Math::kForward, {0, 1, 0});
    // A zero vector has no direction to look in; the result is the identity rather than NaNs.
    EXPECT_EQ(Math::LookRotation({0, 0, 0}), Math::Identity());
    // A length of 1e-5 still counts as zero and 2e-5 does not, so the cutoff lies between them.
    // Code that normalises tiny vectors gets an exact zero back, not a unit vector.
    EXPECT_EQ(Math::Normalize(Vector3(1e-5f, 0, 0)), Vector3(0));
    ExpectNear(Math::Normalize(Vector3(2e-5f, 0, 0)), {1, 0, 0});
}

TEST(RandomSource, RangesAreInclusiveOrExclusiveAsDocumentedAndSeeded) {
    // Both start from the same seed, but b is left undrawn until the last check.
    Random a(7), b(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        float f = a.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // The int range leaves out its upper end, so only 0, 1 and 2 may come, while the float
        // range above may reach both ends.
        int n = a.Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        sawLow |= n == 0;
        float v = a.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // Shows that the lower end is really drawn. The fixed seed makes the outcome the same on each
    // run.
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(a.Range(5, 5), 5);
    // b and c both make their first draw here, so equal seeds must give equal values, however much
    // a has drawn in between.
    Random c(7);
    EXPECT_EQ(b.Range(0.0f, 100.0f), c.Range(0.0f, 100.0f));
}
