#pragma once
// A dotted arc that shows where a thrown body would go: a line through the points of a drag-free
// projectile path (speed and angle above the horizontal, the world's gravity), and a dot at every
// point, each a little more transparent than the one before. The arc lies in the y-z plane of the
// line renderer's space: it rises along y and advances along z.
//
// While `isTrajectoryVisible` is on, the line renderer's enabled state is the preview's on/off
// state: ShowTrajectory and HideTrajectory switch it, and a disabled line hides the dots in the
// next frame. The dots are copies of `dotPrefab` kept in `dotsGO`; the pool only grows, so after
// the first frames drawing the arc creates nothing and allocates nothing.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/SharedVariable.h"
#include "engine/render/LineRenderer.h"

class Trajectory : public Engine::Script<Trajectory> {
public:
    // Segments of the arc: it has resolution + 1 points. At least 1.
    int resolution = 10;
    // Launch speed, units per second.
    float speed = 10;
    // Launch angle above the horizontal, degrees.
    float angle = 30;
    // Taken from this object before the first frame.
    Engine::Handle<Engine::LineRenderer> lineRenderer;
    bool isTrajectoryVisible = false;
    // Dot i serves point i; grown here.
    std::vector<Engine::Handle<Engine::GameObject>> dotsGO;
    // Needs a mesh renderer whose material has a colour.
    Engine::Handle<Engine::GameObject> dotPrefab;

    void ShowTrajectory();
    void HideTrajectory();
    // The launch velocity in world axes: forward is the world's +z, not this object's.
    Engine::Vector3 GetLaunchVelocity() const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("resolution", resolution);
        v.Field("speed", speed);
        v.Field("angle", angle);
        v.Field("lineRenderer", lineRenderer);
        v.Field("isTrajectoryVisible", isTrajectoryVisible);
        v.Field("deltaTransparencyTrajectory", deltaTransparencyTrajectory, Engine::FieldFlag::Required);
        v.Field("maxTransparencyTrajectory", maxTransparencyTrajectory, Engine::FieldFlag::Required);
        v.Field("dotRadiusTrajectory", dotRadiusTrajectory, Engine::FieldFlag::Required);
        v.Field("dotsGO", dotsGO);
        v.Field("dotPrefab", dotPrefab, Engine::FieldFlag::Required);
        v.Handler("ShowTrajectory", &Trajectory::ShowTrajectory);
        v.Handler("HideTrajectory", &Trajectory::HideTrajectory);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void DrawArc();
    void LayOutDots();
    Engine::GameObject& Dot(int index);
    void DeactivateDots();

    // How much opacity each dot loses relative to the one before.
    Engine::AssetRef<Engine::SharedFloat> deltaTransparencyTrajectory;
    // The lowest opacity a dot can get (a floor, despite the name).
    Engine::AssetRef<Engine::SharedFloat> maxTransparencyTrajectory;
    // Uniform local scale of every dot.
    Engine::AssetRef<Engine::SharedFloat> dotRadiusTrajectory;
    std::vector<Engine::Vector3> _points;  // reused from frame to frame
};
