#include "game/utility/RegisterDevToolTypes.h"

#include "engine/scene/TypeRegistry.h"

void RegisterDevToolTypes(Engine::TypeRegistry& registry) { (void)registry; }
