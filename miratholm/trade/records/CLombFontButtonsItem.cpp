/*
 * Builds the caption font once, in the constructor, and hands it with the caption colour to the
 * base button cell through the two draw overrides.
 */
#include "miratholm/trade/records/CLombFontButtonsItem.h"

#include <cstring>
#include <string>

#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRow.h"

CLombFontButtonsItem::CLombFontButtonsItem(CPtrArray* pButtons, int nStyle) : CLombButtonsItem(pButtons, nStyle) {
  LOGFONT lf{};
  lf.lfHeight = 12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::string face = Utf8ToAcp("新細明體");
  // lf starts zeroed and at most size minus one bytes are copied, so the face name stays
  // terminated even when it is cut.
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  m_font.CreateFontIndirect(&lf);
}

// Without its font (it could not be made) the cell draws in the plain cell's.
CFont* CLombFontButtonsItem::GetCaptionDrawFont(CXTPReportPaintManager* pPaintManager) {
  return m_font.GetSafeHandle() != nullptr ? &m_font : CLombButtonsItem::GetCaptionDrawFont(pPaintManager);
}

COLORREF CLombFontButtonsItem::GetCaptionDrawColor() {
  return GetTextColor() != XTP_REPORT_COLOR_DEFAULT ? GetTextColor() : ::GetSysColor(COLOR_BTNTEXT);
}
