/*
 * Keeps the process-wide state of the trade API in three lazily created singletons, each behind
 * its own mutex: session values with waiting notifications, trade-date maps, and the last error. A
 * notification is stored under a fresh handle, the handle is posted to a window, and the receiver
 * trades it back for the record, which is then forgotten. Setters and getters copy their texts
 * under the lock, so no caller holds a pointer into shared state. The session mutex is not
 * recursive, so code holding it must not call another function here that takes it. The logo
 * drawing at the end uses none of this state.
 */
#include "clientlibs/YorvObj/YorvObj.h"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/message.h"
#include "platform/user/window.h"

namespace {

// Bounds the memory used when a window never reads its handles: storing record 4097 drops the
// oldest, whose handle then reads as unknown.
constexpr size_t kMaxWaiting = 4096;

struct Waiting {
  LPARAM handle;
  int kind;
  YorvNotifyRecord record;
};

struct State {
  std::mutex mu;
  bool init = false;
  std::string texts[3];
  std::string auth, ip;
  std::map<std::string, int> serviceTypes;
  std::deque<Waiting> waiting;
  // Starts at 1 because YorvPostNotify returns 0 for failure.
  LPARAM nextHandle = 1;
  // Not reset by YorvFini, so numbers keep rising across a stop and restart.
  long long seq = 0;
};

State& S() {
  static State* s = new State;  // outlives static destructors of the callers
  return *s;
}

}  // namespace

// Needs room for the terminator, so at most size - 1 bytes are copied: "BUYSELL" into a 4-byte
// field gives n = 7, cut to 3, stored as "BUY" and a NUL. Null text leaves an empty string; a null
// field or zero size is a no-op. Bytes after the NUL keep their old content.
void YorvCopyField(char* field, size_t size, const char* text) {
  if (!field || size == 0) return;
  size_t n = text ? std::strlen(text) : 0;
  if (n >= size) n = size - 1;
  if (n) std::memcpy(field, text, n);
  field[n] = 0;
}

BOOL YorvInit(HINSTANCE, LPCSTR szText1, LPCSTR szText2, void*) {
  if (!szText1 || !szText2) return FALSE;
  std::lock_guard lk(S().mu);
  S().init = true;
  return TRUE;
}

void YorvFini() {
  std::lock_guard lk(S().mu);
  S().init = false;
  S().waiting.clear();
  S().serviceTypes.clear();
  S().auth.clear();
  S().ip.clear();
}

BOOL YorvIsInit() {
  std::lock_guard lk(S().mu);
  return S().init;
}

void YorvSetVersionNum(LPCSTR szVersion, LPCSTR szPrefix) {
  std::lock_guard lk(S().mu);
  // The prefix goes first: "v" and "1.2" give "v1.2". A null part counts as empty.
  S().texts[0] = std::string(szPrefix ? szPrefix : "") + (szVersion ? szVersion : "");
}

int YorvProcessCmdLine(LPCSTR, BOOL* pOk, WORD*) {
  if (pOk) *pOk = TRUE;
  return 0;
}

BOOL YorvInitData(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR szPrimaryServer, LPCSTR szSecondServer) {
  std::lock_guard lk(S().mu);
  // Reads the flag directly; calling YorvIsInit here would lock the same mutex twice.
  if (!S().init) return FALSE;
  S().texts[1] = szPrimaryServer ? szPrimaryServer : "";
  S().texts[2] = szSecondServer ? szSecondServer : "";
  return TRUE;
}

BOOL YorvRegisterClassFactory() { return YorvIsInit(); }

CString YorvGetInitText(int nIndex) {
  std::lock_guard lk(S().mu);
  return nIndex >= 0 && nIndex < 3 ? CString(S().texts[nIndex].c_str()) : CString();
}

void YorvSetAuth(LPCSTR szKey) {
  std::lock_guard lk(S().mu);
  S().auth = szKey ? szKey : "";
}

CString YorvGetAuth() {
  std::lock_guard lk(S().mu);
  return CString(S().auth.c_str());
}

void YorvSetIP(LPCSTR szIP) {
  std::lock_guard lk(S().mu);
  S().ip = szIP ? szIP : "";
}

CString YorvGetIP() {
  std::lock_guard lk(S().mu);
  return CString(S().ip.c_str());
}

int YorvGetTSServiceType(LPCSTR szTSID) {
  std::lock_guard lk(S().mu);
  auto it = S().serviceTypes.find(szTSID ? szTSID : "");
  return it == S().serviceTypes.end() ? 0 : it->second;
}

void YorvSetTSServiceType(LPCSTR szTSID, int nTypes) {
  std::lock_guard lk(S().mu);
  S().serviceTypes[szTSID ? szTSID : ""] = nTypes;
}

// Drops only notifications; the service's type entry stays. A window may still receive a message
// for a dropped record, and YorvGetNotify then answers FALSE.
void YorvClearAllCache(LPCSTR szTSID) {
  std::string tsid = szTSID ? szTSID : "";
  std::lock_guard lk(S().mu);
  std::erase_if(S().waiting, [&](const Waiting& w) { return tsid == w.record.TSID; });
}

namespace {
// Every map key begins with the service id, so equal ids or numbers of two services never collide.
// The separate mutex keeps date lookups from waiting on notification calls.
struct TDates {
  std::mutex mu;
  std::map<std::pair<std::string, int>, YorvTDate> dates;
  // Service and id to key and sub-key.
  std::map<std::pair<std::string, std::string>, std::pair<int, int>> ids;
  // Service and sub-type number to session.
  std::map<std::pair<std::string, int>, int> sessions;
};
TDates& D() {
  static TDates d;
  return d;
}
}  // namespace

BOOL YorvSetTDate(LPCSTR szTSID, int nKey, const YorvTDate* pDate) {
  if (!szTSID || !pDate) return FALSE;
  std::lock_guard lk(D().mu);
  D().dates[{szTSID, nKey}] = *pDate;
  return TRUE;
}

BOOL YorvGetTDate(LPCSTR szTSID, int nKey, YorvTDate* pDate) {
  if (!szTSID || !pDate) return FALSE;
  std::lock_guard lk(D().mu);
  auto it = D().dates.find({szTSID, nKey});
  if (it == D().dates.end()) return FALSE;
  *pDate = it->second;
  return TRUE;
}

// Clears the id and session maps of one service but leaves its dates, which YorvSetTDate replaces
// key by key.
void YorvTDateClearSubTTMap(LPCSTR szTSID) {
  const std::string tsid = szTSID ? szTSID : "";
  std::lock_guard lk(D().mu);
  std::erase_if(D().ids, [&](const auto& e) { return e.first.first == tsid; });
  std::erase_if(D().sessions, [&](const auto& e) { return e.first.first == tsid; });
}

BOOL YorvSetID2SubTT(LPCSTR szTSID, LPCSTR szID, int nKey, int nSubKey) {
  if (!szTSID || !szID || !*szID) return FALSE;
  std::lock_guard lk(D().mu);
  D().ids[{szTSID, szID}] = {nKey, nSubKey};
  return TRUE;
}

BOOL YorvGetID2SubTT(LPCSTR szTSID, LPCSTR szID, int* pKey, int* pSubKey) {
  if (!szTSID || !szID) return FALSE;
  std::lock_guard lk(D().mu);
  auto it = D().ids.find({szTSID, szID});
  if (it == D().ids.end()) return FALSE;
  if (pKey) *pKey = it->second.first;
  if (pSubKey) *pSubKey = it->second.second;
  return TRUE;
}

BOOL YorvSetSubTT2Session(LPCSTR szTSID, int nSubTT, int nSession) {
  if (!szTSID) return FALSE;
  std::lock_guard lk(D().mu);
  D().sessions[{szTSID, nSubTT}] = nSession;
  return TRUE;
}

int YorvGetSubTT2Session(LPCSTR szTSID, int nSubTT) {
  if (!szTSID) return 0;
  std::lock_guard lk(D().mu);
  auto it = D().sessions.find({szTSID, nSubTT});
  return it == D().sessions.end() ? 0 : it->second;
}

LPARAM YorvPostNotify(HWND hWnd, int nKind, const YorvNotifyRecord& record) {
  if (!IsWindow(hWnd)) return 0;
  LPARAM handle;
  {
    std::lock_guard lk(S().mu);
    handle = S().nextHandle++;
    if (S().nextHandle <= 0) S().nextHandle = 1;
    Waiting w{handle, nKind, record};
    // The number is written into the stored copy, so whatever the caller put in Seq is ignored.
    // The increment comes first, making the first number 1.
    YorvCopyField(w.record.Seq, sizeof w.record.Seq, std::to_string(++S().seq).c_str());
    S().waiting.push_back(w);
    while (S().waiting.size() > kMaxWaiting) S().waiting.pop_front();
  }
  // Posted only after the record is stored, since the receiving thread may ask for the handle at
  // once, and outside the lock, so the call never holds up other users of the state.
  if (!PostMessage(hWnd, WM_YORV_TRADE_NOTIFY, static_cast<WPARAM>(nKind), handle)) {
    std::lock_guard lk(S().mu);
    // No message will carry this handle, so its record would otherwise sit in the queue until
    // pushed out.
    std::erase_if(S().waiting, [&](const Waiting& w) { return w.handle == handle; });
    return 0;
  }
  return handle;
}

BOOL YorvGetNotify(LPARAM hNotify, void* pBlock, int* pKind) {
  // Checked before the search, so a call with bad arguments does not use up the handle.
  if (!pBlock || !pKind) return FALSE;
  std::lock_guard lk(S().mu);
  for (auto it = S().waiting.begin(); it != S().waiting.end(); ++it) {
    if (it->handle != hNotify) continue;
    std::memcpy(pBlock, &it->record, sizeof it->record);
    *pKind = it->kind;
    // Erasing invalidates the iterator, so the loop must end here.
    S().waiting.erase(it);
    return TRUE;
  }
  return FALSE;
}

namespace {
struct LastError {
  std::mutex mu;
  int kind = 0;
  std::string code, message;
};
LastError& TheLastError() {
  static LastError e;
  return e;
}
}  // namespace

// Reading does not clear the error. Each output is optional, and none is written when no error is
// recorded.
BOOL YorvGetLastError(int* pKind, char* szCode, size_t nCode, char* szMessage, size_t nMessage) {
  LastError& e = TheLastError();
  std::lock_guard<std::mutex> lock(e.mu);
  if (e.kind == 0) return FALSE;
  if (pKind) *pKind = e.kind;
  if (szCode && nCode) YorvCopyField(szCode, nCode, e.code.c_str());
  if (szMessage && nMessage) YorvCopyField(szMessage, nMessage, e.message.c_str());
  return TRUE;
}

void YorvSetLastError(int nKind, const char* szCode, const char* szMessage) {
  LastError& e = TheLastError();
  std::lock_guard<std::mutex> lock(e.mu);
  e.kind = nKind;
  // Kind 0 also empties both texts, so nothing of an old error is left behind.
  e.code = nKind && szCode ? szCode : "";
  e.message = nKind && szMessage ? szMessage : "";
}

HBITMAP YorvLoadBitmap(LPCSTR szTSID) {
  if (!szTSID || !*szTSID) return nullptr;
  const std::string id = szTSID;
  // Each service keeps its own colour from its id: a dark hue white text stands out on.
  unsigned hash = 2166136261u;
  // FNV-1a over the id's bytes; unsigned arithmetic wraps, so the same id gives the same hash in
  // every run.
  for (unsigned char c : id) hash = (hash ^ c) * 16777619u;
  // The remainders keep red in 30-119, green in 50-129 and blue in 90-199, dark enough for the
  // white letter.
  const COLORREF badge = RGB(30 + hash % 90, 50 + (hash >> 8) % 80, 90 + (hash >> 16) % 110);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with it
  // would have no colours.
  HBITMAP bmp = dc ? CreateCompatibleBitmap(screen, kYorvLogoWidth, kYorvLogoHeight) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!bmp) {
    if (dc) DeleteDC(dc);
    return nullptr;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bmp);
  RECT all = {0, 0, kYorvLogoWidth, kYorvLogoHeight};
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &all, back);
  // Can go at once because it was never selected into the DC.
  DeleteObject(back);
  HBRUSH fill = CreateSolidBrush(badge);
  HPEN edge = CreatePen(PS_SOLID, 1, badge);
  HGDIOBJ oldBrush = SelectObject(dc, fill), oldPen = SelectObject(dc, edge);
  RoundRect(dc, 0, 0, kYorvLogoHeight, kYorvLogoHeight, 8, 8);
  HFONT bold = CreateFontA(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Sans");
  HGDIOBJ oldFont = SelectObject(dc, bold);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT letter = {0, 0, kYorvLogoHeight, kYorvLogoHeight};
  // Length 1 draws just the first byte of the id, centred in the 24 x 24 badge.
  DrawTextA(dc, id.c_str(), 1, &letter, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, badge);
  // Starts 6 pixels right of the badge, at x = 30, and runs to 180; a longer id ends in an
  // ellipsis.
  RECT name = {kYorvLogoHeight + 6, 0, kYorvLogoWidth, kYorvLogoHeight};
  DrawTextA(dc, id.c_str(), -1, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The old objects go back first, because GDI objects must not be deleted while selected; the
  // bitmap must also be free of this DC before the caller uses it.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBitmap);
  DeleteObject(bold);
  DeleteObject(fill);
  DeleteObject(edge);
  DeleteDC(dc);
  return bmp;
}
