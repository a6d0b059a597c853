/*
 * Tests CheckLayers, which reads a project's cmake/layers.txt and returns one message per include
 * or rule that breaks the layering. Each table case builds a fresh project from its rules, the
 * shared headers and its own files, then compares the problems in order against expected
 * substrings. Two more tests use this project's real rules file: once on a small made-up tree, and
 * once on the real source tree, which must come back with no problems.
 */
#include "tools/layers/layers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace zk::layers {
namespace {

using zk::testing::TempFolder;
using zk::testing::WriteFile;

// Each line names a folder and then the folders below it, and a '#' starts a comment. The first
// case expects high may include low through mid, and high/forms may include high.
constexpr const char* kRules = R"(# a small project
low ->
mid -> low   # mid sits on low
high -> mid
peer -> low
high/forms -> high
tools/gen -> low
)";

struct Case {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // path in the project, text
  // The number of problems must equal the number of strings, so an empty list means the case must
  // report nothing.
  std::vector<const char*> expected;  // each problem must contain one of these, in order
  // The rule-file cases replace this with a first line that gives every shared-header folder an
  // empty rule, so only the line under test can fail.
  const char* rules = kRules;
};

// Headers every case may include.
const std::vector<std::pair<const char*, const char*>> kHeaders = {
    {"src/low/x.h", ""},    {"src/mid/m.h", ""},        {"src/high/h.h", ""},
    {"src/peer/p.h", ""},   {"src/high/forms/f.h", ""}, {"tests/t.h", ""},
    {"tools/gen/date.h", ""},
};

TEST(LayerCheck, ReportsEveryIncludeAgainstTheRules) {
  // The first case expects no problem from indented "  #  include" lines, from angle-bracket
  // project paths, or from system and gtest headers. The "detail" case counts src/low/detail as
  // low because it has no rule of its own. The tools case expects "date.h" to be found beside
  // g.cpp.
  const Case cases[] = {
      {"downward, through a middle layer, and headers that are not ours",
       {{"src/high/a.cpp",
         "#include \"high/h.h\"\n#include \"mid/m.h\"\n#include <low/x.h>\n#include <vector>\n"
         "#include \"gtest/gtest.h\"\n"},
        {"src/high/forms/f.cpp", "#include \"high/forms/f.h\"\n  #  include \"low/x.h\"\n"}},
       {}},
      {"upward", {{"src/low/a.cpp", "// a\n#include \"high/h.h\"\n"}},
       {"src/low/a.cpp:2: low includes high/h.h, but high is not below low in cmake/layers.txt"}},
      {"between peers", {{"src/peer/a.cpp", "#include \"mid/m.h\"\n"}}, {"peer includes mid/m.h"}},
      {"upward in angle brackets", {{"src/mid/a.h", "#include <high/h.h>\n"}},
       {"src/mid/a.h:1: mid includes high/h.h"}},
      {"upward by a relative path", {{"src/low/a.cpp", "#include \"../high/h.h\"\n"}},
       {"src/low/a.cpp:1: low includes high/h.h"}},
      {"into a subfolder with its own rule", {{"src/high/a.cpp", "#include \"high/forms/f.h\"\n"}},
       {"high includes high/forms/f.h, but high/forms is not below high"}},
      {"from a subfolder without a rule of its own",
       {{"src/low/detail/d.h", "#include \"mid/m.h\"\n#include \"low/x.h\"\n"}},
       {"src/low/detail/d.h:1: low includes mid/m.h"}},
      {"a folder without a rule", {{"src/other/o.cpp", "#include \"low/x.h\"\n"}},
       {"src/other/o.cpp: its folder has no rule in cmake/layers.txt"}},
      {"tools",
       {{"tools/gen/g.cpp", "#include \"date.h\"\n#include \"low/x.h\"\n#include \"high/h.h\"\n"}},
       {"tools/gen/g.cpp:3: tools/gen includes high/h.h"}},
      {"out of the checked trees", {{"src/low/a.cpp", "#include \"../../tests/t.h\"\n"}},
       {"src/low/a.cpp:1: low includes ../../tests/t.h, which is outside src/ and tools/"}},
      {"rules that go round in a circle", {}, {"a -> b -> c -> a goes round in a circle"},
       "a -> b\nb -> c\nc -> a\nlow mid high peer high/forms tools/gen ->\n"},
      {"a rule naming a folder without a rule", {}, {"cmake/layers.txt:2: nowhere has no rule of its own"},
       "low mid high peer high/forms tools/gen ->\na -> low nowhere\n"},
      {"a line that is not a rule", {}, {"cmake/layers.txt:2: expected"},
       "low mid high peer high/forms tools/gen ->\nlow\n"},
      {"two rules for one folder", {}, {"cmake/layers.txt:2: low has a second rule"},
       "low mid high peer high/forms tools/gen ->\nlow -> mid\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so files from one case never reach the next.
    TempFolder project;
    WriteFile(project.path() / "cmake/layers.txt", c.rules);
    for (const auto& [path, text] : kHeaders) WriteFile(project.path() / path, text);
    for (const auto& [path, text] : c.files) WriteFile(project.path() / path, text);

    const auto problems = CheckLayers(project.path());
    // ASSERT returns from the whole test, so a count mismatch here also skips every later case.
    ASSERT_EQ(problems.size(), c.expected.size()) << ::testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
      // Matching a substring lets a case pin only the part of the message it checks, such as the
      // file and line prefix.
      EXPECT_NE(problems[i].find(c.expected[i]), std::string::npos) << problems[i];
    }
  }
}

// With the real rules, import may include core and settings, so only the third include, of app, is
// reported.
TEST(LayerCheck, ThisProjectsRulesRefuseTheImportReachingIntoTheApp) {
  TempFolder project;
  WriteFile(project.path() / "cmake/layers.txt",
            zk::testing::ReadFile(std::string(ZERKA_SOURCE_DIR) + "/cmake/layers.txt"));
  WriteFile(project.path() / "src/app/startup.h", "");
  WriteFile(project.path() / "src/import/import_controller.cpp",
            "#include \"core/state.h\"\n#include \"settings/settings.h\"\n#include \"app/startup.h\"\n");

  const auto problems = CheckLayers(project.path());
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("import_controller.cpp:3: import includes app/startup.h"), std::string::npos)
      << problems[0];
}

// This runs on the real source tree, so any layering break added to the project fails it.
TEST(LayerCheck, ThisProjectKeepsItsLayers) {
  const auto problems = CheckLayers(ZERKA_SOURCE_DIR);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace zk::layers
