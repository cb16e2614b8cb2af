/*
 * Ties the type of each authoring component to a name in the registry passed in, and keeps no
 * state of its own. The names are separate string literals, so renaming a class does not change
 * the name it is registered under.
 */
#include "game/utility/RegisterDevToolTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/utility/BoxColliderGizmo.h"
#include "game/utility/DevCameraRotator.h"
#include "game/utility/DevCommentary.h"
#include "game/utility/RangeGizmo.h"
#include "game/utility/SelectParent.h"
#include "game/utility/SimpleGizmo.h"

void RegisterDevToolTypes(Engine::TypeRegistry& registry) {
    using namespace Tarvex::Utility;
    registry.Component<BoxColliderGizmo>("BoxColliderGizmo");
    registry.Component<SimpleGizmo>("SimpleGizmo");
    registry.Component<RangeGizmo>("RangeGizmo");
    registry.Component<DevCameraRotator>("DevCameraRotator");
    registry.Component<DevCommentary>("DevCommentary");
    registry.Component<SelectParent>("SelectParent");
}
