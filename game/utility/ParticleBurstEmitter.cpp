/*
 * Awake picks the system and reserves its particles; EmitAt moves that system, then fires through
 * Emit.
 */
#include "game/utility/ParticleBurstEmitter.h"

#include "engine/core/Transform.h"

namespace Tarvex::Utility {

void ParticleBurstEmitter::Awake() {
    if (!particle) particle = GetComponent<Engine::ParticleSystem>();
    if (particle) particle->ReserveParticles();  // no allocation at the event itself
}

void ParticleBurstEmitter::Emit() { particle->Burst(count); }

void ParticleBurstEmitter::EmitAt(Engine::Handle<Engine::GameObject> target) {
    // The move persists: a later plain Emit bursts here unless something moves the system again.
    particle->transform().SetPosition(target->transform().Position() + offset);
    Emit();
}

}  // namespace Tarvex::Utility
