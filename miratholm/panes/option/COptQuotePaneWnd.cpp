#include "miratholm/panes/option/COptQuotePaneWnd.h"

#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/tick/TickLayout.h"

COptQuotePaneWnd::COptQuotePaneWnd() = default;

CPaneModeSet* COptQuotePaneWnd::GetModeDataSet() {
  auto* parent = dynamic_cast<CPaneWnd*>(GetParent());
  return parent ? parent->GetModeDataSet() : nullptr;
}

void COptQuotePaneWnd::SetFontSettings(int size, const CString& textFace, const CString& digitFace) {
  m_fontSize = size;
  m_textFace = textFace;
  m_digitFace = digitFace;
  ApplyFontSettings();
}

void COptQuotePaneWnd::ApplyFontSettings() {
  if (m_fontSize > 0) {
    m_modeData.SetFontSize(m_fontSize);
    m_modeData.SetTextFontFace(m_textFace);
    m_modeData.SetDigitFontFace(m_digitFace);
    m_modeData.m_nUseSystemFont = 0;
  } else {
    m_modeData.m_nUseSystemFont = 1;
  }
}

void COptQuotePaneWnd::ResetTickModeData() {
  CListID contract(5, "");
  m_modeData.SetListID(&contract);
  m_modeData.SetLayout(1);
  m_modeData.SetSubchart(kTickKindQuote);
  m_modeData.SetShowTab(0);
  m_modeData.SetShowInd(0);
  m_modeData.SetShowBenchmark(0);
  ApplyFontSettings();
}

void COptQuotePaneWnd::OnInitialUpdate() {
  ResetTickModeData();
  CTickPaneWnd::OnInitialUpdate();
}
