/*
 * Scores every known name by its case-insensitive Levenshtein distance to the name asked for,
 * drops those past a length-based limit and returns copies of the nearest, in order of distance.
 */
#include "engine/scene/detail/ClosestNames.h"

#include <algorithm>
#include <cctype>

namespace Engine {

static size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // row[j] holds the distance from the first i characters of a to the first j of b. One row
        // is enough because diagonal keeps the previous row's value at j - 1, which has been
        // overwritten by then.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<std::string> ClosestNames(std::string_view name, const std::vector<std::string>& known, size_t count) {
    // A suggestion further than a third of the longer name is noise, except for very short names.
    std::vector<std::pair<size_t, const std::string*>> scored;
    for (const std::string& candidate : known) {
        size_t distance = EditDistance(name, candidate);
        // For names of 4 and 5 letters 5 / 3 gives 1, raised to 2; a 12-letter name allows 4.
        size_t limit = std::max<size_t>(2, std::max(name.size(), candidate.size()) / 3);
        if (distance <= limit) scored.emplace_back(distance, &candidate);
    }
    // A stable sort keeps equally distant names in the order of known.
    std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> closest;
    for (size_t i = 0; i < scored.size() && i < count; ++i) closest.push_back(*scored[i].second);
    return closest;
}

}  // namespace Engine
