/*
 * Turns JSON values into C++ values for the forms that need no template parameter. The SceneRead
 * functions check the whole value before writing: a mismatch is reported through the ReadContext
 * and returns false with the output unchanged. Vectors, colours and rotations share Components,
 * which takes a list or a keyed object. There the output is an input too, since components that an
 * object omits keep what the caller put in.
 */
#include "engine/scene/detail/FieldReader.h"

#include <cctype>
#include <cmath>

namespace Engine {

// _names holds the reserved keys plus each name Field has visited, so this has to run after
// Reflect has walked the record; before that, real fields would be absent from the list.
void FieldReader::CheckUnknownKeys() { _context.CheckKeys(_object, _names); }

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type.name());
    // Drops every "qualifier::" so that "Engine::Handle<Engine::GameObject>" reads Handle<GameObject>.
    std::string shortName;
    size_t start = 0;
    // Runs one step past the last character so that a name ending in an identifier, such as "int",
    // is still appended.
    for (size_t i = 0; i <= full.size(); ++i) {
        bool identifier = i < full.size() && (std::isalnum(static_cast<unsigned char>(full[i])) || full[i] == '_');
        if (identifier) continue;
        if (full.compare(i, 2, "::") == 0) {
            // Moving start past the "::" discards the qualifier before it. In "Engine::Handle<..."
            // start goes from 0 to 8, and the '<' at 14 then appends "Handle".
            start = i + 2;
            ++i;
            continue;
        }
        shortName.append(full, start, i - start);
        if (i < full.size()) shortName += full[i];
        start = i + 1;
    }
    return shortName;
}

namespace SceneRead {

bool Bool(const Json& value, bool& out, ReadContext& context) {
    if (!value.is_boolean()) {
        context.WrongType(value, "true or false");
        return false;
    }
    out = value.get<bool>();
    return true;
}

// The JSON library stores a number as unsigned, signed or floating, and each is range-checked in
// its own type before it is narrowed to long long.
bool Integer(const Json& value, long long min, unsigned long long max, long long& out, ReadContext& context) {
    std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (value.is_number_unsigned()) {
        auto read = value.get<unsigned long long>();
        if (read > max) return context.WrongType(value, range), false;
        // A value above the long long range wraps to a negative here; ReadValue's cast back to a
        // 64-bit unsigned field restores it.
        out = static_cast<long long>(read);
        return true;
    }
    if (value.is_number_integer()) {
        auto read = value.get<long long>();
        // The sign is tested first because a negative number cast to unsigned would become huge
        // and fail the max test.
        if (read < min || (read > 0 && static_cast<unsigned long long>(read) > max))
            return context.WrongType(value, range), false;
        out = read;
        return true;
    }
    if (value.is_number_float()) {  // 3.0 is a fine way to write 3
        double read = value.get<double>();
        // NaN fails the floor comparison, as it never equals itself, and infinity fails a range
        // test, so neither reaches the cast.
        if (std::floor(read) != read || read < static_cast<double>(min) || read > static_cast<double>(max))
            return context.WrongType(value, range), false;
        out = static_cast<long long>(read);
        return true;
    }
    context.WrongType(value, "a whole number");
    return false;
}

bool Float(const Json& value, double max, double& out, ReadContext& context) {
    if (!value.is_number()) return context.WrongType(value, "a number"), false;
    double read = value.get<double>();
    // max is the largest value of the destination type, so the caller's narrowing cannot overflow:
    // 1e39 is refused for a float but accepted for a double.
    if (!std::isfinite(read) || std::fabs(read) > max) return context.WrongType(value, "a number in range"), false;
    out = read;
    return true;
}

bool String(const Json& value, std::string& out, ReadContext& context) {
    if (!value.is_string()) return context.WrongType(value, "a string"), false;
    out = value.get<std::string>();
    return true;
}

static std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool Name(const Json& value, const std::vector<std::string>& names, size_t& index, ReadContext& context) {
    if (!value.is_string()) return context.WrongType(value, "one of " + Joined(names)), false;
    const std::string& name = value.get_ref<const std::string&>();
    // The match is exact, including case, and the first of any equal names wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            index = i;
            return true;
        }
    context.UnknownName("name", name, names);
    return false;
}

static const char* const kAxes[] = {"x", "y", "z", "w"};

// Builds the expected form for messages; a count of 2 gives [x, y] or {"x": .., "y": ..}. count
// may not exceed the four entries of kAxes.
static std::string VectorForm(int count) {
    std::string list, object;
    for (int i = 0; i < count; ++i) {
        list += std::string(i ? ", " : "") + kAxes[i];
        object += std::string(i ? ", " : "") + "\"" + kAxes[i] + "\": ..";
    }
    return "[" + list + "] or {" + object + "}";
}

// Numbers from a list of exactly `count`, or from an object whose keys are among `keys`.
static bool Components(const Json& value, float* out, int count, const char* const* keys, const std::string& form,
                       ReadContext& context) {
    auto number = [](const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
    if (value.is_array()) {
        if (value.size() != static_cast<size_t>(count)) return context.WrongType(value, form), false;
        for (int i = 0; i < count; ++i)
            if (!number(value[i])) return context.WrongType(value, form), false;
        // Written in a second pass, so a bad last item cannot leave out half filled.
        for (int i = 0; i < count; ++i) out[i] = value[i].get<float>();
        return true;
    }
    if (!value.is_object()) return context.WrongType(value, form), false;
    for (auto& [key, item] : value.items()) {
        int axis = 0;
        while (axis < count && key != keys[axis]) ++axis;
        // A key outside the first count names rejects the whole object, so "z" is an error for a
        // Vector2.
        if (axis == count || !number(item)) return context.WrongType(value, form), false;
    }
    // Absent keys are skipped: {"y": 5} read over (1, 2, 3) gives (1, 5, 3).
    for (int i = 0; i < count; ++i)
        if (auto found = value.find(keys[i]); found != value.end()) out[i] = found->get<float>();
    return true;
}

bool Floats(const Json& value, float* out, int count, ReadContext& context) {
    return Components(value, out, count, kAxes, "a Vector" + std::to_string(count) + " " + VectorForm(count), context);
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Colour(const Json& value, Color& out, ReadContext& context) {
    static const char* const kChannels[] = {"r", "g", "b", "a"};
    const std::string form = "a colour \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] or {\"r\": .., \"g\": .., ..}";
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return context.WrongType(value, form), false;
        // Alpha starts at 1 so that the six-digit form is opaque.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 1; i < text.size(); i += 2) {
            int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) return context.WrongType(value, form), false;
            // i walks 1, 3, 5, 7, so i / 2 gives channels 0 to 3. "80" becomes 128 / 255, about
            // 0.502.
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    // Seeded from the current colour so that an object such as {"a": 0.5} changes alpha alone.
    float channels[4] = {out.r, out.g, out.b, out.a};
    int count = value.is_array() && value.size() == 3 ? 3 : 4;
    // A three-item list sets alpha to 1 instead of keeping the old one, matching "#RRGGBB".
    if (value.is_array() && count == 3) channels[3] = 1;
    if (!Components(value, channels, count, kChannels, form, context)) return false;
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool Rotation(const Json& value, Quaternion& out, ReadContext& context) {
    const std::string form =
        "a rotation: Euler degrees [x, y, z], or a quaternion [x, y, z, w] or {\"x\", \"y\", \"z\", \"w\"}";
    // Only the list length tells Euler angles from a quaternion; an object is always read as
    // quaternion components.
    if (value.is_array() && value.size() == 3) {
        Vector3 degrees(0);
        if (!Components(value, &degrees[0], 3, kAxes, form, context)) return false;
        out = Math::Euler(degrees);
        return true;
    }
    float q[4] = {out.x, out.y, out.z, out.w};
    if (!Components(value, q, 4, kAxes, form, context)) return false;
    // The constructor takes w first, whereas q is in x, y, z, w order.
    Quaternion read(q[3], q[0], q[1], q[2]);
    float length = glm::length(read);
    // Written as a negated comparison so that a NaN length is refused as well. The division below
    // then makes any accepted length a unit one: [0, 0, 0, 2] gives w = 1.
    if (!(length > Math::kNormalizeEpsilon)) return context.WrongType(value, "a quaternion of non-zero length"), false;
    out = read / length;
    return true;
}

}  // namespace SceneRead
}  // namespace Engine
