/*
 * Fills a marquee with news headlines and answers clicks on them. Headline lists, filled by their
 * owner or from the quote library, go into a buffer with a queue of headlines waiting to be shown
 * and a kept copy of the latest ones. The window takes headlines out of that buffer one at a time,
 * turns each into a measured item and hands it to an item group. An item must be measured before
 * it is drawn or hit-tested, because both work from the rectangles that measuring sets. A click
 * leads back from the item to its article header and symbol list, which go to the handler or the
 * owner frame.
 */
#include "miratholm/marquee/NewsMarquee.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/common/text/SymbolNames.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kIdsSymbolLinksCaption = 62635;
constexpr COLORREF kDefaultText = RGB(0xFF, 0xFF, 0xFF);

// The length is capped at the field size, so a field filled to its last byte without a terminator
// is not read past its end.
CString FixedText(const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); }

}  // namespace

// ---- Headline lists and the buffer ---------------------------------------------------------------

BOOL CNewsHeaderList::GetAt(int nIndex, CNewsHeadline* pOut) const {
  // A bad index or null pointer leaves *pOut untouched.
  if (!pOut || nIndex < 0 || nIndex >= GetCount()) return FALSE;
  *pOut = m_items[static_cast<size_t>(nIndex)];
  return TRUE;
}

// Appends to the list without clearing it first, so loading two symbols in turn leaves both sets,
// one behind the other.
BOOL CNewsHeaderList::LoadSymbolNews(LPCSTR szSymbol, LPCSTR szDate, int nDays) {
  HSTOCKNEWS news = HalpGetStockNewsSymbol(szSymbol, szDate, nDays);
  if (!news) return FALSE;
  StockNewsHeadline* records = nullptr;
  int count = 0;
  const BOOL ok = HalpGetStockNewsHeadline(news, &records, &count, "");
  if (ok) {
    for (int i = 0; i < count; ++i) {
      const StockNewsHeadline& r = records[i];
      CNewsHeadline h;
      h.time = FixedText(r.time, sizeof r.time);
      h.title = FixedText(r.title, sizeof r.title);
      h.symbols = FixedText(r.symbol, sizeof r.symbol);
      // The article is named by provider, date and serial: the header the article window reads.
      NewsHeader header{};
      // Each copy stops one byte short of its field; as the header starts zeroed, every text in it
      // stays terminated even when cut.
      std::memcpy(header.szID, r.provider, std::min(sizeof header.szID - 1, strnlen(r.provider, sizeof r.provider)));
      std::memcpy(header.szDate, r.date, std::min(sizeof header.szDate - 1, strnlen(r.date, sizeof r.date)));
      std::memcpy(header.szTime, r.time, std::min(sizeof header.szTime - 1, strnlen(r.time, sizeof r.time)));
      header.nSerial = r.serial;
      std::memcpy(header.szTitle, r.title, std::min(sizeof header.szTitle - 1, strnlen(r.title, sizeof r.title)));
      // The raw copy below needs the struct and the byte array to be the same size; a changed
      // header layout stops the build here.
      static_assert(sizeof header == kNewsHeaderSize);
      std::memcpy(h.header.data(), &header, sizeof header);
      m_items.push_back(std::move(h));
    }
  }
  // The record array is freed here on success and failure alike; it starts as null, which delete[]
  // accepts.
  delete[] records;
  HalpReleaseStockNewsSymbol(news);
  return ok && count > 0;
}

// Walks the list backwards so that its first entry ends up at the head: A, B, C added to a queue
// holding X gives A, B, C, X. From a list of twelve, the last two are pushed out again and the
// first ten stay.
void CNewsTickerBuffer::AddNews(const CNewsHeaderList& list) {
  for (int i = list.GetCount() - 1; i >= 0; --i) {
    CNewsHeadline h;
    if (!list.GetAt(i, &h)) continue;
    m_queue.push_front(h);
    m_kept.push_front(std::move(h));
    if (m_queue.size() > kCapacity) m_queue.pop_back();
    if (m_kept.size() > kCapacity) m_kept.pop_back();
  }
}

// Takes from the queue only and never shortens the kept list, so the same headlines can come round
// again. A list with entries is preferred to the kept ones for the refill.
BOOL CNewsTickerBuffer::GetNext(CNewsHeadline* pOut, const CNewsHeaderList* pList) {
  if (!pOut) return FALSE;
  if (m_queue.empty()) {
    if (pList && pList->GetCount() > 0) {
      for (int i = 0; i < pList->GetCount() && m_queue.size() < kCapacity; ++i) {
        CNewsHeadline h;
        if (pList->GetAt(i, &h)) m_queue.push_back(std::move(h));
      }
    } else {
      m_queue = m_kept;
    }
  }
  if (m_queue.empty()) return FALSE;
  *pOut = std::move(m_queue.front());
  m_queue.pop_front();
  return TRUE;
}

void CNewsTickerBuffer::Clear() {
  m_queue.clear();
  m_kept.clear();
}

// ---- Items ---------------------------------------------------------------------------------------

void CNewsMarqueeItem::SetFromHeadline(const CNewsHeadline& headline, CDC* pDC, CFontRef* pFont) {
  // The first four characters of the time fill "--:--" around its colon; a shorter time ends
  // where its text does.
  char time[6] = "--:--";
  const char* src = headline.time;
  const int positions[4] = {0, 1, 3, 4};
  // "0935" becomes "09:35". With "093" the loop stops at k = 3 and the terminator goes to position
  // 4, giving "09:3"; an empty time gives an empty text.
  int k = 0;
  for (; k < 4 && src[k] != '\0'; ++k) time[positions[k]] = src[k];
  if (k < 4) time[positions[k]] = '\0';
  m_strTime = time;
  m_strHeadline = headline.title;
  m_strHeadline.TrimRight();
  m_strSymbols = headline.symbols;
  m_header = headline.header;
  Measure(pDC, pFont, pFont);
}

// Rectangles are relative to the item's own origin. A time 30 wide and a title 200 wide give 20 to
// 50 and 60 to 260; an empty title gets no gap and ends at 50. Without both fonts the old
// rectangles stay.
void CNewsMarqueeItem::Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1) {
  if (!pFont0 || !pFont1) return;
  const CSize time = pFont0->DoCalcTextSize(pDC, m_strTime);
  const CSize title = pFont0->DoCalcTextSize(pDC, m_strHeadline);
  m_rcTime = CRect(20, 0, 20 + time.cx, time.cy);
  const int left = m_rcTime.right + (title.cx > 0 ? 10 : 0);
  m_rcHeadline = CRect(left, 0, left + title.cx, title.cy);
}

void CNewsMarqueeItem::Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart, CFont*,
                            CFont*) {
  CRect time = m_rcTime, title = m_rcHeadline;
  time.OffsetRect(x, y);
  title.OffsetRect(x, y);
  const COLORREF text = pScheme ? pScheme->GetColor(21) : kDefaultText;
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->SetTextColor(text);
  CRect meet;
  // IntersectRect returns zero when nothing overlaps, so a text wholly outside the clip is not
  // drawn.
  if (meet.IntersectRect(&time, &clip)) pDC->DrawText(m_strTime, &time, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (meet.IntersectRect(&title, &clip))
    pDC->DrawText(m_strHeadline, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Either part underlines both, as one line from the start of the time to the end of the title.
  if (nHoverPart == 1 || nHoverPart == 2) {
    CPen pen(PS_SOLID, 1, text);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(time.left, time.bottom - 1);
    pDC->LineTo(title.right, time.bottom - 1);
    // The old pen must be back in the DC before the local one is destroyed at the end of this
    // block.
    pDC->SelectObject(old);
  }
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
}

// Takes item-relative coordinates. The left margin and the gap between time and title belong to
// neither part and give 0.
int CNewsMarqueeItem::HitTest(int x, int y) const {
  const CPoint pt(x, y);
  if (m_rcHeadline.PtInRect(pt)) return 2;
  if (m_rcTime.PtInRect(pt)) return 1;
  return 0;
}

int CNewsMarqueeItem::GetWidth() const {
  if (m_rcHeadline.right != 0) return m_rcHeadline.right;
  const int height = std::max({10, m_rcTime.Height(), m_rcHeadline.Height()});
  return 20 * height;
}

void CNewsMarqueeItem::GetPartRect(RECT* pRect, int nPart) const {
  if (!pRect) return;
  if (nPart == 1) *pRect = m_rcHeadline;
  else if (nPart == 2) *pRect = m_rect;
  else *pRect = RECT{0, 0, 0, 0};
}

// Leaves out the left margin: with edges at 20 and 260 the text is 240 wide, while GetWidth gives
// 260.
int CNewsMarqueeItem::GetTextWidth() const { return std::max(0, static_cast<int>(m_rcHeadline.right - m_rcTime.left)); }

CString CNewsMarqueeItem::GetToolTipText(int nPart) const {
  return nPart == 2 ? m_strHeadline : CString(ACP("無此 ToolTip"));
}

// With a null pointer or another item type the cast gives null, and only the base class part is
// copied.
void CNewsMarqueeItem::CopyFrom(const CMarqueeItem* pOther) {
  const auto* other = dynamic_cast<const CNewsMarqueeItem*>(pOther);
  if (other) {
    m_strTime = other->m_strTime;
    m_strHeadline = other->m_strHeadline;
    m_strSymbols = other->m_strSymbols;
    m_rcTime = other->m_rcTime;
    m_rcHeadline = other->m_rcHeadline;
    m_header = other->m_header;
  }
  CMarqueeItem::CopyFrom(pOther);
}

// ---- Window --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewsMarqueeWnd, CPaneMarqueeWnd)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CNewsMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // No class style: the news marquee takes no double clicks.
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0, nullptr);
  return CPaneMarqueeWnd::PreCreateWindow(cs);
}

// Changes the buffer only; unlike ClearNews it does not call Reset.
void CNewsMarqueeWnd::SetNews(const CNewsHeaderList& list) {
  m_buffer.Clear();
  m_buffer.AddNews(list);
}

void CNewsMarqueeWnd::AddNews(const CNewsHeaderList& list) { m_buffer.AddNews(list); }

void CNewsMarqueeWnd::ClearNews() {
  m_buffer.Clear();
  Reset();
}

// The caller takes over the new item. The font is selected only while measuring and put back
// before the DC is released.
CNewsMarqueeItem* CNewsMarqueeWnd::MakeItem(const CNewsHeadline& headline) {
  auto* item = new CNewsMarqueeItem;
  CClientDC dc(this);
  CFont* font = GetFont(0);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  item->SetFromHeadline(headline, &dc, GetFontRef(0));
  if (old) dc.SelectObject(old);
  return item;
}

// Starts a group only while something is queued, so GetNext never has to refill here.
BOOL CNewsMarqueeWnd::LoadItems(int nGroup) {
  if (m_buffer.GetQueuedCount() < 1) return FALSE;
  CNewsHeadline headline;
  if (!m_buffer.GetNext(&headline, m_pCurrent)) return FALSE;
  return StartGroup(nGroup, MakeItem(headline));
}

// Tests the kept count instead of the queue, so an empty queue is refilled and headlines repeat.
// After a Clear nothing is appended until news is added, even if the current list has entries.
void CNewsMarqueeWnd::AppendItems(int nGroup) {
  if (m_buffer.GetKeptCount() < 1) return;
  CNewsHeadline headline;
  if (m_buffer.GetNext(&headline, m_pCurrent)) m_groups[nGroup].push_back(MakeItem(headline));
}

void CNewsMarqueeWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  const int code = HitTest(point.x, point.y);
  if (code != 0) {
    if (auto* item = dynamic_cast<CNewsMarqueeItem*>(ItemOfCode(code))) {
      // A local copy, so the header stays valid even if the item is deleted while the click is
      // handled.
      const NewsHeaderBytes header = item->m_header;
      if (m_onArticle) {
        m_onArticle(header, BuildSymbolLinks(item->m_strSymbols));
      } else if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) {
        // The main frame's article window shows it, the links to its symbols above it.
        const CString links = BuildSymbolLinks(item->m_strSymbols);
        // Both pointers refer to locals. SendMessage returns only after the message is handled, so
        // they hold until then; a receiver that needs the data longer must copy it.
        frame->SendMessage(WM_SHOW_NEWS_ARTICLE, reinterpret_cast<WPARAM>(header.data()), reinterpret_cast<LPARAM>(&links));
      }
    }
  }
  CPaneMarqueeWnd::OnLButtonUp(nFlags, point);
}

CString CNewsMarqueeWnd::BuildSymbolLinks(const CString& strSymbols) {
  CString links;
  if (strSymbols.IsEmpty()) return links;
  CStringArray pieces;
  SplitStringKeepEmpty(strSymbols, &pieces, ',');
  for (int i = 0; i < pieces.GetSize(); ++i) {
    CString piece = pieces[i];
    piece.Trim();
    CString name;
    // Blank pieces and symbols the stock manager cannot find are skipped, so "A, ,B" with only A
    // known gives one link. Without a stock manager there are none.
    if (piece.IsEmpty() || !g_pStockMgr || !g_pStockMgr->LookUpSymbolGetString(2, piece, CString(), name)) continue;
    CString label;
    FormatSymbolName(&label, piece, "", TRUE);
    CString link;
    link.Format("<a href=KelvoEvent>%s</a> ", (LPCSTR)label);
    links += link;
  }
  // The caption is added last, so it never stands alone; if it fails to load, the links appear
  // without it.
  if (!links.IsEmpty()) {
    CString caption;
    if (!caption.LoadString(kIdsSymbolLinksCaption)) caption.Empty();
    links = caption + links;
  }
  return links;
}

void CNewsMarqueeWnd::ApplySpeedSetting(const CNewsModeData* pSettings) {
  if (pSettings != nullptr) ApplySpeedSetting(pSettings->m_nSpeed);
}

void CNewsMarqueeWnd::UpdateSpeed() {
  constexpr int kNewsMode = 11;
  auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
  // A parent that is not a pane, or a pane without news settings, gives a null pointer, which the
  // overload above ignores, so the speed stays as it is.
  ApplySpeedSetting(pane != nullptr ? dynamic_cast<CNewsModeData*>(pane->GetModeData(kNewsMode)) : nullptr);
}
