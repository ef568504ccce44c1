/*
 * Shows a numbered page either on a text screen of character cells or as HTML, with an edit box
 * for typing the next page id. Both child windows exist side by side, and m_bTeleMode decides
 * which one is visible and whether drawing, layout and page data are handled here or by
 * CFixViewWnd. Typed text goes through OpenTypedPage to GoToPage, which checks it against the page
 * directory, moves the subscription and picks the mode. Data for a text page ends in WriteCells.
 * Positions and scroll bars are derived from the content size, which must follow each change of
 * the screen's size.
 */
#include "miratholm/docview/CTeleViewWnd.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/goxStock/CParamParser.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTeleViewWnd, CFixViewWnd)

namespace {

constexpr UINT kLabelId = 6502;
constexpr UINT kEditId = 6503;
constexpr UINT kScreenId = 6504;
constexpr UINT kStrLabel = 37001;
constexpr UINT kStrNoPage = 37005;
constexpr UINT kStrScreenFace = 36023;
constexpr int kRows = 23;
constexpr int kColumns = 80;

// The fallback serves windows for which no colour scheme is available.
COLORREF SchemeColor(CWnd* pWnd, int nId, COLORREF fallback) {
  CColorScheme* s = GetPaintHost()->GetColorScheme(pWnd);
  return s ? s->GetColor(nId) : fallback;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTelePageEdit, CXTFlatEdit)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CTelePageEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN) {
    // Under any other kind of parent the cast gives null and Enter falls through to the normal
    // edit handling.
    if (auto* view = dynamic_cast<CTeleViewWnd*>(GetParent())) {
      view->OpenTypedPage();
      return;
    }
  }
  CXTFlatEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

BEGIN_MESSAGE_MAP(CTeleViewWnd, CFixViewWnd)
  ON_WM_CREATE()
  ON_WM_CTLCOLOR()
  ON_WM_SETFOCUS()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnTeleDataNotify)
END_MESSAGE_MAP()

CTeleViewWnd::CTeleViewWnd() : m_strSuffix("HK") { m_strSymbol = "9999"; }

CTeleViewWnd::~CTeleViewWnd() = default;

BOOL CTeleViewWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~WS_BORDER;
  return CWnd::PreCreateWindow(cs);
}

int CTeleViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
  // The result is not tested: the window is created even when the directory is missing or only
  // partly read.
  LoadPageDirectory();
  if (CFixViewWnd::OnCreate(lpcs) == -1) return -1;
  // A key held at this point means a page is already subscribed, so no loading text is put up over
  // it.
  if (m_pKey) return 0;
  CString html = m_strLoadingHtml;
  if (html.IsEmpty())
    html = ACP("<html><body class=\"t01\"><center><font style='font-size:32px'>讀取設定檔</center></body></html>");
  return ShowHtml(html) && Redraw() ? 0 : -1;
}

BOOL CTeleViewWnd::CreateContent() {
  auto screen = std::make_unique<CTextScreenWnd>();
  if (!screen->Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kScreenId)) return FALSE;
  CString face;
  face.LoadString(kStrScreenFace);
  if (!screen->SetFontFace(face) || !screen->SetSize(kRows, kColumns)) {
    // The screen is still held only by the local pointer, so its window is destroyed here before
    // that pointer frees the object.
    screen->DestroyWindow();
    return FALSE;
  }
  m_pScreen = std::move(screen);
  if (!CFixViewWnd::CreateContent()) return FALSE;

  CString label;
  label.LoadString(kStrLabel);
  CSize ext(0, 0);
  {
    // The inner block limits the life of the device context; the old font is selected back before
    // the context is released.
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    ext = dc.GetTextExtent(label);
    if (old) dc.SelectObject(old);
  }
  // Average character width, used to size the edit box: a label of 6 characters and 48 pixels
  // gives 8, so the box becomes 80 pixels wide. An empty label must not reach the division.
  m_nLabelCharWidth = label.IsEmpty() ? 0 : ext.cx / label.GetLength();
  m_nLabelHeight = ext.cy;
  if (!m_label.Create(label, WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(0, 0, ext.cx, ext.cy), this, kLabelId))
    return FALSE;
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10 * m_nLabelCharWidth, m_nLabelHeight), this, kEditId))
    return FALSE;
  m_edit.LimitText(8);
  CRect rc;
  m_pScreen->GetWindowRect(&rc);
  // The 8 is a margin of 4 pixels left and right; the 12 is 8 pixels between the label's height
  // and the screen plus 4 below it. PositionControls uses the same numbers, so change them
  // together. A 640 x 368 screen with a 16-pixel label gives 648 x 396.
  m_nContentWidth = rc.Width() + 8;
  m_nContentHeight = m_nLabelHeight + rc.Height() + 12;
  return TRUE;
}

void CTeleViewWnd::DestroyContent() {
  CFixViewWnd::DestroyContent();
  // The window goes before its C++ object, so that no message reaches a freed object. IsWindow
  // covers a handle that has already been destroyed.
  if (m_pScreen && ::IsWindow(m_pScreen->m_hWnd)) m_pScreen->DestroyWindow();
  m_pScreen.reset();
}

BOOL CTeleViewWnd::Redraw() {
  if (!m_bTeleMode) return CFixViewWnd::Redraw();
  Invalidate();
  return TRUE;
}

BOOL CTeleViewWnd::Reload() {
  CFixViewWnd::Reload();
  // A page that could not be subscribed leaves no old page on the screen.
  if (m_bTeleMode && !m_pKey && m_pScreen && m_pScreen->GetRows() > 0)
    m_pScreen->SetSize(m_pScreen->GetRows(), m_pScreen->GetColumns());
  Invalidate();
  return TRUE;
}

void CTeleViewWnd::Draw(CDC* pDC) {
  if (!m_pScreen || !::IsWindow(m_pScreen->m_hWnd) || !m_pScreen->IsWindowVisible()) return;
  CRect rc;
  m_pScreen->GetWindowRect(&rc);
  ScreenToClient(&rc);
  const COLORREF c = SchemeColor(this, 70, RGB(128, 128, 128));
  // The two frames lie 1 and 2 pixels outside the screen window, where the child cannot paint over
  // them, and still fit in the 4-pixel margin.
  rc.InflateRect(1, 1);
  pDC->Draw3dRect(&rc, c, c);
  rc.InflateRect(1, 1);
  pDC->Draw3dRect(&rc, c, c);
}

BOOL CTeleViewWnd::LayoutPage() {
  if (!m_pScreen || !m_pHtml || !::IsWindow(m_pHtml->m_hWnd)) return FALSE;
  m_pScreen->ShowWindow(m_bTeleMode ? SW_SHOW : SW_HIDE);
  m_pScreen->EnableWindow(m_bTeleMode);
  m_pHtml->ShowWindow(m_bTeleMode ? SW_HIDE : SW_SHOW);
  m_pHtml->EnableWindow(!m_bTeleMode);
  // PositionControls places the children at unscrolled coordinates, so a scroll position left from
  // the previous page would no longer match where they stand.
  if (m_bHorzBar) SetScrollPos(SB_HORZ, 0);
  if (m_bVertBar) SetScrollPos(SB_VERT, 0);
  if (!m_bTeleMode) return CFixViewWnd::LayoutPage();
  // A page that reports no rows or columns keeps the current screen size, and an unchanged size is
  // not set again.
  if (GetPageRows() > 0 && GetPageColumns() > 0 &&
      (GetPageRows() != m_pScreen->GetRows() || GetPageColumns() != m_pScreen->GetColumns())) {
    m_pScreen->SetSize(GetPageRows(), GetPageColumns());
    // The content follows the page's screen, so that centring and scrolling fit it.
    CRect rc;
    m_pScreen->GetWindowRect(&rc);
    m_nContentWidth = rc.Width() + 8;
    m_nContentHeight = m_nLabelHeight + rc.Height() + 12;
  }
  PositionControls();
  return TRUE;
}

void CTeleViewWnd::PositionControls() {
  if (!m_pScreen || !::IsWindow(m_pScreen->m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  // Centres the content when there is room, otherwise starts at the margin. With a client area of
  // 800 x 600, content of 648 x 396 and a 16-pixel label, x = 4 + 152 / 2 = 80 and y = 24 + 204 /
  // 2 = 126.
  const int x = client.Width() <= m_nContentWidth ? 4 : 4 + (client.Width() - m_nContentWidth) / 2;
  int y = m_nLabelHeight + 8;
  if (client.Height() > m_nContentHeight) y += (client.Height() - m_nContentHeight) / 2;
  CRect screen;
  m_pScreen->GetWindowRect(&screen);
  m_pScreen->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The HTML window gets the same rectangle as the text screen, so both modes show their page in
  // the same place.
  if (m_pHtml && ::IsWindow(m_pHtml->m_hWnd))
    m_pHtml->SetWindowPos(nullptr, x, y, screen.Width(), screen.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  CRect edit;
  m_edit.GetWindowRect(&edit);
  // The edit box ends flush with the screen's right edge, 4 pixels above it, and the label stands
  // 6 pixels to its left.
  const int editLeft = x + screen.Width() - edit.Width();
  const int editTop = y - 4 - edit.Height();
  m_edit.SetWindowPos(nullptr, editLeft, editTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect label;
  m_label.GetWindowRect(&label);
  m_label.SetWindowPos(nullptr, editLeft - 6 - label.Width(), editTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTeleViewWnd::UpdateScrollBars() {
  CRect client;
  GetClientRect(&client);
  const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
  const int cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
  // The client area excludes bars that are already shown, so their thickness is added back. The
  // decision then starts from the same size whether or not the bars are visible.
  const int width = client.Width() + (m_bVertBar ? cxBar : 0);
  const int height = client.Height() + (m_bHorzBar ? cyBar : 0);
  bool horz = width < m_nContentWidth;
  bool vert = height < m_nContentHeight;
  // One bar takes room from the other direction and can make the second necessary. With 17-pixel
  // bars, content of 648 x 396 in an area of 655 x 390 needs the vertical bar; that leaves 638 of
  // width, so the horizontal one is needed too.
  if (vert && !horz) horz = width - cxBar < m_nContentWidth;
  else if (horz && !vert) vert = height - cyBar < m_nContentHeight;
  const struct {
    int bar;
    bool need;
    int content;
    int page;
  } bars[] = {{SB_HORZ, horz, m_nContentWidth, width - (vert ? cxBar : 0)},
              {SB_VERT, vert, m_nContentHeight, height - (horz ? cyBar : 0)}};
  for (const auto& b : bars) {
    ShowScrollBar(b.bar, b.need);
    EnableScrollBarCtrl(b.bar, b.need);
    SCROLLINFO si;
    std::memset(&si, 0, sizeof si);
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMin = 0;
    si.nMax = b.content;
    si.nPage = static_cast<UINT>(std::max(0, b.page));
    SetScrollInfo(b.bar, &si, TRUE);
  }
  m_bHorzBar = horz;
  m_bVertBar = vert;
}

void CTeleViewWnd::OnSize(UINT nType, int cx, int cy) {
  // Minimised and tiny windows keep their last layout.
  if (nType == SIZE_MINIMIZED || cx < 5 || cy < 5) return;
  CTextViewWnd::OnSize(nType, cx, cy);
  PositionControls();
  UpdateScrollBars();
}

void CTeleViewWnd::Scroll(int nBar, UINT nSBCode, UINT nPos) {
  const int pos = GetScrollPos(nBar);
  const int limit = GetScrollLimit(nBar);
  const int page = nBar == SB_HORZ ? m_nContentWidth : m_nContentHeight;
  int to = pos;
  switch (nSBCode) {
    case SB_LINEUP: to = std::max(pos - 6, 0); break;
    case SB_LINEDOWN: to = std::min(pos + 6, limit - 1); break;
    case SB_PAGEUP: to = std::max(pos - page, 0); break;
    case SB_PAGEDOWN: to = std::min(pos + page, limit - 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = static_cast<int>(nPos); break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = limit - 1; break;
    default: return;
  }
  // Guards the cases that use limit - 1, which is negative when the limit is 0.
  to = std::max(to, 0);
  SetScrollPos(nBar, to);
  // The window moves by the distance between old and new position, so the children stay in step
  // with the bar. A line up from position 4 stops at 0 and shifts the content by 4, not 6.
  if (nBar == SB_HORZ) ScrollWindow(pos - to, 0);
  else ScrollWindow(0, pos - to);
}

void CTeleViewWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  Scroll(SB_HORZ, nSBCode, nPos);
  CFixViewWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CTeleViewWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  Scroll(SB_VERT, nSBCode, nPos);
  CFixViewWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

HBRUSH CTeleViewWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CFixViewWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  // Edit controls keep the colours chosen by the base class; the label and other controls take the
  // scheme's colours, or the system's window colours without a scheme.
  if (nCtlColor != CTLCOLOR_EDIT) {
    pDC->SetBkColor(SchemeColor(this, 20, ::GetSysColor(COLOR_WINDOW)));
    pDC->SetTextColor(SchemeColor(this, 21, ::GetSysColor(COLOR_WINDOWTEXT)));
  }
  return brush;
}

void CTeleViewWnd::OnSetFocus(CWnd*) {
  // Passes the focus on, so that the user can type a page id at once; the test covers a focus
  // message that arrives before the edit box exists.
  if (::IsWindow(m_edit.m_hWnd)) m_edit.SetFocus();
}

BOOL CTeleViewWnd::PreTranslateMessage(MSG* pMsg) {
  // Enter opens the page on its key-down: the frames above take Enter for their own commands
  // before it could become a character.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::IsWindow(m_edit.m_hWnd) &&
      ::GetFocus() == m_edit.m_hWnd) {
    OpenTypedPage();
    return TRUE;
  }
  if (pMsg->message == WM_CHAR && ::IsWindow(m_edit.m_hWnd)) {
    if (::GetFocus() != m_edit.m_hWnd) {
      m_edit.SetFocus();
    } else if (pMsg->wParam == VK_RETURN) {
      OpenTypedPage();
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CTeleViewWnd::OnTeleDataNotify(WPARAM wParam, LPARAM lParam) {
  if (static_cast<int>(wParam) == HALPS_GROUPCHANGE && lParam) {
    int16_t type;
    // The notification starts with a 16-bit group type. Only a change to this view's own directory
    // type reloads the directory; other notifications go on to the common handler.
    std::memcpy(&type, reinterpret_cast<const void*>(lParam), 2);
    if (type == m_nDirType) {
      LoadPageDirectory();
      return 1;
    }
  }
  return OnDataNotify(wParam, lParam);
}

BOOL CTeleViewWnd::OnPageData(int nKind, const char* pData) {
  if (!m_bTeleMode) return CFixViewWnd::OnPageData(nKind, pData);
  if (!pData || !m_pKey) return FALSE;
  // The key must take in the notification before it can tell whether this page changed. If either
  // step says no, the screen is left as it is.
  if (!m_pKey->OnHalpSDataNotify(nKind, reinterpret_cast<LPARAM>(pData)) || !m_pKey->IsFixPageUpdated(GetPageNo()))
    return FALSE;
  // Copies the text that follows the first 22 bytes and adds a terminator, since the field may be
  // full. The caller must therefore pass a block of at least HALP_NOTIFY_SIZE bytes.
  char ranges[HALP_NOTIFY_SIZE - 22 + 1];
  std::memcpy(ranges, pData + 22, sizeof ranges - 1);
  ranges[sizeof ranges - 1] = 0;
  // A non-empty text lists the changed ranges as pairs of start and count, and only those cells
  // are read and written. An empty one means the whole page is read again.
  if (ranges[0]) {
    CParamParser parser;
    parser.fnParseParam(ranges);
    for (int i = 0; i < parser.fnGetLength(); ++i) {
      int start = 0, count = 0;
      // A pair that cannot be parsed is skipped, and the remaining ranges are still applied.
      if (!parser.fnGetParamPair(i, start, count)) continue;
      char* buffer = nullptr;
      const int n = m_pKey->ReadFixPageField(GetPageNo(), start, count, &buffer);
      // The start serves both as the offset in the page field and as the offset on the screen.
      if (n > 0) WriteCells(start, buffer, n);
    }
    return TRUE;
  }
  char* buffer = nullptr;
  const int n = m_pKey->ReadFixPageField(GetPageNo(), 0, GetPageLength(), &buffer);
  if (n > 0) SetPageText(buffer, n, nullptr);
  return TRUE;
}

BOOL CTeleViewWnd::SetPageText(const char* pData, int nLength, const char* pIds) {
  if (!m_bTeleMode) return CFixViewWnd::SetPageText(pData, nLength, pIds);
  WriteCells(0, pData, nLength);
  return TRUE;
}

BOOL CTeleViewWnd::WriteCells(int nOffset, const char* pData, int nLength) {
  if (!m_pScreen) return FALSE;
  return WriteTeleCells(*m_pScreen, nOffset, pData, nLength);
}

// Rebuilds the directory in two levels, groups and their subgroups with symbols. When a call
// fails, the group being read is dropped and the result is FALSE, but the groups completed before
// it stay usable by IsListed.
BOOL CTeleViewWnd::LoadPageDirectory() {
  m_directory.clear();
  HalpGroupInfo* groups = nullptr;
  int count = 0;
  if (!HalpGetSubGroup(m_nDirType, "", &groups, &count)) return FALSE;
  BOOL ok = TRUE;
  for (int i = 0; i < count && ok; ++i) {
    auto group = std::make_unique<DirGroup>();
    group->info = groups[i];
    // Ids and symbols are used as C strings in later calls and comparisons, so their last byte is
    // forced to zero.
    group->info.szID[sizeof group->info.szID - 1] = 0;
    if (group->info.bHasSub) {
      HalpGroupInfo* subs = nullptr;
      int nSubs = 0;
      if (!HalpGetSubGroup(group->info.nType, group->info.szID, &subs, &nSubs)) {
        ok = FALSE;
        break;
      }
      for (int k = 0; k < nSubs; ++k) {
        auto sub = std::make_unique<DirGroup>();
        sub->info = subs[k];
        sub->info.szID[sizeof sub->info.szID - 1] = 0;
        HalpGroupSymbol* symbols = nullptr;
        int nSymbols = 0;
        if (!HalpGetGroupSymbol(sub->info.nType, sub->info.szID, &symbols, &nSymbols, 1)) {
          ok = FALSE;
          break;
        }
        // A null array gives an empty range, whatever the count says.
        sub->symbols.assign(symbols, symbols + (symbols ? nSymbols : 0));
        for (HalpGroupSymbol& s : sub->symbols) s.szSymbol[sizeof s.szSymbol - 1] = 0;
        delete[] symbols;
        group->subs.push_back(std::move(sub));
      }
      // Freed before the check of ok, so that the failure path releases the array as well.
      delete[] subs;
      if (!ok) break;
    }
    m_directory.push_back(std::move(group));
  }
  delete[] groups;
  return ok;
}

BOOL CTeleViewWnd::IsListed(const CString& strSymbol) const {
  for (const auto& g : m_directory) {
    for (const HalpGroupSymbol& s : g->symbols)
      if (strSymbol == s.szSymbol) return TRUE;
    for (const auto& sub : g->subs)
      for (const HalpGroupSymbol& s : sub->symbols)
        if (strSymbol == s.szSymbol) return TRUE;
  }
  return FALSE;
}

BOOL CTeleViewWnd::NormalisePageId(CString& strText) const {
  return NormaliseTelePageId(strText, m_strSuffix, [this](const CString& s) { return IsListed(s) != FALSE; });
}

// Opens a page by typed id and returns TRUE also when that page is already shown. A refused id
// shows a message and changes neither the symbol nor the subscription.
BOOL CTeleViewWnd::GoToPage(const CString& strText) {
  const BOOL isDefault = strText == "9999";
  // Works on a copy, because normalising rewrites the text in place.
  CString symbol = strText;
  if (!NormalisePageId(symbol)) {
    GetCommonHost()->AppMessageBoxId(this, kStrNoPage, MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (symbol == m_strSymbol) return TRUE;
  m_strSymbol = symbol;
  Unsubscribe();
  BOOL mode = TRUE;
  // The default page "9999" is not subscribed and always uses the text screen. For other pages the
  // page kind decides, and when no subscription came about the current mode stays.
  if (!isDefault) {
    Subscribe();
    mode = m_pKey ? (GetPageKind() != 0) : m_bTeleMode;
  }
  // The mode must be set before the update, because layout and redraw choose their path by it.
  m_bTeleMode = mode;
  OnInitialUpdate();
  return TRUE;
}

void CTeleViewWnd::OpenTypedPage() {
  CString text;
  m_edit.GetWindowText(text);
  text.Trim();
  if (text.IsEmpty()) return;
  GoToPage(text);
}
