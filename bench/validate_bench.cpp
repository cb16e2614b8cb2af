// What `dunkdash validate` costs on a file with many problems: one unknown field per object, each
// on its own line. Every problem's line is a lookup in one index of the file, so the time grows
// with the file, not with the file times the problems.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/ContentCheck.h"
#include "engine/scene/RegisterSceneTypes.h"
#include "engine/scene/TypeRegistry.h"

namespace {

std::filesystem::path FileWithProblems(int count) {
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dd-validate-bench-" + std::to_string(count) + ".json");
    std::string text = "{\"root\": {\"name\": \"r\", \"children\": [\n";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? ",\n" : "") + "{\"name\": \"c" + std::to_string(i) + "\",\n \"bogus\": 1}";
    std::ofstream(file) << text << "]}}\n";
    return file;
}

void BM_ValidateFileWithProblems(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    std::filesystem::path file = FileWithProblems(count);
    Engine::TypeRegistry registry;
    Engine::RegisterSceneTypes(registry);
    for (auto _ : state) {
        std::vector<Engine::Problem> problems = Engine::CheckContent(file, registry);
        if (problems.size() != static_cast<size_t>(count)) state.SkipWithError("unexpected problem count");
        benchmark::DoNotOptimize(problems.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(BM_ValidateFileWithProblems)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
