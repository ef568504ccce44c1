// The news pane's article: the HTML control that shows it (CNewsHtml) and the article window
// (CNewsDetailWnd) with its title, links and commands.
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
#include "miratholm/quote/QuoteFrameHooks.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/mfc/CMenu.h"

#include "miratholm/news/NewsPaneShared.h"

using namespace news_pane;

// ---- Article control ----

CWnd* CNewsHtml::GetNewsPane() {
  // Climbs three levels, from the parent to that window's grandparent. The loop stops early when
  // the chain ends, so the result may be null, and the caller also checks the class before using
  // it as a pane.
  CWnd* w = GetParent();
  for (int i = 0; i < 2 && w; ++i) w = w->GetParent();
  return w;
}

// Escape leaves the article: the pane puts the focus on its child 1 and is told to show the
// detail. The key is swallowed even when no pane is found, so the HTML control does not see it.
BOOL CNewsHtml::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    if (auto* pane = DYNAMIC_DOWNCAST(CNewsPaneWnd, GetNewsPane())) {
      pane->FocusChild(1);
      pane->SetShowDetail(TRUE);
    }
    return TRUE;
  }
  // Posted, not sent, so the parent gets the press after the current message is done, and the
  // press itself still goes on to the base class. The coordinates are passed on unchanged.
  if (pMsg->message == WM_LBUTTONDOWN && GetParent()) GetParent()->PostMessage(WM_LBUTTONDOWN, 0, pMsg->lParam);
  return CGoxHtmlCtrl::PreTranslateMessage(pMsg);
}

// Returns FALSE for whatever address comes in, after handing it to the article window. A null
// address is stored as an empty string, which OnLinkClicked treats as a click that names no
// symbol.
BOOL CNewsHtml::OnBeforeNavigate(LPCSTR szUrl) {
  m_strLastLink = szUrl ? szUrl : "";
  if (auto* detail = dynamic_cast<CNewsDetailWnd*>(GetParent())) detail->OnLinkClicked(m_strLastLink);
  return FALSE;
}

// ---- Article window ----

BEGIN_MESSAGE_MAP(CNewsDetailWnd, CNewsChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_DRAWITEM()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_COMMAND(CNewsDetailWnd::kClose, OnClose9077)
  ON_COMMAND(CNewsDetailWnd::kLock, OnLock)
  ON_COMMAND(CNewsDetailWnd::kMail, OnMail)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(CNewsDetailWnd::kCmdCopy, OnCopy)
  ON_COMMAND(CNewsDetailWnd::kCmdSelectAll, OnSelectAll)
  ON_MESSAGE(CGoxHtmlCtrl::kHtmlLinkNotice, OnLinkNotice)
  ON_MESSAGE(CGoxHtmlCtrl::kHtmlLinkMenuNotice, OnLinkMenuNotice)
  ON_MESSAGE(CGoxHtmlCtrl::kHtmlClickNotice, OnPageClickNotice)
END_MESSAGE_MAP()

BOOL CNewsDetailWnd::CopySelection() {
  // The result tells the caller whether there was a selection to copy; without one, Copy is not
  // called.
  if (!m_html.GetSafeHwnd() || !m_html.IsSelectedNow()) return FALSE;
  m_html.Copy();
  return TRUE;
}

void CNewsDetailWnd::OnContextMenu(CWnd* wnd, CPoint pt) {
  if (!m_html.GetSafeHwnd()) return;
  if (wnd == nullptr || wnd->m_hWnd != m_html.m_hWnd) {
    // Elsewhere (the caption) the pane's own menu.
    Default();
    return;
  }
  CMenu menu;
  // The loaded menu is a holder that cannot be popped up itself, so its first submenu is shown.
  // That submenu belongs to the local menu object and lives as long as it does. The chosen command
  // comes back to this window as kCmdCopy or kCmdSelectAll.
  if (!LoadLayoutMenu(kMenuArticle, menu)) return;
  CMenu* sub = menu.GetSubMenu(0);
  if (!sub) return;
  sub->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CNewsDetailWnd::OnCopy() { m_html.Copy(); }

void CNewsDetailWnd::OnSelectAll() { m_html.ExecWB(17, 2); }

int CNewsDetailWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  // The controls start with empty rectangles; Layout places them at the first size message that
  // has an area. A button that cannot be created makes the whole window fail, because -1 aborts
  // its creation.
  if (!m_close.Create("", style, CRect(0, 0, 0, 0), this, kClose) ||
      !m_lock.Create("", style | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kLock) ||
      !m_mail.Create("", style | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kMail))
    return -1;
  // Tips are optional: if this fails the window is still created, and the other methods test the
  // tip's handle before they use it.
  if (m_tip.Create(this)) {
    CString lock, mail;
    lock.LoadString(43691);
    mail.LoadString(47351);
    m_tip.AddWindowTool(&m_lock, lock);
    m_tip.AddWindowTool(&m_mail, mail);
  }
  CColorScheme* scheme = SchemeOf(this);
  if (!m_html.Create(CRect(0, 0, 0, 0), this, kHtml, 3, scheme ? scheme->GetStyle() : 0, WS_CHILD | WS_VISIBLE)) return -1;
  // A sunken page that always has its scroll bar; its links are this window's to act on.
  m_html.Set3DBorder(TRUE);
  m_html.SetMustHaveScroll(TRUE);
  m_html.SetbHandleLink(TRUE);
  // A press in the page first tells this window, which activates the pane.
  m_html.SetNoticeParent(TRUE);
  // This comes last because BuildArticle hands its page over only when the HTML control already
  // has a window.
  BuildArticle(m_nShown);
  return 0;
}

int CNewsDetailWnd::GetCaptionHeight() {
  CNewsModeData* s = Settings();
  // The caption grows with the text, but not below 16 pixels, the height of its buttons. Font size
  // 12 gives 20, and font size 6 would give 14 and is raised to 16.
  return std::max((s ? s->GetFontSize() : 12) + 8, 16);
}

void CNewsDetailWnd::Layout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  const int c = GetCaptionHeight();
  // The article takes everything below the caption; the height is held at 0 when the window is
  // lower than the caption.
  if (m_html.GetSafeHwnd()) m_html.MoveWindow(0, c, rc.Width(), std::max(rc.Height() - c, 0));
  const int top = (c - 16) / 2;
  // The buttons stand side by side from the right edge, centred in the caption. In a window 300
  // wide with a caption of 20, close starts at 283, lock at 267 and mail at 251, each 2 pixels
  // from the top. DrawCaption repeats the 49 to end the title before the mail button, so change
  // both together.
  m_close.MoveWindow(rc.Width() - 17, top, 16, 16);
  m_lock.MoveWindow(rc.Width() - 33, top, 16, 16);
  m_mail.MoveWindow(rc.Width() - 49, top, 16, 16);
  // The tip's rectangle depends on the window's width and the caption's height, so it is refreshed
  // with every layout.
  UpdateCaptionTip();
}

void CNewsDetailWnd::UpdateCaptionTip() {
  if (!m_hWnd || !m_tip.m_hWnd) return;
  constexpr UINT kCaptionTip = 1;
  NEWS_HEADER h;
  CNewsHeadlineList* list = List();
  CString title;
  if (m_nShown >= 0 && list && list->GetHeader(m_nShown, &h)) {
    title = Field(h.szTitle, sizeof h.szTitle);
    title.TrimRight();
    // At most 80 bytes, a double-byte character kept whole.
    int at = 0;
    // Steps over whole characters, taking a byte with the high bit set as the first of two. With
    // 79 single bytes followed by a double-byte character, the next step would reach 81, so the
    // cut stays at 79.
    while (at < title.GetLength()) {
      const int step = (static_cast<unsigned char>(title[at]) & 0x80) ? 2 : 1;
      if (at + step > 80) break;
      at += step;
    }
    title = title.Left(at);
  }
  // No article, no header or a blank title all end here, and the old tip is removed so that it
  // does not outlast its article.
  if (title.IsEmpty()) {
    m_tip.DelTool(this, kCaptionTip);
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  m_tip.AddRectTool(this, title, CRect(0, 0, rc.Width(), GetCaptionHeight()), kCaptionTip);
}

CString CNewsDetailWnd::GetCaptionTip() {
  CString text;
  // The 1 is the same tool id as kCaptionTip in UpdateCaptionTip; the two must stay equal.
  if (m_tip.m_hWnd) m_tip.GetText(text, this, 1);
  return text;
}

void CNewsDetailWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window is not laid out, so the children keep their last places.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) Layout();
}

void CNewsDetailWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  DrawBackground(&dc, &rc);
  DrawCaption(&dc, rc);
}

// A click beside the article and its buttons does nothing (the caption is no button).
void CNewsDetailWnd::OnLButtonDown(UINT, CPoint) {}

// The wheel over the caption scrolls the article.
BOOL CNewsDetailWnd::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  // The cast to WORD keeps the sign of the delta: -120 travels as 0xFF88 in the upper half of the
  // word parameter. Returning TRUE marks the wheel as handled whether or not there is an article.
  if (m_html.GetSafeHwnd())
    m_html.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)), MAKELPARAM(pt.x, pt.y));
  return TRUE;
}

// Used both by OnPaint and by PrintDraw, so it draws with the given device context and rectangle
// and must not assume that it paints the screen.
void CNewsDetailWnd::DrawCaption(CDC* pdc, const CRect& rc) {
  CDC& dc = *pdc;
  CRect cap(0, 0, rc.Width(), GetCaptionHeight());
  CNewsPaneWnd* pane = GetPane();
  CPaneFrame* frame = pane ? pane->GetPaneFrame() : nullptr;
  int back = m_nCaptionActive ? kColCaptionActive : kColCaption;
  // An inactive pane frame outranks the caption's own active flag, so a caption that was lit by
  // the keyboard goes dim when another pane is activated.
  if (frame && !frame->IsActivePaneFrame()) back = kColCaptionInactive;
  dc.FillSolidRect(&cap, Color(this, back, RGB(64, 64, 64)));
  CNewsModeData* s = Settings();
  CFontRef* f = s ? s->GetFont(0) : nullptr;
  CFont* old = f && f->GetFont() ? dc.SelectObject(f->GetFont()) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(Color(this, kColText, RGB(255, 255, 255)));
  NEWS_HEADER h;
  CNewsHeadlineList* list = List();
  if (m_nShown >= 0 && list && list->GetHeader(m_nShown, &h)) {
    CString title = Field(h.szTitle, sizeof h.szTitle);
    title.TrimRight();
    CRect t = cap;
    t.left += 4;
    // Ends the title 2 pixels before the mail button. DT_NOPREFIX below makes an ampersand in a
    // headline appear as itself rather than underline the next letter.
    t.right = rc.Width() - 49 - 2;
    dc.DrawText(title, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (old) dc.SelectObject(old);
}

// The caption's buttons: close (a cross), lock (a padlock's bar, filled while locked) and mail
// (an envelope), drawn in the caption's colours.
void CNewsDetailWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect rc(dis->rcItem);
  const COLORREF face = Color(this, kColCaption, RGB(64, 64, 64)), ink = Color(this, kColText, RGB(255, 255, 255));
  dc->FillSolidRect(&rc, face);
  // The face is filled before the shift, so a pressed button moves its sign by one pixel without
  // leaving part of the background bare.
  if (dis->itemState & ODS_SELECTED) rc.OffsetRect(1, 1);
  CPen pen(PS_SOLID, 1, ink);
  CPen* oldPen = dc->SelectObject(&pen);
  CRect in = rc;
  in.DeflateRect(3, 3);
  if (static_cast<UINT>(id) == kClose) {
    // LineTo leaves out its end point, hence the uneven ends. On a 16 pixel button the sign spans
    // 3 to 13: the first stroke covers (3,3) to (12,12), the second (12,3) to (3,12).
    dc->MoveTo(in.left, in.top);
    dc->LineTo(in.right, in.bottom);
    dc->MoveTo(in.right - 1, in.top);
    dc->LineTo(in.left - 1, in.bottom);
  } else if (static_cast<UINT>(id) == kLock) {
    CRect body(in.left, in.top + in.Height() / 2, in.right, in.bottom);
    if (m_nLocked)
      dc->FillSolidRect(&body, ink);
    else
      dc->FrameRect(&body, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
    // The shackle: up from the body, across and down again, two pixels in from the sides.
    dc->MoveTo(in.left + 2, body.top);
    dc->LineTo(in.left + 2, in.top);
    dc->LineTo(in.right - 3, in.top);
    dc->LineTo(in.right - 3, body.top);
  } else {
    // The outline first, then the flap in the same run of lines. On a 16 pixel button the flap
    // goes from (3,5) down to (8,9) and up to (13,5).
    dc->MoveTo(in.left, in.top + 2);
    dc->LineTo(in.right, in.top + 2);
    dc->LineTo(in.right, in.bottom);
    dc->LineTo(in.left, in.bottom);
    dc->LineTo(in.left, in.top + 2);
    dc->LineTo(in.left + in.Width() / 2, in.top + in.Height() / 2 + 1);
    dc->LineTo(in.right, in.top + 2);
  }
  // The pen must be out of the device context before it is destroyed at the end of this method,
  // since GDI does not delete an object that is still selected.
  dc->SelectObject(oldPen);
}

CString CNewsDetailWnd::BuildStyle() {
  CNewsModeData* s = Settings();
  CFontRef* f = s ? s->GetFont(0) : nullptr;
  // Face and size come from the settings only when these also supply a font; otherwise the page
  // uses the fixed face and 12 pixels.
  const CString face = f && s && !s->GetTextFontFace().IsEmpty() ? s->GetTextFontFace() : CString("新細明體");
  const int size = f && s ? s->GetFontSize() : 12;
  // CSS reads the six hex digits with red first, while a COLORREF holds red in its lowest byte, so
  // the colours pass through Rgb before they are formatted.
  const int b = Rgb(Color(this, kColArticleBack, RGB(0, 0, 0))), t = Rgb(Color(this, kColText, RGB(255, 255, 255)));
  int l = Rgb(Color(this, kColLink, RGB(0, 255, 255)));
  // A colour set whose link colour is the page's background would hide the links.
  if (l == b) l = t;
  CString style = "<STYLE type=\"text/css\"><!--\n";
  CString line;
  line.Format("BODY{BACKGROUND:#%06x;COLOR:#%06x;FONT-FAMILY:%s;FONT-SIZE:%dpx;FONT-WEIGHT:normal;LINE-HEIGHT: 140%%;}\n", b, t,
              static_cast<LPCSTR>(face), size);
  style += line;
  // The same rule again for tables: the page has no doctype, and in quirks mode tables do not
  // inherit the body's font size and colour.
  line.Format("TABLE{BACKGROUND:#%06x;COLOR:#%06x;FONT-FAMILY:%s;FONT-SIZE:%dpx;FONT-WEIGHT:normal;LINE-HEIGHT: 140%%;}\n", b, t,
              static_cast<LPCSTR>(face), size);
  style += line;
  // The order counts. These selectors have equal weight and the later one wins, so hover must
  // follow link and visited for its underline to show.
  for (const char* fmt : {"A:link{COLOR: #%06x;TEXT-DECORATION: none;}\n", "A:visited{COLOR: #%06x;TEXT-DECORATION: none;}\n",
                          "A:hover{COLOR: #%06x;TEXT-DECORATION: underline;}\n", "A:active{COLOR: #%06x;TEXT-DECORATION: none;}\n"}) {
    line.Format(fmt, l);
    style += line;
  }
  return style + "--></STYLE>\n";
}

// A text that is empty or only "<P>&nbsp;</P>" reads as string 43697; a text styled already
// ("<DIV id=z-sjn>") keeps its own style.
CString CNewsDetailWnd::BuildArticlePage(const CString& style, const CString& links, const CString& text) {
  CString body = text;
  body.Trim();
  if (body.IsEmpty() || body == "<P>&nbsp;</P>") body = LoadStr(kStrEmptyArticle);
  const BOOL styled = body.Find("<DIV id=z-sjn>") >= 0;
  // Text that follows links is put in a paragraph of its own, so that it starts below them; text
  // that begins with its own <P> is left as it is.
  const BOOL para = !links.IsEmpty() && body.Left(3) != "<P>";
  CString html;
  if (!styled)
    html.Format(para ? "<html><head>%s</head><body>%s <P>%s</P></body></html>" : "<html><head>%s</head><body>%s %s</body></html>",
                static_cast<LPCSTR>(style), static_cast<LPCSTR>(links), static_cast<LPCSTR>(body));
  else
    html.Format(para ? "<html><head></head><body>%s <P>%s</P></body></html>" : "<html><head></head><body>%s %s</body></html>",
                static_cast<LPCSTR>(links), static_cast<LPCSTR>(body));
  return html;
}

// The links of the related symbols: each known symbol as a link that names it, so that a click
// can tell which one it was.
static CString ArticleSymbolLinks(const CString& symbols) {
  CString links;
  int start = 0;
  // Running up to and including the length lets a trailing comma end in one empty piece, which is
  // skipped. For "A.X,B.Y" the pieces start at 0 and 4, then start becomes 8 and the loop ends.
  while (start <= symbols.GetLength() && !symbols.IsEmpty()) {
    int comma = symbols.Find(',', start);
    if (comma < 0) comma = symbols.GetLength();
    CString piece = symbols.Mid(start, comma - start);
    piece.Trim();
    // Moved on before the test below, because its continue would otherwise read the same piece
    // forever.
    start = comma + 1;
    CString name;
    CStockMgr* mgr = CStockMgr::Get();
    if (piece.IsEmpty() || !mgr || !mgr->LookUpSymbolGetString(2, piece, CString(), name)) continue;
    CString one;
    // The address carries the full symbol, the visible text just the part before the dot:
    // "2330.TW" links to KelvoEvent?2330.TW and reads as the name followed by (2330).
    // OnLinkClicked and LinkMenuSymbol take this form apart again.
    one.Format("<a href=\"KelvoEvent?%s\">%s(%s)</a> ", static_cast<LPCSTR>(piece), static_cast<LPCSTR>(name),
               static_cast<LPCSTR>(piece.SpanExcluding(".")));
    links += one;
  }
  // The leading string is added only when at least one link was made, so that an empty result
  // still tells BuildArticlePage there are no links.
  if (!links.IsEmpty()) links = LoadStr(62635) + links;
  return links;
}

// Builds the page for one headline and leaves it in two places: in m_strHtml for printing and
// mailing, and in the HTML control. When the detail cannot be had, the page is empty and m_shown
// keeps the header it had before.
void CNewsDetailWnd::BuildArticle(int index) {
  const CString style = BuildStyle();
  CNewsHeadlineList* list = List();
  CString html;
  if (!list) {
    std::memset(&m_shown, 0, sizeof m_shown);
    html.Format("<html><head>%s</head></html>", static_cast<LPCSTR>(style));
  } else {
    char* text = nullptr;
    int length = 0;
    if (list->GetDetail(index, &text, &length)) {
      list->GetHeader(index, &m_shown);
      CNewsHeadlineItem* item = list->GetItem(index);
      const CString links = ArticleSymbolLinks(item ? item->m_strSymbols : CString());
      // The string copies the text, which is why the buffer can be released right after. GetDetail
      // hands that buffer over to this method, and a negative length is read as 0.
      html = BuildArticlePage(style, links, text ? CString(text, std::max(length, 0)) : CString());
      delete[] text;
    }
  }
  // Macros are expanded before the page is stored, so the mailed and exported page has them
  // resolved too.
  html = GetCommonHost()->ExpandMacros(html, nullptr);
  m_strHtml = html;
  CStockMgr* mgr = CStockMgr::Get();
  const CString base = mgr ? mgr->GetHtmlServer() : CString();
  if (m_html.GetSafeHwnd()) m_html.SetHtml(html, base.IsEmpty() ? nullptr : static_cast<LPCSTR>(base));
}

void CNewsDetailWnd::ShowNewsAt(int index) {
  // Set before the layout below, because UpdateCaptionTip and DrawCaption find the title through
  // this index.
  m_nShown = index;
  CWnd* focus = CWnd::GetFocus();
  BuildArticle(index);
  // Loading a page may move the focus, so it is put back where the user had it, provided that
  // window still exists.
  if (focus && ::IsWindow(focus->m_hWnd)) focus->SetFocus();
  Layout();
  Invalidate(FALSE);
}

// Empties just the page. m_nShown and m_shown stay as they are, so the caption goes on showing the
// title of the last article.
void CNewsDetailWnd::ShowEmpty() {
  m_strHtml = BuildStyle() + "<html><body></body></html>";
  if (m_html.GetSafeHwnd()) m_html.SetHtml(m_strHtml, nullptr);
  Layout();
  Invalidate(FALSE);
}

void CNewsDetailWnd::InvalidateAll() {
  if (!m_hWnd) return;
  Invalidate(FALSE);
  m_lock.Invalidate(FALSE);
  m_mail.Invalidate(FALSE);
}

void CNewsDetailWnd::SetCaptionActive(BOOL on) {
  m_nCaptionActive = on ? 1 : 0;
  if (m_hWnd) {
    Invalidate(FALSE);
    m_mail.Invalidate(FALSE);
  }
}

// Appends table rows, so the caller has to supply the table around them. The title row is left out
// when the header cannot be read; the page row is added in either case.
void CNewsDetailWnd::AppendArticleHtml(CString* out) {
  NEWS_HEADER h;
  CNewsHeadlineList* list = List();
  if (m_nShown >= 0 && list && list->GetHeader(m_nShown, &h)) {
    CString title = Field(h.szTitle, sizeof h.szTitle);
    title.TrimRight();
    *out += "<tr><td>" + title + "</td></tr>";
  }
  *out += "<tr><td>" + m_strHtml + "</td></tr>";
}

void CNewsDetailWnd::GetPrintRect(RECT* out) {
  if (!out) return;
  *out = RECT{0, 0, 0, 0};
  // A zero rectangle tells the caller there is nothing to print. Otherwise 16 is added both ways:
  // a page 800 high in a control 400 wide gives 416 by 816.
  const int h = m_html.GetSafeHwnd() ? m_html.GetPageHeight() : 0;
  if (h <= 0) return;
  CRect rc;
  m_html.GetClientRect(&rc);
  *out = RECT{0, 0, rc.Width() + 16, h + 16};
}

void CNewsDetailWnd::PrintDraw(CDC* dc, int scale) {
  CRect rc;
  GetClientRect(&rc);
  DrawBackground(dc, &rc);
  DrawCaption(dc, rc);
  // The buttons and the article, each where it stands.
  const auto at = [&](CWnd& w, auto draw) {
    if (!w.GetSafeHwnd()) return;
    CRect r;
    w.GetWindowRect(&r);
    ScreenToClient(&r);
    // The viewport origin is in device units, so the child's place is multiplied by the scale: a
    // button at (251,2) with scale 4 moves it by (1004,8). The drawing code can then work from
    // (0,0), and the old origin is restored for the next child.
    const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
    draw(CRect(0, 0, r.Width(), r.Height()));
    dc->SetViewportOrg(old);
  };
  for (CButton* b : {&m_close, &m_lock, &m_mail})
    at(*b, [&](const CRect& face) {
      // OnDrawItem is fed a made-up request, so paper and screen share one drawing routine. The
      // state is zero, so a button is not printed as pressed.
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_BUTTON;
      dis.CtlID = static_cast<UINT>(b->GetDlgCtrlID());
      dis.hDC = dc->GetSafeHdc();
      dis.rcItem = face;
      OnDrawItem(static_cast<int>(dis.CtlID), &dis);
    });
  at(m_html, [&](const CRect&) { m_html.Printing(dc, scale); });
}

void CNewsDetailWnd::OnFontChanged() {
  // The caption's height follows the font size, so the children move first. The font is also
  // written into the page's style, so the page has to be built again.
  Layout();
  BuildArticle(m_nShown);
  Invalidate(FALSE);
}

void CNewsDetailWnd::OnHeadlinesChanged(BOOL) {
  // Indexes shift when the list changes, so the article is found again by its stored header: one
  // shown at 3 may now be at 5. A result below zero leaves the caption without a title. The page
  // itself is not rebuilt.
  if (CNewsHeadlineList* list = List()) m_nShown = list->FindHeader(&m_shown);
  UpdateCaptionTip();
}

void CNewsDetailWnd::ResetView() {
  m_nShown = -1;
  BuildArticle(m_nShown);
  // Cleared after BuildArticle, which can fill it from the list.
  std::memset(&m_shown, 0, sizeof m_shown);
  UpdateCaptionTip();
  Invalidate(FALSE);
}

void CNewsDetailWnd::OnColorSchemeChanged() {
  Invalidate(FALSE);
  // The colours are written into the page's style, so repainting alone would leave the article in
  // the old ones.
  BuildArticle(m_nShown);
  for (CButton* b : {&m_close, &m_lock, &m_mail})
    if (b->GetSafeHwnd()) b->Invalidate(FALSE);
}

void CNewsDetailWnd::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  CNewsModeData* s = Settings();
  // OnKillFocus uses the same test, so that a caption lit here is also put out there.
  if (s && s->GetFontSize() != 0 && m_html.GetSafeHwnd()) SetCaptionActive(TRUE);
}

void CNewsDetailWnd::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  CNewsModeData* s = Settings();
  if (s && s->GetFontSize() != 0 && m_html.GetSafeHwnd()) SetCaptionActive(FALSE);
}

void CNewsDetailWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_SPACE:
      // Space toggles: on a lit caption it sends the focus to the pane's child 1 and clears the
      // flag, otherwise it lights the caption.
      if (m_nCaptionActive) {
        if (CNewsPaneWnd* pane = GetPane()) pane->FocusChild(1);
        m_nCaptionActive = 0;
      } else {
        m_nCaptionActive = 1;
      }
      InvalidateAll();
      break;
    // These keys arrive while this window, not the page, has the focus, so they are passed on to
    // the page as scrolling.
    case VK_PRIOR: m_html.ScrollPageUp(); break;
    case VK_NEXT: m_html.ScrollPageDown(); break;
    case VK_UP: m_html.ScrollLineUp(); break;
    case VK_DOWN: m_html.ScrollLineDown(); break;
    default: CWnd::OnKeyDown(key, repeat, flags); break;
  }
}

void CNewsDetailWnd::OnClose9077() {
  // Posted, so the button's click has been fully handled before the pane acts on it.
  if (CNewsPaneWnd* pane = GetPane()) pane->PostMessage(CNewsPaneWnd::kMsgCloseArticle, 0, 0);
}

void CNewsDetailWnd::OnLock() {
  CNewsPaneWnd* pane = GetPane();
  if (!pane || !Settings()) return;
  m_nLocked = !m_nLocked;
  m_lock.Invalidate(FALSE);
  // The click left the focus on the button; it goes back to the pane's child 1 so that the keys
  // work there again.
  pane->FocusChild(1);
}

void CNewsDetailWnd::OnMail() { MailArticle(); }

CMailAttachment& CNewsDetailWnd::MailAttachment() {
  CNewsPaneWnd* pane = GetPane();
  // Both objects outlive the call, so the returned reference stays valid while the mail is put
  // together.
  return pane ? pane->MailAttachment() : m_mailFile;
}

std::vector<std::string> CNewsDetailWnd::PrepareMail() {
  NEWS_HEADER h;
  CNewsHeadlineList* list = List();
  if (m_nShown < 0 || !list || !list->GetHeader(m_nShown, &h)) return {};
  CString subject = Field(h.szTitle, sizeof h.szTitle);
  subject.TrimRight();
  CString body;
  body.Format("<html><body>%s</body></html>", static_cast<LPCSTR>(m_strHtml));
  // The page goes along as a file, which a mail program shows as it was laid out.
  const std::string page(static_cast<LPCSTR>(body), static_cast<size_t>(body.GetLength()));
  CMailAttachment& file = MailAttachment();
  // When the file cannot be written the path stays empty and the mail goes out with subject and
  // body alone.
  const std::string attached = file.Write("article.htm", page) ? file.Path() : std::string();
  return DesktopMailArguments(subject, body, attached);
}

void CNewsDetailWnd::MailArticle() {
  const std::vector<std::string> args = PrepareMail();
  // An empty list means there was no article to send, which ends quietly; the message is shown
  // only when the mail program fails to start.
  if (args.empty()) return;
  if (!StartDesktopMail(args)) goxShowMessage(m_hWnd, kStrNoMailProgram, 0);
}

void CNewsDetailWnd::OnLinkClicked(const CString& url) {
  CNewsPaneWnd* pane = GetPane();
  if (!pane) return;
  if (pane->GetPageViewWnd() && pane->GetPaneFrame()) pane->GetPageViewWnd()->ActivatePaneFrameOf(pane->GetPaneFrame());
  static const char kSymbolLink[] = "KelvoEvent";
  if (url.IsEmpty() || url == kSymbolLink) {
    SetFocus();
    return;
  }
  // The array's size counts its terminating null, so 10 letters give 11, exactly the length of the
  // name plus the question mark. "KelvoEvent?2330.TW" therefore passes the test, and Mid(11)
  // leaves "2330.TW".
  if (url.Left(static_cast<int>(sizeof kSymbolLink)) == CString(kSymbolLink) + "?") {
    const CString symbol = url.Mid(static_cast<int>(sizeof kSymbolLink));
    if (!symbol.IsEmpty() && pane->GetPaneFrame()) pane->LinkSymbolToPage(symbol);
    return;
  }
  // Any other address of the article goes to the program's own dispatch, never opened here.
  NewsOpenUrl(this, url);
}

LRESULT CNewsDetailWnd::OnLinkNotice(WPARAM text, LPARAM) {
  OnLinkClicked(text ? CString(reinterpret_cast<LPCSTR>(text)) : CString());
  return 1;
}

LRESULT CNewsDetailWnd::OnPageClickNotice(WPARAM, LPARAM) {
  CNewsPaneWnd* pane = GetPane();
  if (pane && pane->GetPageViewWnd() && pane->GetPaneFrame())
    pane->GetPageViewWnd()->ActivatePaneFrameOf(pane->GetPaneFrame());
  // The focus comes to this window rather than the page, so OnKeyDown handles the scrolling keys.
  SetFocus();
  return 0;
}

LRESULT CNewsDetailWnd::OnLinkMenuNotice(WPARAM text, LPARAM) {
  OnLinkMenu(text ? CString(reinterpret_cast<LPCSTR>(text)) : CString());
  return 1;
}

CString CNewsDetailWnd::LinkMenuSymbol(const CString& url, const CString& defaultMarket) {
  static const char kSymbolLink[] = "KelvoEvent?";
  CString symbol = url.Left(static_cast<int>(sizeof kSymbolLink) - 1) == kSymbolLink
                       ? url.Mid(static_cast<int>(sizeof kSymbolLink) - 1)
                       : url;
  // A symbol without a market gets the default one: "KelvoEvent?2330" with "TW" becomes "2330.TW",
  // while "2330.TW" stays as it is. An address without the prefix is taken as the symbol itself.
  if (!symbol.IsEmpty() && symbol.Find('.') < 0 && !defaultMarket.IsEmpty()) symbol += "." + defaultMarket;
  return symbol;
}

void CNewsDetailWnd::OnLinkMenu(const CString& url) {
  CNewsPaneWnd* pane = GetPane();
  if (!pane || !pane->GetPageViewWnd() || !pane->GetPaneFrame()) return;
  pane->GetPageViewWnd()->ActivatePaneFrameOf(pane->GetPaneFrame());
  if (url.IsEmpty() || url == "KelvoEvent") {
    SetFocus();
    return;
  }
  CStockMgr* mgr = CStockMgr::Get();
  CSymbolTableMgr* table = mgr ? mgr->GetSymbolTableMgr() : nullptr;
  const CString symbol = LinkMenuSymbol(url, table ? table->GetDefaultExchange() : CString());
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  CWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  if (!source || !frame) return;
  // The frame's menu of the symbol's type (it takes the symbol as its link), at the cursor.
  CMenu menu;
  HMENU handle = source->CreateSymbolMenu(nullptr, symbol);
  // Once attached, the handle belongs to the menu object, which destroys it. Commands go to the
  // owner frame, not to this window.
  if (!handle || !menu.Attach(handle)) return;
  POINT at{};
  ::GetCursorPos(&at);
  CXTPCommandBars::TrackPopupMenu(&menu, TPM_RIGHTBUTTON, at.x, at.y, frame);
  menu.DestroyMenu();
}

CString CNewsDetailWnd::GetControlTip(UINT id) {
  CString text;
  CWnd* control = GetDlgItem(static_cast<int>(id));
  // Tips of controls are keyed by window handle, unlike the caption's, so the control is looked up
  // first. Text stays empty when the control does not exist.
  if (m_tip.m_hWnd && control) m_tip.GetText(text, this, reinterpret_cast<UINT_PTR>(control->m_hWnd));
  return text;
}
