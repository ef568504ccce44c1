// The typed-code search of the symbol combo: the quote library's symbol look-ups run as tasks of
// the program's task thread pool, never on the UI thread; each result is posted back to the window that
// asked, as kMsgSymbolSearchDone with a CSymbolSearchResult* in wParam (the receiver deletes it).
#pragma once
#include <condition_variable>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/frame/ToolbarControls.h"
#include "platform/windows.h"
#include "platform/xtp/CXTPControl.h"
#include "platform/xtp/CXTPControlComboBoxList.h"

struct SymbolInfo;

constexpr UINT kMsgSymbolSearchDone = WM_USER + 585;  // 0x649

struct CSymbolSearchResult {
  std::string text;              // the text the search was started for
  std::vector<std::string> ids;  // symbol identifiers in display order
};

class CSymbolSearcher {
 public:
  static constexpr int kLimit = 51;  // the most identifiers a search wants

  CSymbolSearcher();
  // Queued searches are dropped; a running one is waited for, so that once the searcher is gone
  // no result of its searches is posted any more.
  ~CSymbolSearcher();
  CSymbolSearcher(const CSymbolSearcher&) = delete;
  CSymbolSearcher& operator=(const CSymbolSearcher&) = delete;

  // Queues a search for the text; its result goes to the owner window. FALSE without an owner
  // or while the task pool does not run.
  BOOL StartSearch(HWND owner, const std::string& text);
  // The exchanges the searches look in, in the user's order (empty: every exchange at once);
  // a search takes the order in force when it runs.
  void LoadDefExchOrder(std::vector<int> order);
  std::vector<int> GetDefExchOrder() const;

  // The search itself, on the calling thread: the quote library's matches of the text, filtered
  // and sorted by where the key (the text upper-cased without dots) stands in each match text.
  // With an exchange order only those exchanges' matches are kept, each exchange's sorted by
  // itself and the exchanges in that order, until the limit is reached.
  static std::vector<std::string> Search(const std::string& text, int limit = kLimit,
                                         const std::vector<int>& order = {});
  // The kept identifiers of the records: those whose upper-cased match text (identifier without
  // dots, then the name) contains the key, sorted by the key's position, ties by match text.
  static std::vector<std::string> FilterAndSort(const SymbolInfo* records, int count, const std::string& text);
  // Match text of a symbol: its identifier without the dots followed by its name.
  static std::string MatchText(const std::string& id, const std::string& name);
  static std::string FilterKey(const std::string& text);
  // The recent symbols (identifier and name, most recent first) the symbol box offers for a
  // text, in their order: every non-empty one for an empty text, else those whose upper-cased
  // match text holds the key (SortSymbolsByMatch then orders them).
  static std::vector<std::string> FilterHistory(const std::vector<std::pair<std::string, std::string>>& entries,
                                                const std::string& text);

 private:
  // A queued search: the pool's record carries only its number, so a search the pool drops or
  // one whose searcher has gone leaves nothing behind.
  static void RunQueued(void* number, void*);
  mutable std::mutex m_lock;
  std::vector<int> m_order;
};

// The drop-down list of the symbol combo. The first time it drops it is as high as the user left
// it (the profile's "SymbolWindowHeight"), else as the recent symbols need, at least 10 rows and
// at most the control's drop-down row count, so that search results arriving while it is down
// have room; later drops keep that height (on the floating symbol-entry or pages bar each drop
// takes it afresh, and the list goes above the box when there is no room below). Its bottom edge carries a grip the user drags to make
// it higher or lower (never below five rows of wide characters); the height is kept. Rows show
// the identifier with the searched text in bold, the symbol's name beside it in blue, a line for
// the "-" row between the recent symbols and the results, and the more-results row.
class CSymbolComboBoxList : public CXTPControlComboBoxList {
  DECLARE_DYNCREATE(CSymbolComboBoxList)
 public:
  static constexpr int kGripBand = 5;  // the grip's band above the bottom border
  static constexpr UINT kFloatingSymbolBar = 7000, kFloatingPagesBar = 6993;

  BOOL CreateListBox() override;
  UINT Popup(int x, int y, UINT nFlags = 0, CWnd* pOwner = nullptr) override;
  BOOL SetTrackingMode(int bMode) override;
  int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  // Rows of the first drop: recent symbols (n) against the control's drop-down row count (m).
  static int FirstDropRows(int nRecent, int nDropDownRows);
  // The control lies on the floating symbol-entry bar or the floating pages bar: each drop then
  // takes its height afresh and its place by the box again.
  static BOOL IsOnFloatingSymbolBar(CXTPControl* pControl);
  // Where a list of that size goes: below the box (screen coordinates), or above it when there is
  // no room below in the work area and there is above.
  static CRect PlaceBelowOrAbove(const CRect& box, CSize size, const CRect& work);
  // The text drawn bold in the rows (none in the plain list).
  virtual CString GetHighlightText() const { return CString(); }
  int GetMinHeight() const { return m_nMinHeight; }
  BOOL IsResizing() const { return m_bResizing; }
  // Paints one row: its text (an identifier, "-" or the more-results text), the symbol's name
  // (empty: none), the text drawn bold, whether it is selected.
  static void DrawRow(CDC* pDC, const CRect& rc, const CString& text, const CString& name, const CString& highlight,
                      BOOL bSelected);
  // Where the grip's dots go across a window of that width (their x positions).
  static std::vector<int> GripDots(int nWidth);
  // The colours of the window's frame (paint manager 43), the grip band (55) and its dots
  // (colour manager 20 and 38).
  struct GripColors {
    COLORREF frame, band, light, dark;
  };
  static GripColors GetGripColors();

 protected:
  afx_msg void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcPaint();
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
  DECLARE_MESSAGE_MAP()
  // Sets the row height from the list's font.
  void FitItemHeight();

 private:
  int m_nHeight = 0;  // set by the first drop
  int m_nMinHeight = 0;
  BOOL m_bResizing = FALSE;
};

// The list of the searching symbol combo: the recent symbols sorted by where the text stands in
// them, a "-" row, the search results and the more-results row; the text searched for is drawn
// bold in each row. The "-" row is never chosen: the arrows step over it and a click on it does
// nothing.
class CLuskSymbolComboBoxList : public CSymbolComboBoxList {
  DECLARE_DYNCREATE(CLuskSymbolComboBoxList)
 public:
  int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  // The text the rows were last filled for: its first occurrence in a row is drawn bold.
  void SetHighlightText(const CString& text);
  CString GetHighlightText() const override { return m_strHighlight; }

 protected:
  void OnChooseRow(int nRow) override;

 private:
  CString m_strHighlight;
};

// The symbol combo's edit: it keeps whether an input method is composing (Enter and the arrows
// then belong to the input method).
class CSymbolComboEdit : public CXTPControlComboBoxEditCtrl {
 public:
  BOOL IsComposing() const { return m_bComposing; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL m_bComposing = FALSE;
};

class CLuskSymbolComboBox;

// The searching combo's edit: it runs the background searches of the typed text. While it has
// the focus its timer (1001) ticks every half second and starts a search when the box's text
// differs from the last searched text; each search's result comes back to it (0x649) and fills
// the combo's list when it is still for the last searched text. A click takes the whole symbol,
// so that the next key replaces it.
class CLuskSymbolComboEdit : public CSymbolComboEdit {
 public:
  static constexpr UINT_PTR kSearchTimer = 1001;
  static constexpr UINT kSearchPeriod = 500;
  CLuskSymbolComboEdit();
  ~CLuskSymbolComboEdit() override;
  // Starts a search for the text: the list shows the sorted recent symbols for it at once and the
  // text is the last searched one from then on. FALSE without a window or while the task pool
  // does not run.
  BOOL StartSearch(const CString& text);
  // The box's text changed: the timer starts afresh, so that the search runs for the whole text
  // half a second after the last key rather than for its first keys.
  void RestartSearchTimer();
  const CString& GetLastSearchedText() const { return m_strLastSearched; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CLuskSymbolComboBox* GetSearchCombo() const;
  void OnSearchTick();
  LRESULT OnSearchDone(WPARAM wParam);
  // The searches asked for and not yet answered end with the edit.
  std::unique_ptr<CSymbolSearcher> m_searcher;
  CString m_strLastSearched;
};

// The symbol combo: an editable box offering the recent symbols that match the typed text (the
// identifier and the name of each); typing refills the list and drops it when the user keeps
// recent symbols, a drop-down by mouse or Up/Down offers every recent symbol.
class CSymbolComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(CSymbolComboBox)
 public:
  CSymbolComboBox();
  // The pane mode of the current page's active pane (-1 none): Delete in the box goes to an
  // effect pane, which removes its symbols with it.
  void SetActivePaneModeQuery(std::function<int()> query) { m_activeMode = std::move(query); }
  static constexpr int kEffectPaneMode = 16;

  // Empties the list and adds the recent symbols the text matches, in their order (every one
  // for an empty text).
  virtual void FillFromHistory(LPCSTR text);
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // Keys in the box while its list is up: composing, Enter and the arrows belong to the input
  // method; Escape restores the text the box had when it took the focus and gives the keys back
  // to the frame; Insert and F7-F9 give them back and go on there, Delete too while an effect
  // pane is active; Up and Down drop the list.
  int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  void OnEditChanged() override;
  void OnKillFocus() override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  // An input method is composing text in the edit.
  BOOL IsComposing() const;

 protected:
  CXTPControlComboBoxEditCtrl* CreateEditControl() override { return new CSymbolComboEdit; }
  // The list is dropped by a mouse click or a key (not while composing or customising).
  BOOL CanDropByClick(BOOL bKeyboard) const;

  std::function<int()> m_activeMode;
};

// The symbol combo the toolbars create: while the user types, searches run in the background
// (started by its edit's timer); a drop-down by mouse or Up/Down first asks for a search of the
// text. The list shows the recent symbols sorted by where the text stands in them, a "-" row, up
// to 50 results and a row leading to the full symbol search.
class CLuskSymbolComboBox : public CSymbolComboBox {
  DECLARE_DYNCREATE(CLuskSymbolComboBox)
 public:
  static constexpr int kMostResults = 50;
  CLuskSymbolComboBox();
  void FillFromHistory(LPCSTR text) override;
  // The results of a search for the text: the sorted recent symbols, "-" when there were any,
  // then each result whose match text holds the text's key, at most 50 and then ">" (shown as the
  // more-results text).
  void ShowResults(LPCSTR text, const std::vector<std::string>& results);
  // The rows (">" the more-results row) for the text; the edit's text, its caret and the row the
  // user moved to stay as they were.
  void SetRows(const std::vector<std::string>& rows, LPCSTR text);
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void OnEditChanged() override;
  CLuskSymbolComboEdit* GetSearchEdit() const { return dynamic_cast<CLuskSymbolComboEdit*>(GetEditCtrl()); }

 protected:
  CXTPControlComboBoxEditCtrl* CreateEditControl() override { return new CLuskSymbolComboEdit; }
};
