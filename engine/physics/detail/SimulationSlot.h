#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// Where a collider or rigid body keeps its Bullet side (ColliderState, BodyState; see
// Simulation.h) while it takes part in the simulation. The state belongs to that one component:
// a copy made by Instantiate starts without one and joins the simulation on its own OnEnable.
#include <memory>

namespace Engine {

struct ColliderState;
struct BodyState;

struct SimulationDeleter {
    void operator()(ColliderState* state) const;
    void operator()(BodyState* state) const;
};

template <class T>
class SimulationSlot {
public:
    SimulationSlot() = default;
    SimulationSlot(const SimulationSlot&) {}
    SimulationSlot& operator=(const SimulationSlot&) = delete;

    T& operator*() const { return *_state; }
    T* operator->() const { return _state.get(); }
    explicit operator bool() const { return _state != nullptr; }
    void Reset(T* state = nullptr) { _state.reset(state); }
    // Hands the state over to the caller (Physics keeps left states for the next to join).
    T* Release() { return _state.release(); }

private:
    std::unique_ptr<T, SimulationDeleter> _state;
};

}  // namespace Engine
