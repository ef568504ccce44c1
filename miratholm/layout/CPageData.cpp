/*
 * Converts a page document between its attribute-set tree and owned objects, and edits those
 * objects in memory. Ownership runs downwards by raw pointer: document to pages, page to cell
 * entries, entry to tab sets. Load tests the version and check sum, then ReadContent calls
 * CPageData::Read for each page, which fills the cells, and IsWritable decides whether the result
 * is kept. Save takes the same path down the tree and adds the check sum at the end, because it is
 * computed over the finished XML. Refusals come back as FALSE or null.
 */
#include "miratholm/layout/CPageData.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/ChildAttrSet.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CMapStringToPtr.h"

namespace {

constexpr int kMinPageFileVersion = 100;
// Reported through goxSetErrCode when copying a document runs out of memory, since a constructor
// has no result to return.
constexpr int kErrPageCopy = 20003;
constexpr UINT kMsgTooManyTabs = 35092;

// One setting shared by all documents of the process; VerifyCheckSum consults it through
// IsCheckSanity.
BOOL g_bCheckSanity = TRUE;

// The caller owns the set returned. A set that fails to load is deleted here, so null leaves
// nothing to free.
CPaneModeSet* LoadTabSet(IAttrSet* set, int version) {
  auto* tabs = new CPaneModeSet;
  if (tabs->LoadActive(set, version)) return tabs;
  delete tabs;
  return nullptr;
}

// Reads a cell that has ModeNo. The flags are stored before the tabs are known to load, so after
// FALSE the entry may be half changed and is only fit to be deleted, as Read does.
BOOL ReadPaneEntry(IAttrSet* pane, int version, CPaneEntry* entry) {
  CAttrSetHelper helper(pane);
  int modeNo = -1, active = -1, multiSync = 0, assignTab = 0, showTab = 0, rotate = 0, rotateTime = 3,
      showModeTB = 0, prIndex = -1;
  helper.GetOptionalAttr("ModeNo", modeNo, -1);
  helper.GetOptionalAttr("Active", active, -1);
  helper.GetOptionalAttr("MultiSync", multiSync, 0);
  helper.GetOptionalAttr("AssignTab", assignTab, 0);
  helper.GetOptionalAttr("ShowTab", showTab, 0);
  helper.GetOptionalAttr("Rotate", rotate, 0);
  helper.GetOptionalAttr("RotateTime", rotateTime, 3);
  helper.GetOptionalAttr("ShowModeTB", showModeTB, 0);
  helper.GetOptionalAttr("PRIndex", prIndex, -1);
  // The -1 defaults stand for a missing attribute, and these two are required. A ModeNo of 0
  // passes here but is refused below, because it yields no tabs.
  if (modeNo == -1 || active == -1) return FALSE;
  // A cell of more tabs than a frame holds could not be shown or saved whole: not read.
  if (modeNo > kMaxCellTabs) return FALSE;
  entry->Active = active;
  entry->RotateTime = rotateTime;
  entry->PRIndex = prIndex;
  // Only a stored 1 sets a flag; any other number reads as FALSE.
  entry->MultiSync = multiSync == 1;
  entry->AssignTab = assignTab == 1;
  entry->Rotate = rotate == 1;
  entry->ShowModeTB = showModeTB == 1;
  // Two or more tabs force the flag on: ModeNo 2 with ShowTab 0 gives TRUE, ModeNo 1 with ShowTab
  // 0 gives FALSE. The count is the stored one, not the number of tabs that load.
  entry->ShowTab = modeNo >= 2 || showTab == 1;
  // Tabs are gathered apart from the entry, so its old sets are deleted only once at least one new
  // set exists. A tab that is missing or does not load is skipped and later ones move down: with
  // ModeNo 3 and tab 1 unreadable, tab 2 ends up at position 1.
  std::vector<CPaneModeSet*> tabs;
  for (int i = 0; i < modeNo; ++i) {
    ChildAttrSet child(IndexedChild(pane, "Modes", i));
    if (child.get() == nullptr) continue;
    if (CPaneModeSet* set = LoadTabSet(child.get(), version)) tabs.push_back(set);
  }
  if (tabs.empty()) return FALSE;
  for (CPaneModeSet* old : entry->tabs) delete old;
  entry->tabs = std::move(tabs);
  return TRUE;
}

// Stops at the first tab that cannot be saved, so FALSE may leave the element partly written.
BOOL WritePaneEntry(IAttrSet* pane, int version, const CPaneEntry* entry) {
  if (entry->tabs.empty()) return FALSE;
  CAttrSetHelper helper(pane);
  helper.SetAttr("ModeNo", static_cast<int>(entry->tabs.size()));
  helper.SetAttr("Active", entry->Active);
  helper.SetAttr("MultiSync", entry->MultiSync);
  helper.SetAttr("AssignTab", entry->AssignTab);
  helper.SetAttr("ShowTab", entry->ShowTab);
  helper.SetAttr("Rotate", entry->Rotate);
  helper.SetAttr("RotateTime", entry->RotateTime);
  helper.SetAttr("ShowModeTB", entry->ShowModeTB);
  // Left out at -1, which is also what ReadPaneEntry assumes for a missing attribute, so the value
  // survives a save and load.
  if (entry->PRIndex != -1) helper.SetAttr("PRIndex", entry->PRIndex);
  for (size_t i = 0; i < entry->tabs.size(); ++i) {
    ChildAttrSet child(IndexedChild(pane, "Modes", static_cast<int>(i)));
    if (child.get() == nullptr || entry->tabs[i] == nullptr) return FALSE;
    if (!entry->tabs[i]->SaveActive(child.get(), version)) return FALSE;
  }
  return TRUE;
}

}  // namespace

CString ComputePageCheckSum(const CString& text) {
  // Skipping the text up to the first '>' keeps the root's own attributes out of the sum. CheckSum
  // is one of them, so storing it does not change the value it has to match.
  const int start = text.Find('>');
  if (start < 0) return CString();
  uint32_t sum = 0;
  unsigned k = 0;
  for (int i = start + 1; i < text.GetLength(); ++i) {
    const char b = text.GetAt(i);
    // Skipped characters do not advance k either, so re-indenting the XML or changing its quote
    // style gives the same sum.
    if (b == '\t' || b == '\n' || b == '\r' || b == ' ' || b == '"' || b == '\'') continue;
    // A byte of 128..255 counts as negative: its widened form has every upper bit set.
    const auto widened = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(b)));
    // For "<a>AB" the bytes 0x41 and 0x42 give 0x41 ^ 0x4200 = 0x4241, hence "4241". A byte 0xE9
    // at position 1 contributes 0xFFFFE900 and so alters the higher bytes too; taking it as
    // unsigned would no longer match check sums already stored.
    sum ^= widened << (8 * (k % 4));
    ++k;
  }
  CString result;
  // Four digits is a minimum: 0x41 gives "0041", while larger sums take up to eight digits.
  // Nothing after the '>' gives "0000", unlike the empty string returned when there is no '>'.
  result.Format("%04x", sum);
  return result;
}

// ---- CPaneEntry ----

CPaneEntry::CPaneEntry(const CPaneEntry& src)
    : Active(src.Active),
      MultiSync(src.MultiSync),
      AssignTab(src.AssignTab),
      ShowTab(src.ShowTab),
      Rotate(src.Rotate),
      RotateTime(src.RotateTime) {
  // Null slots are copied as null, so tab positions still agree with Active. Frame stays null, as
  // no frame shows the copy yet.
  for (const CPaneModeSet* set : src.tabs) tabs.push_back(set ? new CPaneModeSet(*set) : nullptr);
}

// Assigning from an entry without tabs does nothing, so assignment cannot empty a cell. Unlike the
// copy constructor it takes over ShowModeTB; the target's own Frame and PRIndex are kept.
CPaneEntry& CPaneEntry::operator=(const CPaneEntry& src) {
  if (&src == this || src.tabs.empty()) return *this;
  std::vector<CPaneModeSet*> copies;
  // With the room reserved, push_back cannot throw after a copy has been allocated, so every
  // finished copy is in the vector when the handler frees them.
  copies.reserve(src.tabs.size());
  try {
    for (const CPaneModeSet* set : src.tabs) copies.push_back(set ? new CPaneModeSet(*set) : nullptr);
  } catch (...) {
    for (CPaneModeSet* set : copies) delete set;
    return *this;
  }
  for (CPaneModeSet* old : tabs) delete old;
  tabs = std::move(copies);
  Active = src.Active;
  MultiSync = src.MultiSync;
  AssignTab = src.AssignTab;
  ShowTab = src.ShowTab;
  Rotate = src.Rotate;
  RotateTime = src.RotateTime;
  ShowModeTB = src.ShowModeTB;
  return *this;
}

// Frame is only a reference to the frame showing the cell and is not deleted.
CPaneEntry::~CPaneEntry() {
  for (CPaneModeSet* set : tabs) delete set;
}

// ---- CPageData ----

CPageData::CPageData(const CPageData& src)
    : Size(src.Size),
      PaneNo(src.PaneNo),
      Active(src.Active),
      Zoom(src.Zoom),
      Inherit(src.Inherit),
      Name(src.Name),
      Content(src.Content),
      Version(src.Version),
      ShowCrossLine(src.ShowCrossLine) {
  // Each cell is copied deeply through CPaneEntry's copy constructor; an empty slot stays null in
  // the copy.
  for (int i = 0; i < PaneNo && i < kMaxPageCells; ++i)
    if (src.cells[i]) cells[i] = new CPaneEntry(*src.cells[i]);
}

CPageData::~CPageData() { DeleteCells(); }

// PaneNo is not changed here. A caller that keeps the page must set it, as Read and
// BuildFromLayout do, or it would count cells that are gone.
void CPageData::DeleteCells() {
  for (CPaneEntry*& entry : cells) {
    delete entry;
    entry = nullptr;
  }
}

// The stored cell count stays in the local paneNo and reaches PaneNo only after the last cell is
// read, so the early returns leave PaneNo at 0. Size, Name and the other page values may already
// be overwritten when FALSE is returned.
BOOL CPageData::Read(IAttrSet* page, BOOL /*bSystem*/, int nVersion) {
  DeleteCells();
  PaneNo = 0;
  if (page == nullptr) return FALSE;
  try {
    int version = nVersion;
    int paneNo = 0;
    {
      ChildAttrSet param(page->GetChild("Param"));
      if (param.get() == nullptr) return FALSE;
      CAttrSetHelper helper(param.get());
      helper.GetAttr("Size", Size);
      helper.GetAttr("Active", Active);
      helper.GetAttr("PaneNo", paneNo);
      helper.GetOptionalAttr("Zoom", Zoom, 0);
      helper.GetOptionalAttr("Inherit", Inherit, 0);
      helper.GetOptionalAttr("Name", Name, "");
      bool crossLine = false;
      helper.GetOptionalAttr("ShowCrossLine", crossLine, false);
      ShowCrossLine = crossLine;
    }
    Content.Empty();
    {
      ChildAttrSet rule(page->GetChild("PageRule"));
      if (rule.get()) CAttrSetHelper(rule.get()).GetOptionalAttr("Content", Content, "");
    }
    // Tested before the lists below are read, because what those hand to the stock manager is not
    // taken back when a page is refused.
    if (Size.cx <= 0 || Size.cy <= 0 || paneNo < 1 || paneNo > kMaxPageCells) return FALSE;
    // The page brings the user lists and title sets its tabs use onto this machine; lists the
    // machine already has are kept as they are. There is one element per tab, and a page
    // holds no more tabs than a document.
    {
      CMapStringToPtr seen;
      for (int i = 0; i < kMaxDocumentTabs; ++i) {
        ChildAttrSet list(IndexedChild(page, "SymbolList", i));
        // Elements are numbered from 0 without gaps, so the first missing index ends the list.
        if (list.get() == nullptr) break;
        ReadSymbolList(list.get(), &seen);
      }
      // List keys and title IDs share this map one after the other. Without emptying it, a title
      // whose ID equals a list key would be passed over.
      seen.RemoveAll();
      for (int i = 0; i < kMaxDocumentTabs; ++i) {
        ChildAttrSet title(IndexedChild(page, "TitleList", i));
        if (title.get() == nullptr) break;
        ReadTitleList(title.get(), &seen);
      }
    }
    for (int cell = 0; cell < paneNo; ++cell) {
      ChildAttrSet pane(IndexedChild(page, "Pane", cell));
      if (pane.get() == nullptr) {
        DeleteCells();
        return FALSE;
      }
      CAttrSetHelper helper(pane.get());
      int showTab = -1;
      helper.GetOptionalAttr("ShowTab", showTab, -1);
      // A ShowTab attribute in a 104 file marks the 105 form. The change holds from this cell on
      // and is recorded in Version: if only cell 1 has the attribute, cell 0 is read as 104 and
      // cell 1 as 105.
      if (version == 104 && showTab != -1) version = 105;
      int modeNo = -1;
      helper.GetOptionalAttr("ModeNo", modeNo, -1);
      auto* entry = new CPaneEntry;
      if (modeNo == -1) {
        // For this older form the entry keeps its default flags, with its single tab at Active 0.
        // A tab set that does not load refuses the whole page.
        CPaneModeSet* set = LoadTabSet(pane.get(), version);
        if (set == nullptr) {
          delete entry;
          DeleteCells();
          return FALSE;
        }
        entry->tabs.push_back(set);
      } else if (!ReadPaneEntry(pane.get(), version, entry)) {
        // Here a failed cell becomes a null slot and the page still reads as TRUE. Load refuses
        // the document afterwards, when IsWritable finds the slot.
        delete entry;
        entry = nullptr;
      }
      cells[cell] = entry;
    }
    PaneNo = paneNo;
    Version = version;
    return TRUE;
  } catch (CException* e) {
    e->Delete();
  }
  DeleteCells();
  PaneNo = 0;
  return FALSE;
}

// FALSE may come after part of the element has been written; Save then gives up the whole
// document.
BOOL CPageData::Write(IAttrSet* page, BOOL bSaveAsSystem) {
  if (page == nullptr) return FALSE;
  try {
    {
      ChildAttrSet param(page->GetChild("Param"));
      if (param.get() == nullptr) return FALSE;
      CAttrSetHelper helper(param.get());
      helper.SetAttr("Size", Size);
      helper.SetAttr("Active", Active);
      helper.SetAttr("PaneNo", PaneNo);
      helper.SetAttr("Zoom", Zoom);
      helper.SetAttr("Inherit", Inherit);
      helper.SetAttr("Name", Name);
      // Stored as a bool, the type Read asks for, rather than as the int behind BOOL.
      helper.SetAttr("ShowCrossLine", ShowCrossLine != FALSE);
    }
    // This changes the tab sets in memory, not just what is written, and has to come before the
    // cells are saved below.
    if (bSaveAsSystem) ResetSharedSettings();
    {
      ChildAttrSet rule(page->GetChild("PageRule"));
      if (rule.get() == nullptr) return FALSE;
      CAttrSetHelper(rule.get()).SetAttr("Content", Content);
    }
    for (int cell = 0; cell < PaneNo; ++cell) {
      if (cell >= kMaxPageCells || cells[cell] == nullptr) return FALSE;
      ChildAttrSet pane(IndexedChild(page, "Pane", cell));
      // Cells are written in the current format whatever version the page was read from; the
      // Version member is not updated.
      if (pane.get() == nullptr || !WritePaneEntry(pane.get(), kPageFileVersion, cells[cell])) return FALSE;
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

void CPageData::ReadSymbolList(IAttrSet* elem, CMapStringToPtr* seen) {
  CString text;
  CAttrSetHelper(elem).GetOptionalAttr("ListID", text, "");
  CListID id;
  // Empty text is normal: only the first tab of a list carries it, and the other tabs have a bare
  // element.
  if (text.IsEmpty() || !id.FromStringForList(text)) return;
  // The key comes from the parsed id, not from the attribute's raw text.
  const CString key = id.ToString();
  void* found = nullptr;
  if (seen->Lookup(key, found)) return;
  // The stock manager stores only a list this machine does not know yet.
  if (g_pStockMgr) g_pStockMgr->SaveSymbolList(&id);
  seen->SetAt(key, nullptr);
}

void CPageData::ReadTitleList(IAttrSet* elem, CMapStringToPtr* seen) {
  CAttrSetHelper helper(elem);
  CString id, name, value;
  int cycle = 10;
  helper.GetOptionalAttr("ID", id, "");
  helper.GetOptionalAttr("Name", name, "");
  helper.GetOptionalAttr("CycleTime", cycle, 10);
  helper.GetOptionalAttr("Value", value, "");
  void* found = nullptr;
  // An element without ID, name and value carries no title set; the cycle time does not count, as
  // it has a default. The ID alone is the key, so the first of several sets with the same ID wins.
  if ((id.IsEmpty() && name.IsEmpty() && value.IsEmpty()) || seen->Lookup(id, found)) return;
  CStockMgr* stocks = CStockMgr::Get();
  if (CGoxTitleMgr* titles = stocks ? stocks->GetTitleMgr() : nullptr) titles->AddNewTitle(id, name, cycle, value);
  seen->SetAt(id, nullptr);
}

BOOL CPageData::WriteSymbolLists(IAttrSet* page) {
  // Each tab gets its element; only the first tab of a list writes it.
  CMapStringToPtr written;
  // Runs on across cells instead of restarting: cells of 2 and 3 tabs use indexes 0 to 1 and 2 to
  // 4. Read stops at the first missing index, so a gap would hide the elements after it.
  int k = 0;
  for (int cell = 0; cell < PaneNo && cell < kMaxPageCells; ++cell) {
    if (cells[cell] == nullptr) continue;
    for (CPaneModeSet* tab : cells[cell]->tabs) {
      ChildAttrSet child(IndexedChild(page, "SymbolList", k++));
      if (child.get() == nullptr || tab == nullptr || !tab->WriteSymbolListAttr(child.get(), &written)) return FALSE;
    }
  }
  return TRUE;
}

// Numbers its elements as WriteSymbolLists does, but keeps its own map so that title and list keys
// do not mix.
BOOL CPageData::WriteTitleLists(IAttrSet* page) {
  CMapStringToPtr written;
  int k = 0;
  for (int cell = 0; cell < PaneNo && cell < kMaxPageCells; ++cell) {
    if (cells[cell] == nullptr) continue;
    for (CPaneModeSet* tab : cells[cell]->tabs) {
      ChildAttrSet child(IndexedChild(page, "TitleList", k++));
      if (child.get() == nullptr || tab == nullptr || !tab->WriteTitleAttrs(child.get(), &written)) return FALSE;
    }
  }
  return TRUE;
}

// The range is that of the array, not PaneNo, so an unused slot also gives null. The setters and
// getters below rely on this to accept any cell number.
CPaneEntry* CPageData::GetPaneEntry(int cell) const {
  return cell >= 0 && cell < kMaxPageCells ? cells[cell] : nullptr;
}

// Points at the entry's own vector: changes made through it change the page, and it is valid only
// while the entry exists.
std::vector<CPaneModeSet*>* CPageData::GetTabList(int cell) const {
  CPaneEntry* entry = GetPaneEntry(cell);
  return entry ? &entry->tabs : nullptr;
}

CPaneModeSet* CPageData::GetActiveTabSet(int cell) const {
  CPaneEntry* entry = GetPaneEntry(cell);
  // Active is stored unchecked by SetActiveTab and by loading, so it is tested here: Active 2 in a
  // cell of two tabs gives null.
  if (entry == nullptr || entry->Active < 0 || entry->Active >= static_cast<int>(entry->tabs.size())) return nullptr;
  return entry->tabs[static_cast<size_t>(entry->Active)];
}

// On TRUE the page owns set; on FALSE it stays with the caller. Active is a plain index and is not
// adjusted when cells move up.
BOOL CPageData::InsertPane(int cell, CPaneModeSet* set) {
  if (PaneNo >= kMaxPageCells) return FALSE;
  if (cell < 0 || cell > PaneNo) cell = PaneNo;
  // Runs from the top so that nothing is overwritten: with three cells and cell 1, slot 2 moves to
  // 3, then 1 to 2. The limit test above keeps index PaneNo inside the array.
  for (int i = PaneNo; i > cell; --i) cells[i] = cells[i - 1];
  auto* entry = new CPaneEntry;
  entry->tabs.push_back(set);
  entry->ShowTab = GetSysParam().GetSingleTab() != 0;
  cells[cell] = entry;
  ++PaneNo;
  return TRUE;
}

void CPageData::RemovePane(int cell) {
  if (cell < 0 || cell >= PaneNo || cell >= kMaxPageCells) return;
  delete cells[cell];
  // Closes the gap, because the Find methods stop at the first empty slot.
  for (int i = cell; i + 1 < kMaxPageCells; ++i) cells[i] = cells[i + 1];
  cells[kMaxPageCells - 1] = nullptr;
  --PaneNo;
  // Active changes only when it falls off the end: with three cells and Active 2, any removal
  // leaves two cells and Active 0. Otherwise the index stays and may now name the following cell.
  if (Active >= PaneNo) Active = 0;
}

CPaneEntry* CPageData::FindPaneEntryOf(const CPaneModeSet* set) const {
  for (CPaneEntry* entry : cells) {
    // Used cells are expected to lie together from slot 0; an entry behind a gap is not found.
    if (entry == nullptr) break;
    for (const CPaneModeSet* tab : entry->tabs)
      if (tab == set) return entry;
  }
  return nullptr;
}

// A null frame matches the first entry that no frame is showing.
CPaneEntry* CPageData::FindPaneEntry(const CPaneFrame* frame) const {
  for (CPaneEntry* entry : cells) {
    if (entry == nullptr) break;
    if (entry->Frame == frame) return entry;
  }
  return nullptr;
}

// The set previously in the slot is not deleted, so a caller that has to free it must fetch it
// first. PaneNo is not raised, even when a new entry is made at that position.
void CPageData::SetTabSet(int cell, CPaneModeSet* set) {
  if (cell == -1) cell = PaneNo;
  if (cell < 0 || cell >= kMaxPageCells) return;
  CPaneEntry*& entry = cells[cell];
  if (entry == nullptr) {
    entry = new CPaneEntry;
    // A new entry has Active 0, so this one null slot is where set is stored below.
    entry->tabs.resize(1, nullptr);
    entry->ShowTab = GetSysParam().GetSingleTab() != 0;
  }
  if (entry->Active < 0 || entry->Active >= static_cast<int>(entry->tabs.size())) return;
  entry->tabs[static_cast<size_t>(entry->Active)] = set;
}

// The page owns set on TRUE only. Inserting at or before Active shifts the active tab: with Active
// 1, an insert at 0 makes Active name the former tab 0. Tab limits are not tested here;
// CheckTabLimit does that for the document.
BOOL CPageData::InsertTab(int pos, CPaneModeSet* set) {
  CPaneEntry* entry = GetPaneEntry(Active);
  if (entry == nullptr || set == nullptr) return FALSE;
  if (pos < 0 || pos > static_cast<int>(entry->tabs.size())) pos = static_cast<int>(entry->tabs.size());
  entry->tabs.insert(entry->tabs.begin() + pos, set);
  return TRUE;
}

// Deletes the tab set as well. Removing the last tab leaves an entry without tabs, for which
// GetActiveTabSet gives null and WritePaneEntry refuses to save.
BOOL CPageData::RemoveTab(int pos) {
  CPaneEntry* entry = GetPaneEntry(Active);
  if (entry == nullptr || pos < 0 || pos >= static_cast<int>(entry->tabs.size())) return FALSE;
  delete entry->tabs[static_cast<size_t>(pos)];
  entry->tabs.erase(entry->tabs.begin() + pos);
  return TRUE;
}

// TRUE does not mean that something moved: it is also returned when no cell from position from
// onwards holds set. Active is not changed by the swap.
BOOL CPageData::MovePaneEntry(int to, int from, const CPaneModeSet* set) {
  if (set == nullptr || to < 0 || to >= kMaxPageCells) return FALSE;
  for (int i = std::max(from, 0); i < kMaxPageCells; ++i) {
    if (cells[i] == nullptr) continue;
    for (const CPaneModeSet* tab : cells[i]->tabs) {
      if (tab != set) continue;
      std::swap(cells[i], cells[to]);
      return TRUE;
    }
  }
  return TRUE;
}

void CPageData::BuildFromLayout(const CPageArea& layout) {
  DeleteCells();
  const CSize extent = layout.GetExtent();
  Size = extent;
  // A layout of 40 panes gives 32 cells, the size of the array. Active, Name and Content keep
  // their earlier values.
  PaneNo = std::clamp(layout.GetPaneCount(), 0, kMaxPageCells);
  for (int cell = 0; cell < PaneNo; ++cell) {
    auto* set = new CPaneModeSet;
    const CRect rect = layout.GetPaneRect(cell);
    set->SetRect(&rect);
    auto* entry = new CPaneEntry;
    entry->tabs.push_back(set);
    cells[cell] = entry;
  }
}

// This setter and those below do nothing for a cell without an entry; the getters then return the
// default of a new entry.
void CPageData::SetMultiSync(int cell, BOOL on) {
  if (CPaneEntry* e = GetPaneEntry(cell)) e->MultiSync = on;
}
BOOL CPageData::GetMultiSync(int cell) const {
  const CPaneEntry* e = GetPaneEntry(cell);
  return e ? e->MultiSync : FALSE;
}
void CPageData::SetShowTab(int cell, BOOL on) {
  if (CPaneEntry* e = GetPaneEntry(cell)) e->ShowTab = on;
}
BOOL CPageData::GetShowTab(int cell) const {
  const CPaneEntry* e = GetPaneEntry(cell);
  return e ? e->ShowTab : FALSE;
}
void CPageData::SetActiveTab(int cell, int tab) {
  if (CPaneEntry* e = GetPaneEntry(cell)) e->Active = tab;
}
void CPageData::SetRotate(int cell, BOOL on) {
  if (CPaneEntry* e = GetPaneEntry(cell)) e->Rotate = on;
}
BOOL CPageData::GetRotate(int cell) const {
  const CPaneEntry* e = GetPaneEntry(cell);
  return e ? e->Rotate : FALSE;
}
void CPageData::SetRotateTime(int cell, int seconds) {
  if (CPaneEntry* e = GetPaneEntry(cell)) e->RotateTime = seconds;
}
int CPageData::GetRotateTime(int cell) const {
  const CPaneEntry* e = GetPaneEntry(cell);
  return e ? e->RotateTime : 3;
}
void CPageData::SetShowModeTB(int cell, BOOL on) {
  if (CPaneEntry* e = GetPaneEntry(cell)) e->ShowModeTB = on;
}
BOOL CPageData::GetShowModeTB(int cell) const {
  const CPaneEntry* e = GetPaneEntry(cell);
  return e ? e->ShowModeTB : FALSE;
}

int CPageData::GetFreeSyncID() const {
  std::set<int> used;
  // Only active tabs count, so a group used just by a hidden tab is reported as free. Unlinked
  // cells add -1, which no candidate equals: groups 0, 1, 3 and -1 give 2.
  for (int cell = 0; cell < PaneNo; ++cell)
    if (const CPaneModeSet* set = GetActiveTabSet(cell)) used.insert(set->GetSyncID());
  for (int id = 0; id <= 8; ++id)
    if (!used.count(id)) return id;
  return -1;
}

// Compares active tabs only: groups 1, 1, 2 become 1, 1, -1. Clearing during the loop does not
// affect the outcome for other cells, since a lone group has no partner.
void CPageData::ClearLoneSyncIDs() {
  for (int cell = 0; cell < PaneNo; ++cell) {
    CPaneModeSet* set = GetActiveTabSet(cell);
    if (set == nullptr || set->GetSyncID() == -1) continue;
    bool shared = false;
    for (int other = 0; other < PaneNo && !shared; ++other) {
      const CPaneModeSet* o = other == cell ? nullptr : GetActiveTabSet(other);
      shared = o && o->GetSyncID() == set->GetSyncID();
    }
    if (!shared) set->SetSyncID(-1);
  }
}

// Several cells are not blank even when all their tabs have mode 0; a single cell is blank when
// each of its tabs is null or has mode 0.
BOOL CPageData::IsBlank() const {
  if (PaneNo > 1) return FALSE;
  if (PaneNo == 0 || cells[0] == nullptr) return TRUE;
  for (const CPaneModeSet* set : cells[0]->tabs)
    if (set && set->GetMode() != 0) return FALSE;
  return TRUE;
}

int CPageData::GetTabCount() const {
  int count = 0;
  for (int cell = 0; cell < PaneNo && cell < kMaxPageCells; ++cell)
    if (cells[cell]) count += static_cast<int>(cells[cell]->tabs.size());
  return count;
}

// Touches the active tab of each cell only, whereas ResetSharedSettings goes through hidden tabs
// too.
void CPageData::ResetInitFlags() {
  for (int cell = 0; cell < PaneNo; ++cell)
    if (CPaneModeSet* set = GetActiveTabSet(cell)) set->ResetInitFlags();
}

void CPageData::ResetSharedSettings() {
  for (int cell = 0; cell < PaneNo && cell < kMaxPageCells; ++cell)
    if (cells[cell])
      for (CPaneModeSet* set : cells[cell]->tabs)
        if (set) set->ResetSharedSettings();
}

// ---- CPageDocData ----

CPageDocData::CPageDocData(const CPageDocData& src)
    : PageNo(src.PageNo),
      Active(src.Active),
      System(src.System),
      SaveAsSystem(src.SaveAsSystem),
      Lock(src.Lock),
      ShowTab(src.ShowTab),
      SyncSymbol(src.SyncSymbol),
      Rotate(src.Rotate),
      RotateTimer(src.RotateTimer) {
  // When memory runs out, the pages copied so far are kept while PageNo is already the source's
  // count. GetPage gives null for the missing ones, and Save refuses such a document.
  for (const CPageData* page : src.pages) {
    try {
      pages.push_back(new CPageData(*page));
    } catch (const std::bad_alloc&) {
      goxSetErrCode(kErrPageCopy);
      break;
    }
  }
}

CPageDocData::~CPageDocData() { Clear(TRUE); }

void CPageDocData::SetCheckSanity(BOOL bCheck) { g_bCheckSanity = bCheck; }
BOOL CPageDocData::IsCheckSanity() { return g_bCheckSanity; }

// With FALSE only the list is emptied: the pages must by then have another owner, and PageNo and
// Active keep their values.
void CPageDocData::Clear(BOOL bDeletePages) {
  if (bDeletePages) {
    PageNo = 0;
    Active = 0;
    for (CPageData* page : pages) delete page;
  }
  pages.clear();
}

CPageData* CPageDocData::GetPage(int i) const {
  // Both limits are needed, as PageNo and the list can differ: InsertPageAt, DeletePage and
  // Clear(FALSE) change the list alone.
  if (i < 0 || i >= PageNo || i >= static_cast<int>(pages.size())) return nullptr;
  return pages[static_cast<size_t>(i)];
}

BOOL CPageDocData::InsertPageAfter(int index, CPageData* page) {
  if (page == nullptr) return FALSE;
  // An index outside the list, -1 included, appends instead of inserting in front. With three
  // pages, index 0 puts the new page at position 1.
  if (index < 0 || index >= static_cast<int>(pages.size())) {
    pages.push_back(page);
  } else {
    pages.insert(pages.begin() + index + 1, page);
  }
  ++PageNo;
  return TRUE;
}

// Unlike InsertPageAfter this leaves PageNo alone, and GetPage and Save reach only the first
// PageNo pages.
void CPageDocData::InsertPageAt(int pos, CPageData* page) {
  if (pos < 0 || pos > static_cast<int>(pages.size())) pos = static_cast<int>(pages.size());
  pages.insert(pages.begin() + pos, page);
}

// Deletes the page object but changes neither PageNo nor Active.
BOOL CPageDocData::DeletePage(int i) {
  if (i < 0 || i >= static_cast<int>(pages.size())) return FALSE;
  delete pages[static_cast<size_t>(i)];
  pages.erase(pages.begin() + i);
  return TRUE;
}

// A document without pages counts as blank.
BOOL CPageDocData::IsBlank() const {
  for (const CPageData* page : pages)
    if (page && !page->IsBlank()) return FALSE;
  return TRUE;
}

int CPageDocData::GetTabCount() const {
  int count = 0;
  for (const CPageData* page : pages)
    if (page) count += page->GetTabCount();
  return count;
}

BOOL CPageDocData::HasPageName(const CString& name) const {
  for (const CPageData* page : pages)
    if (page && page->Name == name) return TRUE;
  return FALSE;
}

void ShowDocumentTabLimit(CWnd* pParent, UINT nType) {
  CString format, text;
  format.LoadString(kMsgTooManyTabs);
  text.Format(format.GetString(), kMaxDocumentTabs);
  GetCommonHost()->AppMessageBoxText(pParent, text, nType);
}

// Not a silent query: a refusal shows the message box. With 62 tabs, adding 2 makes 64 and is
// allowed; adding 3 is refused.
BOOL CPageDocData::CheckTabLimit(int nAdd) const {
  if (GetTabCount() + nAdd <= kMaxDocumentTabs) return FALSE;
  ShowDocumentTabLimit(nullptr, 0);
  return TRUE;
}

BOOL CPageDocData::VerifyCheckSum(IAttrSet* root, BOOL bSystem) {
  if (bSystem || !IsCheckSanity()) return TRUE;
  CString xml;
  CString stored;
  // Where the test applies, a missing or empty check sum fails just like a wrong one.
  if (!root->GetXml(xml) || !root->GetAttrText("CheckSum", stored) || stored.IsEmpty()) return FALSE;
  return ComputePageCheckSum(xml) == stored;
}

BOOL CPageDocData::Load(IAttrSet* root, BOOL bSystem) {
  if (root == nullptr) return FALSE;
  int version = 0;
  if (!root->GetAttrInt("Version", version)) return FALSE;
  if (version < kMinPageFileVersion || version > kPageFileVersion) return FALSE;
  // Files of version 102 and below are loaded without a check sum test.
  if (version > 102 && !VerifyCheckSum(root, bSystem)) return FALSE;
  // Comes after the version and check sum tests, so a file refused by those leaves the present
  // pages in place; from here on they are gone.
  Clear(TRUE);
  if (!ReadContent(root, bSystem, version)) return FALSE;
  if (!IsWritable()) {
    Clear(TRUE);
    return FALSE;
  }
  // Only ever raises the flag: any other load keeps the System value stored in the file.
  if (bSystem) System = TRUE;
  return TRUE;
}

BOOL CPageDocData::ReadContent(IAttrSet* root, BOOL bSystem, int nVersion) {
  try {
    CAttrSetHelper helper(root);
    int pageNo = -1, active = -1, showTab = 0, lock = 0, system = 0, syncSymbol = 0, rotate = 0, rotateTimer = 3;
    helper.GetOptionalAttr("PageNo", pageNo, -1);
    helper.GetOptionalAttr("Active", active, -1);
    helper.GetOptionalAttr("ShowTab", showTab, 0);
    helper.GetOptionalAttr("Lock", lock, 0);
    helper.GetOptionalAttr("System", system, 0);
    helper.GetOptionalAttr("SyncSymbol", syncSymbol, 0);
    helper.GetOptionalAttr("Rotate", rotate, 0);
    helper.GetOptionalAttr("RotateTimer", rotateTimer, 3);
    ShowTab = showTab;
    Lock = lock;
    System = system;
    SyncSymbol = syncSymbol;
    Rotate = rotate;
    RotateTimer = rotateTimer;
    if (pageNo == -1) {
      auto* page = new CPageData;
      if (!page->Read(root, bSystem, nVersion)) {
        delete page;
        return FALSE;
      }
      pages.push_back(page);
      PageNo = 1;
      Active = 0;
      return TRUE;
    }
    // PageNo takes the stored count even when fewer pages follow, either because a child is
    // missing or because the loop stops at kMaxPages. A stored 20 gives at most 16 pages, and
    // IsWritable then refuses the mismatch.
    PageNo = pageNo;
    Active = active;
    for (int i = 0; i < pageNo && i < kMaxPages; ++i) {
      ChildAttrSet child(IndexedChild(root, "Pages", i));
      if (child.get() == nullptr) continue;
      auto* page = new CPageData;
      // The result is not needed here: a page that fails has PaneNo 0, and IsWritable refuses the
      // document for it.
      page->Read(child.get(), bSystem, nVersion);
      pages.push_back(page);
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL CPageDocData::IsWritable() const {
  if (PageNo < 1 || PageNo != static_cast<int>(pages.size())) return FALSE;
  for (const CPageData* page : pages) {
    if (page == nullptr || page->PaneNo < 1) return FALSE;
    // No upper bound is tested, because Load calls this only after Read, which accepts at most
    // kMaxPageCells cells.
    for (int cell = 0; cell < page->PaneNo; ++cell)
      if (page->cells[cell] == nullptr || page->cells[cell]->tabs.empty()) return FALSE;
  }
  return TRUE;
}

BOOL CPageDocData::Save(IAttrSet* root) {
  if (root == nullptr) return FALSE;
  try {
    if (!root->SetAttrInt("Version", kPageFileVersion)) return FALSE;
    CAttrSetHelper helper(root);
    if (SaveAsSystem) {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      CString date;
      // Month and day have no leading zeros, so the text is six to eight digits long.
      date.Format("%d%d%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
      helper.SetAttr("FileDate", date);
    }
    helper.SetAttr("PageNo", PageNo);
    helper.SetAttr("Active", Active);
    helper.SetAttr("ShowTab", ShowTab);
    // Written only when set; ReadContent takes a missing Lock as 0.
    if (Lock) helper.SetAttr("Lock", Lock);
    helper.SetAttr("System", System);
    helper.SetAttr("SyncSymbol", SyncSymbol);
    helper.SetAttr("Rotate", Rotate);
    helper.SetAttr("RotateTimer", RotateTimer);
    for (int i = 0; i < PageNo; ++i) {
      ChildAttrSet child(IndexedChild(root, "Pages", i));
      if (child.get() == nullptr) return FALSE;
      CPageData* page = GetPage(i);
      if (page == nullptr) return FALSE;
      // A system page carries no lists. Read then finds no element at index 0 and goes straight on
      // to the cells.
      if (!SaveAsSystem) {
        page->WriteSymbolLists(child.get());
        page->WriteTitleLists(child.get());
      }
      if (!page->Write(child.get(), SaveAsSystem)) return FALSE;
    }
    CString xml;
    // The XML must be taken after all pages are written, since any later change below the root
    // would make the stored sum wrong.
    if (!root->GetXml(xml) || xml.IsEmpty()) return FALSE;
    return root->SetAttrText("CheckSum", ComputePageCheckSum(xml));
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}
