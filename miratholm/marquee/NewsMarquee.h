// The news marquee: the ticker display of a news pane, scrolling the latest headlines one after
// the other as their time and title. Headlines come through a headline buffer the pane feeds; the
// marquee takes one each time its strip is about to repeat, new headlines first, and when none
// are new the pane's latest ones again in turn. A click on a headline asks the host to show the
// article, with a line of links to the symbols it concerns.
#pragma once
#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "miratholm/marquee/MarqueeWnd.h"

inline constexpr int kNewsHeaderSize = 156;
using NewsHeaderBytes = std::array<unsigned char, kNewsHeaderSize>;

// One headline: its time as the news service gives it ("hhmm..."), title, related symbols
// (comma-separated) and the news service's own header of the article.
struct CNewsHeadline {
  CString time;
  CString title;
  CString symbols;
  NewsHeaderBytes header{};
};

// A pane's list of headlines, newest first.
class CNewsHeaderList {
 public:
  int GetCount() const { return static_cast<int>(m_items.size()); }
  BOOL GetAt(int nIndex, CNewsHeadline* pOut) const;
  void Add(CNewsHeadline headline) { m_items.push_back(std::move(headline)); }
  void Clear() { m_items.clear(); }
  // The quote library's headlines of a symbol over nDays days from szDate (yyyymmdd); FALSE when
  // the library has none for it.
  BOOL LoadSymbolNews(LPCSTR szSymbol, LPCSTR szDate, int nDays);

 private:
  std::vector<CNewsHeadline> m_items;
};

// The marquee's headline buffer: headlines not yet shown and the last ones received, ten each,
// newest at the head.
class CNewsTickerBuffer {
 public:
  static constexpr size_t kCapacity = 10;
  // Every headline of the list, oldest first, goes to the head of both lists.
  void AddNews(const CNewsHeaderList& list);
  // When nothing is queued, the queue is refilled from the list's first ten headlines (or else
  // from the kept ones); then the head of the queue is handed out. FALSE when there is none.
  BOOL GetNext(CNewsHeadline* pOut, const CNewsHeaderList* pList);
  void Clear();
  int GetQueuedCount() const { return static_cast<int>(m_queue.size()); }
  int GetKeptCount() const { return static_cast<int>(m_kept.size()); }

 private:
  std::deque<CNewsHeadline> m_queue;
  std::deque<CNewsHeadline> m_kept;
};

class CNewsMarqueeItem : public CMarqueeItem {
 public:
  void Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart, CFont* pFont0,
            CFont* pFont1) override;
  void Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1) override;
  int HitTest(int x, int y) const override;
  int GetWidth() const override;
  void GetPartRect(RECT* pRect, int nPart) const override;
  int GetTextWidth() const override;
  CString GetToolTipText(int nPart) const override;
  void CopyFrom(const CMarqueeItem* pOther) override;
  void OnContextMenu(CMarqueeWnd*, int, int) override {}

  // "hh:mm" from the headline's first four time characters, the title without trailing blanks;
  // measured with the font.
  void SetFromHeadline(const CNewsHeadline& headline, CDC* pDC, CFontRef* pFont);

  CString m_strTime;
  CString m_strHeadline;
  CString m_strSymbols;
  NewsHeaderBytes m_header{};
  CRect m_rcTime;
  CRect m_rcHeadline;
};

class CNewsModeData;

class CNewsMarqueeWnd : public CPaneMarqueeWnd {
 public:
  // The article of a clicked headline (its header and the symbol links line). Without a handler
  // the owner main frame is asked to show it (WM_SHOW_NEWS_ARTICLE).
  using ArticleHandler = std::function<void(const NewsHeaderBytes&, const CString&)>;

  // The pane's list replaced: the buffer starts again from it.
  void SetNews(const CNewsHeaderList& list);
  // News arrived.
  void AddNews(const CNewsHeaderList& list);
  void ClearNews();
  // The pane's current headline list (not owned), used to refill the buffer.
  void SetCurrentList(const CNewsHeaderList* pList) { m_pCurrent = pList; }
  void SetArticleHandler(ArticleHandler h) { m_onArticle = std::move(h); }
  // The marquee speed of news settings (1, 2 or 3) as the speed index 0, 3 or 6; other values
  // and no settings change nothing.
  using CPaneMarqueeWnd::ApplySpeedSetting;
  void ApplySpeedSetting(const CNewsModeData* pSettings);
  // The same with the news settings of the pane it is in (after the pane's speed commands).
  void UpdateSpeed();
  CNewsTickerBuffer& GetBuffer() { return m_buffer; }

  // The links of the known symbols of a comma-separated list, behind the links caption; empty
  // when none is known.
  static CString BuildSymbolLinks(const CString& strSymbols);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CMarqueeItem* NewItem() override { return new CNewsMarqueeItem; }
  BOOL LoadItems(int nGroup) override;
  void AppendItems(int nGroup) override;

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CNewsMarqueeItem* MakeItem(const CNewsHeadline& headline);

  CNewsTickerBuffer m_buffer;
  const CNewsHeaderList* m_pCurrent = nullptr;
  ArticleHandler m_onArticle;
};
