/*
 * Shows the page-number table as HTML in a resizable dialog and prints the same table on paper.
 * The two ways share the map but not the rendering: the screen uses the HTML and style builders,
 * while printing draws the plain rows cell by cell. Both print entries end in DrawTablePages,
 * which expects a document already started and handles the pages itself. The HTML control exists
 * only after OnInitDialog, so the sizing and closing code checks for it.
 */
#include "miratholm/layout/CPageNoPrintDlg.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "platform/mfc/CPrintDialog.h"

#include <algorithm>
#include <memory>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kStrHeader = 47022;
constexpr UINT kStrFooter = 47023;
constexpr int kButtonBand = 26;

// Shared by all instances; 0 by 0 means that no size has been kept yet. OnDestroy writes it and
// OnInitDialog reads it.
CSize& LastSize() {
  static CSize size(0, 0);
  return size;
}

// Called by the constructor, so the template is known before the dialog window is created; the
// flag makes later calls do nothing.
void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 320, 240, ACP("頁碼一覽表"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME);
  t.Font(9, "MS Shell Dlg")
      .PushButton(CPageNoPrintDlg::kPrint, ACP("列印"), 4, 3, 40, 12)
      .PushButton(CPageNoPrintDlg::kClose, ACP("關閉"), 48, 3, 40, 12)
      .LText(CPageNoPrintDlg::kHtml, "", 4, 18, 312, 218);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kPageNoPrintDialog), t);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageNoPrintDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPageNoPrintDlg::CPageNoPrintDlg(CWnd* parent, const CPageNoMap* map)
    : CDialog(kPageNoPrintDialog, parent), m_pMap(map ? map : GetPageNoMap()) {
  RegisterTemplate();
}

CPageNoPrintDlg::~CPageNoPrintDlg() = default;

CString CPageNoPrintDlg::BuildPage() const {
  CString style;
  // The font can be asked for only once the window exists; without it the page is returned without
  // a style block.
  if (CFont* font = m_hWnd ? GetFont() : nullptr) {
    LOGFONT lf{};
    if (font->GetLogFont(&lf)) {
      CClientDC dc(const_cast<CPageNoPrintDlg*>(this));
      const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
      // A negative lfHeight is the character height in pixels, and the factor -72 / dpi turns it
      // into points: -12 at 96 dpi gives 9.
      style = BuildPageNoTableStyle(lf.lfFaceName, static_cast<int>(lf.lfHeight) * -72 / dpi);
    }
  }
  // The control draws the text in the program's code page, which has no no-break space: blank
  // cells get the ideographic space instead, which it has.
  CString table = BuildPageNoTableHtml(*m_pMap);
  table.Replace("&nbsp;", "&#x3000;");
  return style + table;
}

void CPageNoPrintDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kPrint, m_btnPrint);
  DDX_Control(pDX, kClose, m_btnClose);
}

BOOL CPageNoPrintDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the two buttons, so it must come before they
  // get their bitmaps.
  CDialog::OnInitDialog();
  m_btnPrint.SetBitmap(1006, 16, 16, 0, RGB(192, 192, 192));
  m_btnClose.SetBitmap(51, 16, 16, 1, RGB(192, 192, 192));
  CRect place(0, 0, 0, 0);
  // The static text serves as a placeholder: it supplies the place in client coordinates and is
  // destroyed before the HTML control takes over its ID.
  if (CWnd* stat = GetDlgItem(kHtml)) {
    stat->GetWindowRect(&place);
    ScreenToClient(&place);
    stat->DestroyWindow();
  }
  m_html = std::make_unique<CGoxHtmlCtrl>();
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (m_html->Create(place, this, kHtml, 3, scheme ? scheme->GetStyle() : 0, WS_CHILD | WS_VISIBLE)) m_html->SetHtml(BuildPage());
  // Resized after the control was created, so that OnSize can fit it to the new area, and before
  // CenterWindow, which needs the final size.
  if (LastSize().cx > 0 && LastSize().cy > 0)
    SetWindowPos(nullptr, 0, 0, LastSize().cx, LastSize().cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
  if (CWnd* close = GetDlgItem(kClose)) {
    close->SetFocus();
    // FALSE tells the dialog manager that the focus has been set here and must not be moved.
    return FALSE;
  }
  return TRUE;
}

void CPageNoPrintDlg::LayoutControls(int cx, int cy) {
  // A client area of 400 by 300 puts the control at 6, 30 with a size of 388 by 264. The size
  // message can arrive before the control exists, hence the checks, and the sizes stop at 0 in a
  // very small window.
  if (m_html && m_html->m_hWnd) m_html->SetWindowPos(nullptr, 6, kButtonBand + 4, std::max(0, cx - 12), std::max(0, cy - kButtonBand - 10),
                                                    SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPageNoPrintDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) {
    LayoutControls(cx, cy);
    Invalidate();
  }
}

void CPageNoPrintDlg::OnDestroy() {
  CRect rc;
  // The outer size is read while the window still exists; SetWindowPos takes the same kind of size
  // when the dialog opens again.
  GetWindowRect(&rc);
  LastSize() = rc.Size();
  if (m_html && m_html->m_hWnd) m_html->DestroyWindow();
  CDialog::OnDestroy();
}

BOOL CPageNoPrintDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kPrint: {
      CString title;
      // The main frame's title, also when the page-number dialog opened this one.
      CWnd* owner = GetPaintHost()->FindOwnerFrame(this);
      if (owner == nullptr) owner = GetParentOwner();
      if (owner) owner->GetWindowText(title);
      // The printer as the document views choose it: a CUPS queue or the PDF file printer.
      std::unique_ptr<CPrintDialog> dlg = NewPrintDialog(this);
      // Cancelling the printer choice is no error and leaves the table open.
      if (dlg->DoModal() != IDOK) return TRUE;
      CString why;
      // A failure without a reason text stays silent.
      if (!PrintTableTo(*dlg, title, &why) && !why.IsEmpty()) AfxMessageBox(why, MB_OK | MB_ICONERROR);
      return TRUE;
    }
    case kClose:
      OnCancel();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CPageNoPrintDlg::PrintTable(const CString& title, LPCSTR output, int dpi) {
  DEVMODEA dm{};
  dm.dmSize = sizeof(dm);
  dm.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE;
  dm.dmPaperSize = DMPAPER_A4;
  // Limited before the cast, so it fits a short: 1200 becomes 600 and 0 becomes 72.
  dm.dmPrintQuality = static_cast<short>(std::clamp(dpi, 72, 600));
  CDC printer;
  if (!printer.CreateDC(nullptr, "Printer", nullptr, &dm)) return FALSE;
  DOCINFOA doc{sizeof(doc), title.IsEmpty() ? "PageNo" : title.GetString(), output, nullptr, 0};
  if (printer.StartDoc(&doc) <= 0) return FALSE;
  if (!DrawTablePages(printer, title)) {
    // After a failed page the document is dropped, and EndDoc must not be called for it any more.
    printer.AbortDoc();
    return FALSE;
  }
  return printer.EndDoc() > 0;
}

BOOL CPageNoPrintDlg::PrintTableTo(CPrintDialog& dlg, const CString& title, CString* why) {
  return PrintDocument(dlg, title.IsEmpty() ? CString("PageNo") : title,
                       [&](CDC& dc) { return DrawTablePages(dc, title); }, why);
}

// Needs a device context with a started document; it opens and closes the pages but leaves ending
// or aborting the document to its caller.
BOOL CPageNoPrintDlg::DrawTablePages(CDC& printer, const CString& title) {
  const int dpiX = printer.GetDeviceCaps(LOGPIXELSX), dpiY = printer.GetDeviceCaps(LOGPIXELSY);
  const int width = printer.GetDeviceCaps(HORZRES), height = printer.GetDeviceCaps(VERTRES);
  // Margins of half an inch, worked out per axis because the two resolutions may differ.
  const int mx = dpiX / 2, my = dpiY / 2;
  CFont font;
  // Ten points in device units: at 600 dpi this is -83, the minus sign asking for character height
  // rather than cell height.
  font.CreateFont(-10 * dpiY / 72, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, "Sans");
  CFont* oldFont = printer.SelectObject(&font);
  TEXTMETRIC tm{};
  printer.GetTextMetrics(&tm);
  const int rowHeight = static_cast<int>(tm.tmHeight) * 14 / 10;
  CString header, footer;
  header.LoadString(kStrHeader);
  // The title is inserted only when the loaded text has a place for it; otherwise the text is
  // printed as it is.
  if (header.Find("%s") >= 0) {
    CString formatted;
    formatted.Format(header, title.GetString());
    header = formatted;
  }
  footer.LoadString(kStrFooter);
  const std::vector<std::array<CString, 4>> rows = BuildPageNoTableRows(*m_pMap);
  const int top = my + rowHeight * 2, bottom = height - my - rowHeight * 2;
  // With 600 dpi, a height of 7016 and rows of 140, top is 580 and bottom 6436, which gives 41
  // rows a page and 13 pages for the 507 rows. At least one row is needed, or the page loop would
  // not advance.
  const int perPage = std::max(1, (bottom - top) / rowHeight);
  // Columns of 12% and 24%, twice, stretched over the printable width.
  const int usable = width - 2 * mx;
  // With mx 300 and usable 6000 the edges are 300, 1300, 3300, 4300 and 6300, so page columns are
  // twice as wide as number columns.
  const int edges[5] = {mx, mx + usable / 6, mx + usable / 2, mx + usable * 4 / 6, mx + usable};
  CPen pen(PS_SOLID, std::max(1, dpiX / 150), RGB(0, 0, 0));
  CPen* oldPen = printer.SelectObject(&pen);
  printer.SetBkMode(TRANSPARENT);
  BOOL ok = TRUE;
  // The column headings are simply the first row, so they appear on the first page and are not
  // repeated.
  for (size_t first = 0; first < rows.size() && ok; first += static_cast<size_t>(perPage)) {
    if (printer.StartPage() <= 0) {
      ok = FALSE;
      break;
    }
    RECT head{mx, my, width - mx, my + rowHeight};
    printer.DrawText(header, &head, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const size_t last = std::min(rows.size(), first + static_cast<size_t>(perPage));
    for (size_t r = first; r < last; ++r) {
      const int y = top + static_cast<int>(r - first) * rowHeight;
      for (int c = 0; c < 4; ++c) {
        RECT cell{edges[c], y, edges[c + 1], y + rowHeight};
        // Rectangle also fills its inside with the current brush, so the text has to be drawn
        // after it.
        printer.Rectangle(&cell);
        RECT text = cell;
        text.left += dpiX / 30;
        // Without DT_NOPREFIX an ampersand in a page name would be taken as an underline mark;
        // names too long for the cell end in an ellipsis.
        printer.DrawText(rows[r][static_cast<size_t>(c)], &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
    }
    RECT foot{mx, height - my - rowHeight, width - mx, height - my};
    printer.DrawText(footer, &foot, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (printer.EndPage() <= 0) ok = FALSE;
  }
  // Reached after a failed page as well: the old pen and font must be back in the device context
  // before the local ones are destroyed, since a selected object cannot be deleted properly.
  printer.SelectObject(oldPen);
  printer.SelectObject(oldFont);
  return ok;
}
