// A canvas keeps its last layout while nothing it reads changed. After every kind of change the
// kept (or redone) layout must be what a full layout gives: the same graphics in the same order
// with the same matrices and rectangles, the same element positions and the same raycast hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "UiTestWorld.h"
#include "engine/render/Camera.h"

using namespace Engine;
using namespace UiTest;

namespace {

// One interface for the cases to change: two canvases, nested elements, a group without a
// RectTransform, an inactive branch, an element fitted to the safe area and one outside both
// canvases. Members are built in declaration order and later ones use earlier ones, so ui has to
// come first and a parent before its children. The references go stale once a case destroys what
// they refer to.
struct Interface {
    explicit Interface(UiWorld& w)
        : ui(w),
          canvas(w.MakeCanvas()),
          panel(w.MakeImage(canvas, "Panel", {{0.1f, 0.1f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {0, 20}, {-10, 0}})),
          button(w.MakeButton(panel, "Button", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 120}})),
          label(MakeText(button.gameObject(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})),
          icon(w.MakeImage(panel, "Icon", {{0, 1}, {0, 1}, {0, 1}, {30, -30}, {80, 80}})),
          group(w.world.CreateObject("Group", &canvas.transform())),
          badge(w.MakeImage(group.transform(), "Badge", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 60}})),
          hidden(w.MakeImage(canvas, "Hidden", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})),
          hiddenLabel(MakeText(hidden.gameObject(), "HiddenLabel", {})),
          safe(w.MakeElement(canvas, "Safe", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})),
          corner(w.MakeImage(safe, "Corner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}})),
          bareCanvas(w.world.CreateObject("Bare canvas").AddComponent<Canvas>()),
          onBare(w.MakeImage(bareCanvas, "OnBare", {{0, 0}, {1, 1}, {0, 0}, {10, 10}, {-20, -20}})),
          outside(w.MakeImage(w.world.CreateObject("Elsewhere").AddComponent<RectTransform>(), "Outside",
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}})) {
        safe.fitSafeArea = true;
        // On the default 1080 x 1920 screen this leaves 60 pixels free at the bottom and 1920 -
        // (60 + 1780) = 80 at the top. It is set before the first layout, so safe and corner start
        // out fitted to it.
        ui.ui.SetSafeArea({0, 60, 1080, 1780});
        hidden.gameObject().SetActive(false);
    }

    // Runs inside the initializer list while later members are still unbound, so it may rely on ui
    // and nothing declared below it.
    Text& MakeText(GameObject& parent, const char* name, const Placement& p) {
        return ui.MakeElement(parent.transform(), name, p).gameObject().AddComponent<Text>();
    }

    UiWorld& ui;
    Canvas& canvas;
    // At scale 1 on 1080 x 1920 the anchors span 864 x 960, and the size of {-10, 0} on top makes
    // it 854 x 960.
    Image& panel;
    Button& button;
    Text& label;
    Image& icon;
    GameObject& group;
    Image& badge;
    Image& hidden;
    Text& hiddenLabel;
    RectTransform& safe;
    Image& corner;
    Canvas& bareCanvas;  // without a RectTransform: an empty rectangle
    Image& onBare;
    // Its parent has a RectTransform but no canvas above it, so it belongs to no canvas until a
    // case moves it in.
    Image& outside;
};

// Objects by name and type, so that the layouts of two worlds compare.
std::string NameOf(const Component* c) { return c ? c->gameObject().Name() + "/" + c->TypeName() : "none"; }

// One entry of a canvas's list. The defaulted comparison goes member by member and adds no
// tolerance of its own.
struct Listed {
    std::string graphic;
    Matrix4 localToWorld;
    Rect rect;
    bool operator==(const Listed&) const = default;
};
// Where an element was put, in both forms: the transform's position and the anchored one. Here
// rect is the name from NameOf, not a rectangle.
struct Placed {
    std::string rect;
    Vector3 localPosition;
    Vector2 anchoredPosition;
    bool operator==(const Placed&) const = default;
};
// Vectors compare in order, so two layouts with the same graphics listed in a different sequence
// are unequal.
struct Layout {
    std::vector<Listed> graphics;
    std::vector<Placed> elements;
    std::vector<std::string> hits;  // on a grid over the screen
    bool operator==(const Layout&) const = default;
};

// Records the state as it stands and asks for no layout, so callers run UpdateLayout first when
// they want changes included. It also hit-tests, which is why calling it early is enough to warm
// an interface up.
Layout Take(UiWorld& w) {
    Layout layout;
    for (const Canvas* canvas : w.ui.Canvases())
        for (const LaidOutGraphic& g : canvas->Graphics())
            layout.graphics.push_back({NameOf(g.graphic), g.localToWorld, g.rect});
    for (const RectTransform* rect : w.world.FindObjectsOfType<RectTransform>())
        layout.elements.push_back({NameOf(rect), rect->transform().LocalPosition(), rect->AnchoredPosition()});
    const Screen& screen = w.screen;
    // Probes the centres of 16 x 24 cells, 384 points in all. On a 1080 x 1920 screen the first is
    // at (33.75, 40), so no point lies on the screen's edge.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 16; ++x)
            layout.hits.push_back(
                NameOf(w.ui.Raycast({(x + 0.5f) * screen.Width() / 16, (y + 0.5f) * screen.Height() / 24})));
    return layout;
}

}  // namespace

// Each case changes a fresh interface, takes the layout the ordinary passes leave behind, then
// forces a full layout of the same world and compares the two. A new kind of input to the layout
// needs a case here.
TEST(KeptLayout, IsWhatAFullLayoutGivesAfterEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(Interface&)> change;
        // False makes no claim: the test does not demand that such a change causes a full layout.
        bool keeps = false;  // the canvas keeps its rectangles and list without a full layout
    };
    const Case cases[] = {
        {"nothing", [](Interface&) {}, true},
        {"a text's words and a colour",
         [](Interface& i) {
             i.label.text = "other words";
             i.panel.color = {1, 0, 0, 0.5f};
         },
         true},
        {"an element's local position",
         [](Interface& i) {
             i.button.transform().SetLocalPosition({12, 34, 0});
         },
         true},
        {"an anchored position",
         [](Interface& i) {
             i.icon.rectTransform()->SetAnchoredPosition({50, -70});
         },
         true},
        {"a parent turned",
         [](Interface& i) {
             i.panel.transform().SetLocalEulerAngles({0, 0, 30});
         },
         true},
        {"a parent scaled",
         [](Interface& i) {
             i.panel.transform().SetLocalScale({0.5f, 2, 1});
         },
         true},
        {"anchors",
         [](Interface& i) {
             // The panel's anchors now span 0.9 of the width and 0.7 of the height, so on 1080 x
             // 1920 it grows from 854 x 960 to 962 x 1344 and what is anchored inside it has to
             // follow.
             i.panel.rectTransform()->anchorMax = {1, 0.8f};
         }},
        {"a lower anchor",
         [](Interface& i) {
             i.panel.rectTransform()->anchorMin = {0, 0.3f};
         }},
        {"a pivot",
         [](Interface& i) {
             i.button.GetComponent<RectTransform>()->pivot = {0, 1};
         }},
        {"a size",
         [](Interface& i) {
             i.button.GetComponent<RectTransform>()->sizeDelta = {500, 200};
         }},
        {"fitting the safe area stopped", [](Interface& i) { i.safe.fitSafeArea = false; }},
        {"a new safe area",
         [](Interface& i) {
             i.ui.ui.SetSafeArea({40, 0, 1000, 1900});
         }},
        {"the safe area cleared", [](Interface& i) { i.ui.ui.ClearSafeArea(); }},
        {"the screen resized", [](Interface& i) { i.ui.Resize(1440, 1800); }},
        {"a constant pixel size",
         [](Interface& i) {
             i.canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
             i.canvas.scaleFactor = 2;
         }},
        {"a reference resolution",
         [](Interface& i) {
             // Both axes give the same fit, 1080 / 720 = 1920 / 1280 = 1.5, so the canvas shrinks
             // to 720 x 1280 units whichever side is matched.
             i.canvas.referenceResolution = {720, 1280};
         }},
        {"matching the height", [](Interface& i) { i.canvas.matchWidthOrHeight = 1; }},
        {"a RectTransform added to a canvas",
         [](Interface& i) { i.bareCanvas.gameObject().AddComponent<RectTransform>(); }},
        {"a canvas's RectTransform destroyed",
         [](Interface& i) { i.ui.world.Destroy(*i.canvas.GetComponent<RectTransform>()); }},
        {"a canvas copied", [](Interface& i) { i.ui.world.Instantiate(i.canvas.gameObject()); }},
        {"a sorting order", [](Interface& i) { i.bareCanvas.sortingOrder = -1; }},
        {"the canvas's pivot",
         [](Interface& i) {
             i.canvas.GetComponent<RectTransform>()->pivot = {0, 0};
         }},
        {"an element deactivated", [](Interface& i) { i.panel.gameObject().SetActive(false); }},
        {"an element activated", [](Interface& i) { i.hidden.gameObject().SetActive(true); }},
        {"a bare group deactivated", [](Interface& i) { i.group.SetActive(false); }},
        {"a graphic disabled", [](Interface& i) { i.icon.SetEnabled(false); }},
        {"a text disabled", [](Interface& i) { i.label.SetEnabled(false); }},
        {"a graphic added", [](Interface& i) { i.button.gameObject().AddComponent<Text>(); }},
        {"a graphic added to a bare object", [](Interface& i) { i.group.AddComponent<Image>(); }},
        {"a RectTransform added to a bare object", [](Interface& i) { i.group.AddComponent<RectTransform>(); }},
        {"a graphic destroyed", [](Interface& i) { i.ui.world.Destroy(i.icon); }},
        {"a RectTransform destroyed",
         [](Interface& i) { i.ui.world.Destroy(*i.button.GetComponent<RectTransform>()); }},
        {"an element destroyed", [](Interface& i) { i.ui.world.Destroy(i.button.gameObject()); }},
        {"an element created",
         [](Interface& i) {
             i.ui.MakeImage(i.panel, "New", {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 40}});
         }},
        {"a copy made", [](Interface& i) { i.ui.world.Instantiate(i.panel.gameObject(), &i.canvas.transform()); }},
        {"a child moved to another parent", [](Interface& i) { i.badge.transform().SetParent(&i.panel.transform()); }},
        {"an element moved in from outside",
         [](Interface& i) { i.outside.transform().SetParent(&i.canvas.transform(), false); }},
        {"an element moved out", [](Interface& i) { i.button.transform().SetParent(nullptr); }},
        {"the sibling order", [](Interface& i) { i.panel.transform().SetSiblingIndex(4); }},
        {"a child's sibling order", [](Interface& i) { i.icon.transform().SetSiblingIndex(0); }},
        {"below an inactive element",
         [](Interface& i) {
             // The label's parent is inactive, so the edit touches nothing that is drawn and must
             // not cost a full layout.
             i.hiddenLabel.transform().SetLocalPosition({3, 4, 0});
         },
         true},
        {"objects elsewhere regrouped and switched off and on",
         [](Interface& i) {
             // None of these objects is under a canvas. Creating, parenting and toggling them must
             // leave the kept layouts in use.
             GameObject& other = i.ui.world.CreateObject("Other");
             i.ui.world.CreateObject("Loose").transform().SetParent(&other.transform());
             other.SetActive(false);
             other.SetActive(true);
         },
         true},
        {"the sibling order, after a pass that saw an edit elsewhere",
         [](Interface& i) {
             i.ui.world.CreateObject("Loose").transform().SetParent(&i.ui.world.CreateObject("Other").transform());
             // This pass takes in the unrelated edit first. The sibling change after it must still
             // be noticed as a new one, not taken for something already seen.
             i.ui.ui.UpdateLayout();
             i.panel.transform().SetSiblingIndex(4);
         }},
        {"an element moved out and back to its place",
         [](Interface& i) {
             // Afterwards the icon has the same parent as before, so comparing parents before and
             // after would show no difference.
             i.icon.transform().SetParent(nullptr, false);
             i.icon.transform().SetParent(&i.panel.transform(), false);
         }},
        {"the canvas moved by hand",
         [](Interface& i) {
             i.canvas.transform().SetLocalPosition({1, 2, 3});
         }},
    };
    // One run of a case: the layout kept (or redone) after the change, and the full one. With
    // `warm`, the interface also hit-tests before the change, so that anything it keeps for hit
    // tests is there to go stale.
    struct Run {
        // The same world taken twice: after the ordinary passes, and again after a forced full
        // layout.
        Layout kept, full;
        bool laidOutInFull;
    };
    // Builds a new world for each run, so that nothing one case destroys, moves or resizes reaches
    // the next.
    auto run = [](const Case& c, bool warm) {
        UiWorld w;
        Interface i(w);
        w.world.Tick(2);  // laid out and recorded
        if (warm) Take(w);
        // The counts only serve as a baseline, summed because a change may concern either canvas.
        // Canvases that a case adds, such as a copy, are not counted. No case destroys these two
        // Canvas components, so both can be asked again later.
        long long layouts = i.canvas.FullLayouts() + i.bareCanvas.FullLayouts();
        c.change(i);
        w.world.Tick();  // laid out at its start; destruction is carried out at its end
        // Needed after the tick as well: what a case destroys is gone only at the tick's end,
        // after that tick's layout, and the kept layout has to be taken without it.
        w.ui.UpdateLayout();
        Run result;
        result.kept = Take(w);
        // Read before the forced layout below, which would raise the count in every case.
        result.laidOutInFull = i.canvas.FullLayouts() + i.bareCanvas.FullLayouts() != layouts;
        w.ui.MarkLayoutChanged();
        w.ui.UpdateLayout();
        // For a change that kept the layout, only the forced pass can have raised the count.
        // Without that pass the comparison would set the kept layout against itself.
        EXPECT_GT(i.canvas.FullLayouts() + i.bareCanvas.FullLayouts(), layouts);
        result.full = Take(w);
        return result;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both runs are needed: the warm one can expose stale hit-test data, the cold one has none
        // from before the change.
        Run warm = run(c, true), cold = run(c, false);
        EXPECT_TRUE(warm.kept == warm.full);
        EXPECT_TRUE(cold.kept == cold.full);
        // The runs come from two different worlds, which works because Layout holds names and
        // values, not pointers.
        EXPECT_TRUE(warm.kept == cold.kept);
        if (c.keeps) { EXPECT_FALSE(warm.laidOutInFull); }
    }
}

// Nothing ticks between the changes and the second pass, so a layout that looked for changes once
// per frame would fail here.
TEST(KeptLayout, AChangeBetweenTwoPassesOfOneFrameIsSeen) {
    // The renderer lays out again before it draws: what behaviours changed since step 1 shows.
    UiWorld w;
    Interface i(w);
    w.world.Tick(2);
    // One change of each sort: a size, a position set directly on the transform, and a graphic
    // dropping out of the list.
    i.button.GetComponent<RectTransform>()->sizeDelta = {10, 10};
    i.icon.transform().SetLocalPosition({0, 0, 0});
    i.badge.SetEnabled(false);
    w.ui.UpdateLayout();
    Layout kept = Take(w);
    w.ui.MarkLayoutChanged();
    w.ui.UpdateLayout();
    EXPECT_TRUE(kept == Take(w));
}

TEST(KeptLayout, HitTestsOfACameraCanvasFollowTheCameraBetweenLayouts) {
    // The list is as of the last layout, seen through the camera as it is now: a camera that
    // moved since must be seen, whether or not the interface hit-tested before it moved.
    auto hitsAfterTheCameraMoved = [](bool warm) {
        UiWorld w;
        Camera& camera = w.world.CreateObject("eye").AddComponent<Camera>();
        Canvas& canvas = w.MakeCanvas("camera canvas");
        canvas.renderMode = RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = camera;
        // The two strips form a cross. Before the camera moves, this one covers the middle fifth
        // of the height, which is rows 10 to 13 of the 24 that Take probes; the other covers
        // columns 6 to 9 of 16.
        w.MakeImage(canvas, "Wide", {{0, 0.4f}, {1, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        w.MakeImage(canvas, "Tall", {{0.4f, 0}, {0.6f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        w.world.Tick(2);
        if (warm) Take(w);
        // No tick or UpdateLayout follows, so the canvas stays where the last layout put it while
        // the camera shifts and turns away from it.
        camera.transform().SetLocalPosition({30, -20, 0});
        camera.transform().SetLocalEulerAngles({0, 5, 0});
        return Take(w).hits;
    };
    std::vector<std::string> warm = hitsAfterTheCameraMoved(true), cold = hitsAfterTheCameraMoved(false);
    EXPECT_EQ(warm, cold);
    // Guards against an empty result: if every point missed, the two runs would agree without
    // showing anything.
    EXPECT_NE(std::count(warm.begin(), warm.end(), "none"), static_cast<long>(warm.size()));
}
