// The comment edit dialog: the text (several lines), the font size, bold, italic and underline,
// the alignment and the text colour of a chart comment; every change shows at once in the comment
// on the chart (its owner tool's preview). UI thread only.
#pragma once
#include "platform/mfc/CDialog.h"
#include "platform/xtp/CXTColorPicker.h"

class CCommentTool;
class CToolPaneBase;

class CCommentEditDlg : public CDialog {
 public:
  enum : UINT { kTemplate = 25004, kText = 1001, kSize = 1002, kBold = 1003, kItalic = 1004, kUnderline = 1005,
                kLeft = 1006, kCentre = 1007, kRight = 1008, kColor = 1009 };
  explicit CCommentEditDlg(CWnd* parent);

  void SetText(const CString& text) { m_strText = text; }
  const CString& GetText() const { return m_strText; }
  void SetTextColor(COLORREF c) { m_crText = c; }
  COLORREF GetTextColor() const { return m_crText; }
  void SetFontSize(int points) { m_nFontSize = points; }
  int GetFontSize() const { return m_nFontSize; }
  void SetStyle(int bits) { m_nStyle = bits; }
  int GetStyle() const { return m_nStyle; }
  void SetAlign(int align) { m_nAlign = align; }
  int GetAlign() const { return m_nAlign; }
  // Where the preview goes: the chart, its owner tool and the comment's list position (-1: the
  // last object).
  void SetPreview(CToolPaneBase* chart, CCommentTool* owner, int position) {
    m_pChart = chart;
    m_pOwner = owner;
    m_nPosition = position;
  }
  // Sets what the controls show and tells the preview (a test stands in for the typing).
  void Change(const CString& text, int size, int style, int align, COLORREF color);
  CXTColorPicker& GetColorPicker() { return m_color; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ReadControls();
  void Preview();

  CXTColorPicker m_color;
  CString m_strText;
  COLORREF m_crText = 255;
  int m_nFontSize = 12;
  int m_nStyle = 0;
  int m_nAlign = 0;
  CToolPaneBase* m_pChart = nullptr;
  CCommentTool* m_pOwner = nullptr;
  int m_nPosition = -1;
  BOOL m_bReady = FALSE;
};
