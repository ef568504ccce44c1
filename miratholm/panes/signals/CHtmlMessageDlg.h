// CHtmlMessageDlg: a resizable modal dialog (template 242) that shows an HTML text or an HTML
// page (the text wins over the address) in an HTML message window (child 235), with OK and Cancel
// side by side at the bottom's centre (button mode 1) or OK alone at the bottom right (mode 0,
// captioned with string 43704). The main frame's notices and the trade warnings use it; callers
// make it on the stack, set its texts and run it with goxDoModal. UI thread only.
#pragma once
#include <memory>

#include "miratholm/web/CHtmlMessageWnd.h"
#include "platform/xtp/CXTResizeDialog.h"

class CHtmlMessageDlg : public CXTResizeDialog {
 public:
  enum { IDD = 242, kIdHtml = 235 };
  static constexpr UINT kIdsOk = 43704;
  static constexpr UINT kIdsCancel = 43707;

  // The size (cx, cy) is the dialog window's when both are not 0.
  CHtmlMessageDlg(CWnd* pParent, int cx, int cy);
  ~CHtmlMessageDlg() override;
  CHtmlMessageDlg(const CHtmlMessageDlg&) = delete;
  CHtmlMessageDlg& operator=(const CHtmlMessageDlg&) = delete;

  void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }
  void SetHtml(const CString& strHtml) { m_strHtml = strHtml; }
  void SetUrl(const CString& strUrl) { m_strUrl = strUrl; }
  void SetSize(int cx, int cy) {
    m_cx = cx;
    m_cy = cy;
  }
  // 1: OK and Cancel; 0: OK only; other values leave the buttons where the template has them.
  void SetButtonMode(int nMode) { m_nButtonMode = nMode; }
  void SetOkCaptionId(UINT nId) { m_nOkCaptionId = nId; }
  void SetCancelCaptionId(UINT nId) { m_nCancelCaptionId = nId; }
  // In mode 1, both captions from their string ids.
  void SetUseCaptionIds(BOOL bUse) { m_bUseCaptionIds = bUse; }
  void SetBringToTop(BOOL bTop) { m_bBringToTop = bTop; }
  CHtmlMessageWnd* GetHtmlWnd() const { return m_pHtmlWnd.get(); }

 protected:
  BOOL OnInitDialog() override;
  virtual void LayoutControls();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strTitle, m_strHtml, m_strUrl;
  int m_cx, m_cy;
  std::unique_ptr<CHtmlMessageWnd> m_pHtmlWnd;
  int m_nButtonMode = 1;
  UINT m_nOkCaptionId = kIdsOk;
  UINT m_nCancelCaptionId = kIdsCancel;
  BOOL m_bBringToTop = FALSE;
  BOOL m_bUseCaptionIds = FALSE;
};
