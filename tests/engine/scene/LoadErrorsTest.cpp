// Broken content: each file of the table fails to load with the problem it must report (file,
// line, JSON pointer, message), and nothing of the failed load stays in the world.
#include <gtest/gtest.h>

#include <random>

#include "tests/engine/scene/ContentFixture.h"
#include "tests/support/TestWorld.h"

namespace SceneTest {
namespace {

// Loads broken files and checks both the problems reported and that the failed load leaves nothing
// in the world. Table pairs each set of files with one problem it must cause, and the first test
// writes, loads and compares the rows one after another in a single shared world. The other tests
// check that a load collects all mistakes of a file, and that randomly damaged copies of a sample
// level either load or fail with a SceneLoadError. After a failure the world has to tick before
// its objects are counted.
enum class Load { Template, Scene, Assets };

// One row of the table: the files to write, how to load the first of them, and one problem that
// must be among those reported. Further problems are allowed, so a row need not list all that
// follow from the same mistake. To check two problems of one load, give two rows with the same
// files, as the two rows about an error inside a placed template do.
struct BrokenFile {
    const char* name;
    Load load;
    // Paths are relative to the row's own folder and may contain subfolders. An empty list means
    // that nothing is written and the load goes for a file that does not exist.
    std::vector<std::pair<std::string, std::string>> files;  // the first is the one loaded
    // This need not be the file that was loaded: a mistake inside a referenced template is
    // reported in that template's file.
    const char* file;                                        // where the problem is reported
    // Lines count from 1; 0 stands for a file that could not be read and so has no lines.
    int line;
    // An empty string is not the same as nullptr: it demands a problem whose pointer is empty,
    // such as a parse error, which belongs to the whole text.
    const char* pointer;  // nullptr: not checked
    // The same part must also occur in the what() text of the exception, so it should not depend
    // on the scratch folder.
    const char* message;  // a part of the message
};

// A template whose root Probe gets the fields on line 3.
std::string WithProbeFields(const std::string& fields) {
    return "{\"root\": {\"name\": \"Root\",\n"
           "  \"components\": [{\"type\": \"Probe\", \"target\": \"Root\",\n"
           "    " +
           fields +
           "}],\n"
           "  \"children\": [{\"name\": \"Child\"}]}}\n";
}

// A template whose root places `placement` as its only child, on line 2.
std::string Placing(const std::string& placement) {
    return "{\"root\": {\"name\": \"Level\",\n  \"children\": [" + placement + "]}}\n";
}

// Each step opens a list and an object, so the text nests 2 + 2 * depth levels. The table uses a
// depth of 150, which gives 302 levels and passes the limit of 200 named in the message; a depth
// of 90 would give 182 and stay below it.
std::string DeeplyNested(int depth) {
    std::string text = "{\"root\": {\"name\": \"Deep\"";
    for (int i = 0; i < depth; ++i) text += ", \"children\": [{\"name\": \"Deep\"";
    // The steps are closed in reverse, object before list, and the last two braces close the root
    // and the file. The brackets must balance so that depth is the one thing wrong with the text.
    for (int i = 0; i < depth; ++i) text += "}]";
    return text + "}}";
}

// The table is built once and returned by reference. The test computes a row's number from its
// address, which works only if each call gives the same vector.
const std::vector<BrokenFile>& Table() {
    static const std::vector<BrokenFile> table = {
        {"bad JSON",
         Load::Template,
         {{"a.json", "{\"root\": {\"name\": \"A\",\n  \"children\": [,]}}"}},
         "a.json",
         2,
         "",
         "invalid JSON: parse error at line 2, column 16"},
        {"bytes that are no JSON",
         Load::Template,
         {{"a.json", std::string("\xff\xfe\0\x01garbage", 11)}},
         "a.json",
         1,
         "",
         "invalid JSON"},
        {"empty file", Load::Template, {{"a.json", ""}}, "a.json", 1, "", "invalid JSON"},
        {"missing file", Load::Template, {}, "missing.json", 0, "", "cannot read the file"},
        {"wrong kind of file",
         Load::Template,
         {{"a.json", "{\"objects\": []}"}},
         "a.json",
         1,
         "",
         "expected this file to be a template {\"root\": {...}}, got an object"},
        {"unknown top-level key",
         Load::Template,
         {{"a.json", "{\"root\": {\"name\": \"A\"},\n \"rooot\": 1}"}},
         "a.json",
         2,
         "/rooot",
         "unknown field 'rooot' (closest: root)"},
        {"unknown component type",
         Load::Template,
         {{"a.json", "{\"root\": {\"name\": \"A\",\n  \"components\": [{\"type\": \"Prob\"}]}}"}},
         "a.json",
         2,
         "/root/components/0/type",
         "unknown component type 'Prob' (closest: Probe)"},
        {"Transform as a component",
         Load::Template,
         {{"a.json", "{\"root\": {\"name\": \"A\", \"components\": [{\"type\": \"Transform\"}]}}"}},
         "a.json",
         1,
         "/root/components/0/type",
         "give \"transform\" on the object instead"},
        {"unknown field",
         Load::Template,
         {{"a.json", WithProbeFields("\"spead\": 2")}},
         "a.json",
         3,
         "/root/components/0/spead",
         "unknown field 'spead' of Probe on 'Root' (closest: speed)"},
        {"unknown object key",
         Load::Template,
         {{"a.json", "{\"root\": {\"name\": \"A\",\n  \"chidren\": []}}"}},
         "a.json",
         2,
         "/root/chidren",
         "unknown field 'chidren' (closest: children)"},
        {"value of the wrong type",
         Load::Template,
         {{"a.json", WithProbeFields("\"speed\": \"fast\"")}},
         "a.json",
         3,
         "/root/components/0/speed",
         "expected a number, got the string \"fast\""},
        {"int out of range",
         Load::Template,
         {{"a.json", WithProbeFields("\"count\": 3000000000")}},
         "a.json",
         3,
         "/root/components/0/count",
         "expected a whole number from -2147483648 to 2147483647, got the number 3000000000"},
        {"fraction for an int",
         Load::Template,
         {{"a.json", WithProbeFields("\"count\": 1.5")}},
         "a.json",
         3,
         "/root/components/0/count",
         "expected a whole number"},
        {"unknown enum name",
         Load::Template,
         {{"a.json", WithProbeFields("\"mood\": \"Angyr\"")}},
         "a.json",
         3,
         "/root/components/0/mood",
         "unknown name 'Angyr' (closest: Angry)"},
        {"short vector",
         Load::Template,
         {{"a.json", WithProbeFields("\"v3\": [1, 2]")}},
         "a.json",
         3,
         "/root/components/0/v3",
         "expected a Vector3 [x, y, z] or {\"x\": .., \"y\": .., \"z\": ..}, got a list of 2"},
        {"bad colour",
         Load::Template,
         {{"a.json", WithProbeFields("\"color\": \"#GG0000\"")}},
         "a.json",
         3,
         "/root/components/0/color",
         "expected a colour \"#RRGGBB\""},
        {"zero quaternion",
         Load::Template,
         {{"a.json", WithProbeFields("\"rotation\": [0, 0, 0, 0]")}},
         "a.json",
         3,
         "/root/components/0/rotation",
         "expected a quaternion of non-zero length"},
        {"array of the wrong length",
         Load::Template,
         {{"a.json", WithProbeFields("\"pair\": [1, 2, 3]")}},
         "a.json",
         3,
         "/root/components/0/pair",
         "expected a list of exactly 2 items, got a list of 3 items"},
        {"bad item deep in a record list",
         Load::Template,
         {{"a.json", WithProbeFields("\"curves\": [{\"keys\": [{\"time\": 0}, {\"tim\": 1}]}]")}},
         "a.json",
         3,
         "/root/components/0/curves/0/keys/1/tim",
         "unknown field 'tim' of Probe on 'Root' (closest: time)"},
        {"layer out of range",
         Load::Template,
         {{"a.json", "{\"root\": {\"name\": \"A\", \"layer\": 40}}"}},
         "a.json",
         1,
         "/root/layer",
         "expected a whole number from 0 to 31"},
        {"unknown asset id",
         Load::Template,
         {{"a.json", WithProbeFields("\"score\": \"scroe\"")}},
         "a.json",
         3,
         "/root/components/0/score",
         "unknown asset id 'scroe' (closest: score)"},
        {"asset of the wrong type",
         Load::Template,
         {{"a.json", WithProbeFields("\"score\": \"ping\"")}},
         "a.json",
         3,
         "/root/components/0/score",
         "asset 'ping' is a Signal, expected a SharedInt"},
        {"path to no child",
         Load::Template,
         {{"a.json", WithProbeFields("\"other\": \"Root/Chld\"")}},
         "a.json",
         3,
         "/root/components/0/other",
         "unknown child 'Chld' of 'Root' (closest: Child)"},
        {"path to no root",
         Load::Template,
         {{"a.json", WithProbeFields("\"other\": \"Rot/Child\"")}},
         "a.json",
         3,
         "/root/components/0/other",
         "unknown object 'Rot' (closest: Root)"},
        {"unknown object id",
         Load::Template,
         {{"a.json", WithProbeFields("\"other\": \"@nobody\"")}},
         "a.json",
         3,
         "/root/components/0/other",
         "unknown object id '@nobody'"},
        {"object without the component",
         Load::Template,
         {{"a.json", WithProbeFields("\"peer\": \"Root/Child\"")}},
         "a.json",
         3,
         "/root/components/0/peer",
         "'Child' has no Probe component (it has Transform)"},
        {"component index past the object's components",
         Load::Template,
         {{"a.json", WithProbeFields("\"peer\": \"Root#Probe[1]\"")}},
         "a.json",
         3,
         "/root/components/0/peer",
         "'Root' has no Probe[1] component (it has Transform, Probe)"},
        {"malformed component index",
         Load::Template,
         {{"a.json", WithProbeFields("\"peer\": \"Root#Probe[one]\"")}},
         "a.json",
         3,
         "/root/components/0/peer",
         "expected \"#Type\" or \"#Type[index]\" after the object path"},
        {"component where an object is expected",
         Load::Template,
         {{"a.json", WithProbeFields("\"other\": \"Root#Probe\"")}},
         "a.json",
         3,
         "/root/components/0/other",
         "expected a game object here; drop the \"#Probe\""},
        {"unknown component type in a path",
         Load::Template,
         {{"a.json", WithProbeFields("\"peer\": \"Root#Prbe\"")}},
         "a.json",
         3,
         "/root/components/0/peer",
         "unknown component type 'Prbe' (closest: Probe)"},
        {"duplicate object id",
         Load::Template,
         {{"a.json",
           "{\"root\": {\"name\": \"A\", \"id\": \"x\",\n \"children\": [{\"name\": \"B\", \"id\": \"x\"}]}}"}},
         "a.json",
         2,
         "/root/children/0/id",
         "the id 'x' is given to another object of this file"},
        {"unknown handler",
         Load::Template,
         {{"a.json", WithProbeFields("\"onPoke\": [{\"target\": \"Root#Probe\", \"handler\": \"Pokee\"}]")}},
         "a.json",
         3,
         "/root/components/0/onPoke/0/handler",
         "unknown handler 'Pokee' of Probe (closest: Poke)"},
        {"unknown handler of a game object",
         Load::Template,
         {{"a.json", WithProbeFields("\"onPoke\": [{\"target\": \"Root\", \"handler\": \"SetActiv\"}]")}},
         "a.json",
         3,
         "/root/components/0/onPoke/0/handler",
         "unknown handler 'SetActiv' of GameObject (closest: SetActive)"},
        {"unknown handler of an asset",
         Load::Template,
         {{"a.json", WithProbeFields("\"onPoke\": [{\"asset\": \"ping\", \"handler\": \"Rise\"}]")}},
         "a.json",
         3,
         "/root/components/0/onPoke/0/handler",
         "unknown handler 'Rise' of Signal (closest: Raise)"},
        {"payload of the wrong type",
         Load::Template,
         {{"a.json", WithProbeFields("\"onCount\": [{\"target\": \"Root#Probe\", \"handler\": \"TakeString\"}]")}},
         "a.json",
         3,
         "/root/components/0/onCount/0",
         "handler 'TakeString' takes string, but this event passes int"},
        {"argument missing",
         Load::Template,
         {{"a.json", WithProbeFields("\"onPoke\": [{\"target\": \"Root#Probe\", \"handler\": \"TakeInt\"}]")}},
         "a.json",
         3,
         "/root/components/0/onPoke/0",
         "handler 'TakeInt' takes int and this event passes nothing: give an \"argument\""},
        {"argument to a handler without parameter",
         Load::Template,
         {{"a.json",
           WithProbeFields("\"onPoke\": [{\"target\": \"Root#Probe\", \"handler\": \"Poke\", \"argument\": 1}]")}},
         "a.json",
         3,
         "/root/components/0/onPoke/0/argument",
         "handler 'Poke' takes no argument"},
        {"argument of the wrong type",
         Load::Template,
         {{"a.json", WithProbeFields(
                         "\"onPoke\": [{\"target\": \"Root#Probe\", \"handler\": \"TakeInt\", \"argument\": \"x\"}]")}},
         "a.json",
         3,
         "/root/components/0/onPoke/0/argument",
         "expected a whole number, got the string \"x\""},
        {"call with both target and asset",
         Load::Template,
         {{"a.json",
           WithProbeFields("\"onPoke\": [{\"target\": \"Root\", \"asset\": \"ping\", \"handler\": \"Raise\"}]")}},
         "a.json",
         3,
         "/root/components/0/onPoke/0",
         "expected a call {\"target\": path or \"asset\": id"},
        {"template that includes itself",
         Load::Template,
         {{"a.json", WithProbeFields("\"other\": {\"template\": \"a.json\"}")}},
         "a.json",
         3,
         "/root/components/0/other/template",
         "template 'a.json' includes itself (a.json -> a.json)"},
        {"templates that include each other",
         Load::Template,
         {{"a.json", WithProbeFields("\"other\": {\"template\": \"sub/b.json\"}")},
          {"sub/b.json", WithProbeFields("\"other\": {\"template\": \"../a.json\"}")}},
         "sub/b.json",
         3,
         "/root/components/0/other/template",
         "template '../a.json' includes itself (a.json -> b.json -> a.json)"},
        {"missing template file",
         Load::Template,
         {{"a.json", WithProbeFields("\"other\": {\"template\": \"nope.json\"}")}},
         "a.json",
         3,
         "/root/components/0/other/template",
         "no template file 'nope.json'"},
        {"error inside a referenced template",
         Load::Scene,
         {{"s.json",
           "{\"objects\": [{\"name\": \"S\", \"components\": [\n {\"type\": \"Probe\", \"target\": {\"template\": "
           "\"t.json\"}}]}]}"},
          {"t.json", WithProbeFields("\"speed\": []")}},
         "t.json",
         3,
         "/root/components/0/speed",
         "expected a number, got a list of 0 items"},
        {"error inside a placed template, in the placed file",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"sub/part.json\"}")},
          {"sub/part.json", WithProbeFields("\"speed\": []")}},
         "sub/part.json",
         3,
         "/root/components/0/speed",
         "expected a number, got a list of 0 items"},
        {"error inside a placed template, at the placement",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"sub/part.json\"}")},
          {"sub/part.json", WithProbeFields("\"speed\": []")}},
         "a.json",
         2,
         "/root/children/0/template",
         "template 'sub/part.json' has errors (listed for "},
        {"placement of a missing template",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"nope.json\"}")}},
         "a.json",
         2,
         "/root/children/0/template",
         "no template file 'nope.json'"},
        {"template placed inside itself",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"a.json\"}")}},
         "a.json",
         2,
         "/root/children/0/template",
         "template 'a.json' includes itself (a.json -> a.json)"},
        {"templates placed inside each other",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"sub/b.json\"}")},
          {"sub/b.json", Placing("{\"template\": \"../a.json\"}")}},
         "sub/b.json",
         2,
         "/root/children/0/template",
         "template '../a.json' includes itself (a.json -> b.json -> a.json)"},
        {"set naming a component the placed template lacks",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"part.json\", \"set\": {\"Child#Probe\": {\"count\": 1}}}")},
          {"part.json", WithProbeFields("\"count\": 2")}},
         "a.json",
         2,
         "/root/children/0/set/Child#Probe",
         "'Child' has no Probe component (it has Transform)"},
        {"set naming no component",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"part.json\", \"set\": {\"Child\": {}}}")},
          {"part.json", WithProbeFields("\"count\": 2")}},
         "a.json",
         2,
         "/root/children/0/set/Child",
         "expected \"Child/Path#Type\" or \"#Type\""},
        {"set with a misspelt field",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"part.json\", \"set\": {\"#Probe\": {\"sped\": 1}}}")},
          {"part.json", WithProbeFields("\"count\": 2")}},
         "a.json",
         2,
         "/root/children/0/set/#Probe/sped",
         "unknown field 'sped' of Probe on 'Root' (closest: speed)"},
        {"set with a reference to nothing in the placing file",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"part.json\", \"set\": {\"#Probe\": {\"other\": \"Level/Gone\"}}}")},
          {"part.json", WithProbeFields("\"count\": 2")}},
         "a.json",
         2,
         "/root/children/0/set/#Probe/other",
         "unknown child 'Gone' of 'Level'"},
        {"placement with children of its own",
         Load::Template,
         {{"a.json", Placing("{\"template\": \"part.json\", \"children\": []}")},
          {"part.json", WithProbeFields("\"count\": 2")}},
         "a.json",
         2,
         "/root/children/0/children",
         "unknown field 'children'"},
        {"scene broken after a good object",
         Load::Scene,
         {{"s.json", "{\"objects\": [{\"name\": \"Good\"},\n {\"name\": \"Bad\", \"active\": 1}]}"}},
         "s.json",
         2,
         "/objects/1/active",
         "expected true or false, got the number 1"},
        {"nesting deeper than content ever needs",
         Load::Template,
         {{"a.json", DeeplyNested(150)}},
         "a.json",
         1,
         nullptr,
         "nested deeper than 200 levels"},
        {"unknown asset type",
         Load::Assets,
         {{"x.json",
           "{\"assets\": [{\"id\": \"fine\", \"type\": \"Signal\"},\n {\"id\": \"n\", \"type\": \"SharedInteger\"}]}"}},
         "x.json",
         2,
         "/assets/1/type",
         "unknown asset type 'SharedInteger' (closest: SharedInt"},
        {"asset id used twice",
         Load::Assets,
         {{"x.json",
           "{\"assets\": [{\"id\": \"fine\", \"type\": \"Signal\"},\n {\"id\": \"fine\", \"type\": \"Signal\"}]}"}},
         "x.json",
         2,
         "/assets/1/id",
         "the asset id 'fine' is taken by another asset"},
        {"asset id taken in the world",
         Load::Assets,
         {{"x.json",
           "{\"assets\": [{\"id\": \"fine\", \"type\": \"Signal\"}, {\"id\": \"score\", \"type\": \"Signal\"}]}"}},
         "x.json",
         1,
         "/assets/1/id",
         "the asset id 'score' is taken by another asset"},
        {"asset without an id",
         Load::Assets,
         {{"x.json", "{\"assets\": [{\"type\": \"Signal\"}]}"}},
         "x.json",
         1,
         "/assets/0",
         "expected an asset {\"id\": \"unique id\", \"type\": name, fields...}"},
        {"bad asset field",
         Load::Assets,
         {{"x.json",
           "{\"assets\": [{\"id\": \"fine\", \"type\": \"Signal\"},\n {\"id\": \"n\", \"type\": \"SharedInt\", "
           "\"InitialValue\": true}]}"}},
         "x.json",
         2,
         "/assets/1/InitialValue",
         "expected a whole number, got true"},
        {"asset whose loaded hook throws",
         Load::Assets,
         {{"x.json",
           "{\"assets\": [{\"id\": \"fine\", \"type\": \"Brittle\"},\n {\"id\": \"n\", \"type\": \"Brittle\", "
           "\"breaks\": true}]}"}},
         "x.json",
         2,
         "/assets/1",
         "error while reading (std::runtime_error): cannot open brittle.dat"},
        {"object path in an asset file",
         Load::Assets,
         {{"x.json", "{\"assets\": [{\"id\": \"fine\", \"type\": \"ObjectList\", \"items\": [\"Root\"]}]}"}},
         "x.json",
         1,
         "/assets/0/items/0",
         "'Root' names an object, but this file has none"},
    };
    return table;
}

class LoadErrorsTest : public ContentFixture {
protected:
    // Puts two assets into the world that the rows can refer to by id. Rows about misspelt ids,
    // wrong asset types and handlers of assets need them, and so does the row whose new asset
    // takes an id the world already has. They are loaded once and have to survive each failed load
    // of the table, or later rows would report a different problem.
    void SetUp() override {
        Write("base/assets.json",
              R"({"assets": [{"id": "score", "type": "SharedInt"}, {"id": "ping", "type": "Signal"}]})");
        loader.LoadAssets(folder / "base");
    }
};

// All rows share one world and one loader on purpose: whatever a failed load left behind would
// show up in the counts below or disturb the rows after it.
TEST_F(LoadErrorsTest, EachBrokenFileFailsWithItsProblemAndLeavesNothingBehind) {
    for (const BrokenFile& row : Table()) {
        SCOPED_TRACE(row.name);
        // The row's position in the table is its folder name, so the first row uses cases/0. Most
        // rows call their file a.json, and separate folders stop one row from finding a template
        // that another has written.
        std::filesystem::path caseFolder = folder / "cases" / std::to_string(&row - Table().data());
        // Write takes a path below the scratch folder, so the full path is made relative to it
        // again.
        for (auto& [relative, text] : row.files)
            Write((caseFolder / relative).lexically_relative(folder).string(), text);
        // Without files there is no first one to take, so the path of a file that was never
        // written is used.
        std::filesystem::path loaded =
            caseFolder / (row.files.empty() ? std::string("missing.json") : row.files[0].first);
        std::vector<Engine::Problem> problems;
        try {
            switch (row.load) {
                case Load::Template: loader.LoadTemplate(loaded); break;
                case Load::Scene: loader.LoadScene(loaded); break;
                case Load::Assets: loader.LoadAssets(loaded); break;
            }
            // Reached only when the load did not throw. This failure does not end the test, so the
            // remaining rows still run.
            ADD_FAILURE() << "loaded without an error";
        } catch (const Engine::SceneLoadError& error) {
            // The problems are copied out because the exception is gone after the handler. An
            // exception of another type is not caught here and fails the whole test.
            problems = error.problems;
            EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << error.what();
        }
        // Problems name their file with forward slashes, so the expected path is put into the same
        // form before it is compared.
        std::string expectedFile = (caseFolder / row.file).generic_string();
        // All conditions must hold for the same problem: a message from one and a line from
        // another do not count. The kind must be Error, so a field that is merely unassigned
        // cannot satisfy a row. The pointer is compared in full, unless the row has none, and the
        // message in part.
        auto matches = [&](const Engine::Problem& p) {
            return p.kind == Engine::ProblemKind::Error && p.file == expectedFile && p.line == row.line &&
                   (!row.pointer || p.pointer == row.pointer) && p.message.find(row.message) != std::string::npos;
        };
        // Gathered just for the failure text, so that a row that does not match shows what was
        // reported instead.
        std::string all;
        for (auto& p : problems) all += "\n  " + std::to_string(p.line) + " " + p.ToString();
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), matches)) << "problems:" << all;

        world.Tick();  // carries out the destruction of any dormant object the load made
        // Counts the objects after the tick; a load that built half a tree before it failed must
        // not keep any of it. The assets from SetUp are not objects and do not count.
        EXPECT_EQ(world.ObjectCount(), 0u);
        // In the rows with a good and a bad asset, 'fine' is the good one. It must be missing as
        // well, because an asset file is taken as a whole or not at all.
        EXPECT_EQ(world.FindAsset("fine"), nullptr);
        EXPECT_EQ(world.FindAsset("n"), nullptr);
    }
}

TEST_F(LoadErrorsTest, EveryProblemOfAFileIsReportedNotOnlyTheFirst) {
    try {
        // Four separate mistakes on one component: a string for a number, a list for a whole
        // number, an unknown enum name and an unknown field. Reading must go on after each of
        // them.
        loader.LoadTemplate(
            Write("many.json", WithProbeFields("\"speed\": \"x\", \"count\": [], \"mood\": \"Sad\", \"nope\": 1")));
        // Without an exception there are no problems to compare, so this fails the test and leaves
        // it.
        FAIL() << "loaded";
    } catch (const Engine::SceneLoadError& error) {
        std::vector<std::string> pointers;
        for (auto& p : error.problems) pointers.push_back(p.pointer);
        // The order in which problems are found is not part of the expectation, so the pointers
        // are sorted. The comparison is exact, so follow-up problems or duplicates would fail it
        // too.
        std::sort(pointers.begin(), pointers.end());
        EXPECT_EQ(pointers, (std::vector<std::string>{"/root/components/0/count", "/root/components/0/mood",
                                                      "/root/components/0/nope", "/root/components/0/speed"}));
    }
}

TEST_F(LoadErrorsTest, DamagedCopiesOfTheSampleNeverCrashAndNeverLeaveAPartialWorld) {
    // The fixed seed makes each run damage the copies in the same way, so a failure can be
    // repeated. The standard lays down the numbers of mt19937, and taking remainders of them
    // avoids the distribution classes, whose results differ between libraries.
    std::mt19937 random(7);
    std::ifstream in(SourceContent() / "levels" / "sample_level.json", std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable sample would give an empty text, and the remainder by its size below would
    // then divide by zero.
    ASSERT_FALSE(original.empty());
    // The undamaged level needs its assets to load, so this small file stands in for the sample's
    // asset list, which would also refer to the level itself.
    Write("assets/sample_assets.json", R"({"assets": [{"id": "sample.onStart", "type": "Signal"},
                                                       {"id": "sample.level", "type": "SharedInt"}]})");
    loader.LoadAssets(folder / "assets");
    int failures = 0;
    for (int round = 0; round < 200; ++round) {
        std::string damaged = original;
        // One to three edits per copy, each made on the result of the one before.
        int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            // The position is below the current size, so it is a valid index for all three kinds
            // of edit. It is drawn in its own statement, which keeps the order of the random
            // numbers fixed.
            size_t at = random() % damaged.size();
            switch (random() % 3) {
                case 0: damaged[at] = static_cast<char>(random() % 256); break;
                // Removes one to eight characters; near the end erase stops at the end of the text
                // by itself.
                case 1: damaged.erase(at, 1 + random() % 8); break;
                // Cuts off everything from the position on, so a position of 0 leaves nothing.
                case 2: damaged.resize(at); break;
            }
            // Puts one character back after an edit that removed them all, so that the next edit
            // still has a position to choose.
            if (damaged.empty()) damaged.assign(1, '{');
        }
        // A new world per round keeps a copy that did load from adding its objects to the counts
        // of later rounds. The assets are loaded into it first, since the level refers to them.
        Engine::World scratch(TestSupport::QuietWorld());
        Engine::SceneLoader scratchLoader(scratch, registry);
        scratchLoader.LoadAssets(folder / "assets");
        try {
            // The damaged text overwrites the file of the round before, under the scratch folder
            // and not in the sample content.
            Engine::GameObject& level = scratchLoader.LoadTemplate(Write("levels/sample_level.json", damaged));
            // Damage may leave a readable file, for instance when one letter of a name changes.
            // Such a level must also be fit to be instantiated, so a load that quietly produced a
            // broken template has a chance to show here.
            scratch.Instantiate(level);
        } catch (const Engine::SceneLoadError& error) {
            ++failures;
            // A failure must say what is wrong; an exception without problems would leave the
            // author of the content with nothing to go by.
            EXPECT_FALSE(error.problems.empty());
            // As in the table test, the tick carries out pending destruction, and without it the
            // count could include objects already given up.
            scratch.Tick();
            EXPECT_EQ(scratch.ObjectCount(), 0u);
        }
    }
    // Guards the test itself: if most copies loaded, the edits would be too mild to exercise the
    // error paths. The bound is 130 of 200 rounds and not all of them, since some edits do no
    // harm.
    EXPECT_GT(failures, 130) << "the damage should break most copies";
}

}  // namespace
}  // namespace SceneTest
