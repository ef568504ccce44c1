// The news pane's headline list (CNewsTitleWnd): its rows of headlines, their columns, scrolling,
// selection and painting.
#include "miratholm/common/controls/ScrollInfo.h"
#include "miratholm/news/NewsPane.h"


#include <algorithm>
#include <cstring>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/mfc/CMenu.h"

#include "miratholm/news/NewsPaneShared.h"

using namespace news_pane;

// ---- Headline list window ----

BEGIN_MESSAGE_MAP(CNewsTitleWnd, CNewsChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_COMMAND(CNewsTitleWnd::kNewestButton, OnNewest)
END_MESSAGE_MAP()

int CNewsTitleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CColorScheme* scheme = SchemeOf(this);
  if (!m_scroll.Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, kScrollBar, nullptr, scheme ? scheme->GetStyle() : 0))
    return -1;
  // The callbacks fetch the list, the font and the handlers at each call. A pointer to the list
  // kept in the grid would go stale, because a new query can replace the pane's list object.
  CNewsHeadlineGrid::Host host;
  host.list = [this] { return List(); };
  // The grid's rows take the text font of the pane's settings, which the grid finds itself.
  host.font = [this]() -> CFontRef* {
    CNewsModeData* s = m_grid.GetNewsModeData();
    return s ? s->GetFont(0) : nullptr;
  };
  host.clicked = [this](int i) { OnRowClicked(i); };
  host.dblclicked = [this](int i) { OnRowDblClicked(i); };
  host.stripeByItem = TRUE;
  host.marker = TRUE;
  // The host goes in before CreateGrid, so that the callbacks are in place for anything the grid
  // does while its window is created. They capture this, which holds as long as the grid remains a
  // member of this window.
  m_grid.SetHost(host);
  if (!m_grid.CreateGrid(this, kGrid)) return -1;
  if (!m_newest.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kNewestButton)) return -1;
  m_newest.SetBitmap(57, 16, 16, 9, RGB(255, 0, 255));
  m_newest.SetNoFocus(TRUE);
  // The tip is optional: if it cannot be created the list still opens, while a failure of the bar,
  // the grid or the button above makes the whole creation fail.
  if (m_tip.Create(this)) {
    CString tip;
    tip.LoadString(43690);
    m_tip.AddWindowTool(&m_newest, tip);
  }
  m_grid.MeasureRowHeight();
  return 0;
}

void CNewsTitleWnd::OnInitialUpdate() {
  if (!m_grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  m_grid.SetupColumns(rc.Width());
  LayoutControls(rc.Width(), rc.Height());
  if (List()) UpdateScrollRange();
}

// The order matters. The row height is measured first, because the layout divides by it to decide
// whether the scroll bar is needed, and the selection can only be kept in view once the new height
// for rows is known.
void CNewsTitleWnd::OnFontChanged() {
  if (!m_grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  m_grid.MeasureRowHeight();
  LayoutControls(rc.Width(), rc.Height());
  m_grid.SetColumnWidths(rc.Width());
  m_grid.KeepSelectionVisible(rc.Height() - GetCaptionHeight());
  UpdateScrollRange();
  Invalidate(TRUE);
}

int CNewsTitleWnd::GetMinHeight() { return m_grid.GetSafeHwnd() ? m_grid.GetRowHeight() : 1; }

// Zero means no caption, and callers subtract the result without testing it. Otherwise the height
// is that of one full-height glyph in the larger font plus 8 pixels, so a glyph 16 high gives 24.
// It depends on the settings and the font, so it is computed anew at each call.
int CNewsTitleWnd::GetCaptionHeight() {
  CNewsModeData* s = Settings();
  if (!s || !s->m_nShowTitle || !m_hWnd) return 0;
  CFontRef* f = s->GetLargerFont(0);
  if (!f) return 0;
  CClientDC dc(this);
  return f->CalcTextSizeCached(&dc, "國").cy + 8;
}

CString CNewsTitleWnd::BuildCaptionText() {
  CNewsModeData* s = Settings();
  if (!s) return CString();
  CNewsSourceList src;
  NewsFillSources(&src);
  CString text;
  NEWS_PROVIDER p;
  // Names follow the order of the source list, not the order in which the user chose them. A
  // chosen id that the source list lacks adds nothing, and if no id matches, the text for all
  // providers is used instead.
  for (int i = 0; i < src.GetProviderCount(); ++i)
    if (src.GetProvider(i, &p))
      for (INT_PTR k = 0; k < s->m_arProvider.GetSize(); ++k)
        if (s->m_arProvider[k] == p.szID) text += Field(p.szName, sizeof p.szName) + "  ";
  if (text.IsEmpty()) text = LoadStr(kStrAllProviders);
  if (s->m_nFilterCat) text += LoadStr(kStrCategorySuffix);
  if (s->m_nFilterSymbol) text += LoadStr(kStrSymbolSuffix);
  CString out;
  // The text ends in a space and a line break. DrawCaption trims them off before drawing on a
  // single line, while AppendCaptionHtml takes the text as it is.
  out.Format("%s \n", static_cast<LPCSTR>(text));
  return out;
}

void CNewsTitleWnd::InvalidateCaption() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  rc.bottom = GetCaptionHeight();
  InvalidateRect(&rc, TRUE);
}

void CNewsTitleWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  DrawBackground(&dc, &rc);
  DrawCaption(&dc, rc);
}

void CNewsTitleWnd::DrawCaption(CDC* dc, const CRect& rc) {
  CNewsModeData* s = Settings();
  const int c = GetCaptionHeight();
  if (!s || c <= 0) return;
  CFontRef* f = s->GetLargerFont(0);
  // The previous font is put back at the end because the DC can belong to the caller, as in
  // PrintDraw, and must not keep a font that the settings own.
  CFont* old = f && f->GetFont() ? dc->SelectObject(f->GetFont()) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(Color(this, kColText, RGB(255, 255, 255)));
  CRect cap(rc.left + 2, rc.top, rc.right, rc.top + c);
  CString text = BuildCaptionText();
  text.TrimRight();
  dc->DrawText(text, &cap, DT_VCENTER | DT_SINGLELINE);
  if (old) dc->SelectObject(old);
}

void CNewsTitleWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_grid.GetSafeHwnd()) return;
  RecalcLayout(cx, cy);
  InvalidateCaption();
}

void CNewsTitleWnd::RecalcLayout(int cx, int cy) {
  const int c = GetCaptionHeight();
  // Less than one full row of room hides everything. With a caption of 24 and rows of 18, a height
  // of 40 leaves 16 and hides the controls, while 42 leaves 18 and shows them.
  if (cy - c < GetMinHeight()) {
    for (CWnd* w : {static_cast<CWnd*>(&m_newest), static_cast<CWnd*>(&m_scroll), static_cast<CWnd*>(&m_grid)}) {
      w->MoveWindow(0, 0, 0, 0);
      w->ShowWindow(SW_HIDE);
    }
    return;
  }
  // The grid has to be shown here, since LayoutControls only moves it. The button and the scroll
  // bar are shown or hidden there, by the number of headlines.
  m_grid.ShowWindow(SW_SHOW);
  LayoutControls(cx, cy);
  m_grid.SetColumnWidths(cx);
  if (List()) UpdateScrollRange();
}

void CNewsTitleWnd::LayoutControls(int cx, int cy) {
  if (!Settings()) return;
  const int c = GetCaptionHeight();
  const int h = cy - c;
  CNewsHeadlineList* list = List();
  // At least 1, so that the division below is valid even when no row height has been measured.
  const int rowH = std::max(m_grid.GetRowHeight(), 1);
  // Only whole rows count. A height of 100 with rows of 18 holds 5, so 5 headlines need no bar and
  // 6 do.
  const BOOL needs = list && h / rowH < list->GetCount();
  if (needs) {
    // In the second full-screen mode the scroll bar lies over the list's right edge.
    if (!IsFrameInFullScreenMode2(this)) cx -= 16;
    // All three windows use the same cx, so the grid ends exactly where the strip begins. With a
    // width of 800 reduced by 16, the button and the bar start at 784 and the grid is 784 wide.
    // The button takes the top 16 pixels of the strip and the bar the rest.
    m_newest.MoveWindow(cx, c, 16, 16);
    m_scroll.MoveWindow(cx, c + 16, 16, std::max(h - 16, 0));
    m_newest.ShowWindow(SW_SHOW);
    m_scroll.ShowWindow(SW_SHOW);
  } else {
    m_newest.MoveWindow(0, 0, 0, 0);
    m_scroll.MoveWindow(0, 0, 0, 0);
    m_newest.ShowWindow(SW_HIDE);
    m_scroll.ShowWindow(SW_HIDE);
  }
  m_grid.MoveWindow(0, c, cx, std::max(h, 0));
}

void CNewsTitleWnd::SetScrollRange(int min, int max, int pos, int page) {
  SCROLLINFO si = ScrollInfoOf(min, max, pos, page);
  if (m_scroll.GetSafeHwnd()) m_scroll.SetScrollInfo(&si, TRUE);
}

// The layout comes first because it sets the grid's height, on which the visible row count used as
// the page depends.
void CNewsTitleWnd::UpdateScrollRange() {
  CRect rc;
  GetClientRect(&rc);
  LayoutControls(rc.Width(), rc.Height());
  if (CNewsHeadlineList* list = List())
    SetScrollRange(0, std::max(list->GetCount() - 1, 0), m_grid.GetTopIndex(), m_grid.GetVisibleRowCount());
}

// The selected headline is looked up by its header, so the answer is its present place in the
// list. Without a grid window the result is -1, without a list it is 0.
int CNewsTitleWnd::GetSelectedIndex() {
  if (!m_grid.GetSafeHwnd()) return -1;
  CNewsHeadlineList* list = List();
  if (!list) return 0;
  return list->FindHeader(&m_grid.GetSelectedHeader());
}

void CNewsTitleWnd::ResetView() {
  m_grid.Reset();
  CRect rc;
  GetClientRect(&rc);
  if (m_grid.GetSafeHwnd()) RecalcLayout(rc.Width(), rc.Height());
  InvalidateCaption();
}

void CNewsTitleWnd::RefreshView() {
  CNewsHeadlineList* list = List();
  if (list && Settings()) {
    // A list that has headlines keeps the view and only drops the stored headers; an empty one
    // starts the view over.
    if (list->GetCount() != 0)
      m_grid.ClearStoredHeaders();
    else
      ResetView();
    UpdateScrollRange();
  }
  InvalidateCaption();
}

void CNewsTitleWnd::OnColorSchemeChanged() {
  InvalidateCaption();
  if (m_grid.GetSafeHwnd()) m_grid.Invalidate(TRUE);
  if (CColorScheme* s = SchemeOf(this)) m_scroll.ColorSetChange(s->GetStyle());
}

void CNewsTitleWnd::OnHeadlinesChanged(BOOL reselect) {
  if (!List() || !m_grid.GetSafeHwnd()) return;
  UpdateScrollRange();
  // Read before Reanchor, so that it tells where the user was before the change. Someone still on
  // the first headline at the top follows the newest one when reselect is set; anyone who has
  // moved away is not sent back to the top.
  const BOOL moved = m_grid.GetSelection() != 0 || m_grid.GetTopIndex() != 0;
  m_grid.Reanchor();
  if (moved) {
    if (reselect) m_grid.Invalidate(TRUE);
  } else if (reselect) {
    OnNewest();
  }
  m_grid.Invalidate(TRUE);
  InvalidateCaption();
}

void CNewsTitleWnd::AfterNavigate(BOOL moved) {
  CNewsModeData* s = Settings();
  CNewsPaneWnd* pane = GetPane();
  // Only the split layout with its article open follows the selection. Key moves pass FALSE, and a
  // locked article then stays as it is; opening or clicking a headline passes TRUE.
  if (moved && s && pane && s->GetType() == 2 && s->m_nShowDetailWnd) pane->ShowArticle(m_grid.GetSelection(), FALSE);
}

void CNewsTitleWnd::OnNewest() {
  m_grid.Navigate(11);
  CNewsModeData* s = Settings();
  if (s && s->GetType() == 2 && s->m_nShowDetailWnd)
    if (CNewsPaneWnd* pane = GetPane()) pane->ShowArticle(0, FALSE);
  InvalidateCaption();
  if (CNewsHeadlineList* list = List())
    SetScrollRange(0, std::max(list->GetCount() - 1, 0), 0, m_grid.GetVisibleRowCount());
}

void CNewsTitleWnd::OpenHeadline(int index) {
  CNewsModeData* s = Settings();
  CNewsPaneWnd* pane = GetPane();
  CNewsHeadlineList* list = List();
  if (!s || !pane || !list) return;
  if (s->GetType() == 1) {
    NEWS_HEADER h;
    if (!list->GetHeader(index, &h)) return;
    CNewsHeadlineItem* item = list->GetItem(index);
    const CString links = NewsSymbolLinks(item ? item->m_strSymbols : CString());
    const NewsHeader article = NewsToArticleHeader(h);
    // Both pointers refer to locals of this block. That works because SendMessage returns only
    // after the frame has handled the message; a posted message would find them gone.
    if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this))
      frame->SendMessage(WM_SHOW_NEWS_ARTICLE, reinterpret_cast<WPARAM>(&article), reinterpret_cast<LPARAM>(&links));
  } else if (s->GetType() == 2) {
    // Enter works as a toggle. Enter on row 3 opens it and stores 3, and a second Enter closes the
    // article and stores -1. If the article was closed some other way, m_nShowDetailWnd is 0 and
    // Enter opens it again.
    if (index == m_nLastOpened && s->m_nShowDetailWnd) {
      pane->SetShowDetail(FALSE);
      m_nLastOpened = -1;
      return;
    }
    pane->SetShowDetail(TRUE);
    pane->ShowArticle(index, TRUE);
    m_nLastOpened = index;
  }
}

void CNewsTitleWnd::OnRowClicked(int index) {
  CNewsModeData* s = Settings();
  CNewsPaneWnd* pane = GetPane();
  if (!s || !pane) return;
  if (s->GetType() == 1) {
    OpenHeadline(index);
  } else if (s->GetType() == 2) {
    // A click shows the article; only Enter counts as opening it (a second Enter closes).
    pane->SetShowDetail(TRUE);
    pane->ShowArticle(index, TRUE);
    SetFocus();
  }
  pane->SetArticleCaptionActive(FALSE);
  pane->MarkModified(2);
}

// Windows delivers a double click after an ordinary first press, which has already shown the
// article through OnRowClicked. In the split layout the second press therefore closes it again.
void CNewsTitleWnd::OnRowDblClicked(int) {
  CNewsModeData* s = Settings();
  CNewsPaneWnd* pane = GetPane();
  if (!s || !pane || !s->m_nShowDetailWnd) return;
  if (s->GetType() == 2) {
    pane->SetShowDetail(FALSE);
    pane->MarkModified(2);
  }
  SetFocus();
}

void CNewsTitleWnd::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  CNewsModeData* s = Settings();
  if (m_grid.GetSafeHwnd() && s && s->GetFontSize() != 0) {
    m_grid.SetFocusFlag(TRUE);
    if (CNewsPaneWnd* pane = GetPane()) pane->InvalidateArticleWindows();
  }
}

void CNewsTitleWnd::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  CNewsModeData* s = Settings();
  if (m_grid.GetSafeHwnd() && s && s->GetFontSize() != 0) {
    m_grid.SetFocusFlag(FALSE);
    if (CNewsPaneWnd* pane = GetPane()) pane->InvalidateArticleWindows();
  }
}

void CNewsTitleWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!m_grid.GetSafeHwnd()) return;
  const int top = m_grid.GetTopIndex();
  CNewsPaneWnd* pane = GetPane();
  CNewsModeData* s = Settings();
  switch (key) {
    case VK_RETURN:
      OpenHeadline(m_grid.GetSelection());
      SetFocus();
      if (pane) pane->MarkModified(2);
      break;
    case VK_ESCAPE:
      if (pane && s && s->GetType() == 2) pane->SetShowDetail(FALSE);
      break;
    case VK_SPACE:
      // Code 4 is the article. Once it has taken the focus the key is done with, so the scroll
      // update and the default handling are skipped; with no article to focus, the key falls
      // through to them.
      if (pane && pane->FocusChild(4)) return;
      break;
    case VK_PRIOR: AfterNavigate(m_grid.Navigate(5)); break;
    case VK_NEXT: AfterNavigate(m_grid.Navigate(6)); break;
    case VK_UP: AfterNavigate(m_grid.Navigate(1)); break;
    case VK_DOWN: AfterNavigate(m_grid.Navigate(2)); break;
    default: break;
  }
  if (m_grid.GetTopIndex() != top) InvalidateCaption();
  // Runs for unhandled keys too, and keeps the bar in step with whatever top index the key has
  // left.
  if (CNewsHeadlineList* list = List())
    SetScrollRange(0, std::max(list->GetCount() - 1, 0), m_grid.GetTopIndex(), m_grid.GetVisibleRowCount());
  CWnd::OnKeyDown(key, repeat, flags);
}

void CNewsTitleWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int top = m_grid.GetTopIndex();
  m_grid.ScrollByBar(code, pos);
  if (CNewsHeadlineList* list = List())
    SetScrollRange(0, std::max(list->GetCount() - 1, 0), m_grid.GetTopIndex(), m_grid.GetVisibleRowCount());
  if (m_grid.GetTopIndex() != top) InvalidateCaption();
}

BOOL CNewsTitleWnd::OnMouseWheel(UINT, short delta, CPoint) {
  CNewsHeadlineList* list = List();
  if (!m_scroll.GetSafeHwnd() || !m_grid.GetSafeHwnd() || !list || m_grid.GetVisibleRowCount() > list->GetCount())
    return TRUE;
  // Whole notches only: a delta of -240 scrolls two lines down, while 60 gives 0 and does nothing.
  // Each line goes through OnVScroll, so the wheel and the scroll bar share one path.
  const int notches = delta / 120;
  for (int i = 0; i < std::abs(notches); ++i) SendMessage(WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}

void CNewsTitleWnd::AppendCaptionHtml(CString& out) {
  CNewsModeData* s = Settings();
  if (s && s->m_nShowTitle) out += "<tr><td>" + BuildCaptionText() + "</td><td>";
}

void CNewsTitleWnd::AppendRowsHtml(CString& out) {
  CNewsHeadlineList* list = List();
  if (!list) return;
  // Only the rows now in view are written, starting at the top index. With 3 visible rows and a
  // top of 7 in a list of 9, rows 7 and 8 are written and the loop stops at 9.
  const int v = m_grid.GetVisibleRowCount(), t = m_grid.GetTopIndex();
  NEWS_HEADER h;
  for (int i = 0; i < v; ++i) {
    if (!list->GetHeader(t + i, &h)) break;
    const CString when = NewsTimeText(h);
    CString title = Field(h.szTitle, sizeof h.szTitle);
    title.TrimRight();
    // The selected row gets a marker in its first cell. The time text is split over two cells, its
    // first five characters and those from index 6 on; the character between them is dropped.
    out += "<tr><td>" + CString(t + i == m_grid.GetSelection() ? "&gt&gt" : "&nbsp") + "</td><td>" + when.Left(5) +
           "</td><td>" + when.Mid(6) + "</td><td>" + title + "</td></tr>";
  }
}

void CNewsTitleWnd::PrintDraw(CDC* dc, int scale) {
  CRect rc;
  GetClientRect(&rc);
  DrawBackground(dc, &rc);
  DrawCaption(dc, rc);
  m_grid.PrintInParent(dc, scale);
  // The newest button and the scroll bar where they stand, when the list shows them.
  const auto print = [&](CWnd& w, auto draw) {
    if (!w.GetSafeHwnd() || !w.IsWindowVisible()) return;
    CRect r;
    w.GetWindowRect(&r);
    ScreenToClient(&r);
    // Each control draws from its own origin, so the viewport is moved to the control's place
    // multiplied by the scale, then put back for the next one. A bar at 784, 40 with a scale of 2
    // moves it by 1568, 80.
    const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
    draw();
    dc->SetViewportOrg(old);
  };
  print(m_newest, [&] { m_newest.Printing(dc); });
  print(m_scroll, [&] { m_scroll.Printing(dc); });
}

CString CNewsTitleWnd::GetControlTip(UINT id) {
  CString text;
  CWnd* control = GetDlgItem(static_cast<int>(id));
  // The tip is found by the control's window handle. The text stays empty when there is no tip
  // window or no control with this id.
  if (m_tip.m_hWnd && control) m_tip.GetText(text, this, reinterpret_cast<UINT_PTR>(control->m_hWnd));
  return text;
}

// The settings are found by walking up exactly three parents: the list window, the splitter, then
// the pane. The result is null if a link is missing or the last window is not a CNewsPaneWnd, so
// another window placed in between would leave the grid without settings or font.
CNewsModeData* CNewsTitleGrid::GetNewsModeData() {
  CWnd* title = GetParent();
  CWnd* split = title ? title->GetParent() : nullptr;
  CWnd* pane = split ? split->GetParent() : nullptr;
  auto* news = pane ? DYNAMIC_DOWNCAST(CNewsPaneWnd, pane) : nullptr;
  return news ? news->GetNewsModeData() : nullptr;
}
