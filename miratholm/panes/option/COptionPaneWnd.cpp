#include "miratholm/panes/option/COptionPaneWnd.h"

#include "miratholm/panes/option/COptContractWnd.h"
#include "miratholm/panes/option/COptQuotePaneWnd.h"
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"
#include "miratholm/panes/option/OptionProducts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "clientlibs/HalpProxy/HalpRelation.h"
#include "clientlibs/goxExcelAp/goxExcelAp.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

#include "miratholm/panes/option/OptionPaneShared.h"

using namespace option_pane;

namespace {
void (*g_strategyOpener)(COptionPaneWnd*) = nullptr;
}  // namespace

void COptionPaneWnd::SetStrategyOpener(void (*opener)(COptionPaneWnd*)) { g_strategyOpener = opener; }

void COptionPaneWnd::OnStrategy() {
  if (g_strategyOpener) g_strategyOpener(this);
}

namespace {

// The option table's rows of an underlying's chain: one a month, a week's series its own.
std::vector<COptionTable::Row> ChainRows(const std::string& underlying, const std::vector<OptionContract>& contracts,
                                         const OptionChain& chain) {
  std::vector<COptionTable::Row> rows;
  if (contracts.empty()) return rows;
  const std::string product = OptionProductOf(contracts.front().id);
  for (const OptionMonth& m : chain.Months())
    rows.push_back({"TF", product, m.Text(), product + " " + m.Text(), underlying});
  return rows;
}

// Fills the option table before any pane has loaded a chain: the default underlying's months.
std::vector<COptionTable::Row> LoadDefaultOptionRows() {
  const std::vector<OptionContract> contracts = LoadOptionContracts(kDefaultUnderlying);
  return ChainRows(kDefaultUnderlying, contracts, OptionChain::Build(contracts));
}

}  // namespace

void RegisterOptionPaneMode() {
  SetPaneWndClass(COptionPaneWnd::kMode, RUNTIME_CLASS(COptionPaneWnd));
  SetModeDataClass(COptionPaneWnd::kMode, RUNTIME_CLASS(COptionModeData));
  COptionTable::Get().SetLoader(&LoadDefaultOptionRows);
}

IMPLEMENT_DYNCREATE(COptionPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(COptionPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONUP()
  ON_COMMAND_RANGE(100, 299, OnRowButtonCmd)
  ON_MESSAGE(kMsgRowMenu, OnRowMenu)
  ON_MESSAGE(kMsgRowLink, OnRowLink)
  ON_COMMAND_RANGE(kCmdShowBoth, kCmdShowSpread, OnShowType)
  ON_COMMAND(kCmdSettings, OnSettings)
  ON_COMMAND(kCmdResetSystemPage, OnResetSystemPage)
  ON_COMMAND_RANGE(kCmdByMonth, kCmdByStrike, OnChainType)
  ON_COMMAND_RANGE(kCmdExport, kCmdExportActive, OnExportQuote)
  ON_CBN_SELCHANGE(kIdGroupSelector, OnGroupSelected)
  ON_CBN_SELCHANGE(kIdSpreadMonth, OnSpreadMonth)
  ON_CBN_SELENDOK(kIdProductSelector, OnProductSelected)
  ON_CBN_SELENDOK(kIdLinkedSelector, OnLinkedSelected)
  ON_CBN_SELENDOK(kIdSideCall, OnSideCall)
  ON_CBN_SELENDOK(kIdSidePut, OnSidePut)
  ON_COMMAND(kCmdStrategy, OnStrategy)
  ON_COMMAND(kCmdAddToList, OnAddToList)
  ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontSize)
  ON_COMMAND(kCmdFitColumns, OnFitColumnWidths)
  ON_CONTROL_RANGE(BN_CLICKED, kIdArrowCallFwd, kIdArrowPutBack, OnArrow)
  ON_CONTROL_RANGE(BN_CLICKED, kIdSpreadCall, kIdSpreadBear, OnSpreadRadio)
  ON_CBN_SELCHANGE(kIdSpreadGap, OnSpreadGap)
  ON_WM_CTLCOLOR()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_MESSAGE(WM_PANE_SHOW_SYMBOL, OnGroupSymbol)
  ON_MESSAGE(WM_STOCKMGR_SESSION, OnStockMgrNotify)
END_MESSAGE_MAP()

COptionPaneWnd::COptionPaneWnd() : m_poolUnderlying(0), m_poolOptions(0) {}

COptionPaneWnd::~COptionPaneWnd() = default;

COptionModeData* COptionPaneWnd::GetOptionModeData() {
  return dynamic_cast<COptionModeData*>(GetModeData(kMode));
}

int COptionPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CPaneWnd::OnCreate(cs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  // The detail windows and the spread controls paint themselves: the chain's painting leaves them.
  ModifyStyle(0, WS_CLIPCHILDREN);
  CreateSpreadControls();
  // The two sides of the chain, then the arrows that scroll their columns.
  if (!m_gridCall.Create(this, RECT{0, 0, 0, 0}, COptionGridWnd::kCallId) ||
      !m_gridPut.Create(this, RECT{0, 0, 0, 0}, COptionGridWnd::kPutId))
    return -1;
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) g->InitGridLayout();
  // The call grid keeps its columns against the strikes.
  m_gridCall.SetColumnDirection(0);
  m_gridPut.SetColumnDirection(1);
  // A side whose columns take less than its share of a wide pane would leave a blank band
  // (at the left of the calls, at the right of the puts): its columns share the room instead.
  for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) g->SetFillWidth(TRUE);
  for (UINT id = kIdArrowCallFwd; id <= kIdArrowPutBack; ++id) {
    COptionArrowButton& b = m_arrows[id - kIdArrowCallFwd];
    if (!b.Create("", WS_CHILD | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, id) || !b.LoadImage()) return -1;
  }
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  m_scrollBar.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kIdScrollBar, nullptr,
                     scheme ? scheme->GetStyle() : 0);
  AddSecondTimerClient(this);
  return 0;
}

void COptionPaneWnd::OnDestroy() {
  if (m_gridSpread && m_gridSpread->GetSafeHwnd()) m_gridSpread->DestroyWindow();
  m_gridSpread.reset();
  KillTimer(kCycleTimer);
  RemoveSecondTimerClient(this);
  if (m_contract && m_contract->m_hWnd) m_contract->DestroyWindow();
  m_contract.reset();
  for (COptQuotePaneWnd** q : {&m_callQuote, &m_putQuote})
    if (*q) {
      (*q)->DestroyWindow();
      delete *q;
      *q = nullptr;
    }
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  if (m_hOptionList) m_poolOptions.RemoveQuoteListWithData(m_hOptionList);
  m_hOptionList = 0;
  m_subscribed.clear();
  m_poolOptions.ClearPoolStockKey();
  m_poolUnderlying.ClearPoolStockKey();
  CPaneWnd::OnDestroy();
}

void COptionPaneWnd::OnInitialUpdate() {
  COptionModeData* md = GetOptionModeData();
  // A cell of this mode whose page holds no settings for it starts from the defaults.
  if (CPaneModeSet* set = GetModeDataSet(); !md && set && set->AddNewModeData(kMode)) {
    md = GetOptionModeData();
    if (md) md->Validate();
  }
  if (!md) return;
  if (!IsReady()) {
    m_poolUnderlying.Init("OptionPane");
    m_poolOptions.Init("OptionPane");
  }
  if (m_cbProduct.GetSafeHwnd() && m_cbProduct.GetCount() == 0) InitProductSelection();
  // Widths the user gave the columns come back with the page; RebuildColumns drops them when
  // they no longer match the columns.
  if (!IsReady())
    SetAutoColumnWidth(md->GetShowType() == 4 ? md->GetSpreadQuoteGridColWidth().GetSize() == 0
                                              : md->GetCallGridColWidth().GetSize() == 0 || md->GetPutGridColWidth().GetSize() == 0);
  ApplySettings();
  BuildRelationMap();
  CPaneWnd::OnInitialUpdate();
  RecalcLayout();
  CentreOnAtTheMoney();
  RestartCycleTimer();
  RedrawGrids();
}

void COptionPaneWnd::ApplySettings() {
  COptionModeData* md = GetOptionModeData();
  if (!md) return;
  m_columns.clear();
  for (INT_PTR i = 0; i < md->GetTitleID().GetSize(); ++i)
    if (md->GetTitleID()[i] < kArbFirst) m_columns.push_back(md->GetTitleID()[i]);
  m_showType = md->GetShowType() >= 2 && md->GetShowType() <= 4 ? md->GetShowType() : 1;
  // The spread view pairs strikes of one month: it lists the chain by month.
  m_chainType = md->GetType() == 2 && m_showType != 4 ? 2 : 1;
  m_gridMode = m_chainType == 2 && md->GetFieldType() == 2;
  m_spreadType = md->GetSpreadQuoteType() >= 1 && md->GetSpreadQuoteType() <= 4 ? md->GetSpreadQuoteType() : 1;
  m_spreadGap = SpreadDistanceOf(std::string(md->GetPriceGapInfo().GetString()));
  // The parity columns need both sides.
  // The parity columns compare a month's options with that month's futures.
  m_showArbitrage = md->GetShowArbitrage() > 0 && m_showType == 1 && m_chainType == 1;
  m_showDetail = md->GetShowQuote() > 0;
  m_strikesDescending = md->GetPriceSortType() == 2;
  m_sortCall = md->GetSortCall() != 0;
  m_sortColumn = md->GetSortColumn() >= 0 ? static_cast<UINT>(md->GetSortColumn()) : 0;
  m_sortState = md->GetSortColumn() >= 0 && md->GetAscending() >= 1 && md->GetAscending() <= 2 ? md->GetAscending() : 0;
  m_cycleMode = md->GetCycleMode();
  m_cycleSec = std::clamp(md->GetCycleSec(), 3, 180);
  LoadChain();
  ShowSpreadQuoteType();
  FillPriceGapSelector();
  RebuildSpreadView();
  RebuildColumns();
}

void COptionPaneWnd::LoadChain() {
  COptionModeData* md = GetOptionModeData();
  CString symbol;
  if (md) md->GetSymbolID(&symbol);
  symbol.Trim();
  std::string underlying = symbol.IsEmpty() ? std::string(kDefaultUnderlying) : std::string(symbol.GetString());
  // The underlying's attribute 19 names further underlyings whose options join its chain.
  std::vector<std::string> further;
  {
    CStockkeyPoolMgr pool;
    pool.AddPoolStockKey(underlying.c_str());
    CString text;
    if (CStockKey* key = pool.GetPoolStockKey(underlying.c_str()); key && key->GetExtAttrField(19, "V1", text))
      further = FurtherUnderlyingsOf(std::string(text.GetString()));
  }
  std::vector<OptionContract> contracts = LoadOptionContracts(underlying, further);
  m_chain = OptionChain::Build(contracts);
  m_underlying = underlying;
  // The months feed the option table; a chain by strike is shown from the same contracts.
  const OptionChain byStrike = m_chainType == 2 ? OptionChain::BuildByStrike(contracts) : OptionChain();
  // The option table lists the underlyings with a chain, one row per month, for the
  // settings sheet's choice of product and month.
  if (!m_chain.Months().empty()) {
    std::vector<COptionTable::Row> rows;
    for (const COptionTable::Row& r : COptionTable::Get().Rows())
      if (r.size() < 5 || r[4] != underlying) rows.push_back(r);
    for (COptionTable::Row& r : ChainRows(underlying, contracts, m_chain)) rows.push_back(std::move(r));
    COptionTable::Get().SetRows(std::move(rows));
    if (md && symbol.IsEmpty()) md->SetSymbolID(CString(underlying.c_str()), TRUE, FALSE);
  }
  // The underlying's spot and every month's futures are held for the quote lines.
  m_poolUnderlying.ClearPoolStockKey();
  m_poolUnderlying.AddPoolStockKey(underlying.c_str());
  m_nearFutures.clear();
  for (const OptionMonth& m : m_chain.Months()) {
    if (m.futuresId.empty()) continue;
    m_poolUnderlying.AddPoolStockKey(m.futuresId.c_str());
    if (m_nearFutures.empty()) m_nearFutures = m.futuresId;
  }
  m_underlyingFutures = LoadUnderlyingFutures(underlying);
  // The symbol the quote service links to the underlying, with its read id, for the second line.
  m_linkedLineId.clear();
  if (CStockKey* spot = UnderlyingKey()) {
    CString linked;
    if (spot->GetExtAttrField(17, "V1", linked) && !linked.IsEmpty()) {
      m_linkedLineId = linked.GetString();
      m_poolUnderlying.AddPoolStockKey(linked);
      CString read;
      if (CStockKey* k = m_poolUnderlying.GetPoolStockKey(linked); k && k->GetReadID(read) && !read.IsEmpty())
        m_poolUnderlying.AddPoolStockKey(read);
    }
  }
  if (m_chainType == 2) m_chain = byStrike;
  // The stored month ("1,yyyymm") or strike ("2,strike") and its first row ("1,yyyymm,row")
  // when they still exist; else the first month or strike, which is then stored.
  int month = m_chain.Months().empty() ? -1 : 0;
  int top = -1;
  if (md && month >= 0) {
    const CString item = GetActiveItemKey();
    const int comma = item.Find(',');
    int found = -1;
    // A month is known by its label, a week's series by its label and week code; a strike by
    // its text exactly.
    if (comma > 0 && std::atoi(item.Left(comma).GetString()) == m_chainType) {
      const std::string name = item.Mid(comma + 1).GetString();
      found = m_chainType == 1 ? m_chain.FindMonthText(name) : m_chain.FindMonth(name);
    }
    if (found >= 0) {
      month = found;
    } else {
      // The first standard month, not a week's series, stands in.
      month = m_chainType == 1 ? std::max(m_chain.DefaultMonthIndex(0), 0) : 0;
      md->SetActiveItem(CString(ActiveItemKey(month).c_str()));
    }
    const std::string scroll = md->GetScrollPosInfo().GetString();
    // Pages written before the key carried the listing name the month alone.
    for (const std::string& key : {ActiveItemKey(month), m_chain.Months()[static_cast<size_t>(month)].label}) {
      if (scroll.size() > key.size() && scroll.compare(0, key.size(), key) == 0 && scroll[key.size()] == ',') {
        top = std::atoi(scroll.c_str() + key.size() + 1);
        break;
      }
    }
  }
  m_month = month;
  m_top = std::max(top, 0);
  m_centred = top >= 0 || m_chainType == 2;
  m_marks.clear();
  ApplyRowOrder();
  RestoreDetailContracts();
  FillGroupSelector();
  FillLinkedCombo();
}

void COptionPaneWnd::FillGroupSelector() {
  if (m_cbSpreadMonth.GetSafeHwnd()) {
    m_cbSpreadMonth.ResetContent();
    for (const OptionMonth& g : m_chain.Months()) m_cbSpreadMonth.AddString(CString(g.Text().c_str()));
    if (m_month >= 0) m_cbSpreadMonth.SetCurSel(m_month);
  }
  if (!m_cbGroup.GetSafeHwnd()) return;
  m_cbGroup.ResetContent();
  // The months of a chain by month, the strikes of a chain by strike; the item data tells which.
  const DWORD_PTR kind = m_chainType == 2 ? 1 : 2;
  for (const OptionMonth& g : m_chain.Months()) {
    const int item = m_cbGroup.AddString(CString(g.Text().c_str()));
    if (item >= 0) m_cbGroup.SetItemData(item, kind);
  }
  if (m_month >= 0) m_cbGroup.SetCurSel(m_month);
}

void COptionPaneWnd::OnGroupSelected() {
  const int sel = m_cbGroup.GetCurSel();
  if (sel >= 0 && sel != m_month) {
    // Another month starts in strike order: a sort chosen for one month says nothing of the next.
    if (m_sortState) {
      m_sortState = 0;
      m_sortColumn = 0;
      if (COptionModeData* md = GetOptionModeData()) md->SetSort(m_sortCall ? 1 : 0, -1, 0);
    }
    // Its columns are measured afresh and shown from the first one; widths the user dragged
    // for the last group give way.
    SetAutoColumnWidth(true);
    SelectMonth(sel);
    if (!IsSpreadView()) {
      // The detail windows start again from the group's first contracts.
      ResetDetailContracts(true, true);
      RebuildColumns();
      for (COptionGridWnd* g : {&m_gridCall, &m_gridPut}) {
        g->SetFitMode(1);
        g->ScrollToColumn(0);
      }
      RecalcLayout();
      RedrawGrids();
    }
  }
  SetFocus();
}

void COptionPaneWnd::OnChainType(UINT id) {
  COptionModeData* md = GetOptionModeData();
  const int type = id == kCmdByStrike ? 2 : 1;
  if (!md || type == m_chainType || IsSpreadView()) return;
  md->SetType(type);
  md->SetActiveItem(CString());
  md->SetScrollPosInfo(CString());
  MarkPageModified(2);
  OnModeDataChanged(md);
}

int COptionPaneWnd::RowCount() const {
  if (IsSpreadView()) return static_cast<int>(m_spreadRows.size());
  if (m_month < 0 || m_month >= static_cast<int>(m_chain.Months().size())) return 0;
  return static_cast<int>(m_chain.Months()[static_cast<size_t>(m_month)].rows.size());
}

CStockKey* COptionPaneWnd::OptionKey(const std::string& id) const {
  return id.empty() ? nullptr : m_poolOptions.GetPoolStockKey(id.c_str());
}

CStockKey* COptionPaneWnd::FuturesKey() const {
  if (m_month < 0 || m_month >= static_cast<int>(m_chain.Months().size())) return nullptr;
  // A strike's rows are months: the quote line shows the near month's futures.
  const std::string& id = m_chainType == 2 ? m_nearFutures : m_chain.Months()[static_cast<size_t>(m_month)].futuresId;
  return id.empty() ? nullptr : m_poolUnderlying.GetPoolStockKey(id.c_str());
}

CStockKey* COptionPaneWnd::UnderlyingKey() const {
  return m_underlying.empty() ? nullptr : m_poolUnderlying.GetPoolStockKey(m_underlying.c_str());
}

double COptionPaneWnd::PriceOf(CStockKey* key, int field) const {
  if (!key) return kNaN;
  const long v = key->GetField(field);
  if (IsNoValue(v)) return kNaN;
  return static_cast<double>(v) / std::pow(10.0, key->GetDecimalPt());
}

double COptionPaneWnd::AtTheMoneyPrice() const {
  // The month's futures price, else the spot's.
  for (CStockKey* key : {FuturesKey(), UnderlyingKey()}) {
    if (!key) continue;
    double p = PriceOf(key, SF_PRICE);
    if (!(p > 0)) p = PriceOf(key, SF_REFERENCE);
    if (p > 0) return p;
  }
  return kNaN;
}

void COptionPaneWnd::CentreOnAtTheMoney() {
  // Cycling pages are not centred either.
  // In grid mode the rows are the fields: nothing to centre.
  if (m_centred || m_cycleMode || m_gridMode || RowCount() == 0) {
    ScrollTo(m_top);  // a stored first row is kept inside the rows
    return;
  }
  const int atm = m_chain.AtTheMoneyRow(m_month, AtTheMoneyPrice());
  if (atm >= 0) m_centred = true;
  ScrollTo(atm < 0 ? 0 : atm - std::max(m_visibleRows, 1) / 2);
}

void COptionPaneWnd::SelectMonth(int index) {
  if (m_chain.Months().empty()) return;
  index = std::clamp(index, 0, static_cast<int>(m_chain.Months().size()) - 1);
  m_month = index;
  m_centred = false;
  m_marks.clear();
  ResolveArbFuturesOfMonth();
  ApplyRowOrder();
  // The page's contracts while they are of this month; otherwise the month's first ones.
  RestoreDetailContracts();
  RebuildSpreadView();
  if (m_gridMode) RebuildColumns();  // the columns are the strike's months
  if (COptionModeData* md = GetOptionModeData()) {
    md->SetActiveItem(CString(ActiveItemKey(index).c_str()));
  if (m_cbGroup.GetSafeHwnd() && m_cbGroup.GetCurSel() != index) m_cbGroup.SetCurSel(index);
  if (m_cbSpreadMonth.GetSafeHwnd()) m_cbSpreadMonth.SetCurSel(index);
  }
  CentreOnAtTheMoney();
  SaveScrollPos();
  RestartCycleTimer();
  RedrawGrids();
}

void COptionPaneWnd::ScrollTo(int top) {
  const int n = ScrollRows();
  top = std::clamp(top, 0, std::max(n - std::max(m_visibleRows, 1), 0));
  m_top = top;
  LayoutRowButtons();
  SubscribeVisibleRows();
  UpdateScrollBar();
  // The spread grid draws from the rows it was handed, from the first one in view.
  if (IsSpreadView()) PushSpreadRows();
  RedrawGrids();
}

void COptionPaneWnd::UpdateScrollBar() {
  if (!m_scrollBar.GetSafeHwnd()) return;
  // The rows changed in number (a month, a view or a distance): the bar may come or go.
  const bool want = ScrollRows() > m_visibleRows && m_visibleRows > 0;
  if (want != m_scrollShown) {
    RecalcLayout();
    RedrawGrids();
  }
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = std::max(ScrollRows() - 1, 0);
  si.nPage = static_cast<UINT>(std::max(m_visibleRows, 1));
  si.nPos = m_top;
  m_scrollBar.SetScrollInfo(&si, TRUE);
}

void COptionPaneWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Only a scroll bar's own messages (the keys and the wheel send them as the bar's).
  if (!bar || m_chain.Months().empty()) return;
  // Asked for by the user: the rows stay where they are put from now on.
  m_centred = true;
  const int n = ScrollRows(), page = std::max(m_visibleRows, 1);
  int p = m_top;
  switch (code) {
    case SB_LINEUP: if (p > 0) --p; break;
    case SB_LINEDOWN: if (std::min(p + page, n) < n) ++p; break;
    case SB_PAGEUP: p = std::max(p - page, 0); break;
    case SB_PAGEDOWN: p = std::min(p + page, std::max(n - page, 0)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: p = static_cast<int>(pos); break;
    default: break;
  }
  if (p == m_top) return;
  ScrollTo(p);
  SaveScrollPos();
}

void COptionPaneWnd::ScrollByUser(int top) {
  // A price arriving later would otherwise pull the rows back around the money.
  m_centred = true;
  ScrollTo(top);
  SaveScrollPos();
}

std::string COptionPaneWnd::ActiveItemKey(int group) const {
  if (group < 0 || group >= static_cast<int>(m_chain.Months().size())) return std::string();
  const OptionMonth& m = m_chain.Months()[static_cast<size_t>(group)];
  return std::to_string(m_chainType) + "," + (m_chainType == 1 ? m.Text() : m.label);
}

CString COptionPaneWnd::GetActiveItemKey() {
  COptionModeData* md = GetOptionModeData();
  if (md == nullptr) return CString();
  CString key = md->GetActiveItem();
  if (m_chainType != 1 || key.Find(',') < 0) return key;
  // The spread view takes a week's series as its month.
  for (const OptionMonth& m : m_chain.Months()) {
    const CString text(("1," + m.Text()).c_str());
    if (text != key) continue;
    if (m.IsWeekly() && md->GetShowType() == 4) key = CString(("1," + m.label).c_str());
    break;
  }
  return key;
}

BOOL COptionPaneWnd::HasWeeklyMonths() const { return m_chainType == 1 && m_chain.HasWeeklyMonths(); }

void COptionPaneWnd::SaveScrollPos() {
  COptionModeData* md = GetOptionModeData();
  // In grid mode the rows are the fields: nothing to keep.
  if (!md || m_gridMode || RowCount() == 0) return;
  md->SetScrollPosInfo(CString((ActiveItemKey(m_month) + "," + std::to_string(m_top)).c_str()));
}

void COptionPaneWnd::SubscribeVisibleRows() {
  m_derived.clear();  // figures of the rows now in view are computed when first shown
  std::vector<std::string> ids;
  const int n = RowCount();
  const int shown = std::max(m_visibleRows, 1);
  // The spread view holds both legs of each row in view.
  for (int r = m_top; IsSpreadView() && r < n && r < m_top + shown; ++r) {
    const SpreadRowDef& d = m_spreadRows[static_cast<size_t>(r)].def;
    for (const std::string* id : {&d.lowId, &d.highId})
      if (std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
  }
  int first = 0, end = 0;
  ShownChainRows(&first, &end);
  for (int r = first; r < end; ++r) {
    const OptionChainRow& row = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(r)];
    if (!row.callId.empty() && m_showType != 3) ids.push_back(row.callId);
    if (!row.putId.empty() && m_showType != 2) ids.push_back(row.putId);
  }
  if (ids == m_subscribed && (m_hOptionList || ids.empty())) {
    // The same contracts may stand in other rows (a new sort): the entries follow the rows.
    if (!IsSpreadView()) RebuildDerivedCaches();
    return;
  }
  std::string csv;
  for (const std::string& id : ids) csv += (csv.empty() ? "" : ",") + id;
  if (!m_hOptionList) m_hOptionList = m_poolOptions.AddQuoteListWithData(csv.c_str());
  else m_poolOptions.UpdateQuoteListWithData(m_hOptionList, csv.c_str());
  m_subscribed = std::move(ids);
  for (const std::string& id : m_subscribed)
    if (CStockKey* key = OptionKey(id)) key->UpdateQuote();
  // Rows scrolled into view are computed afresh, without highlights.
  if (IsSpreadView()) RecalcSpreadRows(true);
  else RebuildDerivedCaches();
}

void COptionPaneWnd::RestartCycleTimer() {
  if (!m_hWnd) return;
  if (m_cycleMode && ScrollRows() > m_visibleRows && m_visibleRows > 0) {
    // The pages take turns from here on; centring on the money would break their order.
    m_centred = true;
    SetTimer(kCycleTimer, static_cast<UINT>(m_cycleSec) * 1000, nullptr);
  } else
    KillTimer(kCycleTimer);
}

void COptionPaneWnd::OnSecondTimer() {
  if (!m_hWnd || !m_flashOn) return;
  // Nothing while a menu or the settings sheet is open (its close repaints); the marks keep
  // while the page's borders or a column are dragged.
  if (m_cycleHeld) return;
  m_refreshPending = false;
  CPageViewWnd* view = GetPageViewWnd();
  if ((view && view->IsSplitterTracking()) || m_gridCall.IsTracking() || m_gridPut.IsTracking()) return;
  ExpireSpreadHighlights(NowSeconds());
  ExpireChainMarks(NowSeconds());
}

void COptionPaneWnd::OnTimer(UINT_PTR id) {
  if (id != kCycleTimer) {
    CPaneWnd::OnTimer(id);
    return;
  }
  // Not while a menu or the settings sheet is open, nor while a column is being resized.
  if (m_cycleHeld || m_gridCall.IsTracking() || m_gridPut.IsTracking()) return;
  const int n = ScrollRows(), v = m_visibleRows;
  if (n <= v || v <= 0) return;
  ScrollTo(NextCyclePage(m_top, v, n));
  SaveScrollPos();
}

void COptionPaneWnd::OnSize(UINT type, int cx, int cy) {
  CPaneWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !IsReady()) return;
  RecalcLayout();
  ScrollTo(m_top);
  RestartCycleTimer();
}

void COptionPaneWnd::RecalcLayout() {
  RECT client = {0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&client);
  int height = 14;
  COptionModeData* md = GetOptionModeData();
  if (md)
    if (CFontRef* f = md->GetFont(0)) height = std::max(f->GetHeight(), 10);
  // The pane's rows are the grids' rows: the middle column lines up with them.
  m_rowHeight = m_gridCall.GetSafeHwnd() ? m_gridCall.GetRowHeight() : height + 7;
  const int gridHeader = m_gridCall.GetSafeHwnd() ? m_gridCall.GetHeaderHeight() : height + 10;
  const int w = client.right - client.left;
  m_rcToolbar = {client.left, client.top, client.right, client.top + 2 * m_rowHeight};
  m_rcSpot = {client.left, client.top, client.left + w / 2, client.top + m_rowHeight};
  m_rcFutures = {client.left + w / 2, client.top, client.right, client.top + m_rowHeight};
  // A chain whose at-the-money call is flagged says so at the strip's left.
  m_rcAtmLabel = {0, 0, 0, 0};
  if (md && m_hWnd && !IsSpreadView() && IsAtTheMoneyFlagged())
    if (CFontRef* f = md->GetLargerFont(0); f && f->GetFont()) {
      // Measured in the bold copy it is drawn in, so that the label is never cut.
      LOGFONT lf{};
      f->GetFont()->GetLogFont(&lf);
      lf.lfWeight = FW_BOLD;
      CFont bold;
      bold.CreateFontIndirect(&lf);
      CClientDC dc(this);
      CFont* old = dc.SelectObject(&bold);
      const int lw = static_cast<int>(dc.GetTextExtent(ResText(43460)).cx);
      dc.SelectObject(old);
      m_rcAtmLabel = {m_rcToolbar.left, m_rcToolbar.top, std::min(m_rcToolbar.left + lw, static_cast<int>(m_rcToolbar.right)), m_rcToolbar.top + m_rowHeight};
      m_rcToolbar.left = std::min(m_rcAtmLabel.right + 12, static_cast<int>(m_rcToolbar.right));
    }
  // Outside the spread view a caption strip names the sides above the grids, whose own header
  // rows carry the column titles.
  const int gridTop = m_rcToolbar.bottom + m_rowHeight;
  // The spread view shows its own grid, whose header has two levels.
  UpdateSpreadGrid();
  const int spreadHeader = m_gridSpread ? m_gridSpread->GetHeaderHeight() : 2 * m_rowHeight;
  m_rcHeader = IsSpreadView() ? RECT{client.left, m_rcToolbar.bottom, client.right, m_rcToolbar.bottom + spreadHeader}
                              : RECT{client.left, m_rcToolbar.bottom, client.right, gridTop + gridHeader};
  m_rcBody = {client.left, m_rcHeader.bottom, client.right, std::max(client.bottom, m_rcHeader.bottom)};
  // The detail windows take the room below the bar the user drags (the middle at first), while
  // at least three rows stay on either side.
  m_rcDetail = {0, 0, 0, 0};
  if (m_showDetail && !IsSpreadView()) {
    int want = 0;
    const int extent = m_rcBody.bottom - m_rcBody.top;
    if (md && !CRect(md->GetSeparator()).IsRectEmpty()) {
      want = md->GetSeparator().top;
      // The bar keeps its share of the chain area when the pane changes its height.
      if (m_splitExtent <= 0 && extent > 6 * m_rowHeight) m_splitExtent = extent;
      if (m_splitExtent > 0 && m_splitExtent != extent && extent > 0)
        want = m_rcBody.top + static_cast<int>(static_cast<long long>(want - m_rcBody.top) * extent / m_splitExtent);
    } else {
      DefaultSplitter();
      want = m_rcSeparator.top;
    }
    const int low = m_rcBody.top + 3 * m_rowHeight, high = m_rcBody.bottom - 3 * m_rowHeight;
    const int top = high > low ? std::clamp(want, low, high) : (m_rcBody.top + m_rcBody.bottom) / 2;
    m_rcSeparator = {client.left + 2, top, client.right - 2, top + 2};
    m_rcDetail = {client.left, m_rcSeparator.bottom + 1, client.right, m_rcBody.bottom};
    m_rcBody.bottom = m_rcSeparator.top - 1;
  } else {
    m_rcSeparator = {0, 0, 0, 0};
  }
  const int rowsOf = ScrollRows();
  m_visibleRows = std::max((m_rcBody.bottom - m_rcBody.top) / m_rowHeight, 0);
  // Rows that do not all fit get a scroll bar at the body's right, which narrows the grid.
  constexpr int kScrollWidth = 16;
  m_scrollShown = rowsOf > m_visibleRows && m_visibleRows > 0 && w > 4 * kScrollWidth;
  if (m_scrollBar.GetSafeHwnd()) {
    if (m_scrollShown)
      m_scrollBar.MoveWindow(m_rcBody.right - kScrollWidth, m_rcBody.top, kScrollWidth, m_rcBody.bottom - m_rcBody.top, FALSE);
    m_scrollBar.ShowWindow(m_scrollShown ? SW_SHOWNA : SW_HIDE);
  }
  const int gridWidth = m_scrollShown ? w - kScrollWidth : w;
  int middle = 0;
  if (m_hWnd && md) {
    CClientDC dc(this);
    middle = MeasureMiddleColumn(&dc);
  }
  if (middle <= 0) middle = std::max(height * 5, 60);
  m_strikeWidth = std::min(middle, std::max(gridWidth, 0));
  const RECT area = {client.left, gridTop, client.left + std::max(gridWidth, 0), m_rcBody.bottom};
  RECT call = {0, 0, 0, 0}, put = {0, 0, 0, 0};
  if (IsSpreadView()) {
    m_rcGrid = {0, 0, 0, 0};
  } else if (m_showType == 2 || m_showType == 3) {
    // One side: the strikes at the left, the side's grid beside them.
    m_rcGrid = {area.left, area.top, std::min(area.left + m_strikeWidth, static_cast<int>(area.right)), area.bottom};
    RECT& side = m_showType == 2 ? call : put;
    side = {m_rcGrid.right, area.top, area.right, area.bottom};
  } else {
    SplitGridArea(area, m_strikeWidth, m_showArbitrage && !m_gridMode, &call, &m_rcGrid, &put);
  }
  m_callWidth = call.right - call.left;
  m_putWidth = put.right - put.left;
  // Beside the strikes the calls stand against them; a side shown alone starts at its left.
  m_gridCall.SetColumnDirection(m_showType == 1 ? 0 : 1);
  m_gridPut.SetColumnDirection(1);
  if (m_showType == 1 && m_showArbitrage) m_gridCall.SetFitMode(1);
  m_rcHeadCall = {call.left, m_rcToolbar.bottom, call.right, gridTop};
  m_rcHeadPut = {put.left, m_rcToolbar.bottom, put.right, gridTop};
  PlaceGrids(call, put);
  if (m_gridSpread && m_gridSpread->GetSafeHwnd())
    m_gridSpread->MoveWindow(client.left, m_rcToolbar.bottom, std::max(gridWidth, 0), m_rcBody.bottom - m_rcToolbar.bottom, TRUE);
  LayoutSpreadControls();
  UpdateDetailWindows();
  LayoutGrids();
  LayoutSpotInfo();
  LayoutRowButtons();
}

int COptionPaneWnd::SelectedRow() const {
  if (IsSpreadView() || RowCount() == 0) return -1;
  const std::vector<OptionChainRow>& rows = m_chain.Months()[static_cast<size_t>(m_month)].rows;
  for (const CString* side : {&m_detailCall, &m_detailPut}) {
    if (side->IsEmpty()) continue;
    for (size_t i = 0; i < rows.size(); ++i)
      if (side->CompareNoCase((side == &m_detailCall ? rows[i].callId : rows[i].putId).c_str()) == 0)
        return static_cast<int>(i);
  }
  return -1;
}

bool COptionPaneWnd::IsContractOfUnderlying(const CString& symbol) {
  COptionModeData* md = GetOptionModeData();
  if (symbol.IsEmpty() || md == nullptr) return false;
  // A contract's id begins with its underlying's code; once the chain's contracts are known,
  // only they count.
  CString id;
  md->GetSymbolID(&id);
  const int dot = id.Find('.');
  const CString prefix = dot < 0 ? id : id.Left(dot);
  bool ok = false;
  if (prefix.GetLength() >= 1) ok = symbol.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
  if (RowCount() > 0) {
    ok = false;
    for (const OptionChainRow& r : m_chain.Months()[static_cast<size_t>(m_month)].rows)
      if ((!r.callId.empty() && symbol.CompareNoCase(r.callId.c_str()) == 0) ||
          (!r.putId.empty() && symbol.CompareNoCase(r.putId.c_str()) == 0))
        ok = true;
  }
  return ok;
}

void COptionPaneWnd::ResetDetailContracts(bool call, bool put) {
  if (RowCount() == 0) return;
  const std::vector<OptionChainRow>& rows = m_chain.Months()[static_cast<size_t>(m_month)].rows;
  auto first = [&](bool callSide) {
    for (const OptionChainRow& r : rows) {
      const std::string& id = callSide ? r.callId : r.putId;
      if (!id.empty()) return CString(id.c_str());
    }
    return CString();
  };
  COptionModeData* md = GetOptionModeData();
  if (call) {
    m_detailCall = first(true);
    if (md && m_showDetail) md->SetCallProdID(m_detailCall);
  }
  if (put) {
    m_detailPut = first(false);
    if (md && m_showDetail) md->SetPutProdID(m_detailPut);
  }
}

void COptionPaneWnd::RestoreDetailContracts() {
  COptionModeData* md = GetOptionModeData();
  if (!md || RowCount() == 0) return;
  const CString call = md->GetCallProdID(), put = md->GetPutProdID();
  if (call.IsEmpty() && put.IsEmpty()) {
    ResetDetailContracts(true, true);
    return;
  }
  // A contract of the chain shown keeps its side; one of another month or chain gives way to
  // its side's first contract, and a side the page keeps empty stays without one.
  const bool callKept = call.IsEmpty() || IsContractOfUnderlying(call);
  const bool putKept = put.IsEmpty() || IsContractOfUnderlying(put);
  if (callKept) m_detailCall = call;
  if (putKept) m_detailPut = put;
  ResetDetailContracts(!callKept, !putKept);
}

void COptionPaneWnd::SelectRowContracts(int row) {
  if (IsSpreadView() || row < 0 || row >= RowCount()) return;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  // A side not shown keeps no contract.
  m_detailCall = m_showType != 3 ? CString(r.callId.c_str()) : CString();
  m_detailPut = m_showType != 2 ? CString(r.putId.c_str()) : CString();
  if (COptionModeData* md = GetOptionModeData()) {
    md->SetCallProdID(m_detailCall);
    md->SetPutProdID(m_detailPut);
  }
}

void COptionPaneWnd::UpdateDetailWindows() {
  if (!m_hWnd) return;
  const bool want = m_showDetail && !IsSpreadView() && m_rcDetail.bottom > m_rcDetail.top;
  // The quote windows of the sides shown, the contract window beside them.
  const bool wantCall = want && m_showType != 3, wantPut = want && m_showType != 2;
  COptionModeData* md = GetOptionModeData();
  auto quoteWnd = [&](COptQuotePaneWnd*& wnd, bool wanted, UINT id) {
    if (!wanted) {
      if (wnd) wnd->DestroyWindow();
      delete wnd;
      wnd = nullptr;
      return;
    }
    if (wnd) return;
    COptQuotePaneWnd* q = id == COptQuotePaneWnd::kCallId ? static_cast<COptQuotePaneWnd*>(new CCallQuotePaneWnd)
                                                          : new CPutQuotePaneWnd;
    // The fonts first: the tick windows measure their rows when they are created.
    if (md) q->SetFontSettings(md->GetFontSize(), md->GetTextFontFace(), md->GetDigitFontFace());
    q->ResetTickModeData();
    if (!q->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, id)) {
      delete q;
      return;
    }
    q->OnInitialUpdate();
    wnd = q;
  };
  quoteWnd(m_callQuote, wantCall, COptQuotePaneWnd::kCallId);
  quoteWnd(m_putQuote, wantPut, COptQuotePaneWnd::kPutId);
  if (!want) {
    if (m_contract && m_contract->m_hWnd) m_contract->DestroyWindow();
    m_contract.reset();
    return;
  }
  if (!m_contract) {
    auto wnd = std::make_unique<COptCallPutContractWnd>();
    if (!wnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE, m_rcDetail, this, COptCallPutContractWnd::kId)) return;
    wnd->Init();
    m_contract = std::move(wnd);
  }
  if (md) {
    CFontRef* text = md->GetFont(0);
    CFontRef* digit = md->GetFont(1);
    m_contract->SetFonts(text ? text->GetFont() : nullptr, digit ? digit->GetFont() : nullptr);
  }
  m_contract->SetShowType(m_showType);
  // Both sides: call quote, contract, put quote in thirds, 2 pixels apart; one side: its quote
  // in two thirds, then the contract.
  const int l = m_rcDetail.left, r = m_rcDetail.right, t = m_rcDetail.top, h = m_rcDetail.bottom - m_rcDetail.top;
  const int w = r - l;
  auto place = [&](CWnd* wnd, int left, int right) {
    if (wnd && wnd->GetSafeHwnd()) wnd->MoveWindow(left, t, std::max(right - left, 0), h, TRUE);
  };
  if (m_showType == 1) {
    const int third = w / 3;
    place(m_callQuote, l, l + third);
    place(m_contract.get(), l + third + 2, l + 2 * third + 2);
    place(m_putQuote, l + 2 * third + 4, r);
  } else {
    const int two = 2 * w / 3;
    place(m_showType == 2 ? static_cast<CWnd*>(m_callQuote) : static_cast<CWnd*>(m_putQuote), l, l + two);
    place(m_contract.get(), l + two + 2, r);
  }
  // Each side's own contract; a side that is not shown has none.
  CString call = m_showType != 3 ? m_detailCall : CString();
  CString put = m_showType != 2 ? m_detailPut : CString();
  m_contract->SendMessage(COptCallPutContractWnd::kMsgSetCall, reinterpret_cast<WPARAM>(&call), COptCallPutContractWnd::kMsgSetCall);
  m_contract->SendMessage(COptCallPutContractWnd::kMsgSetPut, reinterpret_cast<WPARAM>(&put), COptCallPutContractWnd::kMsgSetPut);
  for (auto [wnd, symbol] : {std::pair<COptQuotePaneWnd*, CString*>{m_callQuote, &call}, {m_putQuote, &put}}) {
    if (!wnd) continue;
    // A contract already shown is not loaded again.
    CStockKey* key = wnd->GetStockKey();
    CString id;
    if (key) key->GetID(id);
    if (!key || id.CompareNoCase(*symbol) != 0) wnd->SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>(symbol->GetString()), 0);
  }
}

// ---- Values -----------------------------------------------------------------------------------

long COptionPaneWnd::QuoteStateOf(CStockKey* key) const { return key ? key->GetField(SF_STATE) : kNoState; }

bool COptionPaneWnd::IsAtTheMoneyFlagged() {
  if (!GetOptionModeData() || m_chainType == 2 || m_month < 0 ||
      m_month >= static_cast<int>(m_chain.Months().size()))
    return false;
  const int row = AtTheMoneyCallRow(m_chain.Months()[static_cast<size_t>(m_month)].rows,
                                    PriceOf(UnderlyingKey(), SF_PRICE), m_showType);
  if (row < 0) return false;
  CStockKey* call = OptionKey(m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)].callId);
  if (!call) return false;
  const long state = QuoteStateOf(call);
  return state == '4' || state == '5';
}

ParityFigures COptionPaneWnd::RowParity(int row) {
  if (row < 0 || row >= RowCount() || IsAtTheMoneyFlagged())
    return ComputeParity(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN);
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  CStockKey* c = OptionKey(r.callId);
  CStockKey* p = OptionKey(r.putId);
  CStockKey* f = ArbFuturesKey();
  return ComputeParity(r.strike, PriceOf(c, SF_BID), PriceOf(c, SF_ASK), PriceOf(p, SF_BID), PriceOf(p, SF_ASK),
                       PriceOf(f, SF_BID), PriceOf(f, SF_ASK));
}

CString COptionPaneWnd::CellText(int row, bool call, UINT column) {
  if (row < 0 || row >= RowCount()) return CString("--");
  if (column >= kArbFirst && column <= kArbLast) {
    const ParityFigures f = RowParity(row);
    const double v[] = {f.syntheticLong, f.sellFutures, f.syntheticShort, f.buyFutures};
    return CString(DerivedText(v[column - kArbFirst], 1).c_str());
  }
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  CStockKey* key = OptionKey(call ? r.callId : r.putId);
  CString text("--");
  if (!key) return text;
  // The model's figures come from the option against the chain's underlying, computed when
  // their basis changes rather than at every paint.
  if (IsDerivedField(column))
    text = DerivedValue(key, call ? r.callId : r.putId, column);
  else
    key->GetFieldString(static_cast<int>(column), text, column == SF_CHANGE ? 1 : 0);
  return text;
}

CString COptionPaneWnd::ColumnTitle(UINT id) const {
  // The parity columns' titles are strings 43451 to 43454.
  if (id >= kArbFirst && id <= kArbLast) return ResText(43451 + (id - kArbFirst));
  IPaintHost* host = GetPaintHost();
  CGoxTitleMgr* titles = host ? host->GetTitleMgr() : nullptr;
  char name[CGoxTitleMgr::kFieldNameBuffer] = "";
  if (titles && titles->GetFieldName(static_cast<int>(id), name) && name[0]) return CString(name);
  // Without the title manager's names the common quote fields keep names of their own.
  static const struct {
    UINT id;
    const char* name;
  } kNames[] = {{SF_BID, "買進"},     {SF_ASK, "賣出"},   {SF_PRICE, "成交"}, {SF_CHANGE, "漲跌"},
                {SF_VOLUME, "單量"},  {SF_TOTALVOL, "總量"}, {SF_OPEN, "開盤"},  {SF_HIGH, "最高"},
                {SF_LOW, "最低"},     {SF_REFERENCE, "參考價"}, {SF_CHANGEPCT, "幅度"},
                {137, "隱含波動率"}, {138, "Delta"}, {139, "Theta"}, {140, "Vega"}, {144, "Gamma"},
                {142, "歷史波動率"}, {143, "理論價"}, {114, "價內外%"}, {151, "內含價值"}};
  for (const auto& n : kNames)
    if (n.id == id) return Acp(n.name);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u", id);
  return CString(buf);
}

COLORREF COptionPaneWnd::CellColor(CColorScheme* scheme, CStockKey* key, UINT field) const {
  if (!key || (field != SF_PRICE && field != SF_BID && field != SF_ASK && field != SF_CHANGE && field != SF_OPEN &&
               field != SF_HIGH && field != SF_LOW))
    return scheme->GetColor(kColFlat);
  const long ref = key->GetField(SF_REFERENCE);
  const long v = key->GetField(static_cast<int>(field));
  if (IsNoValue(v) || IsNoValue(ref)) return scheme->GetColor(kColFlat);
  const long cmp = field == SF_CHANGE ? v : v - ref;
  return scheme->GetColor(cmp > 0 ? kColUp : cmp < 0 ? kColDown : kColFlat);
}

// ---- Input and notifications ------------------------------------------------------------------

BOOL COptionPaneWnd::BuildPaneMenu(CMenu& loaded, CMenu** popup) {
  if (!LoadLayoutMenu(kMenuPane, loaded)) return FALSE;
  CMenu* menu = loaded.GetSubMenu(0);
  if (!menu) return FALSE;
  // The spread view lists by month and exports nothing: its listing and export items are off.
  const UINT state = MF_BYPOSITION | (IsSpreadView() ? MF_GRAYED : MF_ENABLED);
  for (UINT pos : {0u, 2u}) menu->EnableMenuItem(pos, state);
  if (IsSpreadView()) menu->EnableMenuItem(4, MF_BYPOSITION | MF_GRAYED);
  if (CMenu* types = menu->GetSubMenu(0))
    types->CheckMenuRadioItem(kCmdByMonth, kCmdByStrike, m_chainType == 2 ? kCmdByStrike : kCmdByMonth, MF_BYCOMMAND);
  if (CMenu* shows = menu->GetSubMenu(1))
    shows->CheckMenuRadioItem(kCmdShowBoth, kCmdShowSpread, kCmdShowBoth + static_cast<UINT>(m_showType - 1), MF_BYCOMMAND);
  // Resetting the system page is offered on a system page only.
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  if (!doc || !doc->System) menu->DeleteMenu(kCmdResetSystemPage, MF_BYCOMMAND);
  if (g_strategyOpener) menu->InsertMenu(kCmdSettings, MF_BYCOMMAND | MF_STRING, kCmdStrategy, Acp("策略分析..."));
  AppendUserSettingsMenuItem(menu);
  TrimContextMenu(menu);
  *popup = menu;
  return TRUE;
}

void COptionPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  // A quote line's name: the page's linked panes show that symbol.
  if (const int part = NameHitAt(point.x, point.y)) {
    CStockKey* key = part == 1 ? UnderlyingKey() : LinkedLineKey();
    CString id;
    if (key && key->GetID(id) && !id.IsEmpty()) SyncSymbolToPage(&id, FALSE, TRUE, CString(), -1);
  }
  if (const RowHit* hit = RowHitAt(point)) {
    m_hitHot = *hit;
    m_pressedHit = true;
    InvalidateRect(&hit->rc, FALSE);
    return;
  }
  m_pressedHit = false;
  if (m_showDetail && CRect(m_rcSeparator).PtInRect(point)) {
    m_splitDrag = true;
    m_splitMoved = false;
    SetCapture();
    DrawSplitBar();
    return;
  }
  for (size_t i = 0; i < m_monthTabs.size(); ++i) {
    const RECT& r = m_monthTabs[i];
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      SelectMonth(static_cast<int>(i));
      ResetDetailContracts(true, true);
      UpdateDetailWindows();
      return;
    }
  }
  // A click on a strike row chooses the contracts the detail windows show.
  if (!IsSpreadView() && point.y >= m_rcBody.top && point.y < m_rcBody.bottom && m_rowHeight > 0) {
    // The grids take their own clicks; the pane's are on the strikes between them.
    if (!m_gridMode) SelectChainRow(m_top + (point.y - m_rcBody.top) / m_rowHeight);
  }
  CPaneWnd::OnLButtonDown(flags, point);
}

BOOL COptionPaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // One page per turn of whole notches, whatever their number; a part of a notch does nothing.
  if (delta == 0 || delta % WHEEL_DELTA != 0) return FALSE;
  SendMessage(WM_VSCROLL, MAKEWPARAM(delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0),
              reinterpret_cast<LPARAM>(m_scrollBar.GetSafeHwnd()));
  return TRUE;
}

void COptionPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      // The rows move only while there are more of them than the view shows.
      if (m_scrollBar.GetSafeHwnd() && m_scrollBar.IsWindowVisible() && ScrollRows() > m_visibleRows) {
        const UINT code = key == VK_UP ? SB_LINEUP : key == VK_DOWN ? SB_LINEDOWN : key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN;
        SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scrollBar.GetSafeHwnd()));
      }
      CPaneWnd::OnKeyDown(key, repeat, flags);
      return;
    case VK_HOME: ScrollByUser(0); break;
    case VK_END: ScrollByUser(ScrollRows()); break;
    case VK_LEFT:
    case VK_RIGHT: {
      // The columns scroll while not all of them show.
      int whole = 0;
      COptionGridWnd& g = m_showType == 3 ? m_gridPut : m_gridCall;
      const bool done = key == VK_LEFT ? g.GetFirstVisibleColumn(whole) == 0 && whole
                                       : g.GetLastVisibleColumn(whole) == g.GetColumnCount() - 1 && whole;
      if (!done && !IsSpreadView()) SendMessage(WM_COMMAND, key == VK_LEFT ? kIdArrowCallBack : kIdArrowCallFwd, 0);
      CPaneWnd::OnKeyDown(key, repeat, flags);
      return;
    }
    case VK_SCROLL:
      // The setting turns; the pages take turns only while there are more rows than in view.
      if (COptionModeData* md = GetOptionModeData()) {
        md->SetCycleMode(md->GetCycleMode() ? 0 : 1);
        m_cycleMode = md->GetCycleMode();
        RestartCycleTimer();
        MarkPageModified(2);
      }
      CPaneWnd::OnKeyDown(key, repeat, flags);
      return;
    default: CPaneWnd::OnKeyDown(key, repeat, flags); return;
  }
}

bool COptionPaneWnd::NamesChainContract(const void* record) const {
  if (!record) return false;
  // Up to ten changed symbols, each in a blank-padded field of 19 characters.
  const auto* bytes = static_cast<const char*>(record);
  int32_t count = 0;
  std::memcpy(&count, bytes + HALP_SYMCHANGE_COUNT, sizeof count);
  if (count < 1 || count > HALP_SYMCHANGE_MAX) return false;
  const std::string text(bytes + HALP_SYMCHANGE_SYMBOLS, static_cast<size_t>(count) * 19);
  for (const OptionMonth& m : m_chain.Months())
    for (const OptionChainRow& r : m.rows)
      for (const std::string* id : {&r.callId, &r.putId})
        if (!id->empty() && text.find(*id) != std::string::npos) return true;
  return false;
}

void COptionPaneWnd::ReloadFromNotice() {
  if (!IsReady()) return;
  // The chain read again for the same underlying: the stored month and first row stay.
  ++m_noticeReloads;
  SyncProductCombo();
  ApplySettings();
  RecalcLayout();
  RestartCycleTimer();
  if (m_cycleHeld) m_refreshPending = true;
  else RedrawGrids();
}

LRESULT COptionPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady() || kind == 0) return 0;
  // The underlying's pool reads every notice first.
  const int underlying = m_poolUnderlying.DoHalpSDataNotify(kind, data);
  if (!GetOptionModeData()) return 0;
  const void* record = reinterpret_cast<const void*>(data);
  int16_t first = 0;
  if (record && (kind == HALPS_INFOCHANGE || kind == HALPS_GROUPTYPECHANGE || kind == HALPS_GROUPCHANGE))
    std::memcpy(&first, record, sizeof first);
  // What can change the chain itself: a new trading day, contracts listed or delisted, the
  // related-symbol lists, the product tables. A hidden pane reads it again when it is shown.
  const bool hidden = !m_hWnd || !IsWindowVisible();
  if (kind == HALPS_EXCHCHANGE) {
    m_poolOptions.DoHalpSDataNotify(kind, data);
    ReloadFromNotice();
    return 1;
  }
  if (kind == HALPS_GROUPTYPECHANGE || kind == HALPS_GROUPCHANGE) {
    if (hidden) {
      m_reloadOnShow = true;
    } else if (first == kWatchedInfoKind) {
      BuildRelationMap();
      ReloadFromNotice();
    }
    return 0;
  }
  if (kind == HALPS_EXCHSYMBOLCHANGE && NamesChainContract(record)) {
    if (hidden) m_reloadOnShow = true;
    else ReloadFromNotice();
    return 1;
  }
  if (kind == HALPS_INFOCHANGE && (first == 17 || first == 21)) {
    if (hidden) {
      m_reloadOnShow = true;
    } else {
      BuildRelationMap();
      InitProductSelection();
      ReloadFromNotice();
    }
    return 1;
  }
  if (kind == 11 && data) {
    int16_t sub = 0;
    std::memcpy(&sub, reinterpret_cast<const void*>(data), sizeof sub);
    OnProductDataNotify(sub);
  }
  const int options = m_poolOptions.DoHalpSDataNotify(kind, data);
  if (!options && !underlying) return 0;
  if (!IsWindowVisible()) {
    SetNeedRefresh(TRUE);
    return 0;
  }
  if (options && !IsSpreadView() && kind >= 3 && kind <= 6 && data) {
    const char* text = reinterpret_cast<const char*>(data);
    const std::string symbol(text, strnlen(text, 20));
    // The option's own quote moved: its figures are computed again.
    for (auto it = m_derived.begin(); it != m_derived.end();)
      it = it->first.first == symbol ? m_derived.erase(it) : std::next(it);
    // Its row in view takes the quote into its cache entry, which marks the changed cells; a
    // kind-5 notice that lists the price (48) marks that cell even at an equal value.
    const BOOL price48 = IsFieldInChangeList(kind, record, 48);
    int first = 0, end = 0;
    ShownChainRows(&first, &end);
    for (int r = first; r < end; ++r) {
      const OptionChainRow& row = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(r)];
      const bool call = strcasecmp(row.callId.c_str(), symbol.c_str()) == 0;
      if (!call && strcasecmp(row.putId.c_str(), symbol.c_str()) != 0) continue;
      UpdateDerivedEntry(r, call, price48);
      break;
    }
    OnChainSymbolUpdate(symbol, NowSeconds());
  }
  // A new price of the underlying moves every option's figures.
  if (underlying && kind >= 3 && kind <= 6) {
    m_derived.clear();
    if (!IsSpreadView()) UpdateShownEntries();
  }
  if (options && IsSpreadView()) {
    // Kinds 3 to 6 name the symbol first; other kinds recompute every row in view.
    const char* text = reinterpret_cast<const char*>(data);
    if (text && kind >= 3 && kind <= 6) OnSpreadSymbolUpdate(std::string(text, strnlen(text, 20)), NowSeconds());
    else RecalcSpreadRows(true);
  }
  // Under an open menu or sheet the repaint waits for it to close.
  if (m_cycleHeld) {
    m_refreshPending = true;
    return 0;
  }
  // A new futures or spot price can move the at-the-money row before the first centring.
  if (!m_centred && underlying) CentreOnAtTheMoney();
  ++m_notifiedRepaints;
  if (IsSpreadView() || kind < 3 || kind > 6 || !data) {
    RedrawGrids();
  } else {
    const char* text = reinterpret_cast<const char*>(data);
    RepaintForSymbol(std::string(text, strnlen(text, 20)), underlying != 0, static_cast<int>(kind));
  }
  // The label of a flagged at-the-money call comes and goes with its quote state.
  const bool flagged = IsAtTheMoneyFlagged();
  if (flagged != (m_rcAtmLabel.right > m_rcAtmLabel.left)) {
    RecalcLayout();
    RedrawGrids();
  }
  return 0;
}

// Only what a symbol's quote changes is repainted: its row in the grid of its side (and the
// parity columns of that row), or, for the underlying and the futures, the quote lines, the
// strikes and the parity columns.
void COptionPaneWnd::RepaintForSymbol(const std::string& symbol, bool underlying, int kind) {
  if (!m_hWnd) return;
  if (underlying) {
    LayoutSpotInfo();
    InvalidateRect(&m_rcToolbar, FALSE);
    // The at-the-money strike may move; the parity columns follow the futures.
    InvalidateRect(&m_rcGrid, FALSE);
    m_underlyingCellRepaints += RefreshUnderlyingColumn();
    if (m_showArbitrage && m_gridPut.GetSafeHwnd()) m_gridPut.Invalidate(FALSE);
    return;
  }
  int first = 0, end = 0;
  ShownChainRows(&first, &end);
  for (int r = first; r < end; ++r) {
    const OptionChainRow& row = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(r)];
    const bool call = strcasecmp(row.callId.c_str(), symbol.c_str()) == 0;
    if (!call && strcasecmp(row.putId.c_str(), symbol.c_str()) != 0) continue;
    // Painted at once, and only what the side's cache marks changed (the parity columns, on the
    // put side, follow a call); a column being resized holds back all but a plain quote.
    if (kind != 3 && (m_gridCall.IsTracking() || m_gridPut.IsTracking())) {
      m_refreshPending = true;
      return;
    }
    const int n = r - m_top;
    std::vector<std::pair<COptionGridWnd*, CDerivedQuoteCache*>> sides;
    sides.emplace_back(call ? &m_gridCall : &m_gridPut, call ? m_callCache.get() : m_putCache.get());
    if (call && m_showArbitrage) sides.emplace_back(&m_gridPut, m_putCache.get());
    for (const auto& [grid, cache] : sides) {
      if (!grid->GetSafeHwnd()) continue;
      if (m_gridMode) {
        // A contract is a column: its cells in every row.
        for (int i = 0; i < RowCount(); ++i)
          m_changedCellRepaints += kind == 3 ? (grid->RefreshCell(i, n) ? 1 : 0) : grid->RefreshChangedCells(cache, i);
      } else if (cache) {
        m_changedCellRepaints += grid->RefreshChangedCells(cache, n);
      } else {
        grid->RefreshRow(n);
      }
    }
    return;
  }
}

int COptionPaneWnd::RefreshUnderlyingColumn() {
  // Field 272 is figured from the underlying: its cells change with each of its quotes, and
  // only they are painted again, at once, in both grids (a column resize holds them back).
  const auto at = std::find(m_columns.begin(), m_columns.end(), kUnderlyingField);
  if (at == m_columns.end() || IsSpreadView()) return 0;
  if (m_gridCall.IsTracking() || m_gridPut.IsTracking()) {
    m_refreshPending = true;
    return 0;
  }
  const int column = static_cast<int>(at - m_columns.begin());
  const int last = std::min(m_top + std::max(m_visibleRows, 1) - 1, RowCount() - 1);
  int painted = 0;
  for (int r = m_top; r <= last; ++r)
    for (COptionGridWnd* g : {&m_gridCall, &m_gridPut})
      if (g->GetSafeHwnd() && g->RefreshCell(r - m_top, column)) ++painted;
  return painted;
}

LRESULT COptionPaneWnd::OnStockMgrNotify(WPARAM kind, LPARAM data) {
  // A service notice of type 18 turns the once-a-second pass off (0) or on again (2).
  if (kind != STOCKMGR_SESSION_MESSAGE || !data) return 0;
  const char* record = reinterpret_cast<const char*>(data);
  int32_t type = 0;
  std::memcpy(&type, record + 72, sizeof type);
  if (type == 28 || type == 29) {
    // The symbol lists' colours or names changed: the grids paint again (the spread view's rows
    // in view are computed again first).
    if (!GetOptionModeData()) return 0;
    if (IsSpreadView()) {
      RecalcSpreadRows(true);
      if (m_gridSpread && m_gridSpread->GetSafeHwnd()) m_gridSpread->Invalidate(TRUE);
    }
    for (COptionGridWnd* g : {&m_gridCall, &m_gridPut})
      if (g->GetSafeHwnd()) g->Invalidate(TRUE);
    return 0;
  }
  if (type != 18) return 0;
  const int value = std::atoi(record + 76);
  if (value == 0) {
    m_flashOn = false;
  } else if (value == 2) {
    m_flashOn = true;
    MarkPageModified(1);
  }
  return 0;
}

void COptionPaneWnd::BuildRelationMap() {
  m_relation3.clear();
  std::vector<std::string> underlyings;
  for (const COptionTable::Row& row : COptionTable::Get().Rows())
    if (row.size() > 4 && !row[4].empty() && std::find(underlyings.begin(), underlyings.end(), row[4]) == underlyings.end())
      underlyings.push_back(row[4]);
  if (!m_underlying.empty() && std::find(underlyings.begin(), underlyings.end(), m_underlying) == underlyings.end())
    underlyings.push_back(m_underlying);
  constexpr int kFuturesRelation = 3;
  for (const std::string& u : underlyings) {
    HHALPSYMBOL h = HalpGetSymbol(u.c_str());
    if (!h) continue;
    SymbolInfo* related = nullptr;
    int count = 0;
    std::string text;
    if (HalpGetSymbolRelation(h, kFuturesRelation, &related, &count) && related)
      for (int i = 0; i < count; ++i) {
        const std::string id(related[i].szSymbol, strnlen(related[i].szSymbol, sizeof related[i].szSymbol));
        if (!id.empty()) text += (text.empty() ? "" : ",") + id;
      }
    delete[] related;
    HalpReleaseSymbol(h);
    if (!text.empty()) m_relation3[u] = text;
  }
}

BOOL COptionPaneWnd::FindUnderlyingOf(CString& symbol) const {
  if (symbol.IsEmpty()) return FALSE;
  const std::string s(symbol.GetString());
  for (const auto& [underlying, text] : m_relation3)
    if (text.find(s) != std::string::npos) {
      symbol = underlying.c_str();
      return TRUE;
    }
  return FALSE;
}

BOOL COptionPaneWnd::QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) {
  *accepted = FALSE;
  if (!symbol || symbol->IsEmpty()) return TRUE;
  const std::string s(symbol->GetString());
  for (const auto& entry : m_relation3)
    if (entry.second.find(s) != std::string::npos) *accepted = TRUE;
  // An option underlying itself is taken too: the pane shows its chain.
  if (!*accepted)
    for (const COptionTable::Row& row : COptionTable::Get().Rows())
      if (row.size() > 4 && symbol->CompareNoCase(CString(row[4].c_str())) == 0) *accepted = TRUE;
  return TRUE;
}

LRESULT COptionPaneWnd::OnGroupSymbol(WPARAM text, LPARAM) {
  COptionModeData* md = GetOptionModeData();
  if (!md || !text || !*reinterpret_cast<const char*>(text)) return 0;
  CString symbol;
  symbol.Format("%s", reinterpret_cast<const char*>(text));
  if (symbol.CompareNoCase(CString(m_underlying.c_str())) == 0) return 0;
  // A symbol of type 24 is only kept in the settings; a futures contract of an option
  // underlying (found in its futures list, also inside a longer id) brings that underlying's
  // chain, and so does a symbol that underlies a product of the product table. Any other
  // symbol leaves the chain.
  CStockMgr* mgr = CStockMgr::Get();
  int type = 0;
  if (mgr && mgr->LookUpSymbolGetInt(110, symbol, CString(), &type) && type == 24) {
    md->SetSymbolID(symbol, TRUE, FALSE);
    return 0;
  }
  CString underlying = symbol;
  CStringArray row;
  if (FindUnderlyingOf(underlying)) {
    if (underlying.CompareNoCase(CString(m_underlying.c_str())) != 0) ChangeUnderlying(std::string(underlying.GetString()));
  } else if (mgr && mgr->FindProductRow(symbol, &row)) {
    ChangeUnderlying(std::string(symbol.GetString()));
  }
  return 0;
}

LRESULT COptionPaneWnd::OnRefresh(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  // The quote lines' symbols and the contracts in view read their newest quotes; the derived
  // figures are computed again from them.
  std::string lines = m_underlying;
  for (const OptionMonth& m : m_chain.Months())
    if (!m.futuresId.empty() && lines.find(m.futuresId) == std::string::npos) lines += "," + m.futuresId;
  for (const std::string* id : {&m_linkedLineId, &m_arbFutures})
    if (!id->empty()) lines += "," + *id;
  if (!lines.empty()) m_poolUnderlying.UpdateStocksData(1, lines.c_str());
  std::string contracts;
  for (const std::string& id : m_subscribed) contracts += (contracts.empty() ? "" : ",") + id;
  if (!contracts.empty()) m_poolOptions.UpdateStocksData(1, contracts.c_str());
  m_derived.clear();
  // The detail windows refresh themselves.
  if (m_showDetail && !IsSpreadView()) {
    if (m_callQuote && m_callQuote->GetSafeHwnd() && m_showType != 3) m_callQuote->SendMessage(kMsgRefresh, 0, 0);
    if (m_putQuote && m_putQuote->GetSafeHwnd() && m_showType != 2) m_putQuote->SendMessage(kMsgRefresh, 0, 0);
    if (m_contract && m_contract->GetSafeHwnd()) m_contract->SendMessage(kMsgRefresh, 0, 0);
  }
  if (IsSpreadView()) RebuildSpreadView();
  if (m_cycleHeld) m_refreshPending = true;
  else RedrawGrids();
  return 0;
}

void COptionPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  // A chain that changed while hidden is read again first.
  if (shown && m_reloadOnShow) {
    m_reloadOnShow = false;
    SetNeedRefresh(FALSE);
    BuildRelationMap();
    ReloadFromNotice();
    return;
  }
  // A hidden pane only noted that its quotes moved; shown again, it paints them.
  if (shown && NeedsRefresh()) {
    SetNeedRefresh(FALSE);
    RedrawGrids();
  }
}

void COptionPaneWnd::OnModeDataChanged(CModeData*) {
  if (!IsReady()) return;
  SyncProductCombo();
  ApplySettings();
  RecalcLayout();
  CentreOnAtTheMoney();
  RestartCycleTimer();
  RedrawGrids();
}

CString COptionPaneWnd::GetTitle(BOOL activeTab) {
  // The product's name before the mode's own title, when the product table knows the underlying.
  CString title = CPaneWnd::GetTitle(activeTab);
  const std::string name = ProductNameOf(m_underlying);
  if (!name.empty()) title = CString(name.c_str()) + " " + title;
  return title;
}

// ---- The product and side selectors -----------------------------------------------------------

std::string COptionPaneWnd::ProductNameOf(const std::string& symbol) {
  CStockMgr* mgr = CStockMgr::Get();
  CStringArray row;
  if (!mgr || symbol.empty() || !mgr->FindProductRow(CString(symbol.c_str()), &row) || row.GetSize() < 5) return std::string();
  // The row counts only when its group and category still list it.
  CStringArray codes, ids, cats, names, symbols;
  if (!mgr->GetProductGroups(&codes, &ids)) return std::string();
  bool group = false;
  for (INT_PTR i = 0; i < ids.GetSize() && !group; ++i) group = codes[i] == row[0] && ids[i] == row[1];
  if (!group || !mgr->GetProductCategories(row[1], &cats)) return std::string();
  bool cat = false;
  for (INT_PTR i = 0; i < cats.GetSize() && !cat; ++i) cat = cats[i] == row[2];
  if (!cat || !mgr->GetProducts(row[1], row[2], &names, &symbols)) return std::string();
  for (INT_PTR i = 0; i < names.GetSize() && i < symbols.GetSize(); ++i)
    if (names[i] == row[3] && symbols[i] == row[4]) return std::string(row[3].GetString());
  return std::string();
}

void COptionPaneWnd::ApplyProductPath() {
  COptionModeData* md = GetOptionModeData();
  if (!md) return;
  const OptionProductTree tree = ReadOptionProductTree(AuthorisedMarketCodes());
  const std::string stored = md->GetSymbolGroupInfo().GetString();
  const std::string path = stored.empty() ? DefaultProductPath(tree) : ValidateProductPath(stored, tree);
  if (CString(path.c_str()).CompareNoCase(CString(stored.c_str())) != 0) md->SetSymbolGroupInfo(CString(path.c_str()));
  const std::string symbol = ProductPathSymbol(path);
  if (!symbol.empty()) md->SetSymbolID(CString(symbol.c_str()), TRUE, FALSE);
}

void COptionPaneWnd::InitProductSelection() {
  COptionModeData* md = GetOptionModeData();
  if (!md) return;
  m_productSymbols.clear();
  ApplyProductPath();
  CString symbol;
  md->GetSymbolID(&symbol);
  if (!FillProductCombo(std::string(symbol.GetString()))) {
    // A stored path that leads nowhere gives way to the first product the login may see.
    md->SetSymbolGroupInfo(CString());
    ApplyProductPath();
    md->GetSymbolID(&symbol);
    FillProductCombo(std::string(symbol.GetString()));
  }
}

bool COptionPaneWnd::FillProductCombo(const std::string& symbol) {
  CStockMgr* mgr = CStockMgr::Get();
  CStringArray row, codes, ids, cats, names, symbols;
  if (!mgr || !m_cbProduct.GetSafeHwnd() || !mgr->FindProductRow(CString(symbol.c_str()), &row) || row.GetSize() < 5)
    return false;
  if (!mgr->GetProductGroups(&codes, &ids)) return false;
  // The row's group (else the first), its category (else the group's first); only markets the
  // login may see offer products.
  const std::vector<std::string> allowed = AuthorisedMarketCodes();
  auto isAllowed = [&](const CString& code) {
    return std::find(allowed.begin(), allowed.end(), std::string(code.GetString())) != allowed.end();
  };
  INT_PTR g = -1;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i)
    if (isAllowed(codes[i]) && (g < 0 || (codes[i] == row[0] && ids[i] == row[1]))) {
      g = i;
      if (codes[i] == row[0] && ids[i] == row[1]) break;
    }
  if (g < 0) return false;
  if (!mgr->GetProductCategories(ids[g], &cats)) return false;
  INT_PTR c = 0;
  for (INT_PTR i = 0; i < cats.GetSize(); ++i)
    if (cats[i] == row[2]) {
      c = i;
      break;
    }
  if (!mgr->GetProducts(ids[g], cats[c], &names, &symbols) || names.GetSize() != symbols.GetSize()) return false;
  m_productSymbols.clear();
  m_cbProduct.ResetContent();
  int sel = 0;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    m_cbProduct.AddString(names[i]);
    m_productSymbols.emplace_back(symbols[i].GetString());
    if (names[i] == row[3] && symbols[i] == row[4] && sel == 0) sel = static_cast<int>(i);
  }
  m_cbProduct.SetCurSel(sel);
  return true;
}

void COptionPaneWnd::SyncProductCombo() {
  COptionModeData* md = GetOptionModeData();
  if (!md || !m_cbProduct.GetSafeHwnd()) return;
  if (m_cbProduct.GetCount() == 0) InitProductSelection();
  CString symbol;
  md->GetSymbolID(&symbol);
  const std::string s(symbol.GetString());
  if (std::find(m_productSymbols.begin(), m_productSymbols.end(), s) == m_productSymbols.end()) FillProductCombo(s);
  for (size_t i = 0; i < m_productSymbols.size(); ++i)
    if (m_productSymbols[i] == s && m_cbProduct.GetCurSel() != static_cast<int>(i)) m_cbProduct.SetCurSel(static_cast<int>(i));
}

int COptionPaneWnd::ProductSelection() const {
  return m_cbProduct.GetSafeHwnd() && !m_productSymbols.empty() ? m_cbProduct.GetCurSel() : -1;
}

BOOL COptionPaneWnd::SelectProduct(int index) {
  if (!m_cbProduct.GetSafeHwnd() || index < 0 || index >= static_cast<int>(m_productSymbols.size())) return FALSE;
  m_cbProduct.SetCurSel(index);
  if (!ChangeUnderlying(m_productSymbols[static_cast<size_t>(index)])) return FALSE;
  CentreOnAtTheMoney();
  if (CPaneFrame* frame = GetPaneFrame()) {
    // Tabs kept in step take the new underlying too; otherwise the caption shows it.
    if (frame->IsMultiSync())
      frame->ApplyActiveSymbolToTabs();
    else
      frame->RefreshTabTitles(TRUE);
    frame->UpdateChildFrameTitle();
  }
  return TRUE;
}

void COptionPaneWnd::OnProductSelected() {
  SetFocus();
  SelectProduct(m_cbProduct.GetCurSel());
}

BOOL COptionPaneWnd::ChangeUnderlying(const std::string& symbol) {
  COptionModeData* md = GetOptionModeData();
  if (symbol.empty() || !md || CString(symbol.c_str()).CompareNoCase(CString(m_underlying.c_str())) == 0) return FALSE;
  if (!md->SetSymbolID(CString(symbol.c_str()), TRUE, FALSE)) return FALSE;
  md->SetSymbolGroupInfo(CString(WithProductPathSymbol(std::string(md->GetSymbolGroupInfo().GetString()), symbol).c_str()));
  // The stored month and first row belong to the old chain.
  md->SetActiveItem(CString());
  md->SetScrollPosInfo(CString());
  ApplySettings();
  RecalcLayout();
  m_centred = false;
  MarkPageModified(1);
  RedrawGrids();
  return TRUE;
}

int COptionPaneWnd::ComboWidth(CGoxCustomizeComboBox& combo) {
  int width = 160;
  COptionModeData* md = GetOptionModeData();
  CFontRef* font = md ? md->GetFont(2) : nullptr;
  if (!font || !font->GetFont() || !m_hWnd) return width;
  CClientDC dc(this);
  CFontSelector fs(&dc, font->GetFont());
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    width = std::max(width, static_cast<int>(dc.GetTextExtent(text).cx) + 24);
  }
  return width;
}

void COptionPaneWnd::FillSideCombos() {
  // Item 0 is the side shown; the other item switches to the other side.
  const struct {
    CGoxCustomizeComboBox* combo;
    UINT first, second;
  } combos[] = {{&m_cbSideCall, 43401, 43402}, {&m_cbSidePut, 43402, 43401}};
  for (const auto& c : combos) {
    if (!c.combo->GetSafeHwnd()) continue;
    c.combo->ResetContent();
    for (UINT id : {c.first, c.second}) {
      const int at = c.combo->AddString(ResText(id) + " " + ResText(id + 6));
      c.combo->SetItemData(at, id);
    }
    c.combo->SetCurSel(0);
  }
}

bool COptionPaneWnd::IsSideSwitchShown() const {
  return (m_showType == 2 || m_showType == 3) && m_cbSideCall.GetSafeHwnd() && !m_chain.Months().empty();
}

void COptionPaneWnd::ChooseOtherSide() {
  CGoxCustomizeComboBox& combo = m_showType == 3 ? m_cbSidePut : m_cbSideCall;
  if (!IsSideSwitchShown() || !combo.GetSafeHwnd()) return;
  combo.SetCurSel(1);
  if (m_showType == 3)
    OnSidePut();
  else
    OnSideCall();
}

void COptionPaneWnd::OnSideCall() {
  if (m_chain.Months().empty()) return;
  SetFocus();
  const int sel = m_cbSideCall.GetCurSel();
  if (sel >= 0 && m_cbSideCall.GetItemData(sel) == 43402) {
    OnShowType(kCmdShowPuts);
    MarkPageModified(2);
  }
  m_cbSideCall.SetCurSel(0);
  RedrawGrids();
}

void COptionPaneWnd::OnSidePut() {
  if (m_chain.Months().empty()) return;
  SetFocus();
  const int sel = m_cbSidePut.GetCurSel();
  if (sel >= 0 && m_cbSidePut.GetItemData(sel) == 43401) {
    OnShowType(kCmdShowCalls);
    MarkPageModified(2);
  }
  m_cbSidePut.SetCurSel(0);
  RedrawGrids();
}

void COptionPaneWnd::LayoutSelectors() {
  COptionModeData* md = GetOptionModeData();
  CFontRef* font = md ? md->GetFont(1) : nullptr;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const int top = m_rcToolbar.top + m_rowHeight, h = m_rowHeight;
  for (CGoxCustomizeComboBox* c : {&m_cbProduct, &m_cbSideCall, &m_cbSidePut, &m_cbLinked}) {
    if (!c->GetSafeHwnd()) continue;
    if (font && font->GetFont()) c->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetFont()), FALSE);
  }
  // Every selector of the strip in the header colours, the spread view's too.
  if (scheme)
    for (CGoxCustomizeComboBox* c : {&m_cbProduct, &m_cbGroup, &m_cbSideCall, &m_cbSidePut, &m_cbLinked, &m_cbGap, &m_cbSpreadMonth}) {
      c->SetComboBackClr(scheme->GetColor(kColHeaderBack));
      c->SetComboForeClr(scheme->GetColor(kColHeaderText));
      c->SetComboBorderClr(scheme->GetColor(52));
    }
  // The product selector heads the strip's second row; the month tabs follow it.
  m_tabsLeft = m_rcToolbar.left + 2;
  if (m_cbProduct.GetSafeHwnd()) {
    if (m_cbProduct.GetCount() > 0 && !m_chain.Months().empty()) {
      const int w = ComboWidth(m_cbProduct);
      m_cbProduct.MoveWindow(m_tabsLeft, top, w, h * 8, FALSE);
      m_cbProduct.ShowWindow(SW_SHOWNA);
      m_tabsLeft += w + 6;
    } else {
      m_cbProduct.ShowWindow(SW_HIDE);
    }
  }
  LayoutLinkedCombo();
  // A one-sided view's switch stands over its side's caption.
  struct {
    CGoxCustomizeComboBox* combo;
    bool shown;
    RECT area;
  } sides[] = {{&m_cbSideCall, IsSideSwitchShown() && m_showType == 2, m_rcHeadCall},
               {&m_cbSidePut, IsSideSwitchShown() && m_showType == 3, m_rcHeadPut}};
  for (auto& s : sides) {
    if (!s.combo->GetSafeHwnd()) continue;
    if (!s.shown) {
      s.combo->ShowWindow(SW_HIDE);
      continue;
    }
    const int areaW = s.area.right - s.area.left;
    const int w = std::min(std::max(ComboWidth(*s.combo), 120), std::max(areaW - 4, 40));
    const int x = s.area.left + std::max((areaW - w) / 2, 0);
    s.combo->MoveWindow(x, s.area.top, w, 3 * h, FALSE);
    s.combo->ShowWindow(SW_SHOWNA);
  }
}

// ---- Sorting and changed cells ----------------------------------------------------------------

double COptionPaneWnd::SortValue(int row, bool call, UINT column) {
  constexpr double kNo = std::numeric_limits<double>::quiet_NaN();
  if (column >= kArbFirst && column <= kArbLast) {
    const ParityFigures f = RowParity(row);
    const double v[] = {f.syntheticLong, f.sellFutures, f.syntheticShort, f.buyFutures};
    return v[column - kArbFirst];
  }
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  CStockKey* key = OptionKey(call ? r.callId : r.putId);
  if (!key) return kNo;
  if (column == 114 || column == 151 || (column >= 137 && column <= 144)) {
    CString text;
    const double v = key->GetOptFieldString(static_cast<int>(column), UnderlyingKey(), -2147483648.0, text, 0);
    // A derived figure of 0 there is no figure.
    return v == -2147483648.0 || (column == 142 && v == 0) ? kNo : v;
  }
  long v = 0;
  if (column == 80) {
    CString text;
    v = key->GetFieldString(80, text);
  } else {
    v = key->GetField(static_cast<int>(column));
  }
  return FieldSortValue(column, v, key->GetSymbolType(), key->GetSubType(), key->GetField(47));
}

double COptionPaneWnd::FieldSortValue(UINT column, long value, int symbolType, int subType, long traded) {
  constexpr double kNo = std::numeric_limits<double>::quiet_NaN();
  if (IsNoValue(value)) return kNo;
  // Field 80 means nothing for a put-type (15 with another sub-type) or type-18 contract, nor
  // before the contract has traded (field 47 below 1).
  if (column == 80) return (symbolType == 15 && subType != 1) || symbolType == 18 || traded < 1 ? kNo : static_cast<double>(value);
  // A price (or these counts) of 0 is no value.
  const bool price = column == 7 || column == 8 || column == 9 || column == SF_PRICE || column == SF_BID ||
                     column == SF_ASK || column == SF_AVGPRICE || column == 148;
  return price && value == 0 ? kNo : static_cast<double>(value);
}

void COptionPaneWnd::ApplyRowOrder() {
  std::vector<OptionChainRow>* rows = m_chain.MutableRows(m_month);
  if (!rows || rows->empty()) return;
  // The strikes' order first: the spread view always counts them upwards.
  const bool descending = m_strikesDescending && !IsSpreadView();
  std::stable_sort(rows->begin(), rows->end(), [&](const OptionChainRow& a, const OptionChainRow& b) {
    return descending ? a.strike > b.strike : a.strike < b.strike;
  });
  if (m_sortState && !IsSpreadView()) {
    // Every row's quotes for the sort, then the rows in view again.
    const int saveTop = m_top, saveVisible = m_visibleRows;
    m_top = 0;
    m_visibleRows = static_cast<int>(rows->size());
    SubscribeVisibleRows();
    std::vector<double> values;
    for (int r = 0; r < static_cast<int>(rows->size()); ++r) values.push_back(SortValue(r, m_sortCall, m_sortColumn));
    m_top = saveTop;
    m_visibleRows = saveVisible;
    const std::vector<int> order = SortedRowOrder(values, m_sortState == 1);
    std::vector<OptionChainRow> sorted;
    sorted.reserve(rows->size());
    for (int i : order) sorted.push_back((*rows)[static_cast<size_t>(i)]);
    rows->swap(sorted);
  }
  if (m_hWnd) ScrollTo(m_top);
}

void COptionPaneWnd::SortByColumn(bool callSide, UINT column) {
  if (IsSpreadView() || RowCount() == 0) return;
  // A new column (or side) sorts descending; the same one steps to ascending, then to none.
  if (column != m_sortColumn || callSide != m_sortCall || m_sortState == 0) m_sortState = 2;
  else m_sortState = m_sortState == 2 ? 1 : 0;
  m_sortColumn = column;
  m_sortCall = callSide;
  if (COptionModeData* md = GetOptionModeData()) md->SetSort(callSide ? 1 : 0, m_sortState ? static_cast<int>(column) : -1, m_sortState);
  MarkPageModified(2);
  m_marks.clear();
  ApplyRowOrder();
  UpdateDetailWindows();
  RedrawGrids();
}

bool COptionPaneWnd::IsCellMarked(const std::string& symbol, UINT column) const {
  const int n = RowCount();
  for (int r = std::max(m_top, 0); !IsSpreadView() && r < n && r < m_top + std::max(m_visibleRows, 1); ++r) {
    const OptionChainRow& row = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(r)];
    if (row.callId == symbol) return IsMarkedAt(r, true, column);
    if (row.putId == symbol) return IsMarkedAt(r, false, column);
  }
  return false;
}

void COptionPaneWnd::OnChainSymbolUpdate(const std::string& symbol, long long now) {
  const int n = RowCount();
  for (int r = m_top; r < n && r < m_top + std::max(m_visibleRows, 1); ++r) {
    const OptionChainRow& row = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(r)];
    const bool call = strcasecmp(row.callId.c_str(), symbol.c_str()) == 0;
    if (!call && strcasecmp(row.putId.c_str(), symbol.c_str()) != 0) continue;
    // The quote cells are marked by the side's cache; the parity cells here.
    std::vector<UINT> cols;
    if (!call && m_showArbitrage)
      for (UINT a = kArbFirst; a <= kArbLast; ++a) cols.push_back(a);
    for (UINT f : cols) {
      const CString text = CellText(r, call, f);
      auto [it, fresh] = m_marks.try_emplace({symbol, f});
      // The first sight of a value marks nothing; a new value afterwards does.
      if (!fresh && it->second.text.CompareNoCase(text) != 0) it->second.changeTime = now + 1;
      it->second.text = text;
    }
  }
}

void COptionPaneWnd::ExpireChainMarks(long long now) {
  bool changed = false;
  for (auto& [key, mark] : m_marks)
    if (mark.changeTime != 0 && now + 1 >= mark.changeTime + 2) {
      mark.changeTime = 0;
      changed = true;
    }
  if (changed && m_hWnd) RedrawGrids();
  // The caches' marks end a second after their change; only their rows paint again.
  for (bool call : {true, false}) {
    CDerivedQuoteCache* cache = call ? m_callCache.get() : m_putCache.get();
    if (!cache || changed || !m_hWnd) {
      if (cache) cache->ClearExpiredChanges(CTime(static_cast<time_t>(now)));
      continue;
    }
    COptionGridWnd& grid = call ? m_gridCall : m_gridPut;
    for (int r : cache->ClearExpiredChanges(CTime(static_cast<time_t>(now)))) {
      if (!grid.GetSafeHwnd()) continue;
      if (m_gridMode) grid.Invalidate(FALSE);
      else grid.InvalidateRowRect(r - m_top);
    }
  }
}

// ---- Export ------------------------------------------------------------------------------------

std::vector<std::vector<std::string>> COptionPaneWnd::ExportRows() {
  std::vector<std::vector<std::string>> rows;
  if (RowCount() == 0 || IsSpreadView()) return rows;
  std::vector<std::string> titles = {Utf8ToAcp("代碼"), Utf8ToAcp("名稱")};
  for (UINT f : m_columns) titles.emplace_back(ColumnTitle(f).GetString());
  rows.push_back(std::move(titles));
  CStockMgr* mgr = CStockMgr::Get();
  for (bool call : {true, false}) {
    if ((call && m_showType == 3) || (!call && m_showType == 2)) continue;
    for (const OptionChainRow& r : m_chain.Months()[static_cast<size_t>(m_month)].rows) {
      const std::string& id = call ? r.callId : r.putId;
      if (id.empty()) continue;
      // Rows out of view hold no key of the pane: a key of their own for the export.
      CStockKey* key = OptionKey(id);
      std::unique_ptr<CStockKey> own;
      if (!key && mgr) {
        CStockKey* made = nullptr;
        if (mgr->CreateStockKey(id.c_str(), &made, 0) && made) {
          own.reset(made);
          own->UpdateQuote();
          key = own.get();
        }
      }
      std::vector<std::string> row = {id};
      CString name;
      if (key) key->GetName(name);
      row.emplace_back(name.GetString());
      for (UINT f : m_columns) {
        CString text("--");
        if (key && (f == 114 || f == 151 || (f >= 137 && f <= 144)))
          key->GetOptFieldString(static_cast<int>(f), UnderlyingKey(), -2147483648.0, text, 0);
        else if (key)
          key->GetFieldString(static_cast<int>(f), text, f == SF_CHANGE ? 1 : 0);
        row.emplace_back(text.GetString());
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

void COptionPaneWnd::OnExportQuote(UINT id) {
  // 8035 exports the pane's active symbol, which the option pane does not name: nothing.
  if (id != kCmdExport || !GetOptionModeData()) return;
  const std::vector<std::vector<std::string>> rows = ExportRows();
  if (rows.empty()) return;
  const CString server = ResText(47300);
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  if (DDEQuoteRows(server, kExcelSheetSelection, rows)) {
    // Where the sheet went, for the user to open it in a spreadsheet program.
    IPaintHost* host = GetPaintHost();
    if (CFrameWnd* frame = host ? host->FindOwnerFrame(this) : nullptr)
      frame->SetMessageText(ExcelSheetPath(server, kExcelSheetSelection).c_str());
  }
}

// ---- Orders from the chain ---------------------------------------------------------------------

BOOL COptionPaneWnd::CellAt(CPoint point, int* row, bool* call, UINT* field) const {
  if (IsSpreadView()) return FALSE;
  CPoint local;
  COptionGridWnd* grid = GridAt(point, &local);
  int r = -1;
  UINT f = 0;
  if (!grid || !grid->CellAtPoint(local, &r, &f) || f >= kArbFirst) return FALSE;
  *row = r;
  *field = f;
  *call = grid == &m_gridCall;
  return TRUE;
}

BOOL COptionPaneWnd::OfferCellToTradePane(CPoint point, BOOL test) {
  int row = 0;
  bool call = true;
  UINT field = 0;
  if (!CellAt(point, &row, &call, &field)) return FALSE;
  const OptionChainRow& r = m_chain.Months()[static_cast<size_t>(m_month)].rows[static_cast<size_t>(row)];
  CStockKey* key = OptionKey(call ? r.callId : r.putId);
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host ? host->FindOwnerFrame(const_cast<COptionPaneWnd*>(this)) : nullptr;
  if (!key || !frame || !frame->GetSafeHwnd()) return FALSE;
  CQuoteTradeOffer offer;
  offer.pKey = key;
  offer.nField = static_cast<int>(field);
  offer.bTest = test;
  offer.nQuantity = -1;
  return frame->SendMessage(QuoteTradeOfferMessage(), 0, reinterpret_cast<LPARAM>(&offer)) != 0;
}

void COptionPaneWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  // A quote line's name opens the symbol's own page.
  if (const int part = NameHitAt(point.x, point.y)) {
    CStockKey* key = part == 1 ? UnderlyingKey() : LinkedLineKey();
    if (CPageViewWnd* view = GetPageViewWnd(); view && key) {
      const CString param = BuildSymbolLinkParam(key, nullptr, TRUE);
      if (!param.IsEmpty()) view->PostLinkCommand(51, param);
    }
    return;
  }
  if (const RowHit* hit = RowHitAt(point)) {
    m_hitHot = *hit;
    SendMessage(kMsgRowLink, hit->id, 0);
    InvalidateRect(&hit->rc, FALSE);
    return;
  }
  // The trade pane takes the contract and the price into its form; the trader sends it there.
  // The parity columns and the spread view's open premium hand their orders to the multi-row
  // order view.
  if (OfferArbitrageCell(point, FALSE) || OfferSpreadCell(point, FALSE)) return;
  if (!OfferCellToTradePane(point, FALSE)) CPaneWnd::OnLButtonDblClk(flags, point);
}

BOOL COptionPaneWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  if (wnd == this && hit == HTCLIENT) {
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    // The bar above the detail windows shows that it can be dragged.
    if (m_showDetail && SetSplitCursor(p)) return TRUE;
    // The frame shows its order cursor over a cell its trade pane takes.
    if (OfferCellToTradePane(p, TRUE) || OfferArbitrageCell(p, TRUE) || OfferSpreadCell(p, TRUE)) return TRUE;
  }
  return CPaneWnd::OnSetCursor(wnd, hit, message);
}
