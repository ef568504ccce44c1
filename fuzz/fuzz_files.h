// For the targets whose parser reads several files of one folder: the input holds the files,
// each begun by a line "== NAME" and running to the line break before the next such line.
// Only the names the target knows are written; the folder is emptied first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fuzzfiles {

inline void Write(const std::filesystem::path& dir, const uint8_t* data, size_t size,
                  std::initializer_list<const char*> names) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t pos = 0;
  while (pos < input.size()) {
    size_t eol = input.find('\n', pos);
    if (eol == std::string_view::npos) break;
    if (input.substr(pos, 3) != "== ") {
      pos = eol + 1;
      continue;
    }
    std::string_view name = input.substr(pos + 3, eol - pos - 3);
    size_t next = input.find("\n== ", eol);
    size_t end = next == std::string_view::npos ? input.size() : next + 1;
    for (const char* known : names) {
      if (name != known) continue;
      std::string_view body = input.substr(eol + 1, end - eol - 1);
      std::ofstream(dir / known, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
    }
    pos = end;
  }
}

}  // namespace fuzzfiles
