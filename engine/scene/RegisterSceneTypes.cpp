/*
 * Fills a TypeRegistry with the data assets and listener components under the names given here.
 * Shared variables go through a helper that adds a step after loading; the other types are
 * registered directly. It is to be called once for each registry, since a second call would throw
 * on the first name.
 */
#include "engine/scene/RegisterSceneTypes.h"

#include "engine/data/Constant.h"
#include "engine/data/List.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"
#include "engine/scene/SignalListener.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/detail/VariableListener.h"

namespace Engine {

// The registry runs the callback after an asset's fields are read; run any earlier, the reset
// would not see the initial value from the file.
template <class T>
static void RegisterSharedVariable(TypeRegistry& registry, std::string name) {
    // A loaded variable starts at its configured initial value.
    registry.Asset<T>(std::move(name), [](T& variable) { variable.ResetToInitial(); });
}

void RegisterSceneTypes(TypeRegistry& registry) {
    RegisterSharedVariable<SharedInt>(registry, "SharedInt");
    RegisterSharedVariable<SharedBool>(registry, "SharedBool");
    RegisterSharedVariable<SharedFloat>(registry, "SharedFloat");
    RegisterSharedVariable<SharedObject>(registry, "SharedObject");
    registry.Asset<ConstInt>("ConstInt");
    registry.Asset<ConstBool>("ConstBool");
    registry.Asset<ConstFloat>("ConstFloat");
    registry.Asset<ConstVector3>("ConstVector3");
    registry.Asset<Signal>("Signal");
    registry.Asset<IntSignal>("IntSignal");
    registry.Asset<ObjectSignal>("ObjectSignal");
    registry.Asset<Vector2Signal>("Vector2Signal");
    registry.Asset<ObjectList>("ObjectList");
    registry.Asset<IntList>("IntList");

    // Components and assets share one set of names in the registry, so a listener needs a name
    // that differs from its signal's or variable's.
    registry.Component<SignalListener>("SignalListener");
    registry.Component<IntSignalListener>("IntSignalListener");
    registry.Component<ObjectSignalListener>("ObjectSignalListener");
    registry.Component<Vector2SignalListener>("Vector2SignalListener");
    registry.Component<SharedIntListener>("SharedIntListener");
    registry.Component<SharedBoolListener>("SharedBoolListener");
    registry.Component<SharedFloatListener>("SharedFloatListener");
    registry.Component<SharedObjectListener>("SharedObjectListener");
}

}  // namespace Engine
