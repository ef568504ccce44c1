// goxui-gallery: one window that shows the user-interface library's controls: a split window
// of three areas (drag the bars; the second holds a tab strip and a flat scroll bar, the third
// an HTML page), a spin box, icon and two-state buttons, and a colour swatch whose pop-up opens
// at start.
//
//   goxui-gallery [--headless] [--screenshot FILE]
//
// With --screenshot the window (and the pop-up over it) is written to FILE as PNG once it has
// painted, and the program exits: 0 when the file was written.
#include <cstdio>
#include <cstring>

#include <cstdlib>
#include <string>

#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/CGoxTabCtrl.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxSplitWnd.h"
#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "platform/display/display.h"
#include "platform/win32/codepage.h"
#include "platform/user/passquit.h"

namespace {

constexpr COLORREF kGrey = RGB(192, 192, 192);

// The page the third area shows: text, a table, a picture, a link and a form.
std::string GalleryPage() {
  // The leading std::string makes each + a string concatenation, as two literals can't be added.
  // The picture, link and form addresses are relative, so they depend on the base that OnCreate
  // passes to SetHtml.
  return std::string("<html><head><title>goxUI</title></head><body style=\"margin:6px;font-size:13px\">") +
         "<b>CGoxHtmlCtrl</b><p style=\"margin:4px 0\">" + ACP("台積電 2330 報價") + "</p>" +
         "<table style=\"border-spacing:0;border:1px solid #808080\">"
         "<tr style=\"background:#dde6f5\"><th style=\"padding:2px 8px\">" + ACP("代號") + "</th><th style=\"padding:2px 8px\">" +
         ACP("成交") + "</th><th style=\"padding:2px 8px\">" + ACP("漲跌") + "</th></tr>"
         "<tr><td style=\"padding:2px 8px\">2330</td><td style=\"padding:2px 8px;color:#c00000\">1085</td>"
         "<td style=\"padding:2px 8px;color:#c00000\">+15</td></tr>"
         "<tr><td style=\"padding:2px 8px\">2317</td><td style=\"padding:2px 8px;color:#008000\">203.5</td>"
         "<td style=\"padding:2px 8px;color:#008000\">-1.5</td></tr></table>"
         "<p style=\"margin:6px 0\"><img src=\"bitmaps/55.png\"> <a href=\"detail.html\">" + ACP("更多資訊") + "</a></p>" +
         "<form action=\"order.html\"><input name=\"code\" value=\"2330\" size=\"6\"> <select name=\"side\"><option>" +
         ACP("買進") + "</option><option>" + ACP("賣出") + "</option></select> <input type=\"submit\" value=\"" + ACP("下單") +
         "\"></form></body></html>";
}

// An area of the split window: its colour and name come with its creation value; the third
// holds the HTML page.
class CGalleryPane : public CWnd {
  // Build passes this class to CreatePanes by its run-time class, so it needs dynamic creation and
  // a constructor without arguments.
  DECLARE_DYNCREATE(CGalleryPane)
 public:
  // The zero-based pane number, which selects content, background and label: 0 is a plain area, 1
  // has the tabs and scroll bar, 2 the HTML page.
  int m_n = 0;
  CGoxHtmlCtrl m_html;
  CGoxTabCtrl m_tabs;
  CFlatScrollbar m_bar;
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    // lpCreateParams carries a small number here, not an address; it is one of the values Build
    // gives to CreatePanes.
    m_n = (int)(LONG_PTR)cs->lpCreateParams;
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Children are created only in the pane that shows them. In the other panes their m_hWnd stays
    // null, which OnSize relies on.
    if (m_n == 2 && m_html.Create(this, CRect(0, 0, cs->cx, cs->cy), 1)) {
      // An unset or empty variable falls back to the current directory.
      const char* src = getenv("GOX_SOURCE_DIR");
      std::string base = std::string(src && *src ? src : ".") + "/resources/index.html";
      m_html.SetHtml(GalleryPage().c_str(), base.c_str());
    }
    if (m_n == 1 && m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, cs->cx, 18), this, 2)) {
      for (const char* label : {ACP("分時"), ACP("日線"), ACP("週線"), ACP("月線")}) m_tabs.InsertTab(-1, label);
      m_tabs.SetCurSel(1);
      m_tabs.SetShowRotationBtn(FALSE);
      // The bar is 16 pixels wide and begins below the 18 pixel tab strip. OnSize repeats both
      // numbers, so change them together.
      m_bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(cs->cx - 16, 18, cs->cx, cs->cy), this, 3, nullptr, 0);
      // The range is 0 to 99 with a page of 30 and position 20; a standard scroll bar with these
      // values could scroll to 99 - 30 + 1 = 70.
      SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 30, 20, 0};
      m_bar.SetScrollInfo(&si);
    }
    return 0;
  }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The handle tests skip the children that this pane never created, and also cover a size
    // message that comes before they exist.
    if (m_html.m_hWnd) m_html.MoveWindow(0, 0, cx, cy);
    if (m_tabs.m_hWnd) m_tabs.MoveWindow(0, 0, cx, 18);
    if (m_bar.m_hWnd) m_bar.MoveWindow(cx - 16, 18, 16, cy - 18);
  }
  afx_msg void OnPaint() {
    static const COLORREF colours[] = {RGB(235, 243, 255), RGB(240, 255, 240), RGB(255, 246, 232)};
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, colours[m_n % 3]);
    CString name;
    name.Format("%s %d", ACP("區域"), m_n + 1);
    dc.SetBkMode(TRANSPARENT);
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    dc.DrawText(name, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // The pane frees itself once its window is gone, so it must live on the heap and nothing may
  // touch it after this call.
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CGalleryPane, CWnd)
BEGIN_MESSAGE_MAP(CGalleryPane, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

constexpr UINT kSwatch = 3001;

// The main window, which owns its controls as members, so they live as long as it does. Build must
// run first: it creates the children and fills the palette that OpenPopup hands on. A chosen
// colour returns as a message to WindowProc, which stores it and has the swatch redrawn through
// OnDrawItem.
class CGalleryWnd : public CWnd {
 public:
  CGoxSplitWnd split;
  CGoxSpinBox spin;
  CGoxIconButton icons[8];
  CGoxIconButton ok;
  CGoxTwoStateBtn zoomOff, zoomOn;
  CButton swatch;
  COLORREF colour = RGB(0, 128, 255);
  COLORREF palette[40];

  BOOL Build() {
    RECT frame = {0, 0, 760, 460};
    // 760 by 460 is the wanted client size. The call widens the rectangle by the frame and
    // caption, moving left and top below zero, so the differences below give the outer size.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    if (!CreateEx(0, nullptr, ACP("goxUI 控制項 goxUI controls"), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr))
      return FALSE;
    if (!split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 470, 450), this, 100)) return FALSE;
    CArea area;
    area.SetBar(4);
    area.SetBorder(2);
    area.SetMinSize(40);
    // The layout is laid out in a square of 1000 by 1000 units. One pane, inset by the border of
    // 2, is entered by hand so that Split has something to divide; two splits then make the three
    // panes that match the three values.
    area.m_size = CSize(1000, 1000);
    area.m_nPaneCount = 1;
    area.m_rcPane[0] = CRect(2, 2, 998, 998);
    area.Split(0, SPLIT_VERT);
    area.Split(1, SPLIT_HORZ);
    split.m_area.SetBar(4);
    const long values[3] = {0, 1, 2};
    if (!split.CreatePanes(area, values, RUNTIME_CLASS(CGalleryPane))) return FALSE;

    // A stock font belongs to the system, so it is not deleted.
    HFONT font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    spin.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_RIGHT, CRect(500, 40, 620, 62), this, 200);
    spin.SendMessage(WM_SETFONT, (WPARAM)font, 0);
    spin.SetRange(0, 100000);
    spin.SetDP(2);
    spin.SetUsePrecision(true);
    spin.SetValue(125);
    for (int i = 0; i < 8; i++) {
      // Buttons 24 pixels wide at steps of 30: the first spans 500 to 524 and the last 710 to 734,
      // inside the 760 pixel client area. Their ids run from 300 to 307.
      icons[i].Create("", WS_CHILD | WS_VISIBLE, CRect(500 + i * 30, 110, 524 + i * 30, 134), this, 300 + i);
      icons[i].SetBitmap(55, 16, 16, i, kGrey);
      icons[i].SetDisplayStyle(2, 1);
    }
    ok.Create(ACP("確定"), WS_CHILD | WS_VISIBLE, CRect(500, 146, 600, 172), this, 310);
    ok.SendMessage(WM_SETFONT, (WPARAM)font, 0);
    ok.SetBitmap(55, 16, 16, 6, kGrey);
    ok.SetDisplayStyle(1, 1);
    zoomOff.Create("", WS_CHILD | WS_VISIBLE, CRect(500, 220, 524, 244), this, 400);
    zoomOff.SetBitmap(93, 16, 16, 0, kGrey);
    zoomOn.Create("", WS_CHILD | WS_VISIBLE, CRect(530, 220, 554, 244), this, 401);
    zoomOn.SetBitmap(93, 16, 16, 0, kGrey);
    // Apart from place and id, this is the one difference from zoomOff, so the two buttons show
    // both states side by side.
    zoomOn.SetState(1);
    // BS_OWNERDRAW makes the button ask its parent to paint it, which is done in OnDrawItem.
    swatch.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(500, 290, 560, 312), this, kSwatch);
    // Five rows of eight: red rises and blue falls along a row, green rises from row to row. Entry
    // 13 is column 5 of row 1, so RGB(180, 60, 105).
    for (int i = 0; i < 40; i++) palette[i] = RGB((i % 8) * 36, (i / 8) * 60, 255 - (i % 8) * 30);
    // Puts the current colour into the palette in place of the computed entry, so that the pop-up
    // has it among its choices.
    palette[5] = colour;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
  }

  void OpenPopup() {
    CRect r;
    swatch.GetWindowRect(&r);
    // The pop-up is on the heap because it outlives this call. If Create fails nothing else holds
    // it, so it is deleted here; otherwise this function lets go of the pointer.
    auto* popup = new CMyXTColorPopup(TRUE, 0);
    if (popup->Create(r, this, 40, palette, colour, RGB(255, 0, 0)))
      popup->SetFocus();
    else
      delete popup;
  }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    dc.SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    dc.SetBkMode(TRANSPARENT);
    // Each label stands 20 pixels above the control that Build places, so the coordinates in both
    // must move together.
    dc.TextOut(500, 20, CString("CGoxSpinBox"));
    dc.TextOut(500, 90, CString("CGoxIconButton"));
    dc.TextOut(500, 200, CString("CGoxTwoStateBtn"));
    dc.TextOut(500, 270, CString("CMyXTColorPopup"));
  }
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    if (id != (int)kSwatch) {
      CWnd::OnDrawItem(id, dis);
      return;
    }
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNSHADOW));
    // The shadow colour filled first remains as a frame 2 pixels wide.
    r.DeflateRect(2, 2);
    dc->FillSolidRect(&r, colour);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word is the control's id and the high word its notification; other commands go on to
    // the base class.
    if (LOWORD(wParam) == kSwatch && HIWORD(wParam) == BN_CLICKED) {
      OpenPopup();
      return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_GOX_COLOR_SELECTED) {
      colour = (COLORREF)wParam;
      swatch.Invalidate();
      return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  afx_msg void OnDestroy() {
    CWnd::OnDestroy();
    ::PostQuitMessage(0);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGalleryWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_DRAWITEM()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void PumpPending() {
  MSG msg;
  // Handles only what is already waiting and then returns, unlike the GetMessageA loop in main,
  // which blocks for more.
  while (PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

int Usage(FILE* to) {
  std::fprintf(to, "usage: goxui-gallery [--headless] [--screenshot FILE]\n");
  // Help that was asked for counts as success; usage printed because of a bad argument gives 2.
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  // This loop only checks the arguments. Their values are taken up by DisplayInit, which gets the
  // same argv.
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return Usage(stdout);
    // 13 is the length of "--screenshot=", so any file name may follow.
    if (std::strcmp(a, "--headless") == 0 || std::strncmp(a, "--screenshot=", 13) == 0) continue;
    if (std::strcmp(a, "--screenshot") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "goxui-gallery: --screenshot needs a file name\n");
        return 2;
      }
      // Steps over the file name, which would otherwise be reported as an unknown argument.
      i++;
      continue;
    }
    std::fprintf(stderr, "goxui-gallery: unknown argument \"%s\"\n", a);
    return Usage(stderr);
  }
  DisplayInit(argc, argv);
  const char* shot = DisplayScreenshotPath();
  int rc = 0;
  {
    // The enclosing block ends the life of the window and its controls before the DisplayShutdown
    // at the end.
    CGalleryWnd wnd;
    if (!wnd.Build()) {
      std::fprintf(stderr, "goxui-gallery: cannot create the window\n");
      DisplayShutdown();
      return 1;
    }
    wnd.OpenPopup();
    if (shot) {
      // Paint messages of the window and the pop-up are still queued; without this the picture
      // would be taken before they had drawn.
      PumpPending();
      if (!DisplayScreenshot(wnd.m_hWnd, shot)) {
        std::fprintf(stderr, "goxui-gallery: cannot write %s\n", shot);
        rc = 1;
      }
      wnd.DestroyWindow();
      PumpPending();
    } else {
      MSG msg;
      // GetMessageA gives 0 for the quit message that OnDestroy posts and -1 on an error; both end
      // the loop.
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
  DisplayShutdown();
  return rc;
}
