// The clipboard: formats and their GlobalAlloc blocks, opened by one thread at a time, text
// shared with the desktop through the back end.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// Keeps one process-wide list of format and handle pairs behind a mutex and answers the Win32
// clipboard calls from it. A thread opens the clipboard, empties, fills or reads it, then closes
// it; calls that hand data in or out first check that the caller is the opener. Closing is what
// sends changed text to the desktop, and desktop text is fetched only while the list is empty and
// the external flag is set. The mutex is not recursive, so it is released around back end calls
// and around the message to the previous owner, either of which may lead back into these
// functions.
struct Entry {
  UINT format;
  HANDLE data;
  // True for a text form made here from another one, false for a block handed in or fetched from
  // the desktop. SetClipboardData uses it to drop derived text once its source is replaced.
  bool synthesized;
};

struct Clipboard {
  std::mutex m;
  bool open = false;
  // Means something only while `open` is true; closing leaves the old id in place.
  DWORD openerTid = 0;
  HWND openerHwnd = nullptr;
  // Taken from openerHwnd by EmptyClipboard, not by OpenClipboard, so merely opening to read does
  // not change the owner.
  HWND owner = nullptr;
  std::vector<Entry> entries;
  bool textChanged = false;  // CF_TEXT / CF_UNICODETEXT set during this opening
  bool external = true;      // the desktop's clipboard holds something of another program
  // Goes up on emptying, setting and loss. Making a text form or fetching the desktop's text
  // leaves it alone, since the content has not changed.
  DWORD sequence = 1;
};

// Allocated on first use and never deleted, so it stays valid for threads and static destructors
// that still run while the process exits.
Clipboard& Clip() {
  static auto* c = new Clipboard;
  return *c;
}

// The caller holds the mutex. Handles that GetClipboardData gave out point to these same blocks,
// so they are dead after this.
void FreeEntries(Clipboard& c) {
  for (Entry& e : c.entries)
    if (e.data) GlobalFree(e.data);
  c.entries.clear();
}

// The result points into the vector: a push_back or erase makes it invalid, and callers must look
// the entry up again afterwards.
Entry* Find(Clipboard& c, UINT fmt) {
  for (Entry& e : c.entries)
    if (e.format == fmt) return &e;
  return nullptr;
}

// The new block belongs to the caller until it is stored in an entry; null means the allocation
// failed.
HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  memcpy(p, data, size);
  GlobalUnlock(h);
  return h;
}

// The text of a CF_TEXT block: up to its terminator, never past the block's end.
std::string TextOf(HANDLE h) {
  std::string s;
  SIZE_T n = GlobalSize(h);
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return s;
  size_t len = 0;
  while (len < n && p[len]) ++len;
  s.assign(p, len);
  GlobalUnlock(h);
  return s;
}

// Works like TextOf but counts 16-bit units, so an odd last byte is ignored: a 7-byte block gives
// n = 3.
std::u16string WideOf(HANDLE h) {
  std::u16string s;
  SIZE_T n = GlobalSize(h) / sizeof(WCHAR);
  const WCHAR* p = static_cast<const WCHAR*>(GlobalLock(h));
  if (!p) return s;
  size_t len = 0;
  while (len < n && p[len]) ++len;
  s.assign(p, len);
  GlobalUnlock(h);
  return s;
}

// The first call measures and the second converts. An explicit length is passed, so no terminator
// is counted and one is added by hand. Empty text gives n = 0, skips the second call and yields a
// block with just the terminator.
HGLOBAL WideFromText(const std::string& t) {
  int n = MultiByteToWideChar(CP_ACP, 0, t.data(), static_cast<int>(t.size()), nullptr, 0);
  std::u16string w(static_cast<size_t>(n), u'\0');
  if (n) MultiByteToWideChar(CP_ACP, 0, t.data(), static_cast<int>(t.size()), &w[0], n);
  w.push_back(u'\0');
  return Block(w.data(), w.size() * sizeof(WCHAR));
}

// The narrow counterpart, with the same two passes: u"AB" gives n = 2 and a 3-byte block.
HGLOBAL TextFromWide(const std::u16string& w) {
  int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string t(static_cast<size_t>(n), '\0');
  if (n) WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), &t[0], n, nullptr, nullptr);
  t.push_back('\0');
  return Block(t.data(), t.size());
}

bool OpenedByCaller(Clipboard& c) { return c.open && c.openerTid == GetCurrentThreadId(); }

// The desktop's text, when another program owns the clipboard and we have nothing of ours.
// The back end is asked without our lock held (it may tell us of a lost clipboard meanwhile).
bool LoadExternalText(std::unique_lock<std::mutex>& lk, Clipboard& c) {
  // Any entry blocks the fetch, even a private format, so desktop text is never mixed into a list
  // the program has filled.
  if (!c.external || !c.entries.empty()) return false;
  DWORD seq = c.sequence;
  lk.unlock();
  std::string text;
  bool got = Backend()->GetClipboardText(&text);
  lk.lock();
  // The state may have moved while the mutex was free. If the sequence was 5 and is now 6, the
  // fetched text belongs to an older state and is dropped.
  if (!got || c.sequence != seq || !c.entries.empty()) return false;
  text.push_back('\0');
  HGLOBAL h = Block(text.data(), text.size());
  if (!h) return false;
  c.entries.push_back(Entry{CF_TEXT, h, false});
  return true;
}

}  // namespace

// Ends an opening whose thread is gone; otherwise OpenClipboard would refuse all other threads
// from then on. The entries and the owner stay.
void ClipboardThreadExit(DWORD tid) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  if (c.open && c.openerTid == tid) {
    c.open = false;
    c.openerHwnd = nullptr;
  }
}

void ClipboardWindowDestroyed(HWND hwnd) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  if (c.owner == hwnd) c.owner = nullptr;
  // Only the window is forgotten. The opening belongs to the thread, which still has to close it.
  if (c.openerHwnd == hwnd) c.openerHwnd = nullptr;
}

void ClipboardLost() {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  if (c.open) {
    // The program is in the middle of using it; what it set stays, the desktop's copy is theirs.
    c.external = true;
    return;
  }
  // Nobody is using the list and the desktop now holds something newer, so our blocks are stale.
  // With the list empty and `external` set, the next request for text asks the back end.
  FreeEntries(c);
  c.owner = nullptr;
  c.external = true;
  c.sequence++;
}

}  // namespace user

using namespace user;

BOOL OpenClipboard(HWND hWndNewOwner) {
  if (hWndNewOwner && !IsWindow(hWndNewOwner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  // The thread that has it open may open it again. There is no nesting count: the later window
  // replaces the earlier one and a single close ends the opening.
  if (c.open && c.openerTid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.open = true;
  c.openerTid = GetCurrentThreadId();
  c.openerHwnd = hWndNewOwner;
  c.textChanged = false;
  return TRUE;
}

BOOL CloseClipboard() {
  std::string text;
  bool push = false;
  {
    Clipboard& c = Clip();
    std::lock_guard<std::mutex> lk(c.m);
    if (!OpenedByCaller(c)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    c.open = false;
    if (c.textChanged) {
      c.textChanged = false;
      Entry* t = Find(c, CF_TEXT);
      // Only the wide form may have been set, while the back end takes narrow text, so CF_TEXT is
      // made here and kept as a synthesized entry.
      if (!t || !t->data) {
        Entry* w = Find(c, CF_UNICODETEXT);
        if (w && w->data) {
          HGLOBAL h = TextFromWide(WideOf(w->data));
          if (h) c.entries.push_back(Entry{CF_TEXT, h, true});
          // Looked up again because push_back may have moved the entries; it stays null if the
          // conversion failed.
          t = Find(c, CF_TEXT);
        }
      }
      if (t && t->data) {
        text = TextOf(t->data);
        push = true;
        c.external = false;
      }
    }
  }
  // Works on a copy of the text, after the mutex is released, because the back end may report a
  // lost clipboard during the call and ClipboardLost takes the same mutex.
  if (push) Backend()->SetClipboardText(text);
  return TRUE;
}

BOOL EmptyClipboard() {
  HWND prevOwner;
  {
    Clipboard& c = Clip();
    std::lock_guard<std::mutex> lk(c.m);
    if (!OpenedByCaller(c)) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    FreeEntries(c);
    prevOwner = c.owner;
    // A clipboard opened with a null window becomes ownerless here.
    c.owner = c.openerHwnd;
    // Without this, the empty list would make the next request for text fetch the desktop's text
    // again.
    c.external = false;
    c.sequence++;
  }
  if (prevOwner && prevOwner != Clip().owner && IsWindow(prevOwner)) SendMessageA(prevOwner, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

// On success the block belongs to the clipboard and the caller must not free it; on a null return
// it is still the caller's.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  if (!OpenedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!uFormat) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!hMem) {
    // Rendering on request is not offered: callers here always hand over the data.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A format set again replaces the old block; a synthesized text form made from older data
  // goes too, so both text forms always say the same thing.
  for (auto it = c.entries.begin(); it != c.entries.end();) {
    bool textPair = (uFormat == CF_TEXT || uFormat == CF_UNICODETEXT || uFormat == CF_OEMTEXT) &&
                    (it->format == CF_TEXT || it->format == CF_UNICODETEXT || it->format == CF_OEMTEXT) &&
                    it->synthesized;
    if (it->format == uFormat || textPair) {
      // The handle being set may already be in the list. Freeing it would leave the new entry
      // pointing at a dead block.
      if (it->data && it->data != hMem) GlobalFree(it->data);
      it = c.entries.erase(it);
    } else {
      ++it;
    }
  }
  // Appended at the end, which gives EnumClipboardFormats its order.
  c.entries.push_back(Entry{uFormat, hMem, false});
  if (uFormat == CF_TEXT || uFormat == CF_UNICODETEXT || uFormat == CF_OEMTEXT) c.textChanged = true;
  c.external = false;
  c.sequence++;
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
  Clipboard& c = Clip();
  std::unique_lock<std::mutex> lk(c.m);
  if (!OpenedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // The handle remains the clipboard's: the caller may lock and read it but must not free it.
  if (Entry* e = Find(c, uFormat)) return e->data;
  bool text = uFormat == CF_TEXT || uFormat == CF_OEMTEXT || uFormat == CF_UNICODETEXT;
  if (!text) return nullptr;
  if (LoadExternalText(lk, c))
    if (Entry* e = Find(c, uFormat)) return e->data;
  HGLOBAL h = nullptr;
  if (uFormat == CF_UNICODETEXT) {
    Entry* t = Find(c, CF_TEXT);
    if (!t) t = Find(c, CF_OEMTEXT);
    if (t && t->data) h = WideFromText(TextOf(t->data));
  } else {
    Entry* w = Find(c, CF_UNICODETEXT);
    Entry* other = Find(c, uFormat == CF_TEXT ? CF_OEMTEXT : CF_TEXT);
    if (w && w->data) h = TextFromWide(WideOf(w->data));
    else if (other && other->data) {
      // One code page serves both narrow forms here.
      std::string t = TextOf(other->data);
      t.push_back('\0');
      h = Block(t.data(), t.size());
    }
  }
  if (!h) return nullptr;
  // Kept in the list, so a second request returns the same handle and the block is freed with the
  // others.
  c.entries.push_back(Entry{uFormat, h, true});
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = Clip();
  std::unique_lock<std::mutex> lk(c.m);
  bool hasText = Find(c, CF_TEXT) || Find(c, CF_UNICODETEXT) || Find(c, CF_OEMTEXT);
  if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) {
    if (hasText) return TRUE;
    if (c.external && c.entries.empty()) {
      // Asked without the mutex, as in LoadExternalText. The text itself is thrown away; only the
      // answer counts.
      lk.unlock();
      std::string t;
      return Backend()->GetClipboardText(&t);
    }
    return FALSE;
  }
  return Find(c, format) != nullptr;
}

UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = Clip();
  std::unique_lock<std::mutex> lk(c.m);
  if (!OpenedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  LoadExternalText(lk, c);
  // Set formats in the order they were set, then the text forms that can be made from them.
  std::vector<UINT> list;
  for (const Entry& e : c.entries) list.push_back(e.format);
  bool hasText = Find(c, CF_TEXT) || Find(c, CF_UNICODETEXT) || Find(c, CF_OEMTEXT);
  if (hasText)
    for (UINT f : {static_cast<UINT>(CF_TEXT), static_cast<UINT>(CF_UNICODETEXT), static_cast<UINT>(CF_OEMTEXT)})
      if (std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
  // Lets the caller tell the end of the list (0 with no error) from a refused call (0 with an
  // error set).
  SetLastError(ERROR_SUCCESS);
  if (!format) return list.empty() ? 0 : list[0];
  // No position is kept between calls: the list is rebuilt and the format after `format` returned.
  // With just CF_TEXT set, the walk gives CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT, then 0. A format
  // that is not listed also gives 0.
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i] == format) return list[i + 1];
  return 0;
}

int CountClipboardFormats() {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  int n = 0;
  bool hasText = false;
  for (const Entry& e : c.entries) {
    if (e.format == CF_TEXT || e.format == CF_UNICODETEXT || e.format == CF_OEMTEXT) hasText = true;
    else n++;
  }
  // One text form makes all three obtainable, so text counts as three however many forms are
  // stored: a private format plus CF_TEXT gives 1 + 3 = 4.
  return n + (hasText ? 3 : 0);
}

UINT RegisterClipboardFormatA(LPCSTR lpszFormat) {
  if (!lpszFormat || IS_INTRESOURCE(lpszFormat) || !*lpszFormat) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ATOM a = AtomAdd(lpszFormat, true);
  return a >= 0xC000 ? a : 0;
}

int GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
  std::string name;
  if (format < 0xC000 || !lpszFormatName || cchMaxCount <= 0 || !AtomName(static_cast<ATOM>(format), &name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Leaves room for the terminator: a 10-character name in a 5-byte buffer is cut to 4 characters,
  // and 4 is returned.
  size_t n = std::min(name.size(), static_cast<size_t>(cchMaxCount - 1));
  memcpy(lpszFormatName, name.data(), n);
  lpszFormatName[n] = 0;
  return static_cast<int>(n);
}

HWND GetClipboardOwner() {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  return c.owner;
}

HWND GetOpenClipboardWindow() {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  return c.open ? c.openerHwnd : nullptr;
}

DWORD GetClipboardSequenceNumber() {
  Clipboard& c = Clip();
  std::lock_guard<std::mutex> lk(c.m);
  return c.sequence;
}
