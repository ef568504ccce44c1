// The dialog in which the user chooses the colours of rising and falling prices: red up and green
// down, green up and red down, or two colours of the user's own picked from a colour pop-up under
// either colour box. The main frame fills the palettes, runs it and, on OK, takes the two colour
// texts ("RRGGBB") for its colour scheme. UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"

// A drop-down box that shows one colour: a 3D frame, the colour inside it and a black frame.
class CColorComboBox : public CComboBox {
 public:
  COLORREF GetColor() const { return m_crColor; }
  void SetColor(COLORREF c);
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 private:
  COLORREF m_crColor = 0;
};

class CUpDownColorDlg : public CDialog {
 public:
  enum : UINT {
    kTemplate = 11060,
    kRedUp = 1161,
    kGreenUp = 1162,
    kCustom = 1163,
    kUpCombo = 1242,
    kDownCombo = 1243,
    kMsgColorChosen = 10028,
    kMsgColorCancelled = 10029,
  };
  // A field the caller hands in: kept, not shown.
  struct FieldRecord {
    CString name;
    int field = 0;
    int values[3] = {};
  };

  explicit CUpDownColorDlg(CWnd* parent);

  void SetFields(int count, const FieldRecord* records);
  // Palette index 0..2 with count > 0 colours; FALSE (palette kept) otherwise.
  BOOL SetPalette(int index, int count, const COLORREF* colours, COLORREF selected);
  // The result colours as "%02X%02X%02X" of red, green and blue.
  void GetColorTexts(CString& up, CString& down) const;
  // Opens on the choice that gives these colours (custom with them in the boxes otherwise).
  void SetCurrentColors(COLORREF up, COLORREF down);

  int GetMode() const { return m_nMode; }
  COLORREF GetUpColor() const { return m_crUp; }
  COLORREF GetDownColor() const { return m_crDown; }
  int GetPopupCombo() const { return m_nPopupCombo; }
  const std::vector<FieldRecord>& GetFields() const { return m_fields; }
  const std::vector<COLORREF>& GetPalette(int index) const { return m_palettes[index < 0 || index > 2 ? 0 : index]; }
  CColorComboBox& GetCombo(int id) { return id == kDownCombo ? m_cbDown : m_cbUp; }

  // The radio commands and the OK rule (public for the tests).
  void ChooseMode(UINT id);
  void TakeResult();
  // A colour the pop-up reported (chosen TRUE) or its closing without one.
  void OnPopupResult(BOOL chosen, COLORREF colour);
  // Opens the pop-up under the combo box; FALSE without a palette or window.
  BOOL OpenPopup(int comboId);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int m_nMode = 0;
  int m_nPopupCombo = -1;
  COLORREF m_crUp = 255;
  COLORREF m_crDown = 65280;
  std::vector<COLORREF> m_palettes[3];
  COLORREF m_selected[3] = {};
  std::vector<FieldRecord> m_fields;
  CColorComboBox m_cbUp, m_cbDown;
};
