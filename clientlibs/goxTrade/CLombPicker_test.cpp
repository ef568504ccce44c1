/*
 * Checks which entries the volume and price pickers build, how a pick reaches the grid, and how a
 * number spin steps the text of its buddy edit. The entry tests use pickers without a grid and
 * call BuildEntries directly, so they need no window. The opening and spin tests create real
 * windows, because IsOpen and the buddy's text depend on them. Small grid, provider and row
 * classes record what they are handed, and the tests compare those records with literal values.
 */
#include "clientlibs/goxTrade/CLombPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "clientlibs/goxTrade/CNumSpinCtrl.h"
#include "platform/mfc/CEdit.h"

namespace {

std::vector<CString> Values(const CLombPicker& p) {
  std::vector<CString> out;
  for (int i = 0; i < p.GetCount(); ++i) out.push_back(p.GetEntryValue(i));
  return out;
}
std::vector<CString> Texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* s : list) out.emplace_back(s);
  return out;
}

// A grid window that keeps the picks it is told of.
class PickGrid : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LOMB_PICKER_PICK) {
      // The text is read while the message is being handled, so the record keeps the value of that
      // pick even if the picker takes another later.
      picks.emplace_back(wParam, reinterpret_cast<CLombPicker*>(lParam)->GetText());
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<WPARAM, CString>> picks;
};

struct Provider : IPickerDataProvider {
  int ProvidePickerData(CLombPicker* p) override {
    ++asked;
    // A volume picker fails this cast and gets no quotes, but its call is still counted and
    // answered.
    if (auto* price = dynamic_cast<CLombPricePicker2*>(p)) {
      price->SetBest5BidAsk(Texts({"585", "584", "583", "582", "581"}), Texts({"586", "587", "588", "589", "590"}));
      price->SetUpDowmPricePreClose(Texts({"643", "527", "585"}));
    }
    return answer;
  }
  int answer = 1, asked = 0;
};

TEST(LombPicker, VolumeEntriesFollowTheUnitsOfTheMarket) {
  // Cells that count shares multiply each count by the unit, so 500 units of 100 shares end the
  // list at 50000. The lots row ends at 500 although its unit is 1000. Its own 12 is an inserted
  // value, while 3000 is already there as three units of 1000.
  const struct {
    int type, flag, unit, minLot;
    const char* own;
    bool ownListed;
    std::vector<CString> first;  // the first entries
    const char* last;
  } cases[] = {
      {0, 1, 1000, 0, "12", true, Texts({"1", "2", "3"}), "500"},          // lots
      {6, 1, 100, 100, "", false, Texts({"100", "200", "300"}), "50000"},  // a foreign stock's shares
      {6, 1, 500, 0, "750", false, Texts({"500", "1000", "1500"}), "250000"},  // 750 is no whole lot
      {9, 1, 1000, 0, "3000", true, Texts({"1000", "2000"}), "500000"},
  };
  for (const auto& c : cases) {
    CLombVolPicker p(nullptr, c.type, c.flag);
    p.SetVolUnit(c.unit);
    p.SetMinLotSize(c.minLot);
    p.BuildEntries(c.own);
    const std::vector<CString> values = Values(p);
    // Stops the test here when the list is too short, since the loop below indexes values up to
    // the size of first.
    ASSERT_GE(values.size(), c.first.size());
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_STREQ(c.first[i], values[i]) << c.type << " " << i;
    EXPECT_STREQ(c.last, values.back()) << c.type;
    EXPECT_EQ(c.ownListed, std::find(values.begin(), values.end(), CString(c.own)) != values.end()) << c.type;
  }
  CLombVolPicker lots(nullptr, 0, 1);
  lots.BuildEntries("12");
  const std::vector<CString> v = Values(lots);
  // The counts 1, 2, 3, 4, 5 and 10 take indexes 0 to 5, so an inserted 12 lands at 6.
  EXPECT_STREQ("12", v[6]);  // between 10 and 20
}

TEST(LombPicker, PriceEntriesRunFromLimitUpToThePreviousCloseOnce) {
  CLombPricePicker2 p(nullptr, 0);
  p.SetBest5BidAsk(Texts({"585", "584", "--", "", "581"}), Texts({"586", "587", "588", "589", "590"}));
  p.SetUpDowmPricePreClose(Texts({"643", "--", "585"}));
  p.BuildEntries("586");
  // The asks were given best first and come out reversed. The "--" and empty texts leave no entry,
  // and 585, both best bid and previous close, appears once.
  EXPECT_EQ(Texts({"643", "590", "589", "588", "587", "586", "585", "584", "581"}), Values(p));
}

TEST(LombPicker, OpenPickAndTellTheGrid) {
  PickGrid grid;
  ASSERT_TRUE(grid.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  std::unique_ptr<CLombPicker> price(CreateLombPicker(FALSE, &grid, 2));
  ASSERT_NE(nullptr, dynamic_cast<CLombPricePicker2*>(price.get()));
  EXPECT_EQ(2, price->GetPickerType());
  Provider provider;
  provider.answer = 0;
  price->SetProvider(&provider);
  EXPECT_FALSE(price->OnPick(CRect(0, 0, 20, 20), "586"));
  EXPECT_FALSE(price->IsOpen());
  provider.answer = 1;
  ASSERT_TRUE(price->OnPick(CRect(0, 0, 20, 20), "586"));
  // The refused attempt counts too: the provider is asked afresh at each opening.
  EXPECT_EQ(2, provider.asked);
  EXPECT_TRUE(price->IsOpen());
  // Limit up 643 is entry 0 and the asks 590 down to 586 are entries 1 to 5.
  EXPECT_EQ(5, price->GetSelected());  // the cell's price selected
  EXPECT_FALSE(price->Pick(99));
  ASSERT_TRUE(price->Pick(1));
  EXPECT_FALSE(price->IsOpen());
  // One record proves that the out-of-range Pick(99) sent the grid nothing.
  ASSERT_EQ(1u, grid.picks.size());
  EXPECT_EQ(1u, grid.picks[0].first);
  EXPECT_STREQ("590", grid.picks[0].second);

  std::unique_ptr<CLombPicker> vol(CreateLombPicker(TRUE, &grid, 0));
  ASSERT_NE(nullptr, dynamic_cast<CLombVolPicker*>(vol.get()));
  // The CWnd object outlives its window, so the picker's grid pointer stays valid and only the
  // window handle is gone.
  grid.DestroyWindow();
  EXPECT_FALSE(vol->OnPick(CRect(0, 0, 20, 20), "1"));  // no grid window: nothing opens
}

// A row that steps prices by 0.5 and answers the nearest half for 0 steps.
struct HalfSteps : ISpinTableProvider {
  double GetSpinValue(void* data, int steps, CTableNumSpinCtrl* spin, double value) override {
    seen = data;
    kind = spin->GetKind();
    // Adding 0.5 before the cast rounds to the nearest half for positive values: 3.3 gives 7.1,
    // cut to 7, hence 3.5.
    return steps == 0 ? static_cast<int>(value * 2 + 0.5) / 2.0 : value + 0.5 * steps;
  }
  void* seen = nullptr;
  int kind = 0;
};

TEST(NumSpin, StepsStayInRangeAndReachTheBuddy) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD, CRect(0, 0, 80, 20), &parent, 1));
  CTableNumSpinCtrl spin;
  ASSERT_TRUE(spin.Create(WS_CHILD | UDS_ARROWKEYS, CRect(80, 0, 100, 20), &parent, 2));
  spin.SetBuddy(&edit);
  spin.SetRangeAndDelta(10, 1, 0.25);  // swapped into 1 .. 10
  double lo = 0, hi = 0, delta = 0;
  spin.GetRangeAndDelta(lo, hi, delta);
  EXPECT_EQ(1.0, lo);
  EXPECT_EQ(10.0, hi);
  spin.SetValue(0, TRUE);
  EXPECT_EQ(1.0, spin.GetValue());  // kept in range
  spin.SetCanZero(TRUE);
  spin.SetValue(0, TRUE);
  EXPECT_EQ(0.0, spin.GetValue());
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ("0", text);

  edit.SetWindowText("9.5");  // typed before the press
  // The typed 9.5 replaces the stored 0 first. It lies 34 steps of 0.25 above 1, and the 35th is
  // 9.75.
  EXPECT_TRUE(spin.Step(1));
  edit.GetWindowText(text);
  EXPECT_STREQ("9.75", text);
  // Four more steps would give 10.75, which is cut to 10 and still counts as a change.
  EXPECT_TRUE(spin.Step(4));
  EXPECT_FALSE(spin.Step(1));  // at the top
  EXPECT_EQ(10.0, spin.GetValue());
  edit.SetWindowText("abc");  // no number: the value stays
  // The stored 10 is the start, 36 steps above 1; two fewer give 9.5.
  EXPECT_TRUE(spin.Step(-2));
  edit.GetWindowText(text);
  EXPECT_STREQ("9.5", text);

  HalfSteps row;
  int cell = 0;
  spin.SetTableProvider(&row);
  spin.SetUserData(&cell);
  spin.SetKind(1);
  spin.SetDecimals(2);
  edit.SetWindowText("3.3");
  // The row now computes the step, so 3.3 drops by its 0.5 and not by the spin's 0.25.
  EXPECT_TRUE(spin.Step(-1));
  edit.GetWindowText(text);
  EXPECT_STREQ("2.80", text);
  EXPECT_EQ(&cell, row.seen);
  EXPECT_EQ(1, row.kind);
  // From 2.80 the row answers -7.2, which is raised to 1; allowing zero exempts only 0 itself.
  spin.Step(-20);  // the row's answer is kept in range too
  EXPECT_EQ(1.0, spin.GetValue());
  parent.DestroyWindow();
}

}  // namespace
