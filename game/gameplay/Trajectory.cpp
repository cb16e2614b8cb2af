/*
 * Computes a throw's path in closed form and shows it as a line with a dot on each point. Each
 * frame Update reads the line renderer's enabled flag: on, the arc is recomputed and the dots are
 * laid along it; off, the dots are deactivated. The line's positions are the hand-over between the
 * two steps, so they must be set before the dots are placed.
 */
#include "game/gameplay/Trajectory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

using namespace Engine;

// Taken on waking as well: a level created in the middle of a frame can hear ShowTrajectory or
// HideTrajectory (the ground flag's listeners) before its first frame.
void Trajectory::Awake() { lineRenderer = GetComponent<LineRenderer>(); }

void Trajectory::Start() { lineRenderer = GetComponent<LineRenderer>(); }

// With the preview switched off, this disables the line instead of showing it.
void Trajectory::ShowTrajectory() { lineRenderer->SetEnabled(isTrajectoryVisible); }

void Trajectory::HideTrajectory() { lineRenderer->SetEnabled(false); }

Vector3 Trajectory::GetLaunchVelocity() const {
    float theta = angle * 0.017453292f;
    // Normalizing first makes the length exactly the speed: at 30 degrees and speed 10 the result
    // is about (0, 5, 8.66).
    return speed * Math::Normalize(Vector3(0, std::tan(theta), 1));
}

void Trajectory::Update() {
    if (!isTrajectoryVisible) return;  // the dots keep whatever state they have
    if (lineRenderer->IsEnabled())
        DrawArc();
    else
        DeactivateDots();
}

void Trajectory::DrawArc() {
    const int n = resolution;
    const float v = speed;
    const float theta = angle * 0.017453292f;
    const float g = -world().Get<Physics>().Gravity().y;
    const float vx = v * std::cos(theta), vy = v * std::sin(theta);
    // Landing at the launch height: 0 for angles below the horizontal.
    const float range = (vx / g) * (vy + std::sqrt(vy * vy));
    _points.resize(n + 1);
    for (int i = 0; i <= n; ++i) {
        float x = range * static_cast<float>(i) / static_cast<float>(n);
        // Height with time eliminated (t = x / vx). Speed 10, 30 degrees and g = 10 give a range
        // of 8.66; halfway, y = 2.5 - 1.25 = 1.25.
        float y = x * std::tan(theta) - g * x * x / (2 * vx * vx);
        _points[i] = Vector3(0, y, x);
    }
    lineRenderer->SetPositions(_points);
    LayOutDots();
}

void Trajectory::LayOutDots() {
    Transform* parent = transform().Parent();
    for (int i = 0; i < lineRenderer->PositionCount(); ++i) {
        // With a step of 0.1 and a floor of 0.2, dot 3 gets 0.7 and dots from 8 on stay at 0.2.
        float opacity = std::max(1 - static_cast<float>(i) * deltaTransparencyTrajectory->Value(),
                                 maxTransparencyTrajectory->Value());
        GameObject& dot = Dot(i);
        // Dots become siblings of this object, so their local positions count from the parent's
        // origin.
        if (dot.transform().Parent() != parent) dot.transform().SetParent(parent);
        dot.transform().SetLocalPosition(lineRenderer->GetPosition(i));
        float r = dotRadiusTrajectory->Value();
        dot.transform().SetLocalScale(Vector3(r));
        Material& material = Handle<MeshRenderer>(dot.GetComponent<MeshRenderer>())->GetMaterial();
        Color color = material.MainColor();
        color.a = opacity;
        material.SetMainColor(color);
        dot.SetActive(true);
    }
}

GameObject& Trajectory::Dot(int index) {
    // Adds at most one dot per call, so indices must be requested in ascending order from 0.
    if (static_cast<int>(dotsGO.size()) < index + 1) dotsGO.emplace_back(world().Instantiate(*dotPrefab));
    return *dotsGO[index];
}

void Trajectory::DeactivateDots() {
    for (auto& dot : dotsGO) dot->SetActive(false);
}
