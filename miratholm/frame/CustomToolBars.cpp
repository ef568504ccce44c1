// The main frame's two custom toolbars and the sheet that chooses their buttons.
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/ToolbarButtonsSheet.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

BOOL CMainFrame::CreateCustomToolBars() {
  for (int i = 0; i < 2; ++i) {
    const UINT id = kIdCustomToolBar1 + static_cast<UINT>(i);
    CString title;
    if (!title.LoadString(id)) title.Format("%u", id);
    // The program's toolbars: group buttons become their groups and the frame's split buttons
    // are made on them.
    CXTPToolBar* bar = GetCommandBars()->Add(title, xtpBarTop, RUNTIME_CLASS(CGoxToolBar));
    if (!bar) return FALSE;
    bar->SetBarID(id);
    bar->SetVisible(FALSE);
  }
  // The buttons go on before the saved bar state is loaded: they are the defaults the user's own
  // arrangement of these bars is laid over.
  LoadCustomBars();
  for (int i = 0; i < 2; ++i)
    if (!m_customBars[i].ids.empty()) {
      const std::vector<UINT> ids = m_customBars[i].ids;
      SetCustomBar(i, ids, m_customBars[i].captionMode);
    }
  return TRUE;
}

CXTPToolBar* CMainFrame::GetCustomToolBar(int nIndex) const {
  if (nIndex < 0 || nIndex > 1 || !GetCommandBars()) return nullptr;
  return GetCommandBars()->GetToolBar(kIdCustomToolBar1 + static_cast<UINT>(nIndex));
}

void CMainFrame::SetCustomBar(int nIndex, const std::vector<UINT>& ids, int nCaptionMode) {
  if (nIndex < 0 || nIndex > 1) return;
  m_customBars[nIndex].ids = ids;
  m_customBars[nIndex].captionMode = nCaptionMode;
  CXTPToolBar* bar = GetCustomToolBar(nIndex);
  if (!bar) return;
  auto* own = dynamic_cast<CGoxToolBar*>(bar);
  if (own) own->RemoveGroupControls();
  bar->GetControls()->RemoveAll();
  if (!ids.empty()) bar->SetButtons(ids.data(), static_cast<int>(ids.size()));
  if (own) own->RemoveGroupPlaceholders();
  const XTPButtonStyle style = nCaptionMode == 0 ? xtpButtonIcon : xtpButtonIconAndCaption;
  for (int i = 0; i < bar->GetControlCount(); ++i) {
    CXTPControl* control = bar->GetControl(i);
    // The groups' combo boxes and labels keep what their group gave them.
    if (control && (control->GetType() == xtpControlComboBox || control->GetType() == xtpControlLabel)) continue;
    CString caption;
    if (control && caption.LoadString(static_cast<UINT>(control->GetID()))) {
      const int cut = caption.Find('\n');
      control->SetCaption(cut >= 0 ? caption.Mid(cut + 1) : caption);
    }
    if (control) control->SetStyle(style);
  }
  bar->ShowTextBelowIcons(nCaptionMode == 2);
  RecalcLayout();
}

void CMainFrame::OnCustomizeToolBars() {
  if (!GetCommandBars() || GetAvailableButtonList().empty()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CToolbarButtonsSheet sheet(this, &GetAvailableButtonList());
  for (int i = 0; i < 2; ++i) {
    sheet.GetBarPage(i).m_ids = m_customBars[i].ids;
    sheet.GetBarPage(i).m_nCaptionMode = m_customBars[i].captionMode;
  }
  if (sheet.DoModal() != IDOK) return;
  for (int i = 0; i < 2; ++i) {
    const CToolbarButtonsPage& page = sheet.GetBarPage(i);
    if (page.m_ids == m_customBars[i].ids && page.m_nCaptionMode == m_customBars[i].captionMode) continue;
    const bool hadButtons = !m_customBars[i].ids.empty();
    SetCustomBar(i, page.m_ids, page.m_nCaptionMode);
    // A bar given its first buttons comes up at once; one left without buttons goes (it could
    // not be shown again). Any other bar keeps whether it shows.
    if (CXTPToolBar* bar = GetCustomToolBar(i); bar != nullptr && (!hadButtons || page.m_ids.empty()))
      bar->SetVisible(!page.m_ids.empty());
  }
  SaveCustomBars();
  RecalcLayout();
}

// 6215 / 6216 show or hide custom toolbar 1 / 2; a toolbar without buttons cannot be shown.
void CMainFrame::OnToggleCustomToolBar(UINT nID) {
  const int index = static_cast<int>(nID - kCmdToggleCustomBar1);
  CXTPToolBar* bar = GetCustomToolBar(index);
  if (bar == nullptr || m_customBars[index].ids.empty()) return;
  bar->SetVisible(!bar->IsVisible());
  RecalcLayout();
}

void CMainFrame::OnUpdateToggleCustomToolBar(CCmdUI* pCmdUI) {
  const int index = static_cast<int>(pCmdUI->m_nID - kCmdToggleCustomBar1);
  CXTPToolBar* bar = GetCustomToolBar(index);
  const BOOL usable = bar != nullptr && !m_customBars[index].ids.empty();
  pCmdUI->Enable(usable);
  pCmdUI->SetCheck(usable && bar->IsVisible() ? 1 : 0);
}
