// The toolkit page: a report control of quote rows grouped by market, with sorting, a check
// column, coloured changes, a hyperlink and a selected row.
#include "platform/demo/toolkit_gallery.h"

#include <cstdio>
#include <string>

#include "platform/display/display.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportPaintManager.h"

namespace {

HWND g_page = nullptr;
CXTPReportControl* g_report = nullptr;

const int kReportId = 1001;

LRESULT CALLBACK PageProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_SIZE:
      if (g_report && g_report->GetSafeHwnd()) ::MoveWindow(g_report->GetSafeHwnd(), 8, 8, LOWORD(l) - 16, HIWORD(l) - 16, TRUE);
      return 0;
    case WM_DESTROY:
      delete g_report;
      g_report = nullptr;
      g_page = nullptr;
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcA(h, m, w, l);
  }
}

struct Quote {
  const char* code;
  const char* name;
  double price, change;
  int volume, minute;
};

CXTPReportRecord* QuoteRecord(const Quote& q) {
  auto* r = new CXTPReportRecord;
  auto* code = r->AddItem(new CXTPReportRecordItemText(q.code));
  code->HasCheckbox(TRUE);
  r->AddItem(new CXTPReportRecordItemText(ACP(q.name)));
  r->AddItem(new CXTPReportRecordItemNumber(q.price, "%.2f"));
  auto* chg = r->AddItem(new CXTPReportRecordItemNumber(q.change, "%+.2f"));
  // Taiwan's colours: rises red, falls green.
  chg->SetTextColor(q.change > 0 ? RGB(0xD0, 0x10, 0x10) : q.change < 0 ? RGB(0x00, 0x90, 0x30) : RGB(0, 0, 0));
  r->AddItem(new CXTPReportRecordItemNumber(q.volume, "%.0f"));
  r->AddItem(new CXTPReportRecordItemDateTime(COleDateTime(2026, 12, 18, 13, q.minute, 0)))->SetFormatString("%H:%M:%S");
  return r;
}

CXTPReportRecord* Group(const char* name, const Quote* quotes, int n) {
  auto* r = new CXTPReportRecord;
  r->AddItem(new CXTPReportRecordItemText(ACP(name)));
  for (int i = 0; i < 5; ++i) r->AddItem(new CXTPReportRecordItemText(""));
  r->GetItem(0)->SetBold();
  for (int i = 0; i < n; ++i) r->GetChilds()->Add(QuoteRecord(quotes[i]));
  r->SetExpanded(TRUE);
  return r;
}

void BuildReport() {
  g_report = new CXTPReportControl;
  CRect rc;
  ::GetClientRect(g_page, &rc);
  rc.DeflateRect(8, 8);
  if (!g_report->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_BORDER, rc, CWnd::FromHandle(g_page), kReportId)) {
    delete g_report;
    g_report = nullptr;
    return;
  }
  const char* captions[] = {"代號 Code", "名稱 Name", "成交 Price", "漲跌 Change", "總量 Volume", "時間 Time"};
  int widths[] = {110, 150, 90, 90, 100, 90};
  for (int i = 0; i < 6; ++i) {
    auto* col = g_report->AddColumn(new CXTPReportColumn(i, ACP(captions[i]), widths[i]));
    if (i >= 2 && i <= 4) col->SetAlignment(DT_RIGHT);
  }
  const Quote listed[] = {{"2330", "台積電 TSMC", 1085.00, 15.00, 35210, 30}, {"2317", "鴻海 Hon Hai", 198.50, -1.50, 42180, 29},
                          {"2454", "聯發科 MediaTek", 1320.00, 20.00, 6120, 30}, {"2603", "長榮 Evergreen", 212.00, 0, 18800, 28},
                          {"0050", "元大台灣50", 182.35, 0.85, 9920, 30}};
  const Quote otc[] = {{"6488", "環球晶 GlobalWafers", 398.50, -6.50, 1530, 27}, {"8299", "群聯 Phison", 512.00, 9.00, 2210, 30}};
  g_report->AddRecord(Group("上市 Listed", listed, 5));
  g_report->AddRecord(Group("上櫃 OTC", otc, 2));
  CXTPReportRecord* hk = g_report->AddRecord(new CXTPReportRecord);
  hk->AddItem(new CXTPReportRecordItemText(ACP("港股 Hong Kong")))->SetBold();
  auto* more = hk->AddItem(new CXTPReportRecordItemText(ACP("更多報價 More quotes")));
  more->AddHyperlink(new CXTPReportHyperlink(0, more->GetCaption(nullptr).GetLength()));
  for (int i = 0; i < 4; ++i) hk->AddItem(new CXTPReportRecordItemText(""));
  hk->GetChilds()->Add(QuoteRecord({"0700", "騰訊 Tencent", 418.20, 3.40, 15230, 30}));

  g_report->GetColumns()->SetSortColumn(g_report->GetColumns()->GetAt(3), FALSE);
  g_report->GetRecords()->GetAt(0)->GetChilds()->GetAt(0)->GetItem(0)->SetChecked(TRUE);
  g_report->GetRecords()->GetAt(0)->GetChilds()->GetAt(2)->GetItem(0)->SetChecked(TRUE);
  g_report->Populate();
  g_report->SetFocus();
  g_report->SetFocusedRow(g_report->GetRows()->GetAt(2));
}

void PumpPending() {
  MSG m;
  for (int i = 0; i < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  UserPaintAllPending();
}

}  // namespace

HWND CreateToolkitGallery() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PageProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "DemoToolkitPage";
  RegisterClassA(&wc);
  RECT frame = {0, 0, 660, 380};
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  AdjustWindowRect(&frame, style, FALSE);
  g_page = CreateWindowExA(0, "DemoToolkitPage", ACP("介面工具展示 Toolkit gallery"), style, 40, 40,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
  if (!g_page) {
    std::fprintf(stderr, "platform-demo: cannot create the toolkit page\n");
    return nullptr;
  }
  BuildReport();
  ShowWindow(g_page, SW_SHOW);
  UpdateWindow(g_page);
  return g_page;
}

int RunToolkitGallery(const char* shot) {
  HWND page = CreateToolkitGallery();
  if (!page) return 1;
  if (shot) {
    PumpPending();
    bool ok = DisplayScreenshot(page, shot) != FALSE;
    if (!ok) std::fprintf(stderr, "platform-demo: cannot write %s\n", shot);
    DestroyWindow(page);
    PumpPending();
    return ok ? 0 : 1;
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
