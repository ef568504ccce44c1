/*
 * Exports live quote data as CSV files. The three fixed sheets share WriteSheet, which checks the
 * name and the quote source, acquires the live entries, lets a fill function build the whole text
 * in memory, releases the entries and passes the text to WriteText. DDEQuoteRows takes finished
 * rows instead, so it needs no quote source and goes straight to WriteText. Failures return FALSE
 * with the last error set.
 */
#include "clientlibs/goxExcelAp/goxExcelAp.h"

#include <sys/stat.h>

#include <cerrno>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/winerror.h"

namespace {

constexpr size_t kMaxServerName = 64;

// A price of the symbol's precision ("585.00"); empty without a value.
std::string Price(int32_t v, const HalpSymbol& sym) {
  if (v == QUOTE_NOVALUE) return std::string();
  const int base = sym.PriceBase();
  const int64_t a = v < 0 ? -static_cast<int64_t>(v) : v;
  std::string s = (v < 0 ? "-" : "") + std::to_string(a / base);
  if (sym.decimalPt > 0) {
    std::string frac = std::to_string(a % base);
    s += "." + std::string(static_cast<size_t>(sym.decimalPt) - frac.size(), '0') + frac;
  }
  return s;
}

// Seconds of day as HH:MM:SS; empty for none.
std::string Clock(int32_t seconds) {
  // Zero counts as no time, so midnight also comes out empty. Example: 32705 gives "09:05:05".
  if (seconds <= 0) return std::string();
  const int32_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  auto two = [](int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return two(h) + ":" + two(m) + ":" + two(s);
}

// A text field: quoted, its quotes doubled, in UTF-8.
std::string Text(const std::string& acp) {
  std::string out = "\"";
  // Quotes are looked for after the conversion. In UTF-8 the byte of '"' does not occur inside a
  // longer character, so doubling it cannot split one.
  for (char c : AcpToUtf8(acp)) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Fields are joined as they come, without quoting. Text that may hold a comma or a quote must go
// through Text first; the numbers and times built here contain neither.
void Row(std::string& out, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& f : fields) {
    if (!first) out += ',';
    out += f;
    first = false;
  }
  out += "\n";
}

// The symbols the quote library keeps live, each with its entry (given back by the caller).
std::vector<HalpSymbolData*> LiveEntries() {
  // Each entry returned holds a reference from Acquire, so the result has to be passed to Release
  // once it has been used.
  std::vector<HalpSymbolData*> out;
  CHalpCore& core = CHalpCore::Get();
  for (const HalpSymbolPtr& sym : core.Table())
    if (sym && core.IsSubscribed(sym->index))
      if (HalpSymbolData* d = core.Acquire(sym)) out.push_back(d);
  return out;
}

void Release(std::vector<HalpSymbolData*>& entries) {
  for (HalpSymbolData* d : entries) CHalpCore::Get().Unref(d);
  // Emptying the list keeps a second Release from giving the same references back twice.
  entries.clear();
}

void QuoteSheet(std::string& out, const std::vector<HalpSymbolData*>& entries) {
  Row(out, {"Symbol", "Name", "Time", "Reference", "Open", "High", "Low", "Last", "Change", "Volume", "Bid", "Ask"});
  for (const HalpSymbolData* d : entries) {
    const HalpSymbol& sym = *d->Symbol();
    const QuoteSnapshot& q = d->snap;
    // The no-value marker is an ordinary integer, so subtracting with it would yield a false
    // change. If either price is missing, the change is marked missing too and its field stays
    // empty. Example: last 58500 and reference 58000 give 500, or "5.00" with base 100.
    const int32_t change = q.last != QUOTE_NOVALUE && q.reference != QUOTE_NOVALUE ? q.last - q.reference : QUOTE_NOVALUE;
    Row(out, {Text(sym.id), Text(sym.name), Clock(q.time), Price(q.reference, sym), Price(q.open, sym), Price(q.high, sym),
              Price(q.low, sym), Price(q.last, sym), Price(change, sym), std::to_string(q.totalVolume),
              Price(q.bids[0].price, sym), Price(q.asks[0].price, sym)});
  }
}

void KLineSheet(std::string& out, const std::vector<HalpSymbolData*>& entries) {
  Row(out, {"Symbol", "Time", "Open", "High", "Low", "Close", "Volume"});
  for (const HalpSymbolData* d : entries) {
    const HalpSymbol& sym = *d->Symbol();
    for (const HalpMinBar& b : d->minutes)
      Row(out, {Text(sym.id), Clock(b.endTime), Price(b.open, sym), Price(b.high, sym), Price(b.low, sym),
                Price(b.close, sym), std::to_string(b.volume)});
  }
}

void HistSheet(std::string& out, const std::vector<HalpSymbolData*>& entries) {
  Row(out, {"Symbol", "Date", "Open", "High", "Low", "Close", "Volume"});
  IQuoteDataSource* src = CHalpCore::Get().Source();
  for (const HalpSymbolData* d : entries) {
    const HalpSymbol& sym = *d->Symbol();
    std::vector<QuoteBar> bars;
    // A symbol whose history cannot be read is left out, and the sheet goes on with the next one.
    if (!src || !src->GetHistory(sym.index, QUOTE_FREQ_DAY, 0, kExcelHistDays, bars)) continue;
    for (const QuoteBar& b : bars)
      Row(out, {Text(sym.id), std::to_string(b.date), Price(b.open, sym), Price(b.high, sym), Price(b.low, sym),
                Price(b.close, sym), std::to_string(static_cast<int64_t>(b.volume))});
  }
}

// Declared ahead because WriteSheet, which comes first, calls it.
BOOL WriteText(const std::string& path, const std::string& text);

BOOL WriteSheet(LPCSTR szServerName, LPCSTR szSheet, void (*fill)(std::string&, const std::vector<HalpSymbolData*>&)) {
  const std::string path = ExcelSheetPath(szServerName, szSheet);
  if (path.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  // Both checks stand before LiveEntries, so an early return has no references to give back.
  if (CHalpCore::Get().Source() == nullptr) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  std::vector<HalpSymbolData*> entries = LiveEntries();
  std::string text;
  fill(text, entries);
  // The text no longer depends on the entries, so they are released before the disk is touched.
  Release(entries);
  return WriteText(path, text);
}

// The sheet's file in the Excel folder, replaced whole.
BOOL WriteText(const std::string& path, const std::string& text) {
  const std::string folder = path.substr(0, path.rfind('/'));
  // A folder that already exists is the normal case after the first export. mkdir makes one level
  // only, so the data root itself must exist.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  // The byte-order mark tells spreadsheet programs the file is UTF-8.
  if (const int err = AtomicWriteFile(path, "\xEF\xBB\xBF" + text, 0600); err != 0) {
    SetLastErrorFromErrno(err);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL IsExcelServerName(LPCSTR szServerName) {
  if (szServerName == nullptr || szServerName[0] == '\0' || szServerName[0] == '.') return FALSE;
  const size_t n = std::strlen(szServerName);
  if (n > kMaxServerName) return FALSE;
  for (size_t i = 0; i < n; ++i) {
    const char c = szServerName[i];
    // The allowed set has no '/', so a name stays a single part of the path. The explicit ranges
    // do not depend on the locale as isalnum would.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.';
    if (!plain) return FALSE;
  }
  return TRUE;
}

std::string ExcelSheetPath(LPCSTR szServerName, LPCSTR szSheet) {
  // The sheet name is checked only for null here. WriteSheet passes fixed names, while
  // DDEQuoteRows takes one from its caller and applies the server name rule to it as well.
  if (!IsExcelServerName(szServerName) || szSheet == nullptr) return std::string();
  return GetDataRoot() + "/Excel/" + szServerName + "-" + szSheet + ".csv";
}

BOOL DDEQuote(LPCSTR szServerName) { return WriteSheet(szServerName, kExcelSheetQuote, QuoteSheet); }
BOOL DDEKLine(LPCSTR szServerName) { return WriteSheet(szServerName, kExcelSheetKLine, KLineSheet); }
BOOL DDEHist(LPCSTR szServerName) { return WriteSheet(szServerName, kExcelSheetHist, HistSheet); }

BOOL DDEQuoteRows(LPCSTR szServerName, LPCSTR szSheet, const std::vector<std::vector<std::string>>& rows) {
  const std::string path = ExcelSheetPath(szServerName, szSheet);
  if (path.empty() || !IsExcelServerName(szSheet)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  std::string text;
  for (const std::vector<std::string>& row : rows) {
    // Text quotes each field, so a comma inside a formatted number such as "1,234" does not split
    // the column.
    for (size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + Text(row[i]);
    text += "\n";
  }
  return WriteText(path, text);
}
