// The rows of the report service's answers and of the account's report messages as the report
// windows read them: the credit positions, the holdings, the credit summary, the futures
// positions and figures of a query's blocks, and the stock and futures fills of the report
// messages. Input: one byte naming the reader (its value modulo 7), then what it reads (records
// of the reader's least size, as many as the bytes hold, or one message).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/ReportAnswers.h"
#include "miratholm/trade/acctreports/AcctReportData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const char* bytes = reinterpret_cast<const char*>(data) + 1;
  const int n = static_cast<int>(size - 1);
  switch (data[0] % 7) {
    case 0: {
      std::vector<CreditPosition> rows;
      ParseCreditRecords(bytes, n, 64, n / 64, &rows);
      for (const CreditPosition& p : rows) PositionMaintenanceRatio(p);
      break;
    }
    case 1: {
      std::vector<StockHolding> rows;
      ParseHoldingRecords(bytes, n, 156, n / 156, &rows);
      break;
    }
    case 2: {
      CreditSummary s;
      ParseCreditSummary(bytes, n, &s);
      break;
    }
    case 3: {
      std::vector<OpenInterestEntry> entries;
      ParseOpenInterestRecords(bytes, n, 120, n / 120, &entries);
      break;
    }
    case 4: {
      double figures[8];
      ParseFuturesFigures(bytes, n, figures);
      break;
    }
    case 5: {
      ReportMessageFill f;
      if (ReadReportMessageFill(std::string(bytes, static_cast<size_t>(n)), &f)) SummarizeMarginFills({f});
      break;
    }
    default: {
      ReportFutOptFill f;
      if (ReadReportFutOptFill(std::string(bytes, static_cast<size_t>(n)), &f)) BuildFutOptFillRows({f});
      break;
    }
  }
  return 0;
}
