/*
 * Translates between stored field lists, which are arrays of decimal codes, and the entries of a
 * pair of list boxes. Each entry carries its code as item data, so reading the boxes back does not
 * depend on the displayed names. A page fills the available box first, then lets the chosen fields
 * take their entries out of it, and later reads the chosen box back in its displayed order.
 */
#include "miratholm/layout/settings/sheets/vur/VURFieldLists.h"

#include <cstdlib>

#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"

namespace vur_fields {

CString CodeText(int code) {
  CString s;
  s.Format("%d", code);
  return s;
}

bool Lists(const CStringArray& fields, int code) {
  for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
    if (std::atoi(fields[i].GetString()) == code) return true;
  }
  return false;
}

void OfferDataFields(CListBox& available, const CStringArray& chosen) {
  for (int code = 2; code <= 11; ++code) {
    if (code == 10 || Lists(chosen, code)) continue;
    available.SetItemData(available.AddString(VURFieldName(code)), FieldData(code));
  }
}

void ListChosen(CListBox& available, CCheckListBox& chosen, const CStringArray& select, const CStringArray& check,
                CString (*name)(int)) {
  chosen.ResetContent();
  for (INT_PTR i = 0; i < select.GetSize(); ++i) {
    const int code = std::atoi(select[i].GetString());
    // Code 10 gets no entry, so a list read back by ChosenCodes has lost it: 3,10,5 returns as
    // 3,5.
    if (code == 10) continue;
    const CString text = name(code);
    chosen.SetItemData(chosen.AddString(text), FieldData(code));
    // The very entry: a name that begins another field's ("Alert", "Alert time") must not take it.
    const int at = available.FindStringExact(-1, text);
    if (at != LB_ERR) available.DeleteString(static_cast<UINT>(at));
  }
  available.SetCurSel(0);
  chosen.SetCurSel(chosen.GetCount() - 1);
  for (INT_PTR i = 0; i < check.GetSize(); ++i) {
    const DWORD_PTR data = FieldData(std::atoi(check[i].GetString()));
    // A checked code without a chosen entry matches nothing and is ignored.
    for (int j = 0; j < chosen.GetCount(); ++j) {
      if (chosen.GetItemData(j) == data) {
        chosen.SetCheck(j, 1);
        break;
      }
    }
  }
}

void ChosenCodes(CCheckListBox& chosen, bool checkedOnly, int skip, CStringArray* out) {
  out->RemoveAll();
  for (int i = 0; i < chosen.GetCount(); ++i) {
    if (i == skip || (checkedOnly && !chosen.GetCheck(i))) continue;
    out->Add(CodeText(FieldCode(chosen.GetItemData(i))));
  }
}

}  // namespace vur_fields
