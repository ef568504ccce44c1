/*
 * Maps frequency codes to their texts and to menu commands and back. One table, kCommandOrder,
 * serves both command directions, so they cannot drift apart.
 */
#include "clientlibs/goxUtil/CFrequencyUtility.h"

#include <string_view>

#include "platform/win32/resstrings.h"

namespace {

// Display order; command 8602 + i is kCommandOrder[i].
constexpr FrequencyType kCommandOrder[15] = {1, 2, 18, 3, 4, 5, 17, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr UINT kFirstCommand = 8602;

// Gives an empty string when the table has no such id.
CString TableText(UINT id) {
  std::string_view text;
  return FindResourceString(id, &text) ? CString(text.data(), (int)text.size()) : CString();
}

}  // namespace

int CFrequencyUtility::size(BOOL bAll) { return bAll ? 18 : 15; }

CString CFrequencyUtility::GetDlgString(FrequencyType f) { return IsValid(f) ? TableText(960 + f) : CString(); }

CString CFrequencyUtility::GetKChartString(FrequencyType f) { return IsValid(f) ? TableText(980 + f) : CString(); }

FrequencyType CFrequencyUtility::SwitchFrequencyType(UINT nCommandID) {
  if (nCommandID < kFirstCommand || nCommandID >= kFirstCommand + 15) return 0;
  // Command 8604 has index 2 and gives 18, the 3 minute chart.
  return kCommandOrder[nCommandID - kFirstCommand];
}

// Searches the same table backwards: 18 is found at index 2 and gives 8604.
UINT CFrequencyUtility::SwitchKChartPopupID(FrequencyType f) {
  for (UINT i = 0; i < 15; i++)
    if (kCommandOrder[i] == f) return kFirstCommand + i;
  return 0;
}
