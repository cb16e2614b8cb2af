#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/CameraView.h"

namespace Engine {

namespace {

constexpr float kStandardGravity = 9.81f;
constexpr float kMinDuration = 0.05f;
constexpr float kTwoPi = 6.2831853071795864f;
constexpr double kCountTolerance = 1e-6;   // keeps 60 frames of 1/60 s at 10 per second at 10
constexpr double kCatchUpStep = 1.0 / 60;  // a held-back system's replay, when frames take no time
constexpr double kNeverDies = std::numeric_limits<double>::infinity();

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// floor(owed), but most steps owe a fraction below one and need no floor.
double WholeParticles(double owed) { return owed >= 0 && owed < 1 ? 0.0 : std::floor(owed); }

float Draw(Random& random, const ParticleRange& range) { return random.Range(range.min, range.max); }

// Uniform over the sphere: equal slices of z have equal surface area, so z is drawn evenly and r
// is the circle's radius at that height.
Vector3 RandomDirection(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float phi = random.Value() * kTwoPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

struct Spawn {
    Vector3 position;
    Vector3 direction;
};

Spawn SampleShape(Random& random, ParticleShape shape, float radius, float angleDegrees) {
    switch (shape) {
        case ParticleShape::Point: return {Vector3(0), RandomDirection(random)};
        case ParticleShape::Sphere: {
            // The cube root spreads points evenly through the volume: a draw of 0.125 lands at
            // half the radius, inside which lies an eighth of the ball.
            Vector3 direction = RandomDirection(random);
            return {direction * (radius * std::cbrt(random.Value())), direction};
        }
        case ParticleShape::Cone: break;
    }
    // A point of the base disc; the further out, the more the direction leans towards the side.
    float reach = std::sqrt(random.Value());
    float phi = random.Value() * kTwoPi;
    // `reach` is a square root for even density over the disc: a draw of 0.25 gives 0.5, so with
    // an angle of 25 the direction leans 12.5 degrees.
    float lean = angleDegrees * Math::kDegToRad * reach;
    Vector3 radial{std::cos(phi), std::sin(phi), 0};
    return {radial * (radius * reach), radial * std::sin(lean) + Math::kForward * std::cos(lean)};
}

template <class F>
void VisitSystems(Transform& node, F& f) {
    for (auto& component : node.gameObject().Components())
        if (auto* system = FastCast<ParticleSystem>(component.get())) f(*system);
    for (Transform* child : node.Children()) VisitSystems(*child, f);
}

}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(F&& f) {
    VisitSystems(transform(), f);
}

void ParticleSystem::Play() {
    ForSelfAndChildren([](ParticleSystem& s) { s.PlaySelf(); });
}
void ParticleSystem::Stop() {
    ForSelfAndChildren([](ParticleSystem& s) { s.StopSelf(); });
}
void ParticleSystem::Clear() {
    ForSelfAndChildren([](ParticleSystem& s) { s.ClearSelf(); });
}

void ParticleSystem::PlaySelf() {
    if (_playing) return;
    _playing = _emitting = true;
    _cycleTime = 0;
    _rateCarry = 0;
    _heldBack = 0;
    // Room for every particle now (playing starts in the level's creation), not at the first
    // emission, which may come in the middle of a level once the system is seen.
    if (_launches.capacity() < static_cast<size_t>(Capacity())) _launches.reserve(static_cast<size_t>(Capacity()));
}

// What was held back out of sight is emitted first: it fades out like the rest.
void ParticleSystem::StopSelf() {
    if (_heldBack > 0 && IsEmitting()) CatchUp(0);
    _playing = _emitting = false;
}

void ParticleSystem::ClearSelf() {
    _launches.clear();
    _filled = false;
}

Matrix4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == SimulationSpace::World ? Matrix4(1) : transform().LocalToWorldMatrix();
}

void ParticleSystem::Awake() {
    if (maxParticles > kParticleLimit)
        world().log().Warning("ParticleSystem on '{}': maxParticles {} is above the limit of {}; it holds {}",
                              gameObject().Name(), maxParticles, kParticleLimit, kParticleLimit);
    _random = std::make_shared<Generator>();
    _random->seed = static_cast<uint32_t>(world().random().Range(0, std::numeric_limits<int>::max()));
}

void ParticleSystem::OnEnable() {
    world().Get<AnimationSystem>().ParticleSystems().Add(*this);
    if (!playOnAwake) return;
    ClearSelf();
    // PlaySelf returns at once while `_playing` is set, so it is reset to force a fresh cycle.
    _playing = false;
    PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (auto* system = world().TryGet<AnimationSystem>()) system->ParticleSystems().Remove(*this);
}

void ParticleSystem::Advance(float deltaTime) {
    _clock += deltaTime;
    _filled = false;
    if (!_launches.empty() && _clock >= _nextDeath) RemoveDead();
    if (IsEmitting()) {
        if (HeldBack()) {
            _heldBack += deltaTime;
        } else {
            if (_heldBack > 0) CatchUp(deltaTime);
            EmitOver(deltaTime);
        }
    }
    if (_playing && !_emitting && _launches.empty()) _playing = false;  // a finished one-shot
}

// A looping cycle of length 0 would keep EmitOver in its loop for ever, as no time would be used
// up.
float ParticleSystem::Duration() const { return std::max(duration, kMinDuration); }

// How far from the object its particles can be seen: the shape, the flight of the longest life
// at the fastest speed, the fall, the largest size.
float ParticleSystem::Reach() const {
    float life = std::max({0.0f, startLifetime.min, startLifetime.max});
    float speed = std::max(std::abs(startSpeed.min), std::abs(startSpeed.max));
    float size = std::max(std::abs(startSize.min), std::abs(startSize.max));
    float fall = 0.5f * kStandardGravity * std::abs(gravityModifier) * life * life;
    float reach = std::abs(radius) + speed * life + fall + size;
    if (simulationSpace == SimulationSpace::World) return reach;
    Vector3 scale = glm::abs(transform().LossyScale());
    return reach * std::max({scale.x, scale.y, scale.z});
}

// A looping system's emission waits out of sight: its flags stay as they are while it plays.
bool ParticleSystem::HeldBack() {
    return looping && !_gate.Open(CameraView::Of(world()), transform(), [this] { return Reach(); });
}

// Replays the held-back time before this frame's step, in steps of this frame's length, but only
// the last lifetime of it: what was emitted earlier would be dead by now. The emission clock
// runs over the rest without emitting. Particles start where the object stands now.
void ParticleSystem::CatchUp(float deltaTime) {
    double owed = _heldBack;
    _heldBack = 0;
    double replay = std::min(owed, static_cast<double>(std::max({0.0f, startLifetime.min, startLifetime.max})));
    SkipEmission(owed - replay);
    double now = _clock;
    double end = now - deltaTime;
    double step = deltaTime > 0 ? deltaTime : kCatchUpStep;
    for (double t = end - replay; end - t > 1e-9 && _emitting;) {
        double h = std::min(step, end - t);
        t += h;
        _clock = t;
        if (!_launches.empty() && _clock >= _nextDeath) RemoveDead();
        EmitOver(static_cast<float>(h));
    }
    _clock = now;
    if (!_launches.empty() && _clock >= _nextDeath) RemoveDead();
}

// The emission clock and the rate's carry over `seconds` of a looping cycle, nothing emitted.
void ParticleSystem::SkipEmission(double seconds) {
    if (seconds <= 0) return;
    _rateCarry += std::max(0.0f, rateOverTime) * seconds;
    _rateCarry = std::max(0.0, _rateCarry - std::floor(_rateCarry + kCountTolerance));
    _cycleTime = std::fmod(_cycleTime + seconds, static_cast<double>(Duration()));
}

std::span<const Particle> ParticleSystem::Particles() const {
    if (!_filled) Fill();
    return _particles;
}

void ParticleSystem::Fill() const {
    Vector3 gravity = Vector3(0, -kStandardGravity * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    if (_particles.capacity() < _launches.size())
        _particles.reserve(std::max(_launches.size(), static_cast<size_t>(Capacity())));
    _particles.resize(_launches.size());
    for (size_t i = 0; i < _launches.size(); ++i) {
        const Launch& launch = _launches[i];
        Particle& p = _particles[i];
        float t = static_cast<float>(_clock - launch.birth);
        p.age = t;
        p.lifetime = launch.lifetime;
        p.velocity = launch.velocity + gravity * t;
        p.position = launch.origin + launch.velocity * t + gravity * (0.5f * t * t);
        p.startSize = launch.startSize;
        p.startColor = launch.startColor;
        Shade(p);
    }
    _filled = true;
}

void ParticleSystem::Shade(Particle& p) const {
    float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
    p.size = p.startSize * (sizeOverLifetime.keys.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
    p.color = Multiply(p.startColor, ColorOverLifetime(life));
}

Color ParticleSystem::ColorOverLifetime(float t) const {
    const auto& keys = colorOverLifetime;
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const ParticleColorKey& a = keys[i - 1];
            const ParticleColorKey& b = keys[i];
            return Color::Lerp(a.color, b.color, Math::InverseLerp(a.time, b.time, t));
        }
    return keys.back().color;
}

// The last one takes the place of a dead one, as particles have always been removed.
void ParticleSystem::RemoveDead() {
    Launch* p = _launches.data();
    Launch* end = p + _launches.size();
    double next = kNeverDies;
    while (p != end) {
        if (_clock >= p->death) {
            *p = *--end;
            continue;
        }
        next = std::min(next, p->death);
        ++p;
    }
    _launches.resize(static_cast<size_t>(end - _launches.data()));
    _nextDeath = next;
}

// Runs the emission clock over `deltaTime`, a cycle at a time, so bursts fire in every cycle.
void ParticleSystem::EmitOver(float deltaTime) {
    double length = Duration();
    double remaining = deltaTime;
    while (remaining > 0 && _emitting) {
        double from = _cycleTime;
        double to = std::min(length, from + remaining);
        int count = 0;
        // The span is half-open, so a burst exactly where one step ends fires in the next step,
        // not in both.
        for (const ParticleBurst& burst : bursts)
            if (burst.time >= from && burst.time < to) count += std::max(0, burst.count);
        // At 10 per second a step of 1/60 s adds about 0.167, so a particle comes out on the sixth
        // step and the remainder carries over.
        _rateCarry += std::max(0.0f, rateOverTime) * (to - from);
        double owed = WholeParticles(_rateCarry + kCountTolerance);
        _rateCarry -= owed;
        if (count > 0 || owed > 0) Emit(count + static_cast<int>(owed));
        remaining -= to - from;
        _cycleTime = to;
        if (_cycleTime >= length) {
            if (looping)
                _cycleTime = 0;
            else
                _emitting = false;
        }
    }
}

void ParticleSystem::Emit(int count) {
    int room = Capacity() - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    if (_launches.capacity() < static_cast<size_t>(Capacity())) _launches.reserve(static_cast<size_t>(Capacity()));
    if (_launches.empty()) _nextDeath = kNeverDies;
    // In world space, particles start where the object stands now: its matrix and rotation,
    // read once for the burst.
    bool inWorld = simulationSpace == SimulationSpace::World;
    Matrix4 toWorld = inWorld ? transform().LocalToWorldMatrix() : Matrix4(1);
    Quaternion turn = inWorld ? transform().Rotation() : Quaternion(1, 0, 0, 0);
    Random& random = _random->Get();
    _filled = false;
    for (int i = 0; i < count; ++i) {
        Spawn spawn = SampleShape(random, shape, radius, angle);
        Launch launch;
        launch.lifetime = Draw(random, startLifetime);
        launch.startSize = Draw(random, startSize);
        launch.startColor = startColor;
        Vector3 velocity = spawn.direction * Draw(random, startSpeed);
        launch.origin = inWorld ? Vector3(toWorld * Vector4(spawn.position, 1)) : spawn.position;
        launch.velocity = inWorld ? turn * velocity : velocity;
        launch.birth = _clock;
        launch.death = _clock + launch.lifetime;
        _nextDeath = std::min(_nextDeath, launch.death);
        _launches.push_back(launch);
    }
}

}  // namespace Engine
