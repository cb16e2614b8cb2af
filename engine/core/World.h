#pragma once
// The world: owns scene objects, template objects, data assets and systems, and runs the frame.
//
// One frame (Tick), in this order:
//   1 input systems sample the pointer
//   2 Start for components not yet started (those created during this pass too)
//   3 each whole fixed step of 0.02 s of scaled time: FixedUpdate, then each system's step
//     (physics steps and delivers contacts there)
//   4 Update
//   5 routines resume
//   6 systems animate (tweens, animators, particles)
//   7 LateUpdate
//   8 requested destruction is carried out: OnDisable, OnDestroy, handles go absent
//   9 systems render
// Every callback the world dispatches runs inside Guard: an error ends that callback, is logged
// once with its type, the object, the component and the callback, and the frame goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/Visibility.h"

namespace Engine {

struct WorldOptions {
    std::unique_ptr<FrameClock> clock;  // default: the device clock
    uint32_t seed = 12345;
    bool logToConsole = true;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    Random& random() { return _random; }
    Log& log() { return _log; }
    // What the main camera may see, for work only the eye needs (fed by the render module).
    Visibility& visibility() { return _visibility; }
    const Visibility& visibility() const { return _visibility; }

    // ---- objects
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A dormant object (and everything later put under it): data to Instantiate, never simulated.
    GameObject& CreateTemplate(std::string name);
    // A live deep copy of `original` and its children with every component's state; handles that
    // point inside the copied hierarchy are pointed at the copies, everything else stays shared.
    // Under `parent` the copy keeps its local pose unless `worldPositionStays`.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Placed at the world `position` and `rotation` before it wakes.
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Live copies of several hierarchies at once, as roots (a scene's objects): handles between
    // them point at the copies. Every copy is in its final shape before the first Awake.
    std::vector<GameObject*> Instantiate(const std::vector<const GameObject*>& originals);
    // A dormant copy of the template `original`, under the dormant `parent` or as a new template
    // root: a template placed inside another. Handles that point inside the copy point at the
    // copies; `remap` receives each original object and component with its copy. Nothing wakes.
    GameObject& CopyTemplate(const GameObject& original, Transform* parent, ObjectRemap& remap);
    // Destruction happens at step 8 of the frame (or of the first frame `delay` scaled seconds on).
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    // Persistent roots survive UnloadScene.
    void DontDestroyOnLoad(GameObject& object);
    bool IsPersistent(const GameObject& object) const;
    // Requests the destruction of every live root that is not persistent.
    void UnloadScene();

    // Active live objects only.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : _objects)
            if (includeInactive || o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : _objects)
            if (includeInactive || o->ActiveInHierarchy()) o->GetComponents(out);
        return out;
    }
    // Live objects in creation order (templates excluded).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    // Dormant objects (templates and their children) in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Templates() const { return _templates; }
    size_t ObjectCount() const { return _objects.size(); }
    // Changes whenever any object of the world gains, loses or reorders a child or is set active or
    // inactive: while it holds, a walk of any hierarchy meets the same objects, as active as they
    // were. Kept layouts compare it instead of walking their hierarchy every frame.
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    void HierarchyEdited() { ++_hierarchyVersion; }

    // ---- data assets (they live as long as the world)
    template <class T, class... A>
    T& CreateAsset(std::string id, A&&... args) {
        auto asset = std::make_unique<T>(std::forward<A>(args)...);
        asset->id = std::move(id);
        T& ref = *asset;
        AdoptAsset(std::move(asset));
        return ref;
    }
    Asset& AdoptAsset(std::unique_ptr<Asset> asset);
    Asset* FindAsset(std::string_view id) const;
    // Drops every asset added after the first `count`, newest first: undoes what a load added
    // (a harness that plays many files in one world). Nothing may still refer to them.
    void RemoveAssetsAfter(size_t count);
    // Every asset, in the order it was added.
    const std::vector<std::unique_ptr<Asset>>& Assets() const { return _assets; }
    template <class T>
    T* FindAsset(std::string_view id) const {
        return dynamic_cast<T*>(FindAsset(id));
    }

    // ---- systems and services, reached by type
    template <class S, class... A>
    S& AddSystem(A&&... args) {
        return SetSystem<S>(std::make_unique<S>(std::forward<A>(args)...));
    }
    // Registers `system` under the type Key (an interface it implements), replacing any other.
    template <class Key>
    Key& SetSystem(std::unique_ptr<Key> system) {
        Key& ref = *system;
        InstallSystem(typeid(Key), std::move(system));
        return ref;
    }
    template <class S>
    S* TryGet() const {
        for (const SystemEntry& entry : _systemEntries)
            if (entry.type == &typeid(S)) return static_cast<S*>(entry.system);
        return static_cast<S*>(FindSystem(typeid(S)));
    }
    template <class S>
    S& Get() const {
        if (S* s = TryGet<S>()) return *s;
        throw InvalidOperationError("this world has no " + DemangledName(typeid(S).name()));
    }

    // ---- timing one system's fixed steps, for benchmarks (physics within a whole frame): off
    // (nullptr) unless named; naming one starts the sum afresh.
    void TimeFixedSteps(const System* system) {
        _timedSystem = system;
        _timedSeconds = 0;
    }
    double TimedSeconds() const { return _timedSeconds; }

    // ---- the frame
    void Tick();
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) Tick();
    }

    // Runs `f` inside the error boundary, naming `component` and `callback` in the log line.
    template <class F>
    void Guard(const Component* component, const char* callback, F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& error) {
            ReportError(component, callback, TypeNameOf(error), error.what());
        } catch (...) { ReportError(component, callback, "unknown error", ""); }
    }
    void ReportError(const Component* component, const char* callback, const std::string& type,
                     const std::string& message);

private:
    friend class GameObject;
    friend class Behaviour;

    struct RoutineEntry {
        RoutineId id;
        Routine::Handle handle;
        Behaviour* host;
        bool stopped = false;
    };
    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double due;
    };

    void InstallSystem(const std::type_info& key, std::unique_ptr<System> system);
    GameObject& NewObject(std::string name, bool isTemplate, size_t components = 1);
    GameObject& CloneTree(const GameObject& original, Transform* parent, ObjectRemap& remap,
                          std::vector<GameObject*>& created, bool dormant = false);
    static void RemapCopies(const std::vector<GameObject*>& created, const ObjectRemap& remap);
    // A live copy, placed by `place(root transform)` before anything wakes.
    template <class Place>
    GameObject& Copy(const GameObject& original, Transform* parent, Place&& place);
    // A table for one copy, with the room of an earlier one when there is a spare; given back
    // empty when the copy is done. A copy made inside another's Awake takes a second one.
    ObjectRemap TakeRemap();
    void GiveBack(ObjectRemap& remap);
    // Points the copies' handles at the copies, settles their active states, then awakens them.
    void Awaken(const std::vector<GameObject*>& created, const ObjectRemap& remap);

    // Lifecycle bookkeeping called by GameObject and Behaviour.
    void Register(Behaviour& behaviour);
    void RefreshLive(Behaviour& behaviour);
    RoutineId StartRoutine(Behaviour& host, Routine routine);
    void StopRoutine(Behaviour& host, RoutineId id);
    void StopRoutines(Behaviour& host);
    void ResumeRoutine(size_t index);

    void RunStart();
    void RunFixedSteps();
    template <void (Behaviour::*Callback)()>
    void RunAll(const std::vector<Behaviour*>& list, const char* name);
    void RunRoutines();
    void CarryOutDestruction();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Retire(Component& component);
    void CompactLists();
    void CompactBehaviourLists();

    Time _time;
    std::unique_ptr<FrameClock> _clock;
    Random _random;
    Log _log;
    Visibility _visibility;
    const System* _timedSystem = nullptr;
    double _timedSeconds = 0;

    std::vector<std::unique_ptr<GameObject>> _objects;
    uint64_t _hierarchyVersion = 1;
    std::vector<std::unique_ptr<GameObject>> _templates;
    // Behaviours in creation order: those not started yet, and those that override each frame
    // callback (a frame visits only those). An object's destruction takes its behaviours out
    // before freeing them. A component destroyed on its own is freed at once and stays in
    // _retired (by address) until the lists are compacted, at step 8, at the next object's
    // destruction or before the next behaviour joins (which may reuse an address).
    std::vector<Behaviour*> _starting;
    bool _startDue = false;  // a behaviour became live since the last Start pass
    std::vector<Behaviour*> _fixedUpdates;
    std::vector<Behaviour*> _updates;
    std::vector<Behaviour*> _lateUpdates;
    std::vector<Behaviour*> _retired;
    std::vector<Handle<GameObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    std::vector<PendingDestroy> _delayed;
    std::vector<const GameObject*> _persistent;
    bool _listsDirty = false;
    std::vector<ObjectRemap> _spareRemaps;
    std::vector<GameObject*> _subtree;  // room for DestroyNow's list of the objects it destroys

    std::vector<RoutineEntry> _routines;
    unsigned long long _nextRoutineId = 1;
    bool _routinesDirty = false;

    std::vector<std::unique_ptr<Asset>> _assets;
    std::unordered_map<std::string, Asset*> _assetsById;

    std::vector<std::unique_ptr<System>> _systems;
    std::unordered_map<std::type_index, System*> _systemsByType;
    // The same, by the address of the key's type_info: systems are looked up many times a frame,
    // and this finds them without hashing and comparing type names.
    struct SystemEntry {
        const std::type_info* type;
        System* system;
    };
    std::vector<SystemEntry> _systemEntries;
    // Types asked for and not installed (a headless run has no renderer, asked for every frame),
    // so that asking again costs no hash of the type's name; forgotten when a system is installed.
    mutable std::vector<const std::type_info*> _absentSystems;
    System* FindSystem(const std::type_info& type) const;
};

}  // namespace Engine
