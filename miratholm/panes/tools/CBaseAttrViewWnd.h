// CBaseAttrViewWnd: the view of module 7, one symbol's fundamentals page: the field line on top
// and the fundamentals page below it. The symbol and an optional symbol list come from the
// document's address (module://7?<symbol>[|<list id>], the part after ";PG," when present); the
// view owns the symbol's stock key and its font, steps through the list with 6204 and 6205 and
// follows linked symbols. The page below the line is the quote service's profile of the symbol
// (its HTML data "Profile"), shown read-only in the HTML control on the colour scheme's colours
// and renewed when the service changes it. UI thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CBaseAttrWnd.h"

class CStockKey;
class CFontRef;

void RegisterFundamentalsView();

class CBaseAttrViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CBaseAttrViewWnd)

 public:
  static constexpr UINT kFieldId = 9655, kPageId = 1;
  static constexpr UINT kCmdPrev = 6204, kCmdNext = 6205;

  CBaseAttrViewWnd();
  ~CBaseAttrViewWnd() override;

  // The symbol and list of an address query (static: the rules alone).
  static CString UrlSymbol(const CString& query);
  static CString UrlList(const CString& url);
  // The page the HTML control shows: the profile body (code-page HTML; none: a line saying so)
  // on the background and text colours, in a font of pt points.
  static std::string FundamentalsPage(const std::string& body, COLORREF back, COLORREF text, int pt);

  // Shows the symbol (TRUE when a key could be made for it).
  BOOL ShowSymbol(const CString& symbol);
  // The list to step through (comma-separated symbol ids).
  void SetList(const std::vector<std::string>& symbols) { m_list = symbols; }
  CStockKey* GetStockKey() const { return m_pKey.get(); }
  CBaseAttrWnd& GetFieldWnd() { return m_field; }
  CGoxHtmlCtrl& GetPageWnd() { return m_page; }
  // The profile body last shown (empty: none came).
  const std::string& ProfileBody() const { return m_body; }

  void OnInitialUpdate() override;
  void OnActivateFrame(BOOL bActive) override;
  BOOL GetActiveSymbol(CString& strSymbol) override;
  BOOL GetActiveList(CString& strList) override {
    strList.Empty();
    return FALSE;
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnStep(UINT id);
  afx_msg void OnUpdateStep(CCmdUI* cmd);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnShowSymbol(WPARAM wParam, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadFromUrl();
  void Place();
  int FieldHeight();
  void LoadPage();

  CBaseAttrWnd m_field;
  CGoxHtmlCtrl m_page;
  CString m_profileSymbol;  // whose profile the library keeps for the view
  std::string m_body;
  std::unique_ptr<CStockKey> m_pKey;
  CString m_symbol;
  std::vector<std::string> m_list;
};
