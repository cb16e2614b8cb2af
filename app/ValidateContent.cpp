#include <cstdio>

#include "app/Commands.h"
#include "app/GameRules.h"
#include "app/GameSetup.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace {

// What reading `path` as the game reads it finds: problems and wiring.
Engine::ContentReport Read(const std::string& path) {
    Engine::TypeRegistry registry;
    RegisterGameTypes(registry, Engine::ContentRootOf(path));
    return Engine::ReadContent(path, registry);
}

}  // namespace

// Both commands print to stdout, one line each with its place, so that a designer (or an editor
// reading "file:line") can walk through them; validate's summary says what to do next.
int ShowWiring(const std::string& path) {
    Engine::ContentReport report = Read(path);
    for (const Engine::WiringLine& wire : report.wiring)
        std::printf("%s \u2192 %s  (%s:%d)\n", wire.source.c_str(), wire.handler.c_str(), wire.file.c_str(), wire.line);
    for (const Engine::Problem& problem : report.problems) std::printf("%s\n", problem.ToString().c_str());
    return report.problems.empty() ? 0 : 1;
}

int ValidateContent(const std::string& path) {
    std::vector<Engine::Problem> problems = Read(path).problems;
    for (Engine::Problem& problem : CheckGameRules(path)) problems.push_back(std::move(problem));
    size_t files = Engine::ContentFiles(path).size();
    for (const Engine::Problem& problem : problems) std::printf("%s\n", problem.ToString().c_str());
    if (problems.empty()) {
        std::printf("validate %s: %zu file%s, no problems\n", path.c_str(), files, files == 1 ? "" : "s");
        return 0;
    }
    std::printf("validate %s: %zu problem%s in %zu file%s\n", path.c_str(), problems.size(),
                problems.size() == 1 ? "" : "s", files, files == 1 ? "" : "s");
    return 1;
}
