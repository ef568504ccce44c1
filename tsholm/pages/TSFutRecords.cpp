#include "tsholm/pages/TSFutRecords.h"

#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/net/TSTextConvert.h"

namespace {

// A write to a position the record has no text for lands here and is forgotten.
CString& Scratch() {
  thread_local CString scratch;
  scratch.Empty();
  return scratch;
}

CString& BaseText(TSRecord& r, int position) {
  switch (position) {
    case 1: return r.AccountId;
    case 2: return r.ErrCode;
    case 3: return r.ErrMsg;
    case 4: return r.Kind;
    default: return Scratch();
  }
}

template <size_t N>
CString& InRange(CString (&texts)[N], int first, int position) {
  if (position >= first && position < first + static_cast<int>(N)) return texts[position - first];
  return Scratch();
}

int Number(const CString& text) { return TSAtoi(TSView(text)); }

}  // namespace

TSFutOrderDetailRecord::~TSFutOrderDetailRecord() = default;

CString& TSFutOrderDetailRecord::At(int position) {
  switch (position) {
    case 1: return Action;
    case 2: return CreateDate;
    case 3: return CreateClock;
    default: return InRange(Texts, 4, position);
  }
}

TSFutOrderRecord::~TSFutOrderRecord() {
  if (!Details) return;
  for (INT_PTR i = 0; i < Details->GetSize(); ++i) delete static_cast<TSFillRecordBase*>(Details->GetAt(i));
  delete Details;
}

CString& TSFutOrderRecord::At(int position) {
  if (position <= 4) return BaseText(*this, position);
  if (position >= 44) return InRange(Texts44, 44, position);
  return InRange(Texts, 5, position);
}

int TSFutOrderRecord::GetCreateDate() const { return Number(At(FutOrderPos::kCreateDate)); }
int TSFutOrderRecord::GetCreateClock() const { return Number(At(FutOrderPos::kCreateTime)); }
int TSFutOrderRecord::GetUpdateDate() const { return Number(At(FutOrderPos::kUpdateDate)); }
int TSFutOrderRecord::GetUpdateClock() const { return Number(At(FutOrderPos::kUpdateTime)); }

BOOL TSFutOrderRecord::GetKeys(CStringArray* keys) const {
  if (!keys) return FALSE;
  keys->RemoveAll();
  using namespace FutOrderPos;
  for (int id : {kOrderNo, kOID}) {
    if (At(id).IsEmpty()) continue;
    CString key;
    key.Format("%s_%s_%s_%s_%s_%s_%s", static_cast<LPCSTR>(AccountId), static_cast<LPCSTR>(At(kProductType)),
               static_cast<LPCSTR>(At(kCommID)), static_cast<LPCSTR>(At(kCommID2)), static_cast<LPCSTR>(At(id)),
               static_cast<LPCSTR>(At(kTDate)), static_cast<LPCSTR>(At(kSession)));
    keys->Add(key);
  }
  return keys->GetSize() > 0;
}

void TSFutOrderRecord::AddDetail(TSFutOrderDetailRecord* detail) {
  if (!detail) return;
  if (!Details) Details = new CPtrArray;
  Details->Add(detail);
}

CString& TSFutCondOrderRecord::At(int position) {
  if (position <= 4) return BaseText(*this, position);
  if (position >= 44) return InRange(Texts44, 44, position);
  return InRange(Texts, 5, position);
}

int TSFutCondOrderRecord::GetCreateDate() const { return Number(At(FutCondPos::kCreateDate)); }
int TSFutCondOrderRecord::GetCreateClock() const { return Number(At(FutCondPos::kCreateTime)); }

CString& TSFutMatchRecord::At(int position) {
  if (position <= 4) return BaseText(*this, position);
  return InRange(Texts, 5, position);
}

int TSFutMatchRecord::GetCreateDate() const { return Number(At(FutMatchPos::kTDate)); }
int TSFutMatchRecord::GetCreateClock() const { return Number(At(FutMatchPos::kMatchTime)); }

BOOL TSFutMatchRecord::GetKeys(CStringArray* keys) const {
  if (!keys) return FALSE;
  keys->RemoveAll();
  using namespace FutMatchPos;
  if (At(kOrderNo).IsEmpty() || At(kOMID).IsEmpty()) return FALSE;
  CString key;
  key.Format("%s_%s_%s_%s_%s_%s_%s", static_cast<LPCSTR>(AccountId), static_cast<LPCSTR>(At(kProductType)),
             static_cast<LPCSTR>(At(kCommID)), static_cast<LPCSTR>(At(kCommID2)),
             static_cast<LPCSTR>(At(kOrderNo)), static_cast<LPCSTR>(At(kOMID)), static_cast<LPCSTR>(At(kTDate)));
  keys->Add(key);
  return TRUE;
}

CString& TSFutPositionRecord::At(int position) {
  if (position <= 4) return BaseText(*this, position);
  return InRange(Texts, 5, position);
}

CString& TSFutPositionSumRecord::At(int position) {
  if (position <= 4) return BaseText(*this, position);
  return InRange(Texts, 5, position);
}

static_assert(FutOrderPos::kConfirmTime == 42 && FutOrderPos::kNumber43 == 43 && FutOrderPos::kRejectPrice == 49);
static_assert(FutCondPos::kCodeMsg == 42 && FutCondPos::kNumber43 == 43 && FutCondPos::kState2 == 52);
static_assert(FutMatchPos::kSession == 31 && FutPositionPos::kQtyMatch == 42 && FutDetailPos::kCond == 34);
