// GoxJSON: a text parsed (with and without comments), written both ways and parsed again; a
// document that parsed must write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "clientlibs/GoxJSON/GoxJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (BOOL comments : {TRUE, FALSE}) {
    Json::Value root;
    CString errors;
    if (!GoxJsonParse(text.c_str(), root, comments, &errors)) continue;
    CString styled = GoxJsonWriteStyled(root);
    CString fast = GoxJsonWriteFast(root);
    Json::Value again;
    if (!GoxJsonParse(fast, again, FALSE, nullptr)) std::abort();
    Json::Value styledAgain;
    if (!GoxJsonParse(styled, styledAgain, TRUE, nullptr)) std::abort();
  }
  return 0;
}
