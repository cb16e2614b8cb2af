/*
 * Records the presentation components in the registry under the names scene data uses, as
 * RegisterGameplayTypes does for the gameplay ones. The strings must stay in step with stored
 * scenes, or those scenes would name types the registry does not know.
 */
#include "game/gameplay/RegisterPresentationTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/gameplay/AnimationController.h"
#include "game/gameplay/CameraAnimations.h"
#include "game/gameplay/CameraAutoFOV.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/IntroShortcut.h"
#include "game/gameplay/LevelResult.h"

void RegisterPresentationTypes(Engine::TypeRegistry& registry) {
    registry.Component<CameraAnimations>("CameraAnimations");
    registry.Component<AnimationController>("AnimationController");
    registry.Component<CameraAutoFOV>("CameraAutoFOV");
    registry.Component<CameraShake>("CameraShake");
    registry.Component<IntroShortcut>("IntroShortcut");
    registry.Component<LevelResult>("LevelResult");
}
