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

struct File { const char* path; const char* text; };

struct Tree {
  fs::path root;
  Tree(const char* graph, const std::vector<File>& files) {
    std::string tmpl = (fs::temp_directory_path() / "gox-layers.XXXXXX").string();
    root = mkdtemp(tmpl.data());
    std::ofstream(root / "layers.txt") << graph;
    for (const File& f : files) {
      fs::create_directories((root / f.path).parent_path());
      std::ofstream(root / f.path) << f.text;
    }
  }
  ~Tree() { fs::remove_all(root); }
  // The checker's exit status and what it printed.
  int Check(std::string* out) const {
    const char* source = std::getenv("GOX_SOURCE_DIR");
    std::string cmd = std::string(source ? source : "..") + "/scripts/check-layers --root '" + root.string() +
                      "' --graph '" + (root / "layers.txt").string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) *out += buf;
    int status = p ? pclose(p) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

const char kGraph[] =
    "lib platform/a platform_a: platform/a\n"
    "lib platform/b platform_b: platform/a platform/b\n"
    "lib platform/c platform_c: platform/a platform/c\n"
    "lib clientlibs/q q: clientlibs/q platform/a\n"
    "lib miratholm/common/text text: miratholm/common/text platform/a\n"
    "lib miratholm/trade trade: miratholm/trade platform/a\n"
    "test sim/s s_test: sim/s platform/a\n";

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
    Tree tree(c.graph, c.files);
    std::string out;
    int status = tree.Check(&out);
    if (c.reported) {
      EXPECT_EQ(status, 1) << c.name << "\n" << out;
      EXPECT_NE(out.find(c.reported), std::string::npos) << c.name << "\n" << out;
    } else {
      EXPECT_EQ(status, 0) << c.name << "\n" << out;
    }
  }
}

TEST(CheckLayers, RefusesAMissingGraphAndABadArgument) {
  Tree tree("", {});
  std::string out;
  const char* source = std::getenv("GOX_SOURCE_DIR");
  std::string script = std::string(source ? source : "..") + "/scripts/check-layers";
  for (const std::string& args : {" --graph '" + (tree.root / "none.txt").string() + "'", std::string(" --bogus")}) {
    int status = std::system((script + args + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
  }
}

}  // namespace
