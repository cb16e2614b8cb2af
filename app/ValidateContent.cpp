#include <cstdio>

#include "app/Commands.h"

// Placeholder until scene files can be loaded.
int ValidateContent(const std::string& path) {
    std::fprintf(stderr, "validate %s: no content loader yet\n", path.c_str());
    return 0;
}
