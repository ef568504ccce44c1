// The tests' page file of one cell in a pane mode whose file holds no settings for it, as a page
// written by hand or by an older version may be, opened in the frame as the user opens a page.
#pragma once
#include <fstream>
#include <string>

#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/win32/pathmap.h"

// The cell's pane; NULL when the file could not be written or the page did not open.
inline CPaneWnd* OpenBarePage(CMainFrame* frame, int mode) {
  const std::string name = "Bare" + std::to_string(mode) + ".goxp";
  const std::string path = PosixPathFromWin(GetUserPageFolder()) + "/" + name;
  {
    std::ofstream out(path, std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?><Page Version=\"102\" PageNo=\"1\" Active=\"0\" ShowTab=\"0\">"
           "<Pages Index=\"0\"><Param Size=\"1000,1000\" Active=\"0\" PaneNo=\"1\" Name=\"Bare\"/>"
           "<Pane Index=\"0\" ModeNo=\"1\" Active=\"0\"><Modes Index=\"0\"><Param Rect=\"1,1,999,999\" Mode=\""
        << mode << "\" SyncID=\"0\"/></Modes></Pane></Pages></Page>";
    if (!out) return nullptr;
  }
  const std::string url = "page://" + WinPathFromPosix(path);
  if (frame->OpenUrlInDocument(url.c_str(), 0) == nullptr) return nullptr;
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  CPaneFrame* cell = host != nullptr && host->GetPageView() != nullptr ? host->GetPageView()->GetPaneFrame(0) : nullptr;
  return cell != nullptr ? cell->GetActivePane() : nullptr;
}
