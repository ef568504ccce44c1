/*
 * Runs a wizard page that edits the K-chart's overlay lines (moving averages, channel, bands, SAR
 * and others) separately for each frequency. LoadFromModeData copies the settings into m_records,
 * the controls edit one record at a time, and SaveToModeData writes the records back. Ticks reach
 * the record on the click, while numbers and combo choices wait for the data exchange or
 * StoreControls. The combo's selection, m_shownFreq (whose values are on the page) and m_editFreq
 * (the record the exchange uses) part briefly during a frequency change, so the old values must be
 * stored before ResetControls fills in the new ones.
 */
#include "miratholm/panes/wizard/CWizKChartOverlayPage.h"

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/FreqIterator.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

using namespace kchart_pages;

namespace {

using Page = CWizKChartOverlayPage;
constexpr UINT kCalcText = 44090, kBasisText = 44093;

// Limits of one spin box in the integer form the records hold. dp is the number of decimal places,
// so 200 with dp 2 is 2.00.
struct Param {
  int def, min, max, dp;
};
constexpr Param kMAParams[6] = {{5, 1, 720, 0}, {10, 1, 720, 0}, {20, 1, 720, 0},
                                {30, 1, 720, 0}, {60, 1, 720, 0}, {240, 1, 720, 0}};
constexpr Param kChannelParams[4] = {{10, 1, 360, 0}, {3, 1, 50, 0}, {3, 1, 50, 0}, {1, 1, 5, 0}};
constexpr Param kBandParams[4] = {{20, 1, 360, 0}, {200, 1, 1000, 2}, {200, 1, 1000, 2}, {1, 1, 5, 0}};
constexpr Param kSARParams[3] = {{2, 1, 10, 2}, {2, 1, 10, 2}, {2, 1, 10, 1}};

// An outside value falls back to the default rather than to the nearer limit: for the first
// average, 721 gives 5, not 720.
int InRange(int v, const Param& p) { return v >= p.min && v <= p.max ? v : p.def; }

// The static initializer registers the template once, however many pages are constructed.
void RegisterTemplate() {
  static const bool registered = [] {
    using wizpage::kList;
    DialogTemplate t(0, 0, 280, 176, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("週期:"), 7, 8, 24, 8)
        .ComboBox(Page::kFreq, 32, 6, 80, 160, kList)
        .PushButton(Page::kCopy, ACP("套用至所有週期"), 120, 5, 80, 14);
    static const char* const kMANames[6] = {"MA1", "MA2", "MA3", "MA4", "MA5", "MA6"};
    for (int i = 0; i < 6; ++i) {
      const int y = 26 + i * 15;
      t.CheckBox(Page::kFirstMACheck + i, kMANames[i], 7, y + 1, 34, 10)
          .EditText(Page::kFirstMASpin + i, 44, y, 40, 13)
          .ComboBox(Page::kFirstCalc + i, 90, y, 56, 80, kList)
          .ComboBox(Page::kFirstBasis + i, 150, y, 56, 100, kList);
    }
    t.CheckBox(Page::kAlligator, ACP("鱷魚線"), 214, 27, 60, 10).CheckBox(Page::kCDP, "CDP", 214, 42, 60, 10);
    const struct {
      int check;
      const char* caption;
      int first, count;
    } rows[3] = {{Page::kChannel, ACP("均線通道"), Page::kFirstChannel, 4},
                 {Page::kBand, ACP("布林通道"), Page::kFirstBand, 4},
                 {Page::kSAR, "SAR", Page::kFirstSAR, 3}};
    for (int r = 0; r < 3; ++r) {
      // The three rows start at 120, 136 and 152, below the last average row, which starts at 26 +
      // 5 * 15 = 101 and is 13 high.
      const int y = 120 + r * 16;
      t.CheckBox(rows[r].check, rows[r].caption, 7, y + 1, 50, 10);
      for (int j = 0; j < rows[r].count; ++j) t.EditText(rows[r].first + j, 60 + j * 46, y, 42, 13);
    }
    wizpage::AddFrame(t);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(Page::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

// The value a spin box holds as a number: its integer over its decimal base (0 without one).
double SpinValue(CGoxSpinBox& box, int dp) {
  int v = 0;
  box.GetValue(v);
  const int base = CGoxSpinBox::GetDpBase(dp);
  return base == 0 ? 0.0 : static_cast<double>(v) / base;
}

}  // namespace

// The literal range 1181..1186 has to match the six ids from kFirstMACheck, because OnMA turns the
// id into an index by subtracting that constant.
BEGIN_MESSAGE_MAP(CWizKChartOverlayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1186, OnMA)
  ON_BN_CLICKED(CWizKChartOverlayPage::kAlligator, OnAlligator)
  ON_BN_CLICKED(CWizKChartOverlayPage::kChannel, OnChannel)
  ON_BN_CLICKED(CWizKChartOverlayPage::kBand, OnBand)
  ON_BN_CLICKED(CWizKChartOverlayPage::kSAR, OnSAR)
  ON_BN_CLICKED(CWizKChartOverlayPage::kCDP, OnCDP)
  ON_BN_CLICKED(CWizKChartOverlayPage::kCopy, OnCopyToAll)
  ON_CBN_SELCHANGE(CWizKChartOverlayPage::kFreq, OnFreqChange)
  ON_CBN_DROPDOWN(CWizKChartOverlayPage::kFreq, OnFreqDropDown)
END_MESSAGE_MAP()

CWizKChartOverlayPage::CWizKChartOverlayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplate(); }

CKChartModeData* CWizKChartOverlayPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

// Follows the combo, not m_shownFreq, so inside OnFreqChange this is already the newly chosen
// frequency's record.
CKChartOverlayRecord& CWizKChartOverlayPage::Selected() { return m_records[SelectedFreq(m_cbFreq)]; }

// A frequency without a main setting keeps the record it had. Numbers are forced into range here,
// but the calculation and basis types are taken as they are and filtered on saving.
void CWizKChartOverlayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CKChartModeData*>(data);
  if (!d) return;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    CKChartMainSetting* m = d->GetMainSetting(it.GetCode());
    if (!m) continue;
    CKChartOverlayRecord& r = m_records[it.GetCode()];
    for (int i = 0; i < 6; ++i) {
      r.maShown[i] = m->IsMAShown(i) ? 1 : 0;
      r.maPeriod[i] = InRange(m->GetMA(i), kMAParams[i]);
      r.maCalcType[i] = m->GetMACalcType(i);
      r.maBasisType[i] = m->GetMABasisType(i);
    }
    r.alligator = m->GetAlligator() ? 1 : 0;
    r.channelShown = m->GetMAChannelShown() ? 1 : 0;
    r.bandShown = m->GetBBandShown() ? 1 : 0;
    r.sarShown = m->GetSARShown() ? 1 : 0;
    r.cdpShown = m->GetCDP() ? 1 : 0;
    for (int j = 0; j < 4; ++j) r.channel[j] = InRange(m->GetMAChannel(j), kChannelParams[j]);
    for (int j = 0; j < 4; ++j) r.band[j] = InRange(m->GetBBand(j), kBandParams[j]);
    for (int j = 0; j < 3; ++j) r.sar[j] = InRange(m->GetSAR(j), kSARParams[j]);
  }
}

void CWizKChartOverlayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CKChartModeData*>(data);
  if (!d) return;
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    CKChartMainSetting* m = d->GetMainSetting(it.GetCode());
    if (!m) continue;
    const CKChartOverlayRecord& r = m_records[it.GetCode()];
    for (int i = 0; i < 6; ++i) {
      m->SetMAShown(i, r.maShown[i]);
      // A hidden average keeps the period and types already in the settings; only its hidden state
      // is written. The channel, band and SAR numbers below follow the same rule.
      if (!r.maShown[i]) continue;
      m->SetMA(i, r.maPeriod[i]);
      // The limits match the three and six strings ResetControls adds. A combo with no selection
      // stores -1, which is skipped here, so the setting keeps its old type.
      if (r.maCalcType[i] >= 0 && r.maCalcType[i] < 3) m->SetMACalcType(i, r.maCalcType[i]);
      if (r.maBasisType[i] >= 0 && r.maBasisType[i] < 6) m->SetMABasisType(i, r.maBasisType[i]);
    }
    m->SetAlligator(r.alligator != 0);
    m->SetMAChannelShown(r.channelShown != 0);
    m->SetBBandShown(r.bandShown != 0);
    m->SetSARShown(r.sarShown != 0);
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
}

void CWizKChartOverlayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  // When loading, the record comes from the settings' frequency, since the combo is still empty on
  // the first exchange. When saving, m_editFreq stays as it was, so after a combo change the
  // numbers still go to the record they were shown from.
  if (!pDX->m_bSaveAndValidate) {
    if (CKChartModeData* d = Data()) m_editFreq = ShownFreq(d->GetFreq());
  }
  // The check boxes must be attached before the spin boxes are exchanged, because Checked reads
  // them to decide on validation.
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
  DDX_Control(pDX, kFreq, m_cbFreq);
  DDX_Control(pDX, kCopy, m_btnCopy);
  CKChartOverlayRecord& r = m_records[m_editFreq];
  auto spin = [&](int id, CGoxSpinBox& box, const Param& p, int& value, bool checked) {
    DDX_SpinBox(pDX, id, box, p.min, p.max, p.dp, value);
    // The explicit range check runs just for a ticked line, so it does not hold the user back over
    // the numbers of an unticked one.
    if (checked) DDV_MinMaxSpinBox(pDX, id, box, p.min, p.max, p.dp, value);
  };
  for (int i = 0; i < 6; ++i) spin(kFirstMASpin + i, m_spMA[i], kMAParams[i], r.maPeriod[i], Checked(m_chkMA[i]));
  for (int j = 0; j < 4; ++j)
    spin(kFirstChannel + j, m_spChannel[j], kChannelParams[j], r.channel[j], Checked(m_chkChannel));
  for (int j = 0; j < 4; ++j) spin(kFirstBand + j, m_spBand[j], kBandParams[j], r.band[j], Checked(m_chkBand));
  for (int j = 0; j < 3; ++j) spin(kFirstSAR + j, m_spSAR[j], kSARParams[j], r.sar[j], Checked(m_chkSAR));
}

BOOL CWizKChartOverlayPage::OnInitDialog() {
  // The base call runs the first data exchange, which attaches the controls; filling the frequency
  // combo has to come after it.
  CPropertyPage::OnInitDialog();
  wizpage::HideFrame(this);
  const CKChartModeData* d = Data();
  FillFreqCombo(m_cbFreq, d ? ShownFreq(d->GetFreq()) : 2);
  m_shownFreq = SelectedFreq(m_cbFreq);
  ResetControls();
  return TRUE;
}

void CWizKChartOverlayPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

// Fills the controls from the selected frequency's record, overwriting whatever was typed, so
// callers that need the old values store them first. Does nothing until the combo has a window.
void CWizKChartOverlayPage::ResetControls() {
  if (!m_cbFreq.GetSafeHwnd()) return;
  const CKChartOverlayRecord& r = Selected();
  auto show = [](CGoxSpinBox& box, const Param& p, int value) {
    box.SetRange(p.min, p.max);
    box.SetDP(p.dp);
    box.SetUsePrecision(p.dp > 0);
    // StoreControls does not check ranges, so a record may hold an outside number from an unticked
    // line; the default is shown in its place.
    box.SetValue(InRange(value, p));
  };
  for (int i = 0; i < 6; ++i) {
    Check(m_chkMA[i], r.maShown[i]);
    show(m_spMA[i], kMAParams[i], r.maPeriod[i]);
    // This runs on each frequency change, so the lists are emptied first or their strings would
    // pile up. The position in the list is the type value itself.
    m_cbCalc[i].ResetContent();
    for (UINT s = 0; s < 3; ++s) m_cbCalc[i].AddString(Str(kCalcText + s));
    m_cbCalc[i].SetCurSel(r.maCalcType[i]);
    m_cbBasis[i].ResetContent();
    for (UINT s = 0; s < 6; ++s) m_cbBasis[i].AddString(Str(kBasisText + s));
    m_cbBasis[i].SetCurSel(r.maBasisType[i]);
  }
  Check(m_chkAlligator, r.alligator);
  Check(m_chkChannel, r.channelShown);
  for (int j = 0; j < 4; ++j) show(m_spChannel[j], kChannelParams[j], r.channel[j]);
  Check(m_chkBand, r.bandShown);
  for (int j = 0; j < 4; ++j) show(m_spBand[j], kBandParams[j], r.band[j]);
  Check(m_chkSAR, r.sarShown);
  for (int j = 0; j < 3; ++j) show(m_spSAR[j], kSARParams[j], r.sar[j]);
  Check(m_chkCDP, r.cdpShown);
}

// Stores the controls under freq, which in OnFreqChange is the frequency being left, while
// m_editFreq moves on to the combo's selection for the next exchange. Ticks are not read, as the
// click handlers have already recorded them.
void CWizKChartOverlayPage::StoreControls(int freq) {
  m_editFreq = SelectedFreq(m_cbFreq);
  CKChartOverlayRecord& r = m_records[freq];
  auto read = [](CGoxSpinBox& box, int& into) {
    int v = 0;
    // A box that yields no number leaves the record's earlier value in place.
    if (box.GetValue(v)) into = v;
  };
  for (int i = 0; i < 6; ++i) {
    read(m_spMA[i], r.maPeriod[i]);
    r.maCalcType[i] = m_cbCalc[i].GetCurSel();
    r.maBasisType[i] = m_cbBasis[i].GetCurSel();
  }
  for (int j = 0; j < 4; ++j) read(m_spChannel[j], r.channel[j]);
  for (int j = 0; j < 4; ++j) read(m_spBand[j], r.band[j]);
  for (int j = 0; j < 3; ++j) read(m_spSAR[j], r.sar[j]);
}

void CWizKChartOverlayPage::OnFreqChange() {
  const int freq = SelectedFreq(m_cbFreq);
  if (freq == m_shownFreq) return;
  // The combo has already moved, but m_editFreq still names the old record. If the exchange
  // refuses a number, the combo goes back so that selection and values agree again.
  if (!UpdateData(TRUE)) {
    SelectFreq(m_cbFreq, m_shownFreq);
    return;
  }
  // Going from frequency A to B, this saves the page into A and points m_editFreq at B;
  // ResetControls then shows B. Swapped, the two calls would write B's values into A.
  StoreControls(m_shownFreq);
  ResetControls();
  m_shownFreq = freq;
}

// The selection has not moved yet when the list opens, so it still names the frequency whose
// values are on the page.
void CWizKChartOverlayPage::OnFreqDropDown() { m_shownFreq = SelectedFreq(m_cbFreq); }

// Copies the whole record, ticks included, over every other frequency's. Only m_records changes;
// the settings wait for SaveToModeData. A refused number stops it before anything is copied.
void CWizKChartOverlayPage::OnCopyToAll() {
  if (!UpdateData(TRUE)) return;
  const int freq = SelectedFreq(m_cbFreq);
  StoreControls(freq);
  const CKChartOverlayRecord shown = m_records[freq];
  for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(TRUE); ++it) {
    if (it.GetCode() != freq) m_records[it.GetCode()] = shown;
  }
}

void CWizKChartOverlayPage::OnMA(UINT id) {
  const int i = static_cast<int>(id) - kFirstMACheck;
  if (i >= 0 && i < 6) Selected().maShown[i] = Checked(m_chkMA[i]);
}

void CWizKChartOverlayPage::OnAlligator() { Selected().alligator = Checked(m_chkAlligator); }
void CWizKChartOverlayPage::OnChannel() { Selected().channelShown = Checked(m_chkChannel); }
void CWizKChartOverlayPage::OnBand() { Selected().bandShown = Checked(m_chkBand); }
void CWizKChartOverlayPage::OnSAR() { Selected().sarShown = Checked(m_chkSAR); }
void CWizKChartOverlayPage::OnCDP() { Selected().cdpShown = Checked(m_chkCDP); }

// Requires the first SAR value to be strictly below the third when SAR is ticked. They have 2 and
// 1 decimals, so they are scaled first: the defaults 2 and 2 mean 0.02 and 0.2 and pass, while 10
// and 1 are both 0.1 and fail.
bool CWizKChartOverlayPage::SARValid() {
  if (!Checked(m_chkSAR)) return true;
  return SpinValue(m_spSAR[0], kSARParams[0].dp) < SpinValue(m_spSAR[2], kSARParams[2].dp);
}

BOOL CWizKChartOverlayPage::OnSetActive() {
  // Posted rather than sent, so the sheet handles it after this activation has finished.
  if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
  // The combo must be set before ResetControls, which picks its record by the selection;
  // m_shownFreq is then brought into line.
  if (const CKChartModeData* d = Data(); d && m_cbFreq.GetSafeHwnd()) SelectFreq(m_cbFreq, d->GetFreq());
  ResetControls();
  m_shownFreq = m_cbFreq.GetSafeHwnd() ? SelectedFreq(m_cbFreq) : m_shownFreq;
  return CModePropertyPage::OnSetActive();
}

BOOL CWizKChartOverlayPage::OnKillActive() {
  // Stored before the base class decides, so the record has the typed values even if leaving is
  // refused.
  if (m_cbFreq.GetSafeHwnd()) StoreControls(SelectedFreq(m_cbFreq));
  return CModePropertyPage::OnKillActive();
}

// OnCommit runs only after both the range check and the SAR check pass. On a SAR refusal the
// exchange has already put the numbers into the record, but the combo choices are not yet stored.
BOOL CWizKChartOverlayPage::Commit() {
  if (!UpdateData(TRUE)) return FALSE;
  if (!SARValid()) {
    GetCommonHost()->AppMessageBoxId(this, kSARNotBelow, 0);
    return FALSE;
  }
  StoreControls(SelectedFreq(m_cbFreq));
  OnCommit();
  return TRUE;
}
