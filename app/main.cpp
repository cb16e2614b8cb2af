// dunkdash: the game executable. `dunkdash [run options]` plays; `dunkdash validate PATH` checks
// content; `dunkdash replay RECORDING --compare LOG` plays a recording and names where it parts from a log;
// `dunkdash edit LEVEL` opens the level editor.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include "app/Commands.h"
#include "app/ReplayCompare.h"
#include "engine/core/FromChars.h"
#ifndef __EMSCRIPTEN__  // the browser page plays; the level editor is a desktop tool
#include "app/editor/LevelEditor.h"
#endif

namespace {

// Counts and sizes: whole numbers from 1 up. CLI11's own range check would print its bound, the
// largest double, in all its 309 digits.
const CLI::Validator kOneOrMore(
    [](std::string& text) -> std::string {
        // CLI11 hands a validator the raw text before converting it and takes an empty return as
        // acceptance, any other string as the error to print. The text comes by mutable reference
        // and could be rewritten here, but both validators in this file leave it as typed.
        long long value = 0;
        // Parsing stops at the first character that doesn't fit without calling that an error:
        // "12x" gives 12 with `end` at the x, so the next line also asks that the whole text was
        // used. Empty text and numbers too big for a long long come back as errors and are
        // refused.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        bool whole = error == std::errc() && end == text.data() + text.size();
        return whole && value >= 1 ? "" : "must be 1 or more, got " + text;
    },
    "1 or more");

const CLI::Validator kMoreThanZero(
    [](std::string& text) -> std::string {
        double value = 0;
        auto [end, error] = Engine::FromChars(text.data(), text.data() + text.size(), value);
        // Infinity would pass the `value > 0` test below, so it has to be refused here.
        bool number = error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
        return number && value > 0 ? "" : "must be more than 0, got " + text;
    },
    "more than 0");

}  // namespace

// Options are first bound to local variables, then one parse fills them, then the subcommand that
// was given picks the function whose result becomes the exit code. Nothing bound may be read
// before the parse.
int main(int argc, char** argv) {
    CLI::App app{"Dunk Dash: tap to jump, collect the balls, dunk."};
    // No subcommand means play. With one at most, the order of the `parsed()` tests at the end
    // doesn't matter.
    app.require_subcommand(0, 1);

    // The options keep references to these fields, so `run` must live until parsing is over. An
    // option left out leaves its field as RunOptions sets it.
    RunOptions run;
    app.add_flag("--headless", run.headless,
                 "Run without a window or GL, at a fixed frame time; ends after 600 frames unless --frames, "
                 "--seconds or --until-loads says when");
    app.add_flag("--offscreen", run.offscreen, "Render without a display (SDL offscreen driver)");
    app.add_option("--screenshot", run.screenshot, "Write a PNG of frame --at-frame to this file");
    app.add_option("--at-frame", run.atFrame, "Frame of the screenshot (default 1)");
    app.add_option("--frames", run.frames, "Stop after this many frames")->check(kOneOrMore);
    app.add_option("--seconds", run.seconds,
                   "Stop after this many seconds of the clock (simulated when headless; a pause does not stop it)")
        ->check(kMoreThanZero);
    app.add_option("--content", run.contentDir, "Folder of the game's content (default: content)");
    app.add_option("--data-dir", run.dataDir, "Folder for stored settings and the analytics outbox");
    app.add_option("--input", run.inputFile, "Play a scripted input file instead of the device");
    app.add_option("--record", run.recordFile, "Write the run's frame times and taps to this file, for --replay");
    app.add_option("--replay", run.replayFile, "Play a --record file again, with its frame times, taps and settings")
        ->check(CLI::ExistingFile);
    app.add_option("--events", run.eventsFile, "Write signals, level changes and outcomes as JSON lines");
    app.add_flag("--autoplay", run.autoplay, "Let the game play itself");
    app.add_flag("--watch", run.watch, "Reload the level being played when its file or a template changes");
    // Only the lower bound is checked here; no content has been loaded yet to count the levels.
    app.add_option("--level", run.level, "Start at this level (1 to the number of levels; changes the stored progress)")
        ->check(kOneOrMore);
    app.add_option("--until-loads", run.untilLoads, "Stop once this many levels have been loaded")->check(kOneOrMore);
    app.add_option("--seed", run.seed, "Seed of the random source");
    app.add_option("--width", run.width, "Window width in pixels")->check(kOneOrMore);
    app.add_option("--height", run.height, "Window height in pixels")->check(kOneOrMore);
    // The names must match the IsMember list below: one accepted there but absent here would make
    // `at()` throw after the parse, outside the try block.
    const std::map<std::string, Engine::LogLevel> logLevels{{"debug", Engine::LogLevel::Debug},
                                                            {"info", Engine::LogLevel::Info},
                                                            {"warning", Engine::LogLevel::Warning},
                                                            {"error", Engine::LogLevel::Error}};
    std::string logLevel = "info";
    app.add_option("--log-level", logLevel, "Least level of a console line: debug (every haptic), info, warning, error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));

    // CLI11 checks only values given on the command line, so this default reaches ValidateContent
    // without the ExistingPath check.
    std::string validatePath = "content";
    CLI::App* validate = app.add_subcommand("validate", "Check every content file under PATH");
    validate->add_option("path", validatePath, "Folder or file to check")->check(CLI::ExistingPath);
    bool wiring = false;
    validate->add_flag("--wiring", wiring, "List each signal or variable with the handlers it reaches");

    std::string compareLog;
    CLI::App* replay = app.add_subcommand(
        "replay", "Play a --record file headless; with --compare LOG, name the frame where its events part from LOG");
    replay->fallthrough();  // --events, --content and the other run options go after the file too
    // Fills the same field as `--replay`. `required()` counts only when the subcommand is used, so
    // plain play needs no recording.
    replay->add_option("recording", run.replayFile, "The recording")->required()->check(CLI::ExistingFile);
    // Left out, `compareLog` stays empty and is passed on that way.
    replay->add_option("--compare", compareLog, "An --events log of the same recording, from any build or device")
        ->check(CLI::ExistingFile);

#ifndef __EMSCRIPTEN__
    std::string editPath;
    CLI::App* edit = app.add_subcommand("edit", "Open a level file in the level editor (window or --offscreen)");
    edit->fallthrough();  // the run options (--offscreen, --input, --screenshot) go after the file too
    edit->add_option("level", editPath, "The level file, such as content/levels/level_03.json")
        ->required()
        ->check(CLI::ExistingFile);
#endif

    try {
        // Help also arrives as a ParseError, with exit code 0: `--help` ends with 0, `--frames 0`
        // with 2.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 prints its line (or the help); a refusal exits 2, as the game's own refusals do.
        return app.exit(error) == 0 ? 0 : 2;
    }
    run.logLevel = logLevels.at(logLevel);
    if (validate->parsed()) return wiring ? ShowWiring(validatePath) : ValidateContent(validatePath);
    if (replay->parsed()) return ReplayAndCompare(run, compareLog);
#ifndef __EMSCRIPTEN__
    if (edit->parsed()) return EditLevel(editPath, run);
#endif
    return RunGame(run);
}
