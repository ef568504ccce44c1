#include "miratholm/quote/CStockNews.h"

#include <cstring>
#include <new>
#include <string>

#include "miratholm/quote/CStockMgr.h"
#include "platform/win32/codepage.h"

namespace {

// A field of a record as text: up to its first NUL, never past its end.
std::string Field(const char* p, size_t size) { return std::string(p, strnlen(p, size)); }

bool SameField(const char* a, const char* b, size_t size) {
  std::string x = Field(a, size), y = Field(b, size);
  return _mbscmp(reinterpret_cast<const unsigned char*>(x.c_str()), reinterpret_cast<const unsigned char*>(y.c_str())) == 0;
}

bool SameHeadline(const StockNewsHeadline& a, const StockNewsHeadline& b) {
  return SameField(a.symbol, b.symbol, sizeof a.symbol) && SameField(a.provider, b.provider, sizeof a.provider) &&
         SameField(a.date, b.date, sizeof a.date) && SameField(a.time, b.time, sizeof a.time) && a.serial == b.serial &&
         SameField(a.title, b.title, sizeof a.title);
}

CString EditionTag() {
  CStockMgr* mgr = CStockMgr::Get();
  return mgr ? mgr->GetEditionTag() : CString();
}

}  // namespace

CStockNewsItem::CStockNewsItem() { std::memset(&m_rec, 0, sizeof m_rec); }

CStockNews::~CStockNews() { Close(); }

void CStockNews::DeleteItems() {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) delete static_cast<CStockNewsItem*>(m_items[i]);
  m_items.RemoveAll();
}

void CStockNews::Close() {
  DeleteItems();
  if (m_hNews) HalpReleaseStockNewsSymbol(m_hNews);
  m_hNews = nullptr;
  m_kind = 0;
}

void CStockNews::ClearAndClose() {
  if (m_hNews) HalpClearStockNewsHeadline(m_hNews, 0);
  Close();
}

BOOL CStockNews::Open(const char* symbol, const char* key, int kind) {
  if (!symbol || !*symbol || !key || !*key || kind <= 0) {
    Close();
    return FALSE;
  }
  Close();
  m_symbol = symbol;
  m_key = key;
  m_kind = kind;
  m_hNews = HalpGetStockNewsSymbol(symbol, key, kind);
  if (!m_hNews || !Reload()) {
    Close();
    return FALSE;
  }
  return TRUE;
}

BOOL CStockNews::Reload() {
  DeleteItems();
  if (!m_hNews) return FALSE;
  StockNewsHeadline* recs = nullptr;
  int count = 0;
  CString tag = EditionTag();
  BOOL ok = HalpGetStockNewsHeadline(m_hNews, &recs, &count, tag);
  for (int i = 0; ok && recs && i < count; ++i) {
    CStockNewsItem* item = new (std::nothrow) CStockNewsItem(recs[i]);
    if (!item) {
      ok = FALSE;
      break;
    }
    try {
      m_items.Add(item);
    } catch (...) {
      delete item;
      ok = FALSE;
    }
  }
  delete[] recs;
  if (!ok) DeleteItems();
  return ok;
}

const CStockNewsItem* CStockNews::Item(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return static_cast<const CStockNewsItem*>(m_items[index]);
}

BOOL CStockNews::GetHeadline(int index, void* out) const {
  const CStockNewsItem* item = Item(index);
  if (!out || !item) return FALSE;
  std::memcpy(out, &item->m_rec, sizeof item->m_rec);
  return TRUE;
}

int CStockNews::FindHeadline(const StockNewsHeadline* rec) const {
  if (!rec) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    const CStockNewsItem* item = Item(i);
    if (!item) return -1;
    if (SameHeadline(item->m_rec, *rec)) return i;
  }
  return -1;
}

BOOL CStockNews::Equals(const CStockNews& other) const {
  if (GetCount() != other.GetCount()) return FALSE;
  for (int i = 0; i < GetCount(); ++i) {
    const CStockNewsItem *a = Item(i), *b = other.Item(i);
    if (!a || !b || !SameHeadline(a->m_rec, b->m_rec)) return FALSE;
  }
  return TRUE;
}

BOOL CStockNews::OnNewsNotify(const StockNewsNotify* rec) {
  if (!rec || rec->kind != m_kind) return FALSE;
  if (Field(rec->symbol, sizeof rec->symbol) != static_cast<const char*>(m_symbol) ||
      Field(rec->key, sizeof rec->key) != static_cast<const char*>(m_key))
    return FALSE;
  Reload();
  return TRUE;
}

BOOL CStockNews::MatchesNotify(int index, const StockNewsNotify* rec) const {
  const CStockNewsItem* item = Item(index);
  if (!item || !rec || rec->kind != m_kind) return FALSE;
  return SameField(item->m_rec.symbol, rec->symbol, sizeof rec->symbol) &&
         Field(item->m_rec.date, sizeof item->m_rec.date) == Field(rec->key, sizeof rec->key) &&
         item->m_rec.serial == rec->serial;
}

BOOL CStockNews::RequestDetail(int index, char** content, int* length) {
  const CStockNewsItem* item = Item(index);
  if (!m_hNews || !item) return FALSE;
  std::string provider = Field(item->m_rec.provider, sizeof item->m_rec.provider);
  std::string date = Field(item->m_rec.date, sizeof item->m_rec.date);
  CString tag = EditionTag();
  return HalpGetStockNewsDetail(m_hNews, provider.c_str(), date.c_str(), item->m_rec.serial, content, length, tag);
}
