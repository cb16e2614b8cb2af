#pragma once
// The text of a run recording (`--record FILE`, played again by `--replay FILE`), shared by the
// writer and the reader:
//
//   # dunkdash run recording
//   seed 12345
//   screen 540 960
//   setting LevelIndex 2          (one line per stored setting the game reads, as it was at the start)
//   frame 0.016972                (one line per frame: its real seconds, exactly as the clock gave them,
//   frame 0.016650 down 0 270 480  then what each finger did: down, move and up with their pixels,
//   frame 0.017100 up 0 270 480    cancel alone, and key with the SDL scancode of a key that
//   frame 0.016666 key 41          went down: Escape, Android's back key)
//   frame 0.250000 focus 0         (the window lost the player's attention before the frame, or got it
//                                   back with focus 1; a recording without focus words kept it throughout)
//   end 4                         (the closing line, with the number of frame lines: the run ended and
//                                  the file is whole; one without it was cut off, and plays what it has)
#include <array>
#include <optional>
#include <string_view>

#include "engine/input/Touch.h"

namespace RecordingFormat {

inline constexpr std::string_view kHeader = "# dunkdash run recording";
inline constexpr std::string_view kFocus = "focus";
inline constexpr std::string_view kEnd = "end";

// What a run reads from the stored settings: progress, then the sound and haptics switches.
inline constexpr std::array<std::string_view, 5> kSettings = {"LevelIndex", "LevelIndexPlayed", "TutorialAvailable",
                                                              "audioON", "vibrationON"};

struct PhaseWord {
    Engine::TouchPhase phase;
    std::string_view word;
};
inline constexpr std::array<PhaseWord, 4> kPhases = {{{Engine::TouchPhase::Began, "down"},
                                                      {Engine::TouchPhase::Moved, "move"},
                                                      {Engine::TouchPhase::Ended, "up"},
                                                      {Engine::TouchPhase::Canceled, "cancel"}}};

// The word of a phase that changes something; none for Stationary.
inline std::optional<std::string_view> WordOf(Engine::TouchPhase phase) {
    for (const PhaseWord& p : kPhases)
        if (p.phase == phase) return p.word;
    return std::nullopt;
}

inline std::optional<Engine::TouchPhase> PhaseOf(std::string_view word) {
    for (const PhaseWord& p : kPhases)
        if (p.word == word) return p.phase;
    return std::nullopt;
}

}  // namespace RecordingFormat
