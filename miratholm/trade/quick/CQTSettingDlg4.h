// The quick-trade settings sheet: the trade-mode page (the quick bar's eight quantity presets,
// single or double click, right-button cancel, orders without confirmation, spread orders) and
// the colour page (the ladder's font size and colour items). The sheet edits the values it is
// given and nothing else; OK writes every page that was shown back into them. Turning the
// confirmation off asks first.
//
// UI thread only.
#pragma once
#include <array>

#include "miratholm/common/controls/CColorListCtrl.h"
#include "miratholm/trade/quick/QTSettings.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/xtp/CXTListCtrl.h"

class CQTSettingDlg4;

class CQTModePP_1 : public CPropertyPage {
 public:
  enum { IDD = 11054 };
  enum : UINT {
    kIdDefault = 1101,
    kIdFirstVol = 1121,  // .. 1128
    kIdSingleClick = 1161,
    kIdDoubleClick = 1162,
    kIdRBtnDel = 1181,
    kIdNoConfirm = 1182,
    kIdSpreadOrder = 1183,
    kIdSpreadPt = 1242,
    kIdSpreadNum = 1243,
    kIdFirstSeparator = 1141,  // .. 1144, hidden: where the section lines are drawn
  };
  static constexpr int kSeparators = 4;
  CQTModePP_1();
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  // Writes the controls into the values; FALSE (with the message and the focus on the edit)
  // when a quantity is not a number, 0 or above 499.
  BOOL Save();
  void Load();
  void SetDefaults();
  // For tests: the answer of the no-confirmation question in place of asking (0 asks).
  static void SetConfirmAnswer(int answer);

 protected:
  afx_msg void OnSingleClick();
  afx_msg void OnDoubleClick();
  afx_msg void OnRBtnDel();
  afx_msg void OnNoConfirm();
  afx_msg void OnSpreadOrder();
  afx_msg void OnDefault();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  QTSheetValues* Values();
  BOOL ReadVolumes(std::array<unsigned, 8>* out, BOOL tell);
  void EnableSpread(BOOL on);
  int m_clickMode = 1, m_rbtnDel = 0, m_showCom = 0, m_spreadOrder = 0;
  CComboBox m_cbSpreadPt, m_cbSpreadNum;
};

class CQTColorListCtrl : public CColorListCtrl {
 public:
  BOOL GetPalette(int row, int col, int* count, COLORREF** colours, COLORREF* defaultColour) override;
  // The row's colour item.
  std::vector<int> m_items;

 private:
  std::vector<COLORREF> m_palette;
};

class CQTColorPP : public CPropertyPage {
 public:
  enum { IDD = 11056 };
  enum : UINT { kIdDefault = 1101, kIdSeparator = 1141, kIdList = 1202, kIdFontSize = 1242 };
  CQTColorPP();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void Save();
  void Load();
  void SetDefaults();
  CQTColorListCtrl& List() { return m_list; }
  CXTHeaderCtrl& Header() { return m_header; }
  // The colours shown now of an item: background (which 0) or text (1).
  COLORREF ShownColor(int item, int which) const;
  void SetShownColor(int item, int which, COLORREF colour);

 protected:
  afx_msg void OnDefault();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  QTSheetValues* Values();
  void FillRows();
  // The item names as wide as their texts need, the two colour columns sharing the rest.
  void SizeColumns();
  CComboBox m_cbFont;
  std::array<QTColorPair, kQTColorItems> m_colors{};
  CQTColorListCtrl m_list;
  CXTHeaderCtrl m_header;
};

class CQTSettingDlg4 : public CPropertySheet {
 public:
  CQTSettingDlg4(CWnd* parent, QTSheetValues* values);
  QTSheetValues* Values() const { return m_values; }
  CQTModePP_1& ModePage() { return m_mode; }
  CQTColorPP& ColorPage() { return m_color; }

 private:
  QTSheetValues* m_values;
  CQTModePP_1 m_mode;
  CQTColorPP m_color;
};
