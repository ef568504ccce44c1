/*
 * Builds short display texts from symbol ids, information-table codes, exchange ids and windows.
 * Names come through the global g_pStockMgr and labels from the tables of CStockKey, whose rows
 * are read in place and not freed here. The label functions share LabelOf and the text functions
 * FirstCode, so a change to row handling reaches both the general and the table 8 variants. A null
 * out pointer is ignored, and otherwise the old text is replaced on each path.
 */
#include "miratholm/common/text/SymbolNames.h"

#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "platform/win32/codepage.h"

namespace {

bool HasInfoLabels(int infoType) { return infoType == 8 || infoType == 10 || infoType == 11 || infoType == 24; }

// The table holds untyped pointers, so the cast relies on each row being a CStringArray; callers
// keep i below GetSize and test for a null row.
const CStringArray* Columns(const CPtrArray* rows, INT_PTR i) { return static_cast<const CStringArray*>(rows->GetAt(i)); }

// Finds the entry of code in the table and writes its label; out is empty when none matches.
void LabelOf(CString* out, const CString& code, const CPtrArray* rows, bool withPrefix) {
  // Emptied before the search, so code must not be the same object as *out.
  out->Empty();
  for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
    const CStringArray* cols = Columns(rows, i);
    // A row too short to hold a code is skipped without ending the search.
    if (!cols || cols->GetSize() < 3) continue;
    if (_mbscmp(cols->GetAt(2).GetString(), code.GetString()) != 0) continue;
    const CString label = cols->GetSize() >= 4 ? cols->GetAt(3) : CString("Undefined");
    if (withPrefix) *out = cols->GetAt(0) + label;
    else *out = label;
    return;
  }
}

void FirstCode(CString* out, const CPtrArray* rows) {
  out->Empty();
  if (!rows) return;
  for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
    const CStringArray* cols = Columns(rows, i);
    if (!cols) continue;
    // Only the first non-null row counts: if it is too short, out stays empty although a later row
    // may have a code.
    if (cols->GetSize() >= 3) *out = cols->GetAt(2);
    return;
  }
}

}  // namespace

void FormatSymbolName(CString* out, const char* symbol, const char* exchange, BOOL withCode) {
  if (!out) return;
  const CString sym = symbol ? symbol : "";
  CString name;
  // A successful lookup can still give an empty name, which the withCode branch below handles.
  if (!g_pStockMgr || !g_pStockMgr->LookUpSymbolGetString(2, sym, exchange ? exchange : "", name)) {
    *out = sym;
    return;
  }
  if (!withCode) {
    *out = name;
    return;
  }
  CString code;
  g_pStockMgr->HandleDefaultExchangeSymbol(&code, sym);
  if (!name.IsEmpty()) *out = name + "(" + code + ")";
  else if (!code.IsEmpty()) *out = code + "(" + code + ")";
  else out->Empty();
}

void GetInfoItemLabel(CString* out, const CString& code, int infoType) {
  if (!out) return;
  const CPtrArray* rows = HasInfoLabels(infoType) ? CStockKey::GetInfoArray(infoType) : nullptr;
  if (!rows) {
    *out = code;
    return;
  }
  LabelOf(out, code, rows, infoType == 8);
}

void GetInfoItemLabel8(CString* out, const CString& code) {
  if (!out) return;
  const CPtrArray* rows = CStockKey::GetInfoArray(8);
  if (!rows) {
    *out = code;
    return;
  }
  LabelOf(out, code, rows, true);
}

void GetInfoItemText(CString* out, int infoType) {
  if (!out) return;
  if (!HasInfoLabels(infoType)) {
    out->Empty();
    return;
  }
  FirstCode(out, CStockKey::GetInfoArray(infoType));
}

void GetInfoItemText8(CString* out) {
  if (!out) return;
  FirstCode(out, CStockKey::GetInfoArray(8));
}

BOOL HasExchangeLoginMark(int exchangeId) {
  if (exchangeId != 8 && exchangeId != 9) return FALSE;
  char key[16];
  snprintf(key, sizeof(key), "%d", exchangeId);
  char answer[16] = {};
  if (!VornGetLoginInfo(28, answer, sizeof(answer), key) || !answer[0]) return FALSE;
  // Guarantees a terminator for atoi even if the answer fills all 16 bytes.
  answer[sizeof(answer) - 1] = '\0';
  const int v = atoi(answer);
  // The pairs are not interchangeable: 69 for exchange 8 gives FALSE.
  return (exchangeId == 8 && v == 68) || (exchangeId == 9 && v == 69);
}

void GetMoreMarkText(CString* out, CWnd* window) {
  if (out == nullptr) return;
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(window);
  *out = frame != nullptr && !GetPaintHost()->IsFullScreenNoToolBar(frame) ? ">>" : "";
}

CFontRef* GetLargestTextFont() {
  CFontRef* font = nullptr;
  // The result of GetTextFont decides, so a pointer left by a failed call is not returned.
  return GetFontMgr()->GetTextFont(GetMaxFontSize(), &font) ? font : nullptr;
}
