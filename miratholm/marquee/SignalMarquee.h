// The signal marquee: the ticker view of a signal pane, scrolling the current strategy signals
// one after another as time, symbol name, price, change with an up or down triangle and the
// signal's message. Each time the strip is about to repeat it takes the next signal of the
// pane's list in turn (at most the first 50); before any signal exists it shows the time and a
// notice. A click on a symbol name hands the symbol to the page's linked panes, a right click
// there opens the pane's symbol menu.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "miratholm/marquee/MarqueeWnd.h"

// One strategy signal. Prices are quote-field integers in the symbol's decimals (0 = none).
struct CSignalRecord {
  CString time;
  CString name;  // made from the symbol when empty
  CString symbol;
  CString price;
  CString change;   // made from the quote data when empty
  CString volume;       // the triggering deal's volume and the day's total, as texts
  CString totalVolume;
  CString message;  // %1, %2, ... stand for the alert's parameters
  CString alertId;
  CString recordId;  // the alert service's id of the record; empty when it has none
  CString marketName;  // the market a quote-library deal was raised in; empty for other signals
  int reference = 0;
  int priceValue = 0;
  int limitUp = 0;
  int limitDown = 0;
  int side = 0;  // of the triggering deal: '1', '2', or 0 when it is not known
  COLORREF color = 0;
};
// Shared between the pane's list and the items that show it.
using CSignalRecordPtr = std::shared_ptr<CSignalRecord>;

// What the marquee asks of the pane's signal data.
class ISignalTickerSource {
 public:
  virtual ~ISignalTickerSource() = default;
  // The next signal to show, in turn; empty when there is none.
  virtual CSignalRecordPtr GetNextTickerSignal() = 0;
  // The message with the placeholders replaced by the parameters of the record's alert.
  virtual void ExpandMessage(const CSignalRecord& record, CString* pMessage) = 0;
  // The direction of an alert's definition: 0 up, 1 down, other values neither.
  virtual int GetAlertDirection(const CString& strAlertId) = 0;
};

// A pane's current signals (newest first) with the ticker's rotating turn and the alerts'
// definitions; any thread may add signals while the UI thread reads.
class CSignalTickerList : public ISignalTickerSource {
 public:
  static constexpr int kTurnLimit = 50;

  void SetSignals(std::vector<CSignalRecordPtr> signals);
  // A new signal into the list, newest first by its time of day (at the head when it is the
  // latest or has no time).
  void AddSignal(CSignalRecordPtr record);
  void Clear();
  int GetCount() const;
  // The signals as they are now, newest first.
  std::vector<CSignalRecordPtr> GetSignals() const;
  // Only the newest n stay.
  void KeepNewest(int n);
  // Only the newest n of each alert id stay (a busy group pushes no other group's out); every
  // signal of the id whole stays.
  void KeepNewestPerAlert(int n, const CString& whole = CString());
  // Whether a signal of that record id is in the list (an empty id never is).
  BOOL HasRecordId(const CString& strRecordId) const;
  // An alert's direction and parameter values (%1 the first).
  void SetAlert(const CString& strAlertId, int nDirection, std::vector<CString> params);

  CSignalRecordPtr GetNextTickerSignal() override;
  // The turn starts again at the newest signal.
  void ResetTurn();
  void ExpandMessage(const CSignalRecord& record, CString* pMessage) override;
  int GetAlertDirection(const CString& strAlertId) override;

 private:
  struct Alert {
    CString id;
    int direction = -1;
    std::vector<CString> params;
  };
  void IndexLocked();  // the record ids again from m_signals
  mutable std::mutex m_lock;
  std::vector<CSignalRecordPtr> m_signals;
  std::set<CString> m_recordIds;  // of m_signals, the empty one left out
  std::vector<Alert> m_alerts;
  size_t m_next = 0;
};

class CSignalMarqueeItem : public CMarqueeItem {
 public:
  void Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart, CFont* pFont0,
            CFont* pFont1) override;
  // Font 0 the text face (name, message), font 1 the digit face (time, price, change).
  void Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1) override;
  int HitTest(int x, int y) const override;
  int GetWidth() const override;
  void GetPartRect(RECT* pRect, int nPart) const override;
  int GetTextWidth() const override;
  CString GetToolTipText(int nPart) const override;
  void CopyFrom(const CMarqueeItem* pOther) override;

  void SetFromRecord(CSignalRecordPtr record, const CString& strMessage);
  const CSignalRecordPtr& GetRecord() const { return m_record; }
  const CString& GetShownMessage() const { return m_strMessage; }
  // 1 above the reference price, -1 below, 0 equal or either missing.
  int GetDirection() const;
  // The price's colour id: 347 on 31 at limit up, 348 on 33 at limit down (*pBack), else 28,
  // 29 or 27 by direction (*pBack 0).
  int GetPriceColor(int* pBack) const;

  CRect m_rcTime, m_rcName, m_rcPrice, m_rcChange, m_rcMessage;

 private:
  int Height() const;
  CSignalRecordPtr m_record;
  CString m_strMessage;
};

class CSignalMarqueeWnd : public CPaneMarqueeWnd {
 public:
  using SymbolHandler = std::function<void(const CString& strSymbol, BOOL bDouble)>;
  using SymbolMenuHandler = std::function<void(CWnd* pParent, int x, int y, const CString& strSymbol)>;

  // The pane's signal data (not owned), set right after creation.
  void SetDataManager(ISignalTickerSource* pSource) { m_pSource = pSource; }
  // The pane rebuilt its list: the strip starts again from its first signal.
  void ResetAndRedraw();
  void SetSymbolHandler(SymbolHandler h) { m_onSymbol = std::move(h); }
  void SetSymbolMenuHandler(SymbolMenuHandler h) { m_onSymbolMenu = std::move(h); }
  // The Speed setting of the signal settings of the pane it is in (1, 2 or 3, the speed index
  // 0, 3 or 6; other values leave it), after the pane's speed commands.
  void UpdateSpeed();

  // The next signal as an item, or the placeholder (the time and a notice) when there is none.
  CSignalMarqueeItem* BuildItem();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CMarqueeItem* NewItem() override { return new CSignalMarqueeItem; }
  BOOL LoadItems(int nGroup) override;
  void AppendItems(int nGroup) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

  CSignalMarqueeItem* NameItemAt(CPoint point) const;
  BOOL ClickSymbol(CPoint point, BOOL bDouble);

  ISignalTickerSource* m_pSource = nullptr;
  SymbolHandler m_onSymbol;
  SymbolMenuHandler m_onSymbolMenu;
};
