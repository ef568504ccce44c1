/*
 * Implements the cells of a report row: their text, colours, check box, links, sort order, and how
 * an edited string becomes a value. Painting enters at Draw, which collects the metrics, draws box
 * and icon, and leaves the text to the paint manager. Clicks are tested against the box and the
 * link areas, and what they hit is reported to the control's parent. The text, number, variant and
 * date items keep a typed value and override caption, comparison and edit handling as needed. In
 * these typed items a non-empty m_strCaption hides the value, so their edit handlers clear it.
 */
#include "platform/xtp/CXTPReportRecordItem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// Whether a caller's format string takes exactly one argument of the given conversion class
// ("%%" aside); a format that asks for anything else would read an argument that is not there.
bool FormatTakesOne(const CString& fmt, const char* conversions) {
  // Counts the conversions while stepping over flags, width, precision and one length letter. For
  // the floating conversions, "%5.1f%%" skips 5 and .1, accepts f, passes the doubled percent and
  // ends with 1, so the result is true. "%f of %f" ends with 2 and a text without conversions with
  // 0; both give false.
  int count = 0;
  const char* s = fmt;
  for (; *s; ++s) {
    if (*s != '%') continue;
    ++s;
    // A doubled percent prints one percent sign and reads no argument, so it is not counted.
    if (*s == '%') continue;
    while (*s && std::strchr("-+ #0", *s)) ++s;
    // A star takes the width from an additional int argument, which the callers here do not pass;
    // the same holds for a star as precision below.
    if (*s == '*') return false;
    while (*s >= '0' && *s <= '9') ++s;
    if (*s == '.') {
      ++s;
      if (*s == '*') return false;
      while (*s >= '0' && *s <= '9') ++s;
    }
    // One length letter is passed over, so "%lf" is accepted, while "%lld" fails at its second l.
    if (*s == 'l' || *s == 'L' || *s == 'h') ++s;
    // The end of the string needs its own test because strchr also finds the terminating zero: a
    // format ending in a lone % would otherwise be accepted, and the loop would then step past the
    // end.
    if (!*s || !std::strchr(conversions, *s)) return false;
    ++count;
  }
  return count == 1;
}

}  // namespace

XTP_REPORTRECORDITEM_ARGS::XTP_REPORTRECORDITEM_ARGS(CXTPReportControl* control, CXTPReportRow* row,
                                                     CXTPReportColumn* column)
    : pControl(control), pRow(row), pColumn(column) {
  // The item is looked up before the rectangle, which is asked for by item. A row without a record
  // skips the lookup.
  if (row && column && row->GetRecord()) pItem = row->GetRecord()->GetItem(column);
  if (row && column) rcItem = row->GetItemRect(pItem);
}

// ---- Constraints and edit options ---------------------------------------------------------

CXTPReportRecordItemConstraints::~CXTPReportRecordItemConstraints() { RemoveAll(); }

CXTPReportRecordItemConstraint* CXTPReportRecordItemConstraints::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  return m_items[static_cast<size_t>(nIndex)];
}

CXTPReportRecordItemConstraint* CXTPReportRecordItemConstraints::Add(LPCTSTR lpszConstraint, DWORD_PTR dwData) {
  auto* c = new CXTPReportRecordItemConstraint;
  c->m_strConstraint = lpszConstraint;
  c->m_dwData = dwData;
  // Taken before the item is stored, so the first constraint gets index 0 and the index matches
  // GetAt until RemoveAll.
  c->m_nIndex = GetCount();
  m_items.push_back(c);
  return c;
}

void CXTPReportRecordItemConstraints::RemoveAll() {
  for (auto* c : m_items) delete c;
  m_items.clear();
}

CXTPReportRecordItemEditOptions::CXTPReportRecordItemEditOptions() : m_pConstraints(new CXTPReportRecordItemConstraints) {}
CXTPReportRecordItemEditOptions::~CXTPReportRecordItemEditOptions() { delete m_pConstraints; }

CXTPReportRecordItemConstraint* CXTPReportRecordItemEditOptions::AddConstraint(LPCTSTR lpszConstraint, DWORD_PTR dwData) {
  return m_pConstraints->Add(lpszConstraint, dwData);
}

// Searches in the order of adding, so when two constraints share the same data the first one added
// is found; null when none matches.
CXTPReportRecordItemConstraint* CXTPReportRecordItemEditOptions::FindConstraint(DWORD_PTR dwData) const {
  for (int i = 0; i < m_pConstraints->GetCount(); ++i)
    if (m_pConstraints->GetAt(i)->m_dwData == dwData) return m_pConstraints->GetAt(i);
  return nullptr;
}

// The text must match exactly, case included.
CXTPReportRecordItemConstraint* CXTPReportRecordItemEditOptions::FindConstraint(LPCTSTR lpszConstraint) const {
  for (int i = 0; i < m_pConstraints->GetCount(); ++i)
    if (m_pConstraints->GetAt(i)->m_strConstraint == lpszConstraint) return m_pConstraints->GetAt(i);
  return nullptr;
}

CXTPReportInplaceButton* CXTPReportRecordItemEditOptions::AddComboButton() {
  m_buttonIds.push_back(XTP_ID_REPORT_COMBOBUTTON);
  return nullptr;
}

CXTPReportInplaceButton* CXTPReportRecordItemEditOptions::AddExpandButton() {
  m_buttonIds.push_back(XTP_ID_REPORT_EXPANDBUTTON);
  return nullptr;
}

void CXTPReportRecordItemEditOptions::RemoveButtons() { m_buttonIds.clear(); }

// ---- The item ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTPReportRecordItem, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemText, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemNumber, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemDateTime, CXTPReportRecordItem)
IMPLEMENT_DYNCREATE(CXTPReportRecordItemVariant, CXTPReportRecordItem)

CXTPReportRecordItem::CXTPReportRecordItem() = default;

CXTPReportRecordItem::~CXTPReportRecordItem() {
  RemoveHyperlinks();
  delete m_pEditOptions;
}

CString CXTPReportRecordItem::GetCaption(CXTPReportColumn*) { return m_strCaption; }

// The lower priority sorts first: 2 against 5 gives -1. A result of 0 (equal priorities or no
// other item) means undecided, and the Compare methods then go on to the values.
int CXTPReportRecordItem::CompareSortPriority(const CXTPReportRecordItem* pItem) const {
  if (!pItem) return 0;
  const int a = m_nSortPriority, b = pItem->m_nSortPriority;
  if (a == b || (a == -1 && b == -1)) return 0;
  return a < b ? -1 : 1;
}

// A missing item counts as smaller than this one. Otherwise the priority decides first and the
// captions, without regard to case, only break the tie.
int CXTPReportRecordItem::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (!pItem) return 1;
  if (int r = CompareSortPriority(pItem)) return r;
  return GetCaption(pColumn).CompareNoCase(pItem->GetCaption(pColumn));
}

int CXTPReportRecordItem::GetGroupCaptionID(CXTPReportColumn*) { return m_nGroupCaptionID; }

CString CXTPReportRecordItem::GetGroupCaption(CXTPReportColumn* pColumn) {
  int id = GetGroupCaptionID(pColumn);
  if (id > 0) {
    CString text;
    // A string resource that cannot be loaded is no error: the group then shows the ordinary
    // caption, as it does when the ID is 0 or less.
    if (text.LoadString((UINT)id)) return text;
  }
  return GetCaption(pColumn);
}

int CXTPReportRecordItem::CompareGroupCaption(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  if (!pItem) return 1;
  int a = GetGroupCaptionID(pColumn), b = pItem->GetGroupCaptionID(pColumn);
  // With two IDs their numeric order decides and not the texts: group 3 comes before group 7
  // whatever their captions say. If either item lacks an ID, the normal comparison is used.
  if (a > 0 && b > 0) return a < b ? -1 : a > b ? 1 : 0;
  return Compare(pColumn, pItem);
}

// Writes only what has been set on this item. A field still at its "not set" value leaves the
// metric as it came in, so settings made earlier in the metrics show through.
void CXTPReportRecordItem::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (!pItemMetrics) return;
  if (m_clrText != XTP_REPORT_COLOR_DEFAULT) pItemMetrics->clrForeground = m_clrText;
  if (m_clrBackground != XTP_REPORT_COLOR_DEFAULT) pItemMetrics->clrBackground = m_clrBackground;
  if (m_pFontCaption) pItemMetrics->pFont = m_pFontCaption;
  if (m_nAlignment != -1) pItemMetrics->nColumnAlignment = m_nAlignment;
  if (m_nIconIndex != XTP_REPORT_NOICON) pItemMetrics->nItemIcon = m_nIconIndex;
}

// Returns the previous colour so that a caller can put it back; XTP_REPORT_COLOR_DEFAULT removes
// the item's own colour again.
COLORREF CXTPReportRecordItem::SetTextColor(COLORREF clr) {
  COLORREF old = m_clrText;
  m_clrText = clr;
  return old;
}

COLORREF CXTPReportRecordItem::SetBackgroundColor(COLORREF clr) {
  COLORREF old = m_clrBackground;
  m_clrBackground = clr;
  return old;
}

int CXTPReportRecordItem::SetAlignment(int nAlignment) {
  int old = m_nAlignment;
  m_nAlignment = nAlignment;
  return old;
}

int CXTPReportRecordItem::GetIndex() const { return m_pRecord ? m_pRecord->IndexOf(this) : -1; }

CXTPReportHyperlink* CXTPReportRecordItem::AddHyperlink(CXTPReportHyperlink* pHyperlink) {
  if (pHyperlink) m_hyperlinks.push_back(pHyperlink);
  return pHyperlink;
}

CXTPReportHyperlink* CXTPReportRecordItem::GetHyperlinkAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetHyperlinksCount()) return nullptr;
  return m_hyperlinks[static_cast<size_t>(nIndex)];
}

void CXTPReportRecordItem::RemoveHyperlinks() {
  for (auto* h : m_hyperlinks) delete h;
  m_hyperlinks.clear();
}

// Gives the index in the order of AddHyperlink, or -1. Where two link areas overlap, the link
// added first wins.
int CXTPReportRecordItem::HitTestHyperlink(CPoint ptClient) const {
  for (int i = 0; i < GetHyperlinksCount(); ++i)
    if (m_hyperlinks[static_cast<size_t>(i)]->m_rcHyperSpot.PtInRect(ptClient)) return i;
  return -1;
}

int CXTPReportRecordItem::Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) {
  if (!pDrawArgs || !pDrawArgs->pDC || !pDrawArgs->pControl || !pDrawArgs->pRow) return 0;
  CDC* pDC = pDrawArgs->pDC;
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  XTP_REPORTRECORDITEM_METRICS metrics;
  // The caption goes in before the row works on the metrics, so that step can see the text and
  // replace it.
  metrics.strText = GetCaption(pDrawArgs->pColumn);
  pDrawArgs->pRow->GetItemMetrics(pDrawArgs, &metrics);

  CRect rcItem = pDrawArgs->rcItem;
  // Filled over the whole cell before anything else, since box, icon and text are painted on top
  // of it.
  if (metrics.clrBackground != XTP_REPORT_COLOR_DEFAULT) pDC->FillSolidRect(rcItem, metrics.clrBackground);
  CFont* font = metrics.pFont ? metrics.pFont : (m_bBoldText ? &pm->m_fontBoldText : &pm->m_fontText);
  CFont* oldFont = pDC->SelectObject(font);
  pDC->SetTextColor(metrics.clrForeground);
  pDC->SetBkMode(TRANSPARENT);

  // Box, icon and text share the cell from left to right, each moving rcItem.left for the next.
  // With the box ending at 18 and an icon 16 wide, left becomes 20, then 38, where the text area
  // starts. Changing the order would move the box away from where OnClick looks for it.
  if (m_bHasCheckbox) DrawCheckBox(pDrawArgs, rcItem);
  if (metrics.nItemIcon != XTP_REPORT_NOICON) {
    CSize sz = pm->DrawBitmap(pDC, pDrawArgs->pControl, rcItem, metrics.nItemIcon);
    rcItem.left += sz.cx + 2;
  }
  // An alignment in the metrics wins over the column's; -1 means none was set, and without a
  // column the text goes to the left.
  int align = metrics.nColumnAlignment != -1 ? metrics.nColumnAlignment
                                             : (pDrawArgs->pColumn ? pDrawArgs->pColumn->GetAlignment() : DT_LEFT);
  // The caption step reads its area from the draw arguments, so they carry the narrowed rectangle
  // for that call only. The full cell is put back afterwards because the arguments belong to the
  // caller.
  CRect saved = pDrawArgs->rcItem;
  pDrawArgs->rcItem = rcItem;
  // A single line sits in the middle of its row; a word-wrapped text is placed by the painter.
  pDrawArgs->nTextAlign = (align & DT_WORDBREAK) != 0 ? align : align | DT_VCENTER;
  OnDrawCaption(pDrawArgs, &metrics);
  pDrawArgs->rcItem = saved;
  // The device context must not keep the item's or painter's font selected, as that font may be
  // deleted or replaced before the context is used again.
  pDC->SelectObject(oldFont);
  return 1;
}

void CXTPReportRecordItem::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (!pDrawArgs || !pDrawArgs->pControl || !pMetrics) return;
  pDrawArgs->pControl->GetPaintManager()->DrawItemCaption(pDrawArgs, pMetrics);
}

// Takes the rectangle by reference: besides painting, it moves the left edge to 2 pixels past the
// box so that what follows does not cover it.
void CXTPReportRecordItem::DrawCheckBox(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, CRect& rcItem) {
  CXTPReportPaintManager* pm = pDrawArgs->pControl->GetPaintManager();
  CRect box = pm->GetCheckBoxRect(rcItem);
  pm->DrawCheckBox(pDrawArgs->pDC, box, m_bChecked, IsEditable());
  rcItem.left = box.right + 2;
}

void CXTPReportRecordItem::OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) {
  if (!pClickArgs || !pClickArgs->pControl) return;
  CXTPReportControl* control = pClickArgs->pControl;
  if (m_bHasCheckbox && pClickArgs->pRow) {
    // Uses the same GetCheckBoxRect as the painting, so for the same cell rectangle the area that
    // reacts is the area that is drawn.
    CRect box = control->GetPaintManager()->GetCheckBoxRect(pClickArgs->rcItem);
    if (box.PtInRect(pClickArgs->ptClient)) {
      if (IsEditable() && control->IsAllowEdit()) {
        m_bChecked = !m_bChecked;
        // The state is changed before the parent is told, so its handler already reads the new
        // value.
        control->RedrawControl();
        control->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, XTP_NM_REPORT_CHECKED,
                                     &pClickArgs->ptClient);
      }
      // A click in the box ends here even when editing is not allowed, so it cannot reach a link
      // that lies under the box.
      return;
    }
  }
  int link = HitTestHyperlink(pClickArgs->ptClient);
  if (link >= 0) {
    // The link's index goes along with the notification, which lets the parent tell several links
    // in one cell apart.
    control->SendMessageToParent(pClickArgs->pRow, this, pClickArgs->pColumn, XTP_NM_REPORT_HYPERLINK,
                                 &pClickArgs->ptClient, link);
    return;
  }
}

void CXTPReportRecordItem::OnDblClick(XTP_REPORTRECORDITEM_CLICKARGS*) {}

void CXTPReportRecordItem::OnMouseMove(UINT, CPoint, CXTPReportControl*) {}

BOOL CXTPReportRecordItem::OnChar(XTP_REPORTRECORDITEM_ARGS* pItemArgs, UINT nChar) {
  if (!pItemArgs || !pItemArgs->pControl) return FALSE;
  // Space toggles the box under the same two edit conditions as a click. There is no mouse
  // position, hence the null point. TRUE tells the caller that the key was used up; other keys, or
  // a box that may not change, give FALSE.
  if (nChar == VK_SPACE && m_bHasCheckbox && IsEditable() && pItemArgs->pControl->IsAllowEdit()) {
    m_bChecked = !m_bChecked;
    pItemArgs->pControl->RedrawControl();
    pItemArgs->pControl->SendMessageToParent(pItemArgs->pRow, this, pItemArgs->pColumn, XTP_NM_REPORT_CHECKED, nullptr);
    return TRUE;
  }
  return FALSE;
}

// The item's own options replace the column's entirely; the two are not merged. The result is null
// when neither is there, so callers have to check it.
CXTPReportRecordItemEditOptions* CXTPReportRecordItem::GetEditOptions(CXTPReportColumn* pColumn) {
  if (m_pEditOptions) return m_pEditOptions;
  return pColumn ? pColumn->GetEditOptions() : nullptr;
}

// A plain item has no value besides its caption, so the edited text becomes the caption. The typed
// items override this to store a value.
void CXTPReportRecordItem::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) { m_strCaption = szText; }

void CXTPReportRecordItem::OnEditChanging(XTP_REPORTRECORDITEM_ARGS*, CString&) {}

void CXTPReportRecordItem::OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) {
  if (!pItemArgs || !pItemArgs->pControl) return;
  pItemArgs->pControl->CommitInplaceEdit(pItemArgs);
}

void CXTPReportRecordItem::OnEditCanceled(XTP_REPORTRECORDITEM_ARGS*) {}

void CXTPReportRecordItem::OnConstraintChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs,
                                               CXTPReportRecordItemConstraint* pConstraint) {
  if (!pItemArgs || !pConstraint) return;
  // A chosen constraint takes the same path as typed text. Because OnEditChanged is virtual,
  // choosing "12" in a number item stores the number 12.
  OnEditChanged(pItemArgs, pConstraint->m_strConstraint);
}

void CXTPReportRecordItem::OnInplaceButtonDown(CXTPReportInplaceButton*) {}

// ---- Text ---------------------------------------------------------------------------------------

CXTPReportRecordItemText::CXTPReportRecordItemText(LPCTSTR szText) : m_strText(szText ? szText : "") {}

CString CXTPReportRecordItemText::GetCaption(CXTPReportColumn*) {
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  // The text is returned unformatted when the format is empty, does nothing, or would not take
  // exactly one string.
  if (m_strFormatString.IsEmpty() || m_strFormatString == "%s" || !FormatTakesOne(m_strFormatString, "s"))
    return m_strText;
  CString s;
  // Format takes variable arguments, so the CString has to be passed as a plain character pointer.
  s.Format(m_strFormatString, static_cast<LPCTSTR>(m_strText));
  return s;
}

void CXTPReportRecordItemText::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  m_strText = szText;
  // Without this a caption set earlier would go on hiding the new text in GetCaption.
  m_strCaption.Empty();
}

// ---- Number -------------------------------------------------------------------------------------

CXTPReportRecordItemNumber::CXTPReportRecordItemNumber(double dValue) : m_dValue(dValue) { m_strFormatString = "%0.f"; }

CXTPReportRecordItemNumber::CXTPReportRecordItemNumber(double dValue, LPCTSTR strFormat) : m_dValue(dValue) {
  // The default format shows no decimals: 2.7 appears as 3, although the stored value stays 2.7.
  m_strFormatString = strFormat ? strFormat : "%0.f";
}

CString CXTPReportRecordItemNumber::GetCaption(CXTPReportColumn*) {
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  CString s;
  // A format that does not take one floating value shows the value plainly instead of reading
  // an argument it was not given.
  s.Format(FormatTakesOne(m_strFormatString, "eEfFgGaA") ? static_cast<LPCTSTR>(m_strFormatString) : "%g", m_dValue);
  return s;
}

int CXTPReportRecordItemNumber::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  auto* other = dynamic_cast<CXTPReportRecordItemNumber*>(pItem);
  // The other item may be of another type or null; the base class then decides by caption, or
  // gives 1 for null.
  if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
  if (int r = CompareSortPriority(other)) return r;
  // Compares values and not captions: 9 sorts before 10, where their texts would sort the other
  // way round. A difference cast to int would lose fractions, making 2.1 and 2.3 equal.
  return m_dValue < other->m_dValue ? -1 : (m_dValue > other->m_dValue ? 1 : 0);
}

void CXTPReportRecordItemNumber::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  // strtod reads as far as the text is a number: "12 kg" gives 12, and empty or null text gives 0.
  m_dValue = std::strtod(szText ? szText : "", nullptr);
  m_strCaption.Empty();
}

// ---- Variant -------------------------------------------------------------------------------------

void CXTPReportRecordItemVariant::SetValue(int nValue) {
  // The type says which of the value fields counts. The SetValue overloads fill only their own
  // field, so the others may hold old values and must not be read without checking the type.
  m_type = xtpReportVariantInteger;
  m_nValue = nValue;
}

void CXTPReportRecordItemVariant::SetValue(double dValue) {
  m_type = xtpReportVariantDouble;
  m_dValue = dValue;
}

void CXTPReportRecordItemVariant::SetValue(LPCTSTR szValue) {
  m_type = xtpReportVariantText;
  m_strValue = szValue ? szValue : "";
}

// Text is read up to its first non-numeric character, and an empty variant gives 0. Compare does
// not come here with text, since it settles those cases earlier.
double CXTPReportRecordItemVariant::GetValueAsDouble() const {
  switch (m_type) {
    case xtpReportVariantInteger: return m_nValue;
    case xtpReportVariantDouble: return m_dValue;
    case xtpReportVariantText: return std::strtod(m_strValue, nullptr);
    default: return 0.0;
  }
}

// Formats according to the current type. A format that does not suit it, for instance one for text
// after the value has become a number, is replaced by a plain one; an empty variant gives an empty
// string.
CString CXTPReportRecordItemVariant::GetValueAsString() const {
  CString s;
  switch (m_type) {
    case xtpReportVariantInteger:
      // Only a plain int conversion may read the int.
      s.Format(FormatTakesOne(m_strFormatString, "di") && !std::strpbrk(m_strFormatString, "lhLjzt") ? static_cast<LPCTSTR>(m_strFormatString) : "%d",
               m_nValue);
      break;
    case xtpReportVariantDouble:
      s.Format(FormatTakesOne(m_strFormatString, "eEfFgGaA") ? static_cast<LPCTSTR>(m_strFormatString) : "%g", m_dValue);
      break;
    case xtpReportVariantText:
      if (FormatTakesOne(m_strFormatString, "s") && m_strFormatString != "%s") s.Format(m_strFormatString, static_cast<LPCTSTR>(m_strValue));
      else s = m_strValue;
      break;
    default: break;
  }
  return s;
}

CString CXTPReportRecordItemVariant::GetCaption(CXTPReportColumn*) {
  return m_strCaption.IsEmpty() ? GetValueAsString() : m_strCaption;
}

int CXTPReportRecordItemVariant::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  auto* other = dynamic_cast<CXTPReportRecordItemVariant*>(pItem);
  if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
  if (int r = CompareSortPriority(other)) return r;
  // Values of different kinds need a fixed order for sorting: empty (0), then numbers (1), then
  // text (2). The number 50 therefore comes before the text "10". Integer and double share a rank
  // and are compared by value.
  auto rank = [](XTPReportVariantType t) { return t == xtpReportVariantEmpty ? 0 : t == xtpReportVariantText ? 2 : 1; };
  const int a = rank(m_type), b = rank(other->m_type);
  if (a != b) return a < b ? -1 : 1;
  if (a == 0) return 0;
  if (a == 2) return m_strValue.CompareNoCase(other->m_strValue);
  // Two integers are compared as they are; only a pair with a double in it is converted, so that 3
  // against 2.5 gives 1.
  if (m_type == xtpReportVariantInteger && other->m_type == xtpReportVariantInteger)
    return m_nValue < other->m_nValue ? -1 : (m_nValue > other->m_nValue ? 1 : 0);
  const double x = GetValueAsDouble(), y = other->GetValueAsDouble();
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The edited text decides the new type, tried from narrow to wide: empty, integer, floating point,
// then text. "42" becomes an integer, "4.5" a double and "42 kg" text, whatever the type was
// before.
void CXTPReportRecordItemVariant::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  m_strCaption.Empty();
  const char* text = szText ? szText : "";
  while (*text == ' ') ++text;
  if (!*text) {
    m_type = xtpReportVariantEmpty;
    return;
  }
  char* end = nullptr;
  // strtol and strtod report overflow through errno and do not clear it, so it is set to 0 before
  // each call; an old error would otherwise reject a good number.
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  // The whole text must have been used up: "4.5" stops at the point and goes on to the double. The
  // range test is needed where long is wider than int; 3000000000 does not fit and becomes a
  // double too.
  if (errno == 0 && end && !*end && n >= INT_MIN && n <= INT_MAX) {
    SetValue(static_cast<int>(n));
    return;
  }
  errno = 0;
  const double d = std::strtod(text, &end);
  if (errno == 0 && end && !*end) {
    SetValue(d);
    return;
  }
  // Stores the text as it was typed, with the leading spaces that were skipped only for the tests
  // above.
  SetValue(szText);
}

// ---- Date and time -------------------------------------------------------------------------------

CXTPReportRecordItemDateTime::CXTPReportRecordItemDateTime() { m_strFormatString = "%Y/%m/%d %H:%M:%S"; }

CXTPReportRecordItemDateTime::CXTPReportRecordItemDateTime(COleDateTime odtValue) : m_odtValue(odtValue) {
  m_strFormatString = "%Y/%m/%d %H:%M:%S";
}

CString CXTPReportRecordItemDateTime::GetCaption(CXTPReportColumn*) {
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  // An invalid or null date shows as an empty cell and is not passed to Format.
  if (m_odtValue.GetStatus() != COleDateTime::valid) return CString();
  return m_odtValue.Format(m_strFormatString);
}

int CXTPReportRecordItemDateTime::Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) {
  auto* other = dynamic_cast<CXTPReportRecordItemDateTime*>(pItem);
  if (!other) return CXTPReportRecordItem::Compare(pColumn, pItem);
  if (int r = CompareSortPriority(other)) return r;
  // Needs only the less-than operator, asked both ways round; when neither date is before the
  // other the result is 0.
  return m_odtValue < other->m_odtValue ? -1 : (other->m_odtValue < m_odtValue ? 1 : 0);
}

void CXTPReportRecordItemDateTime::OnEditChanged(XTP_REPORTRECORDITEM_ARGS*, LPCTSTR szText) {
  COleDateTime t;
  // Parsed into a temporary, because a failed parse leaves its target invalid. Text that is no
  // date thus keeps the old value, which shows again once the caption is cleared.
  if (t.ParseDateTime(szText)) m_odtValue = t;
  m_strCaption.Empty();
}
