// Header clicks of the list views: the three steps on one column, and the direction a further
// column takes from the header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/view/CViewTitleListView.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

// A list of two text columns; each order's symbol fills the first, its second leg's the second.
class TwoColumnList : public CViewTitleListView {
 public:
  BOOL AddOrderItem(COrder* order) override {
    CXTListCtrl& list = GetList();
    const int at = list.InsertItem(list.GetItemCount(), order->ProdID);
    list.SetItemText(at, 1, order->ProdID2);
    list.SetItemData(at, reinterpret_cast<DWORD_PTR>(order));
    return TRUE;
  }
};

std::vector<std::string> Column(CXTListCtrl& list, int c) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, c).GetString());
  return texts;
}

TEST(TitleListSort, AnotherColumnTakesTheDirectionTheHeaderShows) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  TwoColumnList view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 59648));
  const CViewTitleListView::ListColumn columns[] = {{0, 0, 60}, {0, 0, 60}};
  ASSERT_TRUE(view.SetupList(columns, 2));
  const char* rows[][2] = {{"B", "y"}, {"A", "z"}, {"C", "x"}};
  for (int i = 0; i < 3; ++i) {
    auto* order = new COrder;
    order->ProdID = rows[i][0];
    order->ProdID2 = rows[i][1];
    order->RowIndex = i;
    ASSERT_TRUE(view.AddOrderItem(order));
  }
  CXTListCtrl& list = view.GetList();
  auto click = [&](int c) {
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list.GetSafeHwnd();
    nm.hdr.idFrom = kTradeListId;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iSubItem = c;
    view.SendMessage(WM_NOTIFY, kTradeListId, reinterpret_cast<LPARAM>(&nm));
  };
  using Texts = std::vector<std::string>;
  const struct {
    int column;
    int sortColumn;
    BOOL ascending;
    Texts first, second;
  } steps[] = {
      {0, 0, TRUE, {"A", "B", "C"}, {"z", "y", "x"}},
      {0, 0, FALSE, {"C", "B", "A"}, {"x", "y", "z"}},
      {1, 1, FALSE, {"A", "B", "C"}, {"z", "y", "x"}},  // the header still shows descending
      {1, -1, TRUE, {"B", "A", "C"}, {"y", "z", "x"}},  // back to the order the rows came in
      {1, 1, TRUE, {"C", "B", "A"}, {"x", "y", "z"}},
  };
  int n = 0;
  for (const auto& s : steps) {
    click(s.column);
    EXPECT_EQ(view.GetSortColumn(), s.sortColumn) << "step " << n;
    EXPECT_EQ(view.IsSortAscending(), s.ascending) << "step " << n;
    EXPECT_EQ(Column(list, 0), s.first) << "step " << n;
    EXPECT_EQ(Column(list, 1), s.second) << "step " << n;
    ++n;
  }
  view.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace
