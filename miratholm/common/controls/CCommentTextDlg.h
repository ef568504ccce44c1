// CCommentTextDlg: the modal dialog in which a chart's comment tool edits a text comment: its
// text, font size, bold, italic and underline, alignment and colour. Every change goes at once
// to the chart through the comment tool (ICommentTool, implemented by the drawing tools); the
// edit box shows the text in the chosen font and colour. A new comment starts with a
// placeholder text that the first focus on the edit box clears. UI thread only.
#pragma once

#include "miratholm/common/controls/CColorSwatchButton.h"
#include "miratholm/common/controls/CImageButtonBar.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CGdiObject.h"

// What the dialog previews through: the chart's comment tool.
class ICommentTool {
 public:
  virtual ~ICommentTool() = default;
  // Stores the values as the tool's current comment style and copies it into the chart's comment
  // at nIndex (-1: the last one).
  virtual void ApplyCommentStyle(CWnd* pChart, const CString& strText, int nFontSize, int nAlignment, COLORREF crColor,
                                 int nStyleFlags, int nIndex) = 0;
};

constexpr UINT IDD_COMMENT_TEXT = 25004;
constexpr UINT IDC_COMMENT_TEXT_EDIT = 25016;
constexpr UINT IDC_COMMENT_FONT_SIZE = 1242;
constexpr UINT IDC_COMMENT_COLOR = 5824;
constexpr UINT ID_COMMENT_APPLY = 25013;
constexpr UINT IDR_COMMENT_STYLE_BAR = 25005;  // buttons 25006 bold, 25007 italic, 25008 underline
constexpr UINT IDR_COMMENT_ALIGN_BAR = 25009;  // buttons 25010-25012: alignments 0, 1, 2
constexpr UINT ID_COMMENT_BOLD = 25006, ID_COMMENT_ITALIC = 25007, ID_COMMENT_UNDERLINE = 25008;
constexpr UINT ID_COMMENT_ALIGN_FIRST = 25010, ID_COMMENT_ALIGN_LAST = 25012;
// Posted to the dialog to refresh the preview (wParam: whether the comment tool hears of it).
constexpr UINT WM_COMMENT_PREVIEW = 1668;

// Style flags.
constexpr int kCommentBold = 1, kCommentItalic = 2, kCommentUnderline = 4;

class CCommentTextDlg : public CDialog {
 public:
  explicit CCommentTextDlg(CWnd* pParent);
  ~CCommentTextDlg() override;

  void SetChart(CWnd* pChart) { m_pChart = pChart; }
  void SetCommentTool(ICommentTool* pTool) { m_pTool = pTool; }
  // The colour of the button and of the edit text.
  void SetColor(COLORREF crColor);
  void SetFontSize(int nSize);
  // An existing comment's text (the placeholder goes).
  void SetText(const CString& strText);
  void SetStyleFlags(int nFlags) { m_nStyleFlags = nFlags; }
  void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
  void SetCommentIndex(int nIndex) { m_nCommentIndex = nIndex; }

  CString GetText() const { return m_strText; }
  int GetFontSize() const;
  COLORREF GetColor() const { return m_colorButton.GetColor(); }
  int GetStyleFlags() const { return m_nStyleFlags; }
  int GetAlignment() const { return m_nAlignment; }
  int GetCommentIndex() const { return m_nCommentIndex; }
  BOOL IsPlaceholderShown() const { return m_bPlaceholder; }
  COLORREF GetTextColor() const { return m_crText; }
  CFont* GetEditFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }
  CImageButtonBar& GetStyleBar() { return m_styleBar; }
  CImageButtonBar& GetAlignBar() { return m_alignBar; }
  CColorSwatchButton& GetColorButton() { return m_colorButton; }

  // Rebuilds the edit box font, shows it, reads the controls and, with bNotify, shows the
  // comment on the chart.
  void UpdatePreview(BOOL bNotify);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnStyle(UINT nID);
  afx_msg void OnUpdateStyle(CCmdUI* pCmdUI);
  afx_msg void OnAlign(UINT nID);
  afx_msg void OnUpdateAlign(CCmdUI* pCmdUI);
  afx_msg void OnApply();
  afx_msg void OnEditSetFocus();
  afx_msg void OnEditChange();
  afx_msg void OnEditScroll();
  afx_msg void OnFontSizeSelEndOk();
  afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPreview(WPARAM wParam, LPARAM lParam);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void BuildFont();

  CString m_strText;
  CString m_strFontSize = "12";
  CImageButtonBar m_styleBar;
  CImageButtonBar m_alignBar;
  int m_nStyleFlags = 0;
  int m_nAlignment = 0;
  CColorSwatchButton m_colorButton;
  CWnd* m_pChart = nullptr;
  ICommentTool* m_pTool = nullptr;
  BOOL m_bPlaceholder = TRUE;
  int m_nCommentIndex = -1;
  COLORREF m_crText = RGB(255, 0, 0);
  int m_nFontSize = 12;
  CFont m_font;
  BOOL m_bHookInstalled = FALSE;
  BOOL m_bInitialized = FALSE;
};
