/*
 * Takes objects from creation to freeing and drives everything else by the frame. Copies are built
 * by CloneTree, which fills a table from originals to copies; Awaken then uses that table to
 * redirect handles, settles active states and passes each behaviour to Register. RefreshLive turns
 * behaviours live, and the passes of Tick read the flags it leaves. Destroying an object and
 * stopping a routine only leave a mark or a queue entry; CarryOutDestruction and RunRoutines act
 * on those later, so the lists a pass walks by index do not shrink under it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

namespace Engine {

World::World(WorldOptions options)
    : _clock(options.clock ? std::move(options.clock) : std::make_unique<DeviceClock>()),
      _random(options.seed),
      _log(options.logToConsole) {
    _absentSystems.reserve(16);
    _routines.reserve(64);  // routines started while a level plays (an end panel's delay) find room
}

World::~World() {
    // Components get their OnDisable and OnDestroy while every system still exists.
    for (auto& object : _objects)
        if (!object->transform().Parent()) _destroyObjects.emplace_back(*object);
    CarryOutDestruction();
    // Stopping a routine only marks its entry, and the sweep in RunRoutines will not come again,
    // so the coroutine frames still held are freed here by hand or they would leak.
    for (auto& routine : _routines)
        if (routine.handle) routine.handle.destroy();
    _routines.clear();
    _objects.clear();
    // Templates get no OnDisable or OnDestroy: RefreshLive turns them away, so their behaviours
    // never woke.
    _templates.clear();
    while (!_systems.empty()) _systems.pop_back();  // last added goes first
}

// ---------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, bool isTemplate, size_t components) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), isTemplate, components);
    GameObject& ref = *object;
    (isTemplate ? _templates : _objects).push_back(std::move(object));
    return ref;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    // A child of a template is a template too. This keeps a hierarchy wholly in one of the two
    // object lists, which DestroyNow counts on when it frees a subtree.
    bool isTemplate = parent && parent->gameObject().IsTemplate();
    GameObject& object = NewObject(std::move(name), isTemplate);
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

GameObject& World::CreateTemplate(std::string name) { return NewObject(std::move(name), true); }

// Copies depth first, each object before its children, so `created` lists parents ahead of their
// children. Awaken needs that order to settle active states. The copies still hold handles to the
// originals when this returns; the caller must run RemapCopies once everything is cloned.
GameObject& World::CloneTree(const GameObject& original, Transform* parent, ObjectRemap& remap,
                             std::vector<GameObject*>& created, bool dormant) {
    GameObject& copy = NewObject(original.Name(), dormant, original.Components().size());
    created.push_back(&copy);
    copy._tag = original._tag;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    copy._activeInHierarchy = false;  // settled once the whole copy exists
    Transform& t = copy.transform();
    t._localPosition = original.transform()._localPosition;
    t._localRotation = original.transform()._localRotation;
    t._localScale = original.transform()._localScale;
    if (parent) {
        // Linked by hand on both sides, so the hierarchy version has to be raised by hand as well;
        // otherwise a layout kept against it would miss the new child.
        t._parent = parent;
        parent->_children.push_back(&t);
        HierarchyEdited();
    }
    remap[&original] = &copy;
    // The transform gets its own entry because the component loop below passes over it: NewObject
    // has already given the copy one, and its pose was copied above.
    remap[&original.transform()] = &t;
    t._children.reserve(original.transform().Children().size());
    for (auto& component : original.Components()) {
        if (component.get() == &original.transform()) continue;
        std::unique_ptr<Component> clone = component->Clone();
        clone->AttachTo(copy);
        remap[component.get()] = clone.get();
        copy._components.push_back(std::move(clone));
    }
    for (Transform* child : original.transform().Children())
        CloneTree(child->gameObject(), &t, remap, created, dormant);
    return copy;
}

// Objects and components in the hierarchy under `object`: the entries of its remap.
static size_t CountParts(const GameObject& object) {
    // One for the object plus one for each component, the transform included. An object with a
    // transform and two more components, holding a child with a transform alone, gives 1 + 3 + 1 +
    // 1 = 6.
    size_t count = 1 + object.Components().size();
    for (Transform* child : object.transform().Children()) count += CountParts(child->gameObject());
    return count;
}

ObjectRemap World::TakeRemap() {
    if (_spareRemaps.empty()) return {};
    ObjectRemap remap = std::move(_spareRemaps.back());
    _spareRemaps.pop_back();
    return remap;
}

void World::GiveBack(ObjectRemap& remap) {
    // Entries left behind would send handles of a later copy into this older hierarchy.
    remap.clear();
    _spareRemaps.push_back(std::move(remap));
}

template <class Place>
GameObject& World::Copy(const GameObject& original, Transform* parent, Place&& place) {
    ObjectRemap remap = TakeRemap();
    remap.reserve(CountParts(original));
    std::vector<GameObject*> created;
    GameObject& root = CloneTree(original, parent, remap, created);
    place(root.transform());
    Awaken(created, remap);
    GiveBack(remap);
    return root;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Copy(original, parent, [&](Transform& root) {
        if (parent && worldPositionStays) {  // the template's pose is taken as a world pose
            // Set through the world setters, since CloneTree has already copied the same numbers
            // as a local pose under the parent. Without a parent the local pose is the world pose
            // and nothing needs doing.
            root.SetPosition(original.transform().LocalPosition());
            root.SetRotation(original.transform().LocalRotation());
        }
    });
}

// Placed before it wakes: Awake and OnEnable find the copy where it belongs, and its colliders
// join there (a move right after joining kept every static collider of a level awake in the
// physics for a second, and each then cost Bullet allocations to go back to rest).
GameObject& World::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return Copy(original, parent, [&](Transform& root) { root.SetPositionAndRotation(position, rotation); });
}

std::vector<GameObject*> World::Instantiate(const std::vector<const GameObject*>& originals) {
    // One table serves all the originals, and Awaken runs only after the last is cloned, so a
    // handle in the first hierarchy can be redirected into the third.
    ObjectRemap remap = TakeRemap();
    std::vector<GameObject*> created;
    std::vector<GameObject*> roots;
    for (const GameObject* original : originals) roots.push_back(&CloneTree(*original, nullptr, remap, created));
    Awaken(created, remap);
    GiveBack(remap);
    return roots;
}

GameObject& World::CopyTemplate(const GameObject& original, Transform* parent, ObjectRemap& remap) {
    std::vector<GameObject*> created;
    // Cloned as dormant and never passed to Awaken, so no behaviour is registered. The table
    // belongs to the caller and keeps its entries, those from earlier calls included.
    GameObject& root = CloneTree(original, parent, remap, created, true);
    RemapCopies(created, remap);
    return root;
}

void World::RemapCopies(const std::vector<GameObject*>& created, const ObjectRemap& remap) {
    // Needs the finished table: a component may refer to an object that was cloned after it.
    for (GameObject* object : created)
        for (auto& component : object->_components) component->RemapReferences(remap);
}

void World::Awaken(const std::vector<GameObject*>& created, const ObjectRemap& remap) {
    RemapCopies(created, remap);
    // Active states first, so that every Awake sees the whole copy in its final shape.
    for (GameObject* object : created) {
        // The parent's state is already final here, because parents come first in `created`. With
        // an inactive root and a child whose own flag is on, the root settles to false and the
        // child then reads that false.
        Transform* p = object->transform().Parent();
        object->_activeInHierarchy = object->_activeSelf && (!p || p->gameObject()._activeInHierarchy);
    }
    for (GameObject* object : created)
        for (auto& component : object->_components)
            if (auto* behaviour = FastCast<Behaviour>(component.get())) Register(*behaviour);
}

void World::Destroy(GameObject& object, float delay) {
    if (delay > 0) {
        // A handle is kept rather than a pointer, so that an object destroyed by other means
        // before the delay is over is simply passed over when its time comes.
        _delayed.push_back({Handle<GameObject>(object), {}, _time.TimeSinceStartPrecise() + delay});
        return;
    }
    object._destroyRequested = true;
    _destroyObjects.emplace_back(object);
}

void World::Destroy(Component& component, float delay) {
    if (&component == &component.gameObject().transform())
        throw InvalidOperationError("a Transform cannot be destroyed on its own; destroy its object");
    if (delay > 0) {
        _delayed.push_back({{}, Handle<Component>(component), _time.TimeSinceStartPrecise() + delay});
        return;
    }
    component._destroyRequested = true;
    _destroyComponents.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The root is what gets recorded, whichever object of the hierarchy was named. IsPersistent
    // compares addresses without climbing, so it answers false for a child of a persistent root;
    // ask it about roots, as UnloadScene does.
    const GameObject* root = &object.transform().Root().gameObject();
    if (!IsPersistent(*root)) _persistent.push_back(root);
}

bool World::IsPersistent(const GameObject& object) const {
    return std::find(_persistent.begin(), _persistent.end(), &object) != _persistent.end();
}

void World::UnloadScene() {
    for (auto& object : _objects)
        if (!object->transform().Parent() && !IsPersistent(*object)) Destroy(*object);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& object : _objects)
        if (object->ActiveInHierarchy() && object->CompareTag(tag)) return object.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& object : _objects)
        if (object->ActiveInHierarchy() && object->CompareTag(tag)) found.push_back(object.get());
    return found;
}

GameObject* World::Find(std::string_view name) const {
    for (auto& object : _objects)
        if (object->ActiveInHierarchy() && object->Name() == name) return object.get();
    return nullptr;
}

// ---------------------------------------------------------------- assets and systems

Asset& World::AdoptAsset(std::unique_ptr<Asset> asset) {
    Asset& ref = *asset;
    if (!ref.id.empty()) {
        // Thrown before either container is touched, so a duplicate id leaves the world's assets
        // as they were. An asset with an empty id skips this and is owned but cannot be found by
        // id.
        if (_assetsById.count(ref.id)) throw InvalidOperationError("an asset with id '" + ref.id + "' already exists");
        _assetsById[ref.id] = &ref;
    }
    _assets.push_back(std::move(asset));
    return ref;
}

void World::RemoveAssetsAfter(size_t count) {
    while (_assets.size() > count) {
        // The id entry goes first, while the asset that holds the id still exists. A `count` at or
        // above the present size removes nothing.
        if (!_assets.back()->id.empty()) _assetsById.erase(_assets.back()->id);
        _assets.pop_back();
    }
}

Asset* World::FindAsset(std::string_view id) const {
    auto found = _assetsById.find(std::string(id));
    return found == _assetsById.end() ? nullptr : found->second;
}

// The same type may be described at another address (another library's copy of its type info).
System* World::FindSystem(const std::type_info& type) const {
    if (std::find(_absentSystems.begin(), _absentSystems.end(), &type) != _absentSystems.end()) return nullptr;
    // Reached when TryGet found no entry at this type_info address. The map is keyed by
    // type_index, which compares the types themselves, so the same type described elsewhere is
    // still found.
    auto found = _systemsByType.find(type);
    if (found != _systemsByType.end()) return found->second;
    _absentSystems.push_back(&type);
    return nullptr;
}

void World::InstallSystem(const std::type_info& key, std::unique_ptr<System> system) {
    // Called before the system is registered, so a lookup of its key from inside OnAdded finds the
    // system being replaced, or nothing. If it throws, the tables have not been changed.
    system->OnAdded(*this);
    auto found = _systemsByType.find(key);
    if (found != _systemsByType.end()) {
        auto old = std::find_if(_systems.begin(), _systems.end(), [&](auto& s) { return s.get() == found->second; });
        // The lookup entries move to the new system before the old one is freed by the assignment
        // below. The new one takes over the old slot in _systems, and so its turn in each frame.
        for (SystemEntry& entry : _systemEntries)
            if (entry.system == found->second) entry.system = system.get();
        *old = std::move(system);
        found->second = old->get();
        return;
    }
    _systemsByType[key] = system.get();
    // Cleared after OnAdded, which may itself have asked for this key and had it noted as absent;
    // that note would hide the system from FindSystem.
    _absentSystems.clear();
    _systemEntries.push_back({&key, system.get()});
    _systems.push_back(std::move(system));
}

// ---------------------------------------------------------------- errors

void World::ReportError(const Component* component, const char* callback, const std::string& type,
                        const std::string& message) {
    if (component && component->IsAlive())
        _log.Error("{} in '{}' {}.{}: {}", type, component->gameObject().Name(), component->TypeName(), callback,
                   message);
    else
        _log.Error("{} in {}: {}", type, callback, message);
}

// ---------------------------------------------------------------- lifecycle

void World::Register(Behaviour& behaviour) {
    if (!_retired.empty()) CompactBehaviourLists();
    _starting.push_back(&behaviour);
    // Asked once, on joining: the behaviour's place in the frame's lists does not change after
    // this.
    FrameCallbacks callbacks = behaviour.OverriddenFrameCallbacks();
    if (HasAny(callbacks, FrameCallbacks::FixedUpdate)) _fixedUpdates.push_back(&behaviour);
    if (HasAny(callbacks, FrameCallbacks::Update)) _updates.push_back(&behaviour);
    if (HasAny(callbacks, FrameCallbacks::LateUpdate)) _lateUpdates.push_back(&behaviour);
    // Last, because it may run Awake, and Awake may add behaviours of its own. With this one
    // already listed, those land behind it and the lists keep creation order.
    RefreshLive(behaviour);
}

// Brings a behaviour into line with its flags and its object's state, and can be called again at
// no cost when nothing changed. Awake depends on the object being active, not on the behaviour
// being enabled; OnEnable and OnDisable run only when the live state flips.
void World::RefreshLive(Behaviour& b) {
    GameObject& object = b.gameObject();
    if (object.IsTemplate() || !b.IsAlive()) return;
    if (!object.ActiveInHierarchy()) StopRoutines(b);
    if (object.ActiveInHierarchy() && !b._awoken) {
        // Set before the call, so that a change made inside Awake which leads back here does not
        // run Awake twice. An Awake that throws is not tried again either.
        b._awoken = true;
        Guard(&b, "Awake", [&] { b.Awake(); });
    }
    // Worked out after Awake, which may have disabled the behaviour or deactivated its object. If
    // a nested call has already settled the state, the comparison below ends this one.
    bool live = b._enabled && object.ActiveInHierarchy() && b._awoken;
    if (live == b._live) return;
    b._live = live;
    if (live && !b._started) _startDue = true;
    if (live)
        Guard(&b, "OnEnable", [&] { b.OnEnable(); });
    else
        Guard(&b, "OnDisable", [&] { b.OnDisable(); });
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Behaviour& host, Routine routine) {
    if (!host.gameObject().ActiveInHierarchy()) {
        _log.Error("routine on '{}' {} not started: its object is inactive", host.gameObject().Name(), host.TypeName());
        return {};
    }
    RoutineId id{_nextRoutineId++};
    _routines.push_back({id, routine.Release(), &host});
    // The body is resumed once before the caller gets the id, not at the next RunRoutines.
    ResumeRoutine(_routines.size() - 1);
    return id;
}

void World::ResumeRoutine(size_t index) {
    Routine::Handle handle = _routines[index].handle;
    // The promise lives in the coroutine's own frame, so this reference holds even when the body
    // starts routines and the vector of entries moves.
    auto& promise = handle.promise();
    promise.frame = _time.FrameCount();
    promise.scaledNow = _time.TimeSinceStartPrecise();
    promise.realNow = _time.RealtimePrecise();
    // The old wait is cleared so that RunRoutines cannot judge the routine by a condition that has
    // already been met.
    promise.wait = {};
    handle.resume();
    RoutineEntry& entry = _routines[index];  // the body may have started routines: re-read
    if (promise.error) {
        // An exception from the body was stored in the promise; it is thrown again inside Guard so
        // that it is logged under the host like any callback's error.
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        Guard(entry.host, "routine", [&] { std::rethrow_exception(error); });
    }
    if (handle.done()) {
        // Marked, not erased: RunRoutines may be walking the entries by index, and erasing one
        // would shift the rest.
        entry.stopped = true;
        _routinesDirty = true;
    }
}

void World::StopRoutine(Behaviour& host, RoutineId id) {
    for (auto& entry : _routines)
        if (entry.id == id && entry.host == &host) {
            // The coroutine frame is left alone, since a routine may be stopping itself and a
            // running coroutine must not be destroyed. RunRoutines frees it after its pass.
            entry.stopped = true;
            _routinesDirty = true;
        }
}

void World::StopRoutines(Behaviour& host) {
    for (auto& entry : _routines)
        if (entry.host == &host && !entry.stopped) {
            entry.stopped = true;
            _routinesDirty = true;
        }
}

void World::RunRoutines() {
    long long frame = _time.FrameCount();
    size_t count = _routines.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = _routines[i];
        if (entry.stopped) continue;
        const RoutineWait& wait = entry.handle.promise().wait;
        // A wait stamped with the present frame is passed over even if its time has come: one
        // stamped 41 is skipped in frame 41 and first looked at in frame 42.
        if (wait.frame >= frame) continue;
        bool ready = false;
        switch (wait.kind) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::ScaledSeconds: ready = _time.TimeSinceStartPrecise() >= wait.until; break;
            case WaitKind::RealSeconds: ready = _time.RealtimePrecise() >= wait.until; break;
            // If the condition throws, `ready` stays false, so the routine keeps waiting and is
            // asked again next frame.
            case WaitKind::Until: Guard(entry.host, "routine condition", [&] { ready = wait.condition(); }); break;
        }
        if (ready) ResumeRoutine(i);
    }
    if (_routinesDirty) {
        std::erase_if(_routines, [](RoutineEntry& entry) {
            if (!entry.stopped) return false;
            entry.handle.destroy();
            return true;
        });
        _routinesDirty = false;
    }
}

// ---------------------------------------------------------------- the frame

void World::Tick() {
    _time.BeginFrame(_clock->Advance());
    for (auto& system : _systems) system->OnInput(*this);
    RunStart();
    RunFixedSteps();
    RunAll<&Behaviour::Update>(_updates, "Update");
    RunRoutines();
    for (auto& system : _systems) system->OnAnimate(*this);
    RunAll<&Behaviour::LateUpdate>(_lateUpdates, "LateUpdate");
    // Before OnRender, so that what was destroyed this frame is gone when the systems render.
    CarryOutDestruction();
    for (auto& system : _systems) system->OnRender(*this);
}

// After a pass every behaviour left waiting is not live, and only RefreshLive makes one live: a
// frame in which none became live has nothing to start (the list holds the inactive ones).
void World::RunStart() {
    if (!_startDue) return;
    // Lowered before the pass: a behaviour that becomes live during it raises the flag again, and
    // one whose place was already passed gets its Start next frame.
    _startDue = false;
    for (size_t i = 0; i < _starting.size(); ++i) {  // those created by a Start start in this pass
        Behaviour* b = _starting[i];
        if (!b->_live || b->_started) continue;
        // Set before the call, so a Start that throws counts as done and is not repeated every
        // frame.
        b->_started = true;
        Guard(b, "Start", [b] { b->Start(); });
    }
    std::erase_if(_starting, [](const Behaviour* b) { return b->_started; });
}

template <void (Behaviour::*Callback)()>
void World::RunAll(const std::vector<Behaviour*>& list, const char* name) {
    // The list can grow while callbacks run, so it is walked by index up to the size taken here;
    // iterators would not survive the growth.
    size_t count = list.size();  // components created now wait for their Start
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        // Both flags are read at the moment of the call: a behaviour disabled earlier in the same
        // pass is skipped, and one enabled after RunStart waits until its Start has run.
        if (b->_live && b->_started) Guard(b, name, [b] { (b->*Callback)(); });
    }
}

void World::RunFixedSteps() {
    constexpr double kStep = Time::kFixedDeltaTime;
    // The small allowance keeps rounding in the summed frame times from putting a due step off to
    // the next frame. With 0.05 s gathered, two steps run and 0.01 s stays for later.
    while (_time._fixedAccumulator >= kStep - 1e-9) {
        _time._fixedAccumulator -= kStep;
        _time._inFixedStep = true;
        RunAll<&Behaviour::FixedUpdate>(_fixedUpdates, "FixedUpdate");
        for (auto& system : _systems) {
            if (system.get() != _timedSystem) {
                system->OnFixedStep(*this, Time::kFixedDeltaTime);
                continue;
            }
            auto start = std::chrono::steady_clock::now();
            system->OnFixedStep(*this, Time::kFixedDeltaTime);
            _timedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        _time._inFixedStep = false;
    }
}

// ---------------------------------------------------------------- destruction

void World::CarryOutDestruction() {
    double now = _time.TimeSinceStartPrecise();
    // Entries that are due join the queues emptied below, so they are destroyed in this same call.
    // Each entry has just one of its two handles filled. A delay of 0.5 asked for at 2.0 s falls
    // due at 2.5 s.
    std::erase_if(_delayed, [&](PendingDestroy& pending) {
        if (pending.due > now) return false;
        if (GameObject* o = pending.object.Get()) Destroy(*o);
        if (Component* c = pending.component.Get()) Destroy(*c);
        return true;
    });
    // OnDestroy may ask for more destruction: carry on until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // The queue is moved aside because OnDisable and OnDestroy may add to it while it is
        // walked; additions wait for the next round of the loop. A handle whose target already
        // went, with its parent or through a repeated request, yields null and is skipped.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& handle : components)
            if (Component* c = handle.Get()) DestroyComponentNow(*c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& handle : objects)
            if (GameObject* o = handle.Get()) DestroyNow(*o);
    }
    if (_listsDirty) CompactLists();
}

void World::Retire(Component& component) {
    if (auto* b = FastCast<Behaviour>(&component)) {
        StopRoutines(*b);
        // DestroyNow has already run OnDisable over the subtree and cleared this flag, so it is
        // not called twice; here it serves components destroyed on their own.
        if (b->_live) {
            b->_live = false;
            Guard(b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (b->_awoken) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    // After the callbacks, so that handles to the component still resolve while its OnDisable and
    // OnDestroy run.
    component.Expire();
    _listsDirty = true;
}

void World::DestroyComponentNow(Component& component) {
    GameObject& owner = component.gameObject();
    Retire(component);
    if (auto* b = FastCast<Behaviour>(&component)) _retired.push_back(b);  // freed next: listed by address
    // Frees the component, while the frame's lists may still hold its address. No listed pointer
    // may be followed until CompactBehaviourLists has run.
    std::erase_if(owner._components, [&](auto& c) { return c.get() == &component; });
}

static void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().Children()) CollectSubtree(child->gameObject(), out);
}

void World::DestroyNow(GameObject& root) {
    // Parents before children: every OnDisable, then every OnDestroy, then the handles go absent.
    std::vector<GameObject*> subtree = std::move(_subtree);  // its room, kept from the last time
    subtree.clear();
    // The subtree is listed before any callback runs, so a callback that moves children about does
    // not change which objects are destroyed.
    CollectSubtree(root, subtree);
    root.transform().DetachFromParent();
    for (GameObject* object : subtree)
        for (auto& component : object->_components)
            if (auto* b = FastCast<Behaviour>(component.get())) {
                StopRoutines(*b);
                if (b->_live) {
                    b->_live = false;
                    Guard(b, "OnDisable", [b] { b->OnDisable(); });
                }
            }
    for (GameObject* object : subtree)
        for (auto& component : object->_components) Retire(*component);
    // While they still exist, the retired behaviours leave the frame's lists in one pass each:
    // they are the ones no longer alive (those freed before are taken out by address first).
    if (!_retired.empty()) CompactBehaviourLists();
    for (auto* list : {&_starting, &_fixedUpdates, &_updates, &_lateUpdates})
        std::erase_if(*list, [](const Behaviour* b) { return !b->IsAlive(); });
    // Read now because the root is freed below. It picks the one list to sweep for the whole
    // subtree.
    bool dormant = root.IsTemplate();
    for (GameObject* object : subtree) {
        // _persistent holds plain addresses; one left behind could make a later object at the same
        // address count as persistent.
        std::erase(_persistent, object);
        object->Expire();
    }
    // One pass frees them all (a search per object would cost the level's size squared).
    for (auto& object : dormant ? _templates : _objects)
        if (object && !object->IsAlive()) object.reset();
    _subtree = std::move(subtree);
}

void World::CompactLists() {
    if (!_retired.empty()) CompactBehaviourLists();
    // DestroyNow leaves null slots in place of freed objects. They are closed up here in one pass
    // for all objects destroyed in the call, and the others keep their creation order.
    std::erase(_objects, nullptr);
    std::erase(_templates, nullptr);
    _listsDirty = false;
}

// Behaviours destroyed on their own and freed at once, by address. Sorted once, so that n of them
// cost n log n, not n squared.
void World::CompactBehaviourLists() {
    std::sort(_retired.begin(), _retired.end());
    auto retired = [this](Behaviour* b) { return std::binary_search(_retired.begin(), _retired.end(), b); };
    // The retired behaviours are freed memory by now, so their addresses are compared and never
    // followed. The binary search relies on the sort above.
    for (auto* list : {&_starting, &_fixedUpdates, &_updates, &_lateUpdates}) std::erase_if(*list, retired);
    _retired.clear();
}

}  // namespace Engine
