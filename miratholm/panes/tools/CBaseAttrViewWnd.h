// CBaseAttrViewWnd: the view of module 7, one symbol's fundamentals page: the field line on top
// and the fundamentals page below it. The symbol and an optional symbol list come from the
// document's address (module://7?<symbol>[|<list id>], the part after ";PG," when present); the
// view owns the symbol's stock key and its font, steps through the list with 6204 and 6205 and
// follows linked symbols. The quote service serves no fundamentals text, so the page below the
// line stays empty. UI thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/panes/tools/CBaseAttrWnd.h"

class CStockKey;
class CFontRef;

void RegisterFundamentalsView();

class CBaseAttrViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CBaseAttrViewWnd)

 public:
  static constexpr UINT kFieldId = 9655;
  static constexpr UINT kCmdPrev = 6204, kCmdNext = 6205;

  CBaseAttrViewWnd();
  ~CBaseAttrViewWnd() override;

  // The symbol and list of an address query (static: the rules alone).
  static CString UrlSymbol(const CString& query);
  static CString UrlList(const CString& url);

  // Shows the symbol (TRUE when a key could be made for it).
  BOOL ShowSymbol(const CString& symbol);
  // The list to step through (comma-separated symbol ids).
  void SetList(const std::vector<std::string>& symbols) { m_list = symbols; }
  CStockKey* GetStockKey() const { return m_pKey.get(); }
  CBaseAttrWnd& GetFieldWnd() { return m_field; }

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

  CBaseAttrWnd m_field;
  std::unique_ptr<CStockKey> m_pKey;
  CString m_symbol;
  std::vector<std::string> m_list;
};
