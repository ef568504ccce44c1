// The trade API's order-entry bar of the quick-trade window: one bar per deal kind (stock,
// futures, options) with the account, the symbol, the volume and its preset buttons, the
// condition and, for futures and options, the offset. A bar is made from a context
// (QTBarCtxHelper::GetQTBarCtx4) that names its creation value and its class; CtxCreate makes
// its window. The bar tells its parent what the user did by message: 0x5CC (wParam 0 a symbol
// entered, lParam its clear flag; 1 a focus request; 2 a refresh request), 0x5CD (the side-panel
// toggle: control 660 while the panel shows, control 661 while it is hidden) and 0x5CE (a focus request); a field's change (the account, condition or
// offset chosen, the volume or symbol left) goes to the parent as that control's WM_COMMAND.
#pragma once
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/CWnd.h"

class COrder;

// The account of an order as a bar chose it: market kind 1 stock, 2 futures and options, -1 none.
struct AccInfo {
  int MarketKind = -1;
  CString AccountId;  // the service's trade id
  CString Account2;   // the account's trade key (empty: none)
};

enum : UINT {
  kMsgQuickBarSymbol = 0x5CC,  // wParam 0 entered (lParam clear flag), 1 focus, 2 refresh
  kMsgQuickBarSideBar = 0x5CD,
  kMsgQuickBarFocus = 0x5CE,
  kQuickBarSideBarId = 660,      // hides the side panel; shown with the panel
  kQuickBarSideBarOpenId = 661,  // shows the side panel again; shown while it is hidden
};

// The creation values of the bars: the stock bar of a simulated trade API, the futures bar, the
// options bar and the stock bar of a live one.
enum : int { kQTBarStockSim = 30339, kQTBarFuture = 30340, kQTBarOption = 30341, kQTBarStock = 30342 };

class CQuickBarBase4 : public CWnd {
  DECLARE_DYNAMIC(CQuickBarBase4)

 public:
  enum : UINT {
    kAccountId = 651,
    kSymbolId = 652,
    kVolumeId = 653,
    kCondId = 654,
    kOffsetId = 655,
    kPresetId = 670,  // eight preset buttons
  };
  static constexpr int kPresets = 8;
  explicit CQuickBarBase4(int dealKind = 0) : m_dealKind(dealKind) {}
  // Makes the bar window (hidden) as a child of parent; 0 for a creation value that is no bar's
  // of this kind or when the window cannot be made.
  int CtxCreate(int creationValue, CWnd* parent);
  // The chosen account; 0 (and the record untouched) without one.
  int GetAccount(AccInfo* info);
  // The preset buttons show the list's first eight non-zero volumes.
  void SetVolArray(CUIntArray& volumes);
  // The width the bar wants beside the ladder for its report; the bar keeps none (0).
  int GetShowReportWidth(int fontSize);
  // Lays the fields out for the font size (0 largest .. 3 smallest) and shows control 660's
  // state for the side panel.
  void ChangeFontAndShowHide(int sideBar, int fontSize);
  // Control 660 shows with the side panel; the button that brings the panel back takes its place
  // while the panel is hidden, so the panel can always be had again.
  void ShowSidePanelToggle(BOOL panelShown);
  int DealKind() const { return m_dealKind; }
  int CreationValue() const { return m_creationValue; }
  // The account list again from the active trade service (the accounts of the bar's kind).
  void RefillAccounts();

  // Shows a symbol text in the symbol field.
  virtual void ShowSymbol(const CString& symbol);
  // Resolves a typed text to a symbol and its deal kind; 0 when the text is no symbol.
  virtual int LookupSymbol(CString& symbol, int& kind);
  // The order fields; those the bar has no value for stay as given.
  virtual void GetOrderFields(int* volume, int* offset, int* cond, int* tt, int* ot);
  // volume -1: none.
  virtual void SetOrderFields(int volume, int offset, int cond, int tt, int ot);
  virtual void Initialize() {}
  // Writes account, symbol, volume, condition (and offset) into the order; 0 when a field is
  // missing or out of range (the order is then left as it was).
  virtual int FillOrder(COrder* order);
  // The symbol text entered and its deal kind; 0 when the field is empty.
  virtual int GetEnteredSymbol(CString& symbol, int& kind);
  // Digits typed in the ladder become the volume; 0 for a value that is no volume.
  virtual int TakeValue(int value);

  // The user's Enter in the symbol field (the window's dialog hands it over).
  void EnterSymbol(BOOL clear);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
  void Layout();
  BOOL HasOffset() const { return m_dealKind != 0; }

  int m_dealKind;
  int m_creationValue = 0;
  int m_fontSize = 1;
  int m_sideBar = 1;
  CComboBox m_account, m_cond, m_offset;
  CEdit m_symbol, m_volume;
  CButton m_presets[kPresets];
  CButton m_sideBarButton;
  CButton m_sideBarOpen;
  CStatic m_labels[3];  // account, symbol, volume
  UINT m_presetValues[kPresets] = {};
  int m_tt = 0, m_ot = 0;
};

class CQuickStockBar4 : public CQuickBarBase4 {
  DECLARE_DYNCREATE(CQuickStockBar4)

 public:
  CQuickStockBar4() : CQuickBarBase4(0) {}
};

class CQuickFutureBar4 : public CQuickBarBase4 {
  DECLARE_DYNCREATE(CQuickFutureBar4)

 public:
  CQuickFutureBar4() : CQuickBarBase4(1) {}
};

class CQuickOptionBar4 : public CQuickBarBase4 {
  DECLARE_DYNCREATE(CQuickOptionBar4)

 public:
  CQuickOptionBar4() : CQuickBarBase4(2) {}
};

// What a bar is made from: its creation value, its class and, once made, its window.
class QTBarCtx4 {
 public:
  QTBarCtx4(int creationValue, CRuntimeClass* barClass) : m_creationValue(creationValue), m_barClass(barClass) {}
  ~QTBarCtx4() = default;
  int CreationValue() const { return m_creationValue; }
  CRuntimeClass* BarClass() const { return m_barClass; }
  CQuickBarBase4* m_bar = nullptr;  // owned by the quick bar that made it

 private:
  int m_creationValue;
  CRuntimeClass* m_barClass;
};

class QTBarCtxHelper {
 public:
  // A new context (the caller deletes it) of the bar of a deal kind (0 stock, 1 futures, 2
  // options); NULL for another kind.
  static QTBarCtx4* GetQTBarCtx4(int dealKind, int creationValue);
  // The order symbol a text names, trimmed in upper case: a quote id's ("2330.TW" and
  // "6488.TWO" their code, "FITXA7.TF" the contract TXFA7, "FIMTXB7.TF" MXFB7, "TXO22000A7.TF"
  // TXO22000A7), any other text itself.
  static CString OrderSymbolOf(const CString& text);
  // The deal kind a symbol text belongs to (0 stock, 1 futures, 2 options), -1 when it is no
  // symbol; the text comes back as its order symbol (OrderSymbolOf).
  static int SymbolKind(CString& symbol);
};
