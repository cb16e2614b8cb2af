/*
 * Moves a track between its level-file JSON and a Track by handing Track::Reflect a visitor, whose
 * Field overloads are chosen by the type of each field. Read uses Reader, which fills the track's
 * fields from the object; Write uses Fields, which copies them out, and then updates the object
 * member by member.
 */
#include "app/editor/TrackJson.h"

#include <vector>

namespace TrackJson {

namespace {

using Json = LevelJson::Json;
using Engine::Vector3;
using Tarvex::TrackBuilder::LUTElement;
using Tarvex::TrackBuilder::Track;

float Number(const Json& value) { return value.is_number() ? value.get<float>() : 0.0f; }

// What Track::Reflect visits, read from a level file's track object.
struct Reader {
    const Json& object;

    // A null member counts as missing, so the track keeps the value it had. The pointer leads into
    // `object`, which must outlive it.
    const Json* Find(const char* name) const {
        auto found = object.find(name);
        return found == object.end() || found->is_null() ? nullptr : &*found;
    }
    void Field(const char* name, std::vector<Vector3>& points) {
        if (const Json* list = Find(name)) {
            // A new Track may hold points of its own, so they are cleared before the file's are
            // added. A point with fewer than three entries makes `at` throw.
            points.clear();
            for (const Json& p : *list) points.emplace_back(Number(p.at(0)), Number(p.at(1)), Number(p.at(2)));
        }
    }
    void Field(const char* name, std::vector<bool>& flags) {
        if (const Json* list = Find(name)) {
            flags.clear();
            for (const Json& f : *list) flags.push_back(f.get<bool>());
        }
    }
    void Field(const char* name, std::vector<LUTElement>& rows) {
        if (const Json* list = Find(name)) {
            rows.clear();
            for (const Json& row : *list) rows.emplace_back(Number(row.at("Time")), Number(row.at("Distance")));
        }
    }
    void Field(const char* name, bool& value) {
        if (const Json* v = Find(name)) value = v->get<bool>();
    }
    void Field(const char* name, float& value) {
        if (const Json* v = Find(name)) value = Number(*v);
    }
};

// What Track::Reflect visits, copied out of the track.
struct Fields {
    // There is one slot for each type, and names are ignored: a second field of the same type
    // visited by Reflect would overwrite the first.
    std::vector<Vector3> points;
    std::vector<bool> flags;
    bool autoSet = false;

    void Field(const char*, std::vector<Vector3>& value) { points = value; }
    void Field(const char*, std::vector<bool>& value) { flags = value; }
    void Field(const char*, std::vector<LUTElement>&) {}
    void Field(const char*, bool& value) { autoSet = value; }
    void Field(const char*, float&) {}
};

// `number` as the file keeps it; `old` when that already says the same.
Json Coordinate(float number, const Json* old) {
    double rounded = LevelJson::Rounded(number);
    // Compared as doubles, so a stored integer 3 equals 3.0 and is returned as the integer. A
    // float 0.1 rounds to the same double as the file's 0.1.
    if (old && old->is_number() && old->get<double>() == rounded) return *old;
    return rounded;
}

Json Points(const std::vector<Vector3>& points, const Json* old) {
    Json list = Json::array();
    for (size_t i = 0; i < points.size(); ++i) {
        // Old and new points are matched by index. After an insertion, the later points are
        // compared with different old ones and mostly get new values.
        const Json* was = old && old->is_array() && i < old->size() && (*old)[i].is_array() && (*old)[i].size() == 3
                              ? &(*old)[i]
                              : nullptr;
        Json point = Json::array();
        for (int k = 0; k < 3; ++k) point.push_back(Coordinate(points[i][k], was ? &(*was)[k] : nullptr));
        list.push_back(std::move(point));
    }
    return list;
}

}  // namespace

Track Read(const Json& object) {
    Track track;
    Reader reader{object};
    track.Reflect(reader);
    return track;
}

void Write(const Track& track, Json& object) {
    Fields fields;
    // Reflect passes its fields by writable reference, so it is run on a copy of the const track.
    Track copy = track;
    copy.Reflect(fields);
    auto old = object.find("_points");
    // The right side is evaluated before the left, so `old` is read before a missing "_points"
    // could be added and move the other members. An existing key keeps its place.
    object["_points"] = Points(fields.points, old == object.end() ? nullptr : &*old);
    if (object.contains("_autoSetControlPoints") || fields.autoSet) object["_autoSetControlPoints"] = fields.autoSet;
    object.erase("LUT");
    object.erase("_length");
    if (object.contains("_segmentStatus") || !fields.flags.empty()) {
        Json flags = Json::array();
        for (bool f : fields.flags) flags.push_back(f);
        object["_segmentStatus"] = std::move(flags);
    }
}

}  // namespace TrackJson
