// The style dialogs of a drawing that the selection tool picked: the line dialog (pen style and
// width) and the colour dialog (line colour and, for rectangles and circles, the fill). The
// caller fills them from the drawing's style and reads the style back after OK. UI thread only.
#pragma once
#include <functional>

#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/xtp/CXTColorPicker.h"

// Runs a style dialog modally (a test stands in for the user here); IDOK or IDCANCEL.
extern std::function<INT_PTR(CDialog&)> runToolStyleDialog;

// The program's colour-picker button: its drop-down is the shared colour pop-up with the colours
// of the frame's colour scheme, the picker's colour framed and its default on a row of its own.
class CGoxColorPicker : public CXTColorPicker {
  DECLARE_DYNCREATE(CGoxColorPicker)

 protected:
  afx_msg LRESULT OnShowPopup(WPARAM, LPARAM);
  afx_msg LRESULT OnColorChosen(WPARAM colour, LPARAM);
  afx_msg LRESULT OnColorCancelled(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The pen-style list: entries "0" to "4", each drawn as a line of its pen style.
class CGoxLineStyleComboBox : public CComboBox {
  DECLARE_DYNAMIC(CGoxLineStyleComboBox)
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
};

class CToolLineDlg : public CDialog {
 public:
  enum : UINT { kTemplate = 11065, kWidth = 1242, kStyle = 1243 };
  explicit CToolLineDlg(CWnd* parent);
  void SetStyle(const CToolObject& style);
  void GetStyle(CToolObject& style) const;
  int GetLineStyle() const { return m_nStyle; }
  int GetLineWidth() const { return m_nWidth; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CGoxLineStyleComboBox m_style;
  CGoxLineWidthComboBox m_width;
  int m_nStyle = 0;
  int m_nWidth = 1;
};

class CToolColorDlg : public CDialog {
 public:
  enum : UINT { kTemplate = 11066, kLine = 1101, kFill = 1102, kFillLabel = 1142 };
  explicit CToolColorDlg(CWnd* parent);
  void SetColors(const CToolObject& style);
  void SetDefaults(COLORREF line, COLORREF fill);
  void SetFillEditable(BOOL b) { m_bFill = b; }
  void GetColors(CToolObject& style) const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CGoxColorPicker m_line, m_fill;
  COLORREF m_crLine = 255;
  COLORREF m_crFill = 65280;
  COLORREF m_crLineDefault = 255;
  COLORREF m_crFillDefault = 65280;
  BOOL m_bFill = TRUE;
};
