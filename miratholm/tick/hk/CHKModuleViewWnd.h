// One Hong Kong symbol as a document view (module 16, "module://16?<symbol>|<list>"): a title
// strip with the symbol's name, and below it the Hong Kong page with its modules. A symbol that
// is not a Hong Kong stock hides the page and shows a notice instead.
#pragma once
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/tick/hk/CHKPageWnd.h"
#include "miratholm/tick/hk/CTickIndexWnd.h"

class CStockAttr;

// Registers the view as the window of module 16 (start-up).
void RegisterHKModuleView();

class CHKModuleViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CHKModuleViewWnd)

 public:
  enum { kModule = 16, kPageId = 9676 };
  CHKModuleViewWnd();
  ~CHKModuleViewWnd() override;

  // The URL grammar: the symbol (after ";PG," when present, before "|"), the list (after "|"),
  // the document symbol (the query before "|") and the SetSymbolToDoc flag.
  static CString GetUrlSymbol(const CString& query);
  static CString GetUrlListId(const CString& url);
  static CString GetDocSymbol(const CString& query);
  static BOOL HasSetSymbolToDoc(const CString& query) { return query.Find(";SetSymbolToDoc") >= 0; }
  // The position a step of direction (-1, +1) reaches from position at (-1: not in the list) of
  // count symbols: the first for a symbol not listed, wrapping at both ends; -1 for no symbols.
  static int StepListPosition(int at, int count, int direction);
  // The symbol before (-1) or after (+1) current in the list the text names (its ";SetSymbolToDoc"
  // mark left out); empty without such a list or symbols.
  static CString StepListSymbol(const CString& listId, const CString& current, int direction);
  // Symbol type 16 with sub type 2, 201, 203 or 204.
  static BOOL IsHKStock(int symbolType, int subType);

  void SetHostAttr(CStockAttr* attr) { m_pHostAttr = attr; }
  CHKPageWnd& GetPage() { return m_page; }
  CWnd* GetPageWnd() { return m_page.m_hWnd ? &m_page : nullptr; }
  // The frame's tools act on the page's chart (the intraday chart while it shows).
  CWnd* GetToolChart() override { return m_page.m_hWnd ? m_page.GetChartWnd() : nullptr; }
  BOOL IsPageShown();
  // The symbol shown: from the document's URL when the view has a document.
  CString GetStartSymbol() const;
  RECT GetTitleRect();
  // Where the symbol's name stands in the title: as wide as the name in the larger font, at
  // most a quarter of the view; empty without a symbol.
  RECT GetTitleNameRect();
  BOOL IsHoveringName() const { return m_bHover; }
  // The menu a right click at a screen point shows, built into menu, and where it shows; NULL for
  // none: on the symbol's name the frame's menu of the symbol; elsewhere, inside a tick pane's
  // Hong Kong sub-window only, that pane's own menu.
  CMenu* BuildContextMenu(CPoint screen, CMenu& menu, CPoint* at);
  // The title strip's stock-index (id 1) and industry (id 2) bands.
  CTickIndexWnd* GetStockIndexWnd() { return &m_stockIndex; }
  CTickIndexWnd* GetIndustryWnd() { return &m_industry; }

  void OnInitialUpdate() override;
  // The frame chose a drawing tool for the page's chart: the data inspector (6244) goes on to the
  // page, whose tab containers hand it to the chart they show.
  BOOL OnToolCommand(int id) override;
  // The page's tabs, kept with the navigation record when the document leaves it.
  CString GetViewState() override { return m_page.GetTabState(); }
  void OnActivateFrame(BOOL active) override;
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;
  // The title, its bands and the page (or the notice) into a DC at a whole scale, for printing.
  void DrawInto(CDC* dc, int scale);
  BOOL GetActiveSymbol(CString& symbol) override;
  // The title strip and the page laid out and repainted in the page's font, which follows the
  // outer tick pane's settings when the view sits in its Hong Kong sub-window.
  void ApplyFontChange();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnSetSymbol(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  // A new colour set: the title bands take it and the name repaints.
  afx_msg LRESULT OnColorSetChange(WPARAM, LPARAM);
  afx_msg LRESULT OnToolsEnable(WPARAM, LPARAM) { return 1; }
  // 6204 and 6205: the list's previous or next symbol becomes the document's and the page's.
  afx_msg void OnStepSymbol(UINT id);
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* cmd);
  // 6118: the page's symbol goes into a list of the user's choice.
  afx_msg void OnAddToList() { m_page.RunCommand(6118); }
  afx_msg void OnNoAction() {}
  // 6105-6107: a larger, smaller or the default font for the page and its title.
  afx_msg void OnFontSize(UINT id);
  // 6477 and 6478: the symbol's own page, in mode 1 or 0.
  afx_msg void OnOpenSymbolPage(UINT id);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  // Keys go on to the page.
  afx_msg void OnKeyDown(UINT key, UINT, UINT);
  afx_msg void OnKeyUp(UINT key, UINT, UINT);
  afx_msg void OnUpdateFontSize(CCmdUI* cmd);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  void Relayout();
  // The title strip, or the notice that hides the page; TRUE when the page shows.
  BOOL PaintTitle(CDC* dc);
  // The settings of the tick pane around the view's Hong Kong sub-window; NULL in a document view.
  CTickModeData* GetOuterSettings();
  // The page takes the outer pane's font size and faces; FALSE when not embedded.
  BOOL TakeOuterFonts();
  void ShowPageOrNotice();
  CHKPageWnd m_page;
  CTickStockIndexWnd m_stockIndex;
  CTickIndustryWnd m_industry;
  CStockAttr* m_pHostAttr = nullptr;
  BOOL m_bInitialised = FALSE;
  BOOL m_bSetSymbolToDoc = FALSE;
  BOOL m_bHover = FALSE;  // the pointer is over the symbol's name
  // The name as the title shows it.
  CString TitleText();
};
