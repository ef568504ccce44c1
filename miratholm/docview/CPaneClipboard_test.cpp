// The pane clipboard: the archived length prefix, a cell copied and pasted whole, and data of the
// format that is no cell.
#include "miratholm/docview/CPaneClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/globalmem.h"

namespace {

// The lengths sit on both sides of each change of prefix: 254 still fits in one byte, 255 takes
// the 0xFF marker plus two bytes (3), and 0xFFFE takes 1 + 2 + 4 = 7 bytes. When changing the
// prefix code, keep a case on each side of a boundary.
TEST(PaneClipboardArchive, LengthPrefixesRoundTripAndShortDataIsRefused) {
  struct Case {
    size_t length;
    size_t prefix;
  };
  for (const Case& c : {Case{0, 1}, Case{254, 1}, Case{255, 3}, Case{0xFFFD, 3}, Case{0xFFFE, 7}, Case{70000, 7}}) {
    std::string text(c.length, 'x');
    CString archived = CPaneClipboard::Archive(CString(text.data(), (int)text.size()));
    ASSERT_EQ((size_t)archived.GetLength(), c.length + c.prefix) << c.length;
    // A block longer than the text (the clipboard's blocks grow in whole steps) still reads.
    std::string block((LPCSTR)archived, (size_t)archived.GetLength());
    block.append(100, '\0');
    CString back;
    ASSERT_TRUE(CPaneClipboard::Unarchive(reinterpret_cast<const BYTE*>(block.data()), block.size(), back)) << c.length;
    EXPECT_EQ((size_t)back.GetLength(), c.length);
    // Cut anywhere inside the text: no whole text, refused.
    if (c.length > 0) {
      EXPECT_FALSE(CPaneClipboard::Unarchive(reinterpret_cast<const BYTE*>(archived.GetString()),
                                             (size_t)archived.GetLength() - 1, back))
          << c.length;
    }
  }
}

class PaneClipboardTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(owner_.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Clears any code left by an earlier test, since the tests compare the common error state with
    // exact values.
    goxResetErrCode();
  }
  void TearDown() override {
    owner_.DestroyWindow();
    UserTest::TearDown();
  }
  // Builds a tab with settings for its one mode, a sync id and a non-empty rectangle, so that a
  // copied cell has real content. The set is allocated with new and handed to an entry's tabs; the
  // tests do not delete it themselves.
  static CPaneModeSet* Tab(int mode, int sync) {
    auto* set = new CPaneModeSet;
    set->SetMode(mode);
    set->AddNewModeData(mode);
    set->SetSyncID(sync);
    CRect r(1, 2, 300, 400);
    set->SetRect(&r);
    return set;
  }
  CWnd owner_;
};

TEST_F(PaneClipboardTest, ACellCopiedPastesWholeIntoAnotherCell) {
  CPaneEntry source;
  source.tabs = {Tab(4, 2), Tab(1, 2)};
  source.Active = 1;
  source.MultiSync = TRUE;
  source.Rotate = TRUE;
  source.RotateTime = 9;
  CPaneClipboard clip;
  ASSERT_TRUE(clip.CopyPane(source, &owner_));
  EXPECT_TRUE(clip.IsAvailable());

  CPaneEntry target;
  // The target starts with one tab of another mode and sync id, so a paste that changed nothing,
  // or only appended, would fail the checks below.
  target.tabs = {Tab(11, -1)};
  ASSERT_TRUE(clip.PastePane(&target, &owner_));
  ASSERT_EQ(target.tabs.size(), 2u);
  EXPECT_EQ(target.tabs[0]->GetMode(), 4);
  EXPECT_EQ(target.tabs[1]->GetMode(), 1);
  EXPECT_EQ(target.tabs[0]->GetSyncID(), 2);
  EXPECT_EQ(target.Active, 1);
  EXPECT_TRUE(target.MultiSync);
  EXPECT_TRUE(target.Rotate);
  EXPECT_EQ(target.RotateTime, 9);
  EXPECT_TRUE(target.ShowTab);  // two tabs show their strip
  EXPECT_TRUE(clip.IsAvailable());  // the data stays for further pastes
}

TEST_F(PaneClipboardTest, DataThatIsNoCellLeavesTheCellAndIsEmptied) {
  CPaneClipboard clip;
  CPaneEntry target;
  target.tabs = {Tab(11, -1)};
  // Nothing of the format: nothing happens, no error.
  ASSERT_TRUE(::OpenClipboard(owner_.m_hWnd));
  ::EmptyClipboard();
  ::CloseClipboard();
  EXPECT_FALSE(clip.PastePane(&target, &owner_));
  // Absent data returns FALSE with the error code still 0, which sets it apart from bad data,
  // reported as 20003.
  EXPECT_EQ(goxGetErrCode(), 0);

  // In turn: the right element without attributes or children, another element name with cell-like
  // attributes, text that is not XML, and an empty text.
  for (const char* bad : {"<Page/>", "<Other ModeNo=\"1\" Active=\"0\"/>", "not xml", ""}) {
    // Each text gets a valid length prefix, so the refusal comes from the content and not from the
    // archive form.
    CString bytes = CPaneClipboard::Archive(bad);
    HGLOBAL h = ::GlobalAlloc(0x2002, (SIZE_T)bytes.GetLength() + 1);
    std::memcpy(::GlobalLock(h), (LPCSTR)bytes, (size_t)bytes.GetLength());
    ::GlobalUnlock(h);
    ASSERT_TRUE(::OpenClipboard(owner_.m_hWnd));
    ::EmptyClipboard();
    // Once this call succeeds the system owns the block, so the test must not free it.
    ASSERT_NE(::SetClipboardData(CPaneClipboard::GetFormat(), h), nullptr);
    ::CloseClipboard();
    // Without this reset, the 20003 of the previous text would satisfy the check for the next one.
    goxResetErrCode();
    EXPECT_FALSE(clip.PastePane(&target, &owner_)) << bad;
    EXPECT_EQ(goxGetErrCode(), 20003) << bad;
    EXPECT_FALSE(clip.IsAvailable()) << bad;
    ASSERT_EQ(target.tabs.size(), 1u) << bad;
    EXPECT_EQ(target.tabs[0]->GetMode(), 11) << bad;
  }
}

}  // namespace
