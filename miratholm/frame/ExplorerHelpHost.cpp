// What the explorer's help pages ask of the program: the chart's indicator catalogue, the
// region's XML declaration and a help topic shown in the frame.
#include "miratholm/chartmodel/TAOutput.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/ExplorerHelpPages.h"
#include "miratholm/web/CHtmlViewWnd.h"

namespace {

class CFrameExplorerHelpHost : public IExplorerHelpHost {
 public:
  int GetIndicatorFamily(int family, CString& name) override {
    const TAIndicatorFamily f = GetTAIndicatorFamily(family);
    name = f.title;
    return f.count;
  }
  BOOL GetIndicatorItem(int family, int index, CString& name, UINT& helpCommand) override {
    const TAIndicatorItem item = GetTAIndicatorItem(family, index);
    if (item.kind == 0) return FALSE;
    name = item.name;
    helpCommand = (UINT)item.helpId;
    return TRUE;
  }
  CString GetRegionTitle() override { return GetDocHost()->GetRegionTitle(); }
  // The topic opens as a document of the frame's active desktop.
  BOOL ShowUrlInHtmlView(CWnd* pFrame, int mode, const CString& url) override {
    if (mode != 1 || pFrame == nullptr || url.IsEmpty()) return FALSE;
    HWND root = ::GetAncestor(pFrame->GetSafeHwnd(), GA_ROOT);
    auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(root));
    if (frame == nullptr) return FALSE;
    // A command of the page's HTML menu (a symbol command or a path of the HTML server) runs in
    // the page that asked for the menu.
    auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    auto* html = view != nullptr ? dynamic_cast<CHtmlViewWnd*>(view->GetChildViewWnd()) : nullptr;
    const bool command = url.CompareNoCase("ExecTick") == 0 || url.CompareNoCase("ExecK") == 0 ||
                         url.CompareNoCase("ExecWarrant") == 0 || url[0] == '/';
    if (html != nullptr && command) {
      html->RunMenuCommand(url);
      return TRUE;
    }
    CString address = url;
    return frame->OpenUrl(address, 0);
  }
};

}  // namespace

void CMainFrame::InstallExplorerHelpHost() {
  static CFrameExplorerHelpHost host;
  SetExplorerHelpHost(&host);
}
