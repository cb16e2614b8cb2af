#include <cstdio>

#include "app/Commands.h"
#include "app/GameRules.h"
#include "app/GameSetup.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

// Every problem goes to stdout, one per line with its place, so that a designer (or an editor
// reading "file:line:") can walk through them; the summary says what to do next.
int ValidateContent(const std::string& path) {
    Engine::TypeRegistry registry;
    RegisterGameTypes(registry, Engine::ContentRootOf(path));
    std::vector<Engine::Problem> problems = Engine::CheckContent(path, registry);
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
