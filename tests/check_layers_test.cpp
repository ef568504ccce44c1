// scripts/check-layers on small fixture trees: a graph as the build writes it, a few sources.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both members point at string literals in the tables below, so a File owns nothing and copies
// cheaply. The path is relative to the root of the fixture tree.
struct File { const char* path; const char* text; };

// One temporary directory on disk for the lifetime of the object: the constructor fills it, Check
// runs the script over it, and the destructor deletes it with everything inside. A copy would
// share the directory and remove it a second time, so make one Tree per case.
struct Tree {
  fs::path root;
  Tree(const char* graph, const std::vector<File>& files) {
    std::string tmpl = (fs::temp_directory_path() / "gox-layers.XXXXXX").string();
    // mkdtemp writes the unique suffix over the six X's in place, which is why it gets the
    // string's own writable buffer and not a literal.
    root = mkdtemp(tmpl.data());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Check starts another process that reads the file.
    std::ofstream(root / "layers.txt") << graph;
    for (const File& f : files) {
      // Files may come in any order and share folders, since a directory that exists already is no
      // error here.
      fs::create_directories((root / f.path).parent_path());
      std::ofstream(root / f.path) << f.text;
    }
  }
  ~Tree() { fs::remove_all(root); }
  // The checker's exit status and what it printed.
  int Check(std::string* out) const {
    // Without the variable, the script is looked for one level above the working directory, so a
    // run by hand has to start in a folder directly below the source root.
    const char* source = std::getenv("GOX_SOURCE_DIR");
    // popen captures standard output only. Joining standard error to it lets the cases find a
    // message on whichever stream the script prints it.
    std::string cmd = std::string(source ? source : "..") + "/scripts/check-layers --root '" + root.string() +
                      "' --graph '" + (root / "layers.txt").string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) *out += buf;
    // The pipe is read to its end first, then pclose waits for the child and returns its wait
    // status, not its exit code: exit 1 arrives as 256 on Linux, and WEXITSTATUS turns it back
    // into 1.
    int status = p ? pclose(p) : -1;
    // A failed popen or a shell ended by a signal becomes -1, and a script the shell cannot find
    // gives 127. Neither equals the 0, 1 or 2 the tests expect, so a checker that never ran cannot
    // pass for a verdict.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Each line reads: kind, folder, target name, colon, then the folders the target may see, its own
// among them. platform/c lists platform/a but not platform/b, and the sibling case below rests on
// that gap.
const char kGraph[] =
    "lib platform/a platform_a: platform/a\n"
    "lib platform/b platform_b: platform/a platform/b\n"
    "lib platform/c platform_c: platform/a platform/c\n"
    "lib clientlibs/q q: clientlibs/q platform/a\n"
    "lib miratholm/common/text text: miratholm/common/text platform/a\n"
    "lib miratholm/trade trade: miratholm/trade platform/a\n"
    "test sim/s s_test: sim/s platform/a\n";

// A null reported means the tree must pass with exit 0; otherwise the checker must exit 1 and its
// output must contain that text. Cases with a graph of their own declare the dependency on
// purpose, to show which directions are refused even when the graph allows them.
TEST(CheckLayers, FailsOnEachIncludeOrDependencyThatPointsTheWrongWay) {
  struct Case { const char* name; std::vector<File> files; const char* graph; const char* reported; } cases[] = {
      {"includes along the graph",
       {{"platform/a/a.h", "#pragma once\n"},
        {"platform/b/b.h", "#include \"platform/a/a.h\"\n"},
        {"platform/c/c.cpp", "#include \"platform/a/a.h\"\n#include \"c.h\"\n"},
        {"clientlibs/q/q.cpp", "#include \"platform/a/a.h\"\n"}},
       kGraph, nullptr},
      {"an include across sibling folders that the graph does not declare",
       {{"platform/a/a.h", "#pragma once\n"},
        {"platform/b/b.h", "#include \"platform/a/a.h\"\n"},
        {"platform/c/c.cpp", "#include \"platform/b/b.h\"\n"}},
       kGraph, "platform/c/c.cpp includes platform/b/b.h"},
      {"the common helpers reaching the program's own folders, even when declared",
       {{"miratholm/trade/t.h", "#pragma once\n"},
        {"miratholm/common/text/x.cpp", "#include \"miratholm/trade/t.h\"\n"}},
       "lib miratholm/common/text text: miratholm/common/text miratholm/trade\nlib miratholm/trade trade: miratholm/trade\n", "miratholm/common/text/x.cpp includes miratholm/trade/t.h"},
      {"a dependency of the platform on a client library",
       {{"platform/a/a.h", "#pragma once\n"}},
       "lib platform/a platform_a: platform/a clientlibs/q\nlib clientlibs/q q: clientlibs/q\n",
       "platform_a (platform/a) depends on clientlibs/q"},
      {"a test reaching its double in sim",
       {{"sim/s/s.h", "#pragma once\n"}, {"platform/a/a_test.cpp", "#include \"sim/s/s.h\"\n"}},
       "lib platform/a platform_a: platform/a\ntest platform/a platform_a_test: platform/a sim/s\nlib sim/s s: sim/s\n",
       nullptr},
      {"a top folder the build leaves out (the benchmarks of the tsan kind)",
       {{"platform/a/a.h", "#pragma once\n"}, {"bench/bench_a.cpp", "#include \"platform/a/a.h\"\n"}},
       kGraph, nullptr},
      {"a file in no folder of a part the build has",
       {{"platform/a/a.h", "#pragma once\n"}, {"platform/z/z.cpp", "#include \"platform/a/a.h\"\n"}},
       kGraph, "platform/z/z.cpp is in no folder of the build"},
  };
  for (const Case& c : cases) {
    // A new tree for each case keeps the files of one case out of the next; it is deleted at the
    // end of the iteration.
    Tree tree(c.graph, c.files);
    std::string out;
    int status = tree.Check(&out);
    if (c.reported) {
      EXPECT_EQ(status, 1) << c.name << "\n" << out;
      // Only a substring is compared, so the checker may add other text around the message without
      // breaking the test.
      EXPECT_NE(out.find(c.reported), std::string::npos) << c.name << "\n" << out;
    } else {
      EXPECT_EQ(status, 0) << c.name << "\n" << out;
    }
  }
}

// miratholm's top folders are layers in the order of its README's table.
const char kLayersReadme[] =
    "# miratholm\n\n## Layers\n"
    "| Row | Folder | What it holds | May include |\n|-----|--------|---------------|-------------|\n"
    "| 1 | common | helpers | - |\n"
    "| 2 | quote, fx | the market model; the cross rates | 1 |\n"
    "| 3 | panes | windows | 1-2 |\n\n## Other\n";
// panes/sub is a library of its own but lies under the top folder panes, so it counts with row 3.
// The test line lets quote, in row 2, reach panes, in row 3; the first case expects 0 with this
// line present, so tests are exempt from the order.
const char kLayersGraph[] =
    "lib miratholm/common common: miratholm/common\n"
    "lib miratholm/quote quote: miratholm/quote miratholm/common\n"
    "lib miratholm/fx fx: miratholm/fx miratholm/common\n"
    "lib miratholm/panes panes: miratholm/panes miratholm/quote miratholm/common\n"
    "lib miratholm/panes/sub news: miratholm/panes/sub miratholm/panes miratholm/quote\n"
    "test miratholm/quote quote_test: miratholm/quote miratholm/common miratholm/panes\n";

TEST(CheckLayers, KeepsMiratholmsTopFoldersInTheOrderOfItsTable) {
  // The tree that keeps the rules: quote includes common (row 2 to 1), panes includes quote (row 3
  // to 2), and panes/sub includes its own top folder.
  const File base[] = {{"miratholm/README.md", kLayersReadme},
                       {"miratholm/common/c.h", "#pragma once\n"},
                       {"miratholm/quote/q.h", "#include \"miratholm/common/c.h\"\n"},
                       {"miratholm/fx/f.h", "#pragma once\n"},
                       {"miratholm/panes/p.h", "#include \"miratholm/quote/q.h\"\n"},
                       {"miratholm/panes/sub/n.cpp", "#include \"miratholm/panes/p.h\"\n"}};
  // The status is part of each case because two refusals differ: 1 is a breach of the order, such
  // as quote in row 2 including panes in row 3, while 2 means the table itself does not hold, such
  // as web standing in no row.
  struct Case { const char* name; std::vector<File> files; const char* graph; int status; const char* reported; } cases[] = {
      {"includes down the rows and inside a folder", {}, kLayersGraph, 0, nullptr},
      {"a test reaching a later row", {{"miratholm/quote/q_test.cpp", "#include \"miratholm/panes/p.h\"\n"}},
       kLayersGraph, 0, nullptr},
      {"an include up the rows, though the graph lets the folder see it",
       {{"miratholm/quote/q.cpp", "#include \"miratholm/panes/p.h\"\n"}},
       "lib miratholm/quote quote: miratholm/quote miratholm/panes\nlib miratholm/panes panes: miratholm/panes\n", 1,
       "miratholm/quote/q.cpp includes miratholm/panes/p.h"},
      {"an include between two folders of one row",
       {{"miratholm/quote/q.cpp", "#include \"miratholm/fx/f.h\"\n"}},
       "lib miratholm/quote quote: miratholm/quote miratholm/fx\nlib miratholm/fx fx: miratholm/fx\n", 1,
       "miratholm/quote/q.cpp includes miratholm/fx/f.h"},
      {"a library depending up the rows", {},
       "lib miratholm/quote quote: miratholm/quote miratholm/panes\nlib miratholm/panes panes: miratholm/panes\n", 1,
       "quote (miratholm/quote) depends on miratholm/panes"},
      {"a top folder the table does not name", {{"miratholm/web/w.h", "#pragma once\n"}}, kLayersGraph, 2,
       "miratholm/web is in no row"},
      {"a row that may include what it should not",
       {{"miratholm/README.md", "## Layers\n| 1 | common | helpers | - |\n| 2 | quote | model | 1-2 |\n"}},
       kLayersGraph, 2, "row 2 may include 1, not 1-2"},
  };
  for (const Case& c : cases) {
    // A fresh copy of the base for each case, so a replacement made below does not carry over.
    std::vector<File> files(std::begin(base), std::end(base));
    for (const File& f : c.files) {
      bool replaced = false;
      for (File& b : files) {
        // The paths are compared as strings, because comparing two const char pointers would
        // compare addresses. A match takes the place of the base file, as the last case does with
        // the README to change its table; other files are added.
        if (std::string(b.path) == f.path) { b = f; replaced = true; }
      }
      if (!replaced) files.push_back(f);
    }
    Tree tree(c.graph, files);
    std::string out;
    EXPECT_EQ(tree.Check(&out), c.status) << c.name << "\n" << out;
    if (c.reported) {
      EXPECT_NE(out.find(c.reported), std::string::npos) << c.name << "\n" << out;
    }
  }
}

TEST(CheckLayers, PassesOnThisTree) {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  const char* binary = std::getenv("GOX_BINARY_DIR");
  // The graph is read from the build directory, so without both variables there is nothing to
  // compare and the test is skipped, not failed.
  if (!source || !binary) GTEST_SKIP() << "run through ctest";
  std::string cmd = std::string(source) + "/scripts/check-layers --root '" + source + "' --graph '" + binary +
                    "/layers.txt' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  int status = p ? pclose(p) : -1;
  // The captured output is printed on failure, so the offending include shows in the test log.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
}

TEST(CheckLayers, RefusesAMissingGraphAndABadArgument) {
  // The tree is there only for its root, an existing directory in which none.txt is certain to be
  // absent.
  Tree tree("", {});
  std::string out;
  const char* source = std::getenv("GOX_SOURCE_DIR");
  std::string script = std::string(source ? source : "..") + "/scripts/check-layers";
  // Both elements must be std::string for the braced list to have one element type; a bare literal
  // as the second would not compile.
  for (const std::string& args : {" --graph '" + (tree.root / "none.txt").string() + "'", std::string(" --bogus")}) {
    int status = std::system((script + args + " >/dev/null 2>&1").c_str());
    // Exit 2 keeps a run that could not check anything apart from exit 1, a breach found.
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
  }
}

}  // namespace
