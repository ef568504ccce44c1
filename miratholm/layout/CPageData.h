// The page document model: CPageDocData (the document: its pages and page-level flags), CPageData
// (one page: a grid of up to 32 cells) and CPaneEntry (one cell: its tabs, one CPaneModeSet
// each), with their persistent form, the page file, read and written through the attribute-set
// interface.
//
// Root element "Page": Version (109 written, 100..109 read), FileDate (system saves only),
// PageNo, Active, ShowTab, Lock (when set), System, SyncSymbol, Rotate, RotateTimer, one "Pages"
// child per page keyed by "Index", and CheckSum last: ComputePageCheckSum of the root's XML,
// which covers everything after the root's own start tag. A root without PageNo is the older
// single-page form, whose page element is the root itself.
//
// Page element: "SymbolList" and "TitleList" children (one per tab, keyed "Index"; not written for
// system saves), "Param" (Size, Active, PaneNo, Zoom, Inherit, Name, ShowCrossLine), "PageRule"
// (Content), and one "Pane" child per cell keyed "Index": ModeNo, Active, MultiSync, AssignTab,
// ShowTab, Rotate, RotateTime, ShowModeTB, PRIndex (when not -1), and one "Modes" child per tab,
// the tab set's element. A "Pane" without ModeNo is the older single-tab cell: the element is the
// tab set's element itself.
//
// Loading refuses a document that this model could not write back: a missing page, a page or cell
// that does not read, so that what is opened can always be saved again. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUtil/IAttrSet.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class CWnd;

class CPaneModeSet;
class CMapStringToPtr;
class CPaneFrame;
class CPageArea;

constexpr int kPageFileVersion = 109;
constexpr int kMaxPages = 16;
constexpr int kMaxPageCells = 32;
constexpr int kMaxCellTabs = 16;
constexpr int kMaxDocumentTabs = 64;
// Tells the user that a document holds at most kMaxDocumentTabs tabs (over pParent).
void ShowDocumentTabLimit(CWnd* pParent, UINT nType);

// The check sum of a page file's root XML text: the bytes after the first '>' but tab, line
// feed, carriage return, space and both quotes, each taken as a signed byte shifted by
// 8 * (position mod 4) and XORed into 32 bits; "%04x" of the result. Empty without a '>'.
CString ComputePageCheckSum(const CString& text);

class CPaneEntry {
 public:
  CPaneEntry() = default;
  // Copies of src's tab sets and cell flags; ShowModeTB and PRIndex stay at their defaults, so
  // that a copied document numbers its cells by position.
  CPaneEntry(const CPaneEntry& src);
  // Replaces the tab sets by copies of src's only when every copy was made.
  CPaneEntry& operator=(const CPaneEntry& src);
  virtual ~CPaneEntry();

  std::vector<CPaneModeSet*> tabs;  // owned, in tab order
  int Active = 0;
  BOOL MultiSync = FALSE;
  BOOL AssignTab = FALSE;
  BOOL ShowTab = FALSE;
  BOOL Rotate = FALSE;
  int RotateTime = 3;
  CPaneFrame* Frame = nullptr;  // the frame showing the cell; never saved
  BOOL ShowModeTB = FALSE;
  int PRIndex = -1;
};

class CPageData {
 public:
  CPageData() = default;
  CPageData(const CPageData& src);
  CPageData& operator=(const CPageData&) = delete;
  virtual ~CPageData();

  // FALSE leaves the page without cells and with PaneNo 0.
  BOOL Read(IAttrSet* page, BOOL bSystem, int nVersion);
  BOOL Write(IAttrSet* page, BOOL bSaveAsSystem);
  // One "SymbolList" / "TitleList" child per tab of the page, in cell and tab order.
  BOOL WriteSymbolLists(IAttrSet* page);
  BOOL WriteTitleLists(IAttrSet* page);
  // A "SymbolList" / "TitleList" child read: the list or title set goes to the stock manager
  // once per key (seen).
  static void ReadSymbolList(IAttrSet* elem, CMapStringToPtr* seen);
  static void ReadTitleList(IAttrSet* elem, CMapStringToPtr* seen);

  void DeleteCells();
  CPaneEntry* GetPaneEntry(int cell) const;
  std::vector<CPaneModeSet*>* GetTabList(int cell) const;
  CPaneModeSet* GetActiveTabSet(int cell) const;
  // Appends a cell holding set at cell (-1: at PaneNo); FALSE with 32 cells already.
  BOOL InsertPane(int cell, CPaneModeSet* set);
  void RemovePane(int cell);
  CPaneEntry* FindPaneEntryOf(const CPaneModeSet* set) const;
  CPaneEntry* FindPaneEntry(const CPaneFrame* frame) const;
  // Stores set at the active tab of the cell (-1: the cell at PaneNo), making the cell's entry
  // with one tab slot when it has none.
  void SetTabSet(int cell, CPaneModeSet* set);
  // Tabs of the active cell; the cell's Active is left to the caller.
  BOOL InsertTab(int pos, CPaneModeSet* set);
  BOOL RemoveTab(int pos);
  // Swaps the entry holding set, searched from position from, with the entry at position to.
  BOOL MovePaneEntry(int to, int from, const CPaneModeSet* set);
  // Clears the page and gives each cell of the layout a new entry of one tab with its rectangle.
  void BuildFromLayout(const CPageArea& layout);
  void SetMultiSync(int cell, BOOL on);
  BOOL GetMultiSync(int cell) const;
  void SetShowTab(int cell, BOOL on);
  BOOL GetShowTab(int cell) const;
  void SetActiveTab(int cell, int tab);
  void SetRotate(int cell, BOOL on);
  BOOL GetRotate(int cell) const;
  void SetRotateTime(int cell, int seconds);
  int GetRotateTime(int cell) const;
  void SetShowModeTB(int cell, BOOL on);
  BOOL GetShowModeTB(int cell) const;
  // The smallest link group 0..8 no cell's active tab uses; -1 when all are used.
  int GetFreeSyncID() const;
  // Link groups used by a single cell only are dropped (-1).
  void ClearLoneSyncIDs();
  BOOL IsBlank() const;
  int GetTabCount() const;
  void ResetInitFlags();
  void ResetSharedSettings();
  BOOL IsWarrantRule() const { return Content.Find("Warrant") >= 0; }
  CString GetName() const { return Name; }
  void SetName(const CString& name) { Name = name; }
  CString GetContent() const { return Content; }
  int GetVersion() const { return Version; }
  void SetVersion(int version) { Version = version; }

  CSize Size;
  int PaneNo = 0;
  int Active = 0;
  CPaneEntry* cells[kMaxPageCells] = {};  // owned; 0..PaneNo-1 are used
  int Zoom = 0;
  int Inherit = 0;
  CString Name;
  CString Content;
  int Version = 0;
  BOOL ShowCrossLine = FALSE;
};

class CPageDocData {
 public:
  CPageDocData() = default;
  CPageDocData(const CPageDocData& src);
  CPageDocData& operator=(const CPageDocData&) = delete;
  virtual ~CPageDocData();

  // bSystem: the text came from the system page store (no check sum test; System is set).
  BOOL Load(IAttrSet* root, BOOL bSystem);
  BOOL Save(IAttrSet* root);
  BOOL VerifyCheckSum(IAttrSet* root, BOOL bSystem);
  void Clear(BOOL bDeletePages);

  CPageData* GetActivePage() const { return GetPage(Active); }
  CPageData* GetPage(int i) const;
  BOOL InsertPageAfter(int index, CPageData* page);
  void InsertPageAt(int pos, CPageData* page);
  BOOL DeletePage(int i);
  BOOL IsBlank() const;
  int GetTabCount() const;
  BOOL HasPageName(const CString& name) const;
  // TRUE (refused) when adding nAdd tabs would take the document over 64 tabs.
  BOOL CheckTabLimit(int nAdd) const;

  // The application's CheckSanity setting: with 0 no page file's check sum is tested.
  static void SetCheckSanity(BOOL bCheck);
  static BOOL IsCheckSanity();

  int PageNo = 0;
  int Active = 0;
  BOOL System = FALSE;
  BOOL SaveAsSystem = FALSE;  // not persisted
  BOOL Lock = FALSE;
  BOOL ShowTab = FALSE;
  BOOL SyncSymbol = FALSE;
  std::vector<CPageData*> pages;  // owned, in tab order
  BOOL Rotate = FALSE;
  int RotateTimer = 3;

 private:
  BOOL ReadContent(IAttrSet* root, BOOL bSystem, int nVersion);
  // Every page 0..PageNo-1 present with all its cells, each holding a tab.
  BOOL IsWritable() const;
};
