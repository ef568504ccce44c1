// The session's quick-trade windows: up to five floating order dialogs, each with its own
// settings (placement, shown flag, the values the windows share), kept by the session window,
// written to QTBarSetting.xml of the user data folder when the session closes. A dialog shows
// the price ladder of its symbol under its account, symbol and quantity fields: a click on a
// ladder row places or cancels orders at that price. Every order goes through the trade API's
// deal manager (its safety guards and order confirmation).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxUI/COwnerDrawCaptionDlg.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/afxwin.h"

enum : UINT {
  IDD_QUICK_TRADE = 244,
  IDC_QT_QUICKBAR = 6633,  // the order-entry bars: account, symbol, volume and its presets, condition, offset
  IDC_QT_SETTINGS = 1101,  // the settings sheet
  IDC_QT_LADDER = 6632,
  kMsgQuickTradeChanged = 1494,  // wParam the dialog, lParam its settings
  kMsgQuickTradeRemove = 1495,   // wParam the dialog
  kMsgQuickTradeStored = 1497,   // lParam its settings
  kMsgQuickTradeEnable = 0x70A,  // wParam 1 enables the window, anything else disables it
  kMsgQuickTradeAccounts = 0x70B,  // the trade logins changed: the window lists its accounts again
};

class CQuickTradeSettings : public IQuickTradeSettings {
 public:
  // Every value its default; the colour text the fourteen default items.
  explicit CQuickTradeSettings(int index = 0);
  CQuickTradeSettings(const CQuickTradeSettings&) = default;
  CQuickTradeSettings& operator=(const CQuickTradeSettings&) = default;
  // ---- What the quick bar and the side panels read and write ----
  int SideBar() const override { return m_sideBar; }
  int FontSize() const override { return m_fontSize; }
  BOOL KeyEnable() const override { return m_keyEnable; }
  // The kind's own start quantity (StockVol, OptionVol, FutureVol); a negative one is none (-1),
  // and the bar's quantity field is left empty.
  int KindVolume(int kind) const override {
    const int own = kind == 0 ? m_stockVol : kind == 2 ? m_optionVol : m_futureVol;
    return own < 0 ? -1 : own;
  }
  void GetLastOrder(int* offset, int* cond, int* tt, int* ot) const override;
  // The quantity goes its own way (the window keeps it as the bar's quantity changes).
  void SetLastOrder(int volume, int offset, int cond, int tt, int ot) override;
  CString GetProductList(BOOL stock) const override { return ProdListToText(!stock); }
  void SetProductList(BOOL stock, const CString& list) override { ProdListFromText(list, !stock); }
  int m_index;
  // The dialog (placement; shown: opened in this run).
  BOOL m_shown = FALSE;
  int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
  // The ladder and its clicks.
  int m_dblClk = 1, m_showCom = 0, m_rbtnDel = 0, m_lockMatchPrice = 1, m_spreadOrder = 0, m_spreadPt = 1,
      m_spreadNum = 1, m_sideBar = 1, m_topMost = 1, m_fiveCenter = 1;
  std::string m_volList = "1,2,3,5,10,15,20,50";  // the quick bar's quantity presets
  // The last symbol shown and the quick bar's fields then.
  int m_lastDeal = 99;
  std::string m_lastProdId;
  int m_volume = 0;  // the quick bar's quantity when last saved (0: none yet), the window's own
  int m_lastOffset = 4, m_lastCond = 32, m_lastTT = 0, m_lastOT = 0;
  BOOL m_keyEnable = FALSE;  // the risk notice's value
  std::string m_keyCheck = "0,1,2,3,4,5,6,7,8";
  int m_fontSize = 1;
  std::string m_colors;  // the colour items (background, text, index); empty: the defaults
  std::string m_fiveProd, m_prodList;
  int m_stockVol = -1, m_futureVol = -1, m_optionVol = -1, m_stockClear = 0, m_futureClear = 0, m_optionClear = 0;
  // The dialog's stored top-left corner; one that lies off the virtual screen (by more than
  // its width or height either way) is forgotten: (0, 0) from then on.
  POINT GetDlgPos();
  // Every field, the window's number too.
  void CopyFrom(const CQuickTradeSettings& other) { *this = other; }
  // Spread orders as the ladder places them: none while keyboard ordering is on (the stored
  // choice stays as it was).
  int GetSpreadOrder() const { return m_keyEnable ? 0 : m_spreadOrder; }
  // What every window shares: the click modes, the order confirmation, the spread orders (as
  // GetSpreadOrder gives them) and the keyboard ordering with its keys. NULL changes nothing.
  void CopySharedFrom(const CQuickTradeSettings* other);
  // The quick bar's quantity presets: out emptied first; a new list keeps its entries that are
  // not 0, in their order.
  void GetVolList(CUIntArray& out) const;
  void SetVolList(const CUIntArray& in);
  // The keyboard ordering's keys (indexes into the ladder's key table; 0 is the first key).
  void GetKeyList(CUIntArray& out) const;
  void SetKeyList(const CUIntArray& in);
  // The product lists of the side panel's grids (five TRUE: the futures and options grid, else
  // the stock grid) as their text: the symbols joined by ","; a text taken in is cut at each ","
  // and keeps every piece that is not empty, as it stands.
  CString ProdListToText(BOOL five) const;
  void ProdListFromText(const CString& text, BOOL five);
  void GetProdList(std::vector<CString>& out, BOOL five) const;
  // One QTModeData element of QTBarSetting.xml.
  std::string Element() const;
  // Applies the elements of the file's text with this object's index; FALSE (nothing changed)
  // for a text that is no such file.
  BOOL LoadFromText(const std::string& text);
  // Brings every value the settings sheet edits into the sheet's range (LoadFromText does).
  void ClampToSheet();
};

// Orders without their confirmation are the user's own choice, kept in the user's protected
// settings, never taken from the settings file (a file anybody can write): the file's ShowCom
// is written as the choice stands and ignored when read.
BOOL LoadQuickTradeNoConfirm(int index);
void SaveQuickTradeNoConfirm(int index, BOOL on);

// The QTBarSetting.xml text of the five settings objects in index order.
std::string QuickBarSettingsText(const CQuickTradeSettings* const settings[5]);
// Replaces the QTBarSetting.xml at path whole with their text (never a cut file).
BOOL SaveQuickBarSettingsFile(const std::string& path, const CQuickTradeSettings* const settings[5]);
// Reads the settings of its index from the QTBarSetting.xml at path; FALSE without a file.
BOOL LoadQuickBarSettingsFile(const std::string& path, CQuickTradeSettings* settings);

class CQTLadderWnd;
class CQuickBarWnd4;
class CQuickTradeBook;
class CQTProductPanel;
class CQuickTradeDlg3;

// The client window of a quick-trade dialog (child 6631): the quick bar across its top (6633),
// the price ladder under it (6632) and, at its right while the settings show it, the side panel
// of the symbol's kind (1 stocks, 2 futures and options). It keeps the window's settings, the
// symbol and its quote, and the working orders and positions (the book), and turns the children's
// clicks into orders and cancels through the trade API: it is the host of the ladder, the quick
// bar and the side panels, and the book it keeps places and cancels the orders.
class CQuickTradeWnd4 : public CWnd, public quicktrade::IQuickTradeHost {
 public:
  static constexpr UINT kId = 6631;
  explicit CQuickTradeWnd4(CQuickTradeDlg3* dialog);
  ~CQuickTradeWnd4() override;
  BOOL CreateIn(CQuickTradeDlg3* dialog);
  CQuickTradeDlg3* Dialog() const { return m_dialog; }

  CQuickTradeSettings& Settings() { return m_settings; }
  const CQuickTradeSettings& Settings() const { return m_settings; }
  IQuickTradeSettings* GetSettings() override { return &m_settings; }
  // Takes every value of the settings (a quick-trade window's settings; anything else gives
  // FALSE): the ladder and the book follow them, the quick bar takes the quantity presets;
  // notify: the session window stores them.
  BOOL ApplySettings(const IQuickTradeSettings* settings, BOOL notify) override;
  int GetReservedFlag() override { return 0; }
  // The dialog opens: the window takes the settings (the session's object), its accounts, the
  // panels' lists, the order fields, and opens on the symbol it showed last.
  void InitFromSettings(const CQuickTradeSettings* settings);
  // Another quick-trade window changed the shared settings: the quick bar's fields are kept
  // first, then the shared part is taken.
  void SyncFromSettings(const CQuickTradeSettings* settings);
  // The quick bar's order fields into the settings.
  void SaveBarState();
  void CentreLadder();
  // The quick bar's own width for its report at the settings' font size; 0 without one.
  int GetBarReportWidth() const;
  // Runs the settings sheet on a copy of the window's settings; on OK the window takes it and
  // the other windows the shared part. FALSE when cancelled.
  BOOL RunSettingsSheet();
  // The price ladder and the orders it shows (NULL in a window without a ladder).
  CQTLadderWnd* Ladder() const { return m_ladder.get(); }
  CQuickTradeBook* Book() const { return m_book.get(); }
  CQuickBarWnd4* QuickBar() const { return m_quickBar.get(); }
  // Takes the quick bar's symbol: the ladder, its quote and the working orders follow it, the
  // bar of the symbol's kind shows it.
  BOOL ApplySymbol();
  BOOL ApplySymbolText(const CString& typed);
  // The quick bar's entered symbol: an empty one with the clear flag clears the window (for a
  // stock bar only); another is taken as typed.
  BOOL SetSymbol(const CString& symbol, int kind, BOOL clear) override;
  // Shows no symbol: the quote is let go, the ladder has no rows, the book no orders or
  // positions, the stock bar and the stock panel show. keep non-zero (a futures or options
  // bar's request) changes nothing and gives FALSE.
  virtual BOOL ClearSymbol(int keep);
  // The quick bar's account, symbol, volume, condition and offset into the order; FALSE with
  // the missing field named.
  BOOL FillFromQuickBar(class COrder* order, CString* reason);
  void OnQuickBarField(UINT id, UINT code);
  void RefreshQuote();
  // Esc closes the dialog, Home presses the ladder's centre button, Insert asks for the working
  // orders and the quote again. FALSE for other keys.
  BOOL HandleKey(int key) override;
  // ---- quicktrade::IQuickTradeHost: the ladder's orders and cancels go to the book ----
  // The working orders and positions asked for again, and the quote read again.
  void RequestRefresh() override;
  void ClearFinishedOrders() override;
  // Everything asked for again, the finished orders with it, and the quote.
  void RequestFullRefresh() override;
  BOOL FocusLadder(int which) override;
  // The symbol lists the trade service keeps for the account of the quick bar's shown bar.
  BOOL GetAccountSymbolLists(CString& out) override;
  BOOL GetSymbolIdList(CString listId, CString& out) override;
  void BarFieldChanged(UINT id, UINT code) override { OnQuickBarField(id, code); }
  BOOL PlaceOrder(int side, int priceType, double price) override;
  BOOL PlaceOrders(int side, int priceType, const std::vector<double>& prices) override;
  BOOL CancelPriceOrders(double price, int side) override;
  BOOL CancelSideOrders(int side) override;
  BOOL LastOrderDeclined() const override;
  // Digits typed in the ladder are the quick bar's quantity, shared as a typed one is.
  BOOL ForwardToQuickBar(int value) override;
  BOOL FocusLadderInKeyMode() override;
  // Hides the side panel (the dialog narrows by its three tenths) or shows it (the dialog
  // widens by three sevenths); the settings keep the choice, the bar's toggle (control 660)
  // follows it. FALSE without a side panel.
  BOOL ToggleSidePanel(int how, CWnd* bar) override;
  CQTProductPanel* SidePanel() const;
  CQTProductPanel* Panel(BOOL stock) const { return m_panels[stock ? 1 : 0].get(); }
  // The symbol lists of the account of a kind (0 the stock bar's, 1 the futures bar's; a bar
  // not made yet: the first account of its kind).
  BOOL GetKindSymbolLists(int kind, CString& out) const;
  void RefillAccounts();
  // The quick bar's presets show the settings' quantity list; its condition and offset fields
  // the settings' last ones.
  void ShowOrderFields();
  // The ladder and the book take the settings' click modes, colours, font and confirmation.
  void ApplySettingsToLadder();
  void LayoutLadder();

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnBtFuncSet() { RunSettingsSheet(); }
  afx_msg LRESULT OnMsgNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CQuickTradeDlg3;
  BOOL CreateChildren();
  void FillAccounts();
  void ReleaseQuote();
  CString BarAccount() const;
  int BarVolume() const;
  void OnVolumeChanged();
  void OnAccountChanged();
  void OnOrderFieldsChanged();
  // The dialog's owner (the session window) hears of the settings.
  void NotifyOwner(UINT message);
  CQuickTradeDlg3* m_dialog;
  // Let go in reverse: the panels first, then the book, the ladder it fills,
  // and the quick bar last.
  std::unique_ptr<CQuickBarWnd4> m_quickBar;
  std::unique_ptr<CQTLadderWnd> m_ladder;
  std::unique_ptr<CQuickTradeBook> m_book;
  std::unique_ptr<CQTProductPanel> m_panels[2];  // futures and options, stocks
  CString m_quoteId;
  CQuickTradeSettings m_settings;
  int m_defaultsTries = 0;
  HFONT m_font = nullptr;
};

// The floating dialog of one quick-trade window. It draws its own caption with its buttons,
// right to left: close, settings, help and keep on top, each with its tool tip; sizes itself from
// the settings' font size and keeps its placement and top-most state in the window's settings.
class CQuickTradeDlg3 : public COwnerDrawCaptionDlg {
 public:
  enum CaptionButton { kCaptionClose, kCaptionSettings, kCaptionHelp, kCaptionTopMost, kCaptionButtons };
  // The system commands of the caption's buttons: keep on top, help, settings.
  enum : UINT { kSysTopMost = 16, kSysHelp = 32, kSysSettings = 48 };
  // Below this width a side edge drag only widens the window.
  static constexpr int kNarrowWidth = 200;
  // The edges a WM_SIZING names (its wParam).
  enum : UINT { kEdgeLeft = 1, kEdgeRight = 2, kEdgeTopLeft = 4, kEdgeTopRight = 5, kEdgeBottomLeft = 7, kEdgeBottomRight = 8 };
  CQuickTradeDlg3();
  ~CQuickTradeDlg3() override;
  BOOL CreateSlot(CWnd* parent, int slot);
  // The brokerage's quick-trade risk notice, accepted once a program run; FALSE when declined.
  static BOOL ShowMsg(CWnd* parent, BOOL risk);
  // For tests: the notice's answer in place of the question (0 asks).
  static void SetNoticeAnswer(int answer);
  void SetOwnerWnd(HWND owner) { m_owner = owner; }
  HWND OwnerWnd() const { return m_owner; }
  // The window takes the settings; the dialog sizes for their font, keeps on top as they say
  // and the ladder centres on the last price. FALSE without a window.
  BOOL OpenWithSettings(CQuickTradeSettings* settings);
  // The window's size for a font size (0 to 3; others as 1), wider by three sevenths with the
  // side panel.
  static CSize SizeFor(int fontSize, BOOL sideBar);
  // The font height of a font size (0 to 3): -20, -15, -12, -11; 0 for another size.
  static int FontHeightFor(int fontSize);
  // The settings' font size: the dialog's font takes its height and goes to the child windows
  // made before the quick bar; the window is sized for it where it stands.
  void ApplyFontSize();
  CFont* DialogFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }
  // Keeps the window above the others or not, as the settings say; notify: the session window
  // takes the settings.
  void ApplyTopMost(BOOL notify);
  void ToggleTopMost();
  // The brokerage's quick-trade help (the window's own when the brokerage has none); once
  // confirmed, the risk notice is not asked again in this run.
  void ShowHelp();
  BOOL SyncWithSettings(const CQuickTradeSettings* settings);
  // The caption without its mark (what follows its first "(" past the start), and with the
  // keyboard mark (string 62720 in brackets) while keyboard ordering is on.
  void SetCaptionMark(BOOL on);
  // The quick-trade window (NULL when it could not be made) and what it holds.
  CQuickTradeWnd4* Window() const { return m_wnd.get(); }
  CQuickTradeSettings& Settings() { return m_wnd ? m_wnd->Settings() : m_noSettings; }
  const CQuickTradeSettings& Settings() const { return m_wnd ? m_wnd->Settings() : m_noSettings; }
  BOOL RunSettingsSheet() { return m_wnd ? m_wnd->RunSettingsSheet() : FALSE; }
  CQTLadderWnd* Ladder() const { return m_wnd ? m_wnd->Ladder() : nullptr; }
  CQuickTradeBook* Book() const { return m_wnd ? m_wnd->Book() : nullptr; }
  CQuickBarWnd4* QuickBar() const { return m_wnd ? m_wnd->QuickBar() : nullptr; }
  BOOL ApplySymbol() { return m_wnd ? m_wnd->ApplySymbol() : FALSE; }
  BOOL ApplySymbolText(const CString& typed) { return m_wnd ? m_wnd->ApplySymbolText(typed) : FALSE; }
  BOOL SetSymbol(const CString& symbol, int kind, BOOL clear) { return m_wnd ? m_wnd->SetSymbol(symbol, kind, clear) : FALSE; }
  BOOL ClearSymbol(int keep) { return m_wnd ? m_wnd->ClearSymbol(keep) : FALSE; }
  BOOL FillFromQuickBar(class COrder* order, CString* reason) { return m_wnd ? m_wnd->FillFromQuickBar(order, reason) : FALSE; }
  BOOL HandleKey(int key) { return m_wnd ? m_wnd->HandleKey(key) : FALSE; }
  BOOL FocusLadderInKeyMode() { return m_wnd ? m_wnd->FocusLadderInKeyMode() : FALSE; }
  void ToggleSidePanel();
  CQTProductPanel* SidePanel() const { return m_wnd ? m_wnd->SidePanel() : nullptr; }
  CQTProductPanel* Panel(BOOL stock) const { return m_wnd ? m_wnd->Panel(stock) : nullptr; }
  BOOL GetAccountSymbolLists(int kind, CString& out) const {
    out.Empty();
    return m_wnd ? m_wnd->GetKindSymbolLists(kind, out) : FALSE;
  }
  void RefillAccounts() {
    if (m_wnd) m_wnd->RefillAccounts();
  }
  // A caption button's place in window coordinates (empty while the caption is not drawn).
  CRect CaptionButtonRect(int which) const { return m_captionButtons[which]; }
  // The bitmap strip a caption button is drawn from (0 for the close button, which is drawn)
  // and the x of its picture in the strip: 16 under the mouse, 32 for keep on top while on.
  static UINT CaptionButtonBitmap(int which);
  int CaptionButtonImageX(int which) const;
  // The caption button at a point in window coordinates, -1 for none.
  int CaptionButtonAt(CPoint windowPoint) const;
  // The tool tip text of a caption button as it stands (keep on top or not by the setting).
  CString CaptionButtonTip(int which) const;

 protected:
  void DrawTitleBarDetail(BOOL bActive, CDC* pDC) override;
  void SetToolTips() override;
  afx_msg void OnNcMouseMove(UINT hitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  BOOL OnInitDialog() override;
  // Enter in the quick bar's symbol field takes the symbol.
  void OnOK() override;
  // Enter and Esc do not close the dialog through the dialog manager: the close box closes it,
  // and Esc closes it through the ladder's and the bar's keys.
  void OnCancel() override {}
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnSizing(UINT side, LPRECT rect);
  afx_msg LRESULT OnEnableMsg(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnAccountsMsg(WPARAM, LPARAM) {
    RefillAccounts();
    return 0;
  }
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CQuickTradeWnd4;
  std::unique_ptr<CQuickTradeWnd4> m_wnd;
  // What a dialog without its window reads: the defaults.
  CQuickTradeSettings m_noSettings;
  HWND m_owner = nullptr;
  int m_slot = 0;
  CRect m_captionButtons[kCaptionButtons];
  int m_hotButton = -1;
  // The picture strips of the settings, help and keep-on-top buttons, loaded on first paint.
  HBITMAP m_captionStrips[kCaptionButtons] = {};
  // The font the dialog gives its child windows, made by the font re-size.
  CFont m_font;
};

// The session's order dialog (CMiniTradeTabDlg of trade/mini): the order forms on a tab per
// kind of order. One for the session, made on first use, centred over the frame it is shown for.
constexpr UINT kMsgOrderDialog = 1499;  // wParam the main frame (or NULL), lParam a COrder* (NULL: toggle)
class CMiniTradeTabDlg;

// The session's order dialog for a main frame (NULL: the first main frame): toggled when order is
// NULL, else shown with the order loaded. FALSE without a frame or for an order no tab takes.
BOOL ShowOrderDialog(HWND session, HWND frame, const class COrder* order);
CMiniTradeTabDlg* GetOrderDialog();
void CloseOrderDialog();

