#include "miratholm/panes/signals/CAlertGrid.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "miratholm/common/controls/CGridWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/marquee/SpreadRules.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/vur/TriggerSources.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/signals/CSourceCheckListDlg.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kEdgeSlack = 3;       // how near a column's edge the mouse takes hold of it
constexpr int kMinColumnWidth = 8;


constexpr int kPaneScrollWidth = 16;
// The quote library's notice of new tick-size rules; the stock manager's list notice and its
// record (the list type, then the text to the record's end), list type 18 the alert server's.
constexpr int kDataNotifyTickRules = 15;
constexpr int kListNotifyKind = 3, kListNoticeAlerts = 18;
constexpr size_t kListNoticeTypeOffset = 72, kListNoticeTextOffset = 76, kListNoticeSize = 512;
constexpr UINT kIdsSourceCaption = 63863, kIdsNoSource = 64125;
constexpr UINT kIdsTitle = 63855;
constexpr UINT kIdsTabAll = 47858, kIdsTabSide1 = 64129, kIdsTabSide2 = 64130, kIdsBySymbol = 64133, kIdsAllAlerts = 64134;
constexpr int kTabTextHeight = 17;  // of the text font when no DC measures it
constexpr int kRepaintMs = 300;
constexpr char kDefaultFace[] = "Arial";
constexpr int kDefaultSize = 14;

AlertCellFacts FactsOf(const CString& symbol) {
  AlertCellFacts f;
  const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(symbol));
  if (!sym) return f;
  f.decimals = sym->decimalPt;
  f.symbolType = sym->symbolType;
  f.ruleId = sym->spreadRule;
  f.priceMode = sym->subType;
  f.volumeUnit = std::max(1, static_cast<int>(sym->lotSize));
  f.name = sym->name.c_str();
  return f;
}

// The exchange of a symbol: its name and its place in the quote service's exchange table (the
// exchange id when the table lacks it; 0 for an unknown symbol). Read only for the exchange
// column, so that the other cells never copy the table.
void ExchangeOf(const CString& symbol, AlertCellFacts* f) {
  const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(symbol));
  if (!sym) return;
  f->exchangeIndex = sym->exchId;
  HalpExchInfo* list = nullptr;
  int count = 0;
  if (!HalpGetExch(&list, &count, 0) || list == nullptr) return;
  for (int i = 0; i < count; ++i)
    if (list[i].nExchID == sym->exchId) {
      f->exchange = list[i].szName;
      f->exchangeIndex = i;
      break;
    }
  delete[] list;
}

CString BuiltInCaption(int code) {
  struct Caption {
    int code;
    const char* text;
  };
  static const Caption captions[] = {{0, "代碼"},      {1, "名稱"},   {2, "觸發時間"}, {3, "成交價"},   {4, "漲跌"},
                                     {5, "漲幅%"},     {6, "單量"},   {7, "總量"},     {8, "買價"},     {9, "賣價"},
                                     {11, "交易所"},   {-1, "警示"},  {-2, "次數"},    {-3, "買賣"},    {-4, "K量"},
                                     {-5, "比率"},     {-6, "比率差"}, {-7, "訊息"},   {-8, "觸發來源"}, {-9, "時間"}};
  for (const Caption& c : captions)
    if (c.code == code) return ACP(c.text);
  return CString();
}

// A column's caption: string 42002 + n for a field number n (the name column by the settings'
// name kind: 1, 12, 13, 14 or 15), 63856 to 63864 for -1 to -9; a string the table leaves empty
// keeps the column's own short caption, so that no header cell is blank.
CString CaptionOf(int code, int nameField) {
  UINT id = 0;
  if (code == 1) {
    static const int kNameCaption[] = {1, 12, 13, 14, 15};
    id = 42002 + static_cast<UINT>(nameField >= 0 && nameField <= 4 ? kNameCaption[nameField] : 1);
  } else if (code >= 0) {
    id = 42002 + static_cast<UINT>(code);
  } else if (code >= -9) {
    id = 63855 + static_cast<UINT>(-code);
  }
  CString text;
  if (id != 0) text.LoadString(id);
  return text.IsEmpty() ? BuiltInCaption(code) : text;
}

// The symbol code and the name fields: links to the symbol.
bool IsLinkField(int f) { return f == kAlertFieldSymbol || f == kAlertFieldName || (f >= 155 && f <= 157) || f == 164; }
// The name cells, which carry the symbol's alert mark.
bool IsMarkLinkField(int f) { return f == kAlertFieldName || (f >= 155 && f <= 157) || f == 164; }

bool IsTextField(int f) {
  return f == kAlertFieldSymbol || f == kAlertFieldName || f == kAlertFieldExchange || (f >= 155 && f <= 157) ||
         f == 164 || f == -1 || f == -3 || f == -7 || f == -8;
}

// The symbol code reads in the digit font, though it stands at the cell's left like the texts.
bool UsesTextFont(int f) { return f != kAlertFieldSymbol && IsTextField(f); }

}  // namespace

ITSPaneContent* CreateAlertGridContent() { return new CAlertGrid; }

BEGIN_MESSAGE_MAP(CAlertGrid, CGridWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgResetAll, OnResetAll)
  ON_MESSAGE(kMsgRowsChanged, OnRowsChanged)
  ON_MESSAGE(kMsgViewReset, OnViewReset)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CAlertGrid::CAlertGrid() : m_rows(FactsOf) {}

CAlertGrid::~CAlertGrid() {
  if (m_bListening)
    if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) {
      data->CancelHistory(m_nHistory);
      data->RemoveListener(this);
    }
  delete m_pToolTip;
}

BOOL CAlertGrid::Create(CWnd* pPane, const RECT* rect, const RECT* titleRect, int) {
  if (pPane == nullptr) return FALSE;
  m_pPane = pPane;
  const CRect rc = rect != nullptr ? CRect(*rect) : CRect(0, 0, 0, 0);
  if (titleRect != nullptr) m_title = *titleRect;
  if (!CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS, nullptr), nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS,
                    rc, pPane, kGridId))
    return FALSE;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_PUSHLIKE | BS_AUTOCHECKBOX;
  CString allCaption, bySymbolCaption;
  allCaption.LoadString(kIdsAllAlerts);
  bySymbolCaption.LoadString(kIdsBySymbol);
  if (!m_btnAll.Create(allCaption, button, CRect(0, 0, 0, 0), pPane, kAllButtonId) ||
      !m_btnBySymbol.Create(bySymbolCaption, button, CRect(0, 0, 0, 0), pPane, kBySymbolButtonId) ||
      !m_searchBar.Create(pPane, kSearchBarId))
    return FALSE;
  ApplyButtonColors();
  m_searchBar.SetListener(this);
  m_note = std::make_unique<CAlertNoteDlg>(pPane);
  if (!m_note->Create(CAlertNoteDlg::IDD, pPane)) return FALSE;
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pPane, kTabsId)) return FALSE;
  // All alerts, side 1 only, side 2 only.
  const UINT captions[] = {kIdsTabAll, kIdsTabSide1, kIdsTabSide2};
  for (int i = 0; i < 3; ++i) {
    CString caption;
    caption.LoadString(captions[i]);
    m_tabs.InsertTab(i, caption);
  }
  m_tabs.SetCurSel(m_rows.GetTab());
  m_tabs.SetTabBitmap(2);
  m_tabs.SetShowRotationBtn(FALSE);
  OnColorSchemeChanged();
  SetTimer(kTimerRepaint, kRepaintMs, nullptr);
  EnableToolTips(TRUE);
  return TRUE;
}

void CAlertGrid::Close() {
  DropMarks();
  if (m_bListening)
    if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) {
      data->CancelHistory(m_nHistory);
      data->RemoveListener(this);
    }
  m_bListening = FALSE;
  m_searchBar.ClearListener();
  for (CWnd* w : {static_cast<CWnd*>(&m_btnAll), static_cast<CWnd*>(&m_btnBySymbol), static_cast<CWnd*>(&m_searchBar),
                  static_cast<CWnd*>(&m_tabs)})
    if (w->GetSafeHwnd()) w->DestroyWindow();
  if (m_note && m_note->GetSafeHwnd()) m_note->DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CAlertGrid::ApplySettings(CListID* list, VURModeData* settings) {
  if (settings == nullptr) return FALSE;
  // Fitting stays on unless the user has sized columns of his own.
  if (settings->GetAutoCol() == 0) {
    const CUIntArray* widths = settings->GetColumnWidths();
    bool sized = false;
    for (INT_PTR i = 0; i < widths->GetSize(); ++i) sized = sized || widths->GetAt(i) != 0;
    if (!sized) settings->SetAutoCol(1);
  }
  AlertWatchList watch;
  watch.filter = settings->GetFilterProd() != 0;
  if (watch.filter && list != nullptr) {
    // The watch list's symbols as the stock manager resolves the list now.
    CStockMgr* mgr = CStockMgr::Get();
    CStockList* stocks = nullptr;
    if (mgr == nullptr || !mgr->CreateStockListFor(list, &stocks, TRUE) || stocks == nullptr) return FALSE;
    watch.hasList = true;
    for (int i = 0; i < stocks->GetCount(); ++i) {
      CString s;
      stocks->GetSymbolID(i, s, FALSE);
      if (!s.IsEmpty()) watch.symbols.insert(s);
    }
    stocks->Release();
  }
  {
    std::lock_guard<std::mutex> lock(m_sourceMu);
    m_watch = std::move(watch);
  }
  m_pSettings = settings;
  // The columns follow the settings alone: the header stands also without the data service.
  ResolveFonts();
  BuildColumns(*settings->GetColumnWidths());
  MeasureFonts();
  FitAllColumns(FALSE);
  IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData();
  // The marks beside the names need the manager: without it the grid takes no alerts either.
  if (data == nullptr || GetIKelvoSymbolAlertMgr() == nullptr) return FALSE;
  // The tick-size rules as the quote service gives them now, read at their next use.
  GetSpreadRuleTable()->Reset();
  if (m_bListening) {
    data->CancelHistory(m_nHistory);
    data->RemoveListener(this);
  }
  {
    std::vector<int> chosen;
    settings->GetActiveTriggerSources(chosen);
    std::lock_guard<std::mutex> lock(m_sourceMu);
    m_sourceNames.clear();
    CMonitorSourceKinds* kinds = GetMonitorSourceKinds(0);
    for (int n : chosen) {
      CString name;
      kinds->GetName(name, n);
      m_sourceNames.push_back(name);
    }
    m_bSourcesKnown = true;
  }
  m_rows.Clear();
  {
    std::lock_guard<std::mutex> lock(m_freshMu);
    m_fresh.clear();
  }
  m_rows.SetListMode(settings->GetSortField() == 1 ? 1 : 0);
  m_rows.SetSort(settings->GetSortColumn(), settings->GetAscending());
  data->AddListener(this);
  m_bListening = TRUE;
  m_nHistory = data->RequestHistory(this);
  SetListMode(m_rows.GetListMode());
  m_pending = true;
  return TRUE;
}

void CAlertGrid::ResolveFonts() {
  for (int i = 0; i < 2; ++i) {
    CFontRef* f = m_pSettings != nullptr ? m_pSettings->GetFont(i) : nullptr;
    if (f == nullptr) {
      CString face = m_pSettings != nullptr ? (i == 0 ? m_pSettings->GetTextFontFace() : m_pSettings->GetDigitFontFace()) : CString();
      if (face.IsEmpty()) face = kDefaultFace;
      const int size = m_pSettings != nullptr && m_pSettings->GetFontSize() > 0 ? m_pSettings->GetFontSize() : kDefaultSize;
      m_ownFonts[i].reset(CFontMgr2::CreateFontRef(face, size, FALSE));
      f = m_ownFonts[i].get();
    }
    m_pFonts[i] = f;
  }
  // The buttons and the search take the text face one size step smaller.
  m_pSmallFont = m_pSettings != nullptr ? m_pSettings->GetSmallerFont(0) : nullptr;
  if (m_pSmallFont == nullptr || m_pSmallFont->GetFont() == nullptr) {
    CString face = m_pSettings != nullptr ? m_pSettings->GetTextFontFace() : CString();
    if (face.IsEmpty()) face = kDefaultFace;
    const int size = m_pSettings != nullptr && m_pSettings->GetFontSize() > 0 ? m_pSettings->GetFontSize() : kDefaultSize;
    m_ownSmallFont.reset(CFontMgr2::CreateFontRef(face, GetFontMgr()->StepFontSize(size, -1), FALSE));
    m_pSmallFont = m_ownSmallFont.get();
  }
  if (m_tabs.GetSafeHwnd() && m_pFonts[0] != nullptr) m_tabs.SetTabFont(m_pFonts[0]->GetFont(), TRUE);
  for (CWnd* w : {static_cast<CWnd*>(&m_btnAll), static_cast<CWnd*>(&m_btnBySymbol), static_cast<CWnd*>(&m_searchBar)})
    if (w->GetSafeHwnd() && m_pSmallFont != nullptr && m_pSmallFont->GetFont() != nullptr) w->SetFont(m_pSmallFont->GetFont());
  MeasureRows();
  MeasureFonts();
}

void CAlertGrid::MeasureRows() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  int h = 0;
  for (CFontRef* f : m_pFonts) h = std::max(h, static_cast<int>(f != nullptr ? f->DoCalcTextSize(&dc, ACP("國")).cy : dc.GetTextExtent(ACP("國")).cy));
  m_nRowHeight = std::max(h, 10) + 4;
  m_nHeaderHeight = m_bShowHeader ? m_nRowHeight + 2 : 0;
}

BOOL CAlertGrid::MeasureFonts() {
  m_nCharWidth = m_nDigitWidth = 0;
  std::fill(std::begin(m_captionWidths), std::end(m_captionWidths), 0);
  if (m_pPane == nullptr || !m_pPane->GetSafeHwnd() || m_pSettings == nullptr || m_pFonts[0] == nullptr ||
      m_pFonts[1] == nullptr)
    return FALSE;
  CClientDC dc(m_pPane);
  m_nCharWidth = static_cast<int>(m_pFonts[0]->DoCalcTextSize(&dc, ACP("國")).cx);
  m_nDigitWidth = static_cast<int>(m_pFonts[1]->DoCalcTextSize(&dc, "8").cx);
  // Numbers 0 to 15, then -1 to -9 (the name's caption under its number 1).
  for (int k = 0; k < kCaptionCount; ++k)
    m_captionWidths[k] = static_cast<int>(m_pFonts[0]->DoCalcTextSize(&dc, CaptionOf(k <= 15 ? k : 15 - k, 0)).cx);
  return TRUE;
}

std::vector<int> CAlertGrid::SettingsColumnCodes() const {
  std::vector<int> codes;
  if (m_pSettings == nullptr) return codes;
  // The pane's column model decides the columns; a grid on its own reads the same settings.
  if (ITSPaneColumns* columns = PaneColumns()) {
    const CStringArray* list = m_pSettings->GetAlertCheckField();
    const int n = columns->GetLeadColumnCount() + (list != nullptr ? static_cast<int>(list->GetSize()) : 0);
    for (int c = 0; c < n; ++c) {
      const int kind = columns->GetColumnKind(c);
      if (kind == INT_MIN) break;
      codes.push_back(kind);
    }
    return codes;
  }
  if (m_pSettings->GetShowSymbolIDField()) codes.push_back(0);
  if (m_pSettings->GetShowSymbolnNameField()) codes.push_back(1);
  if (const CStringArray* list = m_pSettings->GetAlertCheckField())
    for (INT_PTR i = 0; i < list->GetSize(); ++i) codes.push_back(std::atoi((*list)[i]));
  return codes;
}

ITSPaneColumns* CAlertGrid::PaneColumns() const { return dynamic_cast<ITSPaneColumns*>(m_pPane); }

int CAlertGrid::GridColumnOf(int setting) const {
  for (size_t i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].setting == setting) return static_cast<int>(i);
  return -1;
}

int CAlertGrid::CaptionIndexOf(const Column& c) const {
  if (c.code == 1) {
    static const int kNameCaption[] = {1, 12, 13, 14, 15};
    const int nameField = m_pSettings != nullptr ? m_pSettings->GetNameField() : 0;
    return kNameCaption[nameField >= 0 && nameField <= 4 ? nameField : 0];
  }
  if (c.code >= 0 && c.code <= 15) return c.code;
  if (c.code >= -9 && c.code <= -1) return 15 - c.code;
  return -1;
}

void CAlertGrid::BuildColumns(CUIntArray& columnWidths) {
  const int mode = m_pSettings != nullptr && m_pSettings->GetSortField() == 1 ? 1 : 0;
  if (m_btnAll.GetSafeHwnd()) m_btnAll.SetCheck(mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  if (m_btnBySymbol.GetSafeHwnd()) m_btnBySymbol.SetCheck(mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_columns.clear();
  m_dragColumn = -1;
  m_initWidths.clear();
  if (m_pSettings == nullptr) return;
  const int nameField = m_pSettings->GetNameField();
  const std::vector<int> codes = SettingsColumnCodes();
  // One width a settings column; a shorter array gains unset ones.
  if (columnWidths.GetSize() < static_cast<INT_PTR>(codes.size())) columnWidths.SetSize(static_cast<INT_PTR>(codes.size()));
  for (size_t i = 0; i < codes.size(); ++i) {
    const CString caption = CaptionOf(codes[i], nameField);
    const int field = PaneColumns() != nullptr ? PaneColumns()->GetColumnField(static_cast<int>(i))
                                               : AlertColumnField(codes[i], nameField);
    const INT_PTR at = static_cast<INT_PTR>(i);
    if (columnWidths.GetAt(at) == 0) columnWidths.SetAt(at, static_cast<UINT>(std::max(0, GetFieldWidth(field, caption))));
    // The mark of number 10 is the name cell's own square here.
    if (codes[i] == 10) continue;
    Column c;
    c.code = codes[i];
    c.field = field;
    c.title = caption;
    c.width = static_cast<int>(std::min<UINT>(columnWidths.GetAt(at), 0x7FFF));
    c.setting = static_cast<int>(i);
    m_columns.push_back(c);
    m_initWidths.push_back(c.width);
  }
  m_bShowHeader = m_pSettings->GetShowHeader() != 0;
  MeasureRows();
}

int CAlertGrid::CellText(const KelvoSymbolAlertCenterDataItem& r, int field, CString* text) const {
  const BOOL upDown = m_pSettings != nullptr ? m_pSettings->GetShowUpDownSymbol() : TRUE;
  int count = -1;
  if (field == -2)
    if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) count = data->GetAlertCount(&r.symbol, m_rows.GetTab());
  AlertCellFacts facts = FactsOf(r.symbol);
  if (field == kAlertFieldExchange) ExchangeOf(r.symbol, &facts);
  return AlertCellText(r, field, text, facts, upDown, count);
}

CFontRef* CAlertGrid::FontFor(int field) const { return m_pFonts[UsesTextFont(field) ? 0 : 1]; }

int CAlertGrid::GetLeadColumnCount() const {
  int n = 0;
  while (n < GetColumnCount() && (m_columns[static_cast<size_t>(n)].code == 0 || m_columns[static_cast<size_t>(n)].code == 1)) ++n;
  return n;
}

std::vector<int> CAlertGrid::ShownColumns() const {
  const int lead = GetLeadColumnCount(), n = GetColumnCount();
  std::vector<int> out;
  for (int c = 0; c < lead; ++c) out.push_back(c);
  for (int c = std::clamp(m_nFirstCol, lead, std::max(lead, n)); c < n; ++c) out.push_back(c);
  return out;
}

BOOL CAlertGrid::ColumnsWiderThan(int width) const {
  if (width <= 0) {
    if (!m_hWnd) return FALSE;
    CRect rc;
    GetClientRect(&rc);
    width = rc.Width();
  }
  int sum = 0;
  for (const Column& c : m_columns) sum += c.width;
  return sum > width;
}

BOOL CAlertGrid::CanScrollColumns(int dir) const {
  const int lead = GetLeadColumnCount(), n = GetColumnCount();
  const int first = std::clamp(m_nFirstCol, lead, std::max(lead, n));
  if (dir < 0) return first > lead;
  if (first + 1 >= n || !m_hWnd) return FALSE;
  // Right while the shown columns still run past the grid's right edge.
  CRect rc;
  GetClientRect(&rc);
  int sum = 0;
  for (int c : ShownColumns()) sum += m_columns[static_cast<size_t>(c)].width;
  return sum > rc.Width();
}

void CAlertGrid::ScrollColumn(int dir) {
  if (!CanScrollColumns(dir)) return;
  ScrollToColumn(std::max(m_nFirstCol, GetLeadColumnCount()) + (dir > 0 ? 1 : -1));
}

void CAlertGrid::ScrollToColumn(int column) {
  const int lead = GetLeadColumnCount();
  m_nFirstCol = std::clamp(column, lead, std::max(lead, GetColumnCount() - 1));
  if (m_hWnd) Invalidate(FALSE);
}

int CAlertGrid::GetFieldWidth(int fieldId, const CString& caption) const {
  if (m_pSettings == nullptr || m_pFonts[0] == nullptr || m_pFonts[1] == nullptr) return 0;
  CWnd* on = m_hWnd ? const_cast<CAlertGrid*>(this) : m_pPane;
  if (on == nullptr || !on->GetSafeHwnd()) return 0;
  CClientDC dc(on);
  auto measure = [&](const CString& t, int font) { return static_cast<int>(m_pFonts[font == 0 ? 0 : 1]->DoCalcTextSize(&dc, t).cx); };
  const bool marks = m_pSettings->GetSortField() == 1 && m_pSettings->GetShowSymbolnNameField() &&
                     !IsFrameInFullScreenMode2(const_cast<CAlertGrid*>(this));
  return AlertFieldDefaultWidth(fieldId, caption, measure, marks, IsFrameInFullScreenMode2(const_cast<CAlertGrid*>(this)) != FALSE);
}

void CAlertGrid::GetCaptionWidth(int column, int* width) const {
  *width = 0;
  if (column < 0 || column >= GetColumnCount() || m_pPane == nullptr || m_pSettings == nullptr) return;
  const Column& col = m_columns[static_cast<size_t>(column)];
  int c = m_nCharWidth, g = m_nDigitWidth;
  if ((c == 0 || g == 0) && m_pFonts[0] != nullptr && m_pFonts[1] != nullptr && m_pPane->GetSafeHwnd()) {
    CClientDC dc(m_pPane);
    c = static_cast<int>(m_pFonts[0]->DoCalcTextSize(&dc, ACP("國")).cx);
    g = static_cast<int>(m_pFonts[1]->DoCalcTextSize(&dc, "8").cx);
  }
  if (col.field == kAlertFieldNone && !(col.code >= -9 && col.code <= -1)) return;
  *width = std::max((col.title.GetLength() / 2 + 1) * c, FieldMargin(col.field, g));
}

int CAlertGrid::CellWidth(CDC* pDC, const KelvoSymbolAlertCenterDataItem& r, int column) const {
  const Column& col = m_columns[static_cast<size_t>(column)];
  auto W = [&](const CString& t, int font) { return static_cast<int>(m_pFonts[font]->DoCalcTextSize(pDC, t).cx); };
  const int f = col.field;
  int w;
  if (f == 47 || f == -9) {
    w = W("88:88:888", 1);
  } else {
    CString t;
    CellText(r, f, &t);
    if (f == kAlertFieldName || f == 155 || f == 156 || f == 157 || f == 164)
      w = W(t, 0) + (ShowsAlertMarks() ? 2 : 1) * W(ACP("國"), 0);
    else if (f == -1 || f == -3 || f == -7 || f == -8)
      w = W(t, 0);
    else
      w = W(t, 1);
  }
  w += FieldMargin(f, m_nDigitWidth);
  const int k = CaptionIndexOf(col);
  return std::max(w, (k >= 0 ? m_captionWidths[k] : 0) + m_nCharWidth);
}

void CAlertGrid::GetContentWidth(CDC* pDC, int column, int* width) const {
  *width = 0;
  if (column < 0 || column >= GetColumnCount() || m_pPane == nullptr || m_pSettings == nullptr || m_pFonts[0] == nullptr ||
      m_pFonts[1] == nullptr || pDC == nullptr)
    return;
  const Column& col = m_columns[static_cast<size_t>(column)];
  if (col.field == kAlertFieldNone) return;
  const int k = CaptionIndexOf(col);
  int need = (k >= 0 ? m_captionWidths[k] : 0) + m_nCharWidth;
  const int rows = static_cast<int>(m_shown.size());
  for (int r = m_nTop, n = 0; r < rows && n < GetVisibleRowCount(); ++r, ++n)
    if (const AlertItemPtr& item = m_shown[static_cast<size_t>(r)]; item && !item->symbol.IsEmpty())
      need = std::max(need, CellWidth(pDC, *item, column));
  *width = need;
}

void CAlertGrid::FitColumn(int setting, BOOL force) {
  if (!m_hWnd || m_pSettings == nullptr || GetVisibleRowCount() < 1) return;
  CUIntArray* widths = m_pSettings->GetColumnWidths();
  if (setting < 0 || setting >= widths->GetSize()) return;
  const int column = GridColumnOf(setting);
  int caption = 0, content = 0;
  GetCaptionWidth(column, &caption);
  {
    CClientDC dc(this);
    GetContentWidth(&dc, column, &content);
  }
  const int need = std::max(caption, content);
  if (static_cast<int>(widths->GetAt(setting)) < 1 || force) widths->SetAt(setting, static_cast<UINT>(need));
  if (column >= 0) m_columns[static_cast<size_t>(column)].width = static_cast<int>(std::min<UINT>(widths->GetAt(setting), 0x7FFF));
}

void CAlertGrid::FitAllColumns(BOOL force) {
  const int count = static_cast<int>(SettingsColumnCodes().size());
  for (int i = 0; i < count; ++i) FitColumn(i, force);
  LayoutPane();
}

void CAlertGrid::LayoutPane() {
  if (!m_hWnd || m_pPane == nullptr || !m_pPane->GetSafeHwnd()) return;
  CRect rc;
  m_pPane->GetClientRect(&rc);
  Layout(&rc, &m_title, 0);
  m_pPane->PostMessage(kMsgAlertColumnsChanged);
  Invalidate(FALSE);
}

void CAlertGrid::GetRowCellWidths(CDC* pDC, int row, CUIntArray& widths) const {
  widths.RemoveAll();
  if (row < 0 || row >= static_cast<int>(m_shown.size()) || m_pFonts[0] == nullptr || m_pFonts[1] == nullptr) return;
  const AlertItemPtr& item = m_shown[static_cast<size_t>(row)];
  if (!item || item->symbol.IsEmpty()) return;
  widths.SetSize(GetColumnCount());
  for (int c = 0; c < GetColumnCount(); ++c) widths.SetAt(c, static_cast<UINT>(CellWidth(pDC, *item, c)));
}

BOOL CAlertGrid::GrowColumnsForRow(int row) {
  if (!m_hWnd) return FALSE;
  CClientDC dc(this);
  CUIntArray needs;
  GetRowCellWidths(&dc, row, needs);
  BOOL grew = FALSE;
  for (int c = 0; c < static_cast<int>(needs.GetSize()) && c < GetColumnCount(); ++c)
    if (Column& col = m_columns[static_cast<size_t>(c)]; col.width < static_cast<int>(needs.GetAt(c))) {
      col.width = static_cast<int>(needs.GetAt(c));
      grew = TRUE;
    }
  return grew;
}

BOOL CAlertGrid::FitColumnsToRows() {
  BOOL grew = FALSE;
  const int rows = static_cast<int>(m_shown.size());
  for (int r = m_nTop, n = 0; r < rows && n < GetVisibleRowCount(); ++r, ++n) grew = GrowColumnsForRow(r) || grew;
  if (grew) LayoutPane();
  return grew;
}

BOOL CAlertGrid::GrowColumnsForNewRows() {
  std::vector<AlertItemPtr> fresh;
  {
    std::lock_guard<std::mutex> lock(m_freshMu);
    fresh.swap(m_fresh);
  }
  if (!m_hWnd || m_pSettings == nullptr || m_pSettings->GetAutoCol() == 0 || fresh.empty()) return FALSE;
  BOOL grew = FALSE;
  for (const AlertItemPtr& item : fresh) {
    // Only an alert the shown list holds (another tab's or one the search hides has no row).
    const auto at = std::find(m_shown.begin(), m_shown.end(), item);
    if (item && at != m_shown.end()) grew = GrowColumnsForRow(static_cast<int>(at - m_shown.begin())) || grew;
  }
  if (grew) LayoutPane();
  return grew;
}

void CAlertGrid::OnFontChanged() {
  ResolveFonts();
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr != nullptr && m_hWnd && m_pFonts[0] != nullptr)
    mgr->SetMarkFont(m_pFonts[0]->GetFont(), m_hWnd);
  // Every width is measured again in the new font, and the settings keep it.
  FitAllColumns(TRUE);
  Invalidate(FALSE);
}

COLORREF CAlertGrid::Color(int id) const {
  CColorScheme* scheme = m_hWnd ? GetPaintHost()->GetColorScheme(const_cast<CAlertGrid*>(this)) : nullptr;
  if (scheme != nullptr) return scheme->GetColor(id);
  return id == 20 || id == 50 ? RGB(0, 0, 0) : id == 58 ? RGB(24, 24, 24) : id == 28 ? RGB(255, 0, 0) : id == 29 ? RGB(0, 192, 0) : RGB(255, 255, 255);
}

void CAlertGrid::OnColorSchemeChanged() {
  if (!m_hWnd) return;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnWindowColorsChanged(m_hWnd);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  ApplyButtonColors();
  if (m_searchBar.GetSafeHwnd()) m_searchBar.OnColorChange();
  if (m_tabs.GetSafeHwnd()) {
    m_tabs.SetBKColor(scheme != nullptr ? scheme->GetStyle() : 0, Color(20));
    m_tabs.Invalidate(FALSE);
  }
  Invalidate(FALSE);
}

void CAlertGrid::ApplyButtonColors() {
  for (CGoxTwoStateTextBtn* b : {&m_btnAll, &m_btnBySymbol}) {
    b->SetTowStateFaceColor(Color(480), Color(481));
    b->SetTwoStateTextColor(Color(482), Color(483));
    b->SetTowStateBorderColor(Color(480), Color(480));
    if (b->GetSafeHwnd()) b->Invalidate(FALSE);
  }
}

void CAlertGrid::OnRefresh() {
  if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) data->RequestRefresh(0);
}

int CAlertGrid::OnDataNotify(int kind, void*) {
  if (kind != kDataNotifyTickRules) return 0;
  // The prices are written again by the new rules, read at their next use.
  GetSpreadRuleTable()->Reset();
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

BOOL CAlertGrid::IsAlertRefreshNotice(int kind, const void* record) {
  if (kind != kListNotifyKind || record == nullptr) return FALSE;
  const auto* bytes = static_cast<const char*>(record);
  int32_t type = 0;
  std::memcpy(&type, bytes + kListNoticeTypeOffset, sizeof type);
  if (type != kListNoticeAlerts) return FALSE;
  const std::string text(bytes + kListNoticeTextOffset, strnlen(bytes + kListNoticeTextOffset, kListNoticeSize - kListNoticeTextOffset));
  int number = 0;
  char word[2] = {};
  return std::sscanf(text.c_str(), "%d %1s", &number, word) >= 1 && number == 2;
}

int CAlertGrid::OnListNotify(int kind, void* record) {
  if (IsAlertRefreshNotice(kind, record)) OnRefresh();
  return 0;
}

void CAlertGrid::Layout(const RECT* client, const RECT* title, int) {
  if (client == nullptr || !m_hWnd) return;
  if (title != nullptr) m_title = *title;
  const CRect rc(*client);
  // The tab strip is one line of the text font high, plus its edge.
  int textHeight = kTabTextHeight;
  if (m_pFonts[0] != nullptr) {
    CClientDC dc(this);
    textHeight = static_cast<int>(m_pFonts[0]->DoCalcTextSize(&dc, ACP("國")).cy);
  }
  const int tabTop = std::max(static_cast<int>(m_title.bottom), static_cast<int>(rc.bottom) - textHeight - 2);
  if (m_tabs.GetSafeHwnd()) m_tabs.MoveWindow(rc.left, tabTop, rc.Width(), rc.bottom - tabTop);
  const int top = std::max(static_cast<int>(rc.top), static_cast<int>(m_title.bottom));
  MoveWindow(rc.left, top, rc.Width(), std::max(0, tabTop - top));
  // Rows or columns out of view: the pane's scroll bar takes a column at the right.
  if (HasHiddenRows() || ColumnsWiderThan(0))
    MoveWindow(rc.left, top, std::max(0, rc.Width() - kPaneScrollWidth), std::max(0, tabTop - top));
  LayoutTitle();
  UpdateScroll();
}

void CAlertGrid::LayoutTitle() {
  if (!m_btnAll.GetSafeHwnd()) return;
  const int th = static_cast<int>(m_title.Height());
  const int h = std::max(0, th - 3);
  CClientDC dc(this);
  auto width = [&](const CString& t) {
    return static_cast<int>(m_pFonts[0] != nullptr ? m_pFonts[0]->DoCalcTextSize(&dc, t).cx : dc.GetTextExtent(t).cx);
  };
  CString heading;
  heading.LoadString(kIdsTitle);
  // The buttons follow the heading; each is three ideographs and two blanks wide.
  const int x0 = m_title.left + width(heading) + width(ACP("國")) + 40;
  // The buttons are measured in their own, smaller font.
  const CString sample = ACP("國國國  ");
  const int w = static_cast<int>(m_pSmallFont != nullptr ? m_pSmallFont->DoCalcTextSize(&dc, sample).cx : width(sample));
  m_btnAll.MoveWindow(x0, m_title.top + 2, w, h);
  m_btnBySymbol.MoveWindow(x0 + w + 3, m_title.top + 2, w, h);
  // The search sits at the right end, clear of the pane's two title buttons, while there is
  // room for it after the list-mode buttons.
  const int searchWidth = m_searchBar.GetSafeHwnd() ? m_searchBar.GetMinWidth() : 0;
  const int end = x0 + 2 * w + 3;
  const int right = m_title.right;
  const bool room = right >= end && right - end >= 2 * th + searchWidth + 4;
  m_searchBar.ShowWindow(room ? SW_SHOW : SW_HIDE);
  const int searchLeft = right - 2 * th - 2 - searchWidth;
  if (room) m_searchBar.MoveWindow(searchLeft, m_title.top, searchWidth, th);
  // The trigger sources' caption sits after the buttons, up to the search, while it fits.
  const int left = end + 8;
  const int last = room ? searchLeft - 4 : right;
  CString caption;
  caption.LoadString(kIdsSourceCaption);
  const int need = width(caption);
  m_sourceArea = last - left >= need ? CRect(left, m_title.top, last, m_title.bottom) : CRect();
}

void CAlertGrid::DrawTitle(CDC* pDC, const RECT* rect, CFont* font) {
  if (pDC == nullptr || rect == nullptr) return;
  // The pane paints its title over its children: the search bar paints itself again after it.
  if (m_searchBar.GetSafeHwnd() && m_searchBar.IsWindowVisible())
    m_searchBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  CFont* old = font != nullptr ? pDC->SelectObject(font) : nullptr;
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF color = pDC->SetTextColor(Color(21));
  CRect rc(*rect);
  rc.left += 4;
  CString heading;
  heading.LoadString(kIdsTitle);
  pDC->DrawText(heading, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (!m_sourceArea.IsRectEmpty()) {
    // The trigger sources: a click here opens their choice; the names chosen follow the caption.
    CFont* textFont = m_pFonts[0] != nullptr ? m_pFonts[0]->GetFont() : nullptr;
    CFont* was = textFont != nullptr ? pDC->SelectObject(textFont) : nullptr;
    CString caption;
    caption.LoadString(kIdsSourceCaption);
    {
      std::lock_guard<std::mutex> lock(m_sourceMu);
      for (size_t i = 0; i < m_sourceNames.size(); ++i) caption += (i == 0 ? CString(ACP("：")) : CString(ACP("、"))) + m_sourceNames[i];
    }
    CRect area = m_sourceArea;
    pDC->DrawText(caption, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->FillSolidRect(area.left, area.bottom - 1, area.Width(), 1, Color(20));
    if (was != nullptr) pDC->SelectObject(was);
  }
  pDC->SetTextColor(color);
  pDC->SetBkMode(mode);
  if (old != nullptr) pDC->SelectObject(old);
}

int CAlertGrid::GetSymbols(CString& out) {
  out.Empty();
  int n = 0;
  // The symbols of the by-symbol rows of the tab, whichever list shows: each symbol once.
  for (const AlertItemPtr& r : m_rows.GetRowsOf(1)) {
    if (r->symbol.IsEmpty()) continue;
    if (!out.IsEmpty()) out += ",";
    out += r->symbol;
    ++n;
  }
  return n;
}

void CAlertGrid::OnShown(BOOL shown) {
  m_shownFlag = shown != FALSE;
  if (shown) Refresh();
}

// ---- The service's calls ----------------------------------------------------------------------

BOOL CAlertGrid::MatchesTriggerSource(const KelvoSymbolAlertCenterDataItem& r) const {
  std::lock_guard<std::mutex> lock(m_sourceMu);
  if (!m_bSourcesKnown) return FALSE;
  for (const CString& name : m_sourceNames)
    if (!name.IsEmpty() && name == r.wsText) return TRUE;
  return FALSE;
}

int CAlertGrid::ChooseTriggerSources() {
  if (m_pSettings == nullptr) return 2;
  CMonitorSourceKinds* kinds = GetMonitorSourceKinds(0);
  std::vector<int> available;
  if (kinds->ListAvailable(available)) return 2;
  std::vector<int> chosen;
  m_pSettings->GetActiveTriggerSources(chosen);
  std::vector<CSourceCheckListDlg::Item> items;
  std::vector<std::pair<CString, int>> numbers;
  for (int n = 0; n < kTriggerSourceCount; ++n) {
    CString name;
    kinds->GetName(name, n);
    const int state = !kinds->IsAvailable(n) ? -1 : std::find(chosen.begin(), chosen.end(), n) != chosen.end() ? 1 : 0;
    items.emplace_back(name, state);
    // A chosen name maps back to its kind only among the available ones.
    if (state != -1) numbers.emplace_back(name, n);
  }
  CSourceCheckListDlg dlg(this);
  dlg.SetItems(items);
  const HWND owner = m_hWnd;
  dlg.SetNoSelectionHandler([&dlg, owner] {
    CString text;
    text.LoadString(kIdsNoSource);
    goxShowMessageStr(dlg.GetSafeHwnd() != nullptr ? dlg.GetSafeHwnd() : owner, text);
    return true;
  });
  if (goxDoModal(&dlg) != IDOK) return 2;
  std::vector<std::pair<CString, bool>> checked;
  dlg.GetCheckedItems(checked);
  std::vector<int> selection;
  for (const auto& [text, ticked] : checked) {
    if (!ticked) continue;
    for (const auto& [name, n] : numbers)
      if (name == text) selection.push_back(n);
  }
  m_pSettings->SetTriggerSources(selection);
  return 1;
}

BOOL CAlertGrid::IsSymbolInWatchList(const CString& symbol) const {
  std::lock_guard<std::mutex> lock(m_sourceMu);
  return m_watch.Takes(symbol);
}

void CAlertGrid::OnAlertItem(const AlertItemPtr& item) {
  if (!item || !MatchesTriggerSource(*item) || !IsSymbolInWatchList(item->symbol)) return;
  if (!m_rows.Add(item)) return;
  {
    // A hidden grid takes no refresh: the widening waits for at most a screenful of rows.
    std::lock_guard<std::mutex> lock(m_freshMu);
    if (m_fresh.size() < 256) m_fresh.push_back(item);
  }
  // The window work waits for the UI thread (this may be the service's thread): a shown grid asks
  // the service for its notice, which merges the new rows; the timer catches what it leaves.
  m_pending = true;
  if (m_shownFlag)
    if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) data->RequestNotify(kAlertRowsNotice);
}

void CAlertGrid::OnNotify(int kind) {
  // A hidden pane only collects its rows until it is shown again.
  if (kind == kAlertRowsNotice && m_shownFlag && m_pending) Refresh();
}

void CAlertGrid::OnReset() {
  if (m_hWnd) ::PostMessageA(m_hWnd, kMsgResetAll, 0, 0);
}

void CAlertGrid::OnHistory(int id, const std::vector<AlertItemPtr>& items) {
  if (id == 0 || id != m_nHistory) return;
  m_nHistory = 0;
  for (const AlertItemPtr& i : items)  // newest last: each goes to the front in turn
    if (i && !i->symbol.IsEmpty() && IsSymbolInWatchList(i->symbol) && MatchesTriggerSource(*i)) m_rows.Add(i);
  if (m_rows.GetListMode() == 0) m_rows.SortBySequence();
  Refresh();
  if (m_hWnd && m_pSettings != nullptr && m_pSettings->GetAutoCol() != 0 && !m_shown.empty() && m_pFonts[0] != nullptr &&
      m_pFonts[1] != nullptr) {
    // The day's alerts so far: each column widens to the widest of its cells in view, and the
    // settings keep that width.
    CUIntArray* widths = m_pSettings->GetColumnWidths();
    CClientDC dc(this);
    BOOL grew = FALSE;
    const int rows = static_cast<int>(m_shown.size());
    for (int c = 0; c < GetColumnCount(); ++c) {
      Column& col = m_columns[static_cast<size_t>(c)];
      int need = 0;
      for (int r = m_nTop, n = 0; r < rows && n < GetVisibleRowCount(); ++r, ++n)
        if (const AlertItemPtr& item = m_shown[static_cast<size_t>(r)]; item && !item->symbol.IsEmpty())
          need = std::max(need, CellWidth(&dc, *item, c));
      if (col.setting < 0 || col.setting >= widths->GetSize() || need <= static_cast<int>(widths->GetAt(col.setting))) continue;
      widths->SetAt(col.setting, static_cast<UINT>(need));
      col.width = need;
      grew = TRUE;
    }
    if (grew) LayoutPane();
  }
}

LRESULT CAlertGrid::OnResetAll(WPARAM, LPARAM) {
  DropMarks();
  // The alert names each symbol had stay: a search by alert name still finds the symbol's
  // later alerts.
  m_rows.Clear(true);
  m_nTop = 0;
  // The day starts again: the columns take back the widths they were built with.
  for (size_t i = 0; i < m_columns.size() && i < m_initWidths.size(); ++i) m_columns[i].width = m_initWidths[i];
  Refresh();
  LayoutPane();
  return 1;
}

LRESULT CAlertGrid::OnRowsChanged(WPARAM, LPARAM) {
  if (m_pSettings == nullptr || m_pPane == nullptr) return 0;
  m_rows.SortBySequence();
  // The fonts are taken afresh from the settings, with their measures.
  ResolveFonts();
  Refresh();
  LayoutPane();
  return 1;
}

LRESULT CAlertGrid::OnViewReset(WPARAM, LPARAM) {
  m_rows.SortBySequence();
  Refresh();
  if (m_pPane == nullptr || !m_pPane->GetSafeHwnd()) return 0;
  m_pPane->PostMessage(kMsgAlertGridRebuild);
  for (size_t i = 0; i < m_columns.size() && i < m_initWidths.size(); ++i) m_columns[i].width = m_initWidths[i];
  LayoutPane();
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return 1;
}

// ---- Rows, tabs, search and sort --------------------------------------------------------------

void CAlertGrid::Refresh() {
  m_pending = false;
  m_shown = m_rows.GetRows();
  const int last = std::max(0, static_cast<int>(m_shown.size()) - GetVisibleRowCount());
  m_nTop = std::clamp(m_nTop, 0, last);
  GrowColumnsForNewRows();
  UpdateScroll();
  if (m_hWnd) Invalidate(FALSE);
}

void CAlertGrid::SetListMode(int mode) {
  mode = mode == 1 ? 1 : 0;
  m_rows.SetListMode(mode);
  if (m_pSettings != nullptr) m_pSettings->SetSortField(mode);
  if (m_btnAll.GetSafeHwnd()) m_btnAll.SetCheck(mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  if (m_btnBySymbol.GetSafeHwnd()) m_btnBySymbol.SetCheck(mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  DropMarks();
  m_nTop = 0;
  Refresh();
}

void CAlertGrid::SelectTab(int tab) {
  m_rows.SetTab(tab);
  if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != m_rows.GetTab()) m_tabs.SetCurSel(m_rows.GetTab());
  DropMarks();
  m_nTop = 0;
  Refresh();
  if (m_pSettings != nullptr) FitAllColumns(m_pSettings->GetAutoCol() != 0);
}

void CAlertGrid::Search(int mode, const CString& text) {
  m_nSearchMode = mode == 1 ? 1 : 0;
  m_rows.SetSearch(m_nSearchMode, text);
  DropMarks();
  m_nTop = 0;
  Refresh();
  if (m_pSettings != nullptr) FitAllColumns(m_pSettings->GetAutoCol() != 0);
}

void CAlertGrid::ClickHeader(int column) {
  if (column < 0 || column >= GetColumnCount()) return;
  m_nLastHeader = column;
  m_rows.ClickSort(m_columns[static_cast<size_t>(column)].field);
  // The page keeps the sort.
  if (m_pSettings != nullptr && m_rows.GetListMode() == 1) {
    m_pSettings->SetSortColumn(m_rows.GetSortField());
    m_pSettings->SetAscending(m_rows.GetSortState());
    if (auto* pane = dynamic_cast<CPaneWnd*>(m_pPane))
      if (CPaneFrame* frame = pane->GetPaneFrame()) frame->SetModifiedLevel(2, TRUE, FALSE);
  }
  DropMarks();
  Refresh();
  if (m_pSettings != nullptr && m_rows.GetListMode() == 1) FitAllColumns(m_pSettings->GetAutoCol() != 0);
}

int CAlertGrid::GetColumnField(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].field : kAlertFieldNone;
}

int CAlertGrid::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].width : 0;
}

CString CAlertGrid::GetColumnTitle(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_columns[static_cast<size_t>(column)].title : CString();
}

BOOL CAlertGrid::OnPaneCommand(UINT id, UINT code) {
  if (id == kAllButtonId || id == kBySymbolButtonId) {
    // The list mode already shown stays as it is, scrolled where it was.
    if ((id == kBySymbolButtonId ? 1 : 0) != m_rows.GetListMode()) {
      SetListMode(id == kBySymbolButtonId ? 1 : 0);
      // The other list shows other texts: the columns widen to the rows now in view.
      FitColumnsToRows();
    }
    return TRUE;
  }
  return FALSE;
}

BOOL CAlertGrid::OnPaneNotify(const NMHDR* nm) {
  if (nm == nullptr || nm->idFrom != kTabsId || nm->code != TCN_SELCHANGE) return FALSE;
  SelectTab(m_tabs.GetCurSel());
  return TRUE;
}

// ---- Scrolling --------------------------------------------------------------------------------

int CAlertGrid::GetVisibleRowCount() const {
  if (!m_hWnd) return 0;
  CRect rc;
  GetClientRect(&rc);
  return std::max(0, (rc.Height() - m_nHeaderHeight) / std::max(m_nRowHeight, 1));
}

void CAlertGrid::SetTopRow(int row) {
  const int last = std::max(0, static_cast<int>(m_shown.size()) - GetVisibleRowCount());
  const int top = std::clamp(row, 0, last);
  if (top == m_nTop) return;
  DropMarks();
  m_nTop = top;
  UpdateScroll();
  Invalidate(FALSE);
}

void CAlertGrid::SetOuterRowScroll(BOOL outer) {
  m_bOuterScroll = outer;
  if (m_hWnd && outer) {
    ShowScrollBar(SB_VERT, FALSE);
    ModifyStyle(WS_VSCROLL, 0, SWP_FRAMECHANGED);
  }
  UpdateScroll();
}

void CAlertGrid::UpdateScroll() {
  if (!m_hWnd) return;
  if (m_bOuterScroll) {
    // The pane hears of a change only: a size that leaves the rows as they were tells it
    // nothing, so the pane's own layout of the grid never comes back to it as a notice.
    const RowsNoted now{static_cast<int>(m_shown.size()), m_nTop, GetVisibleRowCount()};
    if (now == m_noted) return;
    m_noted = now;
    if (m_pPane != nullptr && m_pPane->GetSafeHwnd()) m_pPane->PostMessage(kMsgAlertRowsChanged);
    return;
  }
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = std::max(0, static_cast<int>(m_shown.size()) - 1);
  si.nPage = static_cast<UINT>(GetVisibleRowCount());
  si.nPos = m_nTop;
  SetScrollInfo(SB_VERT, &si, TRUE);
}

void CAlertGrid::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int page = std::max(1, GetVisibleRowCount());
  switch (code) {
    case SB_LINEUP: SetTopRow(m_nTop - 1); break;
    case SB_LINEDOWN: SetTopRow(m_nTop + 1); break;
    case SB_PAGEUP: SetTopRow(m_nTop - page); break;
    case SB_PAGEDOWN: SetTopRow(m_nTop + page); break;
    case SB_TOP: SetTopRow(0); break;
    case SB_BOTTOM: SetTopRow(static_cast<int>(m_shown.size())); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopRow(static_cast<int>(pos)); break;
    default: break;
  }
}

BOOL CAlertGrid::OnMouseWheel(UINT, short delta, CPoint) {
  SetTopRow(m_nTop + (delta > 0 ? -3 : 3));
  return TRUE;
}

void CAlertGrid::OnKeyDown(UINT key, UINT, UINT) {
  const int page = std::max(1, GetVisibleRowCount());
  switch (key) {
    case VK_UP: SetTopRow(m_nTop - 1); break;
    case VK_DOWN: SetTopRow(m_nTop + 1); break;
    case VK_PRIOR: SetTopRow(m_nTop - page); break;
    case VK_NEXT: SetTopRow(m_nTop + page); break;
    case VK_HOME: SetTopRow(0); break;
    case VK_END: SetTopRow(static_cast<int>(m_shown.size())); break;
    default: break;
  }
}

void CAlertGrid::OnTimer(UINT_PTR id) {
  if (id == kTimerRepaint && m_pending && m_shownFlag) Refresh();
}

void CAlertGrid::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  UpdateScroll();
  Invalidate(FALSE);
}

// ---- Mouse ------------------------------------------------------------------------------------

int CAlertGrid::ColumnAt(int x) const {
  int left = 0;
  for (int c : ShownColumns()) {
    const int right = left + m_columns[static_cast<size_t>(c)].width;
    if (x >= left && x < right) return c;
    left = right;
  }
  return -1;
}

CRect CAlertGrid::ColumnRect(int column) const {
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  int left = 0;
  for (int c : ShownColumns()) {
    const int right = left + m_columns[static_cast<size_t>(c)].width;
    if (c == column) return CRect(left, 0, right, client.bottom);
    left = right;
  }
  return CRect();
}

// ---- Tool tips --------------------------------------------------------------------------------

CString CAlertGrid::HeaderTipText(int column) const {
  if (column < 0 || column >= GetColumnCount()) return CString();
  const Column& c = m_columns[static_cast<size_t>(column)];
  CString text;
  if (c.field == 271)
    text.LoadString(40117);
  else
    text = c.title;
  if (column == m_nLastHeader && c.field == m_rows.GetSortField()) {
    CString order;
    const int state = m_rows.GetSortState();
    if (state == 1 || state == 2) order.LoadString(state == 1 ? 40038 : 40037);
    text += " " + order;
  }
  return text;
}

INT_PTR CAlertGrid::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  INT_PTR hit = -1;
  CRect rect;
  const int column = ColumnAt(point.x);
  if (point.y < 0 || column < 0) return -1;
  if (point.y < m_nHeaderHeight) {
    hit = column;
    rect = ColumnRect(column);
    rect.bottom = m_nHeaderHeight;
  } else {
    // Each symbol cell is a tool of its own, so the tip of the mark beside it starts afresh.
    const int field = GetColumnField(column);
    if (field != kAlertFieldSymbol && field != kAlertFieldName && field != 208) return -1;
    const int row = (point.y - m_nHeaderHeight) / std::max(m_nRowHeight, 1);
    if (row >= GetVisibleRowCount()) return -1;
    hit = 100 + row;
    rect = ColumnRect(column);
    rect.top = m_nHeaderHeight + row * m_nRowHeight;
    rect.bottom = rect.top + m_nRowHeight;
  }
  if (ti != nullptr) {
    ti->hwnd = m_hWnd;
    ti->uId = static_cast<UINT_PTR>(hit);
    ti->rect = rect;
    ti->lpszText = LPSTR_TEXTCALLBACK;
  }
  return hit;
}

BOOL CAlertGrid::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr == nullptr || (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW)) return CGridWnd::OnNotify(wParam, lParam, result);
  // The thread's tip wraps at 500 pixels and shows "&" as it is; the tip that asks (normally the
  // same window) then takes its whole text on one line.
  if (CToolTipCtrl* thread = AfxGetThreadToolTip(); thread != nullptr && thread->GetSafeHwnd()) {
    thread->SendMessage(TTM_SETMAXTIPWIDTH, 0, 500);
    thread->ModifyStyle(0, TTS_NOPREFIX);
  }
  if (hdr->hwndFrom) ::SendMessage(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
  // Row tools have no text.
  if (hdr->idFrom >= 100) return FALSE;
  m_tipText = HeaderTipText(static_cast<int>(hdr->idFrom));
  if (m_tipText.IsEmpty()) return FALSE;
  if (hdr->code == TTN_NEEDTEXTW) {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, m_tipText, m_tipText.GetLength(), nullptr, 0);
    std::u16string units(static_cast<size_t>(std::max(n, 0)), u'\0');
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, m_tipText, m_tipText.GetLength(), units.data(), n);
    m_tipWide.assign(units.begin(), units.end());
    reinterpret_cast<NMTTDISPINFOW*>(hdr)->lpszText = m_tipWide.data();
  } else {
    reinterpret_cast<NMTTDISPINFOA*>(hdr)->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_tipText));
  }
  if (result) *result = 0;
  if (hdr->hwndFrom) ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  return TRUE;
}

int CAlertGrid::EdgeAt(CPoint point) const {
  if (point.y < 0 || point.y >= m_nHeaderHeight) return -1;
  int right = 0;
  for (int c : ShownColumns()) {
    right += m_columns[static_cast<size_t>(c)].width;
    if (std::abs(point.x - right) <= kEdgeSlack) return c;
  }
  return -1;
}

BOOL CAlertGrid::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  if (m_dragColumn >= 0 || EdgeAt(p) >= 0) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  int row = -1, col = -1, field = kAlertFieldNone;
  CString text;
  if (HitTestLink(p, true, &row, &col, &field, &text)) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hit, message);
}

void CAlertGrid::OnLButtonUp(UINT flags, CPoint point) {
  if (m_pressedHeader >= 0) {
    const int pressed = m_pressedHeader;
    m_pressedHeader = -1;
    if (GetCapture() == this) ReleaseCapture();
    // Released outside the cell pressed: no sort, the cell is only drawn again.
    if (point.y >= 0 && point.y < m_nHeaderHeight && ColumnAt(point.x) == pressed) ClickHeader(pressed);
    else Invalidate(FALSE);
    return;
  }
  if (m_dragColumn < 0) {
    CWnd::OnLButtonUp(flags, point);
    return;
  }
  const int column = m_dragColumn;
  m_dragColumn = -1;
  if (GetCapture() == this) ReleaseCapture();
  // The pane applies the released width and keeps it in the page.
  NotifyPane(GRIDN_TRACK, static_cast<UINT_PTR>(GetDlgCtrlID()), 0);
  NotifyPane(GRIDN_COLUMNWIDTH, static_cast<UINT_PTR>(m_columns[static_cast<size_t>(column)].width), static_cast<UINT>(column));
}

void CAlertGrid::NotifyPane(UINT kind, UINT_PTR idFrom, UINT code) {
  if (m_pPane == nullptr || !m_pPane->GetSafeHwnd()) return;
  NMHDR nm{m_hWnd, idFrom, code};
  m_pPane->SendMessage(WM_NOTIFY, kind, reinterpret_cast<LPARAM>(&nm));
}

BOOL CAlertGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return FALSE;
  Column& c = m_columns[static_cast<size_t>(column)];
  c.width = std::max(kMinColumnWidth, width);
  // The settings keep the width as the user set it.
  if (m_pSettings != nullptr) m_pSettings->SetColumnWidth(c.setting, c.width, FALSE);
  Invalidate(FALSE);
  if (m_pPane != nullptr && m_pPane->GetSafeHwnd()) m_pPane->PostMessage(kMsgAlertColumnsChanged);
  return TRUE;
}

BOOL CAlertGrid::AutoFitColumn(int column) {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return FALSE;
  // The column takes its need at once, and the settings keep it.
  FitColumn(m_columns[static_cast<size_t>(column)].setting, TRUE);
  LayoutPane();
  return TRUE;
}

void CAlertGrid::StoreColumnWidths() {
  // The settings already hold the widths set and fitted (the widening for new alerts is
  // the grid's alone): the page only learns that they changed.
  if (m_pSettings == nullptr) return;
  if (auto* pane = dynamic_cast<CPaneWnd*>(m_pPane))
    if (CPaneFrame* frame = pane->GetPaneFrame()) frame->SetModifiedLevel(2, TRUE, FALSE);
}

void CAlertGrid::OnLButtonDown(UINT, CPoint point) {
  SetFocus();
  if (const int edge = EdgeAt(point); edge >= 0) {
    m_dragColumn = edge;
    m_dragStartX = point.x;
    m_dragStartWidth = m_columns[static_cast<size_t>(edge)].width;
    SetCapture();
    NotifyPane(GRIDN_TRACK, static_cast<UINT_PTR>(GetDlgCtrlID()), 1);
    return;
  }
  if (point.y < m_nHeaderHeight) {
    // The header cell is pressed; the release inside it sorts.
    m_pressedHeader = ColumnAt(point.x);
    if (m_pressedHeader >= 0) SetCapture();
    return;
  }
  const int v = (point.y - m_nHeaderHeight) / std::max(m_nRowHeight, 1);
  const int row = m_nTop + v, col = ColumnAt(point.x);
  const int field = col >= 0 ? GetColumnField(col) : kAlertFieldNone;
  // Only a link the mouse was over: a click elsewhere in the cell links nothing.
  if (row >= 0 && row < static_cast<int>(m_shown.size()) && col >= 0 && IsLinkField(field) && m_hoverCol == col &&
      m_hoverRow == v) {
    // The page's linked panes follow the clicked symbol.
    const CString symbol = m_shown[static_cast<size_t>(row)]->symbol;
    if (auto* host = dynamic_cast<IAlertGridMenuHost*>(m_pPane)) host->SetHoverSymbol(symbol);
    if (auto* pane = dynamic_cast<CPaneWnd*>(m_pPane)) {
      pane->LinkSymbolToPage(symbol);
      pane->SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
    }
  }
  // A click on a name cell opens its symbol's marks.
  if (IsMarkLinkField(field) && ShowsAlertMarks())
    if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) {
      mgr->OnMarkMouse(1, m_hWnd, &point, m_rows.GetTab());
      if (m_pFonts[0] != nullptr) mgr->SetMarkFont(m_pFonts[0]->GetFont(), m_hWnd);
    }
}

BOOL CAlertGrid::HitTestLink(CPoint point, bool alertName, int* row, int* col, int* field, CString* text) const {
  *row = *col = -1;
  *field = kAlertFieldNone;
  text->Empty();
  if (point.y < m_nHeaderHeight || m_pSettings == nullptr) return FALSE;
  const int v = (point.y - m_nHeaderHeight) / std::max(m_nRowHeight, 1);
  const int r = m_nTop + v, c = ColumnAt(point.x);
  if (r < 0 || r >= static_cast<int>(m_shown.size()) || c < 0) return FALSE;
  const int f = GetColumnField(c);
  if (!IsLinkField(f) && !(alertName && f == -1)) return FALSE;
  const KelvoSymbolAlertCenterDataItem& rec = *m_shown[static_cast<size_t>(r)];
  // The text as the cell draws it, from the cell's left padding.
  CString shown;
  CellText(rec, f, &shown);
  if (IsLinkField(f) && (shown.IsEmpty() || f == kAlertFieldSymbol)) shown = rec.symbol;
  CClientDC dc(const_cast<CAlertGrid*>(this));
  const int w = static_cast<int>(m_pFonts[0] != nullptr ? m_pFonts[0]->DoCalcTextSize(&dc, shown).cx : dc.GetTextExtent(shown).cx);
  const CRect cell = ColumnRect(c);
  if (point.x < cell.left + 3 || point.x >= std::min(static_cast<int>(cell.right), static_cast<int>(cell.left) + 3 + w)) return FALSE;
  *row = v;
  *col = c;
  *field = f;
  if (f == -1) *text = rec.sensorName;
  else {
    const int dot = rec.symbol.Find('.');
    *text = dot < 0 ? rec.symbol : rec.symbol.Left(dot);
  }
  return TRUE;
}

void CAlertGrid::SetHover(int row, int col) {
  if (row == m_hoverRow && col == m_hoverCol) return;
  m_hoverRow = row;
  m_hoverCol = col;
  if (m_hWnd) Invalidate(FALSE);
}

void CAlertGrid::SetHotHeader(int col) {
  if (col == m_hotHeaderCol) return;
  m_hotHeaderCol = col;
  if (m_hWnd) Invalidate(FALSE);
}

void CAlertGrid::OnLButtonDblClk(UINT, CPoint point) {
  if (const int edge = EdgeAt(point); edge >= 0) {
    NotifyPane(GRIDN_EDGEDBLCLK, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(edge));
    return;
  }
  // A double click on a link searches for its symbol, or for its alert name.
  int row = -1, col = -1, field = kAlertFieldNone;
  CString text;
  if (!HitTestLink(point, true, &row, &col, &field, &text)) return;
  // The search shows in the title band: a pane without its title shows it.
  if (auto* host = dynamic_cast<IAlertGridMenuHost*>(m_pPane)) host->ShowTitleIfHidden();
  const bool alert = field == -1;
  if (m_searchBar.GetSafeHwnd()) m_searchBar.SetModeAndText(alert ? 1 : 0, text);
  else Search(alert ? 1 : 0, text);
}

void CAlertGrid::OnMouseMove(UINT, CPoint point) {
  if (m_dragColumn >= 0) {
    Column& c = m_columns[static_cast<size_t>(m_dragColumn)];
    c.width = std::max(kMinColumnWidth, m_dragStartWidth + point.x - m_dragStartX);
    Invalidate(FALSE);
    return;
  }
  TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&tme);
  int row = -1, col = -1, field = kAlertFieldNone;
  CString text;
  if (HitTestLink(point, false, &row, &col, &field, &text)) {
    SetHover(row, col);
    if (auto* host = dynamic_cast<IAlertGridMenuHost*>(m_pPane))
      host->SetHoverSymbol(m_shown[static_cast<size_t>(m_nTop + row)]->symbol);
  } else {
    SetHover(-1, -1);
  }
  // The header cell under the mouse is lit; anywhere else none is.
  SetHotHeader(point.y >= 0 && point.y < m_nHeaderHeight ? ColumnAt(point.x) : -1);
  if (ShowsAlertMarks())
    if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnMarkMouse(0, m_hWnd, &point, 0);
}

LRESULT CAlertGrid::OnMouseLeave(WPARAM, LPARAM) {
  SetHover(-1, -1);
  SetHotHeader(-1);
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->OnMarkMouseLeave(m_hWnd);
  return 1;
}

// The drawn text of a symbol code or name is the symbol's own: it opens the main frame's menu of
// that symbol; anywhere else the pane's menu opens.
BOOL CAlertGrid::ShowRowSymbolMenu(CPoint screen) {
  CPoint p = screen;
  ScreenToClient(&p);
  // Only on the drawn text of a symbol or name: elsewhere the pane's own menu opens.
  int v = -1, col = -1, field = kAlertFieldNone;
  CString text;
  if (!HitTestLink(p, false, &v, &col, &field, &text)) return FALSE;
  const CString symbol = m_shown[static_cast<size_t>(m_nTop + v)]->symbol;
  // The menu's symbol is the pane's symbol under the mouse, its cell the hovered one.
  SetHover(v, col);
  if (auto* host = dynamic_cast<IAlertGridMenuHost*>(m_pPane)) host->SetHoverSymbol(symbol);
  // A symbol the table does not know has no menu; the click was still on a symbol, so the pane's
  // own menu does not open either.
  if (symbol.IsEmpty() || !CHalpCore::Get().Find(static_cast<LPCSTR>(symbol))) return TRUE;
  // The menu opens at the bottom left of the text.
  CPoint at(ColumnRect(col).left + 3, m_nHeaderHeight + (v + 1) * m_nRowHeight);
  ClientToScreen(&at);
  if (auto* host = dynamic_cast<IAlertGridMenuHost*>(m_pPane)) return host->ShowGridSymbolMenu(at, symbol);
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  auto* pane = dynamic_cast<CPaneWnd*>(m_pPane);
  if (source == nullptr || pane == nullptr) return FALSE;
  HMENU handle = source->CreateSymbolMenu(nullptr, symbol);
  if (handle == nullptr) return FALSE;
  CMenu menu;
  menu.Attach(handle);
  if (CPageViewWnd* view = pane->GetPageViewWnd())
    if (IPageViewHost* host = view->GetHost()) host->SetLinkSymbol(CPaneWnd::JoinLinkParam(symbol, CString()));
  UINT id = 0;
  {
    CActivePaneScope scope(pane);
    id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  }
  menu.DestroyMenu();
  // Its commands are the main frame's (they may close or replace this pane).
  if (id != 0)
    if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
  return TRUE;
}

void CAlertGrid::OnContextMenu(CWnd*, CPoint point) {
  if (ShowRowSymbolMenu(point)) return;
  SetHover(-1, -1);
  if (m_pPane != nullptr) m_pPane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

void CAlertGrid::OnDestroy() {
  KillTimer(kTimerRepaint);
  DropMarks();
  CWnd::OnDestroy();
}

// ---- Painting ---------------------------------------------------------------------------------

BOOL CAlertGrid::OnEraseBkgnd(CDC*) { return TRUE; }

void CAlertGrid::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  DrawGrid(&dc, rc);
  DrawMarks(&dc);
}

int CAlertGrid::MarkColumn() const {
  for (int c = 0; c < GetColumnCount(); ++c)
    if (m_columns[static_cast<size_t>(c)].code == 1) return c;
  return -1;
}

BOOL CAlertGrid::ShowsAlertMarks() const {
  // A frame shown full screen without its toolbar has no room for them.
  return m_pSettings != nullptr && !IsFrameInFullScreenMode2(const_cast<CAlertGrid*>(this)) && MarkColumn() >= 0 &&
         m_rows.GetListMode() == 1;
}

CRect CAlertGrid::MarkRect(int visibleRow) const {
  const int c = MarkColumn();
  if (c < 0 || !ShowsAlertMarks()) return CRect(0, 0, 0, 0);
  int right = 0;
  for (int i = 0; i <= c; ++i) right += m_columns[static_cast<size_t>(i)].width;
  const int top = m_nHeaderHeight + visibleRow * m_nRowHeight;
  CRect r(right - 1 - m_nRowHeight, top, right - 1, top + m_nRowHeight);
  r.DeflateRect(1, 1);
  return r;
}

void CAlertGrid::DropMarks() {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr != nullptr && m_hWnd && !m_markSymbols.empty()) mgr->RemoveMarks(m_hWnd, CString());
  m_markSymbols.clear();
}

void CAlertGrid::DrawMarks(CDC* pDC) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  IAlertInspectSink* bar = GetQuoteAlertBar(this);
  if (mgr == nullptr || bar == nullptr || MarkColumn() < 0) return;
  if (m_pToolTip == nullptr) {
    m_pToolTip = new CGoxToolTip;
    if (!m_pToolTip->Create(this)) {
      delete m_pToolTip;
      m_pToolTip = nullptr;
    }
  }
  std::vector<AlertSymbolItem> items;
  const int rows = std::min(GetVisibleRowCount(), static_cast<int>(m_shown.size()) - m_nTop);
  for (int i = 0; i < rows; ++i) {
    AlertSymbolItem item;
    item.strSymbol = m_shown[static_cast<size_t>(m_nTop + i)]->symbol;
    item.rect = MarkRect(i);
    item.nFlags = m_rows.GetTab();
    items.push_back(item);
  }
  if (items.empty()) return;
  // Marks are registered once per symbol: a symbol shown twice (list mode 0) marks its first row.
  std::vector<AlertSymbolItem> fresh, known;
  for (const AlertSymbolItem& i : items) {
    const bool seen = std::any_of(fresh.begin(), fresh.end(), [&](const AlertSymbolItem& f) { return f.strSymbol == i.strSymbol; }) ||
                      std::any_of(known.begin(), known.end(), [&](const AlertSymbolItem& f) { return f.strSymbol == i.strSymbol; });
    if (seen) continue;
    (std::find(m_markSymbols.begin(), m_markSymbols.end(), i.strSymbol) == m_markSymbols.end() ? fresh : known).push_back(i);
  }
  if (!fresh.empty()) {
    mgr->AddMarks(m_hWnd, &fresh, 0, bar, m_pToolTip);
    for (const AlertSymbolItem& i : fresh) m_markSymbols.push_back(i.strSymbol);
  }
  if (!known.empty()) mgr->MoveMarks(m_hWnd, &known, 1, m_rows.GetTab());
  fresh.insert(fresh.end(), known.begin(), known.end());
  mgr->DrawMarks(m_hWnd, pDC, &fresh, m_rows.GetTab());
}

void CAlertGrid::RecalcColumns() {
  // The grid's column table follows the alert columns.
  DeleteAllColumns();
  for (const Column& c : m_columns) AddColumn(c.title, c.width, TRUE);
  const int lead = GetLeadColumnCount(), n = GetColumnCount();
  SetFixedColumns(lead);
  m_nFirstColumn = std::clamp(m_nFirstCol, lead, std::max(lead, n));
  SetFitMode(1);
  if (m_hWnd) CGridWnd::RecalcColumns();
}

void CAlertGrid::DrawGrid(CDC* pDC, const CRect& rc) {
  // The grid draws: the background, the header's cells, then each row in view with its cells.
  RecalcColumns();
  DrawBackground(pDC, &rc);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->GetTextColor();
  CFont* oldFont = m_pFonts[0] != nullptr ? pDC->SelectObject(m_pFonts[0]->GetFont()) : nullptr;
  const RECT header{rc.left, rc.top, rc.right, rc.top + m_nHeaderHeight};
  DrawHeader(&header, pDC, rc);
  int y = rc.top + m_nHeaderHeight;
  for (int row = m_nTop, v = 0; row < static_cast<int>(m_shown.size()) && y < rc.bottom; ++row, ++v, y += m_nRowHeight) {
    const RECT rowRect{rc.left, y, rc.right, y + m_nRowHeight};
    DrawRow(v, &rowRect, pDC);
  }
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}

void CAlertGrid::DrawBackground(CDC* pDC, const RECT* area) {
  // The header band in the header's colour (also past the last column), the rest in the grid's.
  CRect all(*area);
  CRect header(all.left, all.top, all.right, std::min(static_cast<int>(all.bottom), static_cast<int>(all.top) + m_nHeaderHeight));
  pDC->FillSolidRect(&header, Color(50));
  if (header.bottom < all.bottom) pDC->FillSolidRect(CRect(all.left, header.bottom, all.right, all.bottom), Color(20));
}

int CAlertGrid::GetArrowWidth() const { return m_pFonts[0] != nullptr ? m_pFonts[0]->GetDigitWidth() : 8; }

CRect CAlertGrid::SortArrowBox(const CRect& text, int arrowWidth) {
  CRect box(text.left, text.top + 2, text.right - 3, text.bottom - 7);
  box.left = box.right - arrowWidth;
  return box;
}

void CAlertGrid::DrawHeaderCell(int col, const RECT* rect, CDC* pDC) {
  if (col < 0 || col >= GetColumnCount()) return;
  // The header, with the sort arrow of list mode 1.
  const int sortField = m_rows.GetSortField(), sortState = m_rows.GetSortState();
  const Column& c = m_columns[static_cast<size_t>(col)];
  CRect cell(*rect);
  if (m_pFonts[0] != nullptr) pDC->SelectObject(m_pFonts[0]->GetFont());
  pDC->FillSolidRect(&cell, Color(50));
  pDC->Draw3dRect(&cell, Color(52), Color(53));
  CRect text = cell;
  text.DeflateRect(3, 1);
  if (col == m_hotHeaderCol) pDC->FillSolidRect(&text, Color(51));
  if (m_rows.GetListMode() == 1 && sortState > 0 && c.field == sortField) {
    // The raised triangle of the sort at the right, a digit of the text font wide: up while
    // ascending, down while descending.
    const int arrowWidth = GetArrowWidth();
    const CRect box = SortArrowBox(text, arrowWidth);
    if (box.left > text.left) DrawSortArrow(pDC, sortState != 1 ? 1 : 0, box.left, box.top, box.right, box.bottom);
    text.top += 2;
    text.right -= arrowWidth + 8;
    text.bottom -= 1;
  }
  pDC->SetTextColor(Color(56));
  // A header cell no wider than an ideograph and its ellipsis shows the ellipsis alone.
  const CString caption = text.Width() <= static_cast<int>(pDC->GetTextExtent(ACP("國...")).cx) ? CString("...") : c.title;
  pDC->DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | (IsTextField(c.field) ? DT_LEFT : DT_RIGHT));
}

void CAlertGrid::DrawRow(int v, const RECT* rowRect, CDC* pDC) {
  // Even rows of the view on colour 58, as far as the columns reach; odd ones on the background.
  if (v % 2 == 0) {
    int x = rowRect->left;
    for (int ci : ShownColumns()) x += m_columns[static_cast<size_t>(ci)].width;
    pDC->FillSolidRect(CRect(rowRect->left, rowRect->top, std::min(x, static_cast<int>(rowRect->right)), rowRect->bottom), Color(58));
  }
  CGridWnd::DrawRow(v, rowRect, pDC);
}

void CAlertGrid::DrawCell(int v, int ci, const RECT* rect, CDC* pDC) {
  const int row = m_nTop + v;
  if (row < 0 || row >= static_cast<int>(m_shown.size()) || ci < 0 || ci >= GetColumnCount()) return;
  const KelvoSymbolAlertCenterDataItem& r = *m_shown[static_cast<size_t>(row)];
  const Column& c = m_columns[static_cast<size_t>(ci)];
  CRect cell(*rect);
  cell.DeflateRect(3, 0);
  CString text;
  const int value = CellText(r, c.field, &text);
  COLORREF color = Color(21);
  int arrow = 0;  // the change's direction, drawn as a triangle before the number
  switch (c.field) {
    case kAlertFieldSymbol:
    case kAlertFieldName:
    case 155:
    case 156:
    case 157:
    case 164: {
      CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
      color = scheme != nullptr ? GetSymbolColor(r.symbol, scheme) : Color(25);
      // Room for the mark at the name's right end.
      if (c.code == 1 && ShowsAlertMarks()) cell.right = std::max(cell.left, cell.right - m_nRowHeight);
      if (c.field == kAlertFieldSymbol || text.IsEmpty()) text = AlertSymbolCode(r.symbol);
      break;
    }
    case kAlertFieldPrice:
    case kAlertFieldBid:
    case kAlertFieldAsk: {
      if (value == INT_MIN) break;
      int back = -1;
      color = Color(AlertPriceColor(r, value, FactsOf(r.symbol).decimals, &back));
      if (back >= 0) pDC->FillSolidRect(&cell, Color(back));
      break;
    }
    case 6:
    case kAlertFieldTriggerTime:
    case -9: color = Color(27); break;
    case kAlertFieldChange:
      if (value == INT_MIN) text = "--";
      else if (value != 0) {
        color = Color(value > 0 ? 28 : 29);
        if (m_pSettings == nullptr || m_pSettings->GetShowUpDownSymbol()) arrow = value > 0 ? 1 : -1;
      }
      break;
    case kAlertFieldChangeRatio:
    case -5:
    case -6: {
      const double n = std::atof(text);
      if (n != 0) color = Color(n > 0 ? 28 : 29);
      break;
    }
    case -1:
    case -3: color = Color(r.side == 1 ? 28 : r.side == 2 ? 29 : 27); break;
    default: break;
  }
  if (CFontRef* f = FontFor(c.field)) pDC->SelectObject(f->GetFont());
  if (arrow != 0) {
    // One and a half digits wide, starting 1.8 digits before the number; no room, no triangle.
    const int digit = static_cast<int>(pDC->GetTextExtent("8").cx);
    const int fontHeight = static_cast<int>(pDC->GetTextExtent("8").cy);
    const int textWidth = static_cast<int>(pDC->GetTextExtent(text).cx);
    const int left = std::max(static_cast<int>(cell.left), static_cast<int>(cell.right) - textWidth - digit * 18 / 10);
    const CRect tri(left, rect->top + fontHeight / 5, left + digit * 3 / 2, rect->top + fontHeight - 2);
    if (tri.right <= cell.right - textWidth && tri.Height() > 0) CDrawFunc::DrawTriangle(pDC, tri, color, arrow > 0 ? TRUE : FALSE);
  }
  pDC->SetTextColor(color);
  // A cell too narrow for even the ellipsis sample shows the ellipsis alone.
  const int sample = static_cast<int>(pDC->GetTextExtent(UsesTextFont(c.field) ? CString(ACP("國8...")) : CString("8...")).cx);
  text = AlertFitText(text, c.field, static_cast<int>(pDC->GetTextExtent(text).cx), cell.Width(), sample);
  pDC->DrawText(text, &cell, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | (IsTextField(c.field) ? DT_LEFT : DT_RIGHT));
  // The link under the mouse is underlined.
  if (v == m_hoverRow && ci == m_hoverCol && IsLinkField(c.field)) {
    const int w = std::min(static_cast<int>(pDC->GetTextExtent(text).cx), static_cast<int>(cell.Width()));
    pDC->FillSolidRect(cell.left, cell.bottom - 2, w, 1, color);
  }
}

void CAlertGrid::Print(CDC* pDC, int scale) {
  if (pDC == nullptr || !m_hWnd || m_pPane == nullptr) return;
  CRect rc;
  GetWindowRect(&rc);
  m_pPane->ScreenToClient(&rc);
  const CPoint old = pDC->OffsetViewportOrg(rc.left * scale, rc.top * scale);
  DrawGrid(pDC, CRect(0, 0, rc.Width(), rc.Height()));
  pDC->SetViewportOrg(old);
  // The title's list-mode buttons print where they stand while the title shows.
  if (m_pSettings != nullptr && m_pSettings->GetShowTitle())
    for (CGoxTwoStateTextBtn* b : {&m_btnAll, &m_btnBySymbol}) {
      if (!b->GetSafeHwnd() || !b->IsWindowVisible()) continue;
      CRect br;
      b->GetWindowRect(&br);
      m_pPane->ScreenToClient(&br);
      const CPoint o = pDC->OffsetViewportOrg(br.left * scale, br.top * scale);
      b->Printing(pDC);
      pDC->SetViewportOrg(o);
    }
  if (m_tabs.GetSafeHwnd()) {
    CRect tr;
    m_tabs.GetWindowRect(&tr);
    m_pPane->ScreenToClient(&tr);
    const CPoint o = pDC->OffsetViewportOrg(tr.left * scale, tr.top * scale);
    m_tabs.PrintTabs(pDC);
    pDC->SetViewportOrg(o);
  }
}
