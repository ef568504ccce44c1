#include "miratholm/web/CPaneModeCommands.h"

#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/web/CQuoteTitleDlg.h"
#include "platform/mfc/CCmdUI.h"

namespace {

enum : int { kModeTick = 1, kModeQuote = 4, kModeTimeSales = 5, kModeOption = 6, kModeSignal = 8, kModeKChart = 10 };

INT_PTR DefaultRunModal(CWnd* dlg) {
  if (auto* sheet = dynamic_cast<CPropertySheet*>(dlg)) return goxDoModal(sheet, 0, 1, 0);
  auto* d = dynamic_cast<CDialog*>(dlg);
  return d ? goxDoModal(d, 0, 1, 0) : 0;
}
CPaneModeCommands::RunModal g_runModal = &DefaultRunModal;

class CHandler : public IPaneModeCommands {
 public:
  void Run(CPaneFrame* frame, UINT id) override { CPaneModeCommands(frame).Run(id); }
  void Update(CPaneFrame* frame, CCmdUI* cmd) override { CPaneModeCommands(frame).Update(cmd); }
};

}  // namespace

void CPaneModeCommands::SetRunModal(RunModal run) { g_runModal = run ? run : &DefaultRunModal; }

IPaneModeCommands* CPaneModeCommands::Handler() {
  static CHandler handler;
  return &handler;
}

CModeData* CPaneModeCommands::ActiveModeData(int* mode) const {
  CPaneModeSet* set = m_pFrame ? m_pFrame->GetActiveModeSet() : nullptr;
  if (set == nullptr) return nullptr;
  if (mode) *mode = set->GetMode();
  return set->GetActiveModeData();
}

void CPaneModeCommands::Apply(CModeData* copy) {
  if (CPaneWnd* pane = m_pFrame ? m_pFrame->GetActivePane() : nullptr) pane->OnModeDataChanged(copy);
}

void CPaneModeCommands::Run(UINT id) {
  if (m_pFrame == nullptr) return;
  switch (id) {
    case 7103: SendCmd7511(); break;
    case 7104: EditQuoteTitle(); break;
    case 7105:
    case 7106: EditKChartSettings(static_cast<int>(id) - 7105); break;
    case 7107: EditOptionSettings(); break;
    case 7108: EditSignalSettings(); break;
    case 7109: SendCmd6121(); break;
    default:
      if (id >= 9661 && id <= 9665) SetColumns(static_cast<int>(id) - 9661);
      break;
  }
}

void CPaneModeCommands::Update(CCmdUI* cmd) {
  if (cmd == nullptr) return;
  int mode = -1;
  CModeData* data = ActiveModeData(&mode);
  const UINT id = cmd->m_nID;
  if (id >= 9661 && id <= 9665) {
    int column = 0;
    if (auto* quote = mode == kModeQuote ? dynamic_cast<CQuoteModeData*>(data) : nullptr) column = quote->GetColumn();
    if (auto* vur = mode == kModeTimeSales ? dynamic_cast<VURModeData*>(data) : nullptr) column = vur->GetColumn();
    cmd->Enable(m_pFrame && m_pFrame->GetActiveModeSet() != nullptr);
    cmd->SetCheck(column == static_cast<int>(id) - 9660);
    return;
  }
  BOOL on = FALSE;
  if (data != nullptr) {
    switch (id) {
      case 7103: on = mode == kModeTick; break;
      case 7104: on = mode == kModeQuote; break;
      case 7105:
      case 7106: {
        // The sheet of 7105 shows the main-chart page, that of 7106 the overlay and sub-chart
        // pages: each is offered while the settings show one of its pages.
        auto* k = mode == kModeKChart ? dynamic_cast<CKChartModeData*>(data) : nullptr;
        on = k && (id == 7105 ? k->GetShowPan(1) : (k->GetShowPan(2) || k->GetShowPan(3)));
        break;
      }
      case 7107: on = mode == kModeOption; break;
      case 7108: {
        auto* s = mode == kModeSignal ? dynamic_cast<CSignalModeData*>(data) : nullptr;
        on = s && s->GetShowDB();
        break;
      }
      case 7109: {
        CPageDocData* doc = m_pFrame->GetPageDocData();
        on = doc && doc->System;
        break;
      }
      default: break;
    }
  }
  cmd->Enable(on);
}

void CPaneModeCommands::SendCmd7511() {
  if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->SendMessage(WM_COMMAND, 7511, 0);
}

void CPaneModeCommands::SendCmd6121() {
  if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->SendMessage(WM_COMMAND, 6121, 0);
}

void CPaneModeCommands::SetColumns(int n) {
  if (m_pFrame == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(m_pFrame)) return;
  int mode = -1;
  CModeData* data = ActiveModeData(&mode);
  if (auto* vur = mode == kModeTimeSales ? dynamic_cast<VURModeData*>(data) : nullptr) {
    VURModeData copy;
    copy.CopyFrom(vur);
    copy.SetColumn(n + 1);
    Apply(&copy);
  } else if (auto* quote = mode == kModeQuote ? dynamic_cast<CQuoteModeData*>(data) : nullptr) {
    CQuoteModeData copy;
    copy.CopyFrom(quote);
    copy.SetColumn(n + 1);
    Apply(&copy);
  }
}

void CPaneModeCommands::EditQuoteTitle() {
  if (m_pFrame == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(m_pFrame)) return;
  int mode = -1;
  auto* quote = dynamic_cast<CQuoteModeData*>(ActiveModeData(&mode));
  if (quote == nullptr) return;
  CQuoteModeData copy;
  copy.CopyFrom(quote);
  CQuoteTitleDlg dlg(m_pFrame, &copy);
  if (g_runModal(&dlg) == 0) return;
  copy.CopyFrom(dlg.GetModeData());
  Apply(&copy);
}

void CPaneModeCommands::EditKChartSettings(int nPageSet) {
  if (m_pFrame == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(m_pFrame)) return;
  auto* k = dynamic_cast<CKChartModeData*>(ActiveModeData(nullptr));
  if (k == nullptr) return;
  CKChartModeData copy(*k);
  CKChartPropertySheet sheet(m_pFrame);
  sheet.m_data.AssignFrom(copy);
  sheet.AddPagesByLevel(nPageSet);
  sheet.SetShowIconButtons(FALSE);
  if (g_runModal(&sheet) != IDOK) return;
  copy.AssignFrom(sheet.m_data);
  Apply(&copy);
}

void CPaneModeCommands::EditOptionSettings() {
  if (m_pFrame == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(m_pFrame)) return;
  auto* o = dynamic_cast<COptionModeData*>(ActiveModeData(nullptr));
  if (o == nullptr) return;
  COptionModeData copy(*o);
  COptionModePropertySheet sheet(m_pFrame);
  sheet.m_data.CopyFrom(&copy);
  sheet.SetShowIconButtons(FALSE);
  if (g_runModal(&sheet) == 0) return;
  copy.CopyFrom(&sheet.m_data);
  Apply(&copy);
}

void CPaneModeCommands::EditSignalSettings() {
  if (m_pFrame == nullptr) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(m_pFrame)) return;
  auto* s = dynamic_cast<CSignalModeData*>(ActiveModeData(nullptr));
  if (s == nullptr || !s->GetShowDB()) return;
  CSignalModeData copy(*s);
  CSignalModePropertySheet sheet(m_pFrame);
  sheet.m_data = copy;
  sheet.SetShowIconButtons(FALSE);
  if (g_runModal(&sheet) != IDOK) return;
  copy = sheet.m_data;
  Apply(&copy);
}
