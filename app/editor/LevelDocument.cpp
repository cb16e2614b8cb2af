// LevelDocument.cpp. Sections: opening · track edits · balls · undo · saving.
#include "app/editor/LevelDocument.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "app/GameRules.h"
#include "app/editor/TrackJson.h"
#include "engine/core/BoundedFile.h"
#include "engine/scene/ContentCheck.h"

namespace {

using Json = LevelJson::Json;
using Engine::Vector3;
using Tarvex::TrackBuilder::Track;

// The yaw in PlaceBalls comes from atan2 in radians, while a transform's rotation is written in
// degrees.
constexpr float kRadiansToDegrees = 57.29578f;
constexpr int kFollowResolution = 1024;  // the track follower's samples per segment

// Throws instead of returning an empty text, so the constructor either has the whole file or
// fails. A problem that begins with "larger" gets its own message, because the file does exist
// then and "cannot read" would send the user looking in the wrong place.
std::string ReadText(const std::filesystem::path& file) {
    std::string problem;
    std::optional<std::string> text = Engine::ReadBoundedFile(file, Engine::kContentFileLimit, problem);
    if (!text && problem.rfind("larger", 0) == 0)
        throw LevelDocumentError(file.string() + " is " + problem + " of a content file");
    if (!text) throw LevelDocumentError("cannot read " + file.string());
    return std::move(*text);
}

// An object without a transform or a position counts as standing at zero, so it adds nothing to
// the sum in FindTrack. A position that is not an array of three numbers throws a Json exception,
// which the constructor turns into a LevelDocumentError.
Vector3 Position(const Json& object) {
    auto transform = object.find("transform");
    if (transform == object.end() || !transform->contains("position")) return Vector3(0);
    const Json& p = (*transform)["position"];
    return Vector3(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
}

// The pointer of the first TrackInfo's "Track" under `object` (at `at`), and its object's world
// position (positions of the objects above it added; levels do not rotate their track).
std::optional<Json::json_pointer> FindTrack(const Json& object, const Json::json_pointer& at, Vector3& origin) {
    // Depth first: an object's own components are tried before its children. With the root at (0,
    // 1, 0) and the track's object below it at (0, 0, 10), `origin` comes back as (0, 1, 10). It
    // is written only when a track is found.
    Vector3 here = origin + Position(object);
    if (auto components = object.find("components"); components != object.end())
        for (size_t i = 0; i < components->size(); ++i)
            if ((*components)[i].value("type", "") == "TrackInfo") {
                origin = here;
                return at / "components" / i / "Track";
            }
    if (auto children = object.find("children"); children != object.end())
        for (size_t i = 0; i < children->size(); ++i) {
            // `origin` is both input and output of the call, so each child starts from its own
            // copy of this object's position.
            Vector3 below = here;
            if (auto found = FindTrack((*children)[i], at / "children" / i, below)) {
                origin = below;
                return found;
            }
        }
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- opening

LevelDocument::LevelDocument(std::filesystem::path file) : _file(std::move(file)) {
    // The bytes as read are kept, because Commit and Restore compare the document's text with them
    // to decide whether it is modified.
    _savedText = ReadText(_file);
    try {
        _json = Json::parse(_savedText);
    } catch (const Json::exception& error) {
        throw LevelDocumentError(_file.string() + " is not JSON: " + error.what());
    }
    if (!_json.is_object() || !_json.contains("root"))
        throw LevelDocumentError(_file.string() + " is not a level (a template {\"root\": {...}})");
    // The JSON may parse and still hold, say, a string where a number belongs; that surfaces here
    // as a Json exception. The "no TrackInfo" error is not a Json exception and passes through
    // with its own message.
    try {
        FindAndReadTrack();
    } catch (const Json::exception& error) {  // a value of another type than a level has there
        throw LevelDocumentError(_file.string() + " is not a level the editor can read: " + error.what());
    }
}

void LevelDocument::FindAndReadTrack() {
    Vector3 origin(0);
    auto track = FindTrack(_json["root"], Json::json_pointer("/root"), origin);
    if (!track) throw LevelDocumentError(_file.string() + " has no TrackInfo: there is no track to edit");
    // Kept for the document's whole life. The indexes in it stay right because track edits write
    // only inside the track and PlaceBalls only appends to the end of a list; an edit that
    // inserted or removed objects before the track would have to look for it again.
    _trackPointer = *track;
    _trackOrigin = origin;
    // A TrackInfo without its track gets an empty one.
    if (!_json.contains(_trackPointer) || !_json[_trackPointer].is_object()) _json[_trackPointer] = Json::object();
    ReadTrack();
}

Engine::FileTexts LevelDocument::Unsaved() const { return {{Engine::FileTextsKey(_file), Text()}}; }

// `_track` is derived from the JSON, so whatever replaces `_json` must call this afterwards, as
// Commit and Restore do.
void LevelDocument::ReadTrack() { _track = TrackJson::Read(_json.at(_trackPointer)); }

// Takes the finished document by value, so callers build it on a copy and come here only once
// nothing can refuse the edit any more.
void LevelDocument::Commit(const std::string& what, Json next) {
    // The step holds the document from before the edit, under the name of the edit that left it.
    // It has to be moved away before `_json` is overwritten below.
    _undo.push_back({what, std::move(_json)});
    // Redo steps follow from the document that was just replaced; after a new edit they would
    // bring back a state without it.
    _redo.clear();
    _json = std::move(next);
    ReadTrack();
    // Compared as text and not set to true, so an edit that leads back to the saved text clears
    // the flag.
    _modified = Text() != _savedText;
}

// ---------------------------------------------------------------- track edits

EditOutcome LevelDocument::EditTrack(const std::string& what, const std::function<void(Track&)>& edit) {
    Track edited = _track;
    try {
        edit(edited);
    } catch (const std::exception& error) { return {false, what + " refused: " + error.what()}; }
    Json next = _json;
    TrackJson::Write(edited, next[_trackPointer]);
    // An edit without effect counts as done but leaves no undo step, and the redo list survives
    // it.
    if (next == _json) return {true, what + ": nothing changed"};
    Commit(what, std::move(next));
    return {true, what};
}

// ---------------------------------------------------------------- balls

namespace {

// The track from track time `t` on: the rest of t's segment (split exactly, de Casteljau) and every
// segment after it, so that its EvaluatePoints starts at t.
Track TrackFrom(const Track& track, float t) {
    // Whole part of t is the segment, the rest the position in it: t = 2.25 is segment 2 at u =
    // 0.25. The first new segment is the split point, bcd, cd and the old end point; that end
    // point is index 3 * 2 + 3 = 9, where the loop below starts copying. Only the points are
    // handed on, no other field of the track.
    int segment = static_cast<int>(std::floor(t));
    float u = t - static_cast<float>(segment);
    std::array<Vector3, 4> s = track.GetPointsInSegment(segment);
    Vector3 ab = glm::mix(s[0], s[1], u), bc = glm::mix(s[1], s[2], u), cd = glm::mix(s[2], s[3], u);
    Vector3 abc = glm::mix(ab, bc, u), bcd = glm::mix(bc, cd, u);
    Json points = Json::array();
    auto add = [&points](const Vector3& p) { points.push_back({p.x, p.y, p.z}); };
    for (const Vector3& p : {glm::mix(abc, bcd, u), bcd, cd}) add(p);
    for (int i = 3 * segment + 3; i < track.PointCount(); ++i) add(track[i]);
    return TrackJson::Read(Json{{"_points", points}});
}

// Replaces the object path `from` (as a whole name) by `to` in every string of `value`.
void Repath(Json& value, const std::string& from, const std::string& to) {
    // Only a whole name matches: with `from` ending in Ball_01, "Ball_01/Model" and "Ball_01#..."
    // are changed but "Ball_010" is not. The text must begin with the path. Keys of objects are
    // left alone; only their values are visited.
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (text.rfind(from, 0) == 0 &&
            (text.size() == from.size() || text[from.size()] == '/' || text[from.size()] == '#'))
            value = to + text.substr(from.size());
    } else if (value.is_structured()) {
        for (Json& member : value) Repath(member, from, to);
    }
}

// The number after the last "Ball_" among the children (0 when there is none).
int LastBallNumber(const Json& balls) {
    // The highest number, wherever it stands in the list: Ball_12 followed by Ball_03 gives 12, so
    // new names do not collide with either. A name without digits after the underscore counts as
    // 0.
    int last = 0;
    for (const Json& child : balls.value("children", Json::array())) {
        std::string name = child.value("name", "");
        if (name.rfind("Ball_", 0) == 0) last = std::max(last, std::atoi(name.c_str() + 5));
    }
    return last;
}

}  // namespace

// Works on the document passed in, so PlaceBalls can change its copy. Only direct children of the
// root are searched. A root without children has a null list here, which the loop passes over, and
// the call ends in the exception.
Json& LevelDocument::BallsObject(Json& document) const {
    Json& children = document["root"]["children"];
    for (Json& child : children)
        if (child.value("name", "") == "Balls") return child;
    throw std::invalid_argument("the level has no Balls object");
}

EditOutcome LevelDocument::PlaceBalls(const BallRow& row) {
    std::string what = fmt::format("{} balls from {:g} m", row.count, row.from);
    Json next = _json;
    std::vector<Vector3> points;
    try {
        // Written as a negated comparison so that NaN is refused too; the test of row.from below
        // does the same.
        if (!(row.spacing > 0) || row.count < 1)
            throw std::invalid_argument("give a spacing above 0 and at least one ball");
        Json& balls = BallsObject(next);
        if (!balls.contains("children") || balls["children"].empty())
            throw std::invalid_argument("the level has no ball to copy under Balls");
        // EvaluateParameters runs on a copy, which leaves `_track` as ReadTrack made it.
        Track measured = _track;
        measured.EvaluateParameters(kFollowResolution);  // metres as the runner counts them
        float length = measured.Length();
        if (!(row.from >= 0 && row.from < length))
            throw std::invalid_argument(fmt::format("the track is {:.1f} m long: start the row within it", length));
        // Metres become track time, the track is cut there, and the rest is sampled at the
        // spacing. From 10 m with 1.5 m between balls the row stands at 10, 11.5, 13 m and so on,
        // cut to the count asked for.
        points = TrackFrom(measured, measured.GetTimeFromDistance(row.from)).EvaluatePoints(row.spacing);
        if (points.size() > static_cast<size_t>(row.count)) points.resize(static_cast<size_t>(row.count));

        // A copy, not a reference: push_back below may move the list's elements.
        const Json prototype = balls["children"][0];
        std::string root = next["root"].value("name", "");
        std::string prototypePath = root + "/Balls/" + prototype.value("name", "");
        int number = LastBallNumber(balls);
        for (size_t k = 0; k < points.size(); ++k) {
            Json ball = prototype;
            std::string name = fmt::format("Ball_{:02}", ++number);
            ball["name"] = name;
            // Strings in the copied ball that name the prototype or something under it must name
            // the new ball instead, or the copies would all refer to the first one.
            Repath(ball, prototypePath, root + "/Balls/" + name);
            Vector3 p = _trackOrigin + points[k] + Vector3(0, row.height, 0);
            // Each ball faces the next one, the last faces as the one before it does, and a single
            // ball faces forward. A direction of (1, 0, 0) gives a yaw of 90 degrees, (0, 0, 1)
            // gives 0.
            Vector3 along = k + 1 < points.size() ? points[k + 1] - points[k]
                            : k > 0               ? points[k] - points[k - 1]
                                                  : Engine::Math::kForward;
            Json& transform = ball["transform"];
            transform["position"] = {LevelJson::Rounded(p.x), LevelJson::Rounded(p.y), LevelJson::Rounded(p.z)};
            if (transform.contains("rotation"))
                transform["rotation"] = {0, LevelJson::Rounded(std::atan2(along.x, along.z) * kRadiansToDegrees), 0};
            balls["children"].push_back(std::move(ball));
        }
    } catch (const std::exception& error) { return {false, what + " refused: " + error.what()}; }
    // Reached only when the whole row was built, so a refusal halfway leaves no balls behind and
    // the row is one undo step.
    Commit(what, std::move(next));
    if (points.size() < static_cast<size_t>(row.count))
        return {true, fmt::format("{}: the track ends after {}", what, points.size())};
    return {true, what};
}

// ---------------------------------------------------------------- undo

bool LevelDocument::Undo() { return Restore(_undo, _redo); }

bool LevelDocument::Redo() { return Restore(_redo, _undo); }

// After edits A and B, the undo list holds the documents from before A and before B. Undo puts
// back the one from before B and files the current document in `to` under B's name, so the redo
// step carries the same name. Redo is the same walk with the lists exchanged.
bool LevelDocument::Restore(std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty()) return false;
    Step step = std::move(from.back());
    from.pop_back();
    to.push_back({step.what, std::move(_json)});
    _json = std::move(step.document);
    ReadTrack();
    _modified = Text() != _savedText;
    return true;
}

// ---------------------------------------------------------------- saving

bool LevelDocument::Stops(const Engine::Problem& problem) const {
    return Engine::FileTextsKey(problem.file) == Engine::FileTextsKey(_file);
}

// Every problem is gathered before deciding, so the caller sees the full list. A list that is not
// empty does not mean the save was refused: Stops tells, for each problem, whether it belongs to
// this level. WriteFile may still throw after the checks pass.
std::vector<Engine::Problem> LevelDocument::Save(const Engine::TypeRegistry& registry,
                                                 const std::filesystem::path& contentRoot) {
    std::string text = Text();
    std::vector<Engine::Problem> problems =
        Engine::CheckContent(contentRoot, registry, {{Engine::FileTextsKey(_file), text}});
    for (Engine::Problem& problem : CheckGameRules(contentRoot)) problems.push_back(std::move(problem));
    for (const Engine::Problem& problem : problems)
        if (Stops(problem)) return problems;
    WriteFile();
    return problems;
}

void LevelDocument::WriteFile() {
    std::string text = Text();
    // Written beside the file and renamed over it: a crash or a full disk leaves the old file.
    std::filesystem::path temporary = _file;
    temporary += ".saving";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test below, because buffered bytes may reach the disk only now and a full
    // disk would show up here.
    out.close();
    std::error_code error;
    if (!out) {
        std::filesystem::remove(temporary, error);
        throw LevelDocumentError("cannot write " + temporary.string() + ": the level is not saved");
    }
    std::filesystem::rename(temporary, _file, error);
    if (error) throw LevelDocumentError("cannot replace " + _file.string() + ": " + error.message());
    // Only after the rename: until then the old text is still what the file holds, and the
    // document must go on counting as modified.
    _savedText = std::move(text);
    _modified = false;
}
