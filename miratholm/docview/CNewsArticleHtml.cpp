/*
 * Shows one news article at a time in a floating bar, as an HTML pane under four buttons. ShowNews
 * and ShowStockNews clear the previous article, keep a copy of the new header and call their
 * render method, which fetches the text into m_strContent and passes it to ShowArticle to build
 * the page and bring up the bar. Notices from the quote library that match the kept header run the
 * render step again. Saving and mailing work from the stored content, not the styled page, while
 * printing draws what the pane holds.
 */
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/docview/CNewsArticleHtml.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CGoxImageFileDialog.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

namespace {
constexpr UINT kStrFirstButton = 47349;  // save, print, mail, close
constexpr UINT kStrNoMailProgram = 47353;
constexpr UINT kStrPrintFailed = 47354;
constexpr UINT kStrHtmFiles = 47348;
constexpr UINT kStrSaveTitle = 61442;
constexpr UINT kBitmapButtons = 9600;
constexpr int kButtonHeight = 20;
// An article containing this mark is shown without the generated style block.
constexpr char kStyledMark[] = "<DIV id=z-sjn>";

CString TrimmedRight(CString s) {
  s.TrimRight();
  return s;
}

// A zero-terminated field of a fixed-size record.
CString Field(const char* p, size_t size) { return CString(p, (int)strnlen(p, size)); }

// The quote library's notices of an article's text (0x464): kind 20 for a headline of a
// provider's news day (provider code at 0, date at 5, serial at 16), kind 22 for a stock-news
// headline (symbol at 0, date at 36, serial at 48).
constexpr UINT kMsgDataNotify = 0x464;
constexpr WPARAM kNoticeNewsText = 20;
constexpr WPARAM kNoticeStockNewsText = 22;
constexpr size_t kNoticeSize = 472;

// Reads up to the first zero byte but never past the record: a field at offset 36 can give at most
// 472 - 36 = 436 characters.
CString NoticeText(const BYTE* record, size_t offset) {
  const char* p = reinterpret_cast<const char*>(record + offset);
  return CString(p, (int)strnlen(p, kNoticeSize - offset));
}

// Copied byte by byte because the record need not be aligned for an int32_t; four bytes must
// follow the offset.
int NoticeInt(const BYTE* record, size_t offset) {
  int32_t v;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}
}  // namespace

BEGIN_MESSAGE_MAP(CNewsArticleHtml, CFloatingDialogBar)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgDataNotify, OnDataNotify)
END_MESSAGE_MAP()

CNewsArticleHtml::CNewsArticleHtml() = default;

// OnDestroy clears the article too; this call covers an object whose window was never created, and
// a second clearing finds no handle to release.
CNewsArticleHtml::~CNewsArticleHtml() { ClearArticle(); }

BOOL CNewsArticleHtml::Create(CFrameWnd* pOwner, UINT nTitleId, UINT nBarId, int nFontSize) {
  m_nFontSize = nFontSize;
  if (!CreateFloating(pOwner, nTitleId, nBarId, 0x42804, 0x42824, 4, 5, 2, 3)) return FALSE;
  if (!m_html.Create(this, CRect(0, 0, 0, 0), kHtml)) return FALSE;
  // Save, print, mail and close.
  for (int i = 0; i < 4; ++i) {
    // One index picks the caption, the command id and the picture, so the three series must keep
    // the same order. For i = 2 the caption is string 47351 and the command is kSave + 2.
    if (!m_buttons[i].Create(LoadResString(kStrFirstButton + i), WS_CHILD | WS_VISIBLE | BS_LEFT, CRect(0, 0, 0, 0), this,
                             kSave + i))
      return FALSE;
    m_buttons[i].SetBitmap(kBitmapButtons, 16, 16, i, RGB(192, 192, 192));
    m_buttons[i].SetDisplayStyle(1, FALSE);
    m_buttons[i].SetFont(GetFont());
  }
  // The text of an article shown may arrive or change later: the quote library says so.
  if (CStockMgr* mgr = CStockMgr::Get()) m_bNotified = mgr->AddNotifyWnd(m_hWnd);
  CColorScheme::LoadColorsetResource(141);
  m_scheme.SetStyle(2);
  m_scheme.LoadStyle(2);
  CRect rc;
  GetClientRect(&rc);
  // The children were created with empty rectangles and get their first real size here.
  LayoutChildren(rc.Width(), rc.Height());
  return TRUE;
}

// The colours are written into the page text, so a new scheme shows only once the page is built
// again. With neither content nor title there is no article to rebuild.
void CNewsArticleHtml::ReloadColors() {
  m_scheme.LoadStyle(2);
  if (!m_strContent.IsEmpty() || !m_strTitle.IsEmpty()) ShowArticle(m_strTitle, m_strContent, nullptr);
}

void CNewsArticleHtml::LayoutChildren(int cx, int cy) {
  if (m_html.m_hWnd == nullptr || cx <= 0 || cy <= 0) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  // All four buttons share a width measured from the third caption in the bar's own font. If that
  // caption takes 40 pixels, each is 72 wide and they start at 0, 72, 144 and 216.
  const int width = dc.GetTextExtent(LoadResString(kStrFirstButton + 2)).cx + 32;
  if (old) dc.SelectObject(old);
  int x = 0;
  for (int i = 0; i < 4; ++i) {
    m_buttons[i].MoveWindow(x, 0, width, kButtonHeight);
    m_buttons[i].EnableWindow(TRUE);
    x += width;
  }
  // The pane takes what is left below the buttons; the lower limit of 0 keeps a very short bar
  // from giving it a negative height.
  m_html.MoveWindow(0, kButtonHeight, cx, std::max(0, cy - kButtonHeight));
}

void CNewsArticleHtml::OnPaint() {
  // The children cover all but the strip beside the buttons.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  rc.bottom = std::min<int>(rc.bottom, kButtonHeight);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
}

// The window leaves the notice list while its handle is still valid, and the flag is reset so that
// the removal is not repeated.
void CNewsArticleHtml::OnDestroy() {
  if (m_bNotified)
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_bNotified = FALSE;
  ClearArticle();
  CFloatingDialogBar::OnDestroy();
}

// The record must be at least kNoticeSize bytes long. Serial, date and provider or symbol must all
// match the kept copy, so a notice for another article of the same day changes nothing. A match
// fetches the text again instead of taking it from the record.
LRESULT CNewsArticleHtml::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const BYTE*>(lParam);
  if (record == nullptr) return 0;
  if (wParam == kNoticeNewsText) {
    if (NoticeInt(record, 16) == m_header.nSerial && NoticeText(record, 5) == Field(m_header.szDate, sizeof m_header.szDate) &&
        NoticeText(record, 0) == Field(m_header.szID, sizeof m_header.szID))
      RenderNews(nullptr);
  } else if (wParam == kNoticeStockNewsText) {
    if (NoticeText(record, 0) == Field(m_headline.symbol, sizeof m_headline.symbol) &&
        NoticeText(record, 36) == Field(m_headline.date, sizeof m_headline.date) && NoticeInt(record, 48) == m_headline.serial)
      RenderStockNews();
  }
  return 0;
}

// ---- The page ----

CString CNewsArticleHtml::FormatStyleBlock(COLORREF back, COLORREF text, const CString& face, int size) {
  // The declarations are formatted once and used for both BODY and TABLE, so a change reaches text
  // inside tables too. The size is in pixels: 12 gives FONT-SIZE: 12px.
  CString lines;
  lines.Format("BACKGROUND: #%06x;\nCOLOR: #%06x;\nFONT-FAMILY: %s;\nFONT-SIZE: %ipx;\n", (unsigned)back, (unsigned)text,
               (LPCSTR)face, size);
  const CString tail = "     FONT-WEIGHT: normal;\n     LINE-HEIGHT: 140%;\n     }\n     ";
  return CString("<STYLE type=\"text/css\">\n <!--BODY{\n ") + lines + tail + "<!--TABLE{\n" + lines + tail +
         "--></STYLE>\n";
}

CString CNewsArticleHtml::BuildStyleBlock() {
  CString face;
  if (CFontMgr2* fonts = GetFontMgr()) face = fonts->GetSystemFaceName();
  return FormatStyleBlock(m_scheme.GetColor(41), m_scheme.GetColor(21), face, m_nFontSize);
}

// Extra text stands above the content, and the line breaks follow it only if something is left
// after trimming: "Note " and "Text" give "Note<br><br>Text". The server macro is replaced last,
// over the whole page, so it also works inside the extra text and the content.
CString CNewsArticleHtml::BuildArticlePage(const CString& strStyle, const CString& strExtra, const CString& strContent,
                                           const CString& strHtmlServer) {
  const CString extra = TrimmedRight(strExtra);
  const CString head = strContent.Find(kStyledMark) >= 0 ? CString() : strStyle;
  CString page = "<html><head>" + head + "</head>" + extra + (extra.IsEmpty() ? "" : "<br><br>") + strContent + "</html>";
  page.Replace("[Mirat.HTMLSERVER]", strHtmlServer);
  return page;
}

void CNewsArticleHtml::ShowArticle(const CString& strTitle, const CString& strContent, const CString* pExtra) {
  // The render methods and ReloadColors pass m_strContent itself, and then there is nothing to
  // copy.
  if (&strContent != &m_strContent) m_strContent = strContent;
  m_strTitle = TrimmedRight(strTitle);
  // Getting the macro back unchanged is taken to mean that no server is known; the page then has
  // it replaced by nothing.
  const CString server = GetCommonHost()->ExpandMacros("[Mirat.HTMLSERVER]", nullptr);
  m_strPage = BuildArticlePage(BuildStyleBlock(), pExtra ? *pExtra : CString(), m_strContent,
                               server == "[Mirat.HTMLSERVER]" ? CString() : server);
  if (m_html.m_hWnd) m_html.SetHtml(m_strPage);
  if (m_pDockFrame == nullptr || m_pDockFrame->m_hWnd == nullptr) return;
  if (CWnd* dockBar = m_pDockFrame->GetDlgItem(AFX_IDW_DOCKBAR_FLOAT)) dockBar->SetWindowText(m_strTitle);
  m_pDockFrame->SetWindowText(m_strTitle);
  // The main frame the bar docks in: the bar's parent (and so its default owner) is its own
  // floating frame, on which each showing would move it further down and right.
  CWnd* owner = GetDockingFrame() != nullptr ? static_cast<CWnd*>(GetDockingFrame()) : GetOwner();
  // Only a hidden frame is placed, so a visible one stays where the user moved it. With the owner
  // at 100, 100 and 1000 x 800 in size, it goes to 200, 300.
  if (!m_pDockFrame->IsWindowVisible() && owner != nullptr) {
    CRect rc;
    owner->GetWindowRect(&rc);
    m_pDockFrame->SetWindowPos(nullptr, rc.left + rc.Width() / 10, rc.top + rc.Height() / 4, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(owner)) {
    frame->ShowControlBar(this, TRUE, FALSE);
    frame->RecalcLayout();
  }
  // The client size is read after the bar has been shown and the frame laid out, since either step
  // may change it.
  CRect client;
  GetClientRect(&client);
  LayoutChildren(client.Width(), client.Height());
  if (m_html.m_hWnd) m_html.SetFocus();
}

// Clearing comes first so that nothing of the previous article, stock news included, can still
// match a notice. The header is copied, so the caller need not keep it, but it must not point to
// m_header, which the clearing wipes.
void CNewsArticleHtml::ShowNews(const NewsHeader* pHeader, const CString* pExtra) {
  if (pHeader == nullptr) return;
  ClearArticle();
  m_header = *pHeader;
  RenderNews(pExtra);
}

// Here the day's handle is obtained and released within one call, so each notice looks it up
// afresh. The text buffer belongs to this method and is freed whether or not the fetch succeeded.
// Without text the title is still shown, and a later notice can fill in the article.
void CNewsArticleHtml::RenderNews(const CString* pExtra) {
  m_strContent.Empty();
  const CString provider = Field(m_header.szID, sizeof m_header.szID);
  const CString date = Field(m_header.szDate, sizeof m_header.szDate);
  if (HNEWSSYMBOL day = HalpGetNewsSymbol(provider, date)) {
    char* text = nullptr;
    int length = 0;
    if (HalpGetNewsDetail(day, m_header.nSerial, &text, &length, "")) m_strContent = CString(text, std::max(0, length));
    delete[] text;
    HalpReleaseNewsSymbol(day);
  }
  ShowArticle(Field(m_header.szTitle, sizeof m_header.szTitle), m_strContent, pExtra);
}

void CNewsArticleHtml::ShowStockNews(const StockNewsHeadline* pHeadline) {
  if (pHeadline == nullptr) return;
  ClearArticle();
  m_headline = *pHeadline;
  // This handle is kept until ClearArticle, because RenderStockNews uses it again when a notice
  // arrives.
  m_hNewsSymbol = HalpGetStockNewsSymbol(Field(m_headline.symbol, sizeof m_headline.symbol),
                                         Field(m_headline.date, sizeof m_headline.date), 1);
  RenderStockNews();
}

void CNewsArticleHtml::RenderStockNews() {
  m_strContent.Empty();
  if (m_hNewsSymbol == nullptr) return;
  char* text = nullptr;
  int length = 0;
  if (HalpGetStockNewsDetail(m_hNewsSymbol, Field(m_headline.provider, sizeof m_headline.provider),
                             Field(m_headline.date, sizeof m_headline.date), m_headline.serial, &text, &length, "")) {
    m_strContent = CString(text, std::max(0, length));
  }
  delete[] text;
  ShowArticle(Field(m_headline.title, sizeof m_headline.title), m_strContent, nullptr);
}

// Setting the handle to null makes repeated calls harmless. Title, built page and pane are left
// alone, so the old article stays visible until the next ShowArticle.
void CNewsArticleHtml::ClearArticle() {
  m_header = NewsHeader{};
  m_headline = StockNewsHeadline{};
  if (m_hNewsSymbol != nullptr) HalpReleaseStockNewsSymbol(m_hNewsSymbol);
  m_hNewsSymbol = nullptr;
  m_strContent.Empty();
}

// ---- Buttons ----

BOOL CNewsArticleHtml::SaveArticle(CString strPath) {
  if (strPath.IsEmpty()) return FALSE;
  EnsureExtension(strPath, ".htm");
  // The length is passed explicitly and the article's own content is written, without the style
  // block or extra text. A result of 0 means success.
  return AtomicWriteFile(PosixPathFromWin(strPath),
                         std::string_view(m_strContent.GetString(), (size_t)m_strContent.GetLength()), 0644) == 0;
}

void CNewsArticleHtml::SaveWithDialog() {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  m_bSaving = TRUE;
  const HWND self = m_hWnd;
  std::string filter = std::string((LPCSTR)LoadResString(kStrHtmFiles)) + " (*.htm)" + '\0' + "*.htm" + '\0' + '\0';
  CFileDialog dlg(FALSE, "htm", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), GetOwner());
  const CString title = LoadResString(kStrSaveTitle);
  // The dialog gets a pointer into title, which must therefore live until DoModal returns.
  if (!title.IsEmpty()) dlg.m_ofn.lpstrTitle = title;
  const INT_PTR answer = dlg.DoModal();
  // Messages run while the dialog is open, so the bar may be destroyed meanwhile. The handle was
  // copied to a local beforehand so that this test touches no member.
  if (!::IsWindow(self)) return;
  if (answer == IDOK && !SaveArticle(dlg.GetPathName())) goxShowMessage(m_hWnd, 35061, 0);
  m_bSaving = FALSE;
}

// An empty result means there is no article, and OnCommand then does nothing. If the attachment
// cannot be written, the arguments are still built, with an empty path.
std::vector<std::string> CNewsArticleHtml::PrepareMail() {
  if (m_strContent.IsEmpty() && m_strTitle.IsEmpty()) return {};
  CString body;
  body.Format("<html><body>%s</body></html>", static_cast<LPCSTR>(m_strContent));
  const std::string page(static_cast<LPCSTR>(body), static_cast<size_t>(body.GetLength()));
  const std::string attached = m_mailFile.Write("article.htm", page) ? m_mailFile.Path() : std::string();
  return DesktopMailArguments(m_strTitle, body, attached);
}

BOOL CNewsArticleHtml::PrintArticle() {
  if (!m_html.GetSafeHwnd() || (m_strContent.IsEmpty() && m_strTitle.IsEmpty())) return FALSE;
  CRect page;
  m_html.GetClientRect(&page);
  // The scale below divides by both sides, so an empty pane must stop here.
  if (page.IsRectEmpty()) return FALSE;
  // The default printer, without asking: the page as the window shows it, scaled to the sheet.
  CPrintDialog printer(FALSE);
  return PrintDocument(printer, m_strTitle, [&](CDC& dc) -> BOOL {
    if (dc.StartPage() <= 0) return FALSE;
    const int horz = dc.GetDeviceCaps(HORZRES), vert = dc.GetDeviceCaps(VERTRES);
    const int margin = std::min(horz, vert) / 20;
    // The smaller ratio keeps the whole page inside the margins. A 400 x 300 pane on 1200 x 1600
    // has a margin of 60 and ratios of 2.7 and 4.93, so it prints at 1080 x 810.
    const double scale = std::min(static_cast<double>(horz - 2 * margin) / page.Width(),
                                  static_cast<double>(vert - 2 * margin) / page.Height());
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(page.Width(), page.Height());
    dc.SetViewportExt(static_cast<int>(page.Width() * scale), static_cast<int>(page.Height() * scale));
    dc.SetViewportOrg(margin, margin);
    m_html.Printing(&dc, 1);
    dc.RestoreDC(saved);
    return dc.EndPage() > 0;
  });
}

BOOL CNewsArticleHtml::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kSave:
      SaveWithDialog();
      return TRUE;
    case kPrint:
      if (!PrintArticle()) goxShowMessage(m_hWnd, kStrPrintFailed, 0);
      return TRUE;
    case kMail: {
      const std::vector<std::string> args = PrepareMail();
      if (!args.empty() && !StartDesktopMail(args)) goxShowMessage(m_hWnd, kStrNoMailProgram, 0);
      return TRUE;
    }
    case kClose:
      // Closing goes to the floating frame as a WM_CLOSE; the bar itself is not destroyed here.
      if (m_pDockFrame != nullptr && m_pDockFrame->m_hWnd != nullptr) m_pDockFrame->SendMessage(WM_CLOSE);
      return TRUE;
    default:
      return CFloatingDialogBar::OnCommand(wParam, lParam);
  }
}
