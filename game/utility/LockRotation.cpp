/*
 * Records the world rotation once in Awake and writes it back in every Update.
 */
#include "game/utility/LockRotation.h"

#include "engine/core/Transform.h"

namespace Tarvex::Utility {

void LockRotation::Awake() { initialRotation = transform().Rotation(); }

void LockRotation::Update() { transform().SetRotation(initialRotation); }

}  // namespace Tarvex::Utility
