// CNewsArticleHtml: the floating window that shows one news article as an HTML page. Given a
// stock-news headline it fetches the article's text through the quote library, wraps it into a
// page with a style block in the window's colours and font, and offers its buttons: save the
// article as an .htm file, mail it (the desktop's mail program, the article attached), and close
// the window. It floats in a CGoxDockFrame owned by the main
// frame, which creates it once (title 44301, bar 59429, font size 15) and keeps it hidden until
// the first article; every article shown replaces the one held.
//
// The quote library's text may name "[Mirat.HTMLSERVER]": it becomes the program's HTML server
// address. Text carrying "<DIV id=z-sjn>" is already styled and gets no style block.
//
// UI thread only.
#pragma once
#include <memory>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/system/DesktopMail.h"
#include "miratholm/docview/CGoxDockFrame.h"

class CNewsArticleHtml : public CFloatingDialogBar {
 public:
  enum { kHtml = 9580, kSave = 9590, kPrint = 9591, kMail = 9592, kClose = 9593 };
  static constexpr UINT kTitleId = 44301;
  static constexpr UINT kBarId = 59429;

  CNewsArticleHtml();
  ~CNewsArticleHtml() override;

  BOOL Create(CFrameWnd* pOwner, UINT nTitleId = kTitleId, UINT nBarId = kBarId, int nFontSize = 15);
  // Shows the article of a headline (nothing for NULL), the extra HTML line (may be NULL) above it.
  void ShowNews(const NewsHeader* pHeader, const CString* pExtra);
  // Shows the article of a stock-news headline (nothing for NULL).
  void ShowStockNews(const StockNewsHeadline* pHeadline);
  // Shows an article already at hand: the title becomes the frame's caption.
  void ShowArticle(const CString& strTitle, const CString& strContent, const CString* pExtra);
  // The scheme reloads its style (the settings changed).
  void ReloadColors();
  // Writes the article's text to the path (".htm" appended when missing), replacing the file
  // whole; FALSE when there is no article or the file cannot be written.
  BOOL SaveArticle(CString strPath);
  // The mail of the article: its title as the subject, "<html><body>text</body></html>" as the
  // body and as the attached page (written as it is prepared); empty without an article.
  std::vector<std::string> PrepareMail();
  // Prints the article as shown on the default printer, without asking; FALSE without an article
  // or when the printer refuses.
  BOOL PrintArticle();
  const CMailAttachment& MailAttachment() const { return m_mailFile; }

  // The page shown, and its parts.
  const CString& GetPage() const { return m_strPage; }
  const CString& GetContent() const { return m_strContent; }
  CGoxHtmlCtrl& GetHtmlCtrl() { return m_html; }
  // While the save dialog is open no other article replaces the one held.
  BOOL IsSaving() const { return m_bSaving; }
  CString BuildStyleBlock();
  static CString FormatStyleBlock(COLORREF back, COLORREF text, const CString& face, int size);
  // The article page: the style block (unless the text is already styled), the extra HTML
  // above the text (separated by two line breaks), the server macro replaced.
  static CString BuildArticlePage(const CString& strStyle, const CString& strExtra, const CString& strContent,
                                  const CString& strHtmlServer);

 protected:
  void LayoutChildren(int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  // The quote library's notice that an article's text arrived or changed (kind 20 for a news
  // headline, 22 for a stock-news headline): the article shown is fetched again when it is that
  // one. Other kinds are ignored; 0.
  afx_msg LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ClearArticle();
  void RenderNews(const CString* pExtra);
  void RenderStockNews();
  void SaveWithDialog();

  CGoxHtmlCtrl m_html;
  CGoxIconButton m_buttons[4];
  NewsHeader m_header{};
  StockNewsHeadline m_headline{};
  HSTOCKNEWS m_hNewsSymbol = nullptr;
  CString m_strContent;
  CString m_strTitle;
  CString m_strPage;
  CColorScheme m_scheme;
  int m_nFontSize = 15;
  BOOL m_bSaving = FALSE;
  BOOL m_bNotified = FALSE;  // registered with the stock manager for the quote library's notices
  CMailAttachment m_mailFile;
};
