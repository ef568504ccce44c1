/*
 * Fills the box from the font size table and maps between items and sizes through the item data,
 * so the shown text is never parsed back.
 */
#include "miratholm/common/style/CFontSizeComboBox.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/win32/resstrings.h"

void CFontSizeComboBox::FillSizes() {
  ResetContent();
  std::string_view format;
  const bool haveFormat = FindResourceString(44194, &format);
  for (int size : kFontSizes) {
    char text[64];
    if (haveFormat) {
      // The format takes exactly one integer; anything else in it is shown as it stands.
      const std::string f(format);
      // With "%d pt" and 18 the parts are "", 18 and " pt", giving "18 pt". Without a "%d" the
      // whole text comes first and the size follows it. Text beyond 63 characters is cut.
      const size_t at = f.find("%d");
      std::snprintf(text, sizeof(text), "%s%d%s", f.substr(0, at).c_str(), size,
                    at == std::string::npos ? "" : f.substr(at + 2).c_str());
    } else {
      std::snprintf(text, sizeof(text), "%d", size);
    }
    const int item = AddString(text);
    if (item >= 0) SetItemData(item, static_cast<DWORD_PTR>(size));
  }
}

void CFontSizeComboBox::SelectSize(int size) {
  const int count = GetCount();
  for (int i = 0; i < count; ++i)
    if (static_cast<int>(GetItemData(i)) == size) {
      SetCurSel(i);
      return;
    }
  // In an empty box this selects nothing, and GetSelSize goes on answering the default size.
  SetCurSel(0);
}

int CFontSizeComboBox::GetSelSize() const {
  const int sel = GetCurSel();
  // Both no selection and item data of -1, the combo box's error value, lead to the default size.
  const int size = sel >= 0 ? static_cast<int>(GetItemData(sel)) : -1;
  return size >= 0 ? size : GetPaintHost()->GetDefaultFontSize();
}
