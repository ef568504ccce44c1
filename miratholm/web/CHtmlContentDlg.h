// CHtmlContentDlg: a resizable, always-on-top dialog (template 234) that shows an HTML text or
// a web page fetched with request headers and a POST body, in an HTML message window (child
// 235), with a lone Cancel button at the bottom right. It opens at the screen's top-left corner.
// The session window and the brokerage pages' menu commands fill it with SetContent or the single
// setters. UI thread only.
#pragma once
#include <memory>

#include "platform/xtp/CXTResizeDialog.h"

class CHtmlMessageWnd;

class CHtmlContentDlg : public CXTResizeDialog {
 public:
  enum : UINT { IDD = 234, kIdMessage = 235 };

  // What ShowContent loads for the texts it holds: the HTML text when it is not empty, else the
  // address when that is not empty, else nothing.
  enum class Content { kNothing, kHtml, kUrl };
  static Content ContentFor(const CString& html, const CString& url);

  // The size (cx, cy) is the dialog window's when both are not 0; otherwise the template's.
  CHtmlContentDlg(CWnd* pParent, int cx, int cy);
  ~CHtmlContentDlg() override;
  CHtmlContentDlg(const CHtmlContentDlg&) = delete;
  CHtmlContentDlg& operator=(const CHtmlContentDlg&) = delete;

  // Keeps the five texts, lays the dialog out, takes a non-empty title as the caption and shows
  // the content.
  void SetContent(const CString& title, const CString& html, const CString& url, const CString& headers,
                  const CString& postData);
  void SetSize(int cx, int cy) {
    m_cx = cx;
    m_cy = cy;
  }
  void SetHtmlText(const CString& text) { m_strHtml = text; }
  void SetUrl(const CString& text) { m_strUrl = text; }
  // Loads the HTML text or opens the address (with the headers, and the POST body unless it is
  // empty); nothing before the message window exists.
  void ShowContent();

  CHtmlMessageWnd* GetMessageWnd() const { return m_pMessage.get(); }
  const CString& GetHeaders() const { return m_strHeaders; }
  const CString& GetPostData() const { return m_strPost; }

 protected:
  BOOL OnInitDialog() override;
  void Layout();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strTitle, m_strHtml, m_strUrl, m_strHeaders, m_strPost;
  int m_cx, m_cy;
  std::unique_ptr<CHtmlMessageWnd> m_pMessage;
};
