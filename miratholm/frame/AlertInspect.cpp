/*
 * Runs the floating bar that lists the alerts of a symbol, from the quote grids' request down to
 * the drawn row. A grid reaches the bar through a source object that looks up the main frame above
 * it. The bar asks the alert manager for the total and for one page of records, and turns them
 * into rows that the owner-drawn list owns. Scrolling replaces the page instead of moving the
 * list. Painting the header also sets the column places that the rows are drawn in, and closing
 * hides the bar so that it can be shown again.
 */
#include "miratholm/frame/AlertInspect.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/monitor.h"

namespace {

constexpr int kFontSize = 15;
constexpr int kOffScreen = 3000;
// DT_BOTTOM takes effect only together with DT_SINGLELINE, so the two flags have to stay together
// here and in the format below.
constexpr UINT kTextFormat = DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr UINT kRightFormat = DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS;

CString LoadText(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

// Measures with the font currently selected into the DC and draws nothing, so the caller must
// select the text font first.
int TextWidth(CDC* dc, const CString& text) {
  CRect rc(0, 0, 0, 0);
  dc->DrawText(text, &rc, DT_CALCRECT | DT_SINGLELINE);
  return rc.Width();
}

// The quote grids find the bar of the frame they lie in through this.
class CFrameAlertBarSource : public IQuoteAlertBarSource {
 public:
  // Climbs the parent chain to the top-level window, so a grid may lie at any depth inside the
  // frame. The answer is null when that window is not a main frame or when its bar has no window.
  IAlertInspectSink* GetAlertBar(CWnd* pWnd) override {
    HWND root = pWnd != nullptr && pWnd->m_hWnd != nullptr ? ::GetAncestor(pWnd->m_hWnd, GA_ROOT) : nullptr;
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root));
    CAlertInspectBar* bar = frame != nullptr ? frame->GetAlertBar() : nullptr;
    return bar != nullptr && bar->m_hWnd != nullptr ? bar : nullptr;
  }
  void HideAlertBar(CWnd* pWnd) override {
    HWND root = pWnd != nullptr && pWnd->m_hWnd != nullptr ? ::GetAncestor(pWnd->m_hWnd, GA_ROOT) : nullptr;
    if (auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root))) frame->HideAlertBar();
  }
};

}  // namespace

// ---- The floating frame ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CAlertInspectFrame, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(CAlertInspectFrame, CMiniDockFrameWnd)
  ON_WM_NCHITTEST()
  ON_WM_CLOSE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

LRESULT CAlertInspectFrame::OnNcHitTest(CPoint point) { return CMiniDockFrameWnd::OnNcHitTest(point); }

// Closing only hides, because the main frame keeps the bar for the next use. Going through the
// frame also clears the bar's shown flag; the plain hide is for a bar without such a frame. The
// base handler is not called, so the window survives.
void CAlertInspectFrame::OnClose() {
  CControlBar* bar = GetBar();
  if (auto* frame = bar != nullptr ? dynamic_cast<CMainFrame*>(bar->m_pDockSite) : nullptr) frame->HideAlertBar();
  else ShowWindow(SW_HIDE);
}

void CAlertInspectFrame::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  // Our own layout sizes the frame from the bar; a size from the user goes the other way, as
  // the bar's floating width and height, then the frame takes the bar's answer.
  auto* bar = dynamic_cast<CAlertInspectBar*>(GetBar());
  // Sizes that come from our own layout stop here; passing them back to the bar would start the
  // layout again from within itself.
  if (bar == nullptr || m_bInRecalcLayout || nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  const CSize now = bar->GetFloatingSize();
  if (now.cx == cx && now.cy == cy) return;
  // Width goes first. With LM_HORZ alone the bar only stores it, while the LM_LENGTHY call takes
  // the height and reloads the rows that fit.
  bar->CalcDynamicLayout(cx, LM_HORZ);
  bar->CalcDynamicLayout(cy, LM_HORZ | LM_LENGTHY);
  RecalcLayout();  // a refused height puts the frame back around the bar
}

// ---- The list ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlertInspectList, CListBox)
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CAlertInspectList::~CAlertInspectList() {
  // The window is gone by now (its WM_DESTROY freed the rows); rows of a list that never had
  // a window cannot exist.
}

// Adds one row, which the list owns from then on through the item data and frees in ClearList.
// Null texts become empty ones. An insertAt of 0 puts the row on top.
void CAlertInspectList::AddRow(int number, int hhmmss, LPCSTR firstText, LPCSTR secondText, COLORREF textColor,
                               COLORREF backColor, int insertAt) {
  if (m_hWnd == nullptr) return;
  const int at = InsertString(insertAt, "");
  // Tested before the allocation, so a failed insertion leaves no row without an owner.
  if (at < 0) return;
  auto* row = new AlertInspectRow;
  row->textColor = textColor;
  row->backColor = backColor;
  row->number.Format("%d", number);
  // The time is packed as decimal digits: 93005 gives 93005 / 10000 = 9, 3005 / 100 = 30 and 93005
  // % 100 = 5, shown as 09:30:05.
  row->time.Format(" %02d:%02d:%02d", hhmmss / 10000, hhmmss % 10000 / 100, hhmmss % 100);
  row->firstText = firstText != nullptr ? firstText : "";
  row->secondText = secondText != nullptr ? secondText : "";
  // Drawing, recolouring and clearing all cast the item data to a row, so the pointer must be in
  // place before any of them sees the item.
  SetItemDataPtr(at, row);
  // Kept for DrawHeaderBand, which makes the third column as wide as this text. The comparison is
  // by string length, not by pixels.
  if (row->firstText.GetLength() > m_strLongest.GetLength()) m_strLongest = row->firstText;
}

// The place where rows are freed. The longest text is forgotten even without a window, so that the
// next page sizes its column from its own rows.
void CAlertInspectList::ClearList() {
  m_strLongest.Empty();
  if (m_hWnd == nullptr) return;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    delete static_cast<AlertInspectRow*>(GetItemDataPtr(i));
    // Drawing and recolouring skip a null row, so nothing reaches the freed one before the items
    // are gone.
    SetItemDataPtr(i, nullptr);
  }
  ResetContent();
}

// The colours are stored in the rows, so a scheme change has to rewrite them. Nothing is repainted
// here; that is left to the caller.
void CAlertInspectList::SetRowColors(COLORREF textColor, COLORREF backColor) {
  if (m_hWnd == nullptr) return;
  for (int i = 0; i < GetCount(); ++i)
    if (auto* row = static_cast<AlertInspectRow*>(GetItemDataPtr(i))) {
      row->textColor = textColor;
      row->backColor = backColor;
    }
}

// The row is lent: it stays the list's and is gone after the next ClearList. An index out of range
// gives null.
const AlertInspectRow* CAlertInspectList::GetRow(int index) const {
  if (m_hWnd == nullptr || index < 0 || index >= GetCount()) return nullptr;
  return static_cast<const AlertInspectRow*>(GetItemDataPtr(index));
}

void CAlertInspectList::DrawItem(LPDRAWITEMSTRUCT dis) {
  // An empty owner-drawn list can be asked to draw its focus with item -1, which has no row behind
  // it.
  if (dis == nullptr || GetCount() <= 0 || static_cast<int>(dis->itemID) < 0) return;
  const AlertInspectRow* row = GetRow(static_cast<int>(dis->itemID));
  if (row == nullptr) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  COLORREF text = row->textColor, back = row->backColor;
  // A selected row is shown by exchanging its two colours, so it needs no colours of its own.
  if (dis->itemState & ODS_SELECTED) std::swap(text, back);
  const RECT item = dis->rcItem;
  dc->FillSolidRect(&item, back);
  const COLORREF oldText = dc->SetTextColor(text), oldBack = dc->SetBkColor(back);
  const CString* texts[4] = {&row->number, &row->time, &row->firstText, &row->secondText};
  for (int i = 0; i < 4; ++i) {
    RECT rc = item;
    // Left and right come from the columns that DrawHeaderBand last worked out, top and bottom
    // from the item. Until the header has been painted, the rows have no valid columns.
    rc.left = m_rcColumns[i].left;
    rc.right = m_rcColumns[i].right;
    dc->DrawText(*texts[i], &rc, i < 2 ? kRightFormat : kTextFormat);
  }
  // The DC belongs to the list control, so its colours are put back as they were found.
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CAlertInspectList::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (mis == nullptr || m_hWnd == nullptr) return;
  CClientDC dc(this);
  CRect rc(0, 0, 0, 0);
  dc.DrawText("&#00;", &rc, DT_CALCRECT | DT_WORDBREAK);
  // At least one pixel, so that a failed measurement does not produce a row of no height.
  mis->itemHeight = static_cast<UINT>(std::max(rc.Height(), 1));
}

void CAlertInspectList::OnDestroy() {
  CListBox::OnDestroy();
  // The window still exists during WM_DESTROY, so the items can still be read. Later their row
  // pointers would be out of reach.
  ClearList();
}

// Swallows the click: without the base handler it neither selects a row nor moves the focus to the
// list.
void CAlertInspectList::OnLButtonDown(UINT, CPoint) {}

// ---- The bar -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlertInspectBar, CInspectBar)
  ON_MESSAGE(CInspectBar::kMsgToolChanged, OnAlertToolChanged)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(CInspectBar::kMsgDisplayChanged, OnAlertDisplayChanged)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorSetChanged)
  ON_MESSAGE(CAlertInspectBar::kMsgGroupChanged, OnGroupChanged)
  ON_UPDATE_COMMAND_UI(CAlertInspectBar::kIdFlatScroll, OnUpdateFlatScroll)
END_MESSAGE_MAP()

CAlertInspectBar::CAlertInspectBar() {
  m_size = CSize(kDefaultWidth, kDefaultHeight);
  m_sizeMRU = m_size;
}

// Takes the windows down from the inside out. Destroying the list frees its rows through its
// WM_DESTROY, and only then does the floating frame go, or the bar's own window when there is no
// frame.
CAlertInspectBar::~CAlertInspectBar() {
  Reset();
  m_brBack.DeleteObject();
  if (m_wndScroll.m_hWnd) m_wndScroll.DestroyWindow();
  if (m_list.m_hWnd) m_list.DestroyWindow();
  if (m_scroll.m_hWnd) m_scroll.DestroyWindow();
  if (CMiniDockFrameWnd* frame = GetFloatingFrame(); frame != nullptr && frame->m_hWnd != nullptr) {
    frame->DestroyWindow();  // takes the bar's window with it
  } else if (m_hWnd) {
    DestroyWindow();
  }
  // Last: the windows' ends above may still have asked the manager about this bar.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) mgr->ReleaseAlertBar(this);
}

int CAlertInspectBar::Create(CFrameWnd* pFrame, UINT nCaptionId, UINT nBarId, const CFontSetting& font) {
  if (pFrame == nullptr || !CDialogBar::Create(pFrame, kIdTemplate, 0x2804, nBarId)) return 0;
  CString caption;
  if (caption.LoadString(nCaptionId)) SetWindowText(caption);
  // No side is allowed, so the bar cannot be docked and stays in its floating frame.
  EnableDocking(0);
  // FloatControlBar creates the floating window from this class. It is swapped for this one call
  // and put back, since other bars of the same frame would otherwise get the alert frame too.
  CRuntimeClass* old = pFrame->m_pFloatingFrameClass;
  pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CAlertInspectFrame);
  pFrame->FloatControlBar(this, CPoint(kOffScreen, kOffScreen), 0x2824);
  pFrame->m_pFloatingFrameClass = old;
  // The frame was floated far out and is hidden before it is moved to the corner, so the move
  // itself shows nothing. MoveTo gives it its real place.
  pFrame->ShowControlBar(this, FALSE, FALSE);
  if (CMiniDockFrameWnd* frame = GetFloatingFrame())
    frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOZORDER);
  auto* main = dynamic_cast<CMainFrame*>(pFrame);
  m_pColorScheme = main != nullptr ? main->GetFrameColorScheme() : GetPaintHost()->GetColorScheme(pFrame);
  if (!m_scroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, kDefaultWidth, kDefaultHeight), this, kIdScroll))
    return 0;
  m_scroll.ShowWindow(SW_HIDE);
  const int style = m_pColorScheme != nullptr ? m_pColorScheme->GetStyle() : 0;
  if (!m_wndScroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kIdFlatScroll,
                          nullptr, style))
    return -1;
  ModifyStyleEx(0, WS_EX_TRANSPARENT);
  m_size = m_sizeMRU = CSize(kDefaultWidth, kDefaultHeight);
  m_nScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  m_barFont = font;
  // The size in the caller's font setting is overridden, so the bar's text has one fixed size
  // whatever is passed in.
  m_barFont.SetFontSize(kFontSize);
  m_nFontSize = kFontSize;
  m_m = 2;
  // This layout runs before the list exists, which is one reason why ClearList and the loading
  // methods test for the list's window.
  if (CMiniDockFrameWnd* frame = GetFloatingFrame()) frame->RecalcLayout(TRUE);
  Invalidate();
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 0, 0), this, kIdList)) return -1;
  // A fixed owner-drawn list has one height for all its rows, which is why RowsThatFit may ask
  // item 0 alone.
  m_list.SetItemHeight(0, static_cast<UINT>(m_barFont.FontSize()));
  // Throughout the bar, scheme colour 20 is the background and 21 the text. White stands in while
  // there is no scheme.
  m_brBack.CreateSolidBrush(m_pColorScheme != nullptr ? m_pColorScheme->GetColor(20) : RGB(255, 255, 255));
  return 1;
}

// ---- Pages and the scroll bar ------------------------------------------------------------------

int CAlertInspectBar::RowsThatFit(int height) {
  // Divides the height below the two bands by the row height and keeps one row in reserve: 200
  // pixels with rows of 15 give 13 - 1 = 12. A bar no taller than its bands gives a negative
  // result, which the callers raise to 0.
  int item = 0;
  if (m_list.m_hWnd != nullptr) {
    if (m_list.GetCount() > 0) {
      item = m_list.GetItemHeight(0);
    } else {
      // An empty list gets a blank item just long enough to read its height, and it is removed
      // before any record is loaded.
      const int at = m_list.InsertString(0, "");
      item = m_list.GetItemHeight(std::max(at, 0));
      if (at >= 0) m_list.DeleteString(static_cast<UINT>(at));
    }
  }
  if (item <= 0) item = kFontSize;
  return (height - kTitleHeight - kHeaderHeight) / item - 1;
}

// Adds one page of records starting at index first. It does not clear the list, so callers do that
// beforehand, and m_nTotal and m_nVisibleRows must already be current: the first feeds the row
// numbers, the second limits the page.
void CAlertInspectBar::LoadPage(int first) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (m_pColorScheme == nullptr || mgr == nullptr || m_list.m_hWnd == nullptr || m_nVisibleRows <= 0) return;
  const COLORREF text = m_pColorScheme->GetColor(21), back = m_pColorScheme->GetColor(20);
  std::vector<AlertInspectRecord*> records;
  mgr->GetSymbolAlerts(this, first, m_nVisibleRows, &records);
  // Walking backwards and inserting at the top leaves record 0 uppermost. Numbers count down from
  // the total: with 50 records and first 0, the top row is 50 and the one below it 49.
  for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
    const AlertInspectRecord* r = records[static_cast<size_t>(i)];
    if (r != nullptr) m_list.AddRow(m_nTotal - first - i, r->nTime, r->strName, r->strText, text, back, 0);
  }
}

// Fits the scroll bar to the total and the bar's height, and puts its position back to 0. One
// scroll unit is one record.
void CAlertInspectBar::SetUpScroll() {
  if (!HasListAndScroll()) return;
  const int page = std::max(RowsThatFit(m_size.cy), 0);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = std::max(m_nTotal - 1, 0);
  si.nPage = static_cast<UINT>(page);
  si.nPos = 0;
  m_wndScroll.SetScrollInfo(&si, TRUE);
  m_nVisibleRows = page;
  // Hidden when all records fit: 12 records on 12 rows give 11 < 12, while 13 records give 12 <
  // 12, which is false, and the bar is shown.
  if (si.nMax < page) {
    m_wndScroll.ShowWindow(SW_HIDE);
    // The size goes to zero as well, because OnSize takes the scroll bar's client width off the
    // list's width even when the bar is hidden.
    m_wndScroll.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // With m_m at 2, 3 * m_m / 2 is a margin of 3 pixels. The height gives up twice that, so the
  // scroll bar ends 3 pixels above the bottom.
  const int x = m_size.cx - 3 * m_m / 2 - m_nScrollWidth;
  const int y = kTitleHeight + kHeaderHeight + 3 * m_m / 2;
  const int h = m_size.cy - 3 * m_m - kTitleHeight - kHeaderHeight;
  m_wndScroll.SetWindowPos(nullptr, x, y, m_nScrollWidth, std::max(h, 0), SWP_NOZORDER | SWP_NOACTIVATE);
  m_wndScroll.ShowWindow(SW_SHOWNA);
  Invalidate();
}

// The total and the row count are read before LoadPage because it uses both. SetUpScroll then
// returns to position 0, matching the first page. Without a manager or a scheme, the list is left
// empty.
void CAlertInspectBar::Reload(BOOL bRedraw) {
  ClearList();
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr == nullptr || m_pColorScheme == nullptr) return;
  m_nTotal = mgr->GetSymbolAlertCount(this);
  m_nVisibleRows = std::max(RowsThatFit(m_size.cy), 0);
  LoadPage(0);
  SetUpScroll();
  if (bRedraw && m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- The sink ----------------------------------------------------------------------------------

void CAlertInspectBar::ReloadList() { Reload(FALSE); }

void CAlertInspectBar::ReloadListAndRedraw() { Reload(TRUE); }

void CAlertInspectBar::MoveTo(const POINT* ptScreen) {
  if (ptScreen == nullptr || m_pDockSite == nullptr || m_pDockSite->m_hWnd == nullptr) return;
  // The default size applies to the first placement only; afterwards a size chosen by the user is
  // kept.
  if (!m_bPlaced) {
    m_size = m_sizeMRU = CSize(kDefaultWidth, kDefaultHeight);
    m_bPlaced = TRUE;
  }
  int x = ptScreen->x, y = ptScreen->y;
  CRect frame;
  m_pDockSite->GetWindowRect(&frame);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  // The limits are those of the monitor the main frame is on, not of the point's own. If the frame
  // is on no monitor, the point is used unchanged.
  if (HMONITOR mon = ::MonitorFromRect(&frame, MONITOR_DEFAULTTONULL); mon != nullptr && ::GetMonitorInfoA(mon, &mi)) {
    // A bar that would run off the bottom goes above the point instead: at y 900 with height 300
    // and a bottom of 1080, it moves to 900 - 300 - 16 = 584.
    if (ptScreen->y + m_size.cy > mi.rcMonitor.bottom) y = ptScreen->y - m_size.cy - 16;
    if (ptScreen->x + m_size.cx > mi.rcMonitor.right) x = ptScreen->x - m_size.cx;
  }
  if (CMiniDockFrameWnd* floating = GetFloatingFrame())
    floating->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOZORDER);
}

// Old rows go before the window changes state, so a bar being shown does not flash the previous
// symbol's alerts. When hiding, the work ends with the window call, and the rest is cleaned up in
// OnWindowPosChanged.
void CAlertInspectBar::Show(BOOL bShow) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (m_hWnd == nullptr || m_pDockSite == nullptr || mgr == nullptr) return;
  ClearList();
  m_bShown = bShow;
  m_pDockSite->ShowControlBar(this, bShow, FALSE);
  if (!bShow || m_pColorScheme == nullptr) return;
  m_nTotal = mgr->GetSymbolAlertCount(this);
  m_nVisibleRows = std::max(RowsThatFit(m_size.cy), 0);
  LoadPage(0);
  SetUpScroll();
}

void CAlertInspectBar::ClearList() {
  if (m_list.m_hWnd != nullptr) m_list.ClearList();
}

// May be called without a window. Hiding the bar empties both texts again, so the symbol has to be
// set anew for a later show.
void CAlertInspectBar::SetSymbol(const CString& symbol) {
  m_strSymbol = symbol;
  m_strTitle = GetSymbolTitleText(symbol, CString(), TRUE, FALSE);
  if (m_hWnd) Invalidate();
}

// ---- Layout ------------------------------------------------------------------------------------

CSize CAlertInspectBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (GetIKelvoSymbolAlertMgr() == nullptr) return CSize(0, 0);
  // Docked modes only report a size and change nothing. A stretched bar answers 0x7FFF along its
  // free direction, meaning as long as there is room.
  if (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) {
    if (dwMode & LM_STRETCH) return (dwMode & LM_HORZ) ? CSize(0x7FFF, m_sizeMRU.cy) : CSize(m_sizeMRU.cx, 0x7FFF);
    return m_sizeMRU;
  }
  if (dwMode & LM_MRUWIDTH) {
    if (nLength > kTitleHeight && m_pColorScheme != nullptr && HasListAndScroll()) {
      ClearList();
      m_nVisibleRows = std::max(RowsThatFit(nLength), 0);
      LoadPage(0);
      SetUpScroll();
    }
    return m_size;
  }
  if (dwMode & LM_LENGTHY) {
    // A height that leaves no room below the title is refused by answering the current size, which
    // CAlertInspectFrame::OnSize then lays the frame out to.
    if (nLength <= kTitleHeight || m_pColorScheme == nullptr) return m_size;
    // Stored before the rows are loaded, because SetUpScroll works from m_size and not from
    // nLength.
    m_size.cy = m_sizeMRU.cy = nLength;
    if (HasListAndScroll()) {
      ClearList();
      m_nVisibleRows = std::max(RowsThatFit(nLength), 0);
      LoadPage(0);
      SetUpScroll();
    }
    return CSize(m_size.cx, nLength);
  }
  // What remains is a change of width. The number of rows depends on the height alone, so nothing
  // is reloaded.
  m_size.cx = m_sizeMRU.cx = nLength;
  return CSize(nLength, m_size.cy);
}

void CAlertInspectBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  CDialogBar::OnWindowPosChanged(lpwndpos);
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  // However the bar came to be hidden, the hide ends up here. The manager is told last, when the
  // rows and the symbol are already gone.
  if (lpwndpos != nullptr && (lpwndpos->flags & SWP_HIDEWINDOW)) {
    Reset();
    ClearList();
    m_strTitle.Empty();
    m_strSymbol.Empty();
    if (mgr != nullptr) mgr->OnAlertBarHidden(this);
    return;
  }
  if (mgr != nullptr) m_nTotal = mgr->GetSymbolAlertCount(this);
  CRect client;
  GetClientRect(&client);
  // The base call above brings WM_SIZE, so OnSize has already set these rectangles with its own
  // left margin. The ones set here come later and are used for painting.
  m_rcTitle = RECT{client.left + 7, client.top, client.right - 2, client.top + kTitleHeight};
  m_rcHeader = RECT{client.left + 7, client.top + kTitleHeight, client.right - 2, client.top + kTitleHeight + kHeaderHeight};
  if (!HasListAndScroll()) return;
  SetUpScroll();
  m_list.SetWindowPos(nullptr, client.left, client.top + kTitleHeight + kHeaderHeight + 4,
                      client.right - m_nScrollWidth - 3 * m_m / 2 - client.left,
                      client.bottom - (client.top + kTitleHeight + kHeaderHeight + 4), SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_pColorScheme != nullptr) m_wndScroll.ColorSetChange(m_pColorScheme->GetStyle());
  SetUpScroll();
  if (m_list.GetCount() > 0) m_list.SetTopIndex(0);
  Invalidate();
}

void CAlertInspectBar::OnSize(UINT nType, int cx, int cy) {
  CDialogBar::OnSize(nType, cx, cy);
  CRect client;
  GetClientRect(&client);
  if (HWND first = ::GetWindow(m_hWnd, GW_CHILD))
    ::SetWindowPos(first, nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  {
    CClientDC dc(this);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  }
  m_rcTitle = RECT{client.left + 4, client.top, client.right - 2, client.top + kTitleHeight};
  m_rcHeader = RECT{client.left + 4, client.top + kTitleHeight, client.right - 2, client.top + kTitleHeight + kHeaderHeight};
  if (m_list.m_hWnd != nullptr) {
    CRect scroll(0, 0, 0, 0);
    if (m_wndScroll.m_hWnd != nullptr) m_wndScroll.GetClientRect(&scroll);
    // A provisional place from the top of the client area. When the list and scroll bar exist,
    // OnWindowPosChanged moves the list below the two bands afterwards.
    m_list.SetWindowPos(nullptr, client.left, client.top + 4, client.right - scroll.Width() - 4 - client.left,
                        client.Height() - 4, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  UpdateWindow();
}

// Works out the new position and the first record of the page, then reloads that page. The
// position handed in with the message is ignored in favour of the scroll bar's own data.
void CAlertInspectBar::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr == nullptr || m_pColorScheme == nullptr || m_wndScroll.m_hWnd == nullptr) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_wndScroll.GetScrollInfo(&si);
  const int before = si.nPos, page = static_cast<int>(si.nPage);
  int pos = before, first = 0;
  auto clampUp = [&](int to) {
    pos = to;
    if (pos < si.nMin) {
      pos = si.nMin;
      first = 0;
    } else {
      first = pos;
    }
  };
  auto clampDown = [&](int to) {
    pos = to;
    // Stops at the last full page: with 100 records and 12 rows, nMax is 99, so a move to 90 gives
    // 102 > 100 and falls back to 99 - 12 + 1 = 88, the same as 100 - 12 for the first record.
    if (pos + page > si.nMax + 1) {
      pos = si.nMax - page + 1;
      first = m_nTotal - m_nVisibleRows;
    } else {
      first = pos;
    }
  };
  switch (nSBCode) {
    case SB_LINEUP: clampUp(before - 1); break;
    case SB_LINEDOWN: clampDown(before + 1); break;
    case SB_PAGEUP: clampUp(before - m_nVisibleRows); break;
    case SB_PAGEDOWN: clampDown(before + m_nVisibleRows); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The tracked position is a full integer, while the one carried by a scroll message has only
      // 16 bits.
      pos = si.nTrackPos;
      first = pos;
      break;
    default: return;
  }
  if (pos >= 0) m_wndScroll.SetScrollPos(pos, TRUE);
  // At either end the position does not change, and the rows are kept instead of being loaded
  // again.
  if (pos == before) return;
  ClearList();
  LoadPage(std::max(first, 0));
  m_list.Invalidate();
}

// ---- Messages ----------------------------------------------------------------------------------

LRESULT CAlertInspectBar::OnGroupChanged(WPARAM, LPARAM) {
  // Only empties the list; it stays empty until one of the loading paths runs again.
  ClearList();
  return 1;
}

LRESULT CAlertInspectBar::OnColorSetChanged(WPARAM, LPARAM) {
  if (GetParent() == nullptr) return 0;
  // The dock site is asked first, since the bar itself lies in a floating frame of its own. If no
  // scheme is found, the one in use stays.
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(m_pDockSite != nullptr ? static_cast<CWnd*>(m_pDockSite) : this);
  if (scheme == nullptr) return 0;
  m_pColorScheme = scheme;
  if (m_wndScroll.m_hWnd != nullptr) {
    m_wndScroll.ColorSetChange(scheme->GetStyle());
    m_wndScroll.Invalidate();
  }
  // Rows loaded earlier carry the old colours and would keep them through the redraw below.
  m_list.SetRowColors(scheme->GetColor(21), scheme->GetColor(20));
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

LRESULT CAlertInspectBar::OnAlertToolChanged(WPARAM, LPARAM lParam) {
  if (lParam == 0) return 0;
  if (auto* frame = dynamic_cast<CMainFrame*>(m_pDockSite)) frame->HideAlertBar();
  return 0;
}

LRESULT CAlertInspectBar::OnAlertDisplayChanged(WPARAM, LPARAM) {
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

HBRUSH CAlertInspectBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialogBar::OnCtlColor(pDC, pWnd, nCtlColor);
  if (m_pColorScheme == nullptr) return brush;
  // The old brush must go before a new one is created in the same object. Making it afresh for
  // each request lets it follow a scheme change. The bar keeps ownership of the handle it returns.
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(m_pColorScheme->GetColor(20));
  if (nCtlColor == CTLCOLOR_LISTBOX || nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_STATIC)
    return static_cast<HBRUSH>(m_brBack);
  return brush;
}

// The bar is a dialog and is erased as one: with the brush its WM_CTLCOLORDLG answer gives, the
// scheme's background, on which the title and header texts are drawn.
BOOL CAlertInspectBar::OnEraseBkgnd(CDC* pDC) {
  auto brush = reinterpret_cast<HBRUSH>(SendMessage(WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()),
                                                    reinterpret_cast<LPARAM>(m_hWnd)));
  if (brush == nullptr) return CInspectBar::OnEraseBkgnd(pDC);
  CRect rc;
  GetClientRect(&rc);
  ::FillRect(pDC->GetSafeHdc(), &rc, brush);
  return TRUE;
}

void CAlertInspectBar::OnUpdateFlatScroll(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- Painting ----------------------------------------------------------------------------------

void CAlertInspectBar::OnPaint() {
  CPaintDC dc(this);
  PaintBar(&dc);
}

// The font is the font manager's and must not be deleted here. Null means no font is available,
// and the bands are then left undrawn.
CFont* CAlertInspectBar::TextFont() {
  CFontRef* ref = nullptr;
  if (!GetFontMgr()->GetTextFont(m_barFont.FontSize(), &ref) || ref == nullptr) return nullptr;
  return ref->GetFont();
}

void CAlertInspectBar::PaintBar(CDC* pDC) {
  if (pDC == nullptr) return;
  DrawTitleBand(pDC);
  // Must come before the list's font message: this call sets the columns, and the TRUE in that
  // message makes the list repaint its rows in them.
  DrawHeaderBand(pDC);
  if (CFont* font = TextFont(); font != nullptr && m_list.m_hWnd != nullptr)
    m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

void CAlertInspectBar::DrawTitleBand(CDC* pDC) {
  CFont* font = m_pColorScheme != nullptr ? TextFont() : nullptr;
  if (font == nullptr) return;
  CString text;
  text.Format("%s \t %s", LoadText(kIdsTitle).GetString(), m_strTitle.GetString());
  CFont* old = pDC->SelectObject(font);
  pDC->SetTextColor(m_pColorScheme->GetColor(21));
  pDC->SetBkColor(m_pColorScheme->GetColor(20));
  RECT rc = m_rcTitle;
  // The tab between caption and symbol is a gap, not a glyph.
  pDC->DrawText(text, &rc, kTextFormat | DT_EXPANDTABS);
  pDC->SelectObject(old);
}

void CAlertInspectBar::DrawHeaderBand(CDC* pDC) {
  if (!HasListAndScroll() || m_pColorScheme == nullptr || GetIKelvoSymbolAlertMgr() == nullptr) return;
  CFont* font = TextFont();
  if (font == nullptr) return;
  CFont* old = pDC->SelectObject(font);
  RECT* cols = m_list.m_rcColumns;
  for (int i = 0; i < 4; ++i) cols[i] = m_rcHeader;
  CString digits;
  // Sizes the number column for the total with four digits to spare: 123 is measured as 0000123.
  digits.Format("0000%d", m_nTotal);
  const int limit = m_rcHeader.right - m_nScrollWidth;
  cols[0].right = cols[0].left + TextWidth(pDC, digits);
  // In a very narrow bar the number column is cut short of the space kept for the scroll bar.
  if (cols[0].right > limit) cols[0].right = limit - 6;
  cols[1].left = cols[0].right;
  // One digit wider than the time text of a row, which leaves some space between the number and
  // the time.
  cols[1].right = cols[1].left + TextWidth(pDC, " 000:00:00");
  const int gap = TextWidth(pDC, " 00");
  cols[2].left = cols[1].right + gap;
  // Follows the rows now loaded, so the column can change its width when another page comes in.
  cols[2].right = cols[2].left + TextWidth(pDC, m_list.m_strLongest);
  cols[3].left = cols[2].right + gap;
  cols[3].right = limit;
  pDC->SetTextColor(m_pColorScheme->GetColor(21));
  pDC->SetBkColor(m_pColorScheme->GetColor(20));
  const UINT captions[4] = {kIdsNumber, kIdsTime, kIdsName, kIdsMessage};
  for (int i = 0; i < 4; ++i) {
    RECT rc = cols[i];
    // The captions use the same alignment as the row texts below them: the first two to the right,
    // the others to the left.
    pDC->DrawText(LoadText(captions[i]), &rc, i < 2 ? kRightFormat : kTextFormat);
  }
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen* oldPen = pDC->SelectObject(&pen);
  pDC->MoveTo(m_rcHeader.left, m_rcHeader.bottom);
  pDC->LineTo(m_rcHeader.right, m_rcHeader.bottom);
  // The pen is local and is destroyed on return, so it must be out of the DC by then.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(old);
}

// ---- The main frame's side ---------------------------------------------------------------------

BOOL CMainFrame::CreateAlertBar() {
  // Static, because the hook is handed its address and may use it long after this call.
  static CFrameAlertBarSource source;
  SetQuoteAlertBarSource(&source);
  if (m_pAlertBar != nullptr) return TRUE;
  auto bar = std::make_unique<CAlertInspectBar>();
  CFontSetting font;
  font.SetFontSize(15);
  // On a 0 the unique_ptr deletes the unfinished bar, whose destructor removes the windows made so
  // far. Otherwise the frame takes ownership, until DestroyAlertBar.
  if (bar->Create(this, CAlertInspectBar::kIdCaption, CAlertInspectBar::kIdBar, font) == 0) return FALSE;
  m_pAlertBar = bar.release();
  return TRUE;
}

void CMainFrame::DestroyAlertBar() {
  CAlertInspectBar* bar = m_pAlertBar;
  // Cleared before the delete, so that calls arriving while the windows go down find no bar
  // instead of a half-destroyed one.
  m_pAlertBar = nullptr;
  delete bar;
}

void CMainFrame::HideAlertBar() {
  if (m_pAlertBar == nullptr || m_pAlertBar->m_hWnd == nullptr) return;
  // The flag is set here because this path goes round the bar's own Show. Hiding the window then
  // leads to the cleanup in OnWindowPosChanged.
  m_pAlertBar->SetShownFlag(FALSE);
  ShowControlBar(m_pAlertBar, FALSE, FALSE);
}
