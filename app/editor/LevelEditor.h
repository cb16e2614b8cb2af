#pragma once
// LevelEditor: `dunkdash edit LEVEL.json`. A window (or SDL's offscreen driver) showing the level
// as the game draws it, from a free orbit camera, with the editor's panel (EditorPanel) and its
// gizmos over the level (EditorGizmoPass).
//
// Two worlds share the window and the GL device: the edit world holds the level, stopped (time
// scale 0), the editor camera and an EditorSession; a play-test builds the whole game in a world
// of its own with the document's unsaved text in place of the level file, starting at this level
// (by hand, or autoplay), and throws it away on "Back to editing", where the edit world, the camera
// and the selection are as they were. Stored progress of play-tests goes to a scratch folder,
// never the player's.
//
// Pointer: the editor reads the edit world's Input, so `--input SCRIPT` drives the panel and the
// view as a finger would (tests and screenshots), also the play-test's "Back to editing" (the
// edit world keeps ticking, its camera off, during a play-test); the mouse wheel and right drag
// come from the window's events.
#include <filesystem>
#include <memory>
#include <string>

#include "app/RunOptions.h"

// Runs the editor on `file`; returns the exit code.
int EditLevel(const std::filesystem::path& file, const RunOptions& options);
