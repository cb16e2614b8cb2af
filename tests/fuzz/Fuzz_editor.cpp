// Fuzz target: a level file opened in the level editor (`dunkdash edit FILE`), written back as its
// save writes it, and opened again: the reopened document is the saved one, and saving it again
// gives the same bytes, with the track's points.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/editor/LevelDocument.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_editor: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratch scratch("editor");
    std::optional<LevelDocument> document;
    try {
        document.emplace(scratch.WriteInput("level.json", data, size));
    } catch (const LevelDocumentError&) {
        return 0;  // the editor says why it cannot open the file
    }
    document->WriteFile();
    LevelDocument reopened(document->File());
    // Modified() compares the reopened document's text with the file's bytes.
    Require(!reopened.Modified(), "saving the reopened document would change the file");
    Require(reopened.LevelTrack().PointCount() == document->LevelTrack().PointCount(), "the track lost points");
    return 0;
}
