#include "tsholm/pages/TSHKRecords.h"

#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSPageFunctions.h"

namespace {

CString& Scratch() {
  thread_local CString scratch;
  scratch.Empty();
  return scratch;
}

template <size_t N>
CString& Text(TSRecord& r, CString (&texts)[N], int position) {
  switch (position) {
    case 1: return r.AccountId;
    case 2: return r.ErrCode;
    case 3: return r.ErrMsg;
    case 4: return r.Kind;
    default: break;
  }
  if (position >= 5 && position < 5 + static_cast<int>(N)) return texts[position - 5];
  return Scratch();
}

}  // namespace

CString& TSHKMatchRecord::At(int position) { return Text(*this, Texts, position); }
int TSHKMatchRecord::GetCreateDate() const { return TSAtoi(TSView(At(5))); }
int TSHKMatchRecord::GetCreateClock() const { return TSAtoi(TSView(At(15))); }

CString& TSHKOrderRecord::At(int position) { return Text(*this, Texts, position); }
int TSHKOrderRecord::GetCreateDate() const { return TSAtoi(TSView(At(17))); }
int TSHKOrderRecord::GetCreateClock() const { return TSAtoi(TSView(At(18))); }

CString& TSHKPositionRecord::At(int position) { return Text(*this, Texts, position); }
