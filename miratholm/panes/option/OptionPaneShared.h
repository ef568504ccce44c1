// What the option pane's source files share: the colour slots of its scheme, the cell and text
// helpers of its painting, and the spread view's columns.
//
// UI thread only.
#pragma once
#include <climits>
#include <limits>

#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/option/OptionProducts.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CTime.h"
#include "platform/win32/codepage.h"

namespace option_pane {

constexpr int kColBack = 20;
constexpr int kColTitle = 22;
constexpr int kColFlat = 27;
constexpr int kColUp = 28;
constexpr int kColDown = 29;
constexpr UINT kMsgRefresh = 0x605;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The spot of the simulated market's only option chain, the TAIEX options: the underlying a
// new pane starts from while the option table names none.
constexpr char kDefaultUnderlying[] = "TSE.TW";
constexpr long kNoState = static_cast<long>(static_cast<int>(0x80000000u));

inline COLORREF Mix(COLORREF a, COLORREF b, int pctB) {
  auto ch = [&](int s) {
    return static_cast<BYTE>((((a >> s) & 0xFF) * (100 - pctB) + ((b >> s) & 0xFF) * pctB) / 100);
  };
  return RGB(ch(0), ch(8), ch(16));
}

inline CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

inline bool IsNoValue(long v) { return v == static_cast<long>(static_cast<int>(0x80000000u)) || v == LONG_MIN; }

inline void DrawCell(CDC* dc, const CString& text, RECT rc, UINT align) {
  rc.left += 2;
  rc.right -= 3;
  if (rc.right > rc.left) dc->DrawText(text, &rc, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

inline CString StrikeText(double strike) { return CString(OptionStrikeText(strike).c_str()); }

inline CString ResText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The spread view's columns: title string id and width in units of one "國".
struct SpreadColumnDef {
  UINT title;
  int units;
};
constexpr SpreadColumnDef kSpreadColumnDefs[kSpreadColumns] = {
    {43411, 6}, {43412, 6}, {43413, 7}, {43414, 7}, {43415, 5}, {43416, 5},
    {43418, 5}, {43419, 5}, {43420, 5}, {43420, 5}, {43422, 5}, {43419, 5},
};
constexpr int kColHeaderBack = 50;
constexpr int kColSideHeader = 211;  // the call and put cells of the caption strip
constexpr int kColMiddleCell = 212;     // the middle column's cells and the row buttons, even rows
constexpr int kColMiddleCellOdd = 213;  // the same, odd rows
constexpr int kColHeaderText = 56;
constexpr int kColEvenRow = 58;
constexpr int kColHighlight = 60;
constexpr int kColText = 21;
constexpr int kColLimitUp = 31;
constexpr int kColLimitDown = 33;
constexpr int kSpreadUnit = 12;  // layout unit of the spread controls

inline long long NowSeconds() { return static_cast<long long>(CTime::GetCurrentTime().GetTime()); }

}  // namespace option_pane
