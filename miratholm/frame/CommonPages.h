// The user's common pages: twenty slots of a URL and a name, kept in CommonPage.xml of the user
// data folder. A slot counts only when both texts are set.
#pragma once
#include <array>
#include <string>

struct CCommonPages {
  static constexpr int kCount = 20;
  std::array<std::string, kCount> url;   // code-page bytes
  std::array<std::string, kCount> name;  // code-page bytes

  // Replaces the slots the file names; slots it does not mention keep their texts. A PAGE
  // element without an integer Index, without Url or Name, or with an index outside 0-19 is
  // skipped and reading goes on. A missing or malformed file changes nothing; FALSE then.
  bool Read(const std::string& path);
  // Writes every complete slot (the URL prefixed with "page://" unless it has a scheme); slots
  // missing a URL or a name are cleared and not written. The texts are escaped as XML attribute
  // values. FALSE when the file cannot be created.
  bool Write(const std::string& path, bool traditionalChinese = true);
  // The XML text Write stores.
  std::string Text(bool traditionalChinese = true);
};
