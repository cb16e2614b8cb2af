#pragma once
// EditorPanel: the editor's Dear ImGui panel. Draws inside an ImGui frame and works on the
// session it is given: the document (every edit through LevelDocument, so a refused one shows its
// message and changes nothing), the selection, the ball row, play-test requests and the last
// message. Sections: file (save, undo, redo, play) · track (selected point and its coordinates,
// add, insert, split, delete, gap on or off, automatic control points) · balls · curvature ·
// objects (selection, developer comments) · the last message.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/editor/LevelDocument.h"

namespace Engine {
class GameObject;
class TypeRegistry;
}  // namespace Engine

struct EditorSessionState {
    LevelDocument& document;
    const Engine::TypeRegistry& registry;
    std::filesystem::path contentRoot;
    int selectedPoint = 0;
    Engine::GameObject* level = nullptr;  // the level as shown
    Engine::GameObject* selectedObject = nullptr;
    bool showVolumes = true;
    BallRow row;
    std::string message;
    bool messageIsError = false;
    std::vector<Engine::Problem> problems;  // of the last refused save
    bool changed = false;                   // the document changed this frame
    long revision = 0;                      // counts the document's changes
    bool playRequested = false;
    bool autoplayRequested = false;
    bool lookAtSelected = false;  // bring the camera to the selected point

    void Report(const EditOutcome& outcome);
};

class EditorPanel {
public:
    static constexpr float kWidth = 340;

    void Draw(EditorSessionState& session);

    // Edits the panel's buttons and shortcuts share.
    static void Save(EditorSessionState& session);
    static void Undo(EditorSessionState& session);
    static void Redo(EditorSessionState& session);

private:
    void FileSection(EditorSessionState& session);
    void TrackSection(EditorSessionState& session);
    void BallSection(EditorSessionState& session);
    void CurvatureSection(EditorSessionState& session);
    void ObjectSection(EditorSessionState& session);
    void MessageSection(EditorSessionState& session);
    void Edit(EditorSessionState& session, const std::string& what,
              const std::function<void(Tarvex::TrackBuilder::Track&)>& edit);

    float _typed[3] = {0, 0, 0};  // the selected point's coordinates as typed
    int _typedFor = -1;           // the point they were read from
    long _typedRevision = -1;     // and the document revision
    std::vector<float> _curvature;
    long _curvatureRevision = -1;  // the revision the plot was measured at
};
