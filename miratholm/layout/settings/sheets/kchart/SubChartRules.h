// The rules of the sub-chart page that both the settings sheet's page and the settings wizard's
// page follow: the indicator catalogue's families, the controls' layout, the text parameter's
// display and pickers, the parameters' checks and how a frequency's record is read from and
// written into the chart's settings. UI thread only.
#pragma once
#include <array>
#include <initializer_list>

#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CString.h"

class CDataExchange;
class CKChartModeData;
class CWnd;
class DialogTemplate;

// What a sub-chart page edits of one frequency; slot s uses params 3s to 3s+2.
struct CKChartSubChartRecord {
  std::array<int, 6> shown{};
  std::array<int, 5> family{};
  std::array<int, 5> index{};
  std::array<int, 5> labelType{};
  std::array<int, 15> params{};
  std::array<int, 5> choice{};
  std::array<CString, 5> text;
};

namespace subchart_rules {

enum : int {
  kCopy = 1101, kFirstSearch = 1116, kFirstSpin = 1121, kFirstText = 1136, kFirstLabel = 1141, kFirstTextLabel = 1156,
  kFirstChoice = 1161, kFirstSlot = 1181, kFirstIndicator = 1242, kFirstFamily = 1247, kFreq = 1252,
  kFirstRowExtra = 1222,
};
// The kind whose text parameter is a symbol the user types.
constexpr int kSymbolKind = 37;

// The frequency row, the five indicator slots and the sixth slot's check box.
void AddControls(DialogTemplate& t, DWORD list);

// Family index 0-4 of the catalogue families 1000, 2000, 0, 100, 200 (1000 outside 0-4).
int FamilyBase(int family);
// The indicator kind of catalogue entry index of a family (1001 for a family outside 0-4).
int KindOf(int family, int index);
// The family and catalogue position of a kind (family 0, index 0 when it has none).
void FamilyOfKind(int kind, int* family, int* index);
// The five family names, the selection sel; the catalogue entries of family in the other box.
void FillFamilies(CComboBox& box, int sel);
void FillIndicators(CComboBox& box, int family);

// Shows or hides the windows of ids.
void ShowIds(CWnd* page, std::initializer_list<int> ids, bool show);
void CheckChoice(std::array<CButton, 10>& radios, int slot, int choice);
void ShowChoice(std::array<CButton, 10>& radios, int slot, bool show);
// The choice the radios of slot s pick: 1, 2, or 0 when neither is checked.
int CheckedChoice(std::array<CButton, 10>& radios, size_t s);

// The label of an item of information table into *shown and its key into *key: the stored key,
// else the table's first item, and the first item when the stored key has no label.
void InfoItemLabel(int table, const CString& stored, CString* key, CString* shown);
// The picker of slot s for kind: on a pick, the edit shows the label, *key is the item (the
// symbol for the symbol kind) and an option's number goes to *labelType.
void PickSlotText(CWnd* page, CWnd* edit, int kind, const CString& current, CString* key, int* labelType);

// Exchanges the fifteen parameter boxes with the record; on saving, each shown slot's boxes
// (shown[s]) are checked, the second of kinds 1004 and 1009 not below the first.
void ExchangeParams(CDataExchange* pDX, std::array<CGoxSpinBox, 15>& spins, std::array<int, 15>& params,
                    const std::array<bool, 5>& shown, const std::array<int, 5>& kinds);
// The combos, the option number and the boxes of slot s into the record.
void StoreSlot(CKChartSubChartRecord& rec, size_t s, CComboBox& family, CComboBox& indicator, int labelType,
               std::array<CGoxSpinBox, 15>& spins);
// The shown flags, indicators, option numbers, choices and texts of freq's record from the
// settings; the parameters are the boxes' business.
void ReadSlot(CKChartModeData* d, int freq, size_t s, CKChartSubChartRecord& rec);
// The record of freq into the settings: every shown flag; for a shown slot 0-4 its indicator,
// parameters and text (the slot text when freq is the selected one and the text differs), and
// the choice of kind 1030 the radios pick.
void WriteRecord(CKChartModeData* d, int freq, CKChartSubChartRecord& rec, const std::array<CString, 5>& slotText,
                 bool selected, std::array<CButton, 10>& radios);
// TRUE when the chart lacks a price area (type 5) and no slot 0-4 is checked.
bool LacksSubChart(CKChartModeData* d, std::array<CButton, 6>& slots);

}  // namespace subchart_rules
