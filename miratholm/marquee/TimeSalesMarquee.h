// The time-and-sales marquee: the ticker view of a time-and-sales pane, scrolling the latest
// big-trade alerts of the pane's symbols, each as name, time, a price coloured by its change
// (limit up and down highlighted) and the change with an up or down triangle. Alerts arrive on
// the quote library's thread; they wait in the alert queue (400 entries, one per symbol) under
// the marquee's lock, and the strip takes one each time it is about to repeat.
#pragma once
#include <climits>
#include <deque>
#include <mutex>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/marquee/MarqueeWnd.h"
#include "miratholm/marquee/TimeSalesAlertHub.h"

// A big-trade alert as the quote library delivers it: the exchange id and the symbol code, then
// the prices (integers with the symbol's decimals) and the time in seconds of the day.
struct CAlertTSEvent {
  short exchangeId = 0;
  char code[20] = {};
  int reference = INT_MIN;
  int price = INT_MIN;
  int altPrice = INT_MIN;  // the price of symbol type 17
  int limitUp = 0;
  int limitDown = 0;
  int time = 0;
};

// The alert a record of the quote library gives.
CAlertTSEvent AlertEventOfRecord(const HalpAlertTSRecord& record);

// The pane's symbol list as the marquee sees it: keys for symbols.
class IAlertSymbolList {
 public:
  virtual ~IAlertSymbolList() = default;
  // Whether the list holds the symbol, and its key.
  virtual BOOL FindSymbol(const CString& strSymbol, int* pKey) = 0;
  virtual CString GetSymbolOfKey(int nKey) = 0;
  // The list's query of the pane: its two values and an array for the keys it answers with; the
  // answer is the list's (0 for a list that answers no query).
  virtual int Query(int /*nWhat*/, const short* /*pValues*/, std::vector<int>* /*pKeys*/) { return 0; }
};

struct CAlertTickerEntry {
  int key = -1;
  CString timeText, name, priceText, changeText;
  int price = 0;
  int change = INT_MIN;
  int limitUp = 0, limitDown = 0;
  int symbolType = 0, typeMode = 0;
  CString symbol;
};

class CTimeSalesMarqueeItem;

// The entries still to be shown and the latest ones kept, newest first; no lock of its own.
class CAlertTickerQueue {
 public:
  void Add(int nKey, const CAlertTSEvent* pEvent);
  void RemoveKey(int nKey);
  void ClearQueue() { m_queue.clear(); }
  void ClearKept() { m_kept.clear(); }
  void SetSymbolList(IAlertSymbolList* pList) { m_pList = pList; }
  void SetCapacity(int n) { m_nCapacity = n; }
  // Each item from the head of the queue (refilled from the kept entries when short); FALSE
  // when no entry could be taken.
  BOOL FillItems(CTimeSalesMarqueeItem** ppItems, int nItems);
  BOOL FillPlaceholder(CTimeSalesMarqueeItem** ppItems, int nItems);
  // The symbols of the queued and kept entries, each once, comma-separated; their number.
  int GetText(CString& strText) const;
  int GetQueuedCount() const { return static_cast<int>(m_queue.size()); }
  int GetKeptCount() const { return static_cast<int>(m_kept.size()); }
  const std::deque<CAlertTickerEntry>& GetQueue() const { return m_queue; }

  static CAlertTickerEntry BuildEntry(int nKey, const CAlertTSEvent& ev, IAlertSymbolList* pList);

 private:
  std::deque<CAlertTickerEntry> m_queue;
  std::deque<CAlertTickerEntry> m_kept;
  int m_nCapacity = 10;
  IAlertSymbolList* m_pList = nullptr;
};

class CTimeSalesMarqueeItem : public CMarqueeItem {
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

  // 1 flat, 2 up, 3 down, 4 at limit up, 5 at limit down.
  int GetState() const;

  void SetName(const CString& s) { m_strText = s; }
  void SetTime(const CString& s) { m_strTime = s; }
  void SetPriceText(const CString& s) { m_strPrice = s; }
  void SetChangeText(const CString& s) { m_strChange = s; }
  void SetPrice(int n) { m_nPrice = n; }
  void SetChange(int n) { m_nChange = n; }
  void SetLimitUp(int n) { m_nLimitUp = n; }
  void SetLimitDown(int n) { m_nLimitDown = n; }
  void SetPriceKind(int n) { m_nPriceKind = n; }
  void SetSymbol(const CString& s) { m_strSymbol = s; }
  void SetKey(int n) { m_nKey = n; }
  int GetKey() const { return m_nKey; }
  const CString& GetSymbol() const { return m_strSymbol; }
  const CString& GetTime() const { return m_strTime; }
  const CString& GetPriceText() const { return m_strPrice; }

  CRect m_rcPrice, m_rcChange, m_rcTime;

 private:
  int Height() const;
  CString m_strPrice, m_strChange, m_strTime;
  int m_nLimitUp = 0, m_nLimitDown = 0;
  int m_nChange = INT_MIN;
  int m_nPrice = 0;
  int m_nPriceKind = 0;
  CString m_strSymbol;
  int m_nKey = -1;
};

class VURModeData;

class CTimeSalesMarqueeWnd : public CPaneMarqueeWnd, public ITSAlertListener {
 public:
  explicit CTimeSalesMarqueeWnd(IAlertSymbolList* pList) : m_pList(pList) { m_queue.SetSymbolList(pList); }
  // Never heard again once it is gone.
  ~CTimeSalesMarqueeWnd() override;
  // On the quote library's thread (the hub's record): an alert of a symbol of the list replaces
  // its older one.
  void OnTSAlert(const void* record) override;
  void OnAlertTSEvent(const CAlertTSEvent* pEvent);
  // Capacity 400 (the queue emptied), the strip cleared, the speed index set.
  void ApplySettings(int nSpeedIndex);
  // ---- What the time-and-sales pane calls on its marquee view ----
  // The view made as the pane's child 9031, hearing the library's alerts from then on; FALSE when
  // it cannot be made.
  BOOL CreateView(CWnd* pParent);
  // No more alerts, then the window goes.
  BOOL DestroyView();
  // The pane's settings: the speed index of their "MarqueeData"; FALSE without settings.
  BOOL ApplySettings(const VURModeData* pSettings);
  void RemeasureAndRedraw() { Remeasure(); }
  void Redraw() {
    if (GetSafeHwnd()) Invalidate(FALSE);
  }
  // The strip drawn into a print DC at the view's place in its parent, scale times.
  void PrintView(CDC* pDC, int nScale);
  // Running from the first placement on; the view moved to the rectangle.
  void PlaceView(const RECT* pRect);
  void SetSpeedIndex(int nIndex) { m_speed.SetSpeed(nIndex); }
  int SetBusyFlag(int nBusy) { return SetBusy(nBusy); }
  void ClearAll();
  int GetQueueText(CString* pText);
  // The pane's query passed on to the symbol list with an array of its own; 0 without a list.
  int QueryList(int nWhat, const short* pValues) {
    std::vector<int> keys;
    return m_pList != nullptr ? m_pList->Query(nWhat, pValues, &keys) : 0;
  }
  // A click on a real alert's name hands its symbol to the host (the page's linked panes).
  void SetSymbolHandler(std::function<void(const CString&, BOOL bDouble)> h) { m_onSymbol = std::move(h); }
  // A right click on a real alert's name: the host's menu for that alert (its symbol and the
  // list's key), shown while the strip stands still. Elsewhere the background menu.
  using AlertMenuHandler = std::function<void(CWnd* pParent, int x, int y, const CString& symbol, int key)>;
  void SetAlertMenuHandler(AlertMenuHandler h) { m_onAlertMenu = std::move(h); }
  // For the tests: the queue under the lock.
  template <typename F>
  void WithQueue(F f) {
    std::lock_guard<std::mutex> lock(m_lock);
    f(m_queue);
  }

  CMarqueeItem* NewItem() override { return new CTimeSalesMarqueeItem; }
  BOOL LoadItems(int nGroup) override;
  void AppendItems(int nGroup) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

  CTimeSalesMarqueeItem* MakeFilledItem();
  BOOL ClickSymbol(CPoint point, BOOL bDouble);

  IAlertSymbolList* m_pList;
  std::mutex m_lock;
  CAlertTickerQueue m_queue;
  std::function<void(const CString&, BOOL)> m_onSymbol;
  AlertMenuHandler m_onAlertMenu;
};
