// The modal dialog guard: one dialog at a time, the refusal told once, the depth restored.
#include "miratholm/common/controls/CModalDialogGuard.h"

#include <gtest/gtest.h>

#include <functional>

#include "miratholm/common/system/CommonHost.h"

namespace {

struct BoxHost : ICommonHost {
  int boxes = 0;
  UINT lastId = 0;
  std::function<void()> whileShown;  // what the box's own message loop runs meanwhile
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    ++boxes;
    lastId = nId;
    if (whileShown) whileShown();
    return IDOK;
  }
};

TEST(ModalDialogGuard, RefusesASecondDialogAndTellsTheUserOnce) {
  BoxHost host;
  SetCommonHost(&host);
  {
    CModalDialogGuard outer;
    ASSERT_TRUE(outer.CanShowDialog(nullptr));
    {
      // A handler reached from inside the running dialog; a third one from inside the refusal box.
      CModalDialogGuard second;
      BOOL thirdAllowed = TRUE;
      host.whileShown = [&] {
        CModalDialogGuard third;
        thirdAllowed = third.CanShowDialog(nullptr);
      };
      EXPECT_FALSE(second.CanShowDialog(nullptr));
      EXPECT_FALSE(thirdAllowed);
      EXPECT_EQ(host.boxes, 1);
      EXPECT_EQ(host.lastId, IDS_MODAL_DIALOG_OPEN);
    }
    EXPECT_EQ(GetModalDialogDepth(), 1);
  }
  EXPECT_EQ(GetModalDialogDepth(), 0);

  // A print preview raises the depth: every guarded dialog is refused meanwhile.
  host.whileShown = nullptr;
  EXPECT_EQ(IncModalDialogDepth(), 1);
  {
    CModalDialogGuard g;
    EXPECT_FALSE(g.CanShowDialog(nullptr));
  }
  EXPECT_EQ(DecModalDialogDepth(), 0);
  EXPECT_EQ(host.boxes, 2);
  SetCommonHost(nullptr);
}

}  // namespace
