#include "engine/scene/JsonLocation.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

int LineOfOffset(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

namespace {

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}
    size_t Position() const { return _pos; }
    char Peek() {
        SkipSpace();
        return _pos < _text.size() ? _text[_pos] : '\0';
    }
    void Take() { ++_pos; }
    std::string Key() {
        size_t start = _pos;
        SkipString();
        std::string_view raw = _text.substr(start, _pos - start);
        if (raw.find('\\') == std::string_view::npos) return std::string(raw.substr(1, raw.size() - 2));
        return nlohmann::json::parse(raw).get<std::string>();
    }
    void SkipValue() {
        int depth = 0;
        do {
            char c = Peek();
            if (c == '\0') return;
            if (c == '"') {
                SkipString();
            } else if (c == '{' || c == '[') {
                ++depth;
                Take();
            } else if (c == '}' || c == ']') {
                --depth;
                Take();
            } else if (c == ',' || c == ':') {
                Take();
            } else {
                while (_pos < _text.size() && !In(",]} \t\r\n", _text[_pos])) ++_pos;
            }
        } while (depth > 0);
    }

private:
    void SkipSpace() {
        while (_pos < _text.size() && In(" \t\r\n", _text[_pos])) ++_pos;
    }
    void SkipString() {
        ++_pos;  // the opening quote
        while (_pos < _text.size() && _text[_pos] != '"') _pos += _text[_pos] == '\\' ? 2 : 1;
        ++_pos;
    }

    std::string_view _text;
    size_t _pos = 0;
};

std::vector<std::string> Tokens(std::string_view pointer) {
    std::vector<std::string> tokens;
    while (!pointer.empty() && pointer[0] == '/') {
        pointer.remove_prefix(1);
        size_t end = pointer.find('/');
        std::string_view raw = pointer.substr(0, end);
        std::string token;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '~' && i + 1 < raw.size()) {
                token += raw[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += raw[i];
            }
        }
        tokens.push_back(std::move(token));
        pointer = end == std::string_view::npos ? std::string_view() : pointer.substr(end);
    }
    return tokens;
}

// Moves `scanner` onto the member `token` of the object at its position; false when absent.
bool EnterMember(Scanner& scanner, const std::string& token) {
    scanner.Take();  // {
    while (scanner.Peek() == '"') {
        std::string key = scanner.Key();
        if (scanner.Peek() != ':') return false;
        scanner.Take();
        if (key == token) {
            scanner.Peek();
            return true;
        }
        scanner.SkipValue();
        if (scanner.Peek() != ',') return false;
        scanner.Take();
    }
    return false;
}

bool EnterItem(Scanner& scanner, const std::string& token) {
    size_t index = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
    if (error != std::errc() || end != token.data() + token.size()) return false;
    scanner.Take();  // [
    for (size_t i = 0; i < index; ++i) {
        char c = scanner.Peek();
        if (c == ']' || c == '\0') return false;
        scanner.SkipValue();
        if (scanner.Peek() != ',') return false;
        scanner.Take();
    }
    char c = scanner.Peek();
    return c != ']' && c != '\0';
}

}  // namespace

int LineOfPointer(std::string_view text, std::string_view pointer) {
    Scanner scanner(text);
    scanner.Peek();
    size_t reached = scanner.Position();
    for (const std::string& token : Tokens(pointer)) {
        char c = scanner.Peek();
        bool entered = (c == '{' && EnterMember(scanner, token)) || (c == '[' && EnterItem(scanner, token));
        if (!entered) break;
        reached = scanner.Position();
    }
    return LineOfOffset(text, reached);
}

}  // namespace Engine
