/*
 * Turns problems into text, one line for each, and builds the loader's exception message from
 * them.
 */
#include "engine/scene/Problem.h"

namespace Engine {

std::string Problem::ToString() const {
    std::string text = file;
    if (line > 0) text.append(":").append(std::to_string(line));
    text.append(": ");
    if (!pointer.empty()) text.append(pointer).append(": ");
    text.append(message);
    // Names come from the file: keep control bytes out of a terminal.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

static std::string Describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& problem : problems) {
        // Unassigned fields stay out of the exception's message, though they remain in its
        // `problems` list.
        if (problem.kind != ProblemKind::Error) continue;
        if (!text.empty()) text += "\n";
        text += problem.ToString();
    }
    return text;
}

// The base class is initialised first, so Describe reads `list` before it is moved into
// `problems`.
SceneLoadError::SceneLoadError(std::vector<Problem> list)
    : std::runtime_error(Describe(list)), problems(std::move(list)) {}

}  // namespace Engine
