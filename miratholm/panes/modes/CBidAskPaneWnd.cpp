/*
 * Runs a pane with a title band above a splitter that holds a chart, a quote table or both,
 * showing the bid/ask statistics of one market symbol. The settings choose symbol, kinds and
 * frequency; RebuildAll copies them into m_rows, renews the stock key if the symbol differs, and
 * rebuilds the rows the cells show. Data notifications go to the key first, then extend or rebuild
 * the rows and refresh the cells, while a hidden pane mostly just notes that it needs a refresh.
 * m_pKey comes from m_pool, so the two are cleared and refilled together. Menu, keyboard and
 * symbol changes write the settings first and update rows, cells and tabs afterwards.
 */
#include "miratholm/panes/modes/CBidAskPaneWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CQuickCodeMap.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/sheets/bidask/CBidAskModePropertySheet.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "miratholm/common/style/CColorScheme.h"

namespace {

// Scheme indexes for Color(): background, title text, and title text when the user lacks the right
// to the symbol's exchange.
constexpr int kColBack = 20, kColText = 21, kColNoRight = 25;
constexpr char kDefaultSymbol[] = "TSE.TW";
// Added to the chart type, which counts from 1: type 3 reads string 42032.
constexpr UINT kStrKindBase = 42029;
constexpr int kCodeSetBidAsk = 5;
constexpr UINT kCmdInspectorTool = 6244, kCmdModifyTool = 6231;
constexpr UINT kMenuId = 8501, kMsgToolBroadcast = 0x603;

// One cache shared by all panes of this class, built at the first call.
CMemDCCache& Cache() {
  static CMemDCCache cache;
  return cache;
}


}  // namespace

// Pane and settings class go under the same mode number; GetBidAskSettings gives null for settings
// of any other class.
void RegisterBidAskPaneMode() {
  SetPaneWndClass(CBidAskPaneWnd::kMode, RUNTIME_CLASS(CBidAskPaneWnd));
  SetModeDataClass(CBidAskPaneWnd::kMode, RUNTIME_CLASS(CBidAskModeData));
}

IMPLEMENT_DYNCREATE(CBidAskPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CBidAskPaneWnd, CModePaneBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(kCmdFreqFirst, kCmdFreqLast, OnFrequency)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFreqFirst, kCmdFreqLast, OnUpdateFrequency)
  ON_COMMAND_RANGE(kCmdKindFirst, kCmdKindLast, OnChartKind)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdKindFirst, kCmdKindLast, OnUpdateChartKind)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnSchemeChanged)
  ON_MESSAGE(WM_PANE_SHOW_SYMBOL, OnShowSymbol)
  ON_MESSAGE(kMsgToolBroadcast, OnToolBroadcast)
END_MESSAGE_MAP()

CBidAskPaneWnd::CBidAskPaneWnd() : CModePaneBase(kMode), m_pool(0) {}

CBidAskPaneWnd::~CBidAskPaneWnd() = default;

CBidAskModeData* CBidAskPaneWnd::GetBidAskSettings() { return dynamic_cast<CBidAskModeData*>(GetPaneSettings()); }

CMemDCCache* CBidAskPaneWnd::MemDCCache() { return &Cache(); }

// Null until both the splitter and its chart have a window, so a caller can use the result as a
// live window.
CWnd* CBidAskPaneWnd::GetChartWnd() {
  CBidAskChart* chart = m_split.GetSafeHwnd() ? m_split.GetChart() : nullptr;
  return chart && chart->GetSafeHwnd() ? chart : nullptr;
}

int CBidAskPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CModePaneBase::OnCreate(cs) == -1) return -1;
  // Created with an empty rectangle; PlaceSplitter gives it its size and its first cells.
  m_split.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kSplitId);
  m_pQuickCodes = std::make_unique<CQuickCodeMap>();
  m_pQuickCodes->LoadCodeSet(kCodeSetBidAsk, GetSysParam().GetKeyBoardType());
  return 0;
}

// TRUE means the code is in the loaded set, not that a command went out: an index other than 0 or
// 1, or a missing frame, still counts as handled.
BOOL CBidAskPaneWnd::HandleShortcut(LPCSTR code) {
  int index = -1;
  if (code == nullptr || !m_pQuickCodes || !m_pQuickCodes->Lookup(code, index)) return FALSE;
  if (index == 0 || index == 1) {
    CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
    if (frame && frame->m_hWnd) frame->SendMessage(WM_COMMAND, index == 0 ? kCmdInspectorTool : kCmdModifyTool, 0);
  }
  return TRUE;
}

void CBidAskPaneWnd::OnSize(UINT type, int cx, int cy) {
  CModePaneBase::OnSize(type, cx, cy);
  PlaceSplitter();
}

void CBidAskPaneWnd::PlaceSplitter() {
  // A size message can arrive before OnCreate has made the splitter.
  if (m_split.m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int th = TitleHeight();
  // A pane lower than its title gives the splitter height 0: client 20 and title 24 would
  // otherwise give -4.
  m_split.MoveWindow(client.left, client.top + th, client.Width(), std::max(client.Height() - th, 0));
  if (m_split.GetPaneCount() == 0) m_split.ApplyShowSettings();
}

// Creates the cells from the show settings if there are none yet; otherwise the existing ones are
// refreshed.
void CBidAskPaneWnd::RefreshCells() {
  if (m_split.m_hWnd == nullptr) return;
  if (m_split.GetPaneCount() == 0) m_split.ApplyShowSettings();
  else m_split.RefreshChildren(true);
}

// One kind of 0 or 1 is enough: {2, 1} gives true, {2, 3} and an empty list give false.
bool CBidAskPaneWnd::BidAskTwoDecimals() {
  for (int k : m_rows.kinds)
    if (k == 0 || k == 1) return true;
  return false;
}

int CBidAskPaneWnd::BidAskColorStyle() { return Scheme() != nullptr ? Scheme()->GetStyle() : 0; }

void CBidAskPaneWnd::BidAskKindChosen() {
  // Only the title band names the kind (a whole repaint of the pane would cover the table until
  // it repaints); the chart repaints itself.
  CRect band;
  GetClientRect(&band);
  band.bottom = band.top + TitleHeight();
  // With the title off the band has no height and nothing is invalidated.
  if (!band.IsRectEmpty()) InvalidateRect(&band, FALSE);
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  MarkModified(1);
}

// The base handles the change first and its result is the answer; the cells are told only when the
// pane is ready.
LRESULT CBidAskPaneWnd::OnSchemeChanged(WPARAM w, LPARAM l) {
  const LRESULT r = CModePaneBase::OnColorsChanged(w, l);
  if (IsReady()) m_split.OnColorsChanged();
  return r;
}

void CBidAskPaneWnd::OnDestroy() {
  m_pool.ClearPoolStockKey();
  // The pointer goes with the pool's contents, before the base's destroy handling runs.
  m_pKey = nullptr;
  CModePaneBase::OnDestroy();
}

CString CBidAskPaneWnd::Symbol() {
  CBidAskModeData* md = GetBidAskSettings();
  CString s;
  // Missing settings, a failed read and an empty ID all end in the default, so callers get a
  // symbol in every case.
  if (md == nullptr || !md->GetSymbolID(&s) || s.IsEmpty()) s = kDefaultSymbol;
  return s;
}

// Drops the old key and asks for quote and ticks through a new one. The ticks are those of
// m_rows.kinds at this moment, so a caller that changes the kinds must set them first. m_pKey is
// null afterwards if the pool gives no key.
void CBidAskPaneWnd::ReloadStockKey() {
  m_pool.ClearPoolStockKey();
  m_pKey = m_pool.AddPoolStockKey(Symbol(), FALSE, TRUE, TRUE, FALSE);
  if (m_pKey == nullptr) return;
  m_pKey->UpdateQuote();
  for (int k : m_rows.kinds) m_pKey->UpdateTick(bidask::TickKindOf(k), 0, 0);
  // Asked for whatever the kinds are: the rows fall back on this series while the statistics have
  // no ticks.
  m_pKey->UpdateTick(2, 0, 0);
}

// Brings rows and cells in line with the settings. The key is renewed only for another symbol; a
// change of kinds alone does not renew it here, which is why RunSettingsSheet reloads it itself.
void CBidAskPaneWnd::RebuildAll() {
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr) return;
  m_rows.kinds = bidask::KindsOfDataType(md->GetDataType());
  // Only 101 and 115 pass; any other stored value, such as 60, is sampled as 105. The setting
  // itself stays as it is.
  m_rows.freq = md->GetFreq() == 101 || md->GetFreq() == 115 ? md->GetFreq() : 105;
  m_rows.upDownLimit = md->GetUpDownLimit();
  CString held;
  if (m_pKey) m_pKey->GetID(held, 0);
  // Compared without case, so a held "TSE.TW" serves a setting of "tse.tw" and a mere frequency
  // change asks for no new data. The kinds are already set above, as ReloadStockKey needs them.
  if (m_pKey == nullptr || held.CompareNoCase(Symbol()) != 0) ReloadStockKey();
  m_rows.Rebuild(m_pKey);
  // The old scroll position may lie beyond the new rows.
  m_top = 0;
  // The rows can be built before the pane has a window; the cells then follow with a later call.
  if (m_hWnd) {
    PlaceSplitter();
    RefreshCells();
    Invalidate(FALSE);
  }
}

void CBidAskPaneWnd::OnInitialUpdate() {
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr) return;
  // The pool must be initialised before RebuildAll takes a key from it; a pane that is already
  // ready keeps its pool.
  if (!IsReady()) m_pool.Init("");
  // With both parts switched off the pane would hold no cell, so the table is turned on.
  if (!md->GetShowChart() && !md->GetShowTable()) md->SetShowTable(1);
  RebuildAll();
  CModePaneBase::OnInitialUpdate();
}

// A hidden pane holds no key, so OnDataNotify ends early for it, apart from an exchange change,
// which marks it for refresh. Showing it therefore starts with a fresh key.
void CBidAskPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (shown) {
    SetNeedRefresh(FALSE);
    m_rows.fallback = false;
    // Runs before RebuildAll, which then finds the symbol already held and does not load it a
    // second time.
    ReloadStockKey();
    RebuildAll();
  } else {
    m_pool.ClearPoolStockKey();
    m_pKey = nullptr;
  }
}

void CBidAskPaneWnd::OnRefreshData() {
  if (m_pKey) {
    // The buffered data is dropped before it is asked for again, and the rows are rebuilt after
    // both.
    m_pKey->ClearBuffer(1);
    m_pKey->UpdateData(1);
  }
  RebuildAll();
}

int CBidAskPaneWnd::GetTitleFlag() {
  CBidAskModeData* md = GetBidAskSettings();
  // -1 stands for no settings, apart from 0 for a hidden title.
  return md ? md->GetShowTitle() : -1;
}

void CBidAskPaneWnd::SetTitleFlag(int flag) {
  if (CBidAskModeData* md = GetBidAskSettings()) md->SetShowTitle(flag);
}

// One and a half font heights, halves rounded down: 20 gives 30, 17 gives 25, and the 16 used
// without a font gives 24. Splitter placement, title drawing and band repaint all use this value,
// so they agree on where the cells begin.
int CBidAskPaneWnd::TitleHeight() {
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr || !md->GetShowTitle()) return 0;
  CFontRef* f = md->GetLargerFont(0);
  const int h = f ? f->GetHeight() : 16;
  return h + h / 2;
}

CString CBidAskPaneWnd::GetTitle(BOOL activeTab) {
  const CString title = CModePaneBase::GetTitle(activeTab);
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr) return title;
  // The market, its sectors or the emerging market, by the place of the symbol's group.
  static const UINT kPrefixes[] = {43141, 43142, 43146};
  const int place = CBidAskModeData::MarketGroupIndex(md->GetID());
  // A symbol outside the three groups keeps the base title without a prefix.
  if (place < 0 || place > 2) return title;
  CString prefix;
  prefix.LoadString(kPrefixes[place]);
  return prefix + " " + title;
}

CString CBidAskPaneWnd::BandText() {
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr) return CString();
  // The format by symbol and frequency, filled with the chart kind's name.
  const CString symbol = Symbol();
  const int freq = md->GetFreq();
  // The column is added to the symbol's base: TSE.TW at 101 reads 40214, OTC.TW at 115 reads
  // 40218, another symbol at 105 reads 40219.
  const UINT col = freq == 101 ? 1 : freq == 115 ? 2 : 0;
  const UINT base = symbol.CompareNoCase("TSE.TW") == 0 ? 40213 : symbol.CompareNoCase("OTC.TW") == 0 ? 40216 : 40219;
  CString format, kind, title;
  format.LoadString(base + col);
  kind.LoadString(kStrKindBase + static_cast<UINT>(md->GetType()));
  if (format.IsEmpty()) return CString();
  // The symbol names itself where the format asks for it (by its name once its key has one, as
  // the chart's lines name it); the kind's name fills the rest.
  CString name;
  if (Key() != nullptr) Key()->GetFieldString(SF_NAME, name);
  if (name.IsEmpty()) name = symbol;
  // The formats from 40219 on take two strings, name and kind, the others just the kind; the
  // arguments must match the string loaded.
  if (base == 40219) title.Format(format, name.GetString(), kind.GetString());
  else title.Format(format, kind.GetString());
  return title;
}

BOOL CBidAskPaneWnd::GetActiveSymbol(CString* symbol) {
  if (symbol == nullptr || GetBidAskSettings() == nullptr) return FALSE;
  *symbol = Symbol();
  return TRUE;
}

BOOL CBidAskPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CBidAskModeData*>(settings);
  if (md == nullptr) return FALSE;
  CBidAskModePropertySheet sheet(this);
  // The sheet edits a copy, so leaving it without accepting changes nothing in the pane's
  // settings.
  if (!RunSheetOnCopy(sheet, *md)) return FALSE;
  // Kept before CopyFrom overwrites them, to tell below what changed.
  const int oldType = md->GetDataType(), oldLimit = md->GetUpDownLimit(), oldFreq = md->GetFreq();
  const int oldChart = md->GetShowChart();
  md->CopyFrom(&sheet.m_data);
  md->Validate();
  // Other series or another sampling: the key asks its series afresh.
  if (md->GetDataType() != oldType || md->GetUpDownLimit() != oldLimit || md->GetFreq() != oldFreq) {
    // Set before the reload, which asks for the ticks of exactly these kinds.
    m_rows.kinds = bidask::KindsOfDataType(md->GetDataType());
    ReloadStockKey();
  }
  // A chart kind no longer among the shown ones gives way to the first shown.
  const std::vector<unsigned> shown = md->GetShownChartIDs();
  // Types count from 1, the shown IDs from 0: type 3 looks for ID 2, and if only {0, 4} are shown
  // it becomes type 1.
  if (!shown.empty() && std::find(shown.begin(), shown.end(), static_cast<unsigned>(md->GetType() - 1)) == shown.end())
    md->SetType(static_cast<int>(shown.front()) + 1);
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  PlaceSplitter();
  // The chart about to go lets the drawing tool go first (a drag it holds ends, the inspector's
  // bar closes); a chart shown again takes the current tool at once, not on its first click.
  if (!md->GetShowChart())
    if (CBidAskChart* chart = m_split.GetChart()) {
      chart->AttachCurrentTool(FALSE);
      chart->ReleaseTool();
    }
  m_split.ApplyShowSettings();
  // The chart is fetched anew here, because ApplyShowSettings may just have created it.
  if (md->GetShowChart() && !oldChart)
    if (CBidAskChart* chart = m_split.GetChart()) chart->AttachCurrentTool(TRUE);
  return TRUE;
}

// ---- Painting ---------------------------------------------------------------------------------

BOOL CBidAskPaneWnd::SymbolAuthorized() {
  // The user's rights on the symbol's exchange: without them the title reads in the warning
  // colour.
  CBidAskModeData* md = GetBidAskSettings();
  CStockMgr* mgr = CStockMgr::Get();
  CString id = md ? md->GetID() : CString();
  // The ID of the key in use takes precedence over the one in the settings.
  if (m_pKey) m_pKey->GetID(id);
  if (mgr == nullptr || id.IsEmpty()) return TRUE;
  // Starts at 1, so a check that leaves it unset keeps the normal title colour.
  int auth = 1;
  mgr->CheckSymbolExchAuth(id, &auth);
  return auth != 0 ? TRUE : FALSE;
}

void CBidAskPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Filled before the settings are tested, so a pane without settings still gets its background.
  dc->FillSolidRect(&client, Color(kColBack));
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr || !IsReady()) return;
  dc->SetBkMode(TRANSPARENT);
  const int th = TitleHeight();
  if (th > 0) {
    CFontRef* big = md->GetLargerFont(0);
    CFontSelector fs(dc, big ? big->GetFont() : nullptr);
    dc->SetTextColor(Color(SymbolAuthorized() ? kColText : kColNoRight));
    RECT tr = {client.left + 2, client.top, client.right, client.top + th};
    dc->DrawText(BandText(), &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void CBidAskPaneWnd::Paint(CDC* dc, int scale) {
  if (dc == nullptr) return;
  Draw(dc);
  // Printing and pictures of the pane carry its cells at their places.
  const int k = std::max(scale, 1);
  const CPoint org = dc->GetViewportOrg();
  for (int i = 0; i < m_split.GetPaneCount(); ++i) {
    CWnd* cell = m_split.GetPane(i);
    if (cell == nullptr || !cell->GetSafeHwnd() || !cell->IsWindowVisible()) continue;
    CRect rc;
    cell->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // Cell offsets grow with the scale, the caller's origin does not: origin (10, 10), scale 2 and
    // a cell at (0, 24) give (10, 58).
    dc->SetViewportOrg(org.x + k * rc.left, org.y + k * rc.top);
    if (auto* chart = dynamic_cast<CBidAskChart*>(cell)) chart->PrintTo(dc, k);
    else if (auto* table = dynamic_cast<CBidAskQuoteTable*>(cell)) table->PrintTo(dc, k);
    // Puts the caller's origin back after each cell.
    dc->SetViewportOrg(org.x, org.y);
  }
}

// ---- Input, commands and notifications --------------------------------------------------------

BOOL CBidAskPaneWnd::OnMouseWheel(UINT flags, short delta, CPoint point) {
  // Division by WHEEL_DELTA (120) drops part notches: 60 does nothing, 120 turns one page, and 240
  // still turns one.
  if (CBidAskQuoteTable* table = m_split.GetTable()) {
    // A whole notch turns the table a page: forward towards the older rows.
    if (delta / WHEEL_DELTA != 0) table->SendMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return TRUE;
  }
  if (delta / WHEEL_DELTA == 0) return TRUE;
  // Without a table a notch moves five rows, held within the list: from 0 of 3 rows, +5 stops at
  // 2. The inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
  m_top = std::clamp(m_top + (delta > 0 ? -5 : 5), 0, std::max(static_cast<int>(m_rows.rows.size()) - 1, 0));
  Invalidate(FALSE);
  return TRUE;
}

void CBidAskPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // The pane holds the keys for its chart (a click there gives the pane the focus): the chart's
  // tool has them first, and a key it takes is not the pane's.
  CBidAskChart* chart = m_split.GetChart();
  if (chart && chart->m_hWnd && chart->RouteKeyToTool(WM_KEYDOWN, key, repeat, flags)) return;
  CBidAskModeData* md = GetBidAskSettings();
  CBidAskQuoteTable* table = m_split.GetTable();
  if (md != nullptr) {
    const bool chartShown = chart != nullptr && md->GetShowChart();
    if (key == VK_BACK) {
      if (chartShown) {
        chart->StepTab(-1);
        Invalidate(FALSE);
        MarkModified(2);
      }
      // Taken even when no chart is shown, so the base does not get it.
      return;
    }
    if (key == VK_SPACE) {
      if (chartShown) {
        chart->StepTab(1);
        Invalidate(FALSE);
        MarkModified(1);
      } else if (table != nullptr) {
        // With no chart to step through, space changes the table's sampling instead.
        md->SetFreq(NextSpaceFrequency(md->GetFreq()));
        RebuildAll();
        Invalidate(FALSE);
        table->Invalidate(FALSE);
        if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
        MarkModified(1);
      }
      return;
    }
    if (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) {
      // Repeat count and flags are packed again as the low and high word that WM_KEYDOWN carries.
      // Without a table the key is swallowed.
      if (table != nullptr) table->SendMessage(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
      return;
    }
  }
  CModePaneBase::OnKeyDown(key, repeat, flags);
}

void CBidAskPaneWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  CBidAskChart* chart = m_split.GetChart();
  // The tool gets the release as it got the press, so a key it holds can end there.
  if (chart && chart->m_hWnd && chart->RouteKeyToTool(WM_KEYUP, key, repeat, flags)) return;
  CModePaneBase::OnKeyUp(key, repeat, flags);
}

void CBidAskPaneWnd::OnChar(UINT key, UINT repeat, UINT flags) {
  CBidAskChart* chart = m_split.GetChart();
  if (chart && chart->m_hWnd && chart->RouteKeyToTool(WM_CHAR, key, repeat, flags)) return;
  CModePaneBase::OnChar(key, repeat, flags);
}

// Cycles 105, 101, 115 and back to 105; an unknown value also goes to 105.
int CBidAskPaneWnd::NextSpaceFrequency(int freq) { return freq == 105 ? 101 : freq == 101 ? 115 : 105; }

void CBidAskPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!BuildPaneMenu(menu)) return;
  // Not null, since BuildPaneMenu fails without a popup. It belongs to the menu and goes with
  // DestroyMenu.
  CMenu* popup = menu.GetSubMenu(0);
  RemoveSystemPageCommand(popup);
  AppendUserSettingsMenuItem(popup);
  TrackPaneMenu(popup, point);
  menu.DestroyMenu();
}

// On TRUE the caller must destroy the menu; on FALSE nothing is left to destroy.
BOOL CBidAskPaneWnd::BuildPaneMenu(CMenu& menu) {
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr || !LoadLayoutMenu(kMenuId, menu)) return FALSE;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) {
    menu.DestroyMenu();
    return FALSE;
  }
  // Listed in the order of the command IDs; OnFrequency and OnUpdateFrequency index the same
  // order, so the three tables must change together.
  static const int kFreqCodes[] = {101, 105, 115};
  for (UINT i = 0; i < 3; ++i)
    popup->CheckMenuItem(kCmdFreqFirst + i, MF_BYCOMMAND | (md->GetFreq() == kFreqCodes[i] ? MF_CHECKED : MF_UNCHECKED));
  // Only the kinds the chart's tabs offer.
  const std::vector<unsigned> shown = md->GetShownChartIDs();
  for (UINT i = 0; i <= kCmdKindLast - kCmdKindFirst; ++i) {
    // The loop index is a shown ID counted from 0. Deleting by command rather than by position
    // leaves the remaining entries addressable.
    if (std::find(shown.begin(), shown.end(), i) == shown.end()) {
      popup->DeleteMenu(kCmdKindFirst + i, MF_BYCOMMAND);
      continue;
    }
    popup->CheckMenuItem(kCmdKindFirst + i, MF_BYCOMMAND | (md->GetType() == static_cast<int>(i) + 1 ? MF_CHECKED : MF_UNCHECKED));
    // A kind can be chosen only while the chart is shown, as in OnUpdateChartKind.
    popup->EnableMenuItem(kCmdKindFirst + i, MF_BYCOMMAND | (md->GetShowChart() ? MF_ENABLED : MF_GRAYED));
  }
  popup->CheckMenuItem(kCmdShowTitle, MF_BYCOMMAND | (md->GetShowTitle() ? MF_CHECKED : MF_UNCHECKED));
  return TRUE;
}

void CBidAskPaneWnd::HandNewestPointToTool() {
  // Another symbol or sampling gives other rows: whatever row the inspector stood on, it now
  // stands on the newest one and follows it.
  if (CBidAskChart* chart = m_split.m_hWnd ? m_split.GetChart() : nullptr)
    if (chart->m_hWnd) {
      // Carries out the pending paint first, so the chart has drawn the new rows before its newest
      // point is reported.
      chart->UpdateWindow();
      chart->ReportNewestPoint(TRUE);
    }
}

LRESULT CBidAskPaneWnd::OnToolBroadcast(WPARAM, LPARAM lParam) {
  // The drawing tool was chosen anew: the chart takes it again at its newest row.
  if (lParam == 1)
    if (CBidAskChart* chart = m_split.m_hWnd ? m_split.GetChart() : nullptr) {
      // The old tool is let go before the current one is bound, and only then is the newest row
      // reported.
      chart->ReleaseTool();
      chart->BindCurrentTool();
      chart->ReportNewestPoint(TRUE);
    }
  return 1;
}

void CBidAskPaneWnd::OnFrequency(UINT id) {
  CBidAskModeData* md = GetBidAskSettings();
  static const int kFreqCodes[] = {101, 105, 115};
  // The message map's range bounds the index; the table needs an entry for each ID from
  // kCmdFreqFirst to kCmdFreqLast.
  const int freq = kFreqCodes[id - kCmdFreqFirst];
  // Choosing the current frequency again neither rebuilds nor marks the page modified.
  if (md == nullptr || md->GetFreq() == freq) return;
  md->SetFreq(freq);
  RebuildAll();
  HandNewestPointToTool();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  MarkModified();
}

void CBidAskPaneWnd::OnUpdateFrequency(CCmdUI* cmd) {
  CBidAskModeData* md = GetBidAskSettings();
  static const int kFreqCodes[] = {101, 105, 115};
  cmd->Enable(md != nullptr);
  cmd->SetCheck(md && md->GetFreq() == kFreqCodes[cmd->m_nID - kCmdFreqFirst] ? 1 : 0);
}

void CBidAskPaneWnd::OnChartKind(UINT id) {
  CBidAskModeData* md = GetBidAskSettings();
  const int type = static_cast<int>(id - kCmdKindFirst) + 1;
  if (md == nullptr || md->GetType() == type) return;
  md->SetType(type);
  Invalidate(FALSE);
  // The kind changes only what the chart draws; the rows stay, so no RebuildAll is needed.
  RefreshCells();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  MarkModified();
}

void CBidAskPaneWnd::OnUpdateChartKind(CCmdUI* cmd) {
  CBidAskModeData* md = GetBidAskSettings();
  cmd->Enable(md && md->GetShowChart());
  cmd->SetCheck(md && md->GetType() == static_cast<int>(cmd->m_nID - kCmdKindFirst) + 1 ? 1 : 0);
}

bool CBidAskPaneWnd::ConcernsPane(WPARAM kind, LPARAM data) const {
  std::vector<int> series;
  series.reserve(m_rows.kinds.size());
  // The rows' kinds are translated to the key's series numbers, which is what a notification is
  // matched against.
  for (int k : m_rows.kinds) series.push_back(m_rows.SeriesOf(k));
  return DataNotifyConcerns(kind, data, m_pKey, series);
}

LRESULT CBidAskPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady()) return 0;
  if (kind == HALPS_EXCHCHANGE) {
    // An exchange's new day: the shown pane asks its symbol afresh through a new key, so no
    // series of the day before stays behind; a hidden one refreshes when it shows.
    if (IsWindowVisible()) {
      ReloadStockKey();
      RebuildAll();
    } else {
      SetNeedRefresh(TRUE);
    }
    // The key, a new one if the pane was visible, still gets the notification, and its result is
    // the answer.
    return m_pKey ? m_pKey->OnHalpSDataNotify(kind, data) : 0;
  }
  if (m_pKey == nullptr) return 0;
  // The key takes in the data first, because the rows below are read from it.
  const int r = m_pKey->OnHalpSDataNotify(kind, data);
  if (kind == 2) {
    if (IsWindowVisible()) RebuildAll();
    else SetNeedRefresh(TRUE);
    return r;
  }
  // Any change of the symbol (its quote or its deals) may move its statistics series.
  static constexpr int kDeals[] = {1, 2};
  // True for a notification of kind 3, 4 or 5 that touches series 1 or 2 of this key.
  const bool moved = (kind == 3 || kind == 4 || kind == 5) && DataNotifyConcerns(kind, data, m_pKey, kDeals);
  if (!moved && !ConcernsPane(kind, data)) return r;
  if (!IsWindowVisible()) {
    SetNeedRefresh(TRUE);
    return r;
  }
  // New ticks only add to the end; the rows already built are kept.
  if (kind == 4 || kind == 5) m_rows.AppendNewest(m_pKey);
  if (moved) {
    // The index moved: its statistics series are asked again; series that came only now
    // replace the deals the rows fell back on.
    for (int k : m_rows.kinds) m_pKey->UpdateTick(bidask::TickKindOf(k), 0, 0);
    // Rows taken from the symbol's own series (a stock's, a contract's) follow it as well.
    if (m_rows.fallback) m_pKey->UpdateTick(2, 0, 0);
    bool rebuilt = false;
    if (m_rows.fallback) {
      // Cleared for the count, so that it looks at the statistics series and not at the fallback.
      // If ticks are there, all rows are rebuilt, since the old ones came from deals; if not, the
      // flag is set again and the deals go on.
      m_rows.fallback = false;
      rebuilt = m_rows.TickCount(m_pKey) > 0;
      if (rebuilt) m_rows.Rebuild(m_pKey);
      else m_rows.fallback = true;
    }
    if (!rebuilt) m_rows.AppendNewest(m_pKey);
  }
  // While the page's bars are dragged the cells keep their picture; the pane repaints afterwards.
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsSplitterTracking()) {
    // The rows above are already up to date; only the repaint waits.
    SetNeedRefresh(TRUE);
    return r;
  }
  NoteDataRepaint();
  if (m_split.m_hWnd && m_split.GetPaneCount() > 0) m_split.RefreshChildren(false);
  else RefreshCells();
  return r;
}

// The text may carry a list after a bar: "TSE.TW|1,ID_77" is judged as "TSE.TW". The verdict goes
// into accepted, which must not be null; the return value is TRUE either way.
BOOL CBidAskPaneWnd::QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) {
  CString text = symbol != nullptr ? *symbol : CString();
  const int bar = text.Find('|');
  if (bar >= 0) text = text.Left(bar);
  *accepted = GetBidAskSettings() != nullptr && CBidAskModeData::IsMarketSymbol(text);
  return TRUE;
}

// Returns 1 if the symbol is now shown or was already, also for an empty one, and 0 if the pane
// does not take it.
LRESULT CBidAskPaneWnd::OnShowSymbol(WPARAM wParam, LPARAM) {
  CBidAskModeData* md = GetBidAskSettings();
  if (md == nullptr || wParam == 0) return 0;
  CString symbol(reinterpret_cast<const char*>(wParam));
  const int bar = symbol.Find('|');
  if (bar >= 0) symbol = symbol.Left(bar);
  if (symbol.IsEmpty() || symbol.CompareNoCase(Symbol()) == 0) return 1;
  // The pane shows market statistics: a symbol that closes no market group is not for it.
  if (!CBidAskModeData::IsMarketSymbol(symbol)) return 0;
  // Stored before the reload, because ReloadStockKey reads the symbol back from the settings.
  md->SetID(symbol);
  ReloadStockKey();
  RebuildAll();
  // Comes after RebuildAll, so the inspector lands on the new symbol's newest row.
  HandNewestPointToTool();
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  MarkModified(1);
  return 1;
}
