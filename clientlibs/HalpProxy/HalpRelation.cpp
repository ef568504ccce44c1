/*
 * Answers questions about symbols in the core's table: which others are related to one, what it is
 * compared with, and its extra attributes. Handle-based calls start with HalpGetSymbol, whose
 * handle keeps a symbol pointer until HalpReleaseSymbol; the calls that take text split a
 * comma-separated list instead. Relations are all worked out in Related, and the exported
 * functions differ in how they lay out its result. Results are arrays allocated with new[] and
 * left to the caller, with no pointer kept here.
 */
#include "clientlibs/HalpProxy/HalpRelation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"

namespace {

// What an HHALPSYMBOL points to. The tag is compared before the symbol is used, so a handle
// without it is treated like a null one.
struct SymbolHandle {
  static constexpr uint32_t kMagic = 0x48535942;  // "HSYB"
  uint32_t magic = kMagic;
  HalpSymbolPtr sym;
};

HalpSymbolPtr SymbolOf(HHALPSYMBOL h) {
  const SymbolHandle* p = static_cast<const SymbolHandle*>(h);
  return p && p->magic == SymbolHandle::kMagic ? p->sym : nullptr;
}

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Looks up each id of a comma-separated list. Unknown and empty ids are dropped and repeated ones
// stay, so results can't be matched to the input by position.
std::vector<HalpSymbolPtr> FindAll(LPCSTR csv) {
  std::vector<HalpSymbolPtr> out;
  std::string all = csv ? csv : "";
  size_t start = 0;
  // The last piece has no comma and ends at the text's size, which puts start one past it and ends
  // the loop. For "A,,B" the pieces start at 0, 2 and 3, the middle one is empty, and start ends
  // at 5 against a size of 4.
  while (start <= all.size()) {
    size_t comma = all.find(',', start);
    if (comma == std::string::npos) comma = all.size();
    std::string id = Trimmed(all.substr(start, comma - start).c_str());
    if (!id.empty())
      if (HalpSymbolPtr s = CHalpCore::Get().Find(id)) out.push_back(s);
    start = comma + 1;
  }
  return out;
}

bool SameId(const std::string& a, const std::string& b) {
  // Sizes are compared first because std::equal gets no end for b and would otherwise read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The indices whose member groups hold the symbol, the index of the symbol's own market first.
std::vector<HalpSymbolPtr> IndicesOf(const HalpSymbol& s) {
  std::vector<HalpSymbolPtr> out;
  CHalpCore& core = CHalpCore::Get();
  for (const QuoteGroupInfo& g : core.Groups()) {
    if (g.type != 4 || std::find(g.members.begin(), g.members.end(), s.index) == g.members.end()) continue;
    // The group's id is itself looked up as a symbol, so a group whose id is not in the table
    // yields no index.
    HalpSymbolPtr ix = core.Find(g.id);
    if (!ix || ix->index == s.index) continue;
    if (std::find(out.begin(), out.end(), ix) != out.end()) continue;
    out.push_back(ix);
  }
  // Stable, so the indices keep the group order within each half; HalpGetSymbolBenchmark relies on
  // the first entry.
  std::stable_partition(out.begin(), out.end(), [&](const HalpSymbolPtr& ix) { return ix->exchId == s.exchId; });
  return out;
}

// Relations 1 and 6 return early; the others scan the whole table and give matches in table order,
// without the symbol itself. A relation with no case gives an empty list.
std::vector<HalpSymbolPtr> Related(const HalpSymbol& s, int relation) {
  std::vector<HalpSymbolPtr> out;
  CHalpCore& core = CHalpCore::Get();
  if (relation == 1) {
    if (!s.underlyingId.empty())
      if (HalpSymbolPtr u = core.Find(s.underlyingId)) out.push_back(u);
    return out;
  }
  if (relation == 6) return IndicesOf(s);
  // Relation 7 works in both directions: the symbol named by s goes first, then the scan adds
  // those naming s. When two symbols name each other, the search in case 7 keeps the second from
  // being listed twice.
  if (relation == 7 && !s.relatedId.empty())
    if (HalpSymbolPtr r = core.Find(s.relatedId); r && r->index != s.index) out.push_back(r);
  for (const HalpSymbolPtr& t : core.Table()) {
    if (!t || t->index == s.index) continue;
    bool hit = false;
    switch (relation) {
      case 2:
        hit = t->symbolType == QUOTE_TYPE_STOCK && t->subType == QUOTE_SUB_WARRANT && SameId(t->underlyingId, s.id);
        break;
      case 3:
        hit = t->symbolType == QUOTE_TYPE_FUTURES && SameId(t->underlyingId, s.id);
        break;
      case 4:
        hit = t->symbolType == QUOTE_TYPE_OPTIONS && SameId(t->underlyingId, s.id);
        break;
      case 5:
        // Without the empty check, symbols that have no industry would all count as peers of each
        // other.
        hit = !s.industry.empty() && t->industry == s.industry && t->symbolType == s.symbolType &&
              t->subType == s.subType;
        break;
      case 7:
        hit = SameId(t->relatedId, s.id) && std::find(out.begin(), out.end(), t) == out.end();
        break;
      default:
        break;
    }
    if (hit) out.push_back(t);
  }
  return out;
}

}  // namespace

// Null for an empty or unknown id. Each handle is a separate allocation, so two calls for one
// symbol need two releases.
HHALPSYMBOL HalpGetSymbol(LPCSTR szSymbol) {
  std::string id = Trimmed(szSymbol);
  if (id.empty()) return nullptr;
  HalpSymbolPtr s = CHalpCore::Get().Find(id);
  if (!s) return nullptr;
  SymbolHandle* h = new SymbolHandle;
  h->sym = std::move(s);
  return h;
}

void HalpReleaseSymbol(HHALPSYMBOL hSymbol) {
  SymbolHandle* p = static_cast<SymbolHandle*>(hSymbol);
  if (!p || p->magic != SymbolHandle::kMagic) return;
  p->magic = 0;
  delete p;
}

BOOL HalpGetSymbolBenchmark(HHALPSYMBOL hSymbol, HalpBenchmarkRecord** ppRecords, int* pCount) {
  // Outputs are reset before the arguments are checked, so a failed call leaves null and 0 in
  // whichever were given.
  if (ppRecords) *ppRecords = nullptr;
  if (pCount) *pCount = 0;
  HalpSymbolPtr s = SymbolOf(hSymbol);
  if (!s || !ppRecords || !pCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HalpSymbolPtr> marks;
  // An index gets no benchmark of its own. Other symbols fall back to their underlying only when
  // no index group holds them.
  if (s->symbolType != QUOTE_TYPE_INDEX) {
    marks = Related(*s, 6);
    if (marks.empty()) marks = Related(*s, 1);
  }
  // Having no benchmark is a success with a null array and count 0, so callers must test the count
  // and not just the result.
  if (marks.empty()) return TRUE;
  HalpBenchmarkRecord* recs = new HalpBenchmarkRecord[marks.size()];
  std::memset(static_cast<void*>(recs), 0, sizeof(HalpBenchmarkRecord) * marks.size());
  for (size_t i = 0; i < marks.size(); i++) {
    marks[i]->FillSymbolInfo(recs[i].info);
    // The first benchmark (the index of the symbol's own market, or a derivative's underlying)
    // is the one a chart compares with until the user chooses: tag 1 shows it, 0 leaves the
    // others listed but hidden.
    recs[i].nTag = i == 0 ? 1 : 0;
  }
  *ppRecords = recs;
  *pCount = static_cast<int>(marks.size());
  return TRUE;
}

BOOL HalpGetSymbolRelation(HHALPSYMBOL hSymbol, int nRelation, SymbolInfo** ppRecords, int* pCount) {
  if (ppRecords) *ppRecords = nullptr;
  if (pCount) *pCount = 0;
  HalpSymbolPtr s = SymbolOf(hSymbol);
  if (!s || !ppRecords || !pCount || nRelation < HALP_RELATION_MIN || nRelation > HALP_RELATION_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HalpSymbolPtr> rel = Related(*s, nRelation);
  if (rel.empty()) return TRUE;
  SymbolInfo* recs = new SymbolInfo[rel.size()];
  for (size_t i = 0; i < rel.size(); i++) rel[i]->FillSymbolInfo(recs[i]);
  *ppRecords = recs;
  *pCount = static_cast<int>(rel.size());
  return TRUE;
}

BOOL HalpGetSymbolRelationID(HHALPSYMBOL hSymbol, int nRelation, char** ppIDs, int* pCount) {
  if (ppIDs) *ppIDs = nullptr;
  if (pCount) *pCount = 0;
  HalpSymbolPtr s = SymbolOf(hSymbol);
  if (!s || !ppIDs || !pCount || nRelation < HALP_RELATION_MIN || nRelation > HALP_RELATION_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HalpSymbolPtr> rel = Related(*s, nRelation);
  if (rel.empty()) return TRUE;
  // Ids are packed in fixed-width, blank-padded fields without terminators: id i starts at i *
  // HALP_RELATION_ID_SIZE, and a longer one is cut to the field.
  char* ids = new char[rel.size() * HALP_RELATION_ID_SIZE];
  std::memset(ids, ' ', rel.size() * HALP_RELATION_ID_SIZE);
  for (size_t i = 0; i < rel.size(); i++)
    std::memcpy(ids + i * HALP_RELATION_ID_SIZE, rel[i]->id.data(), std::min<size_t>(rel[i]->id.size(), HALP_RELATION_ID_SIZE));
  *ppIDs = ids;
  *pCount = static_cast<int>(rel.size());
  return TRUE;
}

BOOL HalpGetExtendAttr(LPCSTR szSymbols, int nField, HalpExtendAttr** ppRecords, int* pCount) {
  if (ppRecords) *ppRecords = nullptr;
  if (pCount) *pCount = 0;
  if (!ppRecords || !pCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Fails only when none of the ids is known; otherwise the count covers just the symbols found
  // and may be lower than the number asked for.
  std::vector<HalpSymbolPtr> found = FindAll(szSymbols);
  if (found.empty()) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  // A symbol the market gives no such attribute answers an empty text; a longer text than the
  // record holds is cut (the record keeps its terminating zero).
  HalpExtendAttr* recs = new HalpExtendAttr[found.size()];
  // The zero fill supplies the terminator, as at most size - 1 bytes of text are copied over it.
  std::memset(static_cast<void*>(recs), 0, sizeof(HalpExtendAttr) * found.size());
  for (size_t i = 0; i < found.size(); i++) {
    recs[i].nField = static_cast<int16_t>(nField);
    auto attr = found[i]->extAttrs.find(nField);
    if (attr != found[i]->extAttrs.end())
      std::memcpy(recs[i].szText, attr->second.data(), std::min(attr->second.size(), sizeof(recs[i].szText) - 1));
  }
  *ppRecords = recs;
  *pCount = static_cast<int>(found.size());
  return TRUE;
}

namespace {

// Shared by the two calls below, which differ only in clearSeries. One known id is enough for
// TRUE; unknown ones beside it are passed over without an error.
BOOL Reload(LPCSTR szSymbols, bool clearSeries) {
  std::vector<HalpSymbolPtr> found = FindAll(szSymbols);
  if (found.empty()) {
    SetLastError(ERROR_NOT_FOUND);
    return FALSE;
  }
  CHalpCore::Get().ReloadEntries(found, clearSeries);
  return TRUE;
}

}  // namespace

// Reloads the entries with clearSeries off; the second and third arguments are ignored, here and
// in HalpClearBuffer.
BOOL HalpUpdateData(LPCSTR szSymbols, int, LPCSTR) { return Reload(szSymbols, false); }

BOOL HalpClearBuffer(LPCSTR szSymbols, int, LPCSTR) { return Reload(szSymbols, true); }
