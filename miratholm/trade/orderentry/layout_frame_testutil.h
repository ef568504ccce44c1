// A main frame as the order views find it above them: its active trade pane holds a service's
// key and the service's trade layout (none while the layout is reset), by default one whose
// desktop shows no trade bar, so each order view makes its own.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "miratholm/docview/DesktopFrame.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace tradetest {

class CLayoutFrame : public CFrameWnd, public IDesktopFrame {
 public:
  CLayoutFrame() { SetLayout("<GroupDocs/>"); }
  std::unique_ptr<CXTPPropExchangeXMLNode> layout;
  CString key = "BRK";
  int GetActiveDesktopID() const override { return 3; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  CObject* FindTradePaneObject(LPCSTR) override { return layout.get(); }
  CString GetActiveTradePaneKey() override { return key; }
  // nullptr: the pane holds no layout.
  void SetLayout(const char* xml) {
    layout.reset();
    if (xml == nullptr) return;
    layout = std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "GroupDocs");
    EXPECT_TRUE(layout->LoadFromString(xml)) << xml;
  }
};

}  // namespace tradetest
