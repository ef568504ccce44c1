/*
 * Keeps a report pane's two split ratios and its layout number, copies them between mode data
 * objects and stores them under one registry section.
 */
#include "miratholm/trade/pane/CTradeReportModeData.h"

#include <cstdlib>
#include <utility>

#include "clientlibs/goxUtil/CRegConfig.h"

IMPLEMENT_DYNCREATE(CTradeReportModeData, CModeData)

namespace {
constexpr char kSection[] = "Setting";
}

// A null, a different type or the object itself leaves everything unchanged, base part included.
// The swaps exchange with local copies, so the source keeps its values.
void CTradeReportModeData::CopyFrom(const CModeData* other) {
  const auto* o = dynamic_cast<const CTradeReportModeData*>(other);
  if (o == nullptr || o == this) return;
  CopyBaseFrom(other);
  double stacked = o->m_dStackedRatio, side = o->m_dSideRatio;
  int layout = o->m_nLayout;
  std::swap(m_dStackedRatio, stacked);
  std::swap(m_dSideRatio, side);
  std::swap(m_nLayout, layout);
}

bool CTradeReportModeData::SaveToRegistry(CRegConfig* pConfig) const {
  if (pConfig == nullptr) return false;
  CString ratio;
  ratio.Format("%f,%f", m_dStackedRatio, m_dSideRatio);
  pConfig->Save(kSection, "PaneRatio", ratio);
  pConfig->Save(kSection, "Layout", m_nLayout);
  return true;
}

bool CTradeReportModeData::LoadFromRegistry(CRegConfig* pConfig) {
  if (pConfig == nullptr) return false;
  const CString text = pConfig->Load(kSection, "PaneRatio", "");
  const int comma = text.Find(',');
  // Text without a comma is read as the first ratio alone: "0.4" gives 0.4 and 0, while "0.5,0.25"
  // fills both.
  if (comma < 0) {
    m_dStackedRatio = std::atof(text);
    m_dSideRatio = 0.0;
  } else {
    m_dStackedRatio = std::atof(text.Left(comma));
    m_dSideRatio = std::atof(text.Mid(comma + 1));
  }
  m_nLayout = pConfig->Load(kSection, "Layout", 0);
  return true;
}
