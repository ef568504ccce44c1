// The string tables of the resource folder hold each id once per language: the loader keeps the
// last line of an id, so a second line silently replaces the caption the first one gave.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// "id: line, line" for every id given on more than one line, read as the loader reads a table
// (a byte-order mark, CR line ends, comments and blank lines; ids are decimal).
std::vector<std::string> RepeatedIds(std::istream& in) {
  std::map<unsigned long long, std::vector<int>> lines;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    std::string_view v(line);
    if (lineNo == 1 && v.starts_with("\xEF\xBB\xBF")) v.remove_prefix(3);
    const size_t tab = v.find('\t');
    if (v.starts_with('#') || tab == std::string_view::npos || tab == 0 || tab > 10) continue;
    unsigned long long id = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + tab, id);
    if (error == std::errc() && end == v.data() + tab) lines[id].push_back(lineNo);
  }
  std::vector<std::string> out;
  for (const auto& [id, at] : lines) {
    if (at.size() < 2) continue;
    std::string s = std::to_string(id) + ":";
    for (size_t i = 0; i < at.size(); ++i) s += (i ? ", " : " ") + std::to_string(at[i]);
    out.push_back(s);
  }
  return out;
}

TEST(StringTables, ARepeatedIdIsFoundWhateverItsSpelling) {
  struct Case {
    const char* text;
    std::vector<std::string> repeated;
  } cases[] = {
      {"1\ta\n2\tb\n", {}},
      {"1\ta\n2\tb\n1\tc\n", {"1: 1, 3"}},
      {"\xEF\xBB\xBF" "7\ta\r\n# 7\tcomment\r\n\r\n007\tb\r\n", {"7: 1, 4"}},  // BOM, CRLF, leading zeros
      {"5\ta\n5\t\n5\tc\n9\tx\n9\ty\n", {"5: 1, 2, 3", "9: 4, 5"}},            // an empty text counts
      {"5 \ta\n5\tb\nno tab\n", {}},                                          // a bad id is no id
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(c.repeated, RepeatedIds(in)) << c.text;
  }
}

TEST(StringTables, EachLanguageGivesEachIdOnce) {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  ASSERT_NE(nullptr, source);
  std::filesystem::path folder = std::filesystem::path(source) / "resources" / "strings";
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    ++tables;
    std::ifstream in(entry.path(), std::ios::binary);
    ASSERT_TRUE(in) << entry.path();
    std::vector<std::string> repeated = RepeatedIds(in);
    std::string list;
    for (const auto& r : repeated) list += "\n  " + r;
    EXPECT_TRUE(repeated.empty()) << entry.path().filename() << " gives these ids more than once (id: lines):" << list;
  }
  EXPECT_GE(tables, 2);
}

}  // namespace
