/*
 * Translates between three views of a sub-chart slot: the kind number the chart settings hold, the
 * family and catalogue position the two combos show, and the record a page keeps per frequency.
 * ReadSlot takes a slot from the settings into a record, StoreSlot takes the controls into it, and
 * WriteRecord turns it back into settings. Family index, catalogue index and slot number are plain
 * array positions throughout, so the order of the tables, the combo entries and the control ids
 * must stay in step.
 */
#include "miratholm/layout/settings/sheets/kchart/SubChartRules.h"

#include <cstdlib>
#include <string>

#include "miratholm/chartmodel/TAOutput.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace subchart_rules {

namespace {

// Parallel to kFamilyText: position f in both tables is the family index that the records and the
// family combo use.
constexpr int kFamilyBases[5] = {1000, 2000, 0, 100, 200};
constexpr UINT kFamilyText[5] = {44100, 44121, 44128, 44190, 44191};
constexpr UINT kItemTitle1 = 41450, kItemTitle2 = 41451;

}  // namespace

void AddControls(DialogTemplate& t, DWORD list) {
  t.LText(-1, ACP("週期:"), 7, 8, 24, 8)
      .ComboBox(kFreq, 32, 6, 80, 160, list)
      .PushButton(kCopy, ACP("套用至所有週期"), 120, 5, 80, 14);
  for (int s = 0; s < 5; ++s) {
    // Slots are 31 units apart: slot 0 starts at 26 and slot 4 at 150, whose second line ends at
    // 179, just above the sixth check box at 182.
    const int y = 26 + s * 31;
    t.CheckBox(kFirstSlot + s, (CString(ACP("副圖")) + std::to_string(s + 1).c_str()).GetString(), 7, y + 1, 40, 10)
        .ComboBox(kFirstFamily + s, 50, y, 70, 120, list)
        .ComboBox(kFirstIndicator + s, 124, y, 90, 160, list)
        .RadioButton(kFirstChoice + 2 * s, ACP("選項一"), 220, y + 1, 36, 10, WS_GROUP)
        .RadioButton(kFirstChoice + 2 * s + 1, ACP("選項二"), 258, y + 1, 36, 10);
    for (int k = 0; k < 3; ++k) {
      // Box k of slot s has offset r = 3s + k in the ids and in the record's params; box 1 of slot
      // 2 is 7. These boxes lie on the same line as the text field added below, so the page has to
      // hide one set when it shows the other.
      const int r = 3 * s + k, x = 50 + k * 82;
      t.LText(kFirstLabel + r, "", x, y + 17, 30, 8)
          .EditText(kFirstSpin + r, x + 30, y + 15, 34, 13)
          .LText(kFirstRowExtra + r, "", x + 66, y + 17, 12, 8);
    }
    t.LText(kFirstTextLabel + s, ACP("參數:"), 50, y + 17, 28, 8)
        .EditText(kFirstText + s, 80, y + 15, 150, 12, ES_AUTOHSCROLL)
        .PushButton(kFirstSearch + s, "", 233, y + 14, 16, 14);
  }
  t.CheckBox(kFirstSlot + 5, (CString(ACP("副圖")) + "6").GetString(), 7, 182, 40, 10);
}

int FamilyBase(int family) { return family >= 0 && family < 5 ? kFamilyBases[family] : 1000; }

int KindOf(int family, int index) {
  if (family < 0 || family >= 5) return 1001;
  // The catalogue entry is looked up by the family's base number, whereas GetTAFamilyItemCount
  // takes the family index.
  return GetTAIndicatorItem(kFamilyBases[family], index).kind;
}

void FamilyOfKind(int kind, int* family, int* index) {
  *family = 0;
  *index = 0;
  // The kinds of the first two families are treated as consecutive, so the position is a
  // subtraction: 1005 gives family 0, index 4, and 2003 gives family 1, index 2.
  if (kind >= 1001 && kind <= 1031) {
    *index = kind - 1001;
    return;
  }
  if (kind >= 2001 && kind <= 2018) {
    *family = 1;
    *index = kind - 2001;
    return;
  }
  // For the other three families the position is not derived from the number but found by
  // searching their catalogue entries. A kind within these ranges that no entry carries keeps the
  // 0, 0 set at the start.
  if ((kind >= 1 && kind <= 53) || (kind >= 101 && kind <= 107) || (kind >= 201 && kind <= 218)) {
    for (int f = 2; f < 5; ++f) {
      const int count = GetTAFamilyItemCount(f);
      for (int i = 0; i < count; ++i) {
        if (GetTAIndicatorItem(kFamilyBases[f], i).kind == kind) {
          *family = f;
          *index = i;
          return;
        }
      }
    }
  }
}

void FillFamilies(CComboBox& box, int sel) {
  box.ResetContent();
  for (UINT id : kFamilyText) box.AddString(kchart_pages::Str(id));
  // Selecting by code sends no change notification, so the caller has to fill the indicator box
  // for the new family itself.
  box.SetCurSel(sel);
}

void FillIndicators(CComboBox& box, int family) {
  box.ResetContent();
  if (family < 0 || family >= 5) return;
  const int count = GetTAFamilyItemCount(family);
  // Entries go in by catalogue order and StoreSlot takes the selected position as the catalogue
  // index, so this box must not sort.
  for (int i = 0; i < count; ++i) box.AddString(GetTAIndicatorItem(kFamilyBases[family], i).name);
}

void ShowIds(CWnd* page, std::initializer_list<int> ids, bool show) {
  for (int id : ids) {
    if (CWnd* w = page->GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void CheckChoice(std::array<CButton, 10>& radios, int slot, int choice) {
  // Any value but 2 checks the first radio, so a record still holding the initial 0 shows the
  // first choice.
  kchart_pages::Check(radios[static_cast<size_t>(2 * slot)], choice != 2);
  kchart_pages::Check(radios[static_cast<size_t>(2 * slot + 1)], choice == 2);
}

void ShowChoice(std::array<CButton, 10>& radios, int slot, bool show) {
  if (slot < 0 || slot >= 5) return;
  for (int j : {2 * slot, 2 * slot + 1}) {
    CButton& r = radios[static_cast<size_t>(j)];
    if (r.GetSafeHwnd()) r.ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

int CheckedChoice(std::array<CButton, 10>& radios, size_t s) {
  // Radios without a window also give 0, which WriteRecord takes as no choice to write.
  return kchart_pages::Checked(radios[2 * s]) ? 1 : kchart_pages::Checked(radios[2 * s + 1]) ? 2 : 0;
}

void InfoItemLabel(int table, const CString& stored, CString* key, CString* shown) {
  *key = stored;
  // An empty stored key is replaced before the label is looked up. The second replacement below
  // covers a key that is set but has no label, so key and label end up describing the same item.
  if (key->IsEmpty()) GetInfoItemText(key, table);
  GetInfoItemLabel(shown, *key, table);
  if (shown->IsEmpty()) {
    GetInfoItemText(key, table);
    GetInfoItemLabel(shown, *key, table);
  }
}

// The edit, *key and *labelType change only after a successful pick; a cancelled one leaves the
// slot as it was. The edit shows a label while the key goes to the caller, so the key can't be
// read back from the edit.
void PickSlotText(CWnd* page, CWnd* edit, int kind, const CString& current, CString* key, int* labelType) {
  CString name, picked, label;
  switch (kind) {
    case kSymbolKind: {
      CString symbol, shown;
      // The symbol search starts from an empty text; current is used by the other kinds only.
      if (ResolveSymbolAndText(page, CString(), &symbol, &shown)) {
        edit->SetWindowText(shown);
        *key = symbol;
      }
      return;
    }
    case 38:
      if (SearchFinIndi(page->m_hWnd, current, name, picked) && !picked.IsEmpty()) {
        GetInfoItemLabel(&label, picked, 8);
        edit->SetWindowText(label);
        *key = picked;
      }
      return;
    case 39:
    case 46: {
      // Kinds 39 and 46 share one picker and differ in the information table, 10 or 24, and in the
      // two titles, which stay empty for 39. The label must come from the same table as the pick.
      const int type = kind == 39 ? 10 : 24;
      const CString t1 = kind == 39 ? CString() : kchart_pages::Str(kItemTitle1);
      const CString t2 = kind == 39 ? CString() : kchart_pages::Str(kItemTitle2);
      if (SearchCommIndi(page->m_hWnd, current, name, picked, t1, t2, type) && !picked.IsEmpty()) {
        GetInfoItemLabel(&label, picked, type);
        edit->SetWindowText(label);
        *key = picked;
      }
      return;
    }
    case 40: {
      CString number;
      // Only this picker returns a number as well; it comes as text and is stored as the slot's
      // label type.
      if (SearchOptionIndi(page->m_hWnd, current, name, picked, number) && !picked.IsEmpty()) {
        GetInfoItemLabel(&label, picked, 11);
        edit->SetWindowText(label);
        *key = picked;
        *labelType = std::atoi(number.GetString());
      }
      return;
    }
    default: return;
  }
}

void ExchangeParams(CDataExchange* pDX, std::array<CGoxSpinBox, 15>& spins, std::array<int, 15>& params,
                    const std::array<bool, 5>& shown, const std::array<int, 5>& kinds) {
  // All fifteen boxes are exchanged, hidden slots included; the range checks further down apply to
  // shown slots only, so a value in a hidden slot can't block saving.
  for (size_t r = 0; r < 15; ++r) DDX_SpinBox(pDX, kFirstSpin + static_cast<int>(r), spins[r], 1, 90, 0, params[r]);
  if (!pDX->m_bSaveAndValidate) return;
  for (size_t s = 0; s < 5; ++s) {
    if (!shown[s]) continue;
    if (kinds[s] == 1004 || kinds[s] == 1009) {
      // The second value may not be below the first.
      int first = 0, lo = 0, hi = 0, dp = 0;
      // Only the lower bound moves: with a first value of 12 and an upper bound of 90, the second
      // box accepts 12 to 90. The bound is set before the checks below run, and stays as it was if
      // the first box has no readable value.
      spins[3 * s + 1].GetRange(lo, hi, dp);
      if (spins[3 * s].GetValue(first)) spins[3 * s + 1].SetRange(first, hi);
    }
    for (size_t k = 0; k < 3; ++k) {
      const size_t r = 3 * s + k;
      DDV_MinMaxSpinBox(pDX, kFirstSpin + static_cast<int>(r), spins[r], 1, 90, 0, params[r]);
    }
  }
}

void StoreSlot(CKChartSubChartRecord& rec, size_t s, CComboBox& family, CComboBox& indicator, int labelType,
               std::array<CGoxSpinBox, 15>& spins) {
  rec.family[s] = family.GetCurSel();
  rec.index[s] = indicator.GetCurSel();
  rec.labelType[s] = labelType;
  for (size_t k = 0; k < 3; ++k) {
    int v = 0;
    // A box that yields no value leaves the record's former parameter in place.
    if (spins[3 * s + k].GetValue(v)) rec.params[3 * s + k] = v;
  }
}

void ReadSlot(CKChartModeData* d, int freq, size_t s, CKChartSubChartRecord& rec) {
  CSubChartSetting* sub = d->GetSubChartSetting(freq, static_cast<int>(s));
  rec.shown[s] = sub->IsShown() ? 1 : 0;
  // The sixth slot has only a shown flag; the record's other arrays have no element 5, so going on
  // would index past them.
  if (s == 5) return;
  // Setting 1 holds the kind itself and setting 0 the family base, as WriteRecord stores them. The
  // parameters and the text are not read here.
  const int kind = sub->GetKind(1);
  int family = 0, index = 0;
  FamilyOfKind(kind, &family, &index);
  rec.family[s] = family;
  rec.index[s] = index;
  rec.labelType[s] = sub->GetLabelShowType();
  // Kind 1030 keeps its choice in parameter 1; other kinds get 1, the first radio.
  rec.choice[s] = kind == 1030 ? sub->GetParam(1) : 1;
}

void WriteRecord(CKChartModeData* d, int freq, CKChartSubChartRecord& rec, const std::array<CString, 5>& slotText,
                 bool selected, std::array<CButton, 10>& radios) {
  for (size_t s = 0; s < 6; ++s) {
    CSubChartSetting* sub = d->GetSubChartSetting(freq, static_cast<int>(s));
    sub->SetShown(rec.shown[s]);
    // The sixth slot's indicator is not the page's; a hidden slot keeps its indicator.
    if (s == 5 || !rec.shown[s]) continue;
    const int kind = KindOf(rec.family[s], rec.index[s]);
    sub->SetKind(0, FamilyBase(rec.family[s]));
    sub->SetKind(1, kind);
    for (size_t k = 0; k < 3; ++k) sub->SetParam(static_cast<int>(k), rec.params[3 * s + k]);
    switch (kind) {
      case kSymbolKind:
        // slotText belongs to the frequency on display, hence the test of selected. The record is
        // updated too, so that it matches the settings.
        if (slotText[s] != rec.text[s] && selected) rec.text[s] = slotText[s];
        sub->SetParamText(rec.text[s]);
        break;
      case 38:
      case 39:
      case 46: sub->SetParamText(rec.text[s]); break;
      case 40:
        sub->SetParamText(rec.text[s]);
        sub->SetLabelShowType(rec.labelType[s]);
        break;
      // Kinds without a text parameter clear it, so that the text of a previous indicator does not
      // linger.
      default: sub->SetParamText(CString()); break;
    }
    // This must follow the parameter loop, since the choice replaces parameter 1: in slot 2,
    // params[7] is written first and then overwritten by 1 or 2. With neither radio checked, the
    // value from the loop stays.
    if (kind == 1030) {
      if (const int choice = CheckedChoice(radios, s)) {
        rec.choice[s] = choice;
        sub->SetParam(1, choice);
      }
    }
  }
}

bool LacksSubChart(CKChartModeData* d, std::array<CButton, 6>& slots) {
  if (d->GetMainSetting(d->GetFreq())->GetType() != 5) return false;
  // The loop stops before the sixth slot, so that box alone does not satisfy a chart of type 5.
  for (size_t s = 0; s < 5; ++s) {
    if (kchart_pages::Checked(slots[s])) return false;
  }
  return true;
}

}  // namespace subchart_rules
