/*
 * Turns quick-code numbers into action objects and carries them out on a K-line chart pane. Edits
 * of the chart's make-up share one path: copy the pane's live mode data, change the copy, then
 * pass both to ApplyModeData and repaint if it reports success, so a cancelled dialog leaves the
 * live data alone. Simple display toggles write to the live data directly and then refresh the
 * chart. The list dialog behind the frequency and type choices works through a source object,
 * which loads its value from the copy, supplies the rows, follows the selection and saves the
 * value back after OK.
 */
#include "miratholm/chart/kline/CKChartPaneAction.h"

#include <cstdlib>
#include <ctime>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CSubChartDlg.h"
#include "miratholm/chart/kline/CTABaseWnd.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// Indexed by quick code minus 9. The third entry breaks the numeric sequence, so an id must be
// looked up here and not calculated: code 11 gives 6243, code 12 gives 6233.
constexpr UINT kToolCommands[20] = {6231, 6232, 6243, 6233, 6234, 6235, 6236, 6237, 6238, 6239,
                                    6240, 6241, 6242, 6244, 6245, 6246, 6247, 6248, 6249, 6250};
constexpr UINT kInspectorTool = 6244;
constexpr UINT kStrRemoveRefused = 43525, kStrAddRefused = 43526;
constexpr UINT kStrFreqTitle = 47360, kStrTypeTitle = 47361, kStrTypeBase = 47370;
constexpr UINT kListId = 1202, kListFrameId = 1141;
constexpr UINT kMsgDigitsSelected = 0x5F4;

// The list-position order of the chart types (the order of the chart-type commands).
constexpr int kTypeOrder[7] = {0, 1, 2, 3, 4, 6, 5};

// The template is registered once per process, from the dialog's constructor, so that it exists
// before the dialog is run.
void RegisterListChoiceTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 150, 200, "", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Font(9, "MS Shell Dlg")
      .Control("STATIC", kListFrameId, "", WS_VISIBLE | SS_ETCHEDFRAME, 4, 4, 142, 172)
      .Control("LISTBOX", kListId, "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 7, 7, 136, 166)
      .DefPushButton(IDOK, ACP("確定"), 39, 179, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 93, 179, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(IDD_LIST_CHOICE), t);
}

// Runs a list dialog on a working copy; TRUE when the pane took the edited copy over.
BOOL RunChoice(CKChartPaneWnd* pane, CListChoiceSource* source, bool typeDialog) {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(pane)) return FALSE;
  CKChartModeData* live = pane->GetKChartModeData();
  if (!live) return FALSE;
  CKChartModeData copy;
  if (typeDialog) copy.CopyBaseFrom(live);
  copy.AssignFrom(*live);
  // Must precede the dialog, whose OnInitDialog asks the source for rows, title and selection.
  source->LoadAndFill(&copy);
  CListChoiceDlg dlg(pane);
  dlg.SetSource(source);
  // Leaving here on cancel skips Save, and the working copy is simply dropped.
  if (goxDoModal(&dlg, 0, 1, 0) != IDOK) return FALSE;
  source->Save(&copy);
  // The active area was counted under the old type and may not exist under the new one, since
  // types 3, 4 and 6 are treated as having no sub-charts.
  if (typeDialog) copy.SetActiveArea(0);
  // The result of ApplyModeData decides only about the repaint; the function returns TRUE for any
  // dialog closed with OK.
  if (pane->ApplyModeData(live, &copy)) pane->Invalidate(TRUE);
  return TRUE;
}

// After a display setting was toggled: the page keeps it, the chart shows it.
void Repaint(CKChartPaneWnd* pane) {
  pane->SetModified(2);
  if (CTABaseWnd* chart = pane->GetChartWnd()) {
    // The chart takes over the changed settings before it is invalidated, so the next paint
    // already uses them.
    chart->RefreshSettings();
    chart->Invalidate();
  }
}

// The slot of the active sub-chart: the last slot looked at before the count of shown slots
// reached the active area.
int ActiveSlot(CKChartModeData* s) {
  // Areas count only shown slots, with area 0 as the main chart. With slots 0 and 2 shown and area
  // 2 active, the count reaches 2 at slot 2, the loop stops at i = 3 and the result is 2. Area 0
  // gives -1; running through all slots gives 5.
  const int f = s->GetFreq(), area = s->GetActiveArea();
  int count = 0, i = 0;
  for (; i < 6; ++i) {
    if (count >= area) break;
    if (s->GetSubChartSetting(f, i)->IsShown()) ++count;
  }
  return i - 1;
}

void RemoveSubChart(CKChartPaneWnd* pane) {
  CKChartModeData* live = pane->GetKChartModeData();
  if (!live) return;
  const int f = live->GetFreq(), type = live->GetChartType(f), areas = pane->GetAreaCount();
  const int active = live->GetActiveArea();
  const bool sixth = live->GetSubChartSetting(f, 5)->IsShown();
  // Besides single-area panes and types without sub-charts, this refuses a removal that would
  // leave slot 5 as the only area. With two areas, the other one is the main chart (area 0), or
  // for type 5, which has no main chart, the sub-chart at area 1.
  if (areas <= 1 || type == 3 || type == 4 || type == 6 ||
      (sixth && areas == 2 && ((type != 5 && active == 0) || (type == 5 && active == 1)))) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(pane, kStrRemoveRefused, 0);
    return;
  }
  // The main chart has no slot to hide, so its removal is handed to the pane as a command, sent
  // and finished before this returns.
  if (active == 0) {
    pane->SendMessage(WM_COMMAND, 8623, 0);
    return;
  }
  CKChartModeData copy;
  copy.AssignFrom(*live);
  const int slot = ActiveSlot(&copy);
  if (slot < 0 || slot > 5) return;
  // Only the shown flag is cleared; the rest of the slot's setting stays in the copy.
  copy.GetSubChartSetting(f, slot)->SetShown(FALSE);
  if (pane->ApplyModeData(live, &copy)) pane->Invalidate(TRUE);
}

bool HasSubCharts(CKChartModeData* s) {
  const int type = s->GetChartType(s->GetFreq());
  return type != 3 && type != 4 && type != 6;
}

// The slot of the active sub-chart, -1 when the active area is none of slots 0-4.
int ActiveDialogSlot(CKChartModeData* s) {
  // Counts like ActiveSlot but gives up slot 5: with slots 0 and 5 shown and area 2 active, the
  // count is reached only at i = 5, the loop ends at 6 and the result is -1, where ActiveSlot
  // returns 5. That keeps slot 5 out of the sub-chart dialogs.
  const int f = s->GetFreq(), area = s->GetActiveArea();
  int count = 0, i = 0;
  for (; i < 6; ++i) {
    if (count >= area) break;
    if (s->GetSubChartSetting(f, i)->IsShown()) ++count;
  }
  return i == 6 ? -1 : i - 1;
}

// Dialog needs a constructor taking the pane, plus Load and Store on the mode data. Store runs
// only after OK, so on cancel the slot is not written back.
template <class Dialog>
BOOL EditSlot(CKChartPaneWnd* pane, CKChartModeData* copy, int slot) {
  Dialog dlg(pane);
  dlg.Load(copy, slot);
  if (pane->RunSubChartDialog(&dlg) != IDOK) return FALSE;
  dlg.Store(copy);
  return TRUE;
}

// The sub-chart dialogs on the active sub-chart; on the main chart the overlay page of the
// settings sheet.
void RunSubChartDialog(CKChartPaneWnd* pane, bool paramDialog) {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(pane)) return;
  CKChartModeData* live = pane->GetKChartModeData();
  if (!live || !HasSubCharts(live)) return;
  // The main chart is edited in the settings sheet, whose m_data plays the part of the working
  // copy.
  if (live->GetActiveArea() == 0) {
    CKChartPropertySheet sheet(pane, 3);
    sheet.m_data.CopyBaseFrom(live);
    sheet.m_data.AssignFrom(*live);
    if (pane->RunSettingsSheet(&sheet) == IDOK && pane->ApplyModeData(live, &sheet.m_data)) pane->Invalidate(TRUE);
    return;
  }
  CKChartModeData copy;
  copy.AssignFrom(*live);
  const int slot = ActiveDialogSlot(&copy);
  if (slot < 0 || slot > 4) return;
  const BOOL ok = paramDialog ? EditSlot<CSubChartParamDlg>(pane, &copy, slot) : EditSlot<CSubChartDlg>(pane, &copy, slot);
  if (ok && pane->ApplyModeData(live, &copy)) pane->Invalidate(TRUE);
}

// The areas' kept ratios sum to 1, and a new slot's ratio and weight are 0: the layout would
// keep the others and give the new area no height. It takes an average sub-chart's share, which
// the other areas give up in proportion. Ratios never kept (all 0) are left for the layout to share.
void GiveNewAreaItsShare(CKChartModeData* s, int f, int slot) {
  // Only shown areas count, and the new slot is left out because its ratio is not yet meaningful.
  double total = s->HasMainChart(f) ? s->GetMainYRatio(f) : 0.0, subs = 0.0;
  int others = 0;
  for (int i = 0; i < 6; ++i) {
    if (i == slot || !s->IsSubChartShown(f, i)) continue;
    subs += s->GetSubYRatio(f, i);
    ++others;
  }
  total += subs;
  if (total <= 0.0) return;
  // Main 0.6 and two subs of 0.2 give share 0.2 and keep 1 / 1.2: main becomes 0.5 and all three
  // subs about 0.167. With only a main chart at 1.0, share is a third and keep 0.75, so the split
  // is 0.75 to 0.25.
  const double share = others > 0 && subs > 0.0 ? subs / others : total / 3.0;
  const double keep = total / (total + share);
  if (s->HasMainChart(f)) s->SetMainYRatio(f, s->GetMainYRatio(f) * keep);
  for (int i = 0; i < 6; ++i)
    if (i != slot && s->IsSubChartShown(f, i)) s->SetSubYRatio(f, i, s->GetSubYRatio(f, i) * keep);
  // Scaling the share by keep as well leaves the sum of all ratios at the former total.
  s->SetSubYRatio(f, slot, share * keep);
}

// A new sub-chart after the active area, its indicator chosen in the sub-chart dialog.
void AddSubChart(CKChartPaneWnd* pane) {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(pane)) return;
  CKChartModeData* live = pane->GetKChartModeData();
  if (!live || !HasSubCharts(live)) return;
  const int f = live->GetFreq();
  // Slot 5 does not count here; new sub-charts go only into slots 0 to 4.
  bool full = true;
  for (int i = 0; i < 5; ++i) full = full && live->GetSubChartSetting(f, i)->IsShown();
  if (full) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(pane, kStrAddRefused, 0);
    return;
  }
  CKChartModeData copy;
  copy.AssignFrom(*live);
  const CSubChartSetting fresh;
  // Closes gaps so that slot order matches area order: shown slots 0, 2 and 3 move to 0, 1 and 2,
  // and the others are reset. Reading from live while writing to copy means no setting is
  // overwritten before it has been moved.
  int next = 0;
  for (int i = 0; i < 5; ++i)
    if (live->GetSubChartSetting(f, i)->IsShown()) *copy.GetSubChartSetting(f, next++) = *live->GetSubChartSetting(f, i);
  for (int i = next; i < 5; ++i) *copy.GetSubChartSetting(f, i) = fresh;
  const bool sixth = live->GetSubChartSetting(f, 5)->IsShown();
  const int a = live->GetActiveArea();
  const int shownSubs = pane->GetAreaCount() - (live->GetChartType(f) == 5 ? 0 : 1);
  // The new area follows the active one, except when slot 5 is active: it then takes that position
  // and slot 5 stays last. With a main chart and slots 0, 1 and 5, shownSubs is 3; active area 3
  // gives area 3 and slot 2, active area 1 gives area 2 and slot 1.
  const int area = sixth && a == shownSubs ? a : a + 1;
  const int p = area - 1;
  if (p < 0 || p > 4) return;
  // Makes room by moving settings up one slot, from the top down so that none is overwritten. With
  // slots 0 to 2 in use and p = 1, 2 goes to 3 and 1 goes to 2. Slot 4 is free at this point,
  // because five shown slots were refused above.
  if (copy.GetSubChartSetting(f, p)->IsShown())
    for (int k = 4; k >= p; --k)
      if (copy.GetSubChartSetting(f, k)->IsShown() && k + 1 <= 4) *copy.GetSubChartSetting(f, k + 1) = *copy.GetSubChartSetting(f, k);
  *copy.GetSubChartSetting(f, p) = fresh;
  // The dialog starts from the fresh setting in slot p; on cancel the whole rearranged copy is
  // discarded.
  if (!EditSlot<CSubChartDlg>(pane, &copy, p)) return;
  copy.GetSubChartSetting(f, p)->SetShown(TRUE);
  GiveNewAreaItsShare(&copy, f, p);
  copy.SetActiveArea(area);
  if (pane->ApplyModeData(live, &copy)) pane->Invalidate(TRUE);
}

void ApplyLayout(CKChartPaneWnd* pane, int n) {
  CKChartModeData* live = pane->GetKChartModeData();
  // n is the number of areas including the main chart.
  if (!live || n < 1 || n > 9) return;
  CKChartModeData copy;
  copy.AssignFrom(*live);
  copy.SetChartTypeAll(1);
  // n = 4 shows slots 0 to 2; 7, 8 and 9 all show the six slots there are. The slots are switched
  // for the current frequency only.
  const int shown = std::min(n - 1, 6), f = copy.GetFreq();
  for (int i = 0; i < 6; ++i) copy.GetSubChartSetting(f, i)->SetShown(i < shown);
  copy.SetActiveArea(0);
  if (pane->ApplyModeData(live, &copy)) pane->Invalidate(TRUE);
}

}  // namespace

// Returns 0 for a frequency without a partner, which the caller takes as nothing to post.
UINT KChartPairedFreqCommand(int freq) {
  switch (freq) {
    case 8: return 8614;
    case 9: return 8615;
    case 10: return 8616;
    case 11: return 8611;
    case 12: return 8612;
    case 13: return 8613;
    default: return 0;
  }
}

// Never returns null: an unknown index, or 29 and 30 with layout 0 or less, yields an action of
// kind None that does nothing when executed.
std::unique_ptr<CKChartSimpleAction> MakeKChartQuickCodeAction(int index, int layout) {
  using K = KChartActionKind;
  switch (index) {
    case 0: return std::make_unique<CKChartSimpleAction>(K::FreqDlg);
    case 1: return std::make_unique<CKChartSimpleAction>(K::TypeDlg);
    case 2: return std::make_unique<CKChartSimpleAction>(K::SubChartDlg);
    case 3: return std::make_unique<CKChartSimpleAction>(K::SubChartParamDlg);
    case 4: return std::make_unique<CKChartSimpleAction>(K::AddSubChart);
    case 5: return std::make_unique<CKChartSimpleAction>(K::RemoveSubChart);
    case 6: return std::make_unique<CKChartSimpleAction>(K::ToggleGrid);
    case 7: return std::make_unique<CKChartSimpleAction>(K::ToggleHighLow);
    case 8: return std::make_unique<CKChartSimpleAction>(K::ToggleInspector);
    case 29:
      if (layout > 0) return std::make_unique<CKChartSimpleAction>(K::ToggleValueLabels);
      break;
    case 30:
      if (layout > 0) return std::make_unique<CKChartSimpleAction>(K::SymbolCmd);
      break;
    default:
      if (index >= 9 && index <= 28) return std::make_unique<CKChartSimpleAction>(K::ToolCmd, kToolCommands[index - 9]);
      break;
  }
  return std::make_unique<CKChartSimpleAction>(K::None);
}

void CKChartSimpleAction::Execute(CPaneWnd* wnd) {
  using K = KChartActionKind;
  // The frame's tool manager turns the inspector on or off in any pane with a chart for the tools;
  // without a host that does it the frame's inspector command is posted instead.
  if (m_kind == K::ToggleInspector && wnd && wnd->GetSafeHwnd())
    if (IPaneToolHost* host = GetPaneToolHost(); host && host->TogglePaneInspector(wnd)) return;
  // Everything from here on needs a K-line pane with a live window; any other pane, or a null one,
  // is ignored.
  auto* pane = dynamic_cast<CKChartPaneWnd*>(wnd);
  if (!pane || !pane->m_hWnd) return;
  CKChartModeData* s = pane->GetKChartModeData();
  auto postToFrame = [pane](UINT id) {
    // Drops ids outside the range covered by kToolCommands before they reach the frame.
    if (id < 6231 || id > 6250) return;
    if (CWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(pane) : nullptr) frame->PostMessage(WM_COMMAND, id, 0);
  };
  switch (m_kind) {
    case K::None: break;
    case K::ToolCmd: postToFrame(static_cast<UINT>(m_value)); break;
    case K::ToggleInspector: postToFrame(kInspectorTool); break;
    case K::FreqDlg: {
      CFreqChoiceSource source;
      RunChoice(pane, &source, false);
      break;
    }
    case K::TypeDlg: {
      CChartTypeChoiceSource source;
      RunChoice(pane, &source, true);
      break;
    }
    case K::RemoveSubChart: RemoveSubChart(pane); break;
    case K::SubChartDlg: RunSubChartDialog(pane, false); break;
    case K::SubChartParamDlg: RunSubChartDialog(pane, true); break;
    case K::AddSubChart: AddSubChart(pane); break;
    case K::Layout: ApplyLayout(pane, m_value); break;
    case K::StepSymbol: pane->StepSymbol(static_cast<UINT>(m_value & 0xFFFF)); break;
    // Posted, not sent, so the command runs only after this action has returned.
    case K::PostCmd: pane->PostMessage(WM_COMMAND, static_cast<WPARAM>(m_value), 0); break;
    case K::SymbolCmd: pane->PostMessage(WM_COMMAND, 8995, 0); break;
    case K::PairedFreq:
      if (s)
        if (const UINT id = KChartPairedFreqCommand(s->GetFreq())) pane->PostMessage(WM_COMMAND, id, 0);
      break;
    case K::ToggleGrid:
      if (s) {
        s->SetShowGrid(!s->GetShowGrid());
        Repaint(pane);
      }
      break;
    case K::ToggleHighLow:
      if (s) {
        const int type = s->GetChartType(s->GetFreq());
        // Leaves the switch with the setting unchanged for these two types.
        if (type == 3 || type == 6) break;
        s->SetShowHighLowPrice(!s->GetShowHighLowPrice());
        // The chart's high and low data is brought up to date before Repaint invalidates the
        // window.
        if (CTABaseWnd* chart = pane->GetChartWnd()) {
          chart->UpdateHighLowPrice();
          BOOL changed = FALSE;
          chart->CalcKChartInfo(TRUE, &changed);
        }
        Repaint(pane);
      }
      break;
    case K::ToggleMAMarks:
      if (s) {
        s->SetShowMAMarks(!s->GetShowMAMarks());
        Repaint(pane);
      }
      break;
    case K::ToggleValueLabels:
      if (s) {
        s->SetShowValueLabels(!s->GetShowValueLabels());
        Repaint(pane);
      }
      break;
    case K::ToggleMALabels:
      if (s) {
        s->SetShowMALabels(!s->GetShowMALabels());
        Repaint(pane);
      }
      break;
    case K::ToggleRightScale:
      if (s) {
        s->SetShowRightScale(!s->GetShowRightScale());
        RECT r;
        pane->GetClientRect(&r);
        // Sending each window its present size makes it lay itself out again without a real
        // resize. The pane goes first, and the chart's rectangle is read only afterwards because
        // the pane's layout may have changed it.
        pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
        if (CTABaseWnd* chart = pane->GetChartWnd()) {
          RECT c;
          chart->GetClientRect(&c);
          chart->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
        }
        pane->PostMessage(WM_COMMAND, 8554, 0);
      }
      break;
    case K::ToggleCoord:
      if (s && pane->GetChartWnd()) {
        // ApplySettings receives the old and the new state, so the old one has to be copied before
        // the live data changes.
        CKChartModeData before;
        before.AssignFrom(*s);
        // Switches between 1 and 2; any value other than 1 becomes 1.
        s->SetCoordTypeAll(s->GetCoordType() == 1 ? 2 : 1);
        pane->GetChartWnd()->ApplySettings(&before, s);
        pane->GetChartWnd()->Invalidate();
      }
      break;
    case K::MaximizeArea:
      if (CTABaseWnd* chart = pane->GetChartWnd()) chart->ToggleMaximizeArea();
      break;
    case K::NextArea:
      if (CTABaseWnd* chart = pane->GetChartWnd()) chart->SelectNextArea(m_value ? TRUE : FALSE);
      break;
    case K::Scroll:
      if (CTABaseWnd* chart = pane->GetChartWnd()) chart->ScrollByBars(m_value);
      break;
  }
}

// ---- Numbered list box ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNumberedListBox, CListBox)
  ON_WM_CHAR()
END_MESSAGE_MAP()

void CNumberedListBox::OnChar(UINT ch, UINT, UINT) { TypeDigit(ch, static_cast<long long>(std::time(nullptr))); }

// now is in seconds. In a list of 12 rows, typing 1 selects row 1; a 5 soon after makes 15, which
// exceeds 12, so leading digits are dropped until 5 is left and row 5 is selected. A lone 0
// becomes index -1, which clears the selection.
void CNumberedListBox::TypeDigit(UINT ch, long long now) {
  if (ch < '0' || ch > '9') return;
  // The number is timed from its first digit: later digits extend it only within two seconds
  // of that one, however quickly they follow each other.
  if (m_begun && m_start >= now - 2) {
    m_digits += static_cast<char>(ch);
    const int count = GetCount();
    while (!m_digits.IsEmpty() && std::atoi(m_digits) > count) m_digits = m_digits.Mid(1);
  } else {
    m_digits = CString(static_cast<char>(ch));
    m_start = now;
    m_begun = true;
  }
  SetCurSel(std::atoi(m_digits) - 1);
  // SetCurSel sends the parent no selection notification, so this message tells it about the
  // change.
  if (CWnd* parent = GetParent()) parent->PostMessage(kMsgDigitsSelected, 0, 0);
}

// ---- Choice sources ------------------------------------------------------------------------

void CListChoiceSource::FormatItem(int index, int count, CString* text) {
  // A position at or beyond count leaves the text as it is, without a number.
  if (index < 0 || index + 1 > count) return;
  CString out;
  out.Format("%-3d%s%s", index + 1, "  ", static_cast<LPCSTR>(*text));
  *text = out;
}

// Returns the position in iteration order, or kCount when the stored code is not among the
// entries.
int CFreqChoiceSource::GetSelIndex() {
  int pos = 0;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(FALSE); ++it, ++pos)
    if (it.GetCode() == m_value) return pos;
  return CFreqIterator::kCount;
}

// A position outside the iterated range, including -1 for no selection, keeps the previous value.
void CFreqChoiceSource::SetSelIndex(int index) {
  int pos = 0;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(FALSE); ++it, ++pos)
    if (pos == index) {
      if (CFrequencyUtility::IsValid(it.GetCode())) m_value = it.GetCode();
      return;
    }
}

void CFreqChoiceSource::Load(CKChartModeData* s) { m_value = s->GetFreq(); }
void CFreqChoiceSource::Save(CKChartModeData* s) { s->SetFreq(m_value); }

void CFreqChoiceSource::Fill() {
  m_items.clear();
  int pos = 0;
  const int count = CFrequencyUtility::size(FALSE);
  // Goes up to End(TRUE), while numbers stop at size(FALSE); an entry at or past that count is
  // listed unnumbered.
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it, ++pos) {
    CString text = CFrequencyUtility::GetDlgString(it.GetCode());
    FormatItem(pos, count, &text);
    m_items.push_back(text);
  }
  m_title.LoadString(kStrFreqTitle);
}

// Position and type value differ at the end of the list: type 6 is at position 5 and type 5 at
// position 6. An unknown value selects position 1.
int CChartTypeChoiceSource::GetSelIndex() {
  for (int i = 0; i < 7; ++i)
    if (kTypeOrder[i] == m_value) return i;
  return 1;
}

void CChartTypeChoiceSource::SetSelIndex(int index) {
  if (index >= 0 && index < 7) m_value = kTypeOrder[index];
}

void CChartTypeChoiceSource::Load(CKChartModeData* s) { m_value = s->GetChartType(s->GetFreq()); }
void CChartTypeChoiceSource::Save(CKChartModeData* s) { s->SetChartTypeAll(m_value); }

void CChartTypeChoiceSource::Fill() {
  m_items.clear();
  for (int i = 0; i < 7; ++i) {
    CString text;
    // The string ids follow list positions, not type values, so they have to stay in step with
    // kTypeOrder.
    text.LoadString(kStrTypeBase + static_cast<UINT>(i));
    FormatItem(i, 7, &text);
    m_items.push_back(text);
  }
  m_title.LoadString(kStrTypeTitle);
}

// ---- List-choice dialog --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CListChoiceDlg, CDialog)
  ON_LBN_SELCHANGE(kListId, OnSelChange)
END_MESSAGE_MAP()

CListChoiceDlg::CListChoiceDlg(CWnd* parent) : CDialog(IDD_LIST_CHOICE, parent) { RegisterListChoiceTemplate(); }

// The order matters: the base class must run before the list control is subclassed, and FitToItems
// measures the rows that FillList adds.
BOOL CListChoiceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kListId, this);
  FillList();
  FitToItems();
  return TRUE;
}

void CListChoiceDlg::FitToItems() {
  if (!m_list.m_hWnd) return;
  int total = 0, h = 0;
  {
    CClientDC dc(this);
    // A new client DC does not carry the dialog's font; without selecting it the measured heights
    // would not match the rows.
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    for (int i = 0; i < m_list.GetCount(); ++i) {
      CString text;
      m_list.GetText(i, text);
      h = static_cast<int>(dc.GetTextExtent(text).cy);
      total += h;
    }
    if (old) dc.SelectObject(old);
  }
  if (total == 0) return;
  auto clientRect = [this](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  const CRect list = clientRect(&m_list);
  CWnd* frame = GetDlgItem(kListFrameId);
  // The distance from the frame's top to the list's top, used again below the list so that the
  // frame surrounds it evenly.
  const int gap = frame ? list.top - clientRect(frame).top : 0;
  // A list with room for more than three further lines shrinks to its lines and one more.
  int d = 0, height = list.Height();
  // A list 270 high with seven rows of 16 has total 112; the spare 158 exceeds 48, so height
  // becomes 128 and d 142.
  if (list.Height() - total > 3 * h) {
    height = total + h;
    d = list.Height() - height;
    m_list.SetWindowPos(nullptr, list.left, list.top, list.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (frame) {
    const CRect f = clientRect(frame);
    frame->SetWindowPos(nullptr, f.left, f.top, f.Width(), 2 * gap + height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (d == 0) return;
  // The buttons move up by the height the list lost, and the dialog then shrinks by the same
  // amount with its top left corner in place.
  for (int id : {IDOK, IDCANCEL})
    if (CWnd* button = GetDlgItem(id)) {
      const CRect b = clientRect(button);
      button->SetWindowPos(nullptr, b.left, b.top - d, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  CRect w;
  GetWindowRect(&w);
  SetWindowPos(nullptr, 0, 0, w.Width(), w.Height() - d, SWP_NOMOVE | SWP_NOOWNERZORDER | SWP_NOZORDER);
}

void CListChoiceDlg::FillList() {
  std::vector<CString> items;
  CString title;
  int sel = -1;
  if (m_source) {
    m_source->GetItems(&items);
    title = m_source->GetTitle();
    sel = m_source->GetSelIndex();
  }
  SetWindowText(title);
  m_list.ResetContent();
  // The template's list box has no LBS_SORT, so rows keep the order of the source and a row index
  // can be passed straight to SetSelIndex.
  for (const CString& item : items) m_list.AddString(item);
  m_list.SetCurSel(sel);
}

void CListChoiceDlg::OnSelChange() {
  // GetCurSel gives -1 when nothing is selected, which both sources in this file ignore.
  if (m_source) m_source->SetSelIndex(m_list.GetCurSel());
}

void CListChoiceDlg::OnOK() {
  // Reads the selection once more because one made by typed digits goes through SetCurSel and does
  // not trigger OnSelChange. It must happen before the base class closes the dialog, as the caller
  // saves the source's value next.
  if (m_source) m_source->SetSelIndex(m_list.GetCurSel());
  CDialog::OnOK();
}
