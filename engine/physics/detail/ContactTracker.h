#pragma once
// Internal to engine/physics; game and app code include Physics.h and the collider and rigid-body headers instead.
// Which pairs of colliders touch, from one physics step to the next, and the trigger and
// collision events that follow: enter once, stay on every later step the pair still touches,
// exit once. Physics gives it the contact points that Bullet found after each step.
//
// Events go to the enabled Behaviours of the collider's object and, when the collider sits
// below its Rigidbody, of the body's object too; each call runs inside the world's error
// boundary. Pairs are kept and dispatched in the order of the colliders' registration, so runs
// repeat exactly. The buffers are reused: once a scene has settled, collecting and dispatching
// allocate nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace Engine {

class Collider;

class ContactTracker {
public:
    // Room for a busy game scene from the start, so that a run's first crowded step is not
    // where the buffers grow.
    ContactTracker();

    // Solid colliders touch within this distance (metres): resting contacts hover about zero.
    // Triggers touch when the shapes overlap.
    static constexpr float kContactOffset = 0.01f;

    void BeginStep();
    // One contact point from this step; `normalOnA` points from `b` towards `a`.
    void AddContact(Collider& a, Collider& b, const Vector3& point, const Vector3& normalOnA, float separation);
    // Pairs this step's contacts with the last step's and delivers the events.
    void Dispatch();
    // A collider has left the simulation: its pairs end now, or right after a dispatch under
    // way. The other side of each pair gets its exit if it had its enter.
    void ColliderRemoved();

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        uint64_t key;  // the colliders' contact ids, lower first
        Collider* a;   // the collider with the lower id
        Collider* b;
        uint32_t aId, bId;
        bool trigger;
        bool enteredA = false, enteredB = false;      // that side has had its enter
        uint32_t firstContact = 0, contactCount = 0;  // a's view, then b's view, in _contacts
    };
    struct Sample {
        uint64_t key;
        uint32_t order;
        Collider* a;
        Collider* b;
        ContactPoint contact;  // as a sees it
    };
    struct Event {
        Phase phase;
        uint32_t index;  // into _pairs (enter, stay) or into _previous (exit)
    };

    static uint32_t IdOf(const Collider& collider);
    static bool Live(const Collider& collider, uint32_t id) { return IdOf(collider) == id; }
    void BuildPairs();
    void MergeWithPrevious();
    void Deliver(const Event& event);
    void EndRemovedPairs();
    void Send(Phase phase, const Pair& pair, bool toA);

    std::vector<Sample> _samples;
    std::vector<ContactPoint> _contacts;
    std::vector<Pair> _pairs;     // touching now, by key
    std::vector<Pair> _previous;  // touching after the step before (while building and dispatching)
    std::vector<Event> _events;
    std::vector<Pair> _ended;
    bool _dispatching = false;
    bool _removed = false;
};

}  // namespace Engine
