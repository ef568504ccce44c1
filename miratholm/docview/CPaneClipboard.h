// The pane clipboard: one cell of a page (its tabs, modes and the settings of each mode) on the
// clipboard in the registered format "Mirat 1.0 Clip board Data". The data is a moveable global
// block holding the XML text of one "Page" element (the cell's attributes and "Modes" children,
// page grammar version 109, no declaration) behind the framework's archived-string length
// prefix: one byte below 255; 0xFF and 16 bits below 0xFFFE; 0xFF, 0xFFFF and 32 bits beyond.
//
// Failures go to the common error state: 20001 the clipboard could not be opened, set or read,
// 20003 the data could not be built or is no cell (bad data is then emptied from the
// clipboard). The clipboard is always closed again. UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CPaneEntry;
class CWnd;

class CPaneClipboard {
 public:
  // The registered format's id (registered at the first use).
  static UINT GetFormat();
  BOOL IsAvailable() const;
  BOOL CopyPane(const CPaneEntry& entry, CWnd* pOwner);
  BOOL PastePane(CPaneEntry* pEntry, CWnd* pOwner);

  // The archived form of a text and back; FALSE for bytes that hold no whole text.
  static CString Archive(const CString& strText);
  static BOOL Unarchive(const BYTE* pData, size_t nSize, CString& strText);
};
