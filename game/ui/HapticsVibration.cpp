/*
 * Forwards the pulse to a sibling component whose handle Start stores once.
 */
#include "game/ui/HapticsVibration.h"

#include "engine/core/GameObject.h"

void HapticsVibration::Selection() { _vibration->Custom(Engine::HapticKind::Selection); }

void HapticsVibration::Start() { _vibration = GetComponent<VibrationBehaviour>(); }
