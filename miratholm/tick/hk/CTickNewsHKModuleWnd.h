// The news module of the Hong Kong page: the tick pane's headline list of the symbol inside a
// 1-pixel frame, with the plain arrow cursor and deaf to the drawing-tool broadcast.
#pragma once
#include "miratholm/tick/child/CTickNewsWnd.h"

class CTickNewsHKModuleWnd : public CTickNewsWnd {
  DECLARE_DYNCREATE(CTickNewsHKModuleWnd)

 public:
  void OnDraw(CDC* dc) override;
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg LRESULT OnToolBroadcast(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()
  // The grid keeps off the frame's left, top and bottom lines.
  int LayoutGrid(int cx, int cy) override;
  void SetColumnWidths(int width) override;

 private:
  void DrawFrame(CDC* dc);
};
