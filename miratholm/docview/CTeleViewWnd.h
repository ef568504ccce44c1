// CTeleViewWnd: the tele page viewer of module 3 (Hong Kong). The user types a page number of up
// to four digits into the page edit; the view turns it into a page symbol ("0001.HK"), checks it
// against the quote service's page directory (group type 7), subscribes the page and shows its
// bytes on a text screen of 23 rows of 80 characters (or the rows and columns the page gives).
// A page whose kind is 0 is shown by the fixed-page view's HTML instead. A window smaller than
// the content scrolls.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/HalpProxy/HalpFixPage.h"
#include "miratholm/docview/CFixViewWnd.h"
#include "platform/mfc/CStatic.h"
#include "platform/xtp/XTControls.h"

// The page-number edit: Enter in it opens the typed page of its tele view, also where no
// message filter runs before the edit gets its keys.
class CTelePageEdit : public CXTFlatEdit {
 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

class CTeleViewWnd : public CFixViewWnd {
  DECLARE_DYNCREATE(CTeleViewWnd)
 public:
  CTeleViewWnd();
  ~CTeleViewWnd() override;

  // One group of the page directory: the service's group record, its sub-groups and, for a
  // sub-group, the symbols it lists.
  struct DirGroup {
    HalpGroupInfo info;
    std::vector<std::unique_ptr<DirGroup>> subs;
    std::vector<HalpGroupSymbol> symbols;
  };

  // ---- CTextViewWnd / CFixViewWnd ----
  BOOL CreateContent() override;
  void DestroyContent() override;
  BOOL Redraw() override;
  BOOL Reload() override;
  void Draw(CDC* pDC) override;
  BOOL LayoutPage() override;
  BOOL OnPageData(int nKind, const char* pData) override;
  BOOL SetPageText(const char* pData, int nLength, const char* pIds) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  BOOL LoadPageDirectory();
  // Normalises a typed page number ("1" -> "0001.HK"); TRUE when the directory lists the page or
  // it is 9999.
  BOOL NormalisePageId(CString& strText) const;
  BOOL IsListed(const CString& strSymbol) const;
  // Opens a page as typed; a page that cannot be opened is told in a message box (37005).
  BOOL GoToPage(const CString& strText);
  void OpenTypedPage();
  // Page bytes into the text screen from offset on, row by row.
  BOOL WriteCells(int nOffset, const char* pData, int nLength);

  BOOL IsTeleMode() const { return m_bTeleMode; }
  CTextScreenWnd* GetTextScreen() { return m_pScreen.get(); }
  CTelePageEdit& GetPageEdit() { return m_edit; }
  CStatic& GetLabel() { return m_label; }
  int GetContentWidth() const { return m_nContentWidth; }
  int GetContentHeight() const { return m_nContentHeight; }
  BOOL HasHorzBar() const { return m_bHorzBar; }
  BOOL HasVertBar() const { return m_bVertBar; }
  size_t GetDirectoryCount() const { return m_directory.size(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnTeleDataNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void PositionControls();
  void UpdateScrollBars();
  void Scroll(int nBar, UINT nSBCode, UINT nPos);

  int m_nContentWidth = 0;
  int m_nContentHeight = 0;
  int m_nLabelCharWidth = 0;
  int m_nLabelHeight = 0;
  BOOL m_bTeleMode = TRUE;
  CString m_strSuffix;
  int m_nDirType = 7;
  std::vector<std::unique_ptr<DirGroup>> m_directory;
  CStatic m_label;
  CTelePageEdit m_edit;
  BOOL m_bHorzBar = FALSE;
  BOOL m_bVertBar = FALSE;
  std::unique_ptr<CTextScreenWnd> m_pScreen;
};
