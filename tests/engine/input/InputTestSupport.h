#pragma once
// A compact view of a frame's touches, for tests of a world whose Input plays a script.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace InputTest {

// "id:Phase@x,y" for each touch of the frame.
inline std::vector<std::string> Describe(const Engine::Input& input) {
    std::vector<std::string> out;
    for (const Engine::Touch& t : input.Touches()) {
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                      std::to_string(static_cast<int>(t.position.x)) + "," +
                      std::to_string(static_cast<int>(t.position.y)));
    }
    return out;
}

}  // namespace InputTest
