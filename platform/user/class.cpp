// Window classes: registration, look-up by name or atom, class words.
#include <cstring>
#include <mutex>

#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// Keeps the list of window classes in S().classes and answers questions about them. Both
// registration paths end in Register, which checks the arguments, takes an atom for the name and
// stores a WndClass; FindClass searches the program's classes first and then the system ones.
// Windows point at their WndClass, so the class long and word calls go from window to class and
// change it for all its windows. The list is read and changed under the user lock. A registrar
// callback set from outside adds the system classes on first need.
std::atomic<UserClassRegistrarProc> g_registrar{nullptr};
std::once_flag g_registrarOnce;

// A name that is really an atom is compared by number and key is ignored; a string is compared by
// its LowerKey form, which the caller works out once for the whole search.
bool SameClassName(const WndClass* c, LPCSTR name, const std::string& key) {
  if (IS_INTRESOURCE(name)) return c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return c->key == key;
}

// The caller holds the user lock. The result stays valid while the list grows, because the list
// owns each class through a pointer; it ends when UnregisterClassA erases the class.
WndClass* FindIn(LPCSTR name, bool system) {
  std::string key = IS_INTRESOURCE(name) ? std::string() : LowerKey(name);
  for (auto& c : S().classes)
    if (c->system == system && SameClassName(c.get(), name, key)) return c.get();
  return nullptr;
}

ATOM Register(const WNDCLASSEXA* wc, bool system) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 ||
      wc->cbClsExtra > 40000 || wc->cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A class must be registered under a real string of 1 to 255 characters; an atom in place of the
  // name serves for look-up only.
  if (IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName || strlen(wc->lpszClassName) > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UserLock lk(S().lock);
  // Duplicates are refused within one kind only. A program may register a name that a system class
  // has, and FindClass then returns the program's.
  if (FindIn(wc->lpszClassName, system)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Taken after the duplicate check, so that a refused registration adds no reference to the atom.
  ATOM atom = AtomAdd(wc->lpszClassName, true);
  if (!atom) return 0;
  auto c = std::make_unique<WndClass>();
  c->name = wc->lpszClassName;
  c->key = LowerKey(wc->lpszClassName);
  c->atom = atom;
  c->style = wc->style | (system ? CS_GLOBALCLASS : 0);
  c->proc = wc->lpfnWndProc;
  c->cbClsExtra = wc->cbClsExtra;
  c->cbWndExtra = wc->cbWndExtra;
  c->hInstance = wc->hInstance;
  c->hIcon = wc->hIcon;
  // RegisterClassExA insists on the exact cbSize, but UserRegisterSystemClass does not, so the
  // last field is read only when the structure is said to hold it.
  c->hIconSm = wc->cbSize >= sizeof(WNDCLASSEXA) ? wc->hIconSm : nullptr;
  c->hCursor = wc->hCursor;
  c->hbrBackground = wc->hbrBackground;
  // A menu name given as text is copied, and menuName then points into the copy. That pointer
  // stays good because the WndClass stays at its heap address when its owner moves into the list.
  // A resource number or null is stored as it is.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
    c->menuNameText = wc->lpszMenuName;
    c->menuName = c->menuNameText.c_str();
  } else {
    c->menuName = wc->lpszMenuName;
  }
  c->system = system;
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  S().classes.push_back(std::move(c));
  return atom;
}

// The two name pointers refer to the class's own strings and not to copies, so they are good only
// while the class exists and its menu name is unchanged. cbSize is left alone.
void FillInfo(const WndClass* c, WNDCLASSEXA* out) {
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->cbClsExtra;
  out->cbWndExtra = c->cbWndExtra;
  out->hInstance = c->hInstance;
  out->hIcon = c->hIcon;
  out->hIconSm = c->hIconSm;
  out->hCursor = c->hCursor;
  out->hbrBackground = c->hbrBackground;
  out->lpszMenuName = c->menuName;
  out->lpszClassName = c->name.c_str();
}

}  // namespace

// The registrar is read and run once, at the first call. One set after that is not run, so
// UserSetSystemClassRegistrar has to come earlier. The registrar itself must not lead back here,
// as call_once cannot be entered again from inside.
void EnsureSystemClasses() {
  RegisterMdiClientClass();
  std::call_once(g_registrarOnce, [] {
    UserClassRegistrarProc p = g_registrar.load();
    if (p) p();
  });
}

WndClass* FindClass(LPCSTR name) {
  if (!name) return nullptr;
  if (WndClass* c = FindIn(name, false)) return c;
  return FindIn(name, true);
}

}  // namespace user

using namespace user;

void UserSetSystemClassRegistrar(UserClassRegistrarProc proc) { g_registrar.store(proc); }

ATOM UserRegisterSystemClass(const WNDCLASSEXA* lpWndClass) { return Register(lpWndClass, true); }

ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass) {
  if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(lpWndClass, false);
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Zeroed first, so hIconSm, which the older structure does not have, is null.
  WNDCLASSEXA ex = {};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return Register(&ex, false);
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  if (!lpClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lk(S().lock);
  auto& classes = S().classes;
  std::string key = IS_INTRESOURCE(lpClassName) ? std::string() : LowerKey(lpClassName);
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    WndClass* c = it->get();
    // System classes are passed over, so a program cannot remove them; for such a name the search
    // ends in ERROR_CLASS_DOES_NOT_EXIST.
    if (c->system || !SameClassName(c, lpClassName, key)) continue;
    // Each window holds a bare pointer to its class (w->cls), which erasing would leave dangling.
    if (c->windows > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx) {
  if (!lpszClass || !lpwcx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Done before the user lock is taken, so the registrar callback does not run under it on this
  // path.
  EnsureSystemClasses();
  UserLock lk(S().lock);
  WndClass* c = FindClass(lpszClass);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  FillInfo(c, lpwcx);
  // The class atom serves as TRUE; Register never stores a class with atom 0. GetClassInfoA passes
  // the same value on.
  return c->atom;
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
  if (!lpWndClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WNDCLASSEXA ex = {};
  ex.cbSize = sizeof(ex);
  BOOL r = GetClassInfoExA(hInstance, lpClassName, &ex);
  if (!r) return FALSE;
  lpWndClass->style = ex.style;
  lpWndClass->lpfnWndProc = ex.lpfnWndProc;
  lpWndClass->cbClsExtra = ex.cbClsExtra;
  lpWndClass->cbWndExtra = ex.cbWndExtra;
  lpWndClass->hInstance = ex.hInstance;
  lpWndClass->hIcon = ex.hIcon;
  lpWndClass->hCursor = ex.hCursor;
  lpWndClass->hbrBackground = ex.hbrBackground;
  lpWndClass->lpszMenuName = ex.lpszMenuName;
  lpWndClass->lpszClassName = ex.lpszClassName;
  return r;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  if (!lpClassName || nMaxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  const std::string& n = w->cls->name;
  // The terminator takes one place: "Button" with nMaxCount 4 gives "But" and returns 3.
  size_t len = n.size() < static_cast<size_t>(nMaxCount - 1) ? n.size() : static_cast<size_t>(nMaxCount - 1);
  memcpy(lpClassName, n.data(), len);
  lpClassName[len] = 0;
  return static_cast<int>(len);
}

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  WndClass* c = w->cls;
  if (nIndex >= 0) {
    // Indexes from 0 up are byte offsets into the class's extra bytes, and the whole value must
    // fit. With 16 extra bytes and 8-byte values, offset 8 is the last good one; 9 would end at 17
    // and is refused.
    if (nIndex + sizeof(ULONG_PTR) > c->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR v;
    // Copied bytewise because the offset need not be aligned for the type.
    memcpy(&v, c->extra.data() + nIndex, sizeof v);
    return v;
  }
  switch (nIndex) {
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(c->menuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->hbrBackground);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->hCursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->hIcon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->hIconSm);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->hInstance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->cbClsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// Returns the previous value. As that can itself be 0, a return of 0 does not by itself mean
// failure.
ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR v) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  WndClass* c = w->cls;
  ULONG_PTR old = 0;
  if (nIndex >= 0) {
    if (nIndex + sizeof(ULONG_PTR) > c->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    memcpy(&old, c->extra.data() + nIndex, sizeof old);
    memcpy(c->extra.data() + nIndex, &v, sizeof v);
    return old;
  }
  switch (nIndex) {
    case GCLP_HBRBACKGROUND:
      old = reinterpret_cast<ULONG_PTR>(c->hbrBackground);
      c->hbrBackground = reinterpret_cast<HBRUSH>(v);
      return old;
    case GCLP_HCURSOR:
      old = reinterpret_cast<ULONG_PTR>(c->hCursor);
      c->hCursor = reinterpret_cast<HCURSOR>(v);
      return old;
    case GCLP_HICON:
      old = reinterpret_cast<ULONG_PTR>(c->hIcon);
      c->hIcon = reinterpret_cast<HICON>(v);
      return old;
    case GCLP_HICONSM:
      old = reinterpret_cast<ULONG_PTR>(c->hIconSm);
      c->hIconSm = reinterpret_cast<HICON>(v);
      return old;
    case GCLP_HMODULE:
      old = reinterpret_cast<ULONG_PTR>(c->hInstance);
      c->hInstance = reinterpret_cast<HINSTANCE>(v);
      return old;
    case GCLP_WNDPROC:
      old = reinterpret_cast<ULONG_PTR>(c->proc);
      // A null procedure is refused, as in Register, and the class keeps the one it has.
      if (!v) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      c->proc = reinterpret_cast<WNDPROC>(v);
      return old;
    case GCL_STYLE:
      old = c->style;
      c->style = static_cast<UINT>(v);
      return old;
    case GCLP_MENUNAME:
      old = reinterpret_cast<ULONG_PTR>(c->menuName);
      if (v && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(v))) {
        c->menuNameText = reinterpret_cast<LPCSTR>(v);
        c->menuName = c->menuNameText.c_str();
      } else {
        c->menuName = reinterpret_cast<LPCSTR>(v);
      }
      return old;
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
      // Resizing the extra bytes of live windows is not something any caller does; refused.
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

DWORD GetClassLongA(HWND hWnd, int nIndex) {
  if (nIndex >= 0) {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return 0;
    // Handled here and not by GetClassLongPtrA, because a DWORD needs only 4 bytes: with 4 extra
    // bytes, offset 0 is good here, while an 8-byte read would be refused.
    if (nIndex + sizeof(DWORD) > w->cls->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    DWORD v;
    memcpy(&v, w->cls->extra.data() + nIndex, sizeof v);
    return v;
  }
  return static_cast<DWORD>(GetClassLongPtrA(hWnd, nIndex));
}

DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  if (nIndex >= 0) {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return 0;
    // The same 4-byte limit as in GetClassLongA; a pointer-sized write would also overwrite the 4
    // bytes that follow.
    if (nIndex + sizeof(DWORD) > w->cls->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    DWORD old;
    memcpy(&old, w->cls->extra.data() + nIndex, sizeof old);
    memcpy(w->cls->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
    return old;
  }
  return static_cast<DWORD>(SetClassLongPtrA(hWnd, nIndex, dwNewLong));
}

WORD GetClassWord(HWND hWnd, int nIndex) {
  // The atom is the one negative index served here, and it fits in 16 bits; the test below refuses
  // the others.
  if (nIndex == GCW_ATOM) return static_cast<WORD>(GetClassLongPtrA(hWnd, GCW_ATOM));
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  if (nIndex < 0 || nIndex + sizeof(WORD) > w->cls->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  WORD v;
  memcpy(&v, w->cls->extra.data() + nIndex, sizeof v);
  return v;
}
