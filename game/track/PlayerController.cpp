/*
 * Caches the track follower in Start, which must run before Update dereferences it.
 */
#include "game/track/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void PlayerController::Start() { _follow = GetComponent<Tarvex::TrackBuilder::TrackFollow>(); }

void PlayerController::Update() { _follow->Move(Speed * world().time().DeltaTime()); }
