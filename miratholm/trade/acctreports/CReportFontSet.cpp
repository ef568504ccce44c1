/*
 * Supplies the account reports' fonts and a few small lookups: the page text of a scroll bar, the
 * number of a query code and the quote library's id for a stock code. A font set stores only faces
 * and sizes; each getter asks the font manager for the font at the time of the call, so a set can
 * be copied without owning a font.
 */
#include "miratholm/trade/acctreports/CReportFontSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

// An empty face is passed as null to get the manager's default. The font returned is shared with
// other windows, so callers must not delete it, and must expect nullptr when there is no manager
// or it gives no font.
CFont* FontOf(int kind, const CString& face, int size) {
  CFontMgr2* mgr = GetFontMgr();
  CFontRef* ref = nullptr;
  if (mgr == nullptr || !mgr->GetFontRef(kind, face.IsEmpty() ? nullptr : face.GetString(), size, &ref) || ref == nullptr)
    return nullptr;
  return ref->GetFont();
}

}  // namespace

CReportFontSet::CReportFontSet() {
  GetSysParam().GetDefaultFontFaces(m_textFace, m_digitFace);
  m_textFace2 = m_textFace;
  m_digitFace2 = m_digitFace;
  m_textSize = m_digitSize = m_textSize2 = m_digitSize2 = GetSysParam().GetDefaultFont();
}

CReportFontSet::CReportFontSet(const CString& textFace, const CString& digitFace, const CString& textFace2,
                               const CString& digitFace2, int textSize, int digitSize, int textSize2, int digitSize2)
    : m_textFace(textFace),
      m_digitFace(digitFace),
      m_textFace2(textFace2),
      m_digitFace2(digitFace2),
      m_textSize(textSize),
      m_digitSize(digitSize),
      m_textSize2(textSize2),
      m_digitSize2(digitSize2) {}

CReportFontSet& CReportFontSet::operator=(const CReportFontSet& other) {
  CReportFontSet copy(other);
  swap(copy);
  return *this;
}

// Assignment works through this swap, so a member added to the class must be exchanged here too or
// assignment would silently leave it out.
void CReportFontSet::swap(CReportFontSet& other) noexcept {
  std::swap(m_textFace, other.m_textFace);
  std::swap(m_digitFace, other.m_digitFace);
  std::swap(m_textFace2, other.m_textFace2);
  std::swap(m_digitFace2, other.m_digitFace2);
  std::swap(m_textSize, other.m_textSize);
  std::swap(m_digitSize, other.m_digitSize);
  std::swap(m_textSize2, other.m_textSize2);
  std::swap(m_digitSize2, other.m_digitSize2);
}

CFont* CReportFontSet::GetTextFont() const { return FontOf(0, m_textFace, m_textSize); }
CFont* CReportFontSet::GetDigitFont() const { return FontOf(1, m_digitFace, m_digitSize); }
CFont* CReportFontSet::GetTextFont2() const { return FontOf(0, m_textFace2, m_textSize2); }
CFont* CReportFontSet::GetDigitFont2() const { return FontOf(1, m_digitFace2, m_digitSize2); }

CString GetReportPageText(CWnd* pControl) {
  CString text = "1/1";
  if (pControl == nullptr || pControl->GetSafeHwnd() == nullptr || (pControl->GetStyle() & WS_VSCROLL) == 0) return text;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  // A page size of 0 has to leave here, as both divisions below use it.
  if (!pControl->GetScrollInfo(SB_VERT, &si, SIF_ALL) || si.nPage == 0) return text;
  // Unsigned, as the scroll bar's own page arithmetic: a position past the end still counts.
  const unsigned page = si.nPage;
  // The position is rounded up to a page, so a partly scrolled page counts as the next. With pages
  // of 20 and a maximum of 99, position 0 gives 1/5, position 1 gives 2/5 and position 80 gives
  // 5/5.
  const unsigned current = (static_cast<unsigned>(si.nPos) + page - 1) / page + 1;
  const unsigned total = static_cast<unsigned>(si.nMax) / page + 1;
  text.Format("%d%s%d", static_cast<int>(current), "/", static_cast<int>(total));
  return text;
}

int GetQueryCodeKind(const char* code) {
  // A code's place in the table plus one is its number, so reordering the entries changes the
  // results; a new entry also needs the loop's bound of 5 raised.
  static const char* const kCodes[] = {"F022", "F030", "F031", "F040", "Q011"};
  if (code == nullptr) return 0;
  for (int i = 0; i < 5; ++i)
    if (std::strcmp(code, kCodes[i]) == 0) return i + 1;
  return 0;
}

BOOL IsType6Symbol(const CStockAttr* attr) { return attr != nullptr && attr->GetSymbolType() == 6 ? TRUE : FALSE; }

CString GetKelvoSymbolId(const CString& code) {
  char id[20] = "";
  // The library writes at most the buffer's 20 bytes; when it finds no id the code itself is
  // returned, so callers need no failure check.
  return HalpGetKelvoID(-1, code, id, sizeof id) ? CString(id) : code;
}
