// CDocViewHost: the documents' host as the windows answer it: a document's child frame, main
// frame and hosted window are those of the view that shows it (CgoxView), and the main frame's
// questions go to the desktop side of that main frame (IDesktopFrame). The application's own
// questions keep the answers of IDocHost; a program with more to say derives from this class.
//
// UI thread only.
#pragma once
#include "miratholm/docview/DocHost.h"

class CDocViewHost : public IDocHost {
 public:
  CWnd* GetChildFrame(CgoxDoc* pDoc) override;
  CWnd* GetMainFrame(CgoxDoc* pDoc) override;
  CWnd* GetChildViewWnd(CgoxDoc* pDoc) override;
  void NotifyViewsClosing(CgoxDoc* pDoc) override;
  void UpdateFrameCounts(CgoxDoc* pDoc) override;
  void ShowDocumentDesktop(CgoxDoc* pDoc, BOOL bRedraw) override;
  int GetActiveDesktopID(CgoxDoc* pDoc) override;
  int GetMainFrameMonitorWidth(CgoxDoc* pDoc) override;
};
