// COptCallPutContractWnd: the option chain pane's contract window (id 9142), a ten-row table of
// the analytics of the chosen call and put: implied volatility, delta, theta, vega, gamma, the
// underlying's historical volatility, the theoretical price at it and the last price's distance
// from it, the moneyness and the intrinsic value. Show type 1 shows the call's values, the
// labels and the put's values; 2 the labels and the call; 3 the labels and the put.
//
// The pane hands it its contracts with 0x65c (call) and 0x65d (put), each a CString* symbol id;
// it holds them and their underlying in a stock-key pool of its own, recomputes the side whose
// key reports a change (0x464) and paints double-buffered. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/docview/CTextMatrix.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWnd.h"

class CStockKey;

// The contract window's table painter: the label column as wide as its widest label (narrowed
// when the table is too narrow, never below three wide characters), the value columns sharing the
// rest. Two columns have the labels first, three in the middle.
class COptContractTablePainter : public CTextMatrix {
 public:
  BOOL ArrangeEqual(RECT area) override { return ArrangeColumns(area); }
  BOOL ArrangeByContent(RECT area) override { return ArrangeColumns(area); }

 private:
  BOOL ArrangeColumns(RECT area);
};

class COptCallPutContractWnd : public CWnd {
 public:
  static constexpr UINT kId = 9142;
  static constexpr UINT kMsgSetCall = 0x65c, kMsgSetPut = 0x65d;
  static constexpr int kRows = 10;

  COptCallPutContractWnd();
  ~COptCallPutContractWnd() override;

  void Init();
  BOOL IsReady() const { return m_ready; }
  void SetShowType(int type) { m_showType = type; }
  int ShowType() const { return m_showType; }
  // Fonts of the labels and the values (copies are kept); FALSE without a label font.
  BOOL SetFonts(CFont* label, CFont* value);
  // Hidden, the window lets its keys go; shown, it loads its contracts again.
  void OnShowChanged(BOOL show);
  void Draw(CDC* dc);

  // The value text of a row for the call (or the put), and a row's label.
  CString ValueText(bool call, int row) const;
  static CString RowLabel(int row);
  const CString& CallSymbol() const { return m_strCall; }
  const CString& PutSymbol() const { return m_strPut; }
  // Recomputations of the call's and the put's values since creation.
  int CallComputations() const { return m_callComputations; }
  int PutComputations() const { return m_putComputations; }
  // The table as the last Draw laid it out.
  const COptContractTablePainter& Painter() const { return m_painter; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnSetCall(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnSetPut(WPARAM symbol, LPARAM);
  afx_msg LRESULT OnDataNotify(WPARAM kind, LPARAM data);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  afx_msg LRESULT OnColors(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT SetContract(bool call, const CString* symbol);
  void ComputeSide(bool call);
  CStockKey* SpotKeyOf(CStockKey* option);

  bool m_ready = false;
  int m_showType = 1;
  CString m_strCall, m_strPut;
  CStockKey* m_callKey = nullptr;
  CStockKey* m_putKey = nullptr;
  CStockkeyPoolMgr m_pool;
  // The values of each side, one per row.
  std::vector<CString> m_call, m_put;
  CFont m_fontLabel, m_fontValue;
  COptContractTablePainter m_painter;
  int m_callComputations = 0, m_putComputations = 0;
};
