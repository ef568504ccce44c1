// The strip at the top of the quick-trade window: it holds one order-entry bar of the trade API
// per deal kind (stock, futures, options), shows the one of the window's current kind and passes
// the window's requests to it (the order's account, the typed symbol, filling new orders from
// the bar's fields, the volume presets, the font size and the side-panel toggle). The bars'
// messages and the window's keys typed on the strip go to the window through its host interface.
#pragma once
#include <array>

#include "clientlibs/goxTrade/CQuickBarBase4.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CWnd.h"

class CCmdUI;
class COrder;

class CQuickBarWnd4 : public CWnd {
  DECLARE_DYNAMIC(CQuickBarWnd4)

 public:
  // The bar commands: 30335 + deal kind; the fourth is the empty slot.
  enum : UINT { kCmdStockBar = 30335, kCmdFutureBar = 30336, kCmdOptionBar = 30337, kCmdEmptyBar = 30338 };
  static constexpr int kSlots = 4;
  CQuickBarWnd4() = default;
  ~CQuickBarWnd4() override;
  CQuickBarWnd4(const CQuickBarWnd4&) = delete;
  CQuickBarWnd4& operator=(const CQuickBarWnd4&) = delete;

  // The owning window's host interface and settings (set by the window).
  void SetHost(quicktrade::IQuickTradeHost* host) { m_host = host; }
  void SetSettings(IQuickTradeSettings* settings) { m_settings = settings; }
  // Kind 0, 1 or 2: that kind's bar is shown with the symbol; other kinds change nothing.
  BOOL ShowKindSymbol(int kind, const CString& symbol);
  // The current bar's look-up (0 without a bar or when the text is no symbol).
  int LookupSymbol(CString& symbol, int& kind);
  int GetAccount(AccInfo* info);
  int FillOrder(COrder* order);
  // Keeps the presets; every bar made gets them and the font and side-panel state again.
  void SetVolumes(CUIntArray& volumes);
  void ApplyFontAndSideBar();
  // The current bar's fields from the settings: the kind's start volume (-1 for none) and the
  // last offset, condition, time in force and order type.
  void ResetOrderFields();
  // The current bar's fields into the settings' last order.
  void SaveOrderFields();
  int GetReportWidth();
  // A value typed in the ladder (digits) for the current bar; 0 without a bar.
  virtual int ForwardValue(int value);
  // Every bar made lists the accounts of its kind again (after a trade login or logout).
  void RefillAccounts();

  int CurrentIndex() const { return m_current; }
  QTBarCtx4* Context(int index) const { return index >= 0 && index < kSlots ? m_contexts[index] : nullptr; }
  CQuickBarBase4* CurrentBar() const;

 protected:
  // The context of a deal kind's bar (the trade API's helper).
  virtual QTBarCtx4* MakeContext(int kind, int creationValue);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDestroy();
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnBarCommand(UINT id);
  afx_msg void OnUpdateBarCommand(CCmdUI* cmd);
  afx_msg LRESULT OnBarSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBarSideBar(WPARAM, LPARAM);
  afx_msg LRESULT OnBarFocus(WPARAM, LPARAM);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SwitchTo(UINT id);
  void ReleaseBars();
  std::array<QTBarCtx4*, kSlots> m_contexts{};
  BOOL m_hasContexts = FALSE;
  quicktrade::IQuickTradeHost* m_host = nullptr;
  IQuickTradeSettings* m_settings = nullptr;
  int m_current = 0;
  CUIntArray m_volumes;
};
