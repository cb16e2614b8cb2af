/*
 * Words the range errors and makes compiler type names readable for messages.
 */
#include "engine/core/Errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

void CheckIndex(long long index, long long size, const char* what) {
    if (index < 0 || index >= size)
        throw IndexError(std::string(what) + " " + std::to_string(index) + " is out of range [0, " +
                         std::to_string(size) + ")");
}

std::string DemangledName(const char* mangled) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free; if it fails, the mangled name is
    // returned as it is.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace Engine
