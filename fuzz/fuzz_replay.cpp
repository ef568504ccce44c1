// Feeds every file of a target's corpus through the target's entry point, as the fuzzer would,
// so that an input that once found a fault keeps being tried under the sanitizer build.
//
// usage: fuzz_replay TARGET FOLDER|FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define GOX_FUZZ_ENTRY(name) extern "C" int GoxFuzz_##name(const uint8_t* data, size_t size);
#include "fuzz_entries.inc"
#undef GOX_FUZZ_ENTRY

namespace {

struct Entry {
  const char* name;
  int (*run)(const uint8_t*, size_t);
};

#define GOX_FUZZ_ENTRY(name) {#name, GoxFuzz_##name},
const Entry kEntries[] = {
#include "fuzz_entries.inc"
};
#undef GOX_FUZZ_ENTRY

int Usage(FILE* to) {
  std::fprintf(to, "usage: fuzz_replay TARGET FOLDER|FILE...\ntargets:");
  for (const Entry& e : kEntries) std::fprintf(to, " %s", e.name);
  std::fprintf(to, "\n");
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage(stdout);
  if (argc < 3) {
    std::fprintf(stderr, "fuzz_replay: a target and at least one corpus folder or file are needed\n");
    return Usage(stderr);
  }
  const Entry* entry = nullptr;
  for (const Entry& e : kEntries)
    if (std::strcmp(e.name, argv[1]) == 0) entry = &e;
  if (!entry) {
    std::fprintf(stderr, "fuzz_replay: unknown target '%s'\n", argv[1]);
    return Usage(stderr);
  }
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& f : std::filesystem::directory_iterator(p, ec))
        if (f.is_regular_file()) files.push_back(f.path());
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.push_back(p);
    } else {
      std::fprintf(stderr, "fuzz_replay: no such folder or file '%s'\n", argv[i]);
      return 2;
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "fuzz_replay: the corpus of '%s' is empty\n", entry->name);
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fuzzer never hands a null pointer; an empty input still gets a valid one.
    data.reserve(1);
    entry->run(data.data(), data.size());
  }
  std::printf("%s: %zu inputs replayed\n", entry->name, files.size());
  return 0;
}
