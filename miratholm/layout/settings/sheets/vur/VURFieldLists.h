// The field lists of the time-and-sales pane's field pages (the settings sheet's and the settings
// wizard's): the item data of a field code, the data fields on offer, the chosen list with its
// check marks built from a field pair and read back into one. UI thread only.
#pragma once
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

namespace vur_fields {

// Item data of a code: the code itself, 11 + k for the alert-only code -k; and back.
inline DWORD_PTR FieldData(int code) { return static_cast<DWORD_PTR>(code < 0 ? 11 - code : code); }
inline int FieldCode(DWORD_PTR data) { return data > 11 ? 11 - static_cast<int>(data) : static_cast<int>(data); }
CString CodeText(int code);
// Whether the field list holds code.
bool Lists(const CStringArray& fields, int code);
// The data fields 2-11 but 10 that chosen does not hold, into available.
void OfferDataFields(CListBox& available, const CStringArray& chosen);
// The fields of select but 10 into chosen, named by name, each taken out of available; the first
// available and the last chosen entry selected; the fields of check checked.
void ListChosen(CListBox& available, CCheckListBox& chosen, const CStringArray& select, const CStringArray& check,
                CString (*name)(int));
// The codes of the chosen entries in order (only the checked ones with checkedOnly; never the
// entry skip) into *out, which they replace.
void ChosenCodes(CCheckListBox& chosen, bool checkedOnly, int skip, CStringArray* out);

}  // namespace vur_fields
