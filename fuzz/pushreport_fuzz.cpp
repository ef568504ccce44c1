// The push channel's order and fill reports as the push-message module hands them on: the push
// record (header and body items split by 0x05, 0x07 and 0x06) and the fixed-width report line,
// converted against a report table whose status codes carry every handling flag, so that every
// quantity rule is reached. Input: the record; its first byte chooses the form (even: push
// record, odd: fixed-width line, the byte itself dropped).
#include <cstddef>
#include <cstdint>
#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/notify/ActReport.h"
#include "miratholm/notify/ActReportRecords.h"

namespace {

const ActReportBook& Book() {
  static const ActReportBook* book = [] {
    auto* b = new ActReportBook;
    const int flags[] = {ACT_HANDLE_ORDER, ACT_HANDLE_FILL, ACT_HANDLE_TRADE_API, ACT_HANDLE_CHANGE, ACT_HANDLE_NEW,
                         ACT_HANDLE_FUT_ORDER, ACT_HANDLE_NEW | ACT_HANDLE_TRADE_API};
    for (int kind = 1; kind <= 4; ++kind)
      for (int code = 0; code < 7; ++code) {
        CActReportInfo info;
        info.Code = code + 1;
        info.Flags = flags[code];
        info.Text = "status";
        b->Add(kind, info);
      }
    return b;
  }();
  return *book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
  COrder order;
  ReportTimeParts time;
  const BOOL ok = (data[0] & 1) ? ConvertFixedReport(record, &Book(), &order, &time)
                                : ConvertPushReport(record, &Book(), &order, &time);
  PushReportType(record);
  if (!ok) return 0;
  // What the pop-up shows of it, as the session's report window builds it.
  ActReport report = ActReportFromOrder(order, order.ReportFlags);
  report.cancelledVolume = order.CancelVol;
  report.volumeChange = order.ChangeVol;
  ReportContent content;
  GetReportContent(&report, &content, FALSE);
  return 0;
}
