// What the executable answers to bad input on its command line and in its files: a line that
// says what is wrong, a failing exit code and nothing played; and the ends a headless run has.
#include <filesystem>

#include "GameRun.h"

using namespace E2E;

// Runs the executable with command lines and files it has to refuse, then checks the exit code,
// the printed text and what is left on disk. Tables pair the arguments with a piece of the
// expected message, so a reworded message has to be changed here too. Play starts a run from a
// scratch folder and extra arguments; tests that choose the content, data or output paths
// themselves pass the whole command line to E2E::Run. Runs that are accepted are judged by
// Values(kLevelIndexSent), the level indices they report, counted from zero.
TEST(BadInput, CommandLineValuesOutOfRangeAreRefusedWithWhatIsAllowed) {
    struct Case {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--level 0", "--level: must be 1 or more, got 0"},
        {"--level -3", "--level: must be 1 or more"},
        {"--level 11", "--level 11: the game has 10 levels (1 to 10)"},
        {"--frames -1", "--frames: must be 1 or more, got -1"},
        {"--frames 0", "--frames: must be 1 or more"},
        {"--seconds -5", "--seconds: must be more than 0, got -5"},
        {"--seconds nan", "--seconds: must be more than 0"},
        {"--until-loads 0", "--until-loads: must be 1 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        auto dir = Scratch("cli");
        // The short frame limit comes after the row's own arguments, so a value accepted by
        // mistake still ends soon. The --frames rows therefore give the option twice, and the bad
        // first value must be refused all the same.
        RunResult run = Play(dir, std::string(c.arguments) + " --frames 5");
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("digits"), std::string::npos);
        EXPECT_EQ(run.output.find("ran "), std::string::npos) << "nothing is played";
        // The stored progress is untouched: the next run starts at the first level.
        EXPECT_EQ(Play(dir, "--frames 2").Values(kLevelIndexSent), std::vector<int>{0});
        std::filesystem::remove_all(dir);
    }
}

// A refused command line is refused before anything is made: no data folder, no recording, no
// event log, and exit code 2 with the parser's or the game's line, whoever refused it.
TEST(BadInput, ARefusedCommandLineTouchesNothingAndExitsWithTwo) {
    struct Case {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--level 99", "--level 99: the game has 10 levels (1 to 10)"},
        {"--level 0", "--level: must be 1 or more, got 0"},
        {"--frames abc", "--frames: must be 1 or more, got abc"},
        {"--bogus", "The following argument was not expected: --bogus"},
        {"--offscreen", "--headless and --offscreen exclude each other"},
        {"--replay /nonexistent/run.txt", "--replay: File does not exist: /nonexistent/run.txt"},
        {"--autoplay --input /nonexistent/taps.txt", "--autoplay taps by itself: it excludes --input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        auto dir = Scratch("refused");
        std::filesystem::path data = dir / "data", recording = dir / "run.txt", events = dir / "events.jsonl";
        // Names a place for each output, so that the checks below can look for them. The
        // --headless given here is also what the --offscreen row clashes with.
        RunResult run =
            E2E::Run(std::string("--headless --content ") + DD_SOURCE_DIR "/content --data-dir " + data.string() +
                     " --record " + recording.string() + " --events " + events.string() + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(data)) << "the data folder is not made";
        EXPECT_FALSE(std::filesystem::exists(recording));
        EXPECT_FALSE(std::filesystem::exists(events));
        std::filesystem::remove_all(dir);
    }
    // Guards against treating any command line that plays nothing as an error.
    EXPECT_EQ(E2E::Run("--help").exitCode, 0) << "asking for help is no refusal";
}

// A run never writes over a file it reads, nor writes two outputs into one file: the script a
// designer wrote survives being named again as the recording or the event log.
TEST(BadInput, AnOutputThatNamesAnInputOrTheOtherOutputIsRefusedAndTheFileKept) {
    auto dir = Scratch("same-file");
    std::string script = Script(dir, "1s tap 50% 50%\n");
    // The same file spelled through a "." folder: comparing the two paths as plain text would miss
    // it.
    std::string dotted = (std::filesystem::path(script).parent_path() / "." / "input.txt").string();
    // Not created beforehand, so the clash between the two outputs has to be found from the paths
    // while no file exists yet.
    std::string out = (dir / "out.txt").string();
    struct Case {
        std::string arguments;
        const char* says;
    } cases[] = {
        {"--input " + script + " --record " + script, "that is the --input file"},
        {"--input " + script + " --events " + dotted, "that is the --input file"},
        {"--record " + out + " --events " + out, "--record and --events name the same file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult run = E2E::Run(std::string("--headless --frames 5 --content ") +
                                 DD_SOURCE_DIR "/content --data-dir " + (dir / "data").string() + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(FileText(script), "1s tap 50% 50%\n") << "the script is kept";
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing is made";
    }
    std::filesystem::remove_all(dir);
}

TEST(BadInput, TheLastLevelIsAccepted) {
    auto dir = Scratch("lastlevel");
    RunResult run = Play(dir, "--level 10 --frames 2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The option counts levels from 1 and the reported index from 0, so level 10 is index 9. This
    // is the accepted side of the limit that --level 11 crosses.
    EXPECT_EQ(run.Values(kLevelIndexSent), std::vector<int>{9});
    std::filesystem::remove_all(dir);
}

TEST(BadInput, ScriptsBeyondRangeOrNotFilesAreLocatedErrors) {
    auto dir = Scratch("script");
    struct Case {
        std::string input;
        std::string says;
    } cases[] = {
        {Script(dir, "1s tap 1 1\n99999999999999999999f tap 0 0\n"),
         "input.txt:2: expected a start time of at most 1000000000f"},
        {dir.string(), dir.string() + ":0: this is a folder, not a script file"},
    };
    for (const Case& c : cases) {
        RunResult run = Play(dir, "--frames 5 --input " + c.input);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("ran "), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(BadInput, UntilLoadsAloneEndsAHeadlessRunAndHelpTellsTheDefault) {
    auto dir = Scratch("untilloads");
    // Winning level 1 takes longer than the 600 frames a headless run has by default.
    RunResult run = Play(dir, "--autoplay --until-loads 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Index 1 appears only once the second level loads. Had the default limit still applied, the
    // run would have ended during level 1 with index 0 alone.
    EXPECT_EQ(run.Values(kLevelIndexSent), (std::vector<int>{0, 1})) << run.output;
    EXPECT_NE(E2E::Run("--help").output.find("ends after 600 frames unless --frames, --seconds or --until-loads"),
              std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(BadInput, BrokenContentIsCountedAndTheHintNamesTheFolderGiven) {
    auto dir = Scratch("brokencontent");
    std::filesystem::path content = dir / "my-content";
    // A copy, since the next line overwrites one of its files. Its name differs from the shipped
    // folder's, so the hint can match only if it repeats the path given.
    std::filesystem::copy(DD_SOURCE_DIR "/content", content, std::filesystem::copy_options::recursive);
    // Cut off after the opening bracket, so the scene is not valid JSON, which counts as a single
    // problem.
    std::ofstream(content / "scenes" / "game.json") << "{\"objects\": [";
    RunResult run = E2E::Run("--headless --frames 2 --data-dir " + dir.string() + " --content " + content.string());
    // Content that cannot be loaded exits with 1, whereas a refused command line exits with 2.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("has 1 problem (dunkdash validate " + content.string() + " lists them)"),
              std::string::npos)
        << run.output;
    std::filesystem::remove_all(dir);
}
