/*
 * Lists the default CUPS server's destinations as copied strings and hands it finished PDFs as
 * jobs. The "queue/instance" names built for the list are split again on submission. A refused
 * submission reports only through its error argument; the per-thread last error is separate and
 * changes only when a caller stores text in it.
 */
#include "platform/gdi/printqueue.h"

#include <cups/cups.h>

#include <algorithm>
#include <utility>

namespace {

thread_local std::string t_lastError;

}  // namespace

std::vector<PrintQueueInfo> PrintQueueList() {
  std::vector<PrintQueueInfo> out;
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < n; ++i) {
    PrintQueueInfo q;
    q.name = dests[i].name ? dests[i].name : "";
    if (dests[i].instance && *dests[i].instance) q.name += std::string("/") + dests[i].instance;
    if (const char* info = cupsGetOption("printer-info", dests[i].num_options, dests[i].options)) q.description = info;
    q.isDefault = dests[i].is_default != 0;
    if (!q.name.empty()) out.push_back(std::move(q));
  }
  cupsFreeDests(n, dests);
  // Stable, so the queues after the default keep the order CUPS gave them.
  std::stable_sort(out.begin(), out.end(), [](const PrintQueueInfo& a, const PrintQueueInfo& b) { return a.isDefault && !b.isDefault; });
  return out;
}

int PrintQueueSubmit(const std::string& queue, const std::string& pdfPath, const std::string& title, std::string* error) {
  std::string name = queue, instance;
  // The job goes to the bare queue: "office/draft" is submitted to "office".
  if (const size_t slash = name.find('/'); slash != std::string::npos) {
    instance = name.substr(slash + 1);
    name.resize(slash);
  }
  (void)instance;  // an instance only carries saved options, which the job does not ask for
  cups_option_t* options = nullptr;
  int count = cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, &options);
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), pdfPath.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  // A successful submission leaves *error as it was, so old text there does not mean failure.
  if (id <= 0 && error) {
    const char* why = cupsLastErrorString();
    *error = why && *why ? why : "the print server refused the job";
  }
  return id > 0 ? id : 0;
}

std::string PrintQueueLastError() { return t_lastError; }
void PrintQueueSetLastError(std::string error) { t_lastError = std::move(error); }
