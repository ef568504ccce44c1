// The main frame's bottom news bar: a control bar docked under the views that hosts the news
// bar window, shown by the frame's "ShowBottomNewsBar" switch (6253) and given the frame's news
// bar settings (the master copy, edited by 6254). The news windows' links open through the
// frame's own URL dispatch.
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/news/NewsBar.h"

BOOL CMainFrame::CreateNewsBar() {
  SetNewsUrlOpener([](CWnd* from, const CString& url) -> BOOL {
    auto* frame = dynamic_cast<CMainFrame*>(GetPaintHost()->FindOwnerFrame(from));
    CString address = url;
    return frame && frame->GetSafeHwnd() ? frame->OpenUrl(address, 0) : FALSE;
  });
  auto bar = std::make_unique<CNewsBarHost>();
  if (!bar->CreateBar(this)) return FALSE;
  bar->SetCurrentView([this]() -> CWnd* { return GetCurrentView(); });
  m_pNewsBar = std::move(bar);
  ShowControlBar(m_pNewsBar.get(), FALSE, FALSE);
  return TRUE;
}

void CMainFrame::ApplyNewsBar(BOOL initial) {
  if (!m_pNewsBar || !m_pNewsBar->GetSafeHwnd()) return;
  m_pNewsBar->Apply(m_newsBarData, m_nNewsBarShown, initial);
  RecalcLayout();
}

void CMainFrame::OnToggleNewsBar() {
  m_nNewsBarShown = m_nNewsBarShown ? 0 : 1;
  ApplyNewsBar(FALSE);
}

void CMainFrame::OnUpdateToggleNewsBar(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pNewsBar != nullptr);
  pCmdUI->SetCheck(m_nNewsBarShown);
}
