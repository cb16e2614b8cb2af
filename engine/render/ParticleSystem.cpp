#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/AnimationSystem.h"

namespace Engine {

namespace {

constexpr float kStandardGravity = 9.81f;
constexpr float kMinDuration = 0.05f;
constexpr float kTwoPi = 6.2831853071795864f;
constexpr double kCountTolerance = 1e-6;  // keeps 60 frames of 1/60 s at 10 per second at 10

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// floor(owed), but most steps owe a fraction below one and need no floor.
double WholeParticles(double owed) { return owed >= 0 && owed < 1 ? 0.0 : std::floor(owed); }

float Draw(Random& random, const ParticleRange& range) { return random.Range(range.min, range.max); }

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
            Vector3 direction = RandomDirection(random);
            return {direction * (radius * std::cbrt(random.Value())), direction};
        }
        case ParticleShape::Cone: break;
    }
    // A point of the base disc; the further out, the more the direction leans towards the side.
    float reach = std::sqrt(random.Value());
    float phi = random.Value() * kTwoPi;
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
}

void ParticleSystem::StopSelf() { _playing = _emitting = false; }

void ParticleSystem::ClearSelf() { _particles.clear(); }

Matrix4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == SimulationSpace::World ? Matrix4(1) : transform().LocalToWorldMatrix();
}

void ParticleSystem::Awake() {
    _random =
        std::make_shared<Random>(static_cast<uint32_t>(world().random().Range(0, std::numeric_limits<int>::max())));
}

void ParticleSystem::OnEnable() {
    world().Get<AnimationSystem>().ParticleSystems().Add(*this);
    if (!playOnAwake) return;
    ClearSelf();
    _playing = false;
    PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (auto* system = world().TryGet<AnimationSystem>()) system->ParticleSystems().Remove(*this);
}

void ParticleSystem::Advance(float deltaTime) {
    if (!_particles.empty()) Age(deltaTime);
    if (IsEmitting()) EmitOver(deltaTime);
    if (_playing && !_emitting && _particles.empty()) _playing = false;  // a finished one-shot
}

float ParticleSystem::Duration() const { return std::max(duration, kMinDuration); }

std::span<const Particle> ParticleSystem::Particles() const {
    if (!_shaded) ShadeAll();
    return _particles;
}

void ParticleSystem::ShadeAll() const {
    for (Particle& p : _particles) Shade(p);
    _shaded = true;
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

void ParticleSystem::Age(float deltaTime) {
    _shaded = false;
    Vector3 gravity = Vector3(0, -kStandardGravity * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    Vector3 pull = gravity * deltaTime;
    Particle* p = _particles.data();
    Particle* end = p + _particles.size();
    while (p != end) {
        p->age += deltaTime;
        if (p->age >= p->lifetime) {
            *p = *--end;  // the last one takes the place of the dead one
            continue;
        }
        p->velocity += pull;
        p->position += p->velocity * deltaTime;
        ++p;
    }
    _particles.resize(static_cast<size_t>(end - _particles.data()));
    _shaded = _particles.empty();
}

// Runs the emission clock over `deltaTime`, a cycle at a time, so bursts fire in every cycle.
void ParticleSystem::EmitOver(float deltaTime) {
    double length = Duration();
    double remaining = deltaTime;
    while (remaining > 0 && _emitting) {
        double from = _cycleTime;
        double to = std::min(length, from + remaining);
        int count = 0;
        for (const ParticleBurst& burst : bursts)
            if (burst.time >= from && burst.time < to) count += std::max(0, burst.count);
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
    int room = std::max(0, maxParticles) - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    if (_particles.capacity() < static_cast<size_t>(maxParticles))
        _particles.reserve(static_cast<size_t>(maxParticles));
    // In world space, particles start where the object stands now: its matrix and rotation,
    // read once for the burst.
    bool inWorld = simulationSpace == SimulationSpace::World;
    Matrix4 toWorld = inWorld ? transform().LocalToWorldMatrix() : Matrix4(1);
    Quaternion turn = inWorld ? transform().Rotation() : Quaternion(1, 0, 0, 0);
    Random& random = *_random;
    _shaded = false;
    for (int i = 0; i < count; ++i) {
        Spawn spawn = SampleShape(random, shape, radius, angle);
        Particle p;
        p.lifetime = Draw(random, startLifetime);
        p.startSize = Draw(random, startSize);
        p.startColor = startColor;
        Vector3 velocity = spawn.direction * Draw(random, startSpeed);
        p.position = inWorld ? Vector3(toWorld * Vector4(spawn.position, 1)) : spawn.position;
        p.velocity = inWorld ? turn * velocity : velocity;
        _particles.push_back(p);
    }
}

}  // namespace Engine
