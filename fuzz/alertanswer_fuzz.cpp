// The alert server's answers as the symbol-alert data service reads them: the poll answer
// (<Alerts> with records as JSON text in attributes) and the catalogue (<Catalogue>). Input:
// the answer; it is read as both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  AlertPollAnswer poll;
  ReadAlertPollAnswer(answer, &poll);
  std::vector<KelvoAlertGroup> groups;
  std::vector<KelvoAlertDef> defs;
  ReadAlertCatalogue(answer, &groups, &defs);
  // A record alone, as the quote library's relayed records come.
  ReadAlertServerRecord(answer);
  return 0;
}
