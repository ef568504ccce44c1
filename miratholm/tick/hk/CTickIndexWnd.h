// A one-line band of one market index: its name, last value, change and change percent (in
// brackets), behind a small menu button that picks the index. The candidates are, in this
// order, a fixed index group, a second fixed group's members whose name holds a text (string
// 42157), and the indices that count the pane's symbol among their members. The Hong Kong module
// view shows a stock-index band and an industry band in its title strip; they differ only in the
// candidate chosen at start (0 and 19). UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

class CTickIndexWnd : public CTickNoToolChildWnd {
  DECLARE_DYNCREATE(CTickIndexWnd)

 public:
  static constexpr UINT kButtonId = 8998;
  static constexpr UINT kCmdFirst = 11001, kCmdLast = 11030;
  static constexpr UINT kStrFilter = 42157;
  static constexpr UINT kButtonBitmap = 9564;
  static constexpr const char* kGroupId = "G03010,G13010010";
  static constexpr const char* kFilterGroupId = "G03010,G13010015";

  CTickIndexWnd();
  ~CTickIndexWnd() override;

  // The candidates: group rows, then the filtered rows, then the related indices.
  const std::vector<std::string>& GetCandidates() const { return m_candidates; }
  int GetGroupCount() const { return m_nGroup; }
  int GetFilteredCount() const { return m_nFiltered; }
  int GetSelection() const { return m_nSel; }
  void SetSelection(int sel) { m_nSel = sel; }
  // The texts of the selected index's drawn fields (name, last, change, "(percent)"); empty
  // without a candidate.
  std::vector<CString> GetLineTexts();
  // The menu's items: candidates' names with their command ids (the first 30 can be chosen).
  std::vector<std::pair<UINT, CString>> GetMenuItems();

  // The band sits in the module view's title strip, outside the page it belongs to: the owner
  // given (the page) is its pane, with the page's symbol and settings.
  CWnd* GetOwnerPane() override;
  CStockKey* GetStockKey() override;
  CTickModeData* GetTickModeData() override;
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnSymbolChanged() override { OnShowChanged(TRUE); }
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  // Builds the candidate lists again; TRUE when any has entries.
  BOOL Rebuild();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMenuButton();
  afx_msg void OnChoose(UINT id);
  // The cursor and the buttons get default processing only: a click here neither routes to a
  // drawing tool nor lets go of one, and no context menu opens.
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) { return CWnd::OnSetCursor(wnd, hit, message); }
  afx_msg void OnLButtonDown(UINT flags, CPoint pt) { CWnd::OnLButtonDown(flags, pt); }
  afx_msg void OnLButtonUp(UINT flags, CPoint pt) { CWnd::OnLButtonUp(flags, pt); }
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt) { CWnd::OnLButtonDblClk(flags, pt); }
  afx_msg void OnRButtonDown(UINT flags, CPoint pt) { CWnd::OnRButtonDown(flags, pt); }
  afx_msg void OnRButtonUp(UINT flags, CPoint pt) { CWnd::OnRButtonUp(flags, pt); }
  afx_msg void OnRButtonDblClk(UINT flags, CPoint pt) { CWnd::OnRButtonDblClk(flags, pt); }
  DECLARE_MESSAGE_MAP()

 private:
  CStockKey* CandidateKey(int i);
  void DrawLine(CDC* dc);
  void Release();

  CStockkeyPoolMgr m_pool;
  std::vector<std::string> m_candidates;
  int m_nGroup = 0, m_nFiltered = 0, m_nRelated = 0;
  int m_nSel = 0;
  int m_hList = 0;
  CGoxIconButton m_button;
  RECT m_rcButton = {};
  BOOL m_bRebuildPending = FALSE;
};

// The stock-index band (starts on the first candidate) and the industry band (on candidate 19).
// A new symbol that leaves the selection beyond the two fixed sources sets it to 19.
class CTickStockIndexWnd : public CTickIndexWnd {
  DECLARE_DYNCREATE(CTickStockIndexWnd)
 public:
  CTickStockIndexWnd() { SetSelection(0); }
  void OnSymbolChanged() override;
};

class CTickIndustryWnd : public CTickIndexWnd {
  DECLARE_DYNCREATE(CTickIndustryWnd)
 public:
  CTickIndustryWnd() { SetSelection(19); }
  void OnSymbolChanged() override;
};
