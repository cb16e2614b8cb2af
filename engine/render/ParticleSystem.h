#pragma once
// CPU particles: emission over time and in bursts from a point, a sphere or a cone; each
// particle lives its lifetime, falls by the gravity modifier, and takes its size and colour over
// its life from curves. Plain data stepped at the animate step of the frame (AnimationSystem) by
// scaled time; the renderer reads Particles() and SimulationToWorld(), tests read the same.
//
// Play starts emission from the start of the cycle (a playing system carries on); Stop ends
// emission and lets live particles finish their life; Clear removes the live particles. Play, Stop and Clear also act on the
// particle systems of the children, as effects are often several systems under one object.
// A non-looping system stops by itself once its duration is over and its particles are gone.
// Random values come from a source seeded from the world's at creation, so a headless run with
// a fixed seed is reproducible. Particles live in one buffer of `maxParticles`, reserved once:
// stepping allocates nothing. A step of a system with nothing alive and nothing to emit costs a
// few compares.
//
// A particle keeps what it was launched with; its age, place and velocity are worked out from the
// system's clock when Particles() is read (p = p0 + v0 t + g t^2 / 2, gravity as the system's
// rotation has it then), so a step does no work per particle: it compares the clock with the
// next death and removes the dead only then. A looping system that emits while its object is out
// of the main camera's sight (CameraView, with its margin) emits nothing and catches up when
// it comes into view, emitting what is still alive of what it would have emitted, so a seen
// frame looks as before. Its flags do not depend on particles while it plays, so nothing that
// gameplay reads changes; a one-shot system is never held back.
#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/ViewGate.h"
#include "engine/render/AnimationCurve.h"

namespace Engine {

enum class ParticleShape { Point, Sphere, Cone };
enum class SimulationSpace { Local, World };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::pair<ParticleShape, const char*> values[] = {
        {ParticleShape::Point, "Point"}, {ParticleShape::Sphere, "Sphere"}, {ParticleShape::Cone, "Cone"}};
};
template <>
struct EnumNames<SimulationSpace> {
    static constexpr std::pair<SimulationSpace, const char*> values[] = {{SimulationSpace::Local, "Local"},
                                                                         {SimulationSpace::World, "World"}};
};

// A value drawn uniformly from [min, max] for each particle.
struct ParticleRange {
    float min = 0;
    float max = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("min", min);
        v.Field("max", max);
    }
};

// `count` particles at once when the cycle reaches `time` (seconds from the start of a cycle).
struct ParticleBurst {
    float time = 0;
    int count = 10;

    template <class V>
    void Reflect(V& v) {
        v.Field("time", time);
        v.Field("count", count);
    }
};

// A colour at `time`, 0 (birth) to 1 (death) of a particle's life.
struct ParticleColorKey {
    float time = 0;
    Color color;

    template <class V>
    void Reflect(V& v) {
        v.Field("time", time);
        v.Field("color", color);
    }
};

struct Particle {
    Vector3 position{0};  // in simulation space
    Vector3 velocity{0};  // in simulation space, units per second
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;  // startSize times sizeOverLifetime
    Color startColor;
    Color color;  // startColor times colorOverLifetime
};

class ParticleSystem : public Script<ParticleSystem> {
public:
    void Play();
    void Stop();
    void Clear();
    // `count` particles at once from where the system stands now, playing or not, up to
    // maxParticles: one system serves every burst of an event (a pop, a puff of dust), its
    // buffer reserved once. Only this system, not its children; nothing before it is awake.
    void Burst(int count) {
        if (_random) Emit(count);
    }
    // Takes the buffer of maxParticles now (while a level loads) rather than at the first emission.
    void ReserveParticles() {
        _launches.reserve(static_cast<size_t>(Capacity()));
        _particles.reserve(static_cast<size_t>(Capacity()));
    }
    // The most particles one system holds, whatever its file asks for: a level's effects use tens,
    // and a mistyped count must not take the phone's memory. A larger maxParticles is warned
    // about when the system wakes and held to this.
    static constexpr int kParticleLimit = 10000;
    // maxParticles, within 0 and kParticleLimit.
    int Capacity() const { return std::clamp(maxParticles, 0, kParticleLimit); }
    // Between Play and Stop (or the natural end of a non-looping system).
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && _emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_launches.empty(); }

    // Size and colour are brought up to date here, on reading: a run nobody draws skips them.
    std::span<const Particle> Particles() const;
    int ParticleCount() const { return static_cast<int>(_launches.size()); }
    // Seconds into the current cycle.
    float CycleTime() const { return static_cast<float>(_cycleTime); }
    // Maps particle positions to the world: identity in world space, the object's matrix in local.
    Matrix4 SimulationToWorld() const;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v.Field("duration", duration);
        v.Field("looping", looping);
        v.Field("playOnAwake", playOnAwake);
        v.Field("maxParticles", maxParticles);
        v.Field("startLifetime", startLifetime);
        v.Field("startSpeed", startSpeed);
        v.Field("startSize", startSize);
        v.Field("startColor", startColor);
        v.Field("sizeOverLifetime", sizeOverLifetime);
        v.Field("colorOverLifetime", colorOverLifetime);
        v.Field("gravityModifier", gravityModifier);
        v.Field("rateOverTime", rateOverTime);
        v.Field("bursts", bursts);
        v.Field("shape", shape);
        v.Field("radius", radius);
        v.Field("angle", angle);
        v.Field("simulationSpace", simulationSpace);
        v.Handler("Play", &ParticleSystem::Play);
        v.Handler("Stop", &ParticleSystem::Stop);
        v.Handler("Clear", &ParticleSystem::Clear);
        v.Handler("Burst", &ParticleSystem::Burst);
    }

    // Seconds of one emission cycle (at least 0.05).
    float duration = 5;
    bool looping = true;
    // Starts playing from the beginning each time the component becomes enabled and active.
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleRange startLifetime{5, 5};
    ParticleRange startSpeed{5, 5};
    ParticleRange startSize{1, 1};
    Color startColor;
    // Size factor over normalised age (0 to 1); an empty curve keeps the start size.
    AnimationCurve sizeOverLifetime;
    // Colour factor over normalised age, linear between keys; no keys keeps the start colour.
    std::vector<ParticleColorKey> colorOverLifetime;
    // Times the standard gravity of 9.81 downwards.
    float gravityModifier = 0;
    // Particles per second while emitting.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;  // of the sphere, or of the cone's base
    float angle = 25;  // degrees between the cone's axis (+z) and its side
    SimulationSpace simulationSpace = SimulationSpace::Local;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    void Advance(float deltaTime);
    void PlaySelf();
    void StopSelf();
    void ClearSelf();
    template <class F>
    void ForSelfAndChildren(F&& f);

    // A particle as it was emitted: everything else follows from the clock.
    struct Launch {
        Vector3 origin{0};
        Vector3 velocity{0};
        double birth = 0;  // on the system's clock
        double death = 0;  // birth + lifetime
        float lifetime = 1;
        float startSize = 1;
        Color startColor;
    };

    void RemoveDead();
    void EmitOver(float deltaTime);
    void Emit(int count);
    // Emission held back out of sight: the clock runs on, the emission waits.
    bool HeldBack();
    void CatchUp(float deltaTime);
    void SkipEmission(double seconds);
    float Duration() const;
    float Reach() const;
    // Fills _particles from the launches at the clock, with size and colour.
    void Fill() const;
    void Shade(Particle& particle) const;
    Color ColorOverLifetime(float t) const;

    std::vector<Launch> _launches;
    mutable std::vector<Particle> _particles;  // what Particles() gives, filled on reading
    mutable bool _filled = true;               // _particles matches the launches and the clock
    bool _playing = false;
    bool _emitting = false;
    double _clock = 0;      // seconds stepped
    double _nextDeath = 0;  // the earliest death of a live particle
    double _heldBack = 0;   // seconds of emission owed while out of sight
    double _cycleTime = 0;
    double _rateCarry = 0;  // fraction of a particle owed by the rate
    ViewGate _gate;
    // Its 5 KB of state on the heap, made in Awake and seeded at the first draw (seeding is most
    // of a system's creation, and a level makes dozens): a system that never woke (a level
    // file's, a prefab's) holds none, and its copies copy a pointer. A copy shares the generator
    // only until its own Awake, before its first step.
    struct Generator {
        uint32_t seed = 0;
        std::optional<Random> random;  // empty until the first draw
        Random& Get() { return random ? *random : random.emplace(seed); }
    };
    std::shared_ptr<Generator> _random;
};

}  // namespace Engine
