/*
 * Draws the level editor's panel anew each frame and turns its widgets into edits of the session's
 * document. Edits, undo and redo pass their outcome to Report, which sets the message and, when
 * the edit was done, raises the session's revision. The typed position and the curvature plot are
 * kept between frames and refilled when that revision moves. Play, Autoplay and "Look at it" only
 * set flags in the session for its owner to act on.
 */
#include "app/editor/EditorPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/utility/DevCommentary.h"
#include "game/utility/SelectParent.h"

namespace {

using Engine::Vector3;
using Tarvex::TrackBuilder::Track;

constexpr float kNewSegmentLength = 10;  // metres an added segment runs on from the last anchor
const ImVec4 kErrorColor(1, 0.45f, 0.4f, 1);

// The object to select when `object` is picked: its SelectParent's target, when it has one.
Engine::GameObject* SelectionFor(Engine::GameObject* object) {
    if (!object) return nullptr;
    auto* parent = object->GetComponent<Tarvex::Utility::SelectParent>();
    // Falls back to the picked object when the target is unset. Only one step is taken: a
    // SelectParent on the target itself is not followed.
    return parent && parent->targetSelection ? parent->targetSelection.Get() : object;
}

// The segment that `point` belongs to; the last segment owns the track's last anchor.
int SegmentOf(const Track& track, int point) { return std::min(point / 3, track.SegmentCount() - 1); }

}  // namespace

// A refused edit changes the message alone. Leaving the revision as it was keeps the panel's
// cached values, which still fit the unchanged document.
void EditorSessionState::Report(const EditOutcome& outcome) {
    message = outcome.message;
    messageIsError = !outcome.done;
    if (outcome.done) {
        changed = true;
        ++revision;
    }
    std::printf("edit: %s\n", message.c_str());
    std::fflush(stdout);
}

// Ends in one of three ways: an exception is reported as a failed edit, problems that stop the
// save stay listed in the session, and a finished save clears the list. The last two set the
// message directly instead of through Report, because saving does not change the level and must
// not raise the revision.
void EditorPanel::Save(EditorSessionState& session) {
    try {
        session.problems = session.document.Save(session.registry, session.contentRoot);
    } catch (const LevelDocumentError& error) {  // a full disk: the edits stay open, unsaved
        session.Report({false, std::string("not saved: ") + error.what()});
        return;
    }
    // One stopping problem is enough. The message then counts all the problems, since the list
    // below it shows the others as well.
    bool stopped = std::any_of(session.problems.begin(), session.problems.end(),
                               [&](const Engine::Problem& p) { return session.document.Stops(p); });
    session.message = stopped
                          ? fmt::format("not saved: the level has problems ({} listed below)", session.problems.size())
                          : "saved " + session.document.File().filename().string();
    session.messageIsError = stopped;
    // Comes before the printing below, so after a finished save neither the panel nor stdout lists
    // problems that did not stop it.
    if (!stopped) session.problems.clear();
    std::printf("edit: %s\n", session.message.c_str());
    for (const Engine::Problem& problem : session.problems) std::printf("%s\n", problem.ToString().c_str());
    std::fflush(stdout);
}

void EditorPanel::Undo(EditorSessionState& session) {
    // The name is read while this step is still the next one to undo. When there is nothing to
    // undo, the last message stays.
    std::string what = session.document.UndoName();
    if (session.document.Undo()) session.Report({true, "undid " + what});
}

void EditorPanel::Redo(EditorSessionState& session) {
    std::string what = session.document.RedoName();
    if (session.document.Redo()) session.Report({true, "redid " + what});
}

// The panel's track changes all come through here, so each one that succeeds raises the revision.
// The panel itself otherwise only reads the track.
void EditorPanel::Edit(EditorSessionState& session, const std::string& what, const std::function<void(Track&)>& edit) {
    session.Report(session.document.EditTrack(what, edit));
}

void EditorPanel::Draw(EditorSessionState& session) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    // A height of 0 lets ImGui fit the window to its contents; the position and width are set
    // again each frame.
    ImGui::SetNextWindowSize(ImVec2(kWidth, 0), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("Level editor", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    // The order counts within a frame: an edit made in TrackSection is already in the plot of
    // CurvatureSection, and MessageSection shows the outcome of whatever ran above it.
    FileSection(session);
    TrackSection(session);
    BallSection(session);
    CurvatureSection(session);
    ObjectSection(session);
    MessageSection(session);
    ImGui::End();
}

void EditorPanel::FileSection(EditorSessionState& session) {
    LevelDocument& document = session.document;
    ImGui::Text("%s%s", document.File().filename().c_str(), document.Modified() ? " (changed)" : "");
    if (ImGui::Button("Save")) Save(session);
    ImGui::SameLine();
    ImGui::BeginDisabled(!document.CanUndo());
    if (ImGui::Button("Undo")) Undo(session);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!document.CanRedo());
    if (ImGui::Button("Redo")) Redo(session);
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Play")) session.playRequested = true;
    ImGui::SameLine();
    if (ImGui::Button("Autoplay")) session.autoplayRequested = true;
}

// Last, so that what a message says never moves the buttons above it.
void EditorPanel::MessageSection(EditorSessionState& session) {
    if (session.message.empty()) return;
    ImGui::Separator();
    ImGui::PushTextWrapPos(0);
    // Texts are passed as arguments or unformatted, so a percent sign in a file name or problem is
    // shown as it is.
    if (session.messageIsError)
        ImGui::TextColored(kErrorColor, "%s", session.message.c_str());
    else
        ImGui::TextUnformatted(session.message.c_str());
    for (const Engine::Problem& problem : session.problems)
        ImGui::TextColored(kErrorColor, "%s", problem.ToString().c_str());
    ImGui::PopTextWrapPos();
}

void EditorPanel::TrackSection(EditorSessionState& session) {
    if (!ImGui::CollapsingHeader("Track", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const Track& track = session.document.LevelTrack();
    // Four points make one segment: two anchors with two controls between them. Anchors sit at the
    // multiples of 3.
    if (track.PointCount() < 4) {  // nothing the track's operations can work on
        ImGui::TextColored(kErrorColor, "the track has %d points: a track needs at least 4", track.PointCount());
        return;
    }
    int last = track.PointCount() - 1;
    // Clamped each frame because an undo or a deletion can leave the selection past the track's
    // new end.
    session.selectedPoint = std::clamp(session.selectedPoint, 0, std::max(0, last));
    int& point = session.selectedPoint;
    // From a control this goes to the anchor before it, from an anchor to the previous one: 4, 5
    // and 6 all give 3, and 3 gives 0.
    if (ImGui::Button("< anchor")) point = std::max(0, (point + 2) / 3 * 3 - 3);
    ImGui::SameLine();
    // Rounds down first, so 3, 4 and 5 all give 6; the last point is the limit.
    if (ImGui::Button("anchor >")) point = std::min(last, point / 3 * 3 + 3);
    ImGui::SameLine();
    ImGui::Text("point %d of %d (%s)", point, track.PointCount(), point % 3 == 0 ? "anchor" : "control");
    int segment = SegmentOf(track, point);

    // Refilled only when the selection or the revision changes; doing it each frame would
    // overwrite numbers not yet applied. After a refused move the typed numbers therefore stay in
    // the field.
    if (_typedFor != point || _typedRevision != session.revision) {
        // Track points are relative to the track's origin, and the field shows them with it added.
        // With an origin x of 2, a point at 3 shows as 5, and typing 6 stores 4.
        Vector3 p = session.document.TrackOrigin() + track[point];
        _typed[0] = p.x, _typed[1] = p.y, _typed[2] = p.z;
        _typedFor = point;
        _typedRevision = session.revision;
    }
    if (ImGui::Button("Look at it")) session.lookAtSelected = true;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kWidth - 175);
    ImGui::InputFloat3("position", _typed, "%.2f");
    // True once the field is left after a change, so typing a number does not make an edit for
    // each key.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        Vector3 typed = Vector3(_typed[0], _typed[1], _typed[2]) - session.document.TrackOrigin();
        Edit(session, fmt::format("move point {}", point), [point, typed](Track& t) { t.MovePoint(point, typed); });
    }

    if (ImGui::Button("Add segment")) {
        Edit(session, "add segment", [](Track& t) {
            Vector3 end = t[t.PointCount() - 1];
            // The new segment runs on in the direction from the last control to the last anchor:
            // from z 7 to z 10 the new anchor lands at z 20. If the two coincide there is no
            // direction, and forward is used.
            Vector3 heading = Engine::Math::Normalize(end - t[t.PointCount() - 2]);
            t.AddSegment(end + (heading == Vector3(0) ? Engine::Math::kForward : heading) * kNewSegmentLength);
        });
        point = session.document.LevelTrack().PointCount() - 1;
    }
    ImGui::SameLine();
    if (ImGui::Button("Insert anchor")) {  // at the curve's middle point of the selected segment
        // In a curve time the whole part picks the segment and the fraction the place in it, so
        // segment 2 is split at 2.5.
        Edit(session, fmt::format("insert an anchor in segment {}", segment),
             [segment](Track& t) { t.SplitSegment(t.EvaluateTime(static_cast<float>(segment) + 0.5f), segment); });
        // Selects the new anchor, which now ends the split segment: for segment 2 that is point 9.
        point = segment * 3 + 3;
    }
    ImGui::SameLine();
    if (ImGui::Button("Split here")) {  // at the selected point's nearest place on the curve
        // Copied, because `track` refers to the document's own track, which the edit is about to
        // change.
        Vector3 at = track[point];
        Edit(session, fmt::format("split segment {}", segment),
             [segment, at](Track& t) { t.SplitSegment(t.EvaluateTime(t.EvaluateNearestTimeOnCurve(at)), segment); });
    }
    if (ImGui::Button("Delete anchor")) {
        // A control stands for the anchor that starts its segment, so with point 5 selected anchor
        // 3 is deleted.
        int anchor = point / 3 * 3;
        Edit(session, fmt::format("delete anchor {}", anchor), [anchor](Track& t) { t.DeleteSegment(anchor); });
    }
    ImGui::SameLine();
    // `point` itself is clamped only in the next frame. With 7 points cut to 4 and point 6 still
    // selected, SegmentOf gives min(2, 0) = 0.
    segment = SegmentOf(track, point);  // a deletion above may have taken the segment away
    Track flags = track;
    // Without segments SegmentOf gives -1, so both tests come before the lookup.
    bool enabled = flags.SegmentCount() > 0 && segment >= 0 && flags.GetSegmentStatus(segment);
    if (ImGui::Button(enabled ? "Make a gap" : "Close the gap"))
        Edit(session, fmt::format("toggle segment {}", segment),
             [segment](Track& t) { t.ToggleSegmentStatus(segment); });
    // The checkbox flips this local copy. The next frame reads the document again, so a refused
    // change puts the tick back.
    bool autoSet = track.AutoSetControlPoints();
    if (ImGui::Checkbox("automatic control points", &autoSet))
        Edit(session, autoSet ? "automatic control points on" : "automatic control points off",
             [autoSet](Track& t) { t.SetAutoSetControlPoints(autoSet); });
    ImGui::Checkbox("show collider volumes", &session.showVolumes);
}

void EditorPanel::BallSection(EditorSessionState& session) {
    if (!ImGui::CollapsingHeader("Balls", ImGuiTreeNodeFlags_DefaultOpen)) return;
    BallRow& row = session.row;
    ImGui::InputFloat("from (m)", &row.from, 1, 10, "%.1f");
    ImGui::InputFloat("spacing (m)", &row.spacing, 0.1f, 1, "%.2f");
    ImGui::InputInt("count", &row.count);
    ImGui::InputFloat("height (m)", &row.height, 0.1f, 1, "%.2f");
    // The row's values go to the document as typed; its outcome tells the user whether the balls
    // were placed.
    if (ImGui::Button("Place a row of balls")) session.Report(session.document.PlaceBalls(row));
}

void EditorPanel::CurvatureSection(EditorSessionState& session) {
    if (!ImGui::CollapsingHeader("Curvature", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // The track is sampled again only after a change, and not at all while the section is closed.
    if (_curvatureRevision != session.revision) {
        _curvature.clear();
        Track track = session.document.LevelTrack();
        try {
            // An infinite or undefined curvature counts as 0, since one such sample would spoil
            // the plot's scale and the radius below.
            for (const auto& sample : track.EvaluateAll(16))  // curvature seen from above, per metre
                _curvature.push_back(std::isfinite(sample.Curvature) ? sample.Curvature : 0.0f);
        } catch (const std::exception&) {  // flags that do not fit the segments: nothing to plot
        }
        // Set after a failure too, so a track that cannot be sampled is not tried again each
        // frame.
        _curvatureRevision = session.revision;
    }
    float sharpest = 0;
    // The largest size of either sign sets the plot's range on both sides, which keeps a straight
    // stretch on the middle line.
    for (float k : _curvature) sharpest = std::max(sharpest, std::abs(k));
    // The sampling is named inside the plot: a line of the panel holds about 45 characters.
    ImGui::PlotLines("##curvature", _curvature.data(), static_cast<int>(_curvature.size()), 0, "16 samples a segment",
                     -sharpest, sharpest, ImVec2(kWidth - 20, 70));
    // The radius is the inverse of the curvature: 0.05 per metre is 20 m. A straight or empty
    // track shows 0.0.
    ImGui::Text("sharpest turn: radius %.1f m", sharpest > 0 ? 1 / sharpest : 0.0f);
}

void EditorPanel::ObjectSection(EditorSessionState& session) {
    if (!ImGui::CollapsingHeader("Objects") || !session.level) return;
    Engine::Transform& root = session.level->transform();
    for (int i = 0; i < root.ChildCount(); ++i) {
        Engine::GameObject& group = root.GetChild(i).gameObject();
        // TreePop belongs only to a node that is open, so a closed one skips it along with its
        // rows.
        if (!ImGui::TreeNode(group.Name().c_str())) continue;
        Engine::Transform& groupTransform = group.transform();
        for (int k = 0; k < groupTransform.ChildCount(); ++k) {
            Engine::GameObject& object = groupTransform.GetChild(k).gameObject();
            // Objects in a group may share a name, and ImGui tells rows apart by their label; the
            // index keeps their ids distinct.
            ImGui::PushID(k);
            // The highlight follows the selection after SelectionFor, so clicking an object with a
            // SelectParent target marks the target's row, if it has one here.
            if (ImGui::Selectable(object.Name().c_str(), session.selectedObject == &object))
                session.selectedObject = SelectionFor(&object);
            ImGui::PopID();
        }
        ImGui::TreePop();
    }
    if (session.selectedObject)
        if (auto* note = session.selectedObject->GetComponent<Tarvex::Utility::DevCommentary>())
            ImGui::TextWrapped("note: %s", note->commentaryText.c_str());
}
