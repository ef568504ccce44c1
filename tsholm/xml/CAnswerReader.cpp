/*
 * Reads an answer's rows into numbered field and extra lists by way of a name map, and can write
 * the fields as records XML. ReadRows finds the Data element, ReadRowList sorts its rows if asked
 * and passes them to ReadOne, which hands a row's subrows to ReadDetails. Hooks called around
 * these steps may refuse a row or subrow. One set of lists serves the current row and one the
 * current subrow, so values must be taken before the next is read. A row's XML is gathered in
 * rowXml_ and joins records_ only once the row is accepted.
 */
#include "tsholm/xml/CAnswerReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tsholm/net/TSLog.h"
#include "tsholm/xml/AnswerXml.h"

namespace {

// One lasting empty string, so that the getters can return a reference even for an index out of
// range.
const std::string kEmpty;

const std::string& At(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return kEmpty;
  return list[static_cast<size_t>(index)];
}

uint32_t HashName(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// The records XML's "F<i>='' " of the first fields, made once: head is the length of "F<i>='",
// and the empty piece is head + 2 long.
struct FieldPieces {
  static constexpr int kCount = 128;
  struct Piece {
    char text[12] = {};
    unsigned char head = 0;
  };
  Piece pieces[kCount];
  constexpr FieldPieces() {
    for (int i = 0; i < kCount; ++i) {
      Piece& p = pieces[i];
      int n = 0;
      p.text[n++] = 'F';
      // For 105 the digits are 1, 105 / 10 % 10 = 0 and 5, which gives a head of 6 and 8
      // characters in all, within the 12 of text.
      if (i >= 100) p.text[n++] = static_cast<char>('0' + i / 100);
      if (i >= 10) p.text[n++] = static_cast<char>('0' + i / 10 % 10);
      p.text[n++] = static_cast<char>('0' + i % 10);
      p.text[n++] = '=';
      p.text[n++] = '\'';
      p.head = static_cast<unsigned char>(n);
      p.text[n++] = '\'';
      p.text[n++] = ' ';
    }
  }
};
constexpr FieldPieces kFieldPieces;

void ResetList(std::vector<std::string>& list, int maxIndex) {
  // A maxIndex of -1, which MapLimits gives when no entry uses the list, leaves it empty.
  list.assign(static_cast<size_t>(maxIndex + 1), std::string());
}

}  // namespace

CAnswerReader::CAnswerReader(bool writeXml)
    : writeXml_(writeXml), records_(1024, 1024), rowXml_(1024, 1024), detailXml_(1024, 1024) {}

// Only the pointer is kept, so the comparator must live until the last read that sorts with it. A
// direction other than 1 or -1 leaves the server's order.
void CAnswerReader::SetSort(RowComparator* comparator, bool on, int direction) {
  comparator_ = comparator;
  sortOn_ = on;
  direction_ = direction;
}

void CAnswerReader::MapLimits(const TSFieldMapEntry* map, int* maxField, int* maxExtra) {
  *maxField = -1;
  *maxExtra = -1;
  for (const TSFieldMapEntry* e = map; e && e->name[0]; ++e) {
    *maxField = std::max(*maxField, e->fieldIndex);
    *maxExtra = std::max(*maxExtra, e->extraIndex);
  }
}

// Finds or builds the name table of a map. The table holds names only, and ReadOne takes the
// indexes and the optional flag from the map itself, so equal names are enough for reuse. The
// shared pointer keeps a table alive for its reader after it leaves the cache.
std::shared_ptr<const CAnswerReader::MapIndex::Table> CAnswerReader::MapIndex::TableFor(const TSFieldMapEntry* map) {
  struct Kept {
    const TSFieldMapEntry* map;
    std::shared_ptr<const Table> table;
  };
  // Kept per thread, so no lock is needed; at most 16 maps stay, and the one added first is
  // dropped first.
  thread_local std::vector<Kept> kept;
  for (const Kept& k : kept) {
    if (k.map != map) continue;
    // The same address may hold another map by now (a map built for one call): the names decide.
    const std::vector<std::string>& names = k.table->names;
    size_t i = 0;
    // Each name with its ending zero in one comparison (the entry's array is longer than any name).
    while (i < names.size() && std::memcmp(map[i].name, names[i].c_str(), names[i].size() + 1) == 0) ++i;
    // Both must end together: a map that goes on past the kept names fails here and gets a new
    // table.
    if (i == names.size() && !map[i].name[0]) return k.table;
    break;
  }
  auto table = std::make_shared<Table>();
  size_t count = 0;
  while (map[count].name[0]) ++count;
  // A power of two lets a mask replace the modulo, and twice the entries or more leaves at least
  // half the slots free, so a probe always meets a 0 and ends. Nine names give 32 slots.
  size_t size = 16;
  while (size < count * 2) size *= 2;
  table->names.reserve(count);
  for (size_t i = 0; i < count; ++i) table->names.emplace_back(map[i].name);
  table->slots.assign(size, 0);
  table->next.assign(count, -1);
  for (size_t i = count; i-- > 0;) {  // backwards, so that each chain runs in map order
    std::string_view name = table->names[i];
    for (size_t s = HashName(name) & (size - 1);; s = (s + 1) & (size - 1)) {
      int& slot = table->slots[s];
      if (slot == 0) {
        slot = static_cast<int>(i) + 1;
        break;
      }
      if (name == table->names[static_cast<size_t>(slot - 1)]) {
        // If entries 2 and 5 share a name, 5 takes the slot first, then 2 takes it over and points
        // to 5. Slots hold the entry number plus 1, since 0 marks a free one.
        table->next[i] = slot - 1;
        slot = static_cast<int>(i) + 1;
        break;
      }
    }
  }
  for (Kept& k : kept)
    if (k.map == map) {
      k.table = table;
      return table;
    }
  if (kept.size() >= 16) kept.erase(kept.begin());
  kept.push_back(Kept{map, table});
  return table;
}

void CAnswerReader::MapIndex::Build(const TSFieldMapEntry* map) {
  table_ = TableFor(map);
  const size_t count = table_->names.size();
  found_.assign(count, 0);
  values_.resize(count);
}

void CAnswerReader::MapIndex::Read(const MSXML2::IXMLDOMElement& element) {
  // Only the flags are cleared; values_ keeps what an earlier element left, so Value(i) counts
  // only where Found(i) is true.
  std::fill(found_.begin(), found_.end(), 0);
  element.GetAttributeViews(&attributes_);
  const std::vector<int>& slots = table_->slots;
  const std::vector<int>& next = table_->next;
  const std::vector<std::string>& names = table_->names;
  const size_t mask = slots.size() - 1;
  for (const auto& a : attributes_) {
    int first = -1;
    for (size_t s = HashName(a.name) & mask; slots[s] != 0; s = (s + 1) & mask)
      if (a.name == names[static_cast<size_t>(slots[s] - 1)]) {
        first = slots[s] - 1;
        break;
      }
    // One attribute serves every map entry of its name, so the same value can fill both a field
    // and an extra.
    for (int e = first; e >= 0; e = next[static_cast<size_t>(e)]) {
      size_t entry = static_cast<size_t>(e);
      if (found_[entry]) break;  // a repeated attribute: the first one stands
      found_[entry] = 1;
      values_[entry] = a.value;
    }
  }
}

void CAnswerReader::PutField(Lists& lists, CTextBuffer& xml, bool writeXml, int index, std::string_view text) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= lists.fields.size()) lists.fields.resize(static_cast<size_t>(index) + 1);
  std::string& field = lists.fields[static_cast<size_t>(index)];
  if (text.empty()) {
    field.clear();  // most of a wide map's fields are missing from any one row
  } else {
    field.assign(text.data(), text.size());
  }
  if (!writeXml) return;
  // Each piece whole, however long: a long value is data the caller needs, not noise to drop.
  // An empty value's piece is written in one go: "F<i>='' ".
  if (index < FieldPieces::kCount) {
    const FieldPieces::Piece& piece = kFieldPieces.pieces[index];
    if (text.empty()) {
      xml.Append(std::string_view(piece.text, piece.head + 2u));
      return;
    }
    xml.AppendXmlPiece(std::string_view(piece.text, piece.head), text, std::string_view("' ", 2));
    return;
  }
  // Filled from the end, as the digits come out last first. The longest text, for an empty value,
  // takes 15 of the 24 characters: F, ten digits, the equals sign, two quotes and a blank.
  char head[24];
  char* end = head + sizeof head;
  char* p = end;
  if (text.empty()) {
    *--p = ' ';
    *--p = '\'';
  }
  *--p = '\'';
  *--p = '=';
  unsigned value = static_cast<unsigned>(index);
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  *--p = 'F';
  const std::string_view name(p, static_cast<size_t>(end - p));
  if (text.empty()) {
    xml.Append(name);
    return;
  }
  xml.AppendXmlPiece(name, text, std::string_view("' ", 2));
}

void CAnswerReader::SetField(int index, std::string_view text) { PutField(row_, rowXml_, writeXml_, index, text); }
const std::string& CAnswerReader::GetField(int index) const { return At(row_.fields, index); }
const std::string& CAnswerReader::GetExtra(int index) const { return At(row_.extras, index); }
void CAnswerReader::SetDetailField(int index, std::string_view text) {
  PutField(detail_, detailXml_, writeXml_, index, text);
}
const std::string& CAnswerReader::GetDetailField(int index) const { return At(detail_.fields, index); }
const std::string& CAnswerReader::GetDetailExtra(int index) const { return At(detail_.extras, index); }

void CAnswerReader::GetExtras(std::vector<std::string>* out) const {
  out->insert(out->end(), row_.extras.begin(), row_.extras.end());
}

void CAnswerReader::GetFields(std::vector<std::string>* out) const {
  *out = row_.fields;
}

void CAnswerReader::Log(int level, const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // The text goes through %s so that a percent sign in it is not read as a format again; a line
  // over 2047 characters is cut.
  TSLogWrite(TSLOG_GOX, level, "%s", line);
}

void CAnswerReader::Store(Lists& lists, CTextBuffer* xml, bool writeXml, const TSFieldMapEntry& entry,
                          std::string_view value) {
  // A field index wins over an extra index, and an entry with neither is dropped. Extras are not
  // written to the XML.
  if (entry.fieldIndex >= 0) {
    PutField(lists, *xml, writeXml, entry.fieldIndex, value);
  } else if (entry.extraIndex >= 0) {
    if (static_cast<size_t>(entry.extraIndex) >= lists.extras.size())
      lists.extras.resize(static_cast<size_t>(entry.extraIndex) + 1);
    lists.extras[static_cast<size_t>(entry.extraIndex)] = value;
  }
}

BOOL CAnswerReader::ReadRows(const MSXML2::IXMLDOMNode& node, const TSFieldMapEntry* map, IAnswerHooks* hooks,
                             int mode, const TSFieldMapEntry* detailMap) {
  if (!node || !map) return FALSE;
  MSXML2::IXMLDOMNode data = SelectResult(node, "Data");
  if (!data) return TRUE;
  return ReadRowList(data, map, hooks, 0, mode, detailMap);
}

BOOL CAnswerReader::ReadRowList(const MSXML2::IXMLDOMNode& element, const TSFieldMapEntry* map, IAnswerHooks* hooks,
                                int context, int mode, const TSFieldMapEntry* detailMap) {
  if (!element || !map) return FALSE;
  try {
    int maxField, maxExtra;
    MapLimits(map, &maxField, &maxExtra);
    // The "Row" element children in document order (the XPath step "Row").
    std::vector<MSXML2::IXMLDOMElement> elements;
    for (MSXML2::IXMLDOMNode row = element.FirstChildElement("Row"); row; row = row.NextSiblingElement("Row"))
      elements.emplace_back(row);
    // Returns before the resets below, so the lists and the records XML of an earlier read stay as
    // they are.
    if (elements.empty()) return TRUE;
    std::vector<const MSXML2::IXMLDOMElement*> rows(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) rows[i] = &elements[i];
    if (sortOn_ && comparator_ && (direction_ == 1 || direction_ == -1)) {
      // A stable merge sort: n log n whatever the server's order (a sorted answer is the
      // common case), and rows that compare equal keep the order the server gave them. It
      // moves pointers; the comparator is handed the rows themselves.
      int direction = direction_;
      RowComparator* comparator = comparator_;
      auto before = [&](const MSXML2::IXMLDOMElement* a, const MSXML2::IXMLDOMElement* b) {
        int c = comparator->CompareRows(&context, *a, *b);
        return direction == 1 ? c < 0 : c > 0;
      };
      // The server's order is mostly the one asked for already, or its exact reverse (each row
      // strictly before the one above it, so no ties to keep in order): one pass tells, and
      // the sort, whose result would be the same, is left out.
      bool inOrder = true, reversed = true;
      // Ascending with 3, 2, 1, each row comes before the one above it, so reversing is enough.
      // With 3, 2, 2 the tie clears reversed and the stable sort runs, since reversing would swap
      // the equal rows.
      for (size_t i = 1; i < rows.size() && (inOrder || reversed); ++i) {
        if (before(rows[i], rows[i - 1])) inOrder = false;
        else reversed = false;
      }
      if (!inOrder && reversed) std::reverse(rows.begin(), rows.end());
      else if (!inOrder) std::stable_sort(rows.begin(), rows.end(), before);
    }

    // Done once per list, not per row: ReadOne stores the mapped entries anew for each row it
    // accepts, blank where missing.
    ResetList(row_.fields, maxField);
    ResetList(row_.extras, maxExtra);
    if (writeXml_) records_.Clear();
    rowIndex_.Build(map);
    // A detail map at the same address may hold other entries than in the last call, so the first
    // row with details builds the index anew.
    detailIndexFor_ = nullptr;

    if (mode == kModeNone) return TRUE;
    if (mode == kModeRecords) {
      if (writeXml_) records_.Append("<Records>");
      for (size_t i = 0; i < rows.size(); ++i) {
        if (writeXml_) rowXml_.Clear();
        const MSXML2::IXMLDOMElement& row = *rows[i];
        // ReadDetails sets this to false when it writes a Detail, which decides below how the
        // Record is closed.
        rowClosesEmpty_ = true;
        if (writeXml_) rowXml_.Append("<Record ");
        // ReadOne stands first in the condition so that rows are read and hooks called even when
        // no XML is wanted. A refused row loses its XML and the loop goes on with the next.
        if (ReadOne(row, map, hooks, context, static_cast<int>(i), detailMap) && writeXml_) {
          rowXml_.Append(rowClosesEmpty_ ? " />" : "</Record>");
          records_.Append(rowXml_.View());
        }
      }
      if (writeXml_) records_.Append("</Records>");
      return TRUE;
    }
    if (mode == kModeSummary) {
      // A summary is read from exactly one row; with two rows the call gives TRUE and reads
      // neither.
      if (rows.size() != 1) return TRUE;
      const MSXML2::IXMLDOMElement& row = *rows[0];
      rowXml_.Clear();
      rowXml_.Append("<Summary ");
      // Here a refusal fails the whole call, unlike in records mode. Details are not read.
      if (!ReadOne(row, map, hooks, context, 0, nullptr)) return FALSE;
      if (writeXml_) {
        rowXml_.Append(" />");
        records_.Append(rowXml_.View());
      }
      return TRUE;
    }
    return FALSE;
  } catch (...) {
    return FALSE;
  }
}

bool CAnswerReader::ReadOne(const MSXML2::IXMLDOMElement& row, const TSFieldMapEntry* map, IAnswerHooks* hooks,
                            int context, int rowIndex, const TSFieldMapEntry* detailMap) {
  if (hooks && !hooks->OnRowBegin(row, context, rowIndex, this)) return false;
  rowIndex_.Read(row);
  for (size_t i = 0; map[i].name[0]; ++i) {
    const TSFieldMapEntry& e = map[i];
    if (rowIndex_.Found(i)) {
      Store(row_, &rowXml_, writeXml_, e, rowIndex_.Value(i));
      continue;
    }
    if (!e.optional && hooks && !hooks->OnFieldMissing(row, e, context, rowIndex, this)) return false;
    // Storing the empty text keeps the previous row's value from showing through.
    Store(row_, &rowXml_, writeXml_, e, std::string_view());
  }
  if (hooks && !hooks->OnRowEnd(row, context, rowIndex, this)) return false;
  // Details come after OnRowEnd, since a SetField from that hook still adds to the Record's
  // opening tag, which the first Detail ends.
  if (detailMap && !ReadDetails(row, hooks, context, rowIndex, detailMap)) return false;
  return true;
}

// Refused subrows are left out one by one while the row itself stays accepted, so the result is
// true either way.
bool CAnswerReader::ReadDetails(const MSXML2::IXMLDOMElement& row, IAnswerHooks* hooks, int context, int rowIndex,
                                const TSFieldMapEntry* detailMap) {
  if (!row.hasChildNodes()) return true;  // most rows: no Detail to look for
  int maxField, maxExtra;
  MapLimits(detailMap, &maxField, &maxExtra);
  MSXML2::IXMLDOMNodeList list = row.selectNodes("Detail/Subrow");
  long count = list ? list.Getlength() : 0;
  if (count == 0) return true;
  if (detailIndexFor_ != detailMap) {  // once per list of rows, and only when one has details
    detailIndex_.Build(detailMap);
    detailIndexFor_ = detailMap;
  }
  ResetList(detail_.fields, maxField);
  ResetList(detail_.extras, maxExtra);
  for (long j = 0; j < count; ++j) {
    MSXML2::IXMLDOMElement sub(list.Getitem(j));
    if (!sub) continue;
    if (writeXml_) {
      detailXml_.Clear();
      detailXml_.Append("<Detail ");
    }
    int subIndex = static_cast<int>(j);
    bool accepted = !hooks || hooks->OnDetailBegin(sub, context, rowIndex, subIndex, this);
    if (accepted) detailIndex_.Read(sub);
    for (size_t i = 0; accepted && detailMap[i].name[0]; ++i) {
      const TSFieldMapEntry& e = detailMap[i];
      if (detailIndex_.Found(i)) {
        Store(detail_, &detailXml_, writeXml_, e, detailIndex_.Value(i));
        continue;
      }
      if (!e.optional && hooks && !hooks->OnDetailFieldMissing(sub, e, context, rowIndex, subIndex, this)) {
        accepted = false;
        break;
      }
      Store(detail_, &detailXml_, writeXml_, e, std::string_view());
    }
    if (accepted && hooks && !hooks->OnDetailEnd(sub, context, rowIndex, subIndex, this)) accepted = false;
    if (accepted && writeXml_) {
      // The first accepted subrow ends the Record's opening tag; later ones follow inside the same
      // Record.
      if (rowClosesEmpty_) rowXml_.Append(" >");
      detailXml_.Append(" />");
      rowClosesEmpty_ = false;
      rowXml_.Append(detailXml_.View());
    }
  }
  return true;
}
