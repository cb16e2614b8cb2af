#pragma once
// LevelDocument: one level file open in the editor, as JSON, with its track and an undo list.
//
// Every edit goes through here: track edits run the track's own editing operations on a copy, so
// their rules and errors apply; an edit that throws is refused with the error's message and
// changes nothing. An edit that succeeds writes the changed fields back into the JSON (points that
// did not move keep their text) and goes on the undo list; undo and redo swap whole documents, so
// undoing every edit gives back the file's bytes.
//
// Save checks the document as `validate` does, together with the content beside it as the disk
// has it, and writes only when the level itself has no problem. The file is written in the
// layout of tools/make_levels.py (LevelJson), so a diff shows what changed and nothing else.
// Templates the level places ({"template": ...}) are kept as they stand.
//
// Costs: each edit copies the document once (for undo) and writes its text once (to know whether
// it differs from the saved file); a level is a few hundred kilobytes.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/editor/LevelJson.h"
#include "engine/core/Math.h"
#include "engine/scene/FileTexts.h"
#include "engine/scene/Problem.h"
#include "game/track/Track.h"

namespace Engine {
class TypeRegistry;
}

// A level file the editor cannot open: unreadable, not JSON, or without a TrackInfo.
struct LevelDocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What an edit came to: done, or refused with the reason and nothing changed.
struct EditOutcome {
    bool done = true;
    std::string message;
};

// A row of balls along the road (PlaceBalls).
struct BallRow {
    float from = 0;        // metres along the track where the first ball goes
    float spacing = 1.5f;  // metres between balls, along the curve
    int count = 5;
    float height = 0.8f;  // above the track: 0.8 m is picked up by running
};

class LevelDocument {
public:
    using Json = LevelJson::Json;
    using Track = Tarvex::TrackBuilder::Track;

    // Throws LevelDocumentError.
    explicit LevelDocument(std::filesystem::path file);

    const std::filesystem::path& File() const { return _file; }
    const Json& Content() const { return _json; }
    // The text Save would write.
    std::string Text() const { return LevelJson::Write(_json); }
    // The document differs from the file as last read or saved.
    bool Modified() const { return _modified; }
    // This document as unsaved text for loaders and checks (Engine::FileTexts).
    Engine::FileTexts Unsaved() const;

    // The level's track, and the world position of its object (the origin of its points).
    const Track& LevelTrack() const { return _track; }
    Engine::Vector3 TrackOrigin() const { return _trackOrigin; }

    // ---- edits
    // Runs `edit` on a copy of the track; `what` names it on the undo list.
    EditOutcome EditTrack(const std::string& what, const std::function<void(Track&)>& edit);
    // Copies of the level's first ball along the road, evenly spaced along the curve (the track's
    // EvaluatePoints from `from` on), named on from the last Ball_NN.
    EditOutcome PlaceBalls(const BallRow& row);

    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    // The name of the edit that Undo or Redo would take back or do again.
    std::string UndoName() const { return CanUndo() ? _undo.back().what : std::string(); }
    std::string RedoName() const { return CanRedo() ? _redo.back().what : std::string(); }
    bool Undo();
    bool Redo();

    // Checks the document with the content under `contentRoot` and writes the file when the level
    // has no problem; returns the problems (those of other files are listed but do not stop it).
    std::vector<Engine::Problem> Save(const Engine::TypeRegistry& registry, const std::filesystem::path& contentRoot);
    // Writes the document to its file without checking it (Save checks first); throws
    // LevelDocumentError when the file cannot be written, and the file is then as it was.
    void WriteFile();
    // Whether the problems Save returned stopped it.
    bool Stops(const Engine::Problem& problem) const;

private:
    struct Step {
        std::string what;
        Json document;
    };
    void Commit(const std::string& what, Json next);
    // Takes the last step of `from` back into the document, keeping the document it replaces in `to`.
    bool Restore(std::vector<Step>& from, std::vector<Step>& to);
    void FindAndReadTrack();
    void ReadTrack();
    Json& BallsObject(Json& document) const;

    std::filesystem::path _file;
    Json _json;
    std::string _savedText;
    bool _modified = false;
    Json::json_pointer _trackPointer;  // the TrackInfo's "Track"
    Engine::Vector3 _trackOrigin{0};
    Track _track;
    std::vector<Step> _undo;
    std::vector<Step> _redo;
};
