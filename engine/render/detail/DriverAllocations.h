#pragma once
// Internal to engine/render; game and app code include the headers of engine/render/ outside detail/ instead.
// Mesa keeps a few allocations made on its first calls (context set-up, the draw paths it compiles
// on first use) until the process ends, and unloads the code that made them before the leak
// checker runs, so their stacks cannot be told from ours. In sanitizer builds the calls into the
// driver that allocate that way run inside an IgnoredDriverAllocations scope; elsewhere it is empty.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {

#if defined(__SANITIZE_ADDRESS__)
using IgnoredDriverAllocations = __lsan::ScopedDisabler;
#else
struct IgnoredDriverAllocations {
    IgnoredDriverAllocations() {}  // user-provided, so that a scope of it is not an unused variable
};
#endif

}  // namespace Engine
