// The Office 2007 frame skin of a top-level frame. A frame enables it for itself and keeps it as a
// member. The caption, borders and caption buttons stay the window system's, drawn in its
// colours; the hook knows the frame it serves and the paint manager whose theme it follows, and
// repaints the frame's non-client area when it is switched on or off.
#pragma once

#include "platform/mfc/afxwin.h"

class CXTPPaintManager;

class CXTPOffice2007FrameHook : public CCmdTarget {
 public:
  CXTPOffice2007FrameHook();
  ~CXTPOffice2007FrameHook() override;

  // Serves pSite (NULL: none); the paint manager NULL follows the command bars' one.
  void EnableOffice2007Frame(CWnd* pSite, CXTPPaintManager* pPaintManager = nullptr);
  void DisableOffice2007Frame() { EnableOffice2007Frame(nullptr); }
  // The frame served, NULL once its window is gone.
  CWnd* GetSite() const;
  BOOL IsFrameHooked() const { return GetSite() != nullptr; }
  CXTPPaintManager* GetPaintManager() const;
  // Repaints the frame's caption and borders.
  void RedrawFrame();

 private:
  HWND m_hSite = nullptr;
  CXTPPaintManager* m_pPaintManager = nullptr;
};
