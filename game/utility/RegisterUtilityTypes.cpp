#include "game/utility/RegisterUtilityTypes.h"

#include "engine/scene/TypeRegistry.h"

void RegisterUtilityTypes(Engine::TypeRegistry& registry) { (void)registry; }
