// CTickTSHKModuleWnd: the time-and-sales module of the Hong Kong page (kind 3): the base list
// (VURBaseWnd) in a module's frame. A stock shows four columns (time, deal price, volume,
// quantity), times read hh:mm, the columns keep as little as a 1-pixel gap when narrow, and in
// place of column titles the band reads the label 42150 followed by the direction marks of the
// last deals (quote field 126). Repaints are never deferred for a splitter drag; the page's
// refresh timer repaints it at once. A click only gets default handling and the drawing-tool
// broadcast (0x607) changes nothing. UI thread only.
#pragma once
#include "miratholm/tick/rank/VURBaseWnd.h"

class CTickTSHKModuleWnd : public VURBaseWnd {
  DECLARE_DYNCREATE(CTickTSHKModuleWnd)

 public:
  CTickTSHKModuleWnd();

  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL IsPaneSplitterTracking() override { return FALSE; }
  RECT GetHeaderRect(CDC* dc, BOOL scroll) override;
  RECT GetScrollBarRect(CDC* dc) override;
  RECT GetRowsRect(CDC* dc, BOOL scroll) override;
  // Sample texts that size the columns; no title is drawn.
  CString GetColumnTitle(int code) override;
  void DrawHeader(CDC* dc, const RECT& header, const int* x, int n, const int* codes) override;
  // hh:mm:ss reads hh:mm.
  CString TimeText(int rowValue) override;
  BOOL IsTickTableUpdated(int table) override { return table == 1; }
  int GetColumnGap(int left, int right, int count) override;

  // The page's refresh timer: repaint with erase, at once.
  void RepaintNow();
  // "hh:mm:ss" -> "hh:mm"; any other text stays.
  static CString ShortTime(const CString& text);

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()

  void DrawFrame(CDC* dc, const RECT& rc);
};
