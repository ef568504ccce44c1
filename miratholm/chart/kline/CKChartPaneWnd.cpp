#include "miratholm/chart/kline/CKChartPaneWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneAction.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolDataFile.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/chart/kline/COXChartWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/kline/CDuelChartWnd.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr UINT kButtonBitmap = 57;
constexpr int kBarThickness = 16;
constexpr int kButtonStrip = 80;
constexpr UINT kButtonIds[5] = {kKChartFreqButton, kKChartZoomOut, kKChartZoomIn, kKChartZoomReset,
                                kKChartSettingsButton};
constexpr int kButtonImages[5] = {10, 1, 2, 3, 7};
constexpr UINT kButtonTips[5] = {43655, 43650, 43651, 43652, 43680};
constexpr UINT kKChartMode = 10;
constexpr UINT kInspectorId = 9096;
constexpr UINT kKChartVScrollId = 8559;
constexpr UINT kStrInspectorMeasure = 47355;

bool IsEmptyMarker(long v) { return v == static_cast<long>(static_cast<int>(0x80000000)); }

// The quote source's bars a chart frequency is built from (0: none, a tick chart's deals).
int SourceFreqOf(int freq) {
  if (CFrequencyUtility::IsMin(freq)) return QUOTE_FREQ_MIN1;
  if (CFrequencyUtility::IsDAdjustD(freq)) return QUOTE_FREQ_DAY;
  if (CFrequencyUtility::IsWAdjustW(freq)) return QUOTE_FREQ_WEEK;
  if (CFrequencyUtility::IsMAdjustM(freq) || freq == GOX_FREQ_QUARTER || freq == GOX_FREQ_YEAR) return QUOTE_FREQ_MONTH;
  return 0;
}

// The quote log of the pane's notices: the price before the key takes a notice, and the key's
// answer to a start-of-day notice. Shared by every K-line pane, never destroyed, so a pane that
// goes at exit still finds it.
CGoxLog& QuoteNoticeLog() {
  static CGoxLog* log = new CGoxLog(nullptr, "Pane10", "Pane10", TRUE, FALSE);
  return *log;
}

}  // namespace

void RegisterKChartPaneMode() {
  SetPaneWndClass(kKChartMode, RUNTIME_CLASS(CKChartPaneWnd));
  SetModeDataClass(kKChartMode, RUNTIME_CLASS(CKChartModeData));
}

IMPLEMENT_DYNCREATE(CKChartPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CKChartPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_ERASEBKGND()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SYSKEYDOWN()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnHalpDataNotify)
  ON_MESSAGE(WM_PANE_SHOW_SYMBOL, OnShowSymbol)
  ON_MESSAGE(kKChartLinkSymbol, OnLinkSymbol)
  ON_MESSAGE(WM_PANE_MODE_CHANGED, OnInspectorNotice)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorChanged)
  ON_MESSAGE(kKChartRefresh, OnRefresh)
  ON_MESSAGE(WM_PANE_SHOW_LIST, OnShowList)
  ON_MESSAGE(kKChartStockNotice, OnStockNotice)
  ON_MESSAGE(kKChartMsgRelayout, OnRelayout)
  ON_WM_TIMER()
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(8602, 8616, OnFreqCommand)
  ON_UPDATE_COMMAND_UI_RANGE(8602, 8616, OnUpdateFreqCommand)
END_MESSAGE_MAP()

CKChartPaneWnd::CKChartPaneWnd() : m_pendingAction(std::make_shared<CKChartSimpleAction>(KChartActionKind::None)) {}

CKChartPaneWnd::~CKChartPaneWnd() {
  if (m_pSymbolList) m_pSymbolList->Release();
}

CKChartModeData* CKChartPaneWnd::GetKChartModeData() { return dynamic_cast<CKChartModeData*>(GetModeData(kKChartMode)); }

CStockKey* CKChartPaneWnd::GetStockKey() {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || !m_key) return nullptr;
  CString symbol;
  settings->GetSymbolID(&symbol);
  return symbol == m_pooledSymbol ? m_key.get() : nullptr;
}

int CKChartPaneWnd::GetEffectiveFreq(CStockKey* key, CKChartModeData* settings) {
  if (!settings) return 8;
  return CTABaseWnd::GetEffectiveFreq(key, settings);
}

BOOL CKChartPaneWnd::IsPageSplitterTracking() {
  CPageViewWnd* view = GetPageViewWnd();
  return view ? view->IsSplitterTracking() : FALSE;
}

int CKChartPaneWnd::GetAreaCount() {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings) return 0;
  const int f = settings->GetFreq();
  int n = settings->GetChartType(f) != 5 ? 1 : 0;
  for (int i = 0; i < 6; ++i)
    if (settings->IsSubChartShown(f, i)) ++n;
  return n;
}

BOOL CKChartPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CPaneWnd::PreCreateWindow(cs);
}

// ---- Creation ------------------------------------------------------------------------------

int CKChartPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CPaneWnd::OnCreate(cs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const int style = scheme ? scheme->GetStyle() : 0;
  const RECT none = {0, 0, 0, 0};
  // Visible from the start: an empty rectangle shows nothing until the layout gives it a column.
  if (!m_inspector.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, kInspectorId))
    return -1;
  if (!m_hScroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, kKChartScrollId, nullptr, style))
    return -1;
  if (!m_vScroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, none, this, kKChartVScrollId, nullptr, style))
    return -1;
  for (int i = 0; i < 5; ++i) {
    if (!m_buttons[i].Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, none, this, kButtonIds[i]))
      return -1;
    m_buttons[i].SetBitmap(kButtonBitmap, 16, 16, kButtonImages[i], RGB(192, 192, 192));
    m_buttons[i].SetNoFocus(TRUE);
  }
  if (!m_toolTip.Create(this)) return -1;
  m_quickCodes.LoadCodeSet(3, GetSysParam().GetKeyBoardType() > 0 ? 1 : 0);
  for (int i = 0; i < 5; ++i) {
    CString tip;
    tip.LoadString(kButtonTips[i]);
    m_toolTip.AddWindowTool(&m_buttons[i], tip);
  }
  return 0;
}

void CKChartPaneWnd::OnDestroy() {
  KillTimer(1);
  if (m_pChartWnd) {
    m_pChartWnd->DestroyWindow();
    m_pChartWnd = nullptr;
  }
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_key.reset();
  m_keyPool.ClearPoolStockKey();
  CPaneWnd::OnDestroy();
}

void CKChartPaneWnd::OnInitialUpdate() {
  CKChartModeData* settings = GetKChartModeData();
  // A page cell of this mode whose page holds no settings for it starts from the defaults.
  if (CPaneModeSet* set = GetModeDataSet(); !settings && set && set->AddNewModeData(kKChartMode)) {
    settings = GetKChartModeData();
    // Filled from the defaults, as the frame's mode switch fills a mode shown the first time:
    // the page keeps them from now on.
    if (settings) {
      settings->Validate();
      settings->SetInitialized(1);
    }
  }
  if (!IsReady()) m_keyPool.Init("KChartPane");
  if (settings) {
    CString symbol;
    settings->GetSymbolID(&symbol);
    symbol.Trim();
    RebuildSymbolList();
    if (symbol.IsEmpty()) {
      CString first;
      if (GetFirstListSymbol(&first) && !first.IsEmpty() && settings->SetSymbolID(first, TRUE, TRUE))
        settings->FillCompareSymbol();
    }
  }
  RefreshStockKey();
  // Drawings of a page written in format 105 carry the old type numbers: renumbered once, while
  // the text is still the one read from the page.
  CPageViewWnd* view = GetPageViewWnd();
  CPageData* page = view ? view->GetActivePage() : nullptr;
  if (CPaneModeSet* set = GetModeDataSet();
      set && page && page->GetVersion() == 105 && set->GetToolDataCommand() == set->GetLoadedToolDataCommand())
    set->SetToolDataCommand(ConvertToolDataText105(set->GetToolDataCommand()));
  if (settings) {
    const int f = settings->GetFreq();
    m_nChartType = settings->GetChartType(f);
    if (CreateChartWnd(m_nChartType)) {
      CStockKey* key = GetStockKey();
      LoadHistCache(key, GetEffectiveFreq(key, settings));
      AddKChartQuoteData(key);
      RECT r;
      GetClientRect(&r);
      Relayout(r);
      m_pChartWnd->InitChart();
    }
    m_bRotateOn = settings->GetSymbolRotate();
    UpdateRotateTimer();
  }
  CPaneWnd::OnInitialUpdate();
}

CString CKChartPaneWnd::ConvertToolDataText105(const CString& text) {
  // Types 0 and 1 stay, 2..12 move one up and 2 becomes 12; any other type is the selection (0).
  static const int kNewType[] = {0, 1, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  std::vector<CString> names;
  const std::string all(text);
  for (size_t at = all.find('['); at != std::string::npos; at = all.find('[', at + 1)) {
    const size_t end = all.find(']', at + 1);
    if (end == std::string::npos) break;
    names.emplace_back(all.substr(at + 1, end - at - 1).c_str());
    at = end;
  }
  CString out = text;
  for (const CString& name : names) {
    std::vector<CToolObject> objects;
    CToolDataFile::ParseSectionItems(name, out, &objects);
    for (CToolObject& o : objects)
      o.nType = o.nType >= 0 && o.nType < static_cast<int>(std::size(kNewType)) ? kNewType[o.nType] : 0;
    out = CToolDataFile::ReplaceSection(name, out, CToolDataFile::FormatList(objects));
  }
  return out;
}

BOOL CKChartPaneWnd::CreateChartWnd(int type) {
  CKChartModeData* settings = GetKChartModeData();
  auto drop = [this] {
    if (m_pChartWnd) m_pChartWnd->DestroyWindow();
    m_pChartWnd = nullptr;
  };
  if (!settings) {
    drop();
    return FALSE;
  }
  const int current = settings->GetChartType(settings->GetFreq());
  auto isTA = [](int t) { return t == 0 || t == 1 || t == 2 || t == 5; };
  if (isTA(type) && isTA(current) && m_pChartWnd) return TRUE;
  if (type == 5 && (current == 3 || current == 4 || current == 6 || current == 5)) type = 1;
  CRuntimeClass* cls = type >= 0 && type <= 2 ? RUNTIME_CLASS(CTAChartWnd)
                       : type == 3            ? RUNTIME_CLASS(COXChartWnd)
                       : type == 4            ? RUNTIME_CLASS(CDuelChartWnd)
                       : type == 6            ? RUNTIME_CLASS(CTLBChartWnd)
                                              : nullptr;
  CTABaseWnd* wnd = cls ? static_cast<CTABaseWnd*>(cls->CreateObject()) : nullptr;
  const RECT none = {0, 0, 0, 0};
  if (!wnd || !wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this,
                           100 + static_cast<UINT>(type))) {
    // A window that failed to be made has deleted its object already.
    drop();
    return FALSE;
  }
  drop();
  m_pChartWnd = wnd;
  return TRUE;
}

// ---- Layout --------------------------------------------------------------------------------

void CKChartPaneWnd::LayoutScrollBars(const RECT& r) {
  const int top = r.bottom - kBarThickness;
  if (m_hScroll.m_hWnd)
    m_hScroll.MoveWindow(r.left, top, std::max(0, static_cast<int>(r.right - kButtonStrip - r.left)), kBarThickness,
                         TRUE);
  for (int i = 0; i < 5; ++i)
    if (m_buttons[i].m_hWnd)
      m_buttons[i].MoveWindow(r.right - kButtonStrip + 16 * i, top, 16, kBarThickness, TRUE);
  if (m_vScroll.m_hWnd) {
    const bool shown = m_pChartWnd && m_pChartWnd->HasVScrollBar();
    if (shown)
      m_vScroll.MoveWindow(r.right - kBarThickness, r.top, kBarThickness,
                           std::max(0, static_cast<int>(r.bottom - kBarThickness - r.top)), TRUE);
    else
      m_vScroll.MoveWindow(0, 0, 0, 0, FALSE);
    m_vScroll.ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
  }
}

RECT CKChartPaneWnd::GetChartRect(const RECT& r) {
  RECT out = r;
  // The end-of-day notice covers the bars' strip too.
  if (IsEODIntradayChart()) return out;
  out.bottom = std::max(out.top, out.bottom - kBarThickness);
  if (m_pChartWnd && m_pChartWnd->HasVScrollBar()) out.right -= kBarThickness;
  return out;
}

BOOL CKChartPaneWnd::IsInspectorShown() {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings || m_nChartType == 3 || m_nChartType == 4 || m_nChartType == 6) return FALSE;
  if (settings->GetFixedShowInspectWnd()) return TRUE;
  // Docked in the frame, the inspector belongs to a chart that has its page to itself: the only
  // pane of its page, or the active one while the page shows one area (or is zoomed).
  CPageViewWnd* view = GetPageViewWnd();
  CPageData* page = view ? view->GetActivePage() : nullptr;
  if (!GetSysParam().GetSingleFrameDockingInspect() || !page) return FALSE;
  if (page->PaneNo == 1) return TRUE;
  return view->GetActivePaneWnd() == this && (view->GetPaneCount() == 1 || page->Zoom) ? TRUE : FALSE;
}

BOOL CKChartPaneWnd::IsEODIntradayChart() {
  CKChartModeData* settings = GetKChartModeData();
  CStockKey* key = GetStockKey();
  if (!settings || !key) return FALSE;
  const int f = GetEffectiveFreq(key, settings);
  return (CFrequencyUtility::IsTick(f) || CFrequencyUtility::IsMin(f)) &&
         CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE)));
}

void CKChartPaneWnd::LayoutInspector(RECT* r) {
  if (!m_inspector.m_hWnd) return;
  if (!IsInspectorShown() || IsEODIntradayChart()) {
    m_rcSplitter = {};
    m_inspector.MoveWindow(0, 0, 0, 0, FALSE);
    m_inspector.ShowWindow(SW_HIDE);
    ShowDockedInspector(TRUE);
    return;
  }
  CString measure;
  measure.LoadString(kStrInspectorMeasure);
  int w = 0;
  {
    CClientDC dc(&m_inspector);
    CFontRef* font = nullptr;
    CFontMgr2* fonts = GetFontMgr();
    CFontSelector fs(&dc, fonts && fonts->GetTextFont(15, &font) && font ? font->GetFont() : nullptr);
    w = static_cast<int>(dc.GetTextExtent(measure.IsEmpty() ? CString("00") : measure).cx);
  }
  // The column never takes more than a third of the pane.
  const int x = std::min(static_cast<int>(r->left) + 11 * w, static_cast<int>(r->left + (r->right - r->left) / 3));
  m_rcSplitter = {x, r->top, x + 2, r->bottom};
  m_inspector.MoveWindow(r->left, r->top, x - r->left, r->bottom - r->top, TRUE);
  m_inspector.ShowWindow(SW_SHOWNA);
  r->left = x + 2;
  InvalidateRect(&m_rcSplitter, FALSE);
  UpdateInspector();
  ShowDockedInspector(FALSE);
}

void CKChartPaneWnd::ShowDockedInspector(BOOL columnHidden) {
  CPaneFrame* frame = GetPaneFrame();
  CDrawToolMgr* tools = m_pChartWnd ? m_pChartWnd->GetToolMgr() : nullptr;
  if (!frame || !frame->IsActivePaneFrame() || !tools || !tools->showInspectorBar) return;
  tools->showInspectorBar(tools->IsInspectorSelected() && columnHidden && GetStockKey() != nullptr);
}

void CKChartPaneWnd::UpdateInspector() {
  if (auto* tlb = dynamic_cast<CTLBChartWnd*>(m_pChartWnd)) {
    // The three-line-break chart has its main area only.
    if (!m_inspector.m_hWnd || !m_inspector.IsWindowVisible()) return;
    m_inspector.SetShowMainLines(TRUE);
    m_inspector.SetAreas({tlb->GetMainRect()});
    std::vector<CInspectGroup> groups;
    tlb->GetInspectorLines(&groups);
    m_inspector.SetData(groups);
    return;
  }
  auto* chart = dynamic_cast<CTAChartWnd*>(m_pChartWnd);
  if (!chart || !m_inspector.m_hWnd || !m_inspector.IsWindowVisible()) return;
  std::vector<RECT> areas;
  for (int i = 0; i < chart->GetAreaCount(); ++i) areas.push_back(chart->GetArea(i));
  m_inspector.SetShowMainLines(chart->HasMainArea());
  m_inspector.SetAreas(areas);
  std::vector<CInspectGroup> groups;
  chart->GetInspectorLines(&groups);
  m_inspector.SetData(groups);
}

void CKChartPaneWnd::ShowInspectorLines(const std::vector<CInspectGroup>& groups) {
  auto* chart = dynamic_cast<CTAChartWnd*>(m_pChartWnd);
  if (!chart || !m_inspector.m_hWnd || !m_inspector.IsWindowVisible()) return;
  std::vector<RECT> areas;
  for (int i = 0; i < chart->GetAreaCount(); ++i) areas.push_back(chart->GetArea(i));
  m_inspector.SetShowMainLines(chart->HasMainArea());
  m_inspector.SetAreas(areas);
  m_inspector.SetData(groups);
  m_inspector.UpdateWindow();
}

void CKChartPaneWnd::GrowForFullScreen(RECT* r) {
  // The second full-screen mode keeps the bars and the buttons just outside the visible area.
  if (!GetKChartModeData() || !m_hWnd || !IsFrameInFullScreenMode2(this)) return;
  r->bottom += kBarThickness;
  if (m_pChartWnd && m_pChartWnd->HasVScrollBar()) r->right += kBarThickness;
}

void CKChartPaneWnd::Relayout(RECT r) {
  if (!GetKChartModeData()) return;
  LayoutInspector(&r);
  GrowForFullScreen(&r);
  LayoutScrollBars(r);
  RefreshWatchListName();
  if (!m_pChartWnd || !m_pChartWnd->m_hWnd) return;
  // The data inspector's area before and after the move: one that only now has room starts the
  // inspector again on the newest bar.
  CDrawToolMgr* tools = m_pChartWnd->GetToolMgr();
  const bool inspecting = tools && tools->IsInspectorSelected();
  CToolAreaInfo info;
  const BOOL had = inspecting && m_pChartWnd->GetAreaInfo(m_pChartWnd->GetToolAreaIndex(), &info);
  const RECT c = GetChartRect(r);
  RECT now;
  m_pChartWnd->GetWindowRect(&now);
  ScreenToClient(&now);
  if (now.left != c.left || now.top != c.top || now.right != c.right || now.bottom != c.bottom)
    m_pChartWnd->MoveWindow(c.left, c.top, c.right - c.left, c.bottom - c.top, TRUE);
  if (inspecting && GetFocus() == this) {
    // With the page's cross-line option the inspector starts again after every move.
    CPageViewWnd* view = GetPageViewWnd();
    CPageData* page = view ? view->GetActivePage() : nullptr;
    const bool crossLine = page && page->ShowCrossLine;
    if ((!had && m_pChartWnd->GetAreaInfo(m_pChartWnd->GetToolAreaIndex(), &info)) || crossLine)
      m_pChartWnd->OnSubChartChange(TRUE);
  }
}

void CKChartPaneWnd::OnSize(UINT type, int cx, int cy) {
  CPaneWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !IsReady()) return;
  Relayout(RECT{0, 0, cx, cy});
}

void CKChartPaneWnd::InvertSplitter(const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The bar lies between the pane's children, so the pane's own DC reaches all of it.
  CClientDC dc(this);
  CBrushSelector brush(&dc, CDC::GetHalftoneBrush());
  dc.PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT);
}

void CKChartPaneWnd::OnMouseMove(UINT flags, CPoint point) {
  const bool dragging = GetCapture() == this;
  if (dragging || CRect(m_rcSplitter).PtInRect(point)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
  if (dragging && m_rcSplitter.right > m_rcSplitter.left) {
    InvertSplitter(m_rcSplitter);
    RECT client;
    GetClientRect(&client);
    const int width = m_rcSplitter.right - m_rcSplitter.left;
    int left = point.x - width / 2;
    left = std::max(left, static_cast<int>(client.left) + 20);
    const int right = std::min(left + 2, static_cast<int>(client.left + (client.right - client.left) / 3));
    m_rcSplitter.left = right - 2;
    m_rcSplitter.right = right;
    InvertSplitter(m_rcSplitter);
  }
  CPaneWnd::OnMouseMove(flags, point);
}

void CKChartPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (m_rcSplitter.right > m_rcSplitter.left && CRect(m_rcSplitter).PtInRect(point)) {
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    InvertSplitter(m_rcSplitter);
  }
  CPaneWnd::OnLButtonDown(flags, point);
}

void CKChartPaneWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (GetCapture() == this) {
    ReleaseCapture();
    InvertSplitter(m_rcSplitter);
    if (m_inspector.m_hWnd) {
      RECT ir;
      m_inspector.GetWindowRect(&ir);
      ScreenToClient(&ir);
      m_inspector.MoveWindow(ir.left, ir.top, std::max(0, static_cast<int>(m_rcSplitter.left - ir.left)),
                             ir.bottom - ir.top, TRUE);
    }
    RECT rest;
    GetClientRect(&rest);
    rest.left = m_rcSplitter.right;
    GrowForFullScreen(&rest);
    LayoutScrollBars(rest);
    if (m_pChartWnd && m_pChartWnd->m_hWnd) {
      const RECT c = GetChartRect(rest);
      m_pChartWnd->MoveWindow(c.left, c.top, c.right - c.left, c.bottom - c.top, TRUE);
    }
    Invalidate(FALSE);
  }
  CPaneWnd::OnLButtonUp(flags, point);
}

LRESULT CKChartPaneWnd::OnRelayout(WPARAM, LPARAM) {
  RECT r;
  GetClientRect(&r);
  Relayout(r);
  return 0;
}

void CKChartPaneWnd::Draw(CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme) return;
  RECT r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, scheme->GetColor(20));
}

void CKChartPaneWnd::Paint(CDC* dc, int scale) {
  Draw(dc);
  if (dc && m_inspector.m_hWnd && m_inspector.IsWindowVisible()) {
    RECT ir;
    m_inspector.GetWindowRect(&ir);
    ScreenToClient(&ir);
    const CPoint old = dc->SetViewportOrg(ir.left * scale, ir.top * scale);
    m_inspector.Draw(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
  if (!dc || !m_pChartWnd || !m_pChartWnd->m_hWnd) return;
  auto at = [&](CWnd* w, const std::function<void()>& draw) {
    if (!w->m_hWnd || !w->IsWindowVisible()) return;
    RECT c;
    w->GetWindowRect(&c);
    ScreenToClient(&c);
    if (c.right <= c.left || c.bottom <= c.top) return;
    const CPoint old = dc->SetViewportOrg(c.left * scale, c.top * scale);
    draw();
    dc->SetViewportOrg(old.x, old.y);
  };
  at(m_pChartWnd, [&] { m_pChartWnd->Print(dc, scale); });
  // The bars and buttons come out at their screen size.
  if (scale == 1) {
    at(&m_hScroll, [&] { m_hScroll.Printing(dc); });
    at(&m_vScroll, [&] { m_vScroll.Printing(dc); });
    for (CGoxIconButton& b : m_buttons) at(&b, [&] { b.Printing(dc); });
  }
}

// ---- Symbol and data -----------------------------------------------------------------------

void CKChartPaneWnd::RefreshStockKey() {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings) return;
  if (!m_pooledSymbol.IsEmpty()) m_keyPool.DelPoolStockKey(m_pooledSymbol);
  settings->GetSymbolID(&m_pooledSymbol);
  m_key.reset();
  if (m_pooledSymbol.IsEmpty() || !m_keyPool.AddPoolStockKey(m_pooledSymbol, FALSE, TRUE, TRUE, FALSE)) return;
  // The chart reads today's minute bars, which only the chart's kind of key builds; the pooled
  // key keeps the symbol subscribed, so both read the same live entry.
  auto key = std::make_unique<CTAStockKey>();
  if (!key->Setup(m_pooledSymbol, 0, nullptr, "", 1, false)) return;
  key->UpdateQuote();
  key->UpdateTick(TS_TICK);
  m_key = std::move(key);
  m_quoteTime = m_key->GetField(SF_TIME);
  m_quotePrice = m_key->GetField(SF_PRICE);
  LoadHistCache(m_key.get(), GetEffectiveFreq(m_key.get(), settings));
  AddKChartQuoteData(m_key.get());
}

BOOL CKChartPaneWnd::ChangeSymbol(const CString& text, BOOL force) {
  CKChartModeData* settings = GetKChartModeData();
  if (text.IsEmpty() || !settings || (settings->GetLockSymbol() && !force)) return FALSE;
  CString current;
  settings->GetSymbolID(&current);
  if (GetStockKey() && !force && text.CompareNoCase(current) == 0) return FALSE;
  const CString before = current;
  const BOOL taken = settings->SetSymbolID(text, TRUE, TRUE);
  settings->GetSymbolID(&current);
  const BOOL changed = taken && current != before;
  if (changed) settings->FillCompareSymbol();
  // The tab's drawings are those of the symbol it now shows.
  if (CPaneModeSet* set = GetModeDataSet()) set->SetToolDataKey(current);
  if (!changed) return FALSE;
  RefreshStockKey();
  // The page keeps the pane's symbol: it is to be saved again.
  SetModified(1);
  if (m_pChartWnd) m_pChartWnd->OnSymbolChanged();
  return TRUE;
}

LRESULT CKChartPaneWnd::OnShowSymbol(WPARAM symbol, LPARAM) {
  const char* text = reinterpret_cast<const char*>(symbol);
  if (!text || !*text) return 0;
  // The alert bar showed the old symbol's alerts.
  HideQuoteAlertBar(this);
  ChangeSymbol(CString(text), FALSE);
  return 0;
}

LRESULT CKChartPaneWnd::OnLinkSymbol(WPARAM symbol, LPARAM) {
  const char* text = reinterpret_cast<const char*>(symbol);
  if (text && *text) {
    ChangeSymbol(CString(text), TRUE);
    RefreshWatchListName();
  }
  return 0;
}

void CKChartPaneWnd::RefreshWatchListName() {
  // The watch list's name and symbols as the symbol-list manager now has them.
  CKChartModeData* settings = GetKChartModeData();
  CStockMgr* mgr = CStockMgr::Get();
  CListID* list = settings ? settings->GetListID(TRUE) : nullptr;
  if (list && mgr && mgr->GetSymbolListMgr()) list->SetNameAndList(mgr->GetSymbolListMgr());
}

void CKChartPaneWnd::RebuildSymbolList() {
  CKChartModeData* settings = GetKChartModeData();
  CStockMgr* mgr = CStockMgr::Get();
  CListID* id = settings ? settings->GetListID(TRUE) : nullptr;
  CStockList* list = nullptr;
  if (!mgr || !id || !mgr->CreateStockListFor(id, &list, 1) || !list) return;
  if (m_pSymbolList) m_pSymbolList->Release();
  m_pSymbolList = list;
  m_strSymbolListId = id->ToString();
}

CStockList* CKChartPaneWnd::GetStockList() {
  // The settings take a new watch list on more roads than the pane hears of (a group's list,
  // the settings dialog, a stored page): the list follows the id.
  CKChartModeData* settings = GetKChartModeData();
  CListID* id = settings ? settings->GetListID(TRUE) : nullptr;
  if (!m_pSymbolList || (id && id->ToString() != m_strSymbolListId)) RebuildSymbolList();
  return m_pSymbolList;
}

BOOL CKChartPaneWnd::GetFirstListSymbol(CString* out) {
  CStockList* list = GetStockList();
  if (!out || !list || list->GetCount() <= 0) return FALSE;
  list->GetSymbolID(0, *out, FALSE);
  return TRUE;
}

LRESULT CKChartPaneWnd::OnInspectorNotice(WPARAM, LPARAM flag) {
  // The main frame tells the active pane that the data inspector was switched on or off.
  if (m_pChartWnd && m_pChartWnd->m_hWnd) m_pChartWnd->OnSubChartChange(flag == 1);
  return 0;
}

void CKChartPaneWnd::LoadHistCache(CStockKey* key, int freq) { LoadHistCacheInto(key, freq, &m_histCache); }

void CKChartPaneWnd::LoadHistCacheInto(CStockKey* key, int freq, KChartHistCache* cache) {
  cache->Reset();
  if (!key) return;
  GoxHistData* bars = nullptr;
  // The library's minute history runs on into today as far as it was asked; today's minutes
  // come from the live minute bars instead, so the cache stops before today.
  const int today = key->GetTradingDate();
  const bool beforeToday = CFrequencyUtility::IsMin(freq) && today > 0 && !IsEmptyMarker(today);
  const int n = beforeToday ? key->GetNewHistData(freq, today, 0, 3, 0, &bars, true, false)
                            : key->GetNewHistData(freq, -1, 0, 3, 0, &bars, true, true);
  cache->count = std::max(0, std::min(3, n));
  for (int i = 0; i < cache->count; ++i) cache->bars[i] = bars[n - cache->count + i];
  delete[] bars;
  cache->ackDate = key->GetHistAckDate(freq);
  cache->histCount = key->GetHistDataCount(freq);
}

BOOL CKChartPaneWnd::IsNewPeriod(int lastDate, int today, int freq) {
  if (lastDate == 0) return TRUE;
  if (today == 0) return FALSE;
  if (today == 19700101) return TRUE;
  if (lastDate == 19700101) return FALSE;
  if (CFrequencyUtility::IsWAdjustW(freq)) {
    // Days since an epoch, moved back to the Saturday before each date's Sunday-to-Saturday week.
    auto weekOf = [](int ymd) {
      int y = ymd / 10000, m = ymd / 100 % 100;
      const int d = ymd % 100;
      if (m <= 2) {
        --y;
        m += 12;
      }
      const long days = 365L * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d;  // 0000-03-01 based
      const long weekday = (days + 2) % 7;  // 0 Sunday
      return days - weekday - 1;
    };
    return weekOf(lastDate) != weekOf(today);
  }
  if (CFrequencyUtility::IsMAdjustM(freq)) return lastDate / 100 != today / 100;
  return TRUE;
}

namespace {

// Seconds of the day as hhmmss.
int Hhmmss(long seconds) { return static_cast<int>(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60); }

void ShiftTowardsOldest(GoxHistData* bars) {
  std::memmove(&bars[0], &bars[1], 2 * sizeof(GoxHistData));
  std::memset(&bars[2], 0, sizeof(GoxHistData));
}

}  // namespace

void CKChartPaneWnd::AddKChartQuoteData(CStockKey* key) { FillLatestBars(key, m_histCache, m_recentBars); }

BOOL CKChartPaneWnd::FillLatestBars(CStockKey* key, const KChartHistCache& cache, GoxHistData* out) {
  if (!out) return FALSE;
  std::memset(out, 0, 3 * sizeof(GoxHistData));
  CKChartModeData* settings = GetKChartModeData();
  if (!key || !settings || !key->IsQuoteValid()) return FALSE;
  const int freq = GetEffectiveFreq(key, settings);
  if (!CFrequencyUtility::IsValid(freq) || (freq > 13 && freq < 17)) return FALSE;
  const int n = cache.count;
  for (int i = 0; i < n; ++i) out[3 - n + i] = cache.bars[i];
  // Today is the day the quote's values end on, or its trading date before the first deal.
  long day = key->GetEndDate();
  if (IsEmptyMarker(day) || day <= 0) day = key->GetTradingDate();
  if (IsEmptyMarker(day) || day <= 0) return TRUE;
  int lot = key->GetDBLotSize(freq);
  if (lot < 1) lot = 1;
  long unit = key->GetField(SF_UNIT);
  if (IsEmptyMarker(unit) || unit < 1) unit = 1;
  auto volume = [&](double v) { return v * static_cast<double>(unit) / lot; };
  if (CFrequencyUtility::IsTick(freq)) {
    // Today's three newest deals, one to a slot, newest in slot 2.
    std::memset(out, 0, 3 * sizeof(GoxHistData));
    GoxHistTick* ticks = nullptr;
    const int got = key->GetNewTickData(-1, 0, 3, 0, &ticks, TRUE, TRUE);
    for (int k = got - 1, slot = 2; k >= 0 && slot >= 0; --k, --slot) {
      const GoxHistTick& t = ticks[k];
      GoxHistData& b = out[slot];
      b.nDate = t.nDate;
      b.nDate2 = t.nDate2;
      b.nTime = t.nTime;
      b.dVolume = t.dVolume;
      b.nTickValue = t.nTickValue;
      b.nClose = b.nOpen = b.nHigh = b.nLow = t.nPrice;
    }
    const int newest = got > 0 ? ticks[got - 1].nDate : 0;
    delete[] ticks;
    if (newest >= day) return TRUE;
    // The library's ticks end before today: today's deals from the tick series, the walk
    // stopping at a deal without a time or a price.
    const int count = key->GetTickCurrentIndex(TS_TICK);
    if (count > 0) ShiftTowardsOldest(out);
    const int tickType = key->GetTickType();
    const bool emerging = key->GetSymbolType() == 12;
    for (int k = count - 1, slot = 2; k >= 0 && slot >= 0; --k, --slot) {
      const long t = key->GetTickField(TS_TICK, k, SF_TIME), p = key->GetTickField(TS_TICK, k, SF_PRICE);
      if (IsEmptyMarker(t) || IsEmptyMarker(p) || t <= 0 || p <= 0) break;
      GoxHistData& b = out[slot];
      b = GoxHistData{};
      b.nDate = static_cast<int>(day);
      // The deal's trading date: its own where the symbol's deals carry one, else its segment's.
      const long own = tickType == 7 || tickType == 44 || tickType == 45 ? key->GetTickField(TS_TICK, k, 535)
                                                                          : static_cast<long>(0x80000000u);
      const long seg = IsPositiveValue(static_cast<int>(own)) ? own : key->GetSegDate(t);
      b.nDate2 = IsEmptyMarker(seg) ? 0 : static_cast<int>(seg);
      b.nTime = Hhmmss(t);
      b.nClose = b.nOpen = b.nHigh = b.nLow = static_cast<int>(p);
      const long v = key->GetTickField(TS_TICK, k, SF_VOLUME);
      if (IsEmptyMarker(v)) {
        b.dVolume = 0.0;
      } else if (emerging) {
        // An emerging-board deal may trade odd shares: its text keeps the fraction.
        CString text;
        key->GetTickFieldString(TS_TICK, k, SF_VOLUME, text, 0);
        b.dVolume = IsEmptyMarker(GetSymbolBasePrice(key)) ? 0.0 : std::atof(text);
      } else {
        b.dVolume = volume(static_cast<double>(v));
      }
    }
    return TRUE;
  }
  const long price = key->GetField(SF_PRICE);
  if (IsEmptyMarker(price) || price <= 0) return TRUE;
  if (CFrequencyUtility::IsMin(freq)) {
    // The bars before today, then today's newest minute bars.
    auto* ta = dynamic_cast<CTAStockKey*>(key);
    if (!ta || !ta->UpdateMinTickData(freq)) return TRUE;
    const std::vector<GoxMinTick>& items = ta->GetMinTickData(freq);
    if (items.empty()) return TRUE;
    ShiftTowardsOldest(out);
    size_t left = items.size();
    for (int slot = 2; slot >= 0 && left > 0; --slot) {
      const GoxMinTick& m = items[--left];
      GoxHistData& b = out[slot];
      b = GoxHistData{};
      b.nDate = static_cast<int>(day);
      b.nDate2 = m.nDate2;
      b.nTime = Hhmmss(m.nSeconds);
      b.nOpen = m.nOpen;
      b.nHigh = m.nHigh;
      b.nLow = m.nLow;
      b.nClose = m.nClose;
      b.dVolume = volume(static_cast<double>(m.nVolume));
    }
    return TRUE;
  }
  // Quote states '4' and '5' price the day by its newest deal rather than by the quote's last
  // price; a bid-quoted symbol (type 17) closes at its bid.
  const long state = key->GetField(SF_STATE);
  const bool byDeal = state == '4' || state == '5';
  const int symbolType = key->GetSymbolType();
  const int ticks = key->GetTickCurrentIndex(TS_TICK);
  if (byDeal && ticks <= 0) return TRUE;
  const long dealPrice = byDeal ? key->GetTickField(TS_TICK, ticks - 1, SF_PRICE) : price;
  const long close = symbolType == 17 ? key->GetField(SF_BID) : dealPrice;
  // Today's volume: the newest deal's running total for those states, the quote's text for an
  // emerging-board stock (odd shares), else the day's volume; absent: none.
  bool hasVolume = true;
  double today = 0.0;
  if (byDeal) {
    const long v = key->GetTickField(TS_TICK, ticks - 1, SF_TOTALVOL);
    hasVolume = !IsEmptyMarker(v);
    today = hasVolume ? volume(static_cast<double>(v)) : 0.0;
  } else if (symbolType == 12) {
    CString text;
    key->GetFieldString(SF_TOTALVOL, text, 0);
    today = text.IsEmpty() ? 0.0 : std::atof(text);
  } else {
    const long v = key->GetField(SF_TOTALVOL);
    hasVolume = !IsEmptyMarker(v);
    today = hasVolume ? volume(static_cast<double>(v)) : 0.0;
  }
  auto field = [&](int id) {
    const long v = key->GetField(id);
    return IsEmptyMarker(v) || v <= 0 ? dealPrice : v;
  };
  GoxHistData& last = out[2];
  // The library's acknowledged history decides: a day or period it does not hold yet gets its
  // bar from the quote (a week or month already begun takes today's range, close and volume).
  // Its history runs on into today once today has dealt, with that bar as it was when the cache
  // was read: the bar then follows the quote without counting today's volume twice.
  const bool held = cache.histCount > 0 && cache.ackDate >= day;
  const bool dayFreq = CFrequencyUtility::IsDAdjustD(freq);
  const bool fresh = !held && (dayFreq || cache.histCount == 0 || n == 0 ||
                               IsNewPeriod(cache.ackDate, static_cast<int>(day), freq));
  if (fresh) ShiftTowardsOldest(out);
  if (fresh || (held && dayFreq)) {
    last.nDate = last.nDate2 = static_cast<int>(day);
    last.nTime = 0;
    last.nOpen = static_cast<int>(field(SF_OPEN));
    last.nHigh = static_cast<int>(field(SF_HIGH));
    last.nLow = static_cast<int>(field(SF_LOW));
    last.nClose = static_cast<int>(IsEmptyMarker(close) ? dealPrice : close);
    last.dVolume = today;
    return TRUE;
  }
  const long high = key->GetField(SF_HIGH), low = key->GetField(SF_LOW);
  if (!IsEmptyMarker(high) && high >= 1) last.nHigh = std::max(last.nHigh, static_cast<int>(high));
  if (!IsEmptyMarker(low) && low > 0) last.nLow = last.nLow > 0 ? std::min(last.nLow, static_cast<int>(low)) : static_cast<int>(low);
  if (!IsEmptyMarker(close) && close > 0) last.nClose = static_cast<int>(close);
  if (!held && hasVolume && today > 0) last.dVolume += today;
  return TRUE;
}

// ---- Notifications -------------------------------------------------------------------------

LRESULT CKChartPaneWnd::OnHalpDataNotify(WPARAM wKind, LPARAM lData) {
  if (!IsReady()) return 0;
  const int kind = static_cast<int>(wKind);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(lData);
  CKChartModeData* settings = GetKChartModeData();
  if (kind == HALPS_STATUS) {
    // The quote source came up, possibly after the page opened (a page that a shell link opens
    // at the login, before the market answers): the symbol's key and its history are read anew.
    if (!rec || rec->GetInt32(0) != HALP_STATUS_ALIVE || !settings) return 0;
    if (!IsWindowVisible()) {
      SetNeedRefresh(TRUE);
      return 0;
    }
    RefreshStockKey();
    if (m_pChartWnd) m_pChartWnd->OnSymbolChanged();
    return 0;
  }
  if (kind == HALPS_EXCHCHANGE || kind == HALPS_EXCHSYMBOLCHANGE) {
    if (!IsWindowVisible()) {
      SetNeedRefresh(TRUE);
      return 0;
    }
    RefreshStockKey();
    // The key reads the exchange's change; its minute bars and the history cache start again.
    if (CStockKey* key = GetStockKey()) {
      if (key->OnHalpSDataNotify(wKind, lData))
        if (auto* ta = dynamic_cast<CTAStockKey*>(key)) ta->ClearMinTickCache();
      LoadHistCache(key, GetEffectiveFreq(key, settings));
    }
  }
  // An account's list changed: the frame re-keys the tabs that show it, and the watch list
  // follows with its new name and symbols.
  if (kind == HALPS_GROUPCHANGE && rec) {
    CPaneFrame* frame = GetPaneFrame();
    if (frame && frame->OnSymbolListChanged(rec->data)) RefreshWatchListName();
  }
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  QuoteNoticeLog()(256).Write("Before Sunrise lPrice: %d\n", static_cast<int>(key->GetField(SF_PRICE)));
  const int result = key->OnHalpSDataNotify(wKind, lData);
  if (kind == HALPS_SUNRISE)
    QuoteNoticeLog()(256).Write("Surise %.*s%d\n", rec ? static_cast<int>(strnlen(rec->Symbol(), 20)) : 0,
                                rec ? rec->Symbol() : "", result);
  const int freq = GetEffectiveFreq(key, settings);
  const int code = CFrequencyUtility::IsMin(freq) ? HALP_SERIES_KMINUTE : HALP_SERIES_TICK;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const bool mine = rec && (std::strcmp(rec->Symbol(), id) == 0 || std::strcmp(rec->Symbol(), readId) == 0);
  bool rebuild = false;
  if (result != 0 || kind == HALPS_SYMBOLTICK) {
    switch (kind) {
      case HALPS_SUNRISE:
        if (mine) {
          if (auto* ta = dynamic_cast<CTAStockKey*>(key)) ta->ClearMinTickCache();
          key->UpdateQuote();
          LoadHistCache(key, freq);
          rebuild = true;
        }
        break;
      case HALPS_TICKRESET:
      case HALPS_SYMBOLTICK: {
        if (!mine) break;
        const int count = rec->GetInt32(20);
        rebuild = count <= 0;
        for (int i = 0; i < count && i < HALP_NOTIFY_MAXSERIES; ++i) rebuild = rebuild || rec->GetInt16(24 + 2 * i) == code;
        break;
      }
      case HALPS_SYMBOLTICKLISTCHANGE:
        rebuild = mine && rec->GetInt16(20) == code;
        if (rebuild)
          if (auto* ta = dynamic_cast<CTAStockKey*>(key)) ta->ClearMinTickCache();
        break;
      case HALPS_HISTDATACHANGE:
        // Another frequency's past bars changed: nothing this chart draws, and the chart is not
        // told (it would read its history again and jump to the newest bar).
        if (rec && rec->GetInt16(20) != SourceFreqOf(freq)) return result;
        if (mine) {
          LoadHistCache(key, freq);
          rebuild = true;
        }
        break;
      default: break;
    }
  }
  // With performance logging a slow notice of the chart, and a slow rebuild of the recent bars
  // after it, are logged (timed from the same start).
  CPaintStepTimer timer(5);
  if (m_pChartWnd) m_pChartWnd->OnDataNotify(kind, rec, result);
  timer.LogIfOver("KChartPaneWnd Child OnHalpSDataNotify over elapse([%d]millisecs, message=[%d])!", timer.ElapsedMs(),
                  kind);
  // The chart compares the quote with what it saw at the previous notification.
  m_quoteTime = key->GetField(SF_TIME);
  m_quotePrice = key->GetField(SF_PRICE);
  m_quoteVolume = key->GetField(SF_VOLUME);
  m_quoteTotalVolume = key->GetField(SF_TOTALVOL);
  if (rebuild) {
    AddKChartQuoteData(key);
    timer.LogIfOver("KChartPaneWnd AddKChartQuoteData(Freq:%d) over elapse([%d]millisecs, message=[%d])!", freq,
                    timer.ElapsedMs(), kind);
    if (auto* chart = dynamic_cast<CTAChartWnd*>(m_pChartWnd)) {
      RECT band = chart->GetQuoteRect();
      if (chart->m_hWnd) chart->InvalidateRect(&band, FALSE);
    }
  }
  return result;
}

LRESULT CKChartPaneWnd::OnColorChanged(WPARAM, LPARAM) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!IsReady() || !scheme) return 0;
  if (m_pChartWnd) m_pChartWnd->OnColorSchemeChanged();
  m_hScroll.ColorSetChange(scheme->GetStyle());
  m_vScroll.ColorSetChange(scheme->GetStyle());
  Invalidate(FALSE);
  return 0;
}

LRESULT CKChartPaneWnd::OnRefresh(WPARAM, LPARAM) {
  CStockKey* key = GetStockKey();
  if (!IsReady() || !key) return 0;
  key->UpdateQuote();
  LoadHistCache(key, GetEffectiveFreq(key, GetKChartModeData()));
  AddKChartQuoteData(key);
  if (m_pChartWnd) m_pChartWnd->OnRefresh();
  return 0;
}

LRESULT CKChartPaneWnd::OnShowList(WPARAM list, LPARAM) {
  CKChartModeData* settings = GetKChartModeData();
  auto* id = reinterpret_cast<CListID*>(list);
  // A group (type 3) names no symbols to step through.
  if (!settings || !id || id->GetType() == 3) return 0;
  if (id != settings->GetListID(TRUE)) settings->SetListID(id);
  SetModified(1);
  RebuildSymbolList();
  CString first;
  const bool has = GetFirstListSymbol(&first) && !first.IsEmpty();
  // Making the list leaves the list id bare: its name and symbols come back after.
  RefreshWatchListName();
  if (!has) return 0;
  HideQuoteAlertBar(this);
  return 1;
}

LRESULT CKChartPaneWnd::OnStockNotice(WPARAM kind, LPARAM record) {
  if (kind != 3 || !record || !IsReady()) return 0;
  int type = 0;
  std::memcpy(&type, reinterpret_cast<const BYTE*>(record) + 72, sizeof type);
  switch (type) {
    case 12:
      // The user's quick codes changed.
      m_quickCodes.LoadCodeSet(3, GetSysParam().GetKeyBoardType() > 0 ? 1 : 0);
      break;
    case 15:
      // Another window changed the drawings of a symbol: the record's text names it.
      if (m_pChartWnd && m_pChartWnd->m_hWnd)
        m_pChartWnd->SendMessage(kMsgToolDataChanged, reinterpret_cast<WPARAM>(reinterpret_cast<const char*>(record) + 76), 0);
      break;
    case 26:
      if (m_pChartWnd && m_pChartWnd->m_hWnd) m_pChartWnd->Invalidate(TRUE);
      Invalidate(TRUE);
      break;
    case 27:
      if (GetKChartModeData()) OnRelayout(0, 0);
      break;
    default:
      break;
  }
  return 0;
}

void CKChartPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  if (!shown) {
    if (m_pChartWnd) m_pChartWnd->OnShowChanged(FALSE);
    m_key.reset();
    m_keyPool.ClearPoolStockKey();
    m_pooledSymbol.Empty();
    return;
  }
  if (NeedsRefresh()) {
    SetNeedRefresh(FALSE);
    OnInitialUpdate();
    return;
  }
  if (!IsReady()) return;
  RefreshStockKey();
  if (m_pChartWnd && !m_pChartWnd->OnShowChanged(TRUE)) m_pChartWnd->OnSymbolChanged();
  SendMessage(kKChartMsgRelayout, 0, 0);
}

// ---- Input ---------------------------------------------------------------------------------

void CKChartPaneWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  if (!m_pChartWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  m_hScroll.GetScrollInfo(&si);
  m_pChartWnd->OnChartHScroll(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? static_cast<UINT>(si.nTrackPos) : pos);
}

void CKChartPaneWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (!m_pChartWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  m_vScroll.GetScrollInfo(&si);
  m_pChartWnd->OnChartVScroll(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? static_cast<UINT>(si.nTrackPos) : pos);
}

void CKChartPaneWnd::OnUpdateFreqCommand(CCmdUI* pCmdUI) {
  BOOL enabled = TRUE, checked = FALSE;
  GetCommandState(pCmdUI->m_nID, &enabled, &checked);
  pCmdUI->Enable(enabled);
  pCmdUI->SetCheck(checked ? 1 : 0);
}

void CKChartPaneWnd::OnFreqCommand(UINT id) {
  CKChartModeData* settings = GetKChartModeData();
  if (!settings) return;
  const int f = CFrequencyUtility::SwitchFrequencyType(id);
  CStockKey* key = GetStockKey();
  if (f == 0 || f == GetEffectiveFreq(key, settings)) return;
  settings->SetFreq(f);
  if (key) key->UpdateTick(TS_TICK);
  if (m_pChartWnd) m_pChartWnd->OnFreqChanged();
  key = GetStockKey();
  LoadHistCache(key, GetEffectiveFreq(key, settings));
  AddKChartQuoteData(key);
  SetModified(2);
}

CMenu* CKChartPaneWnd::BuildFreqMenu(CMenu& menu) {
  if (!LoadLayoutMenu(kKChartFreqMenu, menu)) return nullptr;
  CMenu* top = menu.GetSubMenu(0);
  CMenu* popup = top ? top->GetSubMenu(0) : nullptr;
  if (!popup) return nullptr;
  // The tick chart is the tick pane's; the adjusted frequencies are offered only for a symbol
  // the market gives ex-date factors for, as in the context menu.
  popup->DeleteMenu(8602, MF_BYCOMMAND);
  CStockKey* key = GetStockKey();
  if (!key || !key->IsAdjustDataAvailable())
    for (UINT id = 8614; id <= 8616; ++id) popup->DeleteMenu(id, MF_BYCOMMAND);
  const UINT current = CFrequencyUtility::SwitchKChartPopupID(GetEffectiveFreq(key, GetKChartModeData()));
  if (current) popup->CheckMenuItem(current, MF_BYCOMMAND | MF_CHECKED);
  return popup;
}

void CKChartPaneWnd::ShowFreqMenu() {
  CMenu menu;
  CMenu* popup = BuildFreqMenu(menu);
  if (!popup) return;
  RECT r = {};
  m_buttons[0].GetWindowRect(&r);
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, r.left, r.top, this);
}

BOOL CKChartPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= 8602 && id <= 8616) {
    OnFreqCommand(id);
    return TRUE;
  }
  if (id == kKChartFreqButton) {
    ShowFreqMenu();
    return TRUE;
  }
  if (id == kKChartFullSheet || id == kKChartSettingsButton) {
    OpenSettingsSheet(id == kKChartFullSheet);
    return TRUE;
  }
  if (id == 6204 || id == 6205) {
    StepSymbol(id);
    // The alert bar showed the old symbol's alerts.
    HideQuoteAlertBar(this);
    return TRUE;
  }
  if (id == kKChartSavePage) {
    // The page is kept by the main frame.
    if (CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr)
      frame->PostMessage(WM_COMMAND, kKChartSavePageFrame, 0);
    return TRUE;
  }
  if (OnChartCommand(id) || OnSymbolCommand(id)) return TRUE;
  if (id == kKChartZoomOut || id == kKChartZoomIn || id == kKChartZoomReset) {
    if (m_pChartWnd) m_pChartWnd->OnZoomCommand(id);
    SetFocus();
    SetModified(1);
    return TRUE;
  }
  return CPaneWnd::OnCommand(wParam, lParam);
}

// The chart's drawing tool sees the keys first (Escape ends a drag, Delete removes a drawing).
BOOL CKChartPaneWnd::RouteKeyToChartTool(UINT message, UINT key, UINT repeat, UINT flags) {
  auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
  return chart && chart->GetSafeHwnd() && chart->RouteKeyToTool(message, key, repeat, flags);
}

BOOL CKChartPaneWnd::SelectionDragTakesKey(UINT key, UINT repeat, UINT flags) {
  auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
  return chart && chart->GetSafeHwnd() && chart->IsToolCapturing() && RouteKeyToChartTool(WM_KEYDOWN, key, repeat, flags);
}

void CKChartPaneWnd::OnKillFocus(CWnd* next) {
  CPaneWnd::OnKillFocus(next);
  // A drawing being placed or moved ends when the keys go elsewhere, unless its comment text is
  // being typed (the edit box took the focus).
  auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
  if (!chart || !chart->GetSafeHwnd() || !chart->IsToolCapturing()) return;
  CDrawToolMgr* mgr = chart->GetToolMgr();
  if (mgr && mgr->GetCurrentToolType() == kToolComment) {
    auto* comment = dynamic_cast<CCommentTool*>(mgr->GetCurrentTool().get());
    if (comment && comment->IsEditing() == 1) return;
  }
  chart->SendMessage(WM_CANCELMODE);
  chart->ReleaseTool();
  chart->Invalidate(FALSE);
}

void CKChartPaneWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (!m_pChartWnd) return;
  // A key the drawing tool took changed a drawing, which the page keeps.
  if (RouteKeyToChartTool(WM_KEYUP, key, repeat, flags)) SetModified(1);
  else Default();
}

BOOL CKChartPaneWnd::CancelToolMode(int) {
  auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
  CDrawToolMgr* mgr = chart && chart->GetSafeHwnd() ? chart->GetToolMgr() : nullptr;
  if (!mgr || mgr->GetCurrentToolType() == 0) return FALSE;
  chart->SendMessage(WM_CANCELMODE);
  chart->ReleaseTool();
  chart->Invalidate(FALSE);
  if (CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr; frame && frame->GetSafeHwnd())
    frame->SendMessage(WM_COMMAND, 6231, 0);
  return TRUE;
}

int CKChartPaneWnd::GetCurrentToolType() {
  auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
  CDrawToolMgr* mgr = chart ? chart->GetToolMgr() : nullptr;
  return mgr ? mgr->GetCurrentToolType() : -1;
}

UINT CKChartPaneWnd::MapToolKey(UINT key) {
  CKChartModeData* settings = GetKChartModeData();
  auto* chart = dynamic_cast<CToolPaneBase*>(m_pChartWnd);
  if (!settings || !chart || settings->GetChartType(settings->GetFreq()) != 0) return key;
  // Keys the K-line tools read as "[": the drawing's own keys stay apart from the chart's.
  switch (key) {
    case 0x21: case 0x22: case 0x27: case 0x5D: return 0x5B;
    case 0x41: case 0x51: case 0x61: case 0x71:
      return chart->IsToolCapturing() || GetKeyState(VK_CONTROL) < 0 ? 0x5B : key;
    default: return key;
  }
}

void CKChartPaneWnd::OnChar(UINT key, UINT repeat, UINT flags) {
  if (!m_pChartWnd) return;
  if (!RouteKeyToChartTool(WM_CHAR, MapToolKey(key), repeat, flags) && GetCurrentToolType() <= 0) Default();
}

void CKChartPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const int layout = GetSysParam().GetKeyBoardType();
  if (layout == 1) {
    KeyDownLayout1(key, repeat, flags);
    return;
  }
  if (layout != 0) return;
  auto post = [this](UINT id) { PostMessage(WM_COMMAND, id, 0); };
  // The keys are the drawing tools' first: without their manager the chart takes none.
  if (GetCurrentToolType() < 0) return;
  if (GetCurrentToolType() > 0) {
    // A drawing tool is current: Ctrl with + and - still sets the bar width; every key goes on
    // to the tool.
    const BOOL ctrlNow = GetAsyncKeyState(VK_CONTROL) < 0;
    if (ctrlNow && key == VK_ADD) post(kKChartZoomIn);
    if (ctrlNow && key == VK_SUBTRACT) post(kKChartZoomOut);
    RouteKeyToChartTool(WM_KEYDOWN, key == VK_RIGHT ? key : MapToolKey(key), repeat, flags);
    return;
  }
  // With the selection tool the keys are the chart's (the tool hears their release, where its
  // Delete acts), except while it drags a drawing: then any key ends the drag where it is.
  if (SelectionDragTakesKey(key, repeat, flags)) return;
  const BOOL ctrl = GetKeyState(VK_CONTROL) < 0;
  if (ctrl && key == VK_LEFT) return post(kKChartZoomIn);
  if (ctrl && key == VK_RIGHT) return post(kKChartZoomOut);
  // Home resets the zoom and still reaches the chart, which may move its view as well.
  if (key == VK_HOME) post(kKChartZoomReset);
  if (m_pChartWnd) m_pChartWnd->OnChartKey(key, repeat, flags);
}

BOOL CKChartPaneWnd::KeyDownLayout1(UINT key, UINT repeat, UINT flags) {
  auto post = [this](UINT id) { PostMessage(WM_COMMAND, id, 0); };
  using K = KChartActionKind;
  auto run = [this](K kind, int value = 0) {
    CKChartSimpleAction action(kind, value);
    RunAction(action);
  };
  // Page Up and Page Down step the symbol, a drawing tool or not.
  if (key == VK_PRIOR || key == VK_NEXT) {
    run(K::StepSymbol, key == VK_PRIOR ? 6204 : 6205);
    return TRUE;
  }
  if (GetCurrentToolType() < 0) return FALSE;
  if (GetCurrentToolType() > 0) {
    // A drawing tool is current: the bar width and the inspector keys still act; every key goes
    // on to the tool.
    BOOL taken = FALSE;
    if (GetAsyncKeyState(VK_CONTROL) < 0 && key == VK_HOME) {
      post(kKChartZoomReset);
      taken = TRUE;
    }
    if (key == VK_ADD) post(kKChartZoomIn);
    if (key == VK_SUBTRACT) post(kKChartZoomOut);
    if (key == VK_F2) run(K::ToggleInspector);
    taken = taken || key == VK_ADD || key == VK_SUBTRACT || key == VK_F2;
    RouteKeyToChartTool(WM_KEYDOWN, key == VK_RIGHT ? key : MapToolKey(key), repeat, flags);
    return taken;
  }
  if (SelectionDragTakesKey(key, repeat, flags)) return TRUE;
  if (GetKeyState(VK_CONTROL) < 0) {
    switch (key) {
      case VK_HOME: post(kKChartZoomReset); return TRUE;
      case 'D': run(K::ToggleMAMarks); return TRUE;
      case 'M': run(K::ToggleMALabels); return TRUE;
      case VK_F3: run(K::ToggleGrid); return TRUE;
      case VK_F4: run(K::ToggleHighLow); return TRUE;
      case VK_F10: run(K::ToggleRightScale); return TRUE;
      default: break;
    }
  } else {
    switch (key) {
      case VK_MULTIPLY: run(K::FreqDlg); return TRUE;
      case VK_ADD: post(kKChartZoomIn); return TRUE;
      case VK_SUBTRACT: post(kKChartZoomOut); return TRUE;
      case VK_F2: run(K::ToggleInspector); return TRUE;
      case VK_F3: run(K::ToggleValueLabels); return TRUE;
      case VK_F6: run(K::SymbolCmd); return TRUE;
      case VK_F7: run(K::AddSubChart); return TRUE;
      case VK_F8: run(K::SubChartDlg); return TRUE;
      case VK_F9: run(K::MaximizeArea); return TRUE;
      case VK_F12: run(K::SubChartParamDlg); return TRUE;
      default: break;
    }
  }
  return m_pChartWnd ? m_pChartWnd->OnChartKey(key, repeat, flags) : FALSE;
}

BOOL CKChartPaneWnd::WantsKey(const MSG* msg) {
  return msg && msg->message == WM_CHAR && m_pChartWnd && m_pChartWnd->FilterMessage(msg);
}

BOOL CKChartPaneWnd::TranslateHotKey(int key, BOOL* useDefault) {
  if (useDefault) *useDefault = TRUE;
  // The keypad's + and -, F2 to F4 and F6 on: the second key layout's keys, taken for the pane
  // whichever of its windows has the focus.
  const bool hot = key == VK_ADD || key == VK_SUBTRACT || (key >= VK_F2 && key <= VK_F4) || (key >= VK_F6 && key <= VK_F24);
  if (!hot) return FALSE;
  return (KeyDownLayout1(static_cast<UINT>(key), 0, 0) & 0xFF) != 0;
}

void CKChartPaneWnd::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
  // Alt+F5 only while no drawing tool is current.
  if (key == VK_F5 && GetCurrentToolType() == 0 && GetAsyncKeyState(VK_MENU) < 0) {
    CKChartSimpleAction action(KChartActionKind::ToggleCoord);
    RunAction(action);
    return;
  }
  CPaneWnd::OnSysKeyDown(key, repeat, flags);
}

void CKChartPaneWnd::RunAction(CKChartPaneAction& action) { action.Execute(this); }

BOOL CKChartPaneWnd::HandleShortcut(LPCSTR code) {
  int index = -1;
  if (!code || !m_quickCodes.Lookup(code, index)) return FALSE;
  const int layout = GetSysParam().GetKeyBoardType();
  if (layout == 0 || layout == 1) m_pendingAction = MakeKChartQuickCodeAction(index, layout);
  m_pendingAction->Execute(this);
  return TRUE;
}

BOOL CKChartPaneWnd::OnToolCommand(int id) {
  using K = KChartActionKind;
  std::unique_ptr<CKChartSimpleAction> action;
  if (id >= 9242 && id <= 9250) action = std::make_unique<CKChartSimpleAction>(K::Layout, id - 9241);
  else if (id == 9251) action = std::make_unique<CKChartSimpleAction>(K::ToggleCoord);
  else if (id == 9252) action = std::make_unique<CKChartSimpleAction>(K::PairedFreq);
  else return FALSE;
  RunAction(*action);
  return TRUE;
}

// ---- Pane slots ----------------------------------------------------------------------------

BOOL CKChartPaneWnd::QueryAcceptsSymbol(const CString* symbol, BOOL* accepted) {
  CKChartModeData* settings = GetKChartModeData();
  CString id;
  if (settings) settings->GetSymbolID(&id);
  *accepted = !settings || !settings->GetLockSymbol() || (symbol && *symbol == id);
  return TRUE;
}

BOOL CKChartPaneWnd::GetActiveSymbol(CString* symbol) {
  CStockKey* key = GetStockKey();
  if (!key || !symbol) return FALSE;
  key->GetID(*symbol);
  return symbol->IsEmpty() ? FALSE : TRUE;
}

CString CKChartPaneWnd::GetTitle(BOOL withSymbol) {
  CString title = CPaneWnd::GetTitle(withSymbol);
  CKChartModeData* settings = GetKChartModeData();
  if (!withSymbol || !settings) return title;
  CString symbol, name;
  settings->GetSymbolID(&symbol);
  CStockKey* key = GetStockKey();
  if (key) key->GetFieldString(SF_NAME, name);
  if (name.IsEmpty() || name == "--") name = symbol;
  if (!name.IsEmpty()) title = name + " " + title;
  return title;
}
