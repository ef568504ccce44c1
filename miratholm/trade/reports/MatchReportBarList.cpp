/*
 * Keeps the list's own settings copy and turns it into the two fonts the grid gets, slot 0 for
 * text and slot 1 for digits. SetSettings changes the copy alone; OnFontChanged then resolves the
 * fonts and lays the list out again.
 */
#include "miratholm/trade/reports/MatchReportBarList.h"

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/trade/reports/MatchReportBar.h"

namespace {
constexpr char kDefaultFace[] = "Arial";
constexpr int kDefaultFontSize = 14;
}  // namespace

CMatchReportBarListWnd::CMatchReportBarListWnd() : m_settings(std::make_unique<CMatchReportBarData>()) {
  m_settings->Validate();
}

CMatchReportBarListWnd::~CMatchReportBarListWnd() = default;

void CMatchReportBarListWnd::SetSettings(const CMatchReportBarData* settings) {
  if (settings != nullptr) m_settings->CopySettings(*settings);
}

void CMatchReportBarListWnd::ResolveFonts() {
  CFontRef* fonts[2] = {m_settings->GetFont(0), m_settings->GetFont(1)};
  const int size = m_settings->GetFontSize() > 0 ? m_settings->GetFontSize() : kDefaultFontSize;
  for (int i = 0; i < 2; ++i) {
    m_ownFonts[i].reset();
    // A font the settings supply is used as it is; the list owns just those it makes. An empty
    // face with size 0 gives Arial at 14.
    if (fonts[i] != nullptr) continue;
    CString face = i == 1 ? m_settings->GetDigitFontFace() : m_settings->GetTextFontFace();
    if (face.IsEmpty()) face = kDefaultFace;
    m_ownFonts[i].reset(CFontMgr2::CreateFontRef(face, size, FALSE));
    fonts[i] = m_ownFonts[i].get();
  }
  SetFonts(fonts[0], fonts[1]);
}

void CMatchReportBarListWnd::OnFontChanged() {
  ResolveFonts();
  Relayout();
}
