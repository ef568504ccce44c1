// CBaseAttrViewWnd: the view of module 7, one symbol's fundamentals page: the field line on top
// and the fundamentals page below it. The symbol and an optional symbol list come from the
// document's address (module://7?<symbol>[|<list id>], the part after ";PG," when present); the
// view owns the symbol's stock key and its font, steps through the list with 6204 and 6205 and
// follows linked symbols. The page below the line is the quote service's fundamentals of the
// symbol (data block 15 of its stock key, CBaseAttrHtmlWnd), read-only on the colour scheme's
// style sheet. The view prints the line and the page scaled to the sheet, under a header (the
// main frame's title, the page number) and over a footer (the time). UI thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/docview/CBaseAttrWnd.h"
#include "miratholm/panes/tools/CBaseAttrHtmlWnd.h"

class CStockKey;
class CFontRef;

void RegisterFundamentalsView();

class CBaseAttrViewWnd : public CChildViewWnd, public IBaseAttrPageHost {
  DECLARE_DYNCREATE(CBaseAttrViewWnd)

 public:
  static constexpr UINT kFieldId = 9655, kPageId = 9656;
  static constexpr UINT kCmdAddToList = 6118;
  static constexpr UINT kCmdPrev = 6204, kCmdNext = 6205;

  CBaseAttrViewWnd();
  ~CBaseAttrViewWnd() override;

  // The symbol and list of an address query (static: the rules alone).
  static CString UrlSymbol(const CString& query);
  static CString UrlList(const CString& url);

  // Shows the symbol (TRUE when a key could be made for it).
  BOOL ShowSymbol(const CString& symbol);
  BOOL NeedsRefresh() const { return m_bNeedRefresh; }
  // The list to step through where the address names none.
  void SetList(const std::vector<std::string>& symbols) { m_list = symbols; }
  // The symbols of a list as the address names it ("type,id", the stock manager's list); empty
  // when the text names no list the manager has.
  static std::vector<std::string> ListSymbolsOf(const CString& listId);
  CStockKey* GetStockKey() const { return m_pKey.get(); }
  CFontSetting& GetFontSetting() { return m_font; }
  CBaseAttrWnd& GetFieldWnd() { return m_field; }
  CBaseAttrHtmlWnd& GetPageWnd() { return m_page; }
  CStockKey* GetBaseAttrKey() override { return m_pKey.get(); }
  int GetBaseAttrFontSize() override;
  // The printed page: header and footer (with pageMax), then the line and the page scaled to the
  // sheet's resolution.
  void PrintPage(CDC* dc, int kind, int page, int pageMax);
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;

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
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnAddToList();
  afx_msg LRESULT OnColorsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg void OnFontSize(UINT id);
  afx_msg void OnUpdateFontSize(CCmdUI* cmd);
  afx_msg void OnUpdateEnabled(CCmdUI* cmd);
  afx_msg void OnOpenSymbolPage(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadFromUrl();
  // The list the view steps through: the address's list as the stock manager holds it now,
  // else the one set.
  std::vector<std::string> StepList() const;
  // The symbol's place in a list, -1 when it is not listed.
  int ListIndex(const std::vector<std::string>& list) const;
  // Another symbol of the list: the address follows it.
  void ChangeSymbol(const CString& symbol);
  void Place();
  int FieldHeight();
  void LoadPage();
  CFontRef* TextFont();
  // The application's default size; TRUE when the size changed.
  BOOL ResetFont();

  CBaseAttrWnd m_field;
  CBaseAttrHtmlWnd m_page;
  // The view's font size and faces; the line and the page measure and draw with them.
  CFontSetting m_font;
  std::unique_ptr<CStockKey> m_pKey;
  CString m_symbol;
  // Set by a data change that reached the view while hidden; cleared when its frame activates.
  BOOL m_bNeedRefresh = FALSE;
  std::vector<std::string> m_list;
  CString m_listId;  // the address's list ("type,id"), empty when it names none
};
