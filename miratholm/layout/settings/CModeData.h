// CModeData: the settings object of one pane mode, the base of every pane's settings class. It
// holds what all panes share (the font choice, the Init flag, the keep-my-font/list/symbol flags,
// the trade-bar link and the mode number) and declares the operations through which the pane
// frames, pane windows, settings sheets and the page writer reach any settings object without
// knowing its class. Each subclass persists its own keys as attributes of its "Mode" element;
// the writer of the pane's settings set writes "Init" first (SaveInitFlag) and only for
// initialised objects. UI thread only.
#pragma once
#include "clientlibs/goxUtil/IAttrSet.h"
#include "miratholm/common/style/CFontSetting.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CListID;
class CUIntArray;
class CWnd;
class CCmdUI;
class CFontRef;

class CModeData : public CObject {
  DECLARE_DYNCREATE(CModeData)

 public:
  CModeData() = default;
  CModeData(const CModeData& other);
  CModeData& operator=(const CModeData&) = delete;
  ~CModeData() override = default;

  // Fills a size of 0 from the system parameters, repairs a size off the table's range by the
  // screen width and gives empty faces the system parameters' faces.
  virtual void Validate();
  // Every subclass: CopyBaseFrom(other), then its own members (other is of the same class).
  virtual void CopyFrom(const CModeData* other);
  // Font size and faces from the system parameters; subclasses add their own defaults.
  virtual void ResetToDefaults();
  // "list;extra": the part before the first ';' (when not empty) to SetListParam, the rest
  // after that ';' (when there is any) to SetExtraParam.
  virtual void SetParamString(const CString& param, BOOL respectLock);
  virtual void SetListParam(const CString& part) {}
  virtual void SetExtraParam(const CString& part) {}
  virtual void SetThirdParam(const CString& part) {}
  virtual BOOL Save(IAttrSet* set, int version) { return TRUE; }
  virtual BOOL Load(IAttrSet* set, int version) { return TRUE; }
  virtual CListID* GetListID(BOOL flag) { return nullptr; }
  // The stock manager makes the id name a list its list manager can load (an unknown user list
  // becomes the default one); nothing without a stock manager. Always TRUE.
  static BOOL ResolveListID(CListID* id, BOOL flag);
  // The id's name and symbols read again from the symbol-list manager; a name of the id's own
  // (one the user gave it) stays. Nothing without a stock manager or list manager.
  static void RefreshListName(CListID* id);
  // After the symbol-list manager changed a list a pane shows: an id that no longer names its
  // list is re-keyed as that type and resolved again; settings without an id get the resolved
  // default list.
  void SyncListID(int type);
  virtual void SetListID(CListID* id) {}
  virtual BOOL HasListID() { return FALSE; }
  // Every list type but 3.
  virtual BOOL AcceptsListType(int type) { return type != 3; }
  virtual BOOL GetLinkSymbol(CString* out) { return GetSymbolID(out); }
  virtual BOOL GetSymbolID(CString* out) { return FALSE; }
  virtual BOOL SetSymbolID(const CString& symbol, BOOL force, BOOL testOnly) { return TRUE; }
  // Whether the tab takes a symbol another pane offers; the settings that keep a symbol of
  // their own answer whether that one is known.
  virtual BOOL IsSymbolValid(const CString* /*offered*/) { return FALSE; }
  virtual void ClearSymbol() {}
  virtual BOOL GetParam2(CString* out) { return FALSE; }
  // Forgets the font (and the symbol) the pane does not keep as its own.
  virtual void ResetSharedSettings();
  virtual void ClearOrphanSymbol() {}
  virtual int GetFreqType() { return 8; }
  virtual BOOL IsSymbolLocked() { return FALSE; }
  // Whether the settings keep the main frame's list command id (5002-5005) off: the quote,
  // K-chart, signal and news panes fix their symbol or list in settings of their own.
  virtual BOOL IsListCommandLocked(UINT id) { return FALSE; }
  // A sort order handed over by a linked page for a pane not yet shown: the symbol, the sorted
  // row order and the first row, sort column and direction (-1: keep). FALSE for settings
  // without a sort of their own.
  virtual BOOL TakeSortOrder(const CString& symbol, const CUIntArray& order, int screenStart, int column, int ascending) {
    return FALSE;
  }

  int IsInitialized() const { return m_nInit; }
  int SetInitialized(int value) {
    const int old = m_nInit;
    m_nInit = value;
    return old;
  }
  BOOL SaveInitFlag(IAttrSet* set, int version);
  // An absent or unreadable "Init" counts as 1: files written before the flag existed.
  BOOL LoadInitFlag(IAttrSet* set, int version);
  CModeData& CopyBaseFrom(const CModeData* other);

  int GetFontSize() { return m_font.FontSize(); }
  void SetFontSize(int size) { m_font.SetFontSize(size); }
  CString GetTextFontFace() { return m_font.TextFontFace(); }
  void SetTextFontFace(const CString& face) { m_font.SetTextFontFace(face); }
  CString GetDigitFontFace() { return m_font.DigitFontFace(); }
  void SetDigitFontFace(const CString& face) { m_font.SetDigitFontFace(face); }
  CFontRef* GetFont(int kind) { return m_font.GetFont(kind, m_nUseSystemFont); }
  CFontRef* GetLargerFont(int kind) { return m_font.GetLargerFont(1, kind, m_nUseSystemFont); }
  CFontRef* GetSmallerFont(int kind) { return m_font.GetSmallerFont(1, kind, m_nUseSystemFont); }
  CFontRef* CreateFont(int kind) { return m_font.GetFontUncached(kind, m_nUseSystemFont); }
  CFontRef* CreateLargerFont(int kind) { return m_font.GetLargerFontUncached(1, kind, m_nUseSystemFont); }
  CFontRef* CreateSmallerFont(int kind) { return m_font.GetSmallerFontUncached(1, kind, m_nUseSystemFont); }
  // Commands 6105 and 6106: the next table size up or down; TRUE when the size changed.
  BOOL IncreaseFontSize() { return m_font.EnlargeFont(); }
  BOOL DecreaseFontSize() { return m_font.ShrinkFont(); }
  // The system parameters' DefaultFont; TRUE when the size changed.
  BOOL ResetFontSize();
  void UpdateFontSizeCmdUI(CCmdUI* pCmdUI) { m_font.OnUpdateFontSizeCmd(pCmdUI); }
  const CFontSetting& GetFontSetting() const { return m_font; }
  // The font choice of other (its size, faces and the fonts made for them).
  void CopyFontFrom(const CModeData& other) { m_font = other.m_font; }

  int GetPaneMode() const { return m_nPaneMode; }
  int m_nUseSystemFont = 0;
  int m_nUseUserFont = 0;
  int m_nUseUserList = 0;
  int m_nUseUserSymbol = 0;
  int m_nSyncTradeBar = 0;

 protected:
  // Subclass constructors name their mode.
  explicit CModeData(int paneMode) : m_nPaneMode(paneMode) {}

  CFontSetting m_font;
  int m_nInit = 0;
  int m_nPaneMode = 0;
};

// Hands a user-list id to the stock manager, which keeps the symbols it carries as that list of
// the symbol-list manager; its answer (FALSE without a manager).
int SaveSymbolListToMgr(CListID* id);
// The id becomes the list of that type and id text, with the name (and, for a user list, the
// symbols) the symbol-list manager gives it; nothing for a NULL id.
void FillListIDFromType(CListID* id, int* type, CString* idText);

// Whether the main frame that holds the window shows full screen without its floating toolbar;
// FALSE for a window without a main frame.
BOOL IsFrameInFullScreenMode2(CWnd* pWnd);
