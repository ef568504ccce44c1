/*
 * Turns a row's text and market number into an address for the pane's main frame to open, stopping
 * with FALSE at the first step that yields nothing.
 */
#include "miratholm/frame/MatchReportRowPage.h"

#include <string>

#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/frame/MainFrame.h"

CString FormatMatchReportRowUrl(const CString& strTemplate, const CString& strText) {
  std::string url = strTemplate.GetString();
  const size_t at = url.find("%s");
  // The inserted text is not searched again, so a "%s" inside it stays.
  if (at != std::string::npos) url.replace(at, 2, strText.GetString());
  return CString(url.c_str());
}

BOOL OpenMatchReportRowPage(CWnd* pPane, const CString& strText, int nMarket) {
  if (pPane == nullptr || strText.IsEmpty()) return FALSE;
  auto* frame = dynamic_cast<CMainFrame*>(GetPaintHost()->FindOwnerFrame(pPane));
  if (frame == nullptr) return FALSE;
  frame->ActivateDesktop(2, TRUE, FALSE);
  // Market 4, say, leaves this at 0 and returns FALSE below without asking the configuration, with
  // desktop 2 already in front.
  int type = 0;
  if (nMarket >= 1 && nMarket <= 3) {
    frame->SetMatchPage(1);
    type = 60;
  } else if (nMarket == 5 || nMarket == 6) {
    type = 61;
  }
  CString templ;
  if (type == 0 || !GetUserMenuConfig().GetUrlByType(type, templ) || templ.IsEmpty()) return FALSE;
  CString url = FormatMatchReportRowUrl(templ, strText);
  if (url.IsEmpty()) return FALSE;
  frame->OpenUrl(url, 0);
  // RDW_UPDATENOW repaints the frame and its children before the call returns.
  frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return TRUE;
}
