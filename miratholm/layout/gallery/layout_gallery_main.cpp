// layout-gallery: a page view in one window, over a page document of two pages: the first of
// four cells (quote, tick, chart and news), the second of two. Each cell shows its tab strip; the
// page tabs stand at the left. Drag the bars, click the tabs, press Tab to move between cells.
//
//   layout-gallery [--headless] [--edit] [--new-page] [--explorer] [--screenshot FILE]
//
// --explorer docks the explorer pane (its symbol page over a few symbols and groups) at the left
// of the page view, in a frame of its own.
// --new-page opens the new page dialog (the system layouts' previews) over the page view; the
// screenshot is then of the dialog.
// --edit splits the bottom-right cell side by side and drags the middle bar 120 pixels to the
// right before anything is shown, as a user would with the mouse. With --screenshot the window is
// written to FILE as PNG once it has painted, and the program exits: 0 when the file was written.
#include <cstdio>
#include <cstring>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"

#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/CNewPageDlg.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PageViewHost.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPFrameWnd.h"
#include "platform/user/passquit.h"

namespace {

struct SchemeHost : IPaintHost {
  CColorScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

struct GalleryHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* frame = nullptr;
  CPageDocData* GetPageDocData() override { return model; }
  CWnd* GetMainFrame() override { return frame; }
  CString GetDocumentTitle() override { return "Gallery"; }
};

CPageData* MakePage(const char* name, const int* modes, int count) {
  CPageArea area;
  area.SetExtent(1000, 1000);
  if (count >= 2) area.Split(0, SPLIT_VERT);
  if (count >= 4) {
    area.Split(0, SPLIT_HORZ);
    area.Split(1, SPLIT_HORZ);
  }
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName(ACP(name));
  for (int i = 0; i < page->PaneNo && i < count; ++i) {
    page->GetActiveTabSet(i)->SetMode(modes[i]);
    page->GetPaneEntry(i)->ShowTab = TRUE;
  }
  return page;
}

class CGalleryWnd : public CWnd {
 public:
  afx_msg void OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (CWnd* view = GetDlgItem(1)) view->MoveWindow(0, 0, cx, cy);
  }
  afx_msg void OnDestroy() {
    CWnd::OnDestroy();
    ::PostQuitMessage(0);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGalleryWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// The frame of --explorer: the page view in the middle, the explorer pane docked at the left.
class CGalleryFrame : public CXTPFrameWnd {
 public:
  CMainDockingPaneManager panes;
  afx_msg void OnDestroy() {
    CXTPFrameWnd::OnDestroy();
    ::PostQuitMessage(0);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGalleryFrame, CXTPFrameWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

struct GalleryStock : IStockMgr {
  CGoxSymbolListMgr lists;
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return lists.GetSymbolTableMgr(); }
};

void Pump() {
  for (int round = 0; round < 4; ++round) {
    MSG msg;
    int n = 0;
    while (::PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
      ++n;
      if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    n += HeadlessPump();
    if (n == 0) break;
  }
}

// Splits the bottom-right cell and drags the middle bar, through the view's command and the
// mouse as a user would.
void Edit(CPageViewWnd& view) {
  view.ActivatePaneFrame(3, FALSE);
  view.SendMessage(WM_COMMAND, 6109, 0);
  Pump();
  CPaneFrame* left = view.GetPaneFrame(0);
  CPaneFrame* right = view.GetPaneFrame(1);
  if (left == nullptr || right == nullptr) return;
  CRect a, b;
  left->GetWindowRect(&a);
  right->GetWindowRect(&b);
  const int x = a.right + (b.left - a.right) / 2;
  HeadlessDrag(x, a.top + 40, x + 120, a.top + 40);
  Pump();
}

int Usage(FILE* to) {
  std::fprintf(to, "usage: layout-gallery [--headless] [--edit] [--new-page] [--explorer] [--screenshot FILE]\n");
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool edit = false;
  bool newPage = false;
  bool explorer = false;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) return Usage(stdout);
    if (std::strcmp(a, "--headless") == 0 || std::strncmp(a, "--screenshot=", 13) == 0) continue;
    if (std::strcmp(a, "--edit") == 0) {
      edit = true;
      continue;
    }
    if (std::strcmp(a, "--explorer") == 0) {
      explorer = true;
      continue;
    }
    if (std::strcmp(a, "--new-page") == 0) {
      newPage = true;
      continue;
    }
    if (std::strcmp(a, "--screenshot") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "layout-gallery: --screenshot needs a file name\n");
        return 2;
      }
      i++;
      continue;
    }
    std::fprintf(stderr, "layout-gallery: unknown argument \"%s\"\n", a);
    return Usage(stderr);
  }
  DisplayInit(argc, argv);
  const char* shot = DisplayScreenshotPath();
  int rc = 0;
  {
    SchemeHost paint;
    CColorScheme::LoadColorsetResource(141);
    paint.scheme.LoadStyle(0);
    SetPaintHost(&paint);
    CPageDocData model;
    const int four[] = {4, 1, 10, 11};
    const int two[] = {4, 5};
    model.pages.push_back(MakePage("報價", four, 4));
    model.pages.push_back(MakePage("明細", two, 2));
    model.PageNo = 2;
    model.ShowTab = TRUE;
    GalleryHost host;
    host.model = &model;
    CGalleryWnd galleryWnd;
    CGalleryFrame* frame = explorer ? new CGalleryFrame : nullptr;
    CWnd& wnd = frame ? static_cast<CWnd&>(*frame) : galleryWnd;
    host.frame = &wnd;
    CPageViewWnd view;
    view.SetHost(&host);
    // The explorer's symbols: a few stocks in two industries, and the user's first list.
    CHalpTestSource source;
    GalleryStock stock;
    if (explorer) {
      const int a = source.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 60000);
      const int b = source.AddSymbol("2303.TW", "聯電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5000);
      const int c = source.AddSymbol("2412.TW", "中華電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 12000);
      source.SetGroups({{1, "24", "半導體", {a, b}}, {1, "27", "通信網路", {c}}});
      HalpSetDataSource(&source);
      stock.lists.Init(WinPathFromPosix(GetDataRoot()).c_str());
      g_pStockMgr = &stock;
    }
    const BOOL made = frame ? frame->Create(nullptr, "layout-gallery", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, CRect(40, 40, 1000, 660))
                            : galleryWnd.CreateEx(0, nullptr, "layout-gallery", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                                                  900, 620, nullptr, nullptr);
    if (!made) {
      std::fprintf(stderr, "layout-gallery: cannot create the window\n");
      DisplayShutdown();
      return 1;
    }
    CRect client;
    wnd.GetClientRect(&client);
    if (!view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, &wnd, frame ? AFX_IDW_PANE_FIRST : 1)) {
      std::fprintf(stderr, "layout-gallery: cannot create the page view\n");
      wnd.DestroyWindow();
      DisplayShutdown();
      return 1;
    }
    view.OnInitialUpdate();
    if (frame) {
      // A page document becomes active, and the user has the explorer shown for pages.
      frame->panes.InstallPanes(frame);
      frame->panes.OnDocumentUrl("page://Gallery");
      frame->panes.SetShowForDocType(TRUE);
      frame->panes.OnDocumentUrl("page://Gallery");
      frame->RecalcLayout();
    }
    Pump();
    if (frame) {
      // The first industry open, its first sub-group's symbols shown.
      CTreeCtrl& tree = frame->panes.GetExplorer().GetTree();
      HTREEITEM group = tree.GetNextSiblingItem(tree.GetRootItem());
      if (group) tree.Expand(group, TVE_EXPAND);
      if (HTREEITEM sub = group ? tree.GetChildItem(group) : nullptr) {
        tree.Expand(sub, TVE_EXPAND);
        if (HTREEITEM first = tree.GetChildItem(sub)) tree.SelectItem(first);
      }
      Pump();
    }
    if (edit) Edit(view);
    CNewPageDlg dialog(&wnd);
    if (newPage) {
      if (!dialog.Create(kNewPageDialog, &wnd)) {
        std::fprintf(stderr, "layout-gallery: cannot create the new page dialog\n");
        rc = 1;
      } else {
        dialog.CenterWindow();
        dialog.ShowWindow(SW_SHOW);
        dialog.GetList().SetSelectedIndex(4);
      }
    }
    if (shot) {
      Pump();
      if (!DisplayScreenshot(newPage && dialog.m_hWnd ? dialog.m_hWnd : wnd.m_hWnd, shot)) {
        std::fprintf(stderr, "layout-gallery: cannot write %s\n", shot);
        rc = 1;
      }
      if (dialog.m_hWnd) dialog.DestroyWindow();
      view.DestroyWindow();
      wnd.DestroyWindow();
      Pump();
    } else {
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (CWnd::WalkPreTranslateTree(nullptr, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (dialog.m_hWnd) dialog.DestroyWindow();
      if (view.m_hWnd) view.DestroyWindow();
    }
    SetPaintHost(nullptr);
    g_pStockMgr = nullptr;
    if (explorer) HalpSetDataSource(nullptr);
  }
  DisplayShutdown();
  return rc;
}
