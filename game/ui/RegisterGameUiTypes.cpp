#include "game/ui/RegisterGameUiTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ui/EndPanelBehaviour.h"
#include "game/ui/UpdateLabelBehaviour.h"

void RegisterGameUiTypes(Engine::TypeRegistry& registry) {
    registry.Component<EndPanelBehaviour>("EndPanelBehaviour");
    registry.Component<UpdateLabelBehaviour>("UpdateLabelBehaviour");
}
