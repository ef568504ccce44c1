// CPaneModeSet: the settings of one tab of a pane frame. It keeps at most one settings object per
// pane mode the tab has shown, the current mode, the tab's symbol link group, its name, its
// rectangle in the page's layout space and the text of the chart drawings kept with the tab,
// with the drawn objects of one key read from it (the charts draw and edit that list).
//
// Its element in a page file has a "Param" child (Rect, Mode, SyncID, and ToolDataCommand and
// PaneName when not empty) and one "Mode" child per settings object written, keyed by "Index",
// the mode number. The version argument is handed unchanged to the settings objects.
//
// A mode whose settings class is not in this build gets a CKeptModeData, which keeps the mode's
// element as read, so the tab's settings survive a load and save untouched. UI thread only.
#pragma once
#include <map>
#include <vector>

#include "clientlibs/goxUtil/IAttrSet.h"
#include "miratholm/chartmodel/ToolObjectRecord.h"
#include "miratholm/common/system/GlobalServices.h"  // kPaneModeCount: modes 0 (unassigned) .. 16
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"

class CMapStringToPtr;
class CModeData;

// The settings class of each mode, by mode number; NULL where the mode's settings class is not
// in this build. Pane folders name their class at start-up.
CRuntimeClass* GetModeDataClass(int mode);
void SetModeDataClass(int mode, CRuntimeClass* settingsClass);

// Pane modes the program never offers and reads back from a page as 0: 16 always, 14 unless the
// application's run mode is 1 or 2 (hidden too without an application).
BOOL IsPaneModeHidden(int mode);
// A new default settings object of the mode's class (a CKeptModeData where the class is
// absent); NULL for mode 0 and modes out of range.
CModeData* CreateModeData(int mode);

class CPaneModeSet;
// The user's default settings of every mode (the defaults document), installed by the
// application; NULL while none is. Not owned.
CPaneModeSet* GetDefaultPaneModeSet();
void SetDefaultPaneModeSet(CPaneModeSet* set);
// A settings object for a tab that shows the mode for the first time: the mode's default
// object, taking the user's defaults when they hold an initialised object of the mode.
CModeData* CreateModeDataFromDefaults(int mode);

class CPaneModeSet {
 public:
  CPaneModeSet();
  CPaneModeSet(const CPaneModeSet& src);
  CPaneModeSet& operator=(const CPaneModeSet&) = delete;
  virtual ~CPaneModeSet();

  // Rect, mode, link group, name and settings; the drawing text is left as it is.
  void CopyFrom(const CPaneModeSet& src);

  // A new set's full start: mode 0, no link group, and a default settings object for every
  // mode 1..16.
  void ResetAll();

  int GetMode() const { return m_nMode; }
  void SetMode(int mode) { m_nMode = mode; }
  BOOL IsModeValid() const { return m_nMode >= 0 && m_nMode < kPaneModeCount; }
  CModeData* GetModeData(int mode) const;
  CModeData* GetActiveModeData() const { return GetModeData(m_nMode); }
  // Takes ownership; callers add a mode only when the set holds none for it.
  BOOL AddModeData(CModeData* obj, int mode);
  BOOL AddNewModeData(int mode);
  BOOL ResetInitFlags();
  void ResetSharedSettings();
  // Hands a parameter text to the active settings object (modes 1..16 only).
  void SetParamString(const CString& text, int arg);
  // Typed text is never altered by a tab: *result 0, TRUE.
  BOOL FilterInput(const CString& text, int* result);
  // Whether the tab takes a linked symbol: its active settings hold a valid one.
  BOOL AcceptsSymbol(const CString* symbol) const;

  void GetRect(RECT* rect) const { *rect = m_rect; }
  void SetRect(const RECT* rect) { m_rect = *rect; }
  int GetSyncID() const { return m_nSyncID; }
  void SetSyncID(int id) { m_nSyncID = id; }
  CString GetPaneName() const { return m_strPaneName; }
  void SetPaneName(const CString& name) { m_strPaneName = name; }
  CString GetToolDataCommand() const { return m_strToolDataCommand; }
  // The whole drawing text; the list of the current key is read again from it.
  void SetToolDataCommand(const CString& text);
  CString GetLoadedToolDataCommand() const { return m_strLoadedToolDataCommand; }
  void SetCurrentTool(int type) { m_nCurrentTool = type; }
  int GetCurrentTool() const { return m_nCurrentTool; }

  // ---- The drawn objects of one key (the symbol a chart of the tab shows) ----
  // Empties the list and the key; with a key, takes it and reads its section of the drawing
  // text into the list. TRUE.
  BOOL SetToolDataKey(LPCSTR key);
  CString GetToolDataKey() const { return m_strToolDataKey; }
  // Callers read and change the list, then call RebuildToolDataCommand.
  std::vector<CToolObject>* GetToolDataList() { return &m_toolObjects; }
  int GetToolObjectCount() const { return static_cast<int>(m_toolObjects.size()); }
  // How many objects of the key's section were damaged and skipped at the last read.
  int GetDamagedToolObjectCount() const { return m_nDamagedTools; }
  // Appends the object unless an equal one is listed (TRUE either way) and rebuilds the section.
  BOOL AddToolObject(const CToolObject& obj);
  // Removes the objects at the ascending positions of the list as it was (at most count of
  // them), or all without positions; rebuilds the section; the number removed.
  int RemoveToolObjects(const int* positions, int count);
  // Writes the list as the key's section of the drawing text (an empty list removes it).
  void RebuildToolDataCommand();
  // 0 when the two objects are equal in every field; non-zero otherwise.
  static int CompareToolObjects(const CToolObject& a, const CToolObject& b);

  // "Param", then a "Mode" element for every mode 1..16 whose object exists and is initialised
  // (the defaults document).
  BOOL SaveAll(IAttrSet* elem, int version);
  // Reads what SaveAll wrote: the current mode's element must be there; another mode's object
  // is loaded when its "Init" says so (a missing one counts as initialised).
  BOOL LoadAll(IAttrSet* elem, int version);

  // "Param", then the "Mode" element of the active settings object when it is initialised.
  BOOL SaveActive(IAttrSet* elem, int version);
  // Reads what SaveActive wrote; a mode out of range reads as 0; a missing "Mode" element of
  // the current mode leaves the settings as they are.
  BOOL LoadActive(IAttrSet* elem, int version);

  // The page file's shared elements: the symbol list of the active settings object ("ListID", in
  // the list form with its name and symbols) and its user-defined title set ("ID", "Name",
  // "CycleTime", "Value"), each only when its key is not yet in written (then entered there).
  // FALSE without the map.
  BOOL WriteSymbolListAttr(IAttrSet* elem, CMapStringToPtr* written);
  BOOL WriteTitleAttrs(IAttrSet* elem, CMapStringToPtr* written);

 private:
  BOOL ReadParam(IAttrSet* elem);
  BOOL WriteParam(IAttrSet* elem);

  CRect m_rect;
  int m_nMode = 0;
  std::vector<CModeData*> m_settings{nullptr};  // position 0 is never used
  std::map<int, int> m_modeIndex{{0, 0}};
  int m_nSyncID = -1;
  CString m_strToolDataCommand;
  CString m_strLoadedToolDataCommand;
  int m_nCurrentTool = 0;
  CString m_strPaneName;
  std::vector<CToolObject> m_toolObjects;
  CString m_strToolDataKey;
  int m_nDamagedTools = 0;
};
