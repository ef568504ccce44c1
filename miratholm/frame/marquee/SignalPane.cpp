#include "miratholm/frame/marquee/SignalPane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kSignalMode = 8;
constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
constexpr UINT kCmdSettings = 6115;
constexpr UINT kCmdSpeedFirst = 9166, kCmdSpeedLast = 9168;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgListNotify = 0x46E;
// The symbol-list notice that the alert groups changed: wParam 3, its code (at byte 72 of the
// record) 26.
constexpr WPARAM kListNotifyKind = 3;
constexpr int kListNotifyCodeOffset = 72;
constexpr int kAlertGroupsChanged = 26;
constexpr int kAlertDefKind = 21;
constexpr int kAlertMarkets[] = {1, 7, 8};
constexpr char kDefaultFace[] = "Arial";
constexpr int kDefaultFontSize = 14;

std::vector<CString> IdsOf(CSignalModeData* settings) {
  std::vector<CString> ids;
  if (settings == nullptr) return ids;
  CStringArray& all = settings->GetAlertIDs();
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (!all[i].IsEmpty() && std::find(ids.begin(), ids.end(), all[i]) == ids.end()) ids.push_back(all[i]);
  return ids;
}

// The market of an alert id by its suffix (".TW" 1, ".HK" 7, ".SH" 8, ".SZ" 9); 0 for none.
int MarketOfAlert(const CString& id) {
  const std::pair<const char*, int> suffixes[] = {{".TW", 1}, {".HK", 7}, {".SH", 8}, {".SZ", 9}};
  for (const auto& s : suffixes)
    if (id.Right(3) == s.first) return s.second;
  return 0;
}

// The alert catalogue's definition of an id: its display class (0 up, 1 down, other neither)
// and its name; FALSE when no market's definitions hold it.
BOOL FindAlertDef(const CString& id, int* pClass, CString* pName) {
  IAlertCatalogue* catalogue = GetAlertCatalogue();
  if (catalogue == nullptr) return FALSE;
  for (int market : kAlertMarkets) {
    CAlertDefRecord* records = nullptr;
    int count = 0;
    if (!catalogue->GetBaseAttrs(market, kAlertDefKind, &records, &count, 1) || records == nullptr) continue;
    BOOL found = FALSE;
    for (int i = 0; i < count && !found; ++i) {
      const CAlertDefRecord& r = records[i];
      if (id != CString(std::string(r.szID, strnlen(r.szID, sizeof r.szID)).c_str())) continue;
      if (pClass != nullptr) *pClass = r.nDisplayClass;
      if (pName != nullptr) *pName = CString(std::string(r.szName, strnlen(r.szName, sizeof r.szName)).c_str());
      found = TRUE;
    }
    delete[] records;
    if (found) return TRUE;
  }
  return FALSE;
}

// The symbol's quote as the quote library holds it now; FALSE for a symbol it does not know.
BOOL QuoteOf(const CString& symbol, QuoteSnapshot* pQuote) {
  if (symbol.IsEmpty() || symbol.GetLength() > HALP_QUOTE_SYMBOL_SIZE) return FALSE;
  // A request of one entry: the symbol (blank padded), the header, the room for the snapshot.
  const int room = static_cast<int>(sizeof(QuoteSnapshot));
  std::vector<BYTE> buf(HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr) + sizeof(QuoteSnapshot), 0);
  std::memset(buf.data(), ' ', HALP_QUOTE_SYMBOL_SIZE);
  std::memcpy(buf.data(), symbol.GetString(), static_cast<size_t>(symbol.GetLength()));
  HalpQuoteAttr head{};
  head.nDataLength = room;
  std::memcpy(buf.data() + HALP_QUOTE_SYMBOL_SIZE, &head, sizeof head);
  if (!HalpGetQuote(buf.data(), static_cast<int>(buf.size()), 1, "")) return FALSE;
  std::memcpy(pQuote, buf.data() + HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr), sizeof *pQuote);
  return TRUE;
}

int ValueOrZero(int32_t v) { return v == QUOTE_NOVALUE ? 0 : v; }

// A price of the alert service in the symbol's quote-field integers; 0 for none.
int ScaledPrice(double v, int decimals) {
  if (v == kNoAlertNumber || !std::isfinite(v) || decimals < 0 || decimals > 8) return 0;
  const double scaled = std::round(v * std::pow(10.0, decimals));
  return scaled > 0 && scaled < 2147483647.0 ? static_cast<int>(scaled) : 0;
}

// The prices the record lacks from the symbol's quote now, and the price's text.
void FillFromQuote(CSignalRecord* r) {
  QuoteSnapshot quote;
  if (QuoteOf(r->symbol, &quote)) {
    if (r->priceValue == 0) r->priceValue = ValueOrZero(quote.last);
    if (r->reference == 0) r->reference = ValueOrZero(quote.reference);
    if (r->limitUp == 0) r->limitUp = ValueOrZero(quote.upperLimit);
    if (r->limitDown == 0) r->limitDown = ValueOrZero(quote.lowerLimit);
  }
  if (r->priceValue != 0) {
    const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(r->symbol));
    CStockAttr::FormatScaled(r->price, r->priceValue, sym ? sym->decimalPt : 0, false);
  }
}

}  // namespace

// ---- The data manager ----------------------------------------------------------------------------

CSignalUIDataManager::CSignalUIDataManager(CSignalCallBackDataAdapter* adapter) : m_pAdapter(adapter) {}

CSignalUIDataManager::~CSignalUIDataManager() { OnDestroy(); }

void CSignalUIDataManager::SetNotifyWindow(HWND hWnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_hNotify = hWnd;
}

BOOL CSignalUIDataManager::SetModeData(CSignalModeData* settings) {
  std::vector<CString> ids = IdsOf(settings);
  // Each alert's definition gives its direction; the enabled condition of its market the values
  // of its message's placeholders.
  m_names.clear();
  for (const CString& id : ids) {
    int direction = -1;
    // The alert's name: the quote data's (as the quote pane's message column reads it), else
    // the alert catalogue's, else the id itself.
    CString name, defName;
    FindAlertDef(id, &direction, &defName);
    if (CStaticKey().GetFieldString(id, SF_NAME, name) == QUOTE_NOVALUE || name == "--") name.Empty();
    if (name.IsEmpty()) name = defName;
    m_names[id] = name.IsEmpty() ? id : name;
    const int market = MarketOfAlert(id) == 9 ? 8 : MarketOfAlert(id);
    std::vector<CString> params;
    if (settings != nullptr)
      for (const CAlertCondition& c : settings->GetConditions()) {
        if (c.Enabled != 1 || c.Market != market) continue;
        for (int p : c.Params) {
          CString text;
          text.Format("%d", p);
          params.push_back(text);
        }
        break;
      }
    m_list.SetAlert(id, direction, std::move(params));
  }
  if (ids == m_ids) return FALSE;
  const BOOL active = m_bActive;
  if (active) Activate(FALSE);
  m_ids = std::move(ids);
  m_list.Clear();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wanted = std::set<CString>(m_ids.begin(), m_ids.end());
    m_arrived.clear();
  }
  if (active) Activate(TRUE);
  return TRUE;
}

void CSignalUIDataManager::Activate(BOOL bOn) {
  bOn = bOn ? TRUE : FALSE;
  if (bOn == m_bActive) return;
  m_bActive = bOn;
  if (bOn) {
    if (m_pAdapter != nullptr) {
      if (!m_bListening) m_pAdapter->AddListener(this);
      m_bListening = TRUE;
      if (!m_ids.empty()) m_pAdapter->Subscribe(m_ids, m_ids.front());
    }
    // The service exists from the login on; the day's alerts of the groups load from it.
    if (IKelvoSymbolAlertData* alerts = GetIKelvoSymbolAlertData(); alerts != nullptr && !m_ids.empty()) {
      alerts->AddListener(this);
      m_pAlerts = alerts;
      m_nHistory = alerts->RequestHistory(this);
    }
    return;
  }
  if (m_pAdapter != nullptr) {
    if (!m_ids.empty()) m_pAdapter->Unsubscribe(m_ids);
    // After it returns the adapter calls this manager no more.
    if (m_bListening) m_pAdapter->RemoveListener(this);
    m_bListening = FALSE;
  }
  // A service that ended (Finit) calls nobody any more.
  if (m_pAlerts != nullptr && m_pAlerts == GetIKelvoSymbolAlertData()) {
    m_pAlerts->CancelHistory(m_nHistory);
    m_pAlerts->RemoveListener(this);
  }
  m_pAlerts = nullptr;
  m_nHistory = 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_arrived.clear();
  m_arrivedAlerts.clear();
}

void CSignalUIDataManager::OnDestroy() {
  Activate(FALSE);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_hNotify = nullptr;
  m_arrived.clear();
  m_arrivedAlerts.clear();
}

void CSignalUIDataManager::PostLocked(UINT nMsg) {
  if (m_hNotify != nullptr) ::PostMessageA(m_hNotify, nMsg, 0, 0);
}

void CSignalUIDataManager::OnSignalCallBack(const CString& alertID, int, std::shared_ptr<CSignalItemList> items) {
  if (!items) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_wanted.count(alertID) == 0) return;
  // One message for a burst: the pane takes everything waiting when it comes.
  const bool wasEmpty = m_arrived.empty() && m_arrivedAlerts.empty();
  for (const std::shared_ptr<CSignalItem>& item : *items)
    if (item && !item->symbol.IsEmpty()) m_arrived.push_back(item);
  // Only the newest can be kept anyway: a flood waits no deeper than the list is long.
  if (m_arrived.size() > static_cast<size_t>(kKeptSignals))
    m_arrived.erase(m_arrived.begin(), m_arrived.end() - kKeptSignals);
  if (wasEmpty && !m_arrived.empty()) PostLocked(kMsgSignalsArrived);
}

void CSignalUIDataManager::DoSunrise() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_arrived.clear();
  m_arrivedAlerts.clear();
  PostLocked(kMsgSignalsReset);
}

void CSignalUIDataManager::OnAlertItem(const AlertItemPtr& item) {
  if (!item || item->symbol.IsEmpty()) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_wanted.count(item->sensorId) == 0) return;
  const bool wasEmpty = m_arrived.empty() && m_arrivedAlerts.empty();
  m_arrivedAlerts.push_back(item);
  if (m_arrivedAlerts.size() > static_cast<size_t>(kKeptSignals)) m_arrivedAlerts.erase(m_arrivedAlerts.begin());
  if (wasEmpty) PostLocked(kMsgSignalsArrived);
}

void CSignalUIDataManager::OnReset() {
  // The service's alerts are gone (a new day, a refresh, a logout); a refresh gives them again.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_arrived.clear();
  m_arrivedAlerts.clear();
  PostLocked(kMsgSignalsReset);
}

void CSignalUIDataManager::OnHistory(int id, const std::vector<AlertItemPtr>& items) {
  if (id == 0 || id != m_nHistory) return;
  m_nHistory = 0;
  std::set<CString> wanted;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    wanted = m_wanted;
  }
  // Newest last: each goes to the head in turn.
  int added = 0;
  for (const AlertItemPtr& item : items)
    if (item && !item->symbol.IsEmpty() && wanted.count(item->sensorId) != 0) {
      AddRecord(RecordOfAlert(*item));
      ++added;
    }
  m_list.KeepNewest(kKeptSignals);
  if (added > 0 && m_hNotify != nullptr) ::PostMessageA(m_hNotify, kMsgSignalsArrived, 0, 0);
}

void CSignalUIDataManager::AddRecord(CSignalRecordPtr record) {
  if (record && !m_list.HasRecordId(record->recordId)) m_list.AddSignal(std::move(record));
}

CString CSignalUIDataManager::AlertName(const CString& id) const {
  auto it = m_names.find(id);
  return it != m_names.end() ? it->second : id;
}

CSignalRecordPtr CSignalUIDataManager::RecordOfItem(const CSignalItem& item) const {
  auto r = std::make_shared<CSignalRecord>();
  if (item.time >= 0 && item.time < 24 * 3600)
    r->time.Format("%02d:%02d:%02d", item.time / 3600, item.time / 60 % 60, item.time % 60);
  r->symbol = item.symbol;
  r->alertId = item.alertID;
  FillFromQuote(r.get());
  r->message = AlertName(item.alertID);
  return r;
}

CSignalRecordPtr CSignalUIDataManager::RecordOfAlert(const KelvoSymbolAlertCenterDataItem& item) const {
  auto r = std::make_shared<CSignalRecord>();
  const int hhmmss = item.triggerTime > 0 ? item.triggerTime : item.time;
  if (hhmmss >= 0 && hhmmss < 240000 && hhmmss % 100 < 60 && hhmmss / 100 % 100 < 60)
    r->time.Format("%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  r->symbol = item.symbol;
  r->alertId = item.sensorId;
  r->recordId = item.recordId;
  const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(item.symbol));
  const int decimals = sym ? sym->decimalPt : 0;
  r->priceValue = ScaledPrice(item.price, decimals);
  r->reference = ScaledPrice(item.previousClose, decimals);
  r->limitUp = ScaledPrice(item.upperLimit, decimals);
  r->limitDown = ScaledPrice(item.lowerLimit, decimals);
  FillFromQuote(r.get());
  r->message = AlertSaying(item.sensorName.IsEmpty() ? AlertName(item.sensorId) : item.sensorName, item.message);
  return r;
}

int CSignalUIDataManager::TakeArrived() {
  std::vector<std::shared_ptr<CSignalItem>> arrived;
  std::vector<AlertItemPtr> alerts;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    arrived.swap(m_arrived);
    alerts.swap(m_arrivedAlerts);
  }
  for (const std::shared_ptr<CSignalItem>& item : arrived) AddRecord(RecordOfItem(*item));
  for (const AlertItemPtr& item : alerts) AddRecord(RecordOfAlert(*item));
  m_list.KeepNewest(kKeptSignals);
  return static_cast<int>(arrived.size() + alerts.size());
}

void CSignalUIDataManager::Clear() { m_list.Clear(); }

std::vector<CSignalRecordPtr> CSignalUIDataManager::GetSignals() const { return m_list.GetSignals(); }

int CSignalUIDataManager::GetCount() const { return m_list.GetCount(); }

CSignalRecordPtr CSignalUIDataManager::GetNextTickerSignal() { return m_list.GetNextTickerSignal(); }

void CSignalUIDataManager::ExpandMessage(const CSignalRecord& record, CString* pMessage) {
  m_list.ExpandMessage(record, pMessage);
}

int CSignalUIDataManager::GetAlertDirection(const CString& strAlertId) { return m_list.GetAlertDirection(strAlertId); }

// ---- The list ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSignalListWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

BOOL CSignalListWnd::Create(CWnd* pParent, UINT nID) {
  if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParent, nID)) return FALSE;
  Relayout();
  return TRUE;
}

void CSignalListWnd::Relayout() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  const int h = m_pFonts[0] != nullptr ? m_pFonts[0]->DoCalcTextSize(&dc, ACP("國")).cy : dc.GetTextExtent(ACP("國")).cy;
  m_nRowHeight = std::max(h, 10) + 4;
  Invalidate(FALSE);
}

BOOL CSignalListWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSignalListWnd::OnContextMenu(CWnd*, CPoint point) {
  // The rows' menu is the pane's.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

void CSignalListWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  auto color = [scheme](int id) { return scheme != nullptr ? scheme->GetColor(id) : (id == 20 ? RGB(0, 0, 0) : RGB(255, 255, 255)); };
  dc.FillSolidRect(&rc, color(20));
  auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
  if (m_pData == nullptr) return;
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc.GetTextColor();
  CFont* fonts[2] = {m_pFonts[0] ? m_pFonts[0]->GetFont() : nullptr, m_pFonts[1] ? m_pFonts[1]->GetFont() : nullptr};
  CFont* oldFont = fonts[0] ? dc.SelectObject(fonts[0]) : nullptr;
  // The rows that fit, with the texts they show.
  struct Row {
    CSignalRecordPtr r;
    CString change, message;
    COLORREF price = 0, name = 0, text = 0;
  };
  std::vector<Row> rows;
  for (const CSignalRecordPtr& r : m_pData->GetSignals()) {
    if (!r || static_cast<int>(rows.size()) * m_nRowHeight >= rc.Height()) break;
    if (r->name.IsEmpty() && !r->symbol.IsEmpty()) r->name = GetSymbolTitleText(r->symbol, CString(), FALSE, FALSE);
    Row row;
    row.r = r;
    const int direction = r->priceValue == 0 || r->reference == 0 ? 0 : r->priceValue > r->reference ? 1 : r->priceValue < r->reference ? -1 : 0;
    row.price = color(direction > 0 ? 28 : direction < 0 ? 29 : 27);
    row.change = r->change;
    if (row.change.IsEmpty() && r->priceValue != 0 && r->reference != 0) {
      const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(r->symbol));
      CStockAttr::FormatScaled(row.change, static_cast<long long>(r->priceValue) - r->reference, sym ? sym->decimalPt : 0, true);
    }
    row.message = r->message;
    m_pData->ExpandMessage(*r, &row.message);
    row.name = scheme != nullptr ? GetSymbolColor(r->symbol, scheme) : color(21);
    row.text = pane != nullptr && scheme != nullptr ? pane->GetAlertColor(r->alertId) : color(21);
    rows.push_back(std::move(row));
  }
  // The columns: time, name, price and change as wide as their widest text, the message the rest.
  constexpr int kPad = 12;
  int widths[4] = {};
  for (const Row& row : rows) {
    const CString* texts[4] = {&row.r->time, &row.r->name, &row.r->price, &row.change};
    for (int c = 0; c < 4; ++c) {
      if (CFont* f = fonts[c == 1 ? 0 : 1]) dc.SelectObject(f);
      widths[c] = std::max(widths[c], static_cast<int>(dc.GetTextExtent(*texts[c]).cx));
    }
  }
  int y = rc.top;
  for (const Row& row : rows) {
    const struct {
      const CString* text;
      COLORREF color;
      int font;
      UINT align;
    } cells[5] = {{&row.r->time, color(21), 1, DT_LEFT},
                  {&row.r->name, row.name, 0, DT_LEFT},
                  {&row.r->price, row.price, 1, DT_RIGHT},
                  {&row.change, row.price, 1, DT_RIGHT},
                  {&row.message, row.text, 0, DT_LEFT}};
    int x = rc.left + 4;
    for (int c = 0; c < 5; ++c) {
      CRect cell(x, y, c < 4 ? x + widths[c] : rc.right, y + m_nRowHeight);
      if (c < 4) x = cell.right + (widths[c] > 0 ? kPad : 0);
      if (CFont* f = fonts[cells[c].font]) dc.SelectObject(f);
      dc.SetTextColor(cells[c].color);
      dc.DrawText(*cells[c].text, &cell, DT_SINGLELINE | DT_VCENTER | cells[c].align | DT_END_ELLIPSIS);
    }
    y += m_nRowHeight;
  }
  if (oldFont) dc.SelectObject(oldFont);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
}

// ---- The pane ------------------------------------------------------------------------------------

void RegisterSignalPaneMode() {
  SetPaneWndClass(kSignalMode, RUNTIME_CLASS(CSignalPaneWnd));
  SetModeDataClass(kSignalMode, RUNTIME_CLASS(CSignalModeData));
}

IMPLEMENT_DYNCREATE(CSignalPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CSignalPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgSignalsArrived, OnSignalsArrived)
  ON_MESSAGE(kMsgSignalsReset, OnSignalsReset)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_MESSAGE(kMsgListNotify, OnListNotify)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorsChanged)
  ON_COMMAND_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnSpeed)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnUpdateSpeed)
  ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontSize)
  ON_COMMAND(kCmdSettings, OnSettingsSheet)
END_MESSAGE_MAP()

CSignalPaneWnd::CSignalPaneWnd() = default;

CSignalPaneWnd::~CSignalPaneWnd() = default;

CSignalModeData* CSignalPaneWnd::GetSettings() { return dynamic_cast<CSignalModeData*>(GetModeData(kSignalMode)); }

int CSignalPaneWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CPaneWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_listWnd.Create(this, CSignalListWnd::kId)) return -1;
  m_listWnd.SetSource(&m_data);
  if (!m_ticker.Create(this, kTickerId)) return -1;
  m_ticker.SetDataManager(&m_data);
  m_ticker.SetMenuHandler([this](CWnd* parent, int x, int y) { ShowMarqueeMenu(parent, x, y); });
  m_ticker.SetSymbolMenuHandler([this](CWnd* parent, int x, int y, const CString& symbol) { ShowSymbolMenu(parent, x, y, symbol); });
  m_ticker.SetSymbolHandler([this](const CString& symbol, BOOL bDouble) {
    // To the page's panes linked with this one, as a single or a double click.
    const CString s = symbol;
    SyncSymbolToPage(&s, FALSE, TRUE, CString(), bDouble ? 1 : 0);
  });
  m_ticker.Pause(1);
  m_data.SetNotifyWindow(m_hWnd);
  return 0;
}

void CSignalPaneWnd::OnInitialUpdate() {
  CPaneWnd::OnInitialUpdate();
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr) return;
  ResolveFonts();
  if (m_data.SetModeData(settings)) m_ticker.ResetAndRedraw();
  m_data.Activate(TRUE);
  m_ticker.UpdateSpeed();
  RelayoutClient();
  ShowDisplay();
}

void CSignalPaneWnd::ResolveFonts() {
  CSignalModeData* settings = GetSettings();
  CFontRef* fonts[2] = {settings != nullptr ? settings->GetFont(0) : nullptr, settings != nullptr ? settings->GetFont(1) : nullptr};
  std::unique_ptr<CFontRef> own[2];
  for (int i = 0; i < 2; ++i) {
    if (fonts[i] != nullptr) continue;
    // Without the font manager's font the pane makes its own of the settings' face and size.
    CString face = settings != nullptr ? (i == 0 ? settings->GetTextFontFace() : settings->GetDigitFontFace()) : CString();
    if (face.IsEmpty()) face = kDefaultFace;
    const int size = settings != nullptr && settings->GetFontSize() > 0 ? settings->GetFontSize() : kDefaultFontSize;
    own[i].reset(CFontMgr2::CreateFontRef(face, size, FALSE));
    fonts[i] = own[i].get();
  }
  m_ticker.SetFonts(fonts[0], fonts[1]);
  m_listWnd.SetFonts(fonts[0], fonts[1]);
  // The old fonts go only now that the windows hold the new ones.
  for (int i = 0; i < 2; ++i) m_ownFonts[i] = std::move(own[i]);
}

void CSignalPaneWnd::Layout(int cx, int cy) {
  if (m_ticker.m_hWnd) m_ticker.MoveWindow(0, 0, cx, cy);
  if (m_listWnd.m_hWnd) m_listWnd.MoveWindow(0, 0, cx, cy);
}

void CSignalPaneWnd::RelayoutClient() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
}

void CSignalPaneWnd::ShowDisplay() {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr || !m_ticker.m_hWnd || !m_listWnd.m_hWnd) return;
  if (settings->m_nType == 2) {
    if (m_ticker.IsRunning() == 0) m_ticker.SetRunning(1);
    m_ticker.Pause(0);
    m_listWnd.ShowWindow(SW_HIDE);
    m_ticker.ShowWindow(SW_SHOW);
    m_ticker.Invalidate(FALSE);
  } else {
    m_ticker.ShowWindow(SW_HIDE);
    m_ticker.Pause(1);
    m_listWnd.ShowWindow(SW_SHOW);
    m_listWnd.Invalidate(FALSE);
  }
}

void CSignalPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  // A hidden pane listens to nothing; shown again it hears its groups again.
  if (GetSettings() != nullptr && IsReady()) m_data.Activate(shown);
  RepaintAll();
}

void CSignalPaneWnd::Paint(CDC* pDC, int scale) {
  CSignalModeData* settings = GetSettings();
  if (pDC == nullptr || settings == nullptr) return;
  if (settings->m_nType == 2) m_ticker.Render(pDC);
  (void)scale;
}

void CSignalPaneWnd::OnDestroy() {
  // No more calls from the adapter before the windows go.
  m_data.OnDestroy();
  if (m_ticker.GetSafeHwnd()) m_ticker.DestroyWindow();
  if (m_listWnd.GetSafeHwnd()) m_listWnd.DestroyWindow();
  CPaneWnd::OnDestroy();
}

void CSignalPaneWnd::OnSize(UINT nType, int cx, int cy) {
  CPaneWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) Layout(cx, cy);
}

BOOL CSignalPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSignalPaneWnd::RepaintAll() {
  if (m_hWnd) Invalidate(FALSE);
  if (m_listWnd.m_hWnd) m_listWnd.Invalidate(FALSE);
  if (m_ticker.m_hWnd) m_ticker.Invalidate(FALSE);
}

void CSignalPaneWnd::RestartDisplays() {
  m_ticker.ResetAndRedraw();
  RepaintAll();
}

LRESULT CSignalPaneWnd::OnSignalsArrived(WPARAM, LPARAM) {
  // The day's alerts may have come in already: repaint either way.
  m_data.TakeArrived();
  RepaintAll();
  return 0;
}

LRESULT CSignalPaneWnd::OnSignalsReset(WPARAM, LPARAM) {
  m_data.Clear();
  RestartDisplays();
  return 0;
}

LRESULT CSignalPaneWnd::OnRefresh(WPARAM, LPARAM) {
  if (IsReady() && GetSettings() != nullptr) RestartDisplays();
  return 0;
}

LRESULT CSignalPaneWnd::OnListNotify(WPARAM wParam, LPARAM lParam) {
  if (!IsReady() || GetSettings() == nullptr || wParam != kListNotifyKind || lParam == 0) return 0;
  int code = 0;
  std::memcpy(&code, reinterpret_cast<const char*>(lParam) + kListNotifyCodeOffset, sizeof code);
  if (code != kAlertGroupsChanged) return 0;
  // The alert groups' definitions may have changed: read them again.
  m_data.SetModeData(GetSettings());
  RestartDisplays();
  return 0;
}

LRESULT CSignalPaneWnd::OnColorsChanged(WPARAM, LPARAM) {
  if (IsReady()) RepaintAll();
  return 0;
}

void CSignalPaneWnd::MarkModified() {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(2, TRUE, FALSE);
}

COLORREF CSignalPaneWnd::GetAlertColor(const CString& strAlertId) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme == nullptr) return 0;
  const int direction = m_data.GetAlertDirection(strAlertId);
  return scheme->GetColor(direction == 0 ? 28 : direction == 1 ? 29 : 27);
}

void CSignalPaneWnd::ShowMarqueeMenu(CWnd*, int x, int y) {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr) return;
  CActivePaneScope scope(this);
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) {
    menu.DestroyMenu();
    return;
  }
  AppendUserSettingsMenuItem(popup);
  TrimContextMenu(popup);
  const BOOL ticker = settings->m_nType == 2;
  for (UINT id = kCmdSpeedFirst; id <= kCmdSpeedLast; ++id) {
    popup->EnableMenuItem(id, MF_BYCOMMAND | (ticker ? MF_ENABLED : MF_GRAYED));
    popup->CheckMenuItem(id, MF_BYCOMMAND | (ticker && settings->m_nSpeed == static_cast<int>(id - 9165) ? MF_CHECKED : MF_UNCHECKED));
  }
  const int hold = m_ticker.SetBusy(1);
  const UINT id = static_cast<UINT>(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, this));
  m_ticker.SetBusy(hold);
  menu.DestroyMenu();
  if (id != 0) SendMessage(WM_COMMAND, id, 0);
}

void CSignalPaneWnd::ShowSymbolMenu(CWnd*, int x, int y, const CString& strSymbol) {
  m_strMenuSymbol = strSymbol;
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  HMENU handle = source != nullptr && !strSymbol.IsEmpty() ? source->CreateSymbolMenu(nullptr, strSymbol) : nullptr;
  if (handle == nullptr) return;
  CMenu menu;
  menu.Attach(handle);
  NotifySelectedSymbol(strSymbol, CString(), CString());
  UINT id = 0;
  {
    CActivePaneScope scope(this);
    const int hold = m_ticker.SetBusy(1);
    id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, this));
    m_ticker.SetBusy(hold);
  }
  menu.DestroyMenu();
  // The symbol menu's commands are the main frame's (they may close or replace this pane).
  if (id != 0)
    if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
}

void CSignalPaneWnd::OnContextMenu(CWnd*, CPoint point) { ShowMarqueeMenu(this, point.x, point.y); }

void CSignalPaneWnd::OnSpeed(UINT nID) {
  CSignalModeData* settings = GetSettings();
  const int speed = static_cast<int>(nID - 9165);
  if (settings == nullptr || settings->m_nSpeed == speed) return;
  settings->m_nSpeed = speed;
  m_ticker.UpdateSpeed();
  MarkModified();
}

void CSignalPaneWnd::OnUpdateSpeed(CCmdUI* pCmdUI) {
  CSignalModeData* settings = GetSettings();
  const BOOL ticker = settings != nullptr && settings->m_nType != 1;
  pCmdUI->Enable(ticker);
  pCmdUI->SetCheck(ticker && settings->m_nSpeed == static_cast<int>(pCmdUI->m_nID - 9165) ? 1 : 0);
}

void CSignalPaneWnd::OnFontSize(UINT nID) {
  CSignalModeData* settings = GetSettings();
  if (!IsReady() || settings == nullptr) return;
  const BOOL changed = nID == kCmdFontLarger    ? settings->IncreaseFontSize()
                       : nID == kCmdFontSmaller ? settings->DecreaseFontSize()
                                                : settings->ResetFontSize();
  if (!changed) return;
  ResolveFonts();
  m_listWnd.Relayout();
  m_ticker.Remeasure();
  RepaintAll();
  MarkModified();
}

void CSignalPaneWnd::OnSettingsSheet() {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view != nullptr && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CSignalModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(settings);
  const int hold = m_ticker.SetBusy(1);
  const INT_PTR answer = sheet.DoModal();
  m_ticker.SetBusy(hold);
  if (answer == IDOK) ApplySettings(&sheet.m_data);
}

BOOL CSignalPaneWnd::ApplySettings(const CSignalModeData* pNew) {
  CSignalModeData* settings = GetSettings();
  if (settings == nullptr || pNew == nullptr) return FALSE;
  const int oldSize = settings->GetFontSize();
  const CString oldText = settings->GetTextFontFace(), oldDigit = settings->GetDigitFontFace();
  settings->CopyFrom(pNew);
  // New groups start the list and the strip again; the same groups keep them.
  if (m_data.SetModeData(settings)) m_ticker.ResetAndRedraw();
  if (settings->GetFontSize() != oldSize || settings->GetTextFontFace() != oldText || settings->GetDigitFontFace() != oldDigit) {
    ResolveFonts();
    m_listWnd.Relayout();
  }
  m_ticker.Remeasure();
  m_ticker.UpdateSpeed();
  RelayoutClient();
  ShowDisplay();
  RepaintAll();
  MarkModified();
  return TRUE;
}
