/*
 * Turns one step's contact points into enter, stay and exit calls. Between BeginStep and Dispatch,
 * AddContact gathers samples; Dispatch sorts them into pairs, merges those with the last step's
 * pairs into events, delivers the events and then closes pairs whose colliders left meanwhile. A
 * collider's contact id both orders the pairs and shows whether it is still simulated. _pairs
 * outlives the step, since the next one is compared with it.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Simulation.h"

namespace Engine {

namespace {

struct Callbacks {
    const char* triggerName;
    void (Behaviour::*trigger)(Collider&);
    const char* collisionName;
    void (Behaviour::*collision)(const Collision&);
};

// By phase: enter, stay, exit.
constexpr Callbacks kCallbacks[] = {
    {"OnTriggerEnter", &Behaviour::OnTriggerEnter, "OnCollisionEnter", &Behaviour::OnCollisionEnter},
    {"OnTriggerStay", &Behaviour::OnTriggerStay, "OnCollisionStay", &Behaviour::OnCollisionStay},
    {"OnTriggerExit", &Behaviour::OnTriggerExit, "OnCollisionExit", &Behaviour::OnCollisionExit},
};

// Stops as soon as the receiving collider leaves the simulation (a callback may disable it).
template <class Call, class StillThere>
void DeliverToObject(GameObject& object, const char* callback, Call& call, StillThere& live) {
    World& world = object.world();
    const auto& components = object.Components();
    // Components added by a callback wait for the next event.
    size_t count = components.size();
    // Both bounds are needed: count leaves out components added meanwhile, and size() guards
    // against a list that a callback has shortened.
    for (size_t i = 0; i < count && i < components.size() && live(); ++i) {
        auto* behaviour = FastCast<Behaviour>(components[i].get());
        if (behaviour && behaviour->IsActiveAndEnabled()) world.Guard(behaviour, callback, [&] { call(*behaviour); });
    }
}

// To the collider's object, and to its body's object when that is another one.
template <class Call, class StillThere>
void DeliverTo(Collider& receiver, const char* callback, Call&& call, StillThere&& live) {
    GameObject& object = receiver.gameObject();
    DeliverToObject(object, callback, call, live);
    // The body is looked up after the first round, so changes made by those callbacks count.
    if (Rigidbody* body = receiver.AttachedRigidbody(); body && &body->gameObject() != &object)
        DeliverToObject(body->gameObject(), callback, call, live);
}

}  // namespace

ContactTracker::ContactTracker() {
    // That is 512 samples. Contacts need twice as many, one view for each side, and events twice
    // the pairs, since 128 old pairs may exit in the step in which 128 new ones enter.
    constexpr size_t kPairs = 128, kPoints = 4;  // Bullet keeps up to 4 points per manifold
    _samples.reserve(kPairs * kPoints);
    _contacts.reserve(2 * kPairs * kPoints);
    _pairs.reserve(kPairs);
    _previous.reserve(kPairs);
    _events.reserve(2 * kPairs);
    _ended.reserve(kPairs);
}

// Gives 0 once the collider has no simulation state, so the id stored in a pair stops matching.
// The Collider object itself must still exist, as Live reads through the pair's pointer.
uint32_t ContactTracker::IdOf(const Collider& collider) { return collider._state ? collider._state->contactId : 0; }

void ContactTracker::BeginStep() { _samples.clear(); }

void ContactTracker::AddContact(Collider& a, Collider& b, const Vector3& point, const Vector3& normalOnA,
                                float separation) {
    bool trigger = a.IsTrigger() || b.IsTrigger();
    // A gap of 0.005 counts as touching between solid colliders but not when either is a trigger.
    if (separation > (trigger ? 0.0f : kContactOffset)) return;
    Collider* low = &a;
    Collider* high = &b;
    Vector3 normal = normalOnA;
    // The lower id always comes first, so a pair has the same key whichever way round it is
    // reported. The normal is flipped with the swap to keep pointing towards the first collider.
    if (IdOf(a) > IdOf(b)) {
        std::swap(low, high);
        normal = -normal;
    }
    // Ids 7 and 3 give 3 in the upper half and 7 in the lower, so keys sort by lower id, then by
    // higher. The cast must precede the shift, which a 32-bit value could not hold.
    uint64_t key = (static_cast<uint64_t>(IdOf(*low)) << 32) | IdOf(*high);
    _samples.push_back({key, static_cast<uint32_t>(_samples.size()), low, high, {point, normal, separation}});
}

void ContactTracker::Dispatch() {
    BuildPairs();
    MergeWithPrevious();
    // While this is set ColliderRemoved only leaves a note; erasing pairs now would shift the
    // indices that the remaining events hold.
    _dispatching = true;
    for (const Event& event : _events) Deliver(event);
    _dispatching = false;
    EndRemovedPairs();
}

void ContactTracker::BuildPairs() {
    // std::sort may reorder equal keys, so the order of arrival breaks ties and keeps a pair's
    // points in a repeatable order.
    std::sort(_samples.begin(), _samples.end(),
              [](const Sample& x, const Sample& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    _previous.swap(_pairs);
    _pairs.clear();
    _contacts.clear();
    for (size_t first = 0; first < _samples.size();) {
        size_t end = first;
        while (end < _samples.size() && _samples[end].key == _samples[first].key) ++end;
        const Sample& sample = _samples[first];
        Pair pair{sample.key,      sample.a,        sample.b,
                  IdOf(*sample.a), IdOf(*sample.b), sample.a->IsTrigger() || sample.b->IsTrigger()};
        // Trigger callbacks receive no points, so such a pair keeps a count of 0.
        if (!pair.trigger) {
            pair.firstContact = static_cast<uint32_t>(_contacts.size());
            pair.contactCount = static_cast<uint32_t>(end - first);
            for (size_t i = first; i < end; ++i) _contacts.push_back(_samples[i].contact);
            // The second view follows the first: with firstContact 10 and 3 points, a reads 10 to
            // 12 and b reads 13 to 15.
            for (size_t i = first; i < end; ++i) {
                ContactPoint seenFromB = _samples[i].contact;
                seenFromB.normal = -seenFromB.normal;
                _contacts.push_back(seenFromB);
            }
        }
        _pairs.push_back(pair);
        first = end;
    }
}

void ContactTracker::MergeWithPrevious() {
    _events.clear();
    size_t i = 0, j = 0;
    // Walks two lists sorted by key. Previous keys 2 and 5 against current 5 and 9 give exit 2,
    // stay 5, enter 9.
    while (i < _previous.size() || j < _pairs.size()) {
        if (j == _pairs.size() || (i < _previous.size() && _previous[i].key < _pairs[j].key)) {
            _events.push_back({Phase::Exit, static_cast<uint32_t>(i++)});
        } else if (i == _previous.size() || _pairs[j].key < _previous[i].key) {
            _events.push_back({Phase::Enter, static_cast<uint32_t>(j++)});
        } else if (_previous[i].trigger != _pairs[j].trigger) {  // a collider became or stopped being a trigger
            // The old pair keeps its old trigger flag, so the exit goes to the kind of callback
            // that had the enter.
            _events.push_back({Phase::Exit, static_cast<uint32_t>(i++)});
            _events.push_back({Phase::Enter, static_cast<uint32_t>(j++)});
        } else {
            // Carried over so that a side which never had its enter gets no stay or exit later.
            _pairs[j].enteredA = _previous[i].enteredA;
            _pairs[j].enteredB = _previous[i].enteredB;
            _events.push_back({Phase::Stay, static_cast<uint32_t>(j++)});
            ++i;
        }
    }
}

// A side hears of a pair only while its own collider is simulated; a collider that leaves in
// the middle of a dispatch hears nothing more, and EndRemovedPairs closes its pairs afterwards.
void ContactTracker::Deliver(const Event& event) {
    switch (event.phase) {
        case Phase::Enter: {
            Pair& pair = _pairs[event.index];
            if (!Live(*pair.a, pair.aId) || !Live(*pair.b, pair.bId)) return;
            // Set before the call, so that if the callback removes b, EndRemovedPairs knows that a
            // is owed an exit while b is not.
            pair.enteredA = true;
            Send(Phase::Enter, pair, true);
            if (!Live(*pair.b, pair.bId)) return;
            pair.enteredB = true;
            Send(Phase::Enter, pair, false);
            return;
        }
        case Phase::Stay: {
            const Pair& pair = _pairs[event.index];
            for (bool toA : {true, false}) {
                // Checked again for each side, as the first side's callback may have removed
                // either collider.
                bool both = Live(*pair.a, pair.aId) && Live(*pair.b, pair.bId);
                if (both && (toA ? pair.enteredA : pair.enteredB)) Send(Phase::Stay, pair, toA);
            }
            return;
        }
        case Phase::Exit: {
            const Pair& pair = _previous[event.index];
            // Only the receiver must still be simulated; the other collider may already have left.
            if (pair.enteredA && Live(*pair.a, pair.aId)) Send(Phase::Exit, pair, true);
            if (pair.enteredB && Live(*pair.b, pair.bId)) Send(Phase::Exit, pair, false);
            return;
        }
    }
}

void ContactTracker::ColliderRemoved() {
    _removed = true;
    if (!_dispatching) EndRemovedPairs();
}

void ContactTracker::EndRemovedPairs() {
    _dispatching = true;  // removals made by the exits below are handled by this loop
    // An exit callback may remove further colliders, which sets _removed again and brings another
    // round.
    while (_removed) {
        _removed = false;
        _ended.clear();
        // The pairs move to _ended before any callback runs, so none is closed twice and the calls
        // below do not walk a list being erased.
        std::erase_if(_pairs, [&](const Pair& pair) {
            if (Live(*pair.a, pair.aId) && Live(*pair.b, pair.bId)) return false;
            _ended.push_back(pair);
            return true;
        });
        for (const Pair& pair : _ended) {
            if (pair.enteredA && Live(*pair.a, pair.aId)) Send(Phase::Exit, pair, true);
            if (pair.enteredB && Live(*pair.b, pair.bId)) Send(Phase::Exit, pair, false);
        }
    }
    _dispatching = false;
}

void ContactTracker::Send(Phase phase, const Pair& pair, bool toA) {
    Collider& receiver = toA ? *pair.a : *pair.b;
    Collider& other = toA ? *pair.b : *pair.a;
    uint32_t receiverId = toA ? pair.aId : pair.bId;
    auto live = [&] { return Live(receiver, receiverId); };
    const Callbacks& callbacks = kCallbacks[static_cast<int>(phase)];
    if (pair.trigger) {
        DeliverTo(
            receiver, callbacks.triggerName, [&](Behaviour& b) { (b.*callbacks.trigger)(other); }, live);
        return;
    }
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.transform();
    Rigidbody* own = receiver.AttachedRigidbody();
    // The other side's velocity as seen by the receiver: other at 2 and own at 5 along an axis
    // give -3. A collider without a body counts as still.
    collision.relativeVelocity = (collision.rigidbody ? collision.rigidbody->ContactVelocity() : Vector3(0)) -
                                 (own ? own->ContactVelocity() : Vector3(0));
    // Exits carry no points: a pair from _previous holds indices into a buffer that BuildPairs has
    // since refilled.
    if (phase != Phase::Exit)
        collision.contacts = {_contacts.data() + pair.firstContact + (toA ? 0 : pair.contactCount), pair.contactCount};
    DeliverTo(
        receiver, callbacks.collisionName, [&](Behaviour& b) { (b.*callbacks.collision)(collision); }, live);
}

}  // namespace Engine
