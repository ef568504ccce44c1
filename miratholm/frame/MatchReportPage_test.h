// The tests' way to a match-report pane: the frame's page of pane mode 14, its first cell.
#pragma once
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/trade/reports/MatchReportPane.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"

// NULL when the page or its pane did not come.
inline CMatchReportPaneWnd* OpenMatchReportPage(CMainFrame* frame) {
  frame->SendMessage(kMsgPaneModePage, 14, 0);
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  CPaneFrame* cell = host != nullptr && host->GetPageView() != nullptr ? host->GetPageView()->GetPaneFrame(0) : nullptr;
  return cell != nullptr ? dynamic_cast<CMatchReportPaneWnd*>(cell->GetActivePane()) : nullptr;
}
