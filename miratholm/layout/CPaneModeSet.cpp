/*
 * Holds one tab's settings per pane mode and moves them between memory, other sets and page
 * elements. The set owns its settings objects in a vector and finds them through a map from mode
 * to position, so lookups go through GetModeData and additions through AddModeData. Both loads run
 * ReadParam first, since the mode it reads decides which element counts as current, and both saves
 * write the parameters first. The drawing text is the stored form and the tool list a parsed view
 * of one key's section: a new text or key parses the list again, while AddToolObject and
 * RemoveToolObjects write it back.
 */
#include "miratholm/layout/CPaneModeSet.h"

#include <array>
#include <memory>
#include <new>

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxTitle/CGoxTitle.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/chartmodel/CToolDataFile.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CKeptModeData.h"
#include "miratholm/layout/ChildAttrSet.h"
#include "miratholm/layout/settings/CModeData.h"

namespace {

// The table is a local static, built empty on the first call, so a class may be registered during
// static initialisation of another source without depending on the order.
std::array<CRuntimeClass*, kPaneModeCount>& ModeDataClasses() {
  static std::array<CRuntimeClass*, kPaneModeCount> classes{};
  return classes;
}

}  // namespace

CRuntimeClass* GetModeDataClass(int mode) {
  return mode >= 0 && mode < kPaneModeCount ? ModeDataClasses()[static_cast<size_t>(mode)] : nullptr;
}

void SetModeDataClass(int mode, CRuntimeClass* settingsClass) {
  // Mode 0 is refused here although GetModeDataClass accepts it, so slot 0 stays null. A mode out
  // of range is ignored without a sign to the caller.
  if (mode > 0 && mode < kPaneModeCount) ModeDataClasses()[static_cast<size_t>(mode)] = settingsClass;
}

CModeData* CreateModeData(int mode) {
  if (mode <= 0 || mode >= kPaneModeCount) return nullptr;
  if (CRuntimeClass* cls = GetModeDataClass(mode)) {
    // A class whose CreateObject gives null or something other than a CModeData is treated like a
    // class that was not registered.
    if (auto* obj = dynamic_cast<CModeData*>(cls->CreateObject())) return obj;
  }
  return new CKeptModeData(mode);
}

namespace {
CPaneModeSet* g_defaultSet = nullptr;
}  // namespace

CPaneModeSet* GetDefaultPaneModeSet() { return g_defaultSet; }

void SetDefaultPaneModeSet(CPaneModeSet* set) { g_defaultSet = set; }

CModeData* CreateModeDataFromDefaults(int mode) {
  CModeData* obj = CreateModeData(mode);
  const CModeData* def = g_defaultSet ? g_defaultSet->GetModeData(mode) : nullptr;
  // The classes can differ when the defaults were built before the mode's class was registered and
  // so hold a CKeptModeData. The new object then keeps its own starting values.
  if (obj && def && def->IsInitialized() && def->GetRuntimeClass() == obj->GetRuntimeClass()) obj->CopyFrom(def);
  return obj;
}

CPaneModeSet::CPaneModeSet() = default;

// The copy takes both drawing texts but not the key, the parsed list, the damaged count or the
// current tool. Each settings object is built anew and filled, because sharing pointers would have
// both destructors delete them.
CPaneModeSet::CPaneModeSet(const CPaneModeSet& src)
    : m_rect(src.m_rect),
      m_nMode(src.m_nMode),
      m_nSyncID(src.m_nSyncID),
      m_strToolDataCommand(src.m_strToolDataCommand),
      m_strLoadedToolDataCommand(src.m_strLoadedToolDataCommand),
      m_strPaneName(src.m_strPaneName) {
  for (const auto& [mode, pos] : src.m_modeIndex) {
    const CModeData* from = src.GetModeData(mode);
    // The map starts with mode 0 at position 0, for which GetModeData gives null, so that entry is
    // passed over here.
    if (from == nullptr) continue;
    CModeData* obj = CreateModeData(mode);
    if (obj == nullptr) continue;
    obj->CopyFrom(from);
    AddModeData(obj, mode);
  }
}

CPaneModeSet::~CPaneModeSet() {
  // Position 0 holds null, which delete accepts.
  for (CModeData* obj : m_settings) delete obj;
}

void CPaneModeSet::CopyFrom(const CPaneModeSet& src) {
  if (&src == this) return;
  m_rect = src.m_rect;
  m_nMode = src.m_nMode;
  m_nSyncID = src.m_nSyncID;
  m_strPaneName = src.m_strPaneName;
  for (const auto& [mode, pos] : src.m_modeIndex) {
    const CModeData* from = src.GetModeData(mode);
    if (from == nullptr) continue;
    // An object the set already has is overwritten in place, so pointers to it stay valid. Modes
    // that only this set has are left alone.
    if (CModeData* own = GetModeData(mode)) {
      own->CopyFrom(from);
    } else if (CModeData* obj = CreateModeData(mode)) {
      obj->CopyFrom(from);
      AddModeData(obj, mode);
    }
  }
}

void CPaneModeSet::ResetAll() {
  m_rect.SetRectEmpty();
  m_nMode = 0;
  // Only modes without an object get one; those present keep their contents. The tool data key is
  // also kept, so a later drawing text is parsed for it again.
  for (int mode = 1; mode < kPaneModeCount; ++mode)
    if (GetModeData(mode) == nullptr) AddModeData(CreateModeData(mode), mode);
  m_nCurrentTool = 0;
  m_nSyncID = -1;
  m_strToolDataCommand.Empty();
  m_strLoadedToolDataCommand.Empty();
  m_toolObjects.clear();
  m_nDamagedTools = 0;
}

void CPaneModeSet::SetToolDataCommand(const CString& text) {
  m_strToolDataCommand = text;
  // Without this the list would still mirror the old text, and the next AddToolObject would write
  // those old objects over the new section.
  if (!m_strToolDataKey.IsEmpty()) SetToolDataKey(m_strToolDataKey);
}

BOOL CPaneModeSet::SetToolDataKey(LPCSTR key) {
  // The key is copied before the member is emptied, because SetToolDataCommand and ReadParam pass
  // the member itself and the pointer would then refer to cleared text.
  const CString wanted = key != nullptr ? CString(key) : CString();
  m_toolObjects.clear();
  m_strToolDataKey.Empty();
  m_nDamagedTools = 0;
  if (key == nullptr) return TRUE;
  m_strToolDataKey = wanted;
  m_nDamagedTools = CToolDataFile::ParseSectionItems(m_strToolDataKey, m_strToolDataCommand, &m_toolObjects);
  return TRUE;
}

BOOL CPaneModeSet::AddToolObject(const CToolObject& obj) {
  // An equal object ends the call before the rebuild, so the drawing text keeps its exact bytes.
  for (const CToolObject& listed : m_toolObjects)
    if (CompareToolObjects(listed, obj) == 0) return TRUE;
  try {
    m_toolObjects.push_back(obj);
  } catch (const std::bad_alloc&) {
    // A failed push_back leaves the vector as it was, and the text has not been rebuilt yet, so
    // both still agree.
    return FALSE;
  }
  RebuildToolDataCommand();
  return TRUE;
}

int CPaneModeSet::RemoveToolObjects(const int* positions, int count) {
  int removed = 0;
  if (positions == nullptr) {
    removed = static_cast<int>(m_toolObjects.size());
    m_toolObjects.clear();
  } else {
    // Positions count in the list as it was: each earlier removal moved the later ones down.
    for (int i = 0; i < count; ++i) {
      // With positions 0 and 2 of three objects, the first removal makes removed 1, and 2 - 1 = 1
      // is where the third object now sits. The positions must rise strictly, since a repeated one
      // would be shifted as well and hit another object.
      const int at = positions[i] - removed;
      if (positions[i] < 0 || at < 0) continue;
      // Positions ascend, so once one lies past the end the later ones do too.
      if (at >= static_cast<int>(m_toolObjects.size())) break;
      m_toolObjects.erase(m_toolObjects.begin() + at);
      ++removed;
    }
  }
  RebuildToolDataCommand();
  return removed;
}

void CPaneModeSet::RebuildToolDataCommand() {
  // Without a key there is no section to write to, and changes to the list stay in memory.
  if (m_strToolDataKey.IsEmpty()) return;
  m_strToolDataCommand = CToolDataFile::ReplaceSection(m_strToolDataKey, m_strToolDataCommand,
                                                       CToolDataFile::FormatList(m_toolObjects));
}

int CPaneModeSet::CompareToolObjects(const CToolObject& a, const CToolObject& b) { return a == b ? 0 : 1; }

void CPaneModeSet::SetParamString(const CString& text, int arg) {
  // Mode 0 is left out because it has no settings object.
  if (m_nMode < 1 || m_nMode >= kPaneModeCount) return;
  if (CModeData* obj = GetActiveModeData()) obj->SetParamString(text, arg);
}

BOOL CPaneModeSet::FilterInput(const CString& /*text*/, int* result) {
  if (result) *result = 0;
  return TRUE;
}

BOOL CPaneModeSet::WriteSymbolListAttr(IAttrSet* elem, CMapStringToPtr* written) {
  if (elem == nullptr || written == nullptr) return FALSE;
  try {
    CModeData* obj = GetActiveModeData();
    CListID* list = obj ? obj->GetListID(TRUE) : nullptr;
    // A list without an id (the default list, all symbols) has nothing to carry to another
    // machine.
    if (list == nullptr || list->GetID().IsEmpty()) return TRUE;
    // The list is given its name and symbols before either text form is taken from it. Without a
    // manager it is written with what it already holds.
    if (CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr) list->SetNameAndList(lists);
    const CString key = list->ToString();
    void* seen = nullptr;
    if (written->Lookup(key, seen)) return TRUE;
    // Only the presence of the key matters, so the stored value is null. The caller passes the
    // same map for each tab, which is how a second tab with the same list writes nothing.
    written->SetAt(key, nullptr);
    // The list form, so that a page opened elsewhere brings the list's name and symbols along.
    if (!key.IsEmpty()) CAttrSetHelper(elem).SetAttr("ListID", list->ToStringForList());
    return TRUE;
  } catch (CException* e) {
    // MFC exceptions are thrown by pointer, and the handler that ends them has to free them with
    // Delete.
    e->Delete();
    return FALSE;
  }
}

BOOL CPaneModeSet::WriteTitleAttrs(IAttrSet* elem, CMapStringToPtr* written) {
  if (elem == nullptr || written == nullptr) return FALSE;
  try {
    CModeData* obj = GetActiveModeData();
    CString id;
    if (obj == nullptr || !obj->GetParam2(&id) || id.IsEmpty()) return TRUE;
    CStockMgr* stocks = CStockMgr::Get();
    CGoxTitleMgr* titles = stocks ? stocks->GetTitleMgr() : nullptr;
    CGoxTitle* copy = nullptr;
    if (titles == nullptr || !titles->GetTitle(id, &copy) || copy == nullptr) return TRUE;
    const std::unique_ptr<CGoxTitle> title(copy);  // the manager hands out a copy
    // A system title ends here before the map is touched, so its id is not entered.
    if (title->IsSystemTitle()) return TRUE;
    void* seen = nullptr;
    if (written->Lookup(title->GetID(), seen)) return TRUE;
    written->SetAt(title->GetID(), nullptr);
    CAttrSetHelper helper(elem);
    helper.SetAttr("ID", title->GetID());
    helper.SetAttr("Name", title->GetName());
    helper.SetAttr("CycleTime", title->GetCycleTime());
    helper.SetAttr("Value", title->GetFieldList());
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

CModeData* CPaneModeSet::GetModeData(int mode) const {
  const auto it = m_modeIndex.find(mode);
  // Position 0 is the null placeholder, so a mapped position below 1 counts as no object, just
  // like a mode missing from the map.
  if (it == m_modeIndex.end() || it->second <= 0 || it->second >= static_cast<int>(m_settings.size())) return nullptr;
  return m_settings[static_cast<size_t>(it->second)];
}

BOOL CPaneModeSet::AddModeData(CModeData* obj, int mode) {
  m_settings.push_back(obj);
  // The index is taken after the push, so the first object added gets position 1. Adding a mode
  // twice would point the map at the newer object, while the older one stays in the vector until
  // the destructor.
  m_modeIndex[mode] = static_cast<int>(m_settings.size()) - 1;
  return TRUE;
}

BOOL CPaneModeSet::AddNewModeData(int mode) {
  CModeData* obj = CreateModeDataFromDefaults(mode);
  return obj != nullptr && AddModeData(obj, mode);
}

BOOL CPaneModeSet::ResetInitFlags() {
  for (CModeData* obj : m_settings)
    if (obj) obj->SetInitialized(0);
  return TRUE;
}

void CPaneModeSet::ResetSharedSettings() {
  for (CModeData* obj : m_settings)
    if (obj) obj->ResetSharedSettings();
}

BOOL CPaneModeSet::ReadParam(IAttrSet* elem) {
  // The element is used without a null test; LoadAll and LoadActive make that test before they
  // call.
  ChildAttrSet param(elem->GetChild("Param"));
  if (param.get() == nullptr) return FALSE;
  CAttrSetHelper helper(param.get());
  CRect rect;
  int mode = 0;
  int syncID = -1;
  // The values go into locals first. A missing required attribute ends in the caller's catch, and
  // the members then still hold what they had.
  helper.GetAttr("Rect", rect);
  helper.GetAttr("Mode", mode);
  helper.GetAttr("SyncID", syncID);
  CString tools;
  CString name;
  helper.GetOptionalAttr("ToolDataCommand", tools, "");
  helper.GetOptionalAttr("PaneName", name, "");
  m_rect = rect;
  m_nMode = mode;
  m_nSyncID = syncID;
  m_strToolDataCommand = tools;
  // This second copy stays as read when SetToolDataCommand later changes the first.
  m_strLoadedToolDataCommand = tools;
  m_strPaneName = name;
  // The text was assigned directly, past SetToolDataCommand, so the list of the current key has to
  // be parsed again here.
  if (!m_strToolDataKey.IsEmpty()) SetToolDataKey(m_strToolDataKey);
  return TRUE;
}

BOOL CPaneModeSet::WriteParam(IAttrSet* elem) {
  ChildAttrSet param(elem->GetChild("Param"));
  if (param.get() == nullptr) return FALSE;
  CAttrSetHelper helper(param.get());
  helper.SetAttr("Rect", m_rect);
  helper.SetAttr("Mode", m_nMode);
  helper.SetAttr("SyncID", m_nSyncID);
  // An empty text gets no attribute, and ReadParam's default turns the missing attribute back into
  // an empty text.
  if (!m_strToolDataCommand.IsEmpty()) helper.SetAttr("ToolDataCommand", m_strToolDataCommand);
  if (!m_strPaneName.IsEmpty()) helper.SetAttr("PaneName", m_strPaneName);
  return TRUE;
}

BOOL CPaneModeSet::SaveActive(IAttrSet* elem, int version) {
  if (elem == nullptr) return FALSE;
  try {
    if (!WriteParam(elem)) return FALSE;
    CModeData* obj = GetActiveModeData();
    // Having no initialised settings is a success: the element then holds the parameters alone.
    if (obj == nullptr || !obj->IsInitialized()) return TRUE;
    ChildAttrSet child(IndexedChild(elem, "Mode", m_nMode));
    if (child.get() == nullptr) return FALSE;
    return obj->SaveInitFlag(child.get(), version) && obj->Save(child.get(), version);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CPaneModeSet::SaveAll(IAttrSet* elem, int version) {
  if (elem == nullptr) return FALSE;
  try {
    if (!WriteParam(elem)) return FALSE;
    for (int mode = 1; mode < kPaneModeCount; ++mode) {
      CModeData* obj = GetModeData(mode);
      // With modes 2 and 16 initialised and 5 not, two elements are written, in ascending order. A
      // later failure leaves those already written in the element.
      if (obj == nullptr || !obj->IsInitialized()) continue;
      ChildAttrSet child(IndexedChild(elem, "Mode", mode));
      if (child.get() == nullptr || !obj->SaveInitFlag(child.get(), version) || !obj->Save(child.get(), version))
        return FALSE;
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL IsPaneModeHidden(int mode) {
  if (mode == 16) return TRUE;
  if (mode != 14) return FALSE;
  ICommonHost* host = GetCommonHost();
  if (!host || !host->HasApp()) return TRUE;
  const int run = host->GetRunMode();
  return run != 1 && run != 2;
}

namespace {

constexpr UINT kStrSettingsUnreadable = 35090;

// Settings that refuse their element are named to the user; the reader then stops with what
// it has read so far.
BOOL LoadSettings(CModeData* obj, IAttrSet* child, int version) {
  if (obj->Load(child, version)) return TRUE;
  GetCommonHost()->AppMessageBoxId(nullptr, kStrSettingsUnreadable, 0);
  return FALSE;
}

}  // namespace

BOOL CPaneModeSet::LoadAll(IAttrSet* elem, int version) {
  if (elem == nullptr) return FALSE;
  try {
    if (!ReadParam(elem)) return FALSE;
    // A hidden mode stops being the current one before the loop runs, yet its own element is still
    // read below under its init flag.
    if (m_nMode < 0 || m_nMode >= kPaneModeCount || IsPaneModeHidden(m_nMode)) m_nMode = 0;
    for (int mode = 1; mode < kPaneModeCount; ++mode) {
      ChildAttrSet child(IndexedChild(elem, "Mode", mode));
      if (child.get() == nullptr) {
        // The loop starts at 1, so this cannot fail a page whose mode is 0.
        if (mode == m_nMode) return FALSE;
        continue;
      }
      CModeData* obj = GetModeData(mode);
      if (obj == nullptr) {
        obj = CreateModeData(mode);
        if (obj == nullptr) return FALSE;
        // The object joins the set before it is loaded, so the set owns it even when the load
        // fails or throws.
        AddModeData(obj, mode);
      }
      // The current mode counts as initialised whatever its element says; other modes follow their
      // own flag.
      if (mode == m_nMode) obj->SetInitialized(1);
      else obj->LoadInitFlag(child.get(), version);
      // The object stays in the set unread and without the flag, so SaveAll leaves the mode out.
      if (!obj->IsInitialized()) continue;
      if (!LoadSettings(obj, child.get(), version)) return FALSE;
      obj->Validate();
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CPaneModeSet::LoadActive(IAttrSet* elem, int version) {
  if (elem == nullptr) return FALSE;
  try {
    if (!ReadParam(elem)) return FALSE;
    if (m_nMode < 0 || m_nMode >= kPaneModeCount || IsPaneModeHidden(m_nMode)) m_nMode = 0;
    ChildAttrSet child(IndexedChild(elem, "Mode", m_nMode));
    // Unlike LoadAll, a missing element of the current mode is accepted here. Mode 0 also ends
    // here, even if the page has an element with that index.
    if (child.get() == nullptr || m_nMode == 0) return TRUE;
    CModeData* obj = GetModeData(m_nMode);
    if (obj == nullptr) {
      obj = CreateModeData(m_nMode);
      if (obj == nullptr) return FALSE;
      AddModeData(obj, m_nMode);
    }
    obj->SetInitialized(1);
    if (!LoadSettings(obj, child.get(), version)) return FALSE;
    obj->Validate();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL CPaneModeSet::AcceptsSymbol(const CString* symbol) const {
  CModeData* active = GetActiveModeData();
  // A tab without active settings, as in mode 0, takes no symbol.
  return active ? active->IsSymbolValid(symbol) : FALSE;
}
