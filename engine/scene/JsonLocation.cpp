/*
 * Finds the line of a byte offset or of a JSON pointer's value in raw text. The first question
 * builds two tables: the offsets where lines start, and the offset of each value, which Indexer
 * collects under its pointer. A pointer is turned into an offset by the second table, and the
 * offset into a line by a binary search in the first.
 */
#include "engine/scene/JsonLocation.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// A member name from its raw text, quotes included; escapes are decoded when the text has any.
std::string KeyOf(std::string_view raw) {
    if (raw.size() < 2) return std::string(raw);
    if (raw.find('\\') == std::string_view::npos) return std::string(raw.substr(1, raw.size() - 2));
    // Parsing the quoted text as a JSON string decodes its escapes. Exceptions are off: malformed
    // text gives a value that is not a string, and the raw characters serve as the key.
    nlohmann::json key = nlohmann::json::parse(raw, nullptr, false);
    return key.is_string() ? key.get<std::string>() : std::string(raw.substr(1, raw.size() - 2));
}

// The scan behind JsonLocation::Index: one pass, an explicit stack of open containers.
class Indexer {
public:
    Indexer(std::string_view text, std::unordered_map<std::string, size_t>& starts) : _text(text), _starts(starts) {}

    // For {"a":[1,2]} this records "" at 0, "/a" at 5, "/a/0" at 6 and "/a/1" at 8. Value opens
    // containers, this loop closes them, and the scan ends when none is open or the text runs out.
    void Run() {
        Value("");
        while (!_open.empty()) {
            SkipSpace();
            if (_pos >= _text.size()) return;
            char c = _text[_pos];
            if (c == '}' || c == ']' || c == ',') {
                // Either closing bracket closes the innermost container, whichever kind it is.
                if (c != ',') _open.pop_back();
                ++_pos;
            } else if (!_open.back().object) {
                Container& array = _open.back();
                // The new pointer is complete before Value runs, because Value may grow _open and
                // leave `array` dangling.
                Value(array.pointer + "/" + std::to_string(array.items++));
            } else if (c == '"') {
                size_t start = _pos;
                SkipString();
                std::string pointer =
                    _open.back().pointer + "/" + PointerToken(KeyOf(_text.substr(start, _pos - start)));
                SkipSpace();
                if (_pos < _text.size() && _text[_pos] == ':') ++_pos;
                Value(std::move(pointer));
            } else {
                ++_pos;  // not JSON: step on
            }
        }
    }

private:
    struct Container {
        std::string pointer;
        bool object;
        size_t items = 0;
    };

    void SkipSpace() {
        while (_pos < _text.size() && In(" \t\r\n", _text[_pos])) ++_pos;
    }
    // A backslash skips the byte after it too, so an escaped quote does not end the string. That
    // step can pass the end of the text, and the final min brings _pos back.
    void SkipString() {
        ++_pos;  // the opening quote
        while (_pos < _text.size() && _text[_pos] != '"') _pos += _text[_pos] == '\\' ? 2 : 1;
        _pos = std::min(_pos + 1, _text.size());
    }
    void Value(std::string pointer) {
        SkipSpace();
        if (_pos >= _text.size()) return;
        char c = _text[_pos];
        // emplace keeps the first entry: with a key given twice, as in {"a":1,"a":2}, "/a" leads
        // to the first value.
        _starts.emplace(pointer, _pos);
        if (c == '{' || c == '[') {
            _open.push_back({std::move(pointer), c == '{'});
            ++_pos;
        } else if (c == '"') {
            SkipString();
        } else {
            while (_pos < _text.size() && !In(",]} \t\r\n", _text[_pos])) ++_pos;
        }
    }

    std::string_view _text;
    std::unordered_map<std::string, size_t>& _starts;
    std::vector<Container> _open;
    size_t _pos = 0;
};

}  // namespace

std::string PointerToken(std::string_view key) {
    std::string token;
    for (char c : key) {
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

void JsonLocation::Index() const {
    if (_indexed) return;
    _indexed = true;
    _lineStarts.push_back(0);
    for (size_t i = 0; i < _text.size(); ++i)
        if (_text[i] == '\n') _lineStarts.push_back(i + 1);
    Indexer(_text, _valueStarts).Run();
}

int JsonLocation::LineOfOffset(size_t offset) const {
    Index();
    offset = std::min(offset, _text.size());
    // Counts the line starts at or before the offset: with starts 0, 4 and 9, offset 4 gives 2 and
    // offset 3 gives 1.
    return static_cast<int>(std::upper_bound(_lineStarts.begin(), _lineStarts.end(), offset) - _lineStarts.begin());
}

int JsonLocation::LineOfPointer(std::string_view pointer) const {
    Index();
    std::string reached(pointer);
    for (;;) {
        if (auto found = _valueStarts.find(reached); found != _valueStarts.end()) return LineOfOffset(found->second);
        if (reached.empty()) return 1;  // an empty text
        // Drops the last token and tries again: "/objects/0/Speed", then "/objects/0", "/objects"
        // and "". A pointer without a slash goes straight to "", which keeps the loop finite.
        size_t last = reached.rfind('/');
        reached.erase(last == std::string::npos ? 0 : last);
    }
}

int LineOfOffset(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

int LineOfPointer(std::string_view text, std::string_view pointer) { return JsonLocation(text).LineOfPointer(pointer); }

}  // namespace Engine
