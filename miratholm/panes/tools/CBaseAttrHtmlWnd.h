// CBaseAttrHtmlWnd: a symbol's fundamentals as an HTML page. The quote service delivers them as
// data block 15 of the symbol's stock key, already an HTML body; the window wraps it in a page
// whose style sheet is the colour scheme's (its font-size marks filled from the host's font
// size) and shows it read-only in an HTML control (child 1): no focus, no keys, no left clicks.
// The host hands the stock key and the font size (IBaseAttrPageHost of the parent window) and
// calls Render when the symbol, the fonts or the data change. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "platform/mfc/CWnd.h"

class CStockKey;

class IBaseAttrPageHost {
 public:
  virtual ~IBaseAttrPageHost() = default;
  virtual CStockKey* GetBaseAttrKey() = 0;
  // The normal font size in points; 0 for the system's default.
  virtual int GetBaseAttrFontSize() = 0;
};

class CBaseAttrHtmlWnd : public CWnd {
 public:
  static constexpr int kBlock = 15;
  static constexpr UINT kStrNoRight = 42068;
  // Whether the fundamentals block is offered for a symbol type and sub type.
  static BOOL IsBlockOffered(int symbolType, int subType);
  static constexpr UINT kIdHtml = 1;

  CBaseAttrHtmlWnd() = default;
  ~CBaseAttrHtmlWnd() override = default;

  BOOL Create(CWnd* pParent, UINT nID);
  // The stock key whose block is shown and the normal font size: the parent's (as a page host).
  virtual CStockKey* GetStockKey();
  virtual int GetFontSize();
  // The scheme's style sheet with "[FONTSIZE_SMALL]", "[FONTSIZE_NORMAL]" and "[FONTSIZE_LARGE]"
  // as the font size one step down, the size and one step up.
  CString BuildStyle();
  void InitControl();
  // The empty page in the current style, then the block's body when the key has it (asked for
  // afresh each time).
  void Render();
  void RenderAndInvalidate();
  // The key lets go of the block and the page goes blank.
  void ResetPage();
  // Page up/down and the arrows scroll the page.
  void ScrollByKey(UINT vk);
  // The page printed into the DC at the control's place, scaled.
  void PrintTo(CDC* pDC, int scale);
  const CString& GetPage() const { return m_strPage; }
  CGoxHtmlCtrl& GetHtmlCtrl() { return m_html; }

 protected:
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnSetFocus(CWnd* pOld);
  // Page and line steps of the page (the scroll keys send them here).
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPage(const CString& body);

  CGoxHtmlCtrl m_html;
  CString m_strPage;
  int m_scroll = 0;  // the page's scroll position the keys moved it to
};
