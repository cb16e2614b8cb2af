/*
 * Gives physics tests a ready world with short builders for its objects, and a script that turns
 * contact callbacks into a list to assert on. A test builds colliders with Box, Ball or Ground,
 * lets an object move by giving it a Body, attaches a Log where contacts matter, ticks the world
 * and then reads transforms, velocities or the log. The callbacks of ContactLog end in Add, which
 * appends to entries, so the list keeps the order in which events arrived.
 */
#pragma once
// A world with Physics and a frame time of exactly one fixed step, so that every Tick is one
// physics step; and a component that records the contact events its object receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {

class ContactLog : public Script<ContactLog> {
public:
    struct Entry {
        std::string event;  // "TriggerEnter", "CollisionStay", ...
        long long frame;
        Collider* other;
        Collision collision;  // for collision events; its contacts are copied below
        std::vector<ContactPoint> contacts;
    };

    int Count(const std::string& event) const {
        int count = 0;
        for (const Entry& entry : entries) count += entry.event == event;
        return count;
    }
    // Gives a pointer into entries, or null when the event has not come. A further event may make
    // the vector grow and move, so use the pointer before the next Tick.
    const Entry* First(const std::string& event) const {
        for (const Entry& entry : entries)
            if (entry.event == event) return &entry;
        return nullptr;
    }
    // The events in order, without the stays.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const Entry& entry : entries)
            if (entry.event.find("Stay") == std::string::npos) out.push_back(entry.event);
        return out;
    }

    void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider, &c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider, &c); }

    std::vector<Entry> entries;

private:
    void Add(std::string event, Collider& other, const Collision* collision = nullptr) {
        Entry entry{std::move(event), world().time().FrameCount(), &other, {}, {}};
        if (collision) {
            entry.collision = *collision;
            entry.contacts.assign(collision->contacts.begin(), collision->contacts.end());
            // Leaves Entry::contacts as the list to read, so the log does not rely on the
            // callback's own list once the call has returned.
            entry.collision.contacts = {};
        }
        entries.push_back(std::move(entry));
    }
};

class PhysicsWorld : public ::testing::Test, protected TestSupport::TestWorld {
protected:
    PhysicsWorld() : TestWorld({.frameTime = Time::kFixedDeltaTime}) {}

    // The position is in world space even under a parent: a box 1 m high placed at y = 3.5 under
    // an object at y = 4 has its bottom at y = 3, 1 m below the parent's origin. Without a Body
    // the box stays static.
    GameObject& Box(std::string name, const Vector3& position, const Vector3& size = Vector3(1),
                    Transform* parent = nullptr) {
        GameObject& object = CreateAt(std::move(name), position, parent);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }
    GameObject& Ball(std::string name, const Vector3& position, float radius = 0.5f, Transform* parent = nullptr) {
        GameObject& object = CreateAt(std::move(name), position, parent);
        object.AddComponent<SphereCollider>().SetRadius(radius);
        return object;
    }
    // A static floor whose top is at y = 0, tagged "Track".
    GameObject& Ground() {
        GameObject& ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        ground.SetTag("Track");
        return ground;
    }
    static Rigidbody& Body(GameObject& object) { return object.AddComponent<Rigidbody>(); }
    // The object must already have a collider, as the result is dereferenced at once. The lookup
    // goes by the base class, so it finds boxes and spheres alike.
    static Collider& ColliderOf(GameObject& object) { return *object.GetComponent<Collider>(); }
    static ContactLog& Log(GameObject& object) { return object.AddComponent<ContactLog>(); }

    // Base classes are constructed before members, so world exists when the system is added.
    Physics& physics = world.AddSystem<Physics>();
};

}  // namespace Engine::Testing
