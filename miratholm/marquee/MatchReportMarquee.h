// The match-report marquee: the ticker view of a match-report pane, scrolling the user's latest
// fills one after another, each as one line of time, order number, symbol name, side, kind,
// price, quantity and note. The fills are the pane's: its fill list hands the ticker source its
// ten newest rows, which the source hands out newest first and again in turn; with none the
// strip shows a placeholder. The context menu is always the pane's
// (the menu handler), on the items too.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "miratholm/marquee/MarqueeWnd.h"

// One fill as the ticker shows it. Side is the state number of the side text (1 B and 2 S of
// kind 88, 3 B and 4 S of the others, 0 none); Kind that of the kind text.
struct CMatchReportRecord {
  int date = 0;  // YYYYMMDD; 0 for a line that has none (a two-leg record)
  int time = 0;  // HHMMSS
  CString timeText;
  CString orderNo;
  int account = 0;
  CString accountText;
  int kindCode = 0;
  int kind = 0;
  CString kindText;
  int side = 0;
  CString sideText;
  CString symbol;
  CString symbolName;
  int price = 0;  // in the symbol's decimals; 0x80000000 when the symbol has no price
  CString priceText;
  int qty = 0;
  CString qtyText;
  CString note;
  // The symbol's limit prices of the fill's day (0 when not known for that day); a fill price
  // equal to one of them is highlighted.
  int limitUp = 0;
  int limitDown = 0;
  int lineIndex = 0;
  CString branch;
  // The market kind of the line: 1 a stock fill (type 10), 5 a futures or options fill (type 11).
  int market = 0;
  // 4 for a day-trade fill (kind code 88), else 1; the line's closing serial number.
  int cls = 0;
  int tailNo = 0;
  // The record of a two-leg line's second leg (the fill list shows the two legs as two rows).
  BOOL secondLeg = FALSE;
  // The account of the push the line came in (the push message's key); empty when unknown.
  CString pushAccount;
};

// What makes two fill records the same fill when a push is sent again: a day-trade fill by its
// serial number, any other by its class and quantity, both under branch, account, order number
// and symbol.
CString MatchReportKey(const CMatchReportRecord& r);

// The report kinds of the pushes (the settings' DisType): order reports and fill reports.
inline constexpr int kMatchReportOrderKind = 1;
inline constexpr int kMatchReportFillKind = 2;

// A report line of type 10 (stock, 77 characters) or of type 11 (futures and options, 94; a
// two-leg line, whose second-leg code is not blank, is one record of the spread) read into a
// record; FALSE for any other line. A line of either type shorter than its layout is refused and
// counted for the process's life.
BOOL ParseMatchReportLine(const std::string& line, int nLineIndex, const CString& strBranch, CMatchReportRecord* pOut);
unsigned long MatchReportLinesDropped();
// The records the fill list makes of a line: a two-leg line of type 11 gives one per leg (the
// second marked secondLeg), any other line what ParseMatchReportLine gives. The number appended.
int ParseMatchReportLegs(const std::string& line, int nLineIndex, const CString& strBranch,
                         std::vector<CMatchReportRecord>* pOut);

// The text colour of a part of a fill line (1 time, 3 order number, 5 symbol name, 6 side,
// 4 kind, 7 price, 8 quantity; 2 account) for a colour style 0..5 and the side's state number;
// black for other parts and styles.
COLORREF GetMatchReportTextColor(int nStyle, int nPart, int nSide);

// The fills behind the ticker: the pane's newest (at most ten, newest at the head) and the
// rotation still to be shown in the current turn.
class CMatchReportTickerSource {
 public:
  static constexpr size_t kCapacity = 10;
  // Both lists become copies of the pane's records, in their order.
  void SetRecords(const std::vector<CMatchReportRecord>& records);
  // The next fill to show: when the rotation is empty it starts again from the newest, and
  // with no fill at all it is a placeholder (a record of the notice alone).
  CMatchReportRecord Next();
  // Each item gets the next fill, the last item first; nothing when an item is missing.
  void FillItems(class CMatchReportMarqueeItem** ppItems, int nItems);
  int GetRecordCount() const { return static_cast<int>(m_recent.size()); }
  int GetRotationCount() const { return static_cast<int>(m_rotation.size()); }
  void Clear() {
    m_recent.clear();
    m_rotation.clear();
  }

 private:
  std::deque<CMatchReportRecord> m_recent;
  std::deque<CMatchReportRecord> m_rotation;
};

class CMatchReportMarqueeItem : public CMarqueeItem {
 public:
  enum Part { kTime, kOrderNo, kName, kSide, kKind, kPrice, kQty, kNote, kParts };

  void Draw(CDC* pDC, CColorScheme* pScheme, const RECT& clip, int x, int y, int nHoverPart, CFont* pFont0,
            CFont* pFont1) override;
  // Font 0 the text face (name, note), font 1 the digit face (the others).
  void Measure(CDC* pDC, CFontRef* pFont0, CFontRef* pFont1) override;
  int HitTest(int x, int y) const override;
  int GetWidth() const override;
  void GetPartRect(RECT* pRect, int nPart) const override;
  int GetTextWidth() const override;
  CString GetToolTipText(int nPart) const override;
  void CopyFrom(const CMarqueeItem* pOther) override;

  void SetRecord(const CMatchReportRecord& record) { m_record = record; }
  const CMatchReportRecord& GetRecord() const { return m_record; }
  // The price's fill colour: 28 at limit up, 29 at limit down, 0 neither (a price of 0 never).
  int GetLimitFill() const;
  // Whether the price part ends in " *" (a fill with both a price and a quantity).
  BOOL HasPriceMark() const { return !m_record.priceText.IsEmpty() && !m_record.qtyText.IsEmpty(); }

  CRect m_parts[kParts];

 private:
  int Height() const;
  CMatchReportRecord m_record;
};

class CMatchReportMarqueeWnd : public CPaneMarqueeWnd {
 public:
  CMatchReportMarqueeWnd();
  ~CMatchReportMarqueeWnd() override;
  // The pane's latest records replace the source's.
  void SetRecords(const std::vector<CMatchReportRecord>& records) { m_source.SetRecords(records); }
  // Everything forgotten; the strip enters again.
  void RefreshData();
  CMatchReportTickerSource& GetSource() { return m_source; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CMarqueeItem* NewItem() override { return new CMatchReportMarqueeItem; }
  BOOL LoadItems(int nGroup) override;
  void AppendItems(int nGroup) override;

 protected:
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

  CMatchReportTickerSource m_source;
};
