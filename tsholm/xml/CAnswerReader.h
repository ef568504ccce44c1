// Reads the Row elements of an answer through a page's field map into numbered result fields
// (F0, F1, ...) and extra values, calling the page's hooks, and writes the accepted rows as the
// records XML of the result.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/msxml.h"
#include "tsholm/net/CTextBuffer.h"

class CAnswerReader;
class CTradeResultWriter;

// One entry of a field map; a map ends with an entry whose name is empty.
struct TSFieldMapEntry {
  char name[256];
  int optional;    // 1: the attribute may be missing
  int fieldIndex;  // result field that receives the value, -1 for none
  int extraIndex;  // extra value that receives it when fieldIndex is -1, -1 for none
};

// The page handler's answer hooks. A FALSE from a row hook drops the row; from a detail hook,
// the Subrow only.
class IAnswerHooks {
 public:
  virtual BOOL OnRowBegin(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) = 0;
  virtual BOOL OnFieldMissing(const MSXML2::IXMLDOMElement& row, const TSFieldMapEntry& entry, int context,
                              int rowIndex, CAnswerReader* reader) = 0;
  virtual BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) = 0;
  virtual BOOL OnDetailBegin(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                             CAnswerReader* reader) = 0;
  virtual BOOL OnDetailFieldMissing(const MSXML2::IXMLDOMElement& subrow, const TSFieldMapEntry& entry, int context,
                                    int rowIndex, int subIndex, CAnswerReader* reader) = 0;
  virtual BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                           CAnswerReader* reader) = 0;

 protected:
  ~IAnswerHooks() = default;
};

// Orders two Row elements: -1, 0 or 1.
class RowComparator {
 public:
  virtual int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) {
    return 0;
  }

 protected:
  ~RowComparator() = default;
};

class CAnswerReader {
 public:
  enum { kModeNone = 0, kModeRecords = 1, kModeSummary = 2 };

  explicit CAnswerReader(bool writeXml = true);

  // The rows of /Result/Data (any node of the document will do).
  BOOL ReadRows(const MSXML2::IXMLDOMNode& node, const TSFieldMapEntry* map, IAnswerHooks* hooks, int mode,
                const TSFieldMapEntry* detailMap);
  // The Row children of element.
  BOOL ReadRowList(const MSXML2::IXMLDOMNode& element, const TSFieldMapEntry* map, IAnswerHooks* hooks, int context,
                   int mode, const TSFieldMapEntry* detailMap);

  // direction 1 ascending, -1 descending, anything else keeps the server's order. Rows that
  // compare equal keep their order.
  void SetSort(RowComparator* comparator, bool on, int direction);
  void SetResultWriter(CTradeResultWriter* writer) { writer_ = writer; }
  CTradeResultWriter* GetResultWriter() const { return writer_; }
  const char* GetRecordsXml() { return records_.GetText(); }

  // What the hooks use while a row is read.
  void SetField(int index, std::string_view text);
  const std::string& GetField(int index) const;
  const std::string& GetExtra(int index) const;
  void SetDetailField(int index, std::string_view text);
  const std::string& GetDetailField(int index) const;
  const std::string& GetDetailExtra(int index) const;
  void GetExtras(std::vector<std::string>* out) const;
  // The row's kept fields 0, 1, 2 ... up to the highest one the map or a hook names ("" for
  // those never set).
  void GetFields(std::vector<std::string>* out) const;
  void Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

 private:
  struct Lists {
    std::vector<std::string> fields, extras;
  };
  // A field map's names, hashed once per list of rows, so that a row's attributes are read in
  // one pass, each looked up here, rather than the row searched once per map entry. Then the
  // values found, by map entry, for the row at hand (the first of a repeated attribute wins).
  class MapIndex {
   public:
    void Build(const TSFieldMapEntry* map);
    void Read(const MSXML2::IXMLDOMElement& element);
    // The attribute's value and TRUE when the element has it. The value is a view into the
    // document, good while the row is read (nothing changes a row's attributes meanwhile).
    bool Found(size_t entry) const { return found_[entry] != 0; }
    std::string_view Value(size_t entry) const { return values_[entry]; }

    // The hashed names of one map. A thread keeps the tables of the maps it read last (most
    // maps are a page's static), each checked against the map's names before it is used again.
    struct Table {
      std::vector<std::string> names;  // the map's names as hashed
      std::vector<int> slots;  // entry + 1 of a name's first entry, 0 for none; a power of two long
      std::vector<int> next;   // the next entry of the same name, -1 for none
    };

   private:
    static std::shared_ptr<const Table> TableFor(const TSFieldMapEntry* map);
    std::shared_ptr<const Table> table_;
    std::vector<char> found_;
    std::vector<std::string_view> values_;
    std::vector<MSXML2::IXMLDOMElement::AttributeView> attributes_;
  };
  static void MapLimits(const TSFieldMapEntry* map, int* maxField, int* maxExtra);
  bool ReadOne(const MSXML2::IXMLDOMElement& row, const TSFieldMapEntry* map, IAnswerHooks* hooks, int context,
               int rowIndex, const TSFieldMapEntry* detailMap);
  bool ReadDetails(const MSXML2::IXMLDOMElement& row, IAnswerHooks* hooks, int context, int rowIndex,
                   const TSFieldMapEntry* detailMap);
  static void Store(Lists& lists, CTextBuffer* xml, bool writeXml, const TSFieldMapEntry& entry,
                    std::string_view value);
  static void PutField(Lists& lists, CTextBuffer& xml, bool writeXml, int index, std::string_view text);

  bool writeXml_;
  Lists row_, detail_;
  MapIndex rowIndex_, detailIndex_;
  const TSFieldMapEntry* detailIndexFor_ = nullptr;
  CTextBuffer records_, rowXml_, detailXml_;
  CTradeResultWriter* writer_ = nullptr;
  bool rowClosesEmpty_ = true;
  bool sortOn_ = false;
  int direction_ = -1;
  RowComparator* comparator_ = nullptr;
};
