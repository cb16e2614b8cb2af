#pragma once
// One problem found in a content file, with its place: the file, the line (0 when unknown) and
// the JSON pointer of the value at fault.
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

enum class ProblemKind {
    Error,       // the file cannot be loaded
    Unassigned,  // a field marked Required is left unassigned: loads, but `validate` rejects it
};

struct Problem {
    ProblemKind kind = ProblemKind::Error;
    std::string file;
    int line = 0;
    std::string pointer;
    std::string message;

    // "content/scenes/game.json:14: /objects/0/components/1/Speed: expected a number, got ..."
    std::string ToString() const;
};

// Thrown by the loader when a file (or anything it references) has errors. Nothing it read is
// left in the world.
struct SceneLoadError : std::runtime_error {
    explicit SceneLoadError(std::vector<Problem> problems);
    std::vector<Problem> problems;
};

}  // namespace Engine
