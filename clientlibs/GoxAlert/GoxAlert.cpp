/*
 * Holds the user's alerts in a map keyed by symbol, tests them against the quote library's
 * snapshots and keeps a history of those that fired. A quote notification, or the arming of an
 * alert, leads to Evaluate: it works out the hits under the recursive alert lock, then releases
 * the lock before it renews the subscription and calls the listener. Changes to alerts and history
 * only set a dirty flag; AlertIdleProc, AlertParamUpdate and Fini do the writing. Init must
 * succeed before alerts can be added or evaluated, and UpdateWatch has to follow a change to the
 * set of armed symbols, or their ticks stop matching what is armed.
 */
#include "clientlibs/GoxAlert/GoxAlert.h"

#include <atomic>
#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "platform/user/message.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

namespace {

// These bounds keep memory, file size and the linear searches through alerts and history small.
constexpr size_t kMaxAlerts = 4096;
constexpr size_t kMaxHistory = 500;
constexpr size_t kMaxText = 256;
// 4u << 20 is 4,194,304 bytes; a larger file is refused before the XML parser sees it.
constexpr size_t kMaxFileBytes = 4u << 20;

// Accepts a text only when strtod consumes it to the end, so "12a" and "12 " both fail. errno is
// cleared first because strtod sets it only on a range error and an old value would be mistaken
// for one. out may be null for a pure check and is written only on success.
bool ParseNumber(const char* text, double* out) {
  if (!text || !*text || std::strlen(text) > 32) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text, &end);
  if (errno != 0 || !end || *end != '\0' || !std::isfinite(v)) return false;
  if (out) *out = v;
  return true;
}

// Load and AddAlert share this test. A rule made stricter here also drops alerts already stored,
// and the next Save then removes them from the file; rules meant for new alerts only belong in
// SensibleValue.
bool ValidItem(const GoxAlertItem& a) {
  if (a.strSymbol.IsEmpty() || a.strSymbol.GetLength() > 19 || a.strNote.GetLength() > static_cast<int>(kMaxText))
    return false;
  if (a.nFieldID != GOXALERT_FIELD_PRICE && a.nFieldID != GOXALERT_FIELD_VOLUME && a.nFieldID != GOXALERT_FIELD_CHANGE)
    return false;
  if (a.nType != GOXALERT_TYPE_PRICE && a.nType != GOXALERT_TYPE_VALUE) return false;
  // A price alert watches the price; the other fields are value alerts.
  if ((a.nType == GOXALERT_TYPE_PRICE) != (a.nFieldID == GOXALERT_FIELD_PRICE)) return false;
  if (a.nCompare != GOXALERT_AT_OR_ABOVE && a.nCompare != GOXALERT_AT_OR_BELOW) return false;
  return ParseNumber(a.strPrice, nullptr);
}

// A price or a volume is never negative: such a condition would fire at once or never, so a new
// alert is refused. Alerts the user's file already holds are read as they are.
bool SensibleValue(const GoxAlertItem& a) {
  // A change in percent may fall below zero: "-3" is accepted for the change field and refused for
  // price and volume.
  double value = 0;
  return ParseNumber(a.strPrice, &value) && (a.nFieldID == GOXALERT_FIELD_CHANGE || value >= 0);
}

// The closing slash lets callers append a file name directly, and MakeFolder relies on it to
// create the last folder. An empty path stays empty.
std::string Folder(const CString& folder) {
  std::string f = PosixPathFromWin(folder);
  if (!f.empty() && f.back() != '/') f += '/';
  return f;
}

// A missing file counts as success with an empty document, so a first start works without stored
// files. False is left for a file that is there but too large or not parseable.
bool ReadDoc(const std::string& path, pugi::xml_document& doc, bool* missing) {
  struct stat st;
  *missing = stat(path.c_str(), &st) != 0;
  if (*missing) return true;
  if (st.st_size > static_cast<off_t>(kMaxFileBytes)) return false;
  return static_cast<bool>(doc.load_file(path.c_str()));
}

// Writes beside the file, then replaces it: a crash never leaves half a file.
bool WriteDoc(const std::string& path, const pugi::xml_document& doc) {
  // The whole document is built in memory first, because AtomicWriteFile takes the complete
  // contents in one call.
  std::ostringstream text;
  doc.save(text, "  ");
  return AtomicWriteFile(path, text.str(), 0644) == 0;
}

// Creates each parent in turn: "/a/b/" makes "/a" and then "/a/b". The loop starts at 1 so that
// the leading slash is not taken for an empty name. Results are ignored because existing folders
// fail too; a folder that is really absent shows up when the file is written.
void MakeFolder(const std::string& folder) {
  for (size_t i = 1; i < folder.size(); ++i)
    if (folder[i] == '/') ::mkdir(folder.substr(0, i).c_str(), 0700);
}

}  // namespace

namespace {
// Set by a successful Init of the host manager and cleared by Fini. It does not own the manager.
std::atomic<CGoxAlertMgr*> g_hostMgr{nullptr};
}  // namespace

CGoxAlertMgr* GoxHostAlertMgr() { return g_hostMgr.load(); }

CGoxAlertMgr::CGoxAlertMgr(BOOL bHost) : m_bHost(bHost) {}

CGoxAlertMgr::~CGoxAlertMgr() { Fini(); }

// Only the paths change here. The alerts and history in memory stay, and the next Load or Save
// uses the new folder.
void CGoxAlertMgr::SetFolders(LPCSTR lpszDataFolder, LPCSTR lpszSoundFolder) {
  CGoxAlertLock lock = AlertWLock();
  m_strFolder = lpszDataFolder ? lpszDataFolder : "";
  m_strSound = lpszSoundFolder ? lpszSoundFolder : "";
}

// The lock covers loading and the started flag, and its block ends before UpdateWatch, which calls
// into the quote library. An empty folder is refused before any member is changed.
BOOL CGoxAlertMgr::Init(LPCSTR lpszDataFolder, LPCSTR, CWnd* pOwner, LPCSTR lpszSoundFolder) {
  {
    CGoxAlertLock lock = AlertWLock();
    if (!lpszDataFolder || !*lpszDataFolder) return FALSE;
    m_strFolder = lpszDataFolder;
    m_strSound = lpszSoundFolder ? lpszSoundFolder : "";
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    if (!Load()) {
      GoxMainLog()(GOXLOG_ERROR).Write("CGoxAlertMgr::Init: the alert files of %s cannot be read", m_strFolder.GetString());
      // Load leaves the members alone when it fails, so whatever an earlier start left behind has
      // to be cleared here.
      m_alerts.clear();
      m_history.clear();
      return FALSE;
    }
    m_bStarted = TRUE;
    // Published last, once the alerts are loaded, so that a window reading the map through the
    // host pointer finds it filled.
    if (m_bHost) g_hostMgr.store(this);
  }
  UpdateWatch();
  return TRUE;
}

// May be called repeatedly, and the destructor calls it again: after the first time the started
// flag ends it early.
void CGoxAlertMgr::Fini() {
  // compare_exchange_strong overwrites its expected value on a mismatch, so it gets a local copy
  // of this. The exchange clears the host pointer only if it names this manager; another one's
  // entry stays.
  CGoxAlertMgr* self = this;
  g_hostMgr.compare_exchange_strong(self, nullptr);
  StopWatch();
  CGoxAlertLock lock = AlertWLock();
  if (!m_bStarted) return;
  // Has to come before the clearing below, or the empty lists would be written over the user's
  // files.
  if (m_bDirty) Save();
  m_alerts.clear();
  m_history.clear();
  m_decimals.clear();
  m_hOwner = nullptr;
  m_bStarted = FALSE;
}

// Builds both lists in locals and moves them into the members only after both files were read, so
// a failure leaves the manager as it was. The caller holds the alert lock.
BOOL CGoxAlertMgr::Load() {
  std::string folder = Folder(m_strFolder);
  pugi::xml_document alerts, hist;
  bool noAlerts = false, noHist = false;
  if (!ReadDoc(folder + "Alert.xml", alerts, &noAlerts) || !ReadDoc(folder + "AlertHist.xml", hist, &noHist)) return FALSE;
  GoxAlertMap map;
  int next = 1;
  for (pugi::xml_node n = alerts.child("Alerts").child("Alert"); n; n = n.next_sibling("Alert")) {
    GoxAlertItem a;
    a.nID = n.attribute("ID").as_int();
    a.strSymbol = n.attribute("Symbol").value();
    a.nFieldID = n.attribute("Field").as_int();
    a.nType = n.attribute("Type").as_int();
    a.nCompare = n.attribute("Compare").as_int();
    a.bActive = n.attribute("Active").as_int() != 0;
    a.strPrice = n.attribute("Price").value();
    a.strNote = n.attribute("Note").value();
    // A damaged entry is left out; the others are kept.
    if (a.nID <= 0 || !ValidItem(a) || map.size() >= kMaxAlerts) continue;
    // New ids start above the highest one kept: stored ids 3 and 7 give 8, and an empty file gives
    // 1.
    next = std::max(next, a.nID + 1);
    map[a.strSymbol].push_back(a);
  }
  std::vector<GoxAlertHit> history;
  // Save writes the history newest first, so stopping at the limit keeps the newest hits. Entries
  // skipped for their length do not count towards it.
  for (pugi::xml_node n = hist.child("History").child("Hit"); n && history.size() < kMaxHistory; n = n.next_sibling("Hit")) {
    GoxAlertHit h;
    h.nDate = n.attribute("Date").as_int();
    h.nTime = n.attribute("Time").as_int();
    h.nID = n.attribute("ID").as_int();
    h.strSymbol = n.attribute("Symbol").value();
    h.nFieldID = n.attribute("Field").as_int();
    h.nCompare = n.attribute("Compare").as_int();
    h.strPrice = n.attribute("Price").value();
    h.dValue = n.attribute("Value").as_double();
    h.strNote = n.attribute("Note").value();
    if (h.strSymbol.GetLength() > 19 || h.strNote.GetLength() > static_cast<int>(kMaxText)) continue;
    history.push_back(h);
  }
  m_alerts = std::move(map);
  m_history = std::move(history);
  m_nNextID = next;
  m_bDirty = FALSE;
  return TRUE;
}

// Writes both files from the members; the caller holds the alert lock. An empty list still
// produces its root element, which Load reads back as no entries.
void CGoxAlertMgr::Save() {
  std::string folder = Folder(m_strFolder);
  MakeFolder(folder);
  pugi::xml_document alerts;
  pugi::xml_node root = alerts.append_child("Alerts");
  for (const auto& [symbol, items] : m_alerts)
    for (const GoxAlertItem& a : items) {
      pugi::xml_node n = root.append_child("Alert");
      n.append_attribute("ID") = a.nID;
      n.append_attribute("Symbol") = a.strSymbol.GetString();
      n.append_attribute("Field") = a.nFieldID;
      n.append_attribute("Type") = a.nType;
      n.append_attribute("Compare") = a.nCompare;
      n.append_attribute("Active") = a.bActive ? 1 : 0;
      n.append_attribute("Price") = a.strPrice.GetString();
      n.append_attribute("Note") = a.strNote.GetString();
    }
  pugi::xml_document hist;
  pugi::xml_node h = hist.append_child("History");
  for (const GoxAlertHit& e : m_history) {
    pugi::xml_node n = h.append_child("Hit");
    n.append_attribute("Date") = e.nDate;
    n.append_attribute("Time") = e.nTime;
    n.append_attribute("ID") = e.nID;
    n.append_attribute("Symbol") = e.strSymbol.GetString();
    n.append_attribute("Field") = e.nFieldID;
    n.append_attribute("Compare") = e.nCompare;
    n.append_attribute("Price") = e.strPrice.GetString();
    n.append_attribute("Value") = e.dValue;
    n.append_attribute("Note") = e.strNote.GetString();
  }
  // One flag covers both files. If either write fails it stays set, so the next AlertIdleProc
  // writes both again.
  if (WriteDoc(folder + "Alert.xml", alerts) && WriteDoc(folder + "AlertHist.xml", hist)) m_bDirty = FALSE;
  else GoxMainLog()(GOXLOG_ERROR).Write("CGoxAlertMgr: the alert files of %s cannot be written", m_strFolder.GetString());
}

CString CGoxAlertMgr::ResolveSymbol(const CString& typed) {
  CString text = typed;
  text.Trim();
  // A comma is refused because UpdateWatch joins symbols with commas, and one inside a symbol
  // would split it in two.
  if (text.IsEmpty() || text.GetLength() > 19 || text.Find(',') >= 0) return CString();
  // A text with a dot is taken as a full symbol and is not looked up.
  if (text.Find('.') >= 0) return text;
  SymbolInfo* found = nullptr;
  int count = 0;
  CString match;
  int matches = 0;
  if (HalpFindSymbol(text, &found, &count, 0, 0, -1)) {
    for (int i = 0; i < count; ++i) {
      // strnlen bounds the read to the field, in case the symbol fills it without a terminating
      // zero.
      const std::string id(found[i].szSymbol, strnlen(found[i].szSymbol, sizeof found[i].szSymbol));
      const size_t dot = id.rfind('.');
      // Compares the part before the last dot without regard to case. The length test is needed as
      // well: "23301" agrees with "2330.TW" in the first four characters, but its length is 5 and
      // not 4.
      if (dot == std::string::npos || strncasecmp(id.c_str(), text.GetString(), dot) != 0 ||
          dot != static_cast<size_t>(text.GetLength()))
        continue;
      match = id.c_str();
      ++matches;
    }
  }
  // The result array belongs to this method, also when the search failed; delete[] on null does
  // nothing.
  delete[] found;
  // Two matches mean the same code in two markets, and choosing one could arm the wrong symbol.
  return matches == 1 ? match : CString();
}

// Checks, stores, subscribes and evaluates, in that order. The id returned may belong to an alert
// that has already fired, because Evaluate runs before the return.
int CGoxAlertMgr::AddAlert(const GoxAlertItem& item) {
  int id = 0;
  {
    CGoxAlertLock lock = AlertWLock();
    // A code without its market never meets a quote: the alert would stay silent for ever.
    if (!m_bStarted || !ValidItem(item) || !SensibleValue(item) || item.strSymbol.Find('.') <= 0) return 0;
    // The limit applies to alerts over all symbols, so the lists are summed; the map's own size
    // would count symbols.
    size_t count = 0;
    for (const auto& [s, items] : m_alerts) count += items.size();
    if (count >= kMaxAlerts) return 0;
    GoxAlertItem a = item;
    // The caller's id is ignored. Ids come from the counter, start at 1 and leave 0 free to mean
    // refusal.
    a.nID = m_nNextID++;
    m_alerts[a.strSymbol].push_back(a);
    m_bDirty = TRUE;
    id = a.nID;
  }
  UpdateWatch();
  // The quote as it stands when the alert is armed is its first tick: a condition met already
  // fires now, not at the symbol's next deal.
  Evaluate(item.strSymbol);
  return id;
}

// Thresholds are compared as numbers, so "585.5" and "585.50" are the same alert. The type is not
// compared, since ValidItem ties it to the field. A text that is no number gives FALSE and is left
// for AddAlert to refuse.
BOOL CGoxAlertMgr::HasArmedAlert(const GoxAlertItem& item) {
  double value = 0;
  if (!ParseNumber(item.strPrice, &value)) return FALSE;
  CGoxAlertLock lock = AlertWLock();
  const auto it = m_alerts.find(item.strSymbol);
  if (it == m_alerts.end()) return FALSE;
  for (const GoxAlertItem& a : it->second) {
    double other = 0;
    if (a.bActive && a.nFieldID == item.nFieldID && a.nCompare == item.nCompare && ParseNumber(a.strPrice, &other) &&
        other == value)
      return TRUE;
  }
  return FALSE;
}

BOOL CGoxAlertMgr::IsValueInRange(const CString& value) {
  // Trim changes the string in place, hence the copy.
  CString text = value;
  double v = 0;
  // The size counts, not the sign: 999999999999999 passes, while 1e15 and -1e15 do not. A text
  // that is no number gives FALSE too, so a caller who needs the reason has to look again.
  return ParseNumber(text.Trim(), &v) && std::fabs(v) < 1e15;
}

BOOL CGoxAlertMgr::RemoveAlert(int nID) {
  BOOL found = FALSE;
  {
    CGoxAlertLock lock = AlertWLock();
    for (auto it = m_alerts.begin(); !found && it != m_alerts.end(); ++it)
      for (auto a = it->second.begin(); a != it->second.end(); ++a)
        if (a->nID == nID) {
          it->second.erase(a);
          if (it->second.empty()) m_alerts.erase(it);
          m_bDirty = TRUE;
          found = TRUE;
          break;
        }
  }
  // Runs after the lock is released; the removed alert may have been the last armed one of its
  // symbol.
  if (found) UpdateWatch();
  return found;
}

BOOL CGoxAlertMgr::SetAlertActive(int nID, BOOL bActive) {
  BOOL found = FALSE;
  // A copy of the key, because Evaluate needs the symbol after the lock on the map is gone.
  CString symbol;
  {
    CGoxAlertLock lock = AlertWLock();
    for (auto& [s, items] : m_alerts)
      for (GoxAlertItem& a : items)
        if (!found && a.nID == nID) {
          a.bActive = bActive ? TRUE : FALSE;
          m_bDirty = TRUE;
          found = TRUE;
          symbol = s;
        }
  }
  if (!found) return FALSE;
  UpdateWatch();
  // Setting an alert again while its condition still holds fires it again at once, after which it
  // is inactive once more.
  if (bActive) Evaluate(symbol);
  return TRUE;
}

// Compares the symbols that should be subscribed with those that are, and calls the library only
// on a difference. The list is built under the lock and used after it.
void CGoxAlertMgr::UpdateWatch() {
  CString list;
  {
    CGoxAlertLock lock = AlertWLock();
    if (m_bStarted)
      for (const auto& [symbol, items] : m_alerts)
        for (const GoxAlertItem& a : items)
          if (a.bActive) {
            if (!list.IsEmpty()) list += ",";
            list += symbol;
            // One armed alert is enough to list the symbol, so a symbol appears once however many
            // alerts it has. The map's fixed order gives the same text for the same set, which
            // makes the string comparison below sufficient.
            break;
          }
  }
  if (list.IsEmpty()) {
    StopWatch();
    return;
  }
  if (m_hWatch != 0 && list == m_strWatched) return;
  if (m_hWatch != 0 && HalpUpdateQuote(m_hWatch, list, 1, 1)) {
    m_strWatched = list;
    return;
  }
  // No list yet, or the library forgot it: a new one. 0 while the library knows none of the
  // symbols (no data source yet); a later status of the library tries again.
  m_hWatch = HalpAddQuote(list, 1, 1);
  // The text stays empty while there is no handle, so that it never claims a subscription that
  // does not exist.
  m_strWatched = m_hWatch != 0 ? list : CString();
}

// Harmless without a subscription: the handle is tested, then reset so that it is not released
// twice.
void CGoxAlertMgr::StopWatch() {
  if (m_hWatch != 0) HalpRemoveQuote(m_hWatch, 1, 1);
  m_hWatch = 0;
  m_strWatched.Empty();
}

std::vector<GoxAlertHit> CGoxAlertMgr::GetHistory() {
  CGoxAlertLock lock = AlertWLock();
  // Returns a copy, so callers can walk through it without holding the lock.
  return m_history;
}

void CGoxAlertMgr::ClearHistory() {
  CGoxAlertLock lock = AlertWLock();
  m_history.clear();
  m_bDirty = TRUE;
}

BOOL CGoxAlertMgr::AlertParamUpdate() {
  BOOL loaded = FALSE;
  {
    CGoxAlertLock lock = AlertWLock();
    if (!m_bStarted) return FALSE;
    // Load replaces both lists, so changes not yet written would be lost without this Save.
    if (m_bDirty) Save();
    loaded = Load();
  }
  // The reread alerts may arm other symbols. After a failed Load the old ones are still held and
  // the call finds nothing new.
  UpdateWatch();
  return loaded;
}

void CGoxAlertMgr::GetNewStockKey() {
  CGoxAlertLock lock = AlertWLock();
  // DecimalsOf asks the library again at the next evaluation of each symbol.
  m_decimals.clear();
}

void CGoxAlertMgr::AlertIdleProc() {
  CGoxAlertLock lock = AlertWLock();
  if (m_bStarted && m_bDirty) Save();
}

BOOL CGoxAlertMgr::FilterAlertMsg(MSG*) { return FALSE; }
BOOL CGoxAlertMgr::AlertHistPreTranslateMessage(MSG*) { return FALSE; }

// Uses a cache, because the answer is needed at every evaluated tick. Call it with the alert lock
// held.
int CGoxAlertMgr::DecimalsOf(const CString& symbol) {
  auto it = m_decimals.find(symbol);
  if (it != m_decimals.end()) return it->second;
  HalpBaseAttr* attrs = nullptr;
  int count = 0;
  int decimals = -1;
  if (HalpGetBaseAttrs(symbol, &attrs, &count, 0) && count == 1 && attrs[0].nDecimalPt >= 0 && attrs[0].nDecimalPt <= 8)
    decimals = attrs[0].nDecimalPt;
  delete[] attrs;
  // Only a known value is cached. After -1 the library is asked again next time, so a symbol it
  // learns later starts to work.
  if (decimals >= 0) m_decimals[symbol] = decimals;
  return decimals;
}

LRESULT CGoxAlertMgr::OnHalpSDataNotify(WPARAM wParam, LPARAM lParam) {
  int kind = static_cast<int>(wParam);
  // A new data source (or its symbol table) may know the armed symbols a list could not name
  // before.
  if (kind == HALPS_STATUS && m_hWatch == 0) UpdateWatch();
  // Both kinds carry a record that begins with the symbol; lParam is its address, so zero must not
  // be read.
  if ((kind != HALPS_SYMBOLTICK && kind != HALPS_SUNRISE) || lParam == 0) return 0;
  const char* text = reinterpret_cast<const char*>(lParam);
  // Reads at most 20 bytes and stops at the first zero, then copies the symbol out of the record.
  CString symbol(std::string(text, strnlen(text, 20)).c_str());
  Evaluate(symbol);
  return 0;
}

// Uses its own mutex, so setting a listener does not wait for an evaluation in progress.
void CGoxAlertMgr::SetHitListener(HitListener listener) {
  std::lock_guard<std::mutex> lk(m_hitMu);
  m_onHit = std::move(listener);
}

void CGoxAlertMgr::Evaluate(const CString& symbol) {
  std::vector<GoxAlertHit> hits;
  HitQuote quote;
  {
    CGoxAlertLock lock = AlertWLock();
    EvaluateLocked(symbol, &hits, &quote);
  }
  if (hits.empty()) return;
  // A fired alert is disarmed: its symbol is let go unless another armed alert watches it.
  UpdateWatch();
  // The listener is copied and called with neither lock held, so it may call the manager or
  // replace itself without a deadlock.
  HitListener onHit;
  {
    std::lock_guard<std::mutex> lk(m_hitMu);
    onHit = m_onHit;
  }
  if (onHit)
    for (const GoxAlertHit& h : hits) onHit(h, quote);
}

void CGoxAlertMgr::EvaluateLocked(const CString& symbol, std::vector<GoxAlertHit>* hits, HitQuote* quote) {
  if (!m_bStarted) return;
  auto it = m_alerts.find(symbol);
  if (it == m_alerts.end()) return;
  bool any = false;
  // Looks for an armed alert first, so that symbols with only fired alerts cost no quote request.
  for (const GoxAlertItem& a : it->second) any = any || a.bActive;
  if (!any) return;
  int decimals = DecimalsOf(symbol);
  // Quote prices are whole numbers; without the decimals they cannot be compared with a threshold.
  if (decimals < 0) return;
  // A request buffer of one entry: the symbol (19 bytes, blank padded), the header, the room.
  const int room = static_cast<int>(sizeof(QuoteSnapshot));
  std::vector<BYTE> buf(HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr) + room, 0);
  std::memset(buf.data(), ' ', HALP_QUOTE_SYMBOL_SIZE);
  std::memcpy(buf.data(), symbol.GetString(), std::min<size_t>(symbol.GetLength(), HALP_QUOTE_SYMBOL_SIZE));
  HalpQuoteAttr head{};
  head.nDataLength = room;
  // Header and snapshot are moved with memcpy because their offsets in the byte buffer need not be
  // aligned for their types.
  std::memcpy(buf.data() + HALP_QUOTE_SYMBOL_SIZE, &head, sizeof head);
  if (!HalpGetQuote(buf.data(), static_cast<int>(buf.size()), 1, "")) return;
  QuoteSnapshot q;
  std::memcpy(&q, buf.data() + HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr), sizeof q);
  if (q.last == QUOTE_NOVALUE) return;  // no deal yet
  // With 2 decimals the scale is 100, and a raw price of 58550 becomes 585.5.
  double scale = std::pow(10.0, decimals);
  double last = q.last / scale;
  // A price without a value leaves the quote's default 0 and its flag false, so the flag tells a
  // listener whether the number counts.
  auto price = [scale](int32_t v, double* out, bool* has) {
    if (v == QUOTE_NOVALUE) return;
    *out = v / scale;
    if (has) *has = true;
  };
  price(q.last, &quote->price, nullptr);
  price(q.reference, &quote->reference, &quote->hasReference);
  price(q.bids[0].price, &quote->bid, &quote->hasBid);
  price(q.asks[0].price, &quote->ask, &quote->hasAsk);
  price(q.upperLimit, &quote->upper, &quote->hasUpper);
  price(q.lowerLimit, &quote->lower, &quote->hasLower);
  quote->volume = q.lastVolume;
  quote->totalVolume = static_cast<double>(q.totalVolume);
  // Raw prices will do, as the scale cancels out: a reference of 58000 and a last price of 58550
  // give about 0.95 percent. Without a usable reference the result is NAN, which skips the change
  // alerts below while price and volume alerts still run.
  double change = q.reference != QUOTE_NOVALUE && q.reference != 0 ? (q.last - q.reference) * 100.0 / q.reference : NAN;
  // The record carries the server's time, as every time the user sees does.
  std::tm lt{};
  HalpServerClockTm(0, &lt);
  const int date = (lt.tm_year + 1900) * 10000 + (lt.tm_mon + 1) * 100 + lt.tm_mday;
  // Packs the time into one number: 9:05:07 becomes 90507.
  const int hhmmss = lt.tm_hour * 10000 + lt.tm_min * 100 + lt.tm_sec;
  for (GoxAlertItem& a : it->second) {
    if (!a.bActive) continue;
    double value = a.nFieldID == GOXALERT_FIELD_PRICE    ? last
                   : a.nFieldID == GOXALERT_FIELD_VOLUME ? static_cast<double>(q.totalVolume)
                                                         : change;
    double threshold = 0;
    if (std::isnan(value) || !ParseNumber(a.strPrice, &threshold)) continue;
    // Prices compare at the symbol's own precision (585.5 meets 585.50).
    double eps = a.nFieldID == GOXALERT_FIELD_PRICE ? 0.5 / scale : 1e-9;
    // With 2 decimals the tolerance is 0.005: a threshold of 585.50 is met by 585.50 despite
    // rounding in the doubles, but not by 585.49.
    bool met = a.nCompare == GOXALERT_AT_OR_ABOVE ? value >= threshold - eps : value <= threshold + eps;
    if (!met) continue;
    // Disarmed under the same lock that tested it, so the next tick cannot fire it a second time.
    a.bActive = FALSE;
    GoxAlertHit h;
    h.nDate = date;
    h.nTime = hhmmss;
    h.nID = a.nID;
    h.strSymbol = a.strSymbol;
    h.nFieldID = a.nFieldID;
    h.nCompare = a.nCompare;
    h.strPrice = a.strPrice;
    h.dValue = value;
    h.strNote = a.strNote;
    m_history.insert(m_history.begin(), h);  // newest first
    // The caller gets its hits in the order of the alert list, while the history has them newest
    // first.
    hits->push_back(h);
    if (m_history.size() > kMaxHistory) m_history.pop_back();
    m_bDirty = TRUE;
    GoxMainLog()(GOXLOG_INFO).Write("CGoxAlertMgr: alert %d of %s fired at %g", a.nID, a.strSymbol.GetString(), value);
    // PostMessage only queues the message, so the owner window does not run while the lock is
    // held.
    if (m_bShowMsg && m_hOwner != nullptr) PostMessage(m_hOwner, WM_GOXALERT_NOTIFY, static_cast<WPARAM>(a.nID), 0);
  }
}
