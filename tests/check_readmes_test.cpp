// scripts/check-readmes on small fixture trees: a README that names a path, a file or a code
// symbol the tree does not have fails the check, and names outside the tree are let be.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The path is relative to the fixture root; the pointers refer to literals, so nothing is owned.
struct File { const char* path; const char* text; };

// The tree every case starts from; each case adds its README.
const std::vector<File> kTree = {
    {"platform/a/Foo.h", "#pragma once\nclass CFooMgr {\n public:\n  void Destroy();\n};\nint ParseFooLink(const char*);\n"},
    {"platform/a/Foo.cpp", "#include \"platform/a/Foo.h\"\nvoid CFooMgr::Destroy() {}\n"},
    {"platform/a/child/Bar.h", "#pragma once\n#define GOX_FOO_LIMIT 3\n"},
    {"platform/a/CMakeLists.txt", "gox_library(platform_a)\n"},
    {"scripts/tool", "#!/bin/sh\necho \"${GOX_JOBS:-1}\"\n"},
    {"resources/default/gox.ini", "[App]\n"},
};

// A temporary directory holding kTree plus the files of one case, deleted with the object. Do not
// copy it, as both copies would remove the same directory.
struct Tree {
  fs::path root;
  explicit Tree(const std::vector<File>& extra) {
    std::string tmpl = (fs::temp_directory_path() / "gox-readmes.XXXXXX").string();
    root = mkdtemp(tmpl.data());
    // The common files are written first, so a case that repeats one of their paths overwrites
    // that file. The list holds pointers to avoid copying the vectors.
    for (const std::vector<File>* files : {&kTree, &extra})
      for (const File& f : *files) {
        fs::create_directories((root / f.path).parent_path());
        std::ofstream(root / f.path) << f.text;
      }
  }
  ~Tree() { fs::remove_all(root); }
  // The checker's exit status and what it printed.
  int Check(std::string* out, const std::string& args = "") const {
    const char* source = std::getenv("GOX_SOURCE_DIR");
    // The root is quoted but args is pasted as it stands, so the shell splits it into separate
    // options; the empty default adds none. Output is appended to the caller's string, standard
    // error included.
    std::string cmd = std::string(source ? source : "..") + "/scripts/check-readmes --root '" + root.string() + "' " +
                      args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) *out += buf;
    int status = p ? pclose(p) : -1;
    // Anything but a normal exit gives -1, which matches no status expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The README's place matters as much as its text: from platform/a, `child/Bar.h` is found beside
// it and ../../scripts/tool climbs two levels to the root. A null reported marks the one case in
// which each name can be resolved.
TEST(CheckReadmes, FailsOnEachNameTheTreeDoesNotHave) {
  struct Case { const char* name; const char* readme; const char* text; const char* reported; } cases[] = {
      {"names that are all there", "platform/a/README.md",
       "# a\n`CFooMgr::Destroy()` and `ParseFooLink` in `Foo.h`, `child/Bar.h` with `GOX_FOO_LIMIT`;\n"
       "scripts/tool reads `GOX_JOBS`, resources/default/gox.ini seeds, `platform_a_test` tests.\n"
       "[The tool](../../scripts/tool), [the web](https://example.org/x.png), [below](#a).\n",
       nullptr},
      {"a path into the tree that is gone", "README.md", "See platform/a/Gone.h for the rest.\n", "platform/a/Gone.h"},
      {"a backticked path beside the README that is gone", "platform/a/README.md", "`child/Gone.h` draws.\n",
       "child/Gone.h"},
      {"a source file no folder holds", "platform/a/README.md", "The parser (`FooParser.cpp`).\n", "FooParser.cpp"},
      {"a file of a list that is gone", "platform/a/README.md", "What is here:\n- Foo.h: the manager.\n- FooView.h: its view.\n",
       "FooView.h"},
      {"a class the sources do not spell", "README.md", "`CBarMgr` keeps them.\n", "CBarMgr"},
      {"a member the sources do not spell", "README.md", "`CFooMgr::Create` makes one.\n", "CFooMgr::Create"},
      {"a call of a function that is gone", "README.md", "`ParseBarLink(text, out)` reads it.\n", "ParseBarLink"},
      {"a variable no script reads", "README.md", "`GOX_NO_SUCH_VAR=1` turns it off.\n", "GOX_NO_SUCH_VAR"},
      {"a script path that is gone", "README.md", "Run scripts/gone first.\n", "scripts/gone"},
      {"a folder of its list that is gone", "platform/a/README.md", "- child/: the bars.\n- gone/: the rest.\n",
       "gone/"},
      {"a picture the README shows that is gone", "README.md", "![The frame](docs/frame.png)\n", "docs/frame.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t(std::vector<File>{{c.readme, c.text}});
    std::string out;
    const int code = t.Check(&out);
    if (!c.reported) {
      EXPECT_EQ(code, 0) << out;
      // Success has to be silent: a warning on either stream fails the case.
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(code, 1) << out;
      // The report must begin its position with the README's path and a colon, so the right
      // document is blamed, not just the right name.
      EXPECT_NE(out.find(std::string(c.readme) + ":"), std::string::npos) << out;
      EXPECT_NE(out.find(c.reported), std::string::npos) << out;
    }
  }
}

// A symbol named by another README only is still missing: READMEs do not vouch for each other.
TEST(CheckReadmes, AReadmeIsNoSourceOfSymbols) {
  // Each README names CBarMgr, and no source file does. If READMEs counted as sources, the two
  // would excuse each other and the check would exit 0.
  Tree t(std::vector<File>{{"README.md", "`CBarMgr` runs the bars.\n"}, {"platform/README.md", "# platform\nHolds `CBarMgr`.\n"}});
  std::string out;
  EXPECT_EQ(t.Check(&out), 1) << out;
  EXPECT_NE(out.find("README.md:1:"), std::string::npos) << out;
  EXPECT_NE(out.find("platform/README.md:2:"), std::string::npos) << out;
}

// Paths of the data root or the build, patterns and placeholders, and plain words are no names
// of the tree.
TEST(CheckReadmes, LetsNamesOutsideTheTreeBe) {
  // `Absent` is in no fixture file and still passes, unlike `CBarMgr` above, so a plain
  // capitalised word is not taken for a symbol. `gox.ini` is in the tree, under resources/default.
  // The command in the fenced block passes because scripts/tool exists.
  Tree t(std::vector<File>{{"README.md",
           "Stores `Certificates/MY`, `build/KIND/lib`, `~/.config/miratholm`, `LOG\\`, `icons/<id>.png`,\n"
           "`*_test.cpp`, platform/a/corpus/TARGET, `NAME_fuzz.cpp`, `gox.ini`; Absent, `Absent`, `miratholm`.\n"
           "```\nscripts/tool --help   # a command, its path checked\n```\n"}});
  std::string out;
  EXPECT_EQ(t.Check(&out), 0) << out;
  EXPECT_EQ(out, "");
}

TEST(CheckReadmes, RefusesABadArgument) {
  Tree t(std::vector<File>{});
  std::string out;
  // Exit 2 tells a wrong call apart from exit 1, a README that names something absent.
  EXPECT_EQ(t.Check(&out, "--bogus"), 2);
  EXPECT_NE(out.find("--bogus"), std::string::npos) << out;
  // Check appends, so without this the text of the refused call would still be in the string when
  // the help output is searched.
  out.clear();
  EXPECT_EQ(t.Check(&out, "--help"), 0);
  EXPECT_NE(out.find("usage: "), std::string::npos) << out;
}

}  // namespace
