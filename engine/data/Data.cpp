// engine_data is header-only templates; this unit instantiates them once so that the library has
// an object file and template errors show up when the module itself is built.
#include "engine/data/Constant.h"
#include "engine/data/EventList.h"
#include "engine/data/List.h"
#include "engine/data/Reference.h"
#include "engine/data/SharedVariable.h"
#include "engine/data/Signal.h"

namespace Engine {
template class SharedVariable<int>;
template class ListAsset<int>;
template class SignalOf<int>;
}  // namespace Engine
