// CImageList: ownership of the wrapped list (create, attach, detach, delete) and the temporary
// wrappers that never destroy what they wrap.
#include "platform/mfc/CImageList.h"

#include <gtest/gtest.h>

namespace {

HBITMAP Strip(int images) { return CreateBitmap(16 * images, 16, 1, 32, nullptr); }

TEST(CImageListTest, OwnsWhatItCreatesOrAttachesAndLetsGoOnDetach) {
  CImageList list;
  EXPECT_EQ(list.GetSafeHandle(), nullptr);
  ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2));
  HBITMAP bmp = Strip(3);
  EXPECT_EQ(list.Add(bmp, static_cast<HBITMAP>(nullptr)), 0);
  EXPECT_EQ(list.GetImageCount(), 3);
  int cx = 0, cy = 0;
  EXPECT_TRUE(list.GetIconSize(&cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_TRUE(list.Remove(0));
  EXPECT_EQ(list.GetImageCount(), 2);
  DeleteObject(bmp);
  // A held list is not replaced (it would leak); detaching hands it over.
  HIMAGELIST other = ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
  EXPECT_FALSE(list.Attach(other));
  HIMAGELIST mine = list.Detach();
  EXPECT_EQ(list.GetSafeHandle(), nullptr);
  EXPECT_TRUE(list.Attach(other));
  EXPECT_TRUE(list.DeleteImageList());
  EXPECT_FALSE(list.DeleteImageList());
  EXPECT_EQ(ImageList_GetImageCount(mine), 2) << "the detached list lives on";
  // Temporary wrappers: one per handle, and clearing them leaves the list alone.
  CImageList* t1 = CImageList::FromHandle(mine);
  EXPECT_EQ(CImageList::FromHandle(mine), t1);
  EXPECT_EQ(t1->GetSafeHandle(), mine);
  EXPECT_EQ(CImageList::FromHandle(nullptr), nullptr);
  CImageList::DeleteTempMap();
  EXPECT_EQ(ImageList_GetImageCount(mine), 2);
  EXPECT_TRUE(ImageList_Destroy(mine));
}

}  // namespace
