// The match-report pane (pane mode 14) in its ticker display: the user's fills scroll across
// the pane on a match-report marquee (child 9194) that hears the push-message module's fill
// reports of the user's accounts. The fills' report tables come from the book source the
// program registers with the mode; the fonts and speed from the pane's match-report settings.
#pragma once
#include <functional>
#include <memory>

#include "miratholm/frame/marquee/MatchReportMarquee.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/notify/ActReportRecords.h"

class CFontRef;
class CMgrMsg;

class CMatchReportPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CMatchReportPaneWnd)

 public:
  static constexpr UINT kTickerId = 9194;

  CMatchReportMarqueeWnd& GetTicker() { return m_ticker; }
  // The pane's speed setting (1, 2 or 3) to the ticker.
  void ApplySpeed();

  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CMatchReportMarqueeWnd m_ticker;
  std::unique_ptr<CFontRef> m_ownFonts[2];
};

// Pane mode 14 becomes the match-report pane. msg gives the push-message module the panes hear
// (it must outlive every pane; NULL: the panes hear none), book the report table of a trade
// service index of the module.
void RegisterMatchReportPaneMode(std::function<CMgrMsg*()> msg, std::function<ActReportBook(int service)> book);
