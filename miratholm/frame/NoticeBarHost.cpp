// The main frame's notice bar: made hidden with the frame, shown with the login server's notice
// page (frame action 0, posted after a login), hidden on request; destroyed with the frame.
#include <memory>

#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/docview/CNewsArticleHtml.h"
#include "miratholm/docview/CNoticeBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/session/trade/MgrYorv2.h"

BOOL CMainFrame::CreateNoticeBar() {
  if (m_pNoticeBar != nullptr) return TRUE;
  auto bar = std::make_unique<CNoticeBar>();
  // The docked bars share the program's bar font, which the frame sets to size 15.
  CFontSetting* font = GetBarFontSetting();
  font->SetFontSize(15);
  if (!bar->Create(this, CNoticeBar::kTitleId, CNoticeBar::kBarId, font, m_nColorSet)) return FALSE;
  m_pNoticeBar = bar.release();
  return TRUE;
}

void CMainFrame::DestroyNoticeBar() {
  CNoticeBar* bar = m_pNoticeBar;
  m_pNoticeBar = nullptr;
  delete bar;
}

void CMainFrame::HideNoticeBar() {
  if (m_pNoticeBar != nullptr && m_pNoticeBar->m_hWnd != nullptr) ShowControlBar(m_pNoticeBar, FALSE, FALSE);
}

BOOL CMainFrame::ShowLoginNotice() {
  NoticeInfo info;
  if (m_pNoticeBar == nullptr || !CMgrYorv2::GetExtraXmlValue("Notice", info.url) ||
      !CMgrYorv2::GetExtraXmlValue("NoticeCookie", info.cookie))
    return FALSE;
  return m_pNoticeBar->ShowNotice(&info);
}

void CMainFrame::RefreshFloatingBars() {
  if (m_pNoticeBar != nullptr) m_pNoticeBar->ReloadColors();
  if (m_pNewsArticle != nullptr) m_pNewsArticle->ReloadColors();
}
