/*
 * Carries one page cell with its tabs over the Windows clipboard in a registered format of its
 * own. Copying writes the entry into the attributes of a new XML element, puts a length before the
 * XML text and hands the bytes to the clipboard in a global memory block; pasting goes the same
 * way back. Each call opens the clipboard and closes it again before it returns. The writing and
 * reading halves must agree on format name, version, attribute names and length prefix, so a
 * change to one needs the same change in the other.
 */
#include "miratholm/docview/CPaneClipboard.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/globalmem.h"
#include "platform/xml/msxml.h"

namespace {

// Windows gives the same number to every program that registers this name, so another running copy
// can paste the cell. Under a changed name the two would no longer see each other's data.
constexpr char kFormatName[] = "Mirat 1.0 Clip board Data";
// Passed both when a tab is saved and when it is loaded; the two have to match.
constexpr int kVersion = 109;
constexpr int kErrClipboard = 20001;
constexpr int kErrData = 20003;
constexpr UINT kShareFlags = 0x2002;  // GMEM_MOVEABLE | GMEM_DDESHARE
constexpr size_t kGrowBy = 4096;

// Attribute sets are counted by reference, so the pointer gives its reference back and never
// deletes the object.
struct SetReleaser {
  void operator()(IAttrSet* set) const {
    if (set) set->Release();
  }
};
using SetPtr = std::unique_ptr<IAttrSet, SetReleaser>;

// The key is the tab's place counted from zero, as decimal text: the third tab has Index "2".
SetPtr ModesChild(IAttrSet* pane, int index) {
  CString value;
  value.Format("%d", index);
  return SetPtr(pane->GetKeyedChild("Modes", "Index", value));
}

// The cell's attributes and tabs, as the page grammar writes a pane entry.
BOOL WriteEntry(IAttrSet* pane, const CPaneEntry& entry) {
  // A cell without tabs is refused here, as ReadEntry would turn down a ModeNo of 0 anyway.
  if (entry.tabs.empty()) return FALSE;
  CAttrSetHelper helper(pane);
  helper.SetAttr("ModeNo", (int)entry.tabs.size());
  helper.SetAttr("Active", entry.Active);
  helper.SetAttr("MultiSync", entry.MultiSync ? 1 : 0);
  helper.SetAttr("AssignTab", entry.AssignTab ? 1 : 0);
  helper.SetAttr("ShowTab", entry.ShowTab ? 1 : 0);
  helper.SetAttr("Rotate", entry.Rotate ? 1 : 0);
  helper.SetAttr("RotateTime", entry.RotateTime);
  helper.SetAttr("ShowModeTB", entry.ShowModeTB ? 1 : 0);
  // -1 means no value and is not written; ReadEntry falls back to the same -1 when the attribute
  // is absent.
  if (entry.PRIndex != -1) helper.SetAttr("PRIndex", entry.PRIndex);
  for (size_t i = 0; i < entry.tabs.size(); ++i) {
    SetPtr child = ModesChild(pane, (int)i);
    if (child == nullptr || entry.tabs[i] == nullptr || !entry.tabs[i]->SaveActive(child.get(), kVersion)) return FALSE;
  }
  return TRUE;
}

BOOL ReadEntry(IAttrSet* pane, CPaneEntry* entry) {
  CAttrSetHelper helper(pane);
  int modeNo = -1, active = -1, multiSync = 0, assignTab = 0, showTab = 0, rotate = 0, rotateTime = 3, showModeTB = 0,
      prIndex = -1;
  helper.GetOptionalAttr("ModeNo", modeNo, -1);
  helper.GetOptionalAttr("Active", active, -1);
  helper.GetOptionalAttr("MultiSync", multiSync, 0);
  helper.GetOptionalAttr("AssignTab", assignTab, 0);
  helper.GetOptionalAttr("ShowTab", showTab, 0);
  helper.GetOptionalAttr("Rotate", rotate, 0);
  helper.GetOptionalAttr("RotateTime", rotateTime, 3);
  helper.GetOptionalAttr("ShowModeTB", showModeTB, 0);
  helper.GetOptionalAttr("PRIndex", prIndex, -1);
  // ModeNo and Active default to -1, so data lacking either one is refused along with counts
  // outside 1 to kMaxCellTabs.
  if (modeNo < 1 || modeNo > kMaxCellTabs || active < 0) return FALSE;
  std::vector<CPaneModeSet*> tabs;
  for (int i = 0; i < modeNo; ++i) {
    SetPtr child = ModesChild(pane, i);
    // Reading is more lenient than writing: a tab that is absent or does not load is skipped, and
    // the rest still count. With ModeNo 3 and one bad tab, two are kept.
    if (child == nullptr) continue;
    auto* set = new CPaneModeSet;
    if (set->LoadActive(child.get(), kVersion)) tabs.push_back(set);
    else delete set;
  }
  // Up to here the entry is untouched, so a failed read changes nothing in it.
  if (tabs.empty()) return FALSE;
  for (CPaneModeSet* old : entry->tabs) delete old;
  entry->tabs = std::move(tabs);
  entry->Active = active;
  entry->MultiSync = multiSync == 1;
  entry->AssignTab = assignTab == 1;
  // Two or more written tabs turn the tab strip on whatever ShowTab says; the attribute matters
  // only for a single tab.
  entry->ShowTab = modeNo >= 2 || showTab == 1;
  entry->Rotate = rotate == 1;
  entry->RotateTime = rotateTime;
  entry->ShowModeTB = showModeTB == 1;
  entry->PRIndex = prIndex;
  return TRUE;
}

HWND OwnerHandle(CWnd* pOwner) { return pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr; }

}  // namespace

UINT CPaneClipboard::GetFormat() {
  // Registered on the first call; later calls reuse the number.
  static const UINT format = ::RegisterClipboardFormatA(kFormatName);
  return format;
}

BOOL CPaneClipboard::IsAvailable() const { return ::IsClipboardFormatAvailable(GetFormat()); }

// The prefix grows with the text, low byte first. Length 200 is the one byte C8, 300 is FF 2C 01,
// and 70000 is FF FF FF 70 11 01 00. Lengths of 65534 and up already take the long form.
CString CPaneClipboard::Archive(const CString& strText) {
  const size_t n = (size_t)strText.GetLength();
  std::string out;
  auto put16 = [&out](unsigned v) {
    out.push_back((char)(v & 0xFF));
    out.push_back((char)((v >> 8) & 0xFF));
  };
  if (n < 0xFF) {
    out.push_back((char)n);
  } else if (n < 0xFFFE) {
    out.push_back((char)0xFF);
    put16((unsigned)n);
  } else {
    out.push_back((char)0xFF);
    put16(0xFFFF);
    put16((unsigned)(n & 0xFFFF));
    put16((unsigned)((n >> 16) & 0xFFFF));
  }
  out.append((LPCSTR)strText, n);
  // The length is given explicitly because the prefix can hold zero bytes: 256 is written as FF 00
  // 01, and a plain C string would end after the first byte.
  return CString(out.data(), (int)out.size());
}

BOOL CPaneClipboard::Unarchive(const BYTE* pData, size_t nSize, CString& strText) {
  if (pData == nullptr || nSize < 1) return FALSE;
  size_t pos = 1, length = pData[0];
  // FF announces a two-byte length, and FFFF there a four-byte one. The block has to hold 3 or 7
  // bytes before those bytes are read.
  if (length == 0xFF) {
    if (nSize < 3) return FALSE;
    length = (size_t)pData[1] | ((size_t)pData[2] << 8);
    pos = 3;
    if (length == 0xFFFF) {
      if (nSize < 7) return FALSE;
      length = (size_t)pData[3] | ((size_t)pData[4] << 8) | ((size_t)pData[5] << 16) | ((size_t)pData[6] << 24);
      pos = 7;
    }
  }
  // The block may be longer than the text, never shorter.
  if (length > nSize - pos) return FALSE;
  strText = CString(reinterpret_cast<const char*>(pData + pos), (int)length);
  return TRUE;
}

BOOL CPaneClipboard::CopyPane(const CPaneEntry& entry, CWnd* pOwner) {
  if (!::OpenClipboard(OwnerHandle(pOwner))) {
    goxSetErrCode(kErrClipboard);
    return FALSE;
  }
  ::EmptyClipboard();
  // The old content is gone by this point, so a copy that fails further down leaves the clipboard
  // empty.
  BOOL set = FALSE;
  CString xml;
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument);
  CXmlAttrSet* attrs = doc.loadXML("<Page/>") ? CXmlAttrSet::Create(doc.GetdocumentElement(), true) : nullptr;
  if (attrs == nullptr || !WriteEntry(attrs, entry) || !attrs->GetXml(xml)) {
    goxSetErrCode(kErrData);
  } else {
    const CString bytes = Archive(xml);
    // Rounded up to whole steps of 4096: 5000 bytes take 8192, and exactly 4096 stay 4096. The
    // reader finds the end of the text by the prefix, not by the block size.
    const size_t size = ((size_t)bytes.GetLength() + kGrowBy - 1) / kGrowBy * kGrowBy;
    HGLOBAL h = ::GlobalAlloc(kShareFlags, size);
    void* p = h != nullptr ? ::GlobalLock(h) : nullptr;
    if (p == nullptr) {
      if (h != nullptr) ::GlobalFree(h);
      goxSetErrCode(kErrData);
    } else {
      // The allocation does not clear its memory, so without this the unused tail would carry
      // leftover bytes to other programs.
      std::memset(p, 0, size);
      std::memcpy(p, (LPCSTR)bytes, (size_t)bytes.GetLength());
      ::GlobalUnlock(h);
      // Once this succeeds the block belongs to the system and must not be freed here. Only a
      // refused block is still ours to free.
      if (::SetClipboardData(GetFormat(), h) != nullptr) {
        set = TRUE;
      } else {
        ::GlobalFree(h);
        goxSetErrCode(kErrClipboard);
      }
    }
  }
  if (attrs != nullptr) attrs->Release();
  ::CloseClipboard();
  return set;
}

BOOL CPaneClipboard::PastePane(CPaneEntry* pEntry, CWnd* pOwner) {
  // These three cases return FALSE without setting an error code, and nothing has been opened that
  // would need closing.
  if (pEntry == nullptr || !IsAvailable() || !::OpenClipboard(OwnerHandle(pOwner))) return FALSE;
  HANDLE h = ::GetClipboardData(GetFormat());
  if (h == nullptr) {
    goxSetErrCode(kErrClipboard);
    ::CloseClipboard();
    return FALSE;
  }
  CString text;
  BOOL read = FALSE;
  if (const void* p = ::GlobalLock((HGLOBAL)h)) {
    // The block stays the clipboard's property: it is locked, its text copied out, and unlocked,
    // but not freed.
    read = Unarchive(static_cast<const BYTE*>(p), ::GlobalSize((HGLOBAL)h), text);
    ::GlobalUnlock((HGLOBAL)h);
  }
  BOOL ok = FALSE;
  if (read) {
    MSXML2::IXMLDOMDocument doc;
    doc.CreateInstance(MSXML2::CLSID_DOMDocument);
    if (doc.loadXML(text)) {
      if (CXmlAttrSet* attrs = CXmlAttrSet::Create(doc.GetdocumentElement(), false)) {
        // Read into a local entry first, so the caller's cell keeps its tabs unless the clipboard
        // data proves usable.
        CPaneEntry entry;
        if (ReadEntry(attrs, &entry)) {
          ok = TRUE;
          // The cell takes the clipboard's tabs; the ones it had go.
          for (CPaneModeSet* old : pEntry->tabs) delete old;
          pEntry->tabs = std::move(entry.tabs);
          // The tab pointers now belong to the caller's entry; clearing makes sure the local one
          // holds none of them when it goes out of scope.
          entry.tabs.clear();
          pEntry->Active = entry.Active;
          pEntry->MultiSync = entry.MultiSync;
          pEntry->AssignTab = entry.AssignTab;
          pEntry->ShowTab = entry.ShowTab;
          pEntry->Rotate = entry.Rotate;
          pEntry->RotateTime = entry.RotateTime;
          pEntry->ShowModeTB = entry.ShowModeTB;
          pEntry->PRIndex = entry.PRIndex;
        }
        attrs->Release();
      }
    }
  }
  if (!ok) {
    // Reached for a bad length, broken XML or an unusable entry alike. Emptying drops the other
    // formats on the clipboard too, and IsAvailable then answers FALSE until something is copied
    // again.
    goxSetErrCode(kErrData);
    ::EmptyClipboard();  // the bad data goes
  }
  ::CloseClipboard();
  return ok;
}
