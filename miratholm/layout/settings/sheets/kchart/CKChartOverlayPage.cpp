/*
 * Moves overlay values between the working copy's main-chart settings, one record per frequency
 * and a single set of controls. ResetControls loads the records and shows one; a change of
 * frequency saves the controls into the old record before showing the new one; Commit saves the
 * controls a last time and writes the records out. m_shownFreq names the record that validation,
 * saving and the check-box handlers work on, so it may change only after the controls have been
 * saved. Check boxes reach the record on each click, spin boxes and lists only through a save.
 */
#include "miratholm/layout/settings/sheets/kchart/CKChartOverlayPage.h"

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

using namespace kchart_pages;

namespace {

// Each kFirst id starts a consecutive run, because the code addresses controls as first + index:
// the MA spin boxes take 1121-1126, so the channel's can start at 1127. The message map repeats
// these numbers as literals, so change both together.
enum : int {
  kCopy = 1101, kFirstMASpin = 1121, kFirstChannel = 1127, kFirstBand = 1131, kFirstSAR = 1135, kFirstMACheck = 1181,
  kAlligator = 1187, kChannel = 1188, kBand = 1189, kSAR = 1190, kCDP = 1191, kPageFlag = 1195, kFreq = 1242,
  kFirstCalc = 1243, kFirstBasis = 1249,
};
// Base of three consecutive strings (44090-44092), which is why the six price-basis strings start
// at 44093. The position in each run is also the list index and the stored type.
constexpr UINT kCalcText = 44090;
constexpr UINT kBasisText = 44093;
constexpr UINT kSARNotBelow = 43517;

// Values are integers scaled by 10^dp: with dp 2 a stored 200 reads 2.00, and the third SAR value,
// with dp 1, stores 0.2 as 2.
struct Param {
  int def, min, max, dp;
};
constexpr int kMADefaults[6] = {5, 10, 20, 30, 60, 240};
// The default of 0 here is never used: each line takes its own from kMADefaults.
constexpr Param kMARange = {0, 1, 720, 0};
constexpr Param kChannelParams[4] = {{10, 1, 360, 0}, {3, 1, 50, 0}, {3, 1, 50, 0}, {1, 1, 5, 0}};
constexpr Param kBandParams[4] = {{20, 1, 360, 0}, {200, 1, 1000, 2}, {200, 1, 1000, 2}, {1, 1, 5, 0}};
constexpr Param kSARParams[3] = {{2, 1, 10, 2}, {2, 1, 10, 2}, {2, 1, 10, 1}};

// The default comes separately from the range because the MA lines share one range but not one
// default: a stored 9999 for the first line is above 720 and becomes 5.
int InRange(int v, int def, const Param& p) { return v >= p.min && v <= p.max ? v : def; }

// The local static makes the registration run once, however many pages are constructed. It must
// have happened before the dialog is created, so the constructor calls it.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 190, ACP("疊圖"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("週期:"), 7, 8, 24, 8)
        .ComboBox(kFreq, 32, 6, 80, 160, list)
        .PushButton(kCopy, ACP("套用至所有週期"), 120, 5, 80, 14);
    static const char* const kMANames[6] = {"MA1", "MA2", "MA3", "MA4", "MA5", "MA6"};
    for (int i = 0; i < 6; ++i) {
      const int y = 26 + i * 15;
      t.CheckBox(kFirstMACheck + i, kMANames[i], 7, y + 1, 34, 10)
          .EditText(kFirstMASpin + i, 44, y, 40, 13)
          .ComboBox(kFirstCalc + i, 90, y, 56, 80, list)
          .ComboBox(kFirstBasis + i, 150, y, 56, 100, list);
    }
    t.CheckBox(kAlligator, ACP("鱷魚線"), 214, 27, 60, 10).CheckBox(kCDP, "CDP", 214, 42, 60, 10);
    const struct {
      int check;
      const char* caption;
      int first, count;
    } rows[3] = {{kChannel, ACP("均線通道"), kFirstChannel, 4},
                 {kBand, ACP("布林通道"), kFirstBand, 4},
                 {kSAR, "SAR", kFirstSAR, 3}};
    for (int r = 0; r < 3; ++r) {
      const int y = 120 + r * 16;
      t.CheckBox(rows[r].check, rows[r].caption, 7, y + 1, 50, 10);
      for (int j = 0; j < rows[r].count; ++j) t.EditText(rows[r].first + j, 60 + j * 46, y, 42, 13);
    }
    t.CheckBox(kPageFlag, ACP("設定指令顯示此頁"), 7, 172, 120, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_KCHART_OVERLAY_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// The six MA check boxes share one handler; the range must cover kFirstMACheck to kFirstMACheck +
// 5.
BEGIN_MESSAGE_MAP(CKChartOverlayPage, CModePropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1186, OnMA)
  ON_BN_CLICKED(1187, OnAlligator)
  ON_BN_CLICKED(1188, OnChannel)
  ON_BN_CLICKED(1189, OnBand)
  ON_BN_CLICKED(1190, OnSAR)
  ON_BN_CLICKED(1191, OnCDP)
  ON_BN_CLICKED(1195, OnPageFlag)
  ON_BN_CLICKED(1101, OnCopyToAll)
  ON_CBN_SELCHANGE(1242, OnFreqChange)
  ON_CBN_DROPDOWN(1242, OnFreqDropDown)
END_MESSAGE_MAP()

CKChartOverlayPage::CKChartOverlayPage() : CModePropertyPage(IDD_KCHART_OVERLAY_PAGE) { RegisterTemplate(); }

// Null when there is no working copy or it is of another type; callers test for that.
CKChartModeData* CKChartOverlayPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

void CKChartOverlayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  // The first exchange runs inside OnInitDialog, before ResetControls, so the chart's frequency
  // has to be picked here for the record below to be the right one. Later exchanges leave the
  // user's choice alone.
  if (!m_loaded) {
    if (CKChartModeData* d = Data()) m_shownFreq = ShownFreq(d->GetFreq());
    m_loaded = true;
  }
  for (int i = 0; i < 6; ++i) {
    DDX_Control(pDX, kFirstMACheck + i, m_chkMA[i]);
    DDX_Control(pDX, kFirstCalc + i, m_cbCalc[i]);
    DDX_Control(pDX, kFirstBasis + i, m_cbBasis[i]);
  }
  DDX_Control(pDX, kAlligator, m_chkAlligator);
  DDX_Control(pDX, kChannel, m_chkChannel);
  DDX_Control(pDX, kBand, m_chkBand);
  DDX_Control(pDX, kSAR, m_chkSAR);
  DDX_Control(pDX, kCDP, m_chkCDP);
  DDX_Control(pDX, kPageFlag, m_chkPage);
  DDX_Control(pDX, kFreq, m_cbFreq);
  DDX_Control(pDX, kCopy, m_btnCopy);
  // Bound to the record on screen: whoever calls UpdateData must do so while m_shownFreq still
  // names the frequency whose values the controls hold.
  CKChartOverlayRecord& r = m_records[m_shownFreq];
  for (int i = 0; i < 6; ++i) {
    DDX_SpinBox(pDX, kFirstMASpin + i, m_spMA[i], kMARange.min, kMARange.max, 0, r.maPeriod[i]);
    // The check follows the exchange of the same control, as MFC expects, so that a failure puts
    // the focus there. A line that is off skips it, so a bad number in it blocks nothing.
    if (Checked(m_chkMA[i])) DDV_MinMaxSpinBox(pDX, kFirstMASpin + i, m_spMA[i], kMARange.min, kMARange.max, 0, r.maPeriod[i]);
  }
  for (int j = 0; j < 4; ++j) {
    const Param& p = kChannelParams[j];
    DDX_SpinBox(pDX, kFirstChannel + j, m_spChannel[j], p.min, p.max, p.dp, r.channel[j]);
    if (Checked(m_chkChannel)) DDV_MinMaxSpinBox(pDX, kFirstChannel + j, m_spChannel[j], p.min, p.max, p.dp, r.channel[j]);
  }
  for (int j = 0; j < 4; ++j) {
    const Param& p = kBandParams[j];
    DDX_SpinBox(pDX, kFirstBand + j, m_spBand[j], p.min, p.max, p.dp, r.band[j]);
    if (Checked(m_chkBand)) DDV_MinMaxSpinBox(pDX, kFirstBand + j, m_spBand[j], p.min, p.max, p.dp, r.band[j]);
  }
  for (int j = 0; j < 3; ++j) {
    const Param& p = kSARParams[j];
    DDX_SpinBox(pDX, kFirstSAR + j, m_spSAR[j], p.min, p.max, p.dp, r.sar[j]);
    if (Checked(m_chkSAR)) DDV_MinMaxSpinBox(pDX, kFirstSAR + j, m_spSAR[j], p.min, p.max, p.dp, r.sar[j]);
  }
}

BOOL CKChartOverlayPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  ResetControls();
  return TRUE;
}

// Copies one frequency's stored settings into its record, replacing out-of-range numbers with
// defaults. A frequency without a main setting is left as it was.
void CKChartOverlayPage::LoadRecord(int freq) {
  CKChartMainSetting* m = m_mainSettings[freq];
  if (!m) return;
  CKChartOverlayRecord& r = m_records[freq];
  for (int i = 0; i < 6; ++i) {
    r.maShown[i] = m->IsMAShown(i) ? 1 : 0;
    r.maPeriod[i] = InRange(m->GetMA(i), kMADefaults[i], kMARange);
    r.maCalcType[i] = m->GetMACalcType(i);
    r.maBasisType[i] = m->GetMABasisType(i);
  }
  r.alligator = m->GetAlligator() ? 1 : 0;
  r.channelShown = m->GetMAChannelShown() ? 1 : 0;
  for (int j = 0; j < 4; ++j) r.channel[j] = InRange(m->GetMAChannel(j), kChannelParams[j].def, kChannelParams[j]);
  r.bandShown = m->GetBBandShown() ? 1 : 0;
  for (int j = 0; j < 4; ++j) r.band[j] = InRange(m->GetBBand(j), kBandParams[j].def, kBandParams[j]);
  r.sarShown = m->GetSARShown() ? 1 : 0;
  for (int j = 0; j < 3; ++j) r.sar[j] = InRange(m->GetSAR(j), kSARParams[j].def, kSARParams[j]);
  r.cdpShown = m->GetCDP() ? 1 : 0;
}

// Fills the controls from a record without saving what they held, so SaveControls must come first
// if the edits matter. Range and decimals are set before the value they apply to, and the lists
// are refilled before an entry is selected.
void CKChartOverlayPage::ShowRecord(int freq) {
  const CKChartOverlayRecord& r = m_records[freq];
  for (int i = 0; i < 6; ++i) {
    Check(m_chkMA[i], r.maShown[i]);
    m_spMA[i].SetRange(kMARange.min, kMARange.max);
    m_spMA[i].SetDP(0);
    m_spMA[i].SetValue(r.maPeriod[i]);
    m_cbCalc[i].ResetContent();
    for (UINT s = 0; s < 3; ++s) m_cbCalc[i].AddString(Str(kCalcText + s));
    m_cbCalc[i].SetCurSel(r.maCalcType[i]);
    m_cbBasis[i].ResetContent();
    for (UINT s = 0; s < 6; ++s) m_cbBasis[i].AddString(Str(kBasisText + s));
    m_cbBasis[i].SetCurSel(r.maBasisType[i]);
  }
  Check(m_chkAlligator, r.alligator);
  Check(m_chkChannel, r.channelShown);
  Check(m_chkBand, r.bandShown);
  Check(m_chkSAR, r.sarShown);
  Check(m_chkCDP, r.cdpShown);
  auto show = [](CGoxSpinBox& box, const Param& p, int value) {
    box.SetRange(p.min, p.max);
    box.SetDP(p.dp);
    // Fractional boxes use their precision, so a SAR value of 2 shows as 0.02.
    box.SetUsePrecision(p.dp > 0);
    box.SetValue(value);
  };
  for (int j = 0; j < 4; ++j) show(m_spChannel[j], kChannelParams[j], r.channel[j]);
  for (int j = 0; j < 4; ++j) show(m_spBand[j], kBandParams[j], r.band[j]);
  for (int j = 0; j < 3; ++j) show(m_spSAR[j], kSARParams[j], r.sar[j]);
  // The page flag belongs to the whole working copy, not to a frequency; 2 is this page's index in
  // the sheet.
  if (CKChartModeData* d = Data()) Check(m_chkPage, d->GetShowPan(2));
}

// Reads spin boxes and lists only; the check boxes are already in the record through their click
// handlers. A box that yields no number or a list without a selection keeps the record's earlier
// value.
void CKChartOverlayPage::SaveControls(int freq) {
  CKChartOverlayRecord& r = m_records[freq];
  auto read = [](CGoxSpinBox& box, int& into) {
    int v = 0;
    if (box.GetValue(v)) into = v;
  };
  for (int i = 0; i < 6; ++i) {
    read(m_spMA[i], r.maPeriod[i]);
    if (m_cbCalc[i].GetCurSel() != CB_ERR) r.maCalcType[i] = m_cbCalc[i].GetCurSel();
    if (m_cbBasis[i].GetCurSel() != CB_ERR) r.maBasisType[i] = m_cbBasis[i].GetCurSel();
  }
  for (int j = 0; j < 4; ++j) read(m_spChannel[j], r.channel[j]);
  for (int j = 0; j < 4; ++j) read(m_spBand[j], r.band[j]);
  for (int j = 0; j < 3; ++j) read(m_spSAR[j], r.sar[j]);
}

void CKChartOverlayPage::ResetControls() {
  CKChartModeData* d = Data();
  if (!d) return;
  // -1 lies below every minimum, so it marks numbers that LoadRecord has not filled in.
  for (auto& [freq, r] : m_records) {
    r.maPeriod.fill(-1);
    r.channel.fill(-1);
    r.band.fill(-1);
    r.sar.fill(-1);
    r.maCalcType.fill(0);
    r.maBasisType.fill(0);
  }
  FillFreqCombo(m_cbFreq, d->GetFreq());
  // The setting pointers are fetched again on every reset, and before LoadRecord, which reads
  // through them.
  m_mainSettings.clear();
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    m_mainSettings[it.GetCode()] = d->GetMainSetting(it.GetCode());
  }
  for (const auto& entry : m_mainSettings) LoadRecord(entry.first);
  const int freq = SelectedFreq(m_cbFreq);
  ShowRecord(freq);
  m_shownFreq = freq;
}

void CKChartOverlayPage::ChooseFreq(int freq) {
  SelectFreq(m_cbFreq, freq);
  // Selecting a combo entry from code sends no CBN_SELCHANGE, so the handler is called directly.
  OnFreqChange();
}

void CKChartOverlayPage::OnFreqChange() {
  const int freq = SelectedFreq(m_cbFreq);
  if (freq == m_shownFreq || freq == 0) return;
  // Validates against the old record. If it fails, say with 0 typed for a shown MA line (minimum
  // 1), the combo goes back and the old frequency stays on screen.
  if (!UpdateData(TRUE)) {
    SelectFreq(m_cbFreq, m_shownFreq);
    return;
  }
  SaveControls(m_shownFreq);
  ShowRecord(freq);
  m_shownFreq = freq;
}

void CKChartOverlayPage::OnFreqDropDown() {
  if (const int freq = SelectedFreq(m_cbFreq)) m_shownFreq = freq;
}

void CKChartOverlayPage::OnCopyToAll() {
  if (!UpdateData(TRUE)) return;
  SaveControls(m_shownFreq);
  // A copy by value, since the loops below write into the same map. The first loop overwrites the
  // existing records, the second also creates those still lacking for a known frequency.
  const CKChartOverlayRecord shown = m_records[m_shownFreq];
  for (auto& [freq, r] : m_records) {
    if (freq != m_shownFreq) r = shown;
  }
  for (const auto& entry : m_mainSettings) {
    if (entry.first != m_shownFreq) m_records[entry.first] = shown;
  }
}

// The id is not needed: all six flags are read again on any click.
void CKChartOverlayPage::OnMA(UINT) {
  CKChartOverlayRecord& r = m_records[m_shownFreq];
  for (int i = 0; i < 6; ++i) r.maShown[i] = Checked(m_chkMA[i]);
}

void CKChartOverlayPage::OnAlligator() { m_records[m_shownFreq].alligator = Checked(m_chkAlligator); }
void CKChartOverlayPage::OnChannel() { m_records[m_shownFreq].channelShown = Checked(m_chkChannel); }
void CKChartOverlayPage::OnBand() { m_records[m_shownFreq].bandShown = Checked(m_chkBand); }
void CKChartOverlayPage::OnSAR() { m_records[m_shownFreq].sarShown = Checked(m_chkSAR); }
void CKChartOverlayPage::OnCDP() { m_records[m_shownFreq].cdpShown = Checked(m_chkCDP); }

void CKChartOverlayPage::OnPageFlag() {
  if (CKChartModeData* d = Data()) d->SetShowPan(2, Checked(m_chkPage));
}

BOOL CKChartOverlayPage::OnSetActive() {
  // The combo has no window until the first data exchange attaches it. Coming back to the page
  // shows the chart's frequency again, whatever was chosen here before.
  if (CKChartModeData* d = Data(); d && m_cbFreq.GetSafeHwnd()) {
    const int freq = SelectFreq(m_cbFreq, d->GetFreq());
    ShowRecord(freq);
    m_shownFreq = freq;
  }
  return CModePropertyPage::OnSetActive();
}

BOOL CKChartOverlayPage::OnKillActive() {
  // Saved now because OnSetActive will refill the controls, perhaps from another frequency's
  // record.
  if (const int freq = SelectedFreq(m_cbFreq)) SaveControls(freq);
  return CModePropertyPage::OnKillActive();
}

BOOL CKChartOverlayPage::Commit() {
  if (!UpdateData(TRUE)) return FALSE;
  const int selected = SelectedFreq(m_cbFreq);
  if (selected) SaveControls(selected);
  if (Checked(m_chkSAR)) {
    int first = 0, last = 0;
    m_spSAR[0].GetValue(first);
    m_spSAR[2].GetValue(last);
    // Brings the two scales together before comparing: 0.10 is held as 10 and 0.1 as 1, both give
    // 0.1, and the equal pair is refused.
    const double a = first / 100.0, b = last / 10.0;
    if (!(a < b)) {
      GetCommonHost()->AppMessageBoxId(this, kSARNotBelow, 0);
      return FALSE;
    }
  }
  for (const auto& [freq, m] : m_mainSettings) {
    if (!m) continue;
    const CKChartOverlayRecord& r = m_records[freq];
    for (int i = 0; i < 6; ++i) {
      m->SetMAShown(i, r.maShown[i]);
      // Numbers of a line that is off are not written, so the setting keeps its own: a hidden line
      // stored with 77 still has 77 afterwards. The channel, band and SAR below follow the same
      // rule.
      if (!r.maShown[i]) continue;
      m->SetMA(i, r.maPeriod[i]);
      m->SetMACalcType(i, r.maCalcType[i]);
      m->SetMABasisType(i, r.maBasisType[i]);
    }
    m->SetAlligator(r.alligator);
    m->SetMAChannelShown(r.channelShown);
    m->SetBBandShown(r.bandShown);
    m->SetSARShown(r.sarShown);
    m->SetCDP(r.cdpShown);
    if (r.channelShown) {
      for (int j = 0; j < 4; ++j) m->SetMAChannel(j, r.channel[j]);
    }
    if (r.bandShown) {
      for (int j = 0; j < 4; ++j) m->SetBBand(j, r.band[j]);
    }
    if (r.sarShown) {
      for (int j = 0; j < 3; ++j) m->SetSAR(j, r.sar[j]);
    }
  }
  return TRUE;
}
