// The signal items of one alert id (or of every id, "ALL") as the signal pane keeps them: in time
// order, oldest first, each item once (by its sequence number within its record class), at most
// 10000 of them unless the list is told to keep all. The data manager's worker fills the lists;
// the pane's thread reads them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "miratholm/quote/CSignalCallBackDataAdapter.h"
#include "platform/mfc/CString.h"

class CSignalUIList {
 public:
  // The size a list is cut back to, and the size above which it is cut: a busy list is trimmed
  // once per hundred items rather than on every batch.
  static constexpr size_t kCap = 10000;
  static constexpr size_t kTrimAbove = 10100;
  // A batch that starts no more than this many seconds before the newest held item is appended
  // as it comes; one reaching further back makes the list sort again.
  static constexpr int kSortSlack = 10;

  explicit CSignalUIList(const CString& name) : m_name(name) {}
  CSignalUIList(const CSignalUIList&) = delete;
  CSignalUIList& operator=(const CSignalUIList&) = delete;

  const CString& GetName() const { return m_name; }
  bool IsAll() const { return m_name == "ALL"; }
  // A new, empty item vector; before it every add fails.
  void Init();
  // Items loaded at once (what the adapter held): the new ones go before the held ones and the
  // whole list sorts by time. FALSE for an empty batch or a list without its vector.
  BOOL AddItems(const CSignalItemList& incoming);
  // A live batch, in order. added receives the items the list took (an id's list only); inOrder
  // turns FALSE when the list had to sort again. A batch of an earlier day than the list's
  // oldest item, or one that a full list would cut away at once, is refused (FALSE); a batch of
  // a later day empties the list first.
  BOOL MergeItems(const CSignalItemList& incoming, CSignalItemList& added, BOOL& inOrder);
  // Appends every held item, oldest first; FALSE without a vector.
  BOOL CopyItems(CSignalItemList& out) const;
  // Row 0 is the newest item; null out of range.
  std::shared_ptr<CSignalItem> GetAt(int row) const;
  int GetCount() const;
  void Clear();
  void SetKeepAll(BOOL keep);
  BOOL GetKeepAll() const;
  // Back to the cap when more is held (after keep-all ends).
  void Trim();

 private:
  // Takes an item when it is new for its record class (an id's list: classes 24 and 25 only).
  bool TakeLocked(const std::shared_ptr<CSignalItem>& item);
  void SortLocked();
  void CutToLocked(size_t count);
  void CapLocked();

  const CString m_name;
  mutable std::mutex m_lock;
  std::shared_ptr<CSignalItemList> m_items;
  std::set<unsigned> m_seen24, m_seen25;
  BOOL m_bKeepAll = FALSE;
};

// The built-in strategy groups, each a big deal (group 0) or a volume surge (group 1) of its
// market, and the lot sizes of the symbols a big deal was judged for. The worker thread only.
class CBuiltInAlertGroups {
 public:
  CBuiltInAlertGroups();
  BOOL Lookup(const CString& id, int& group) const;
  // A volume surge passes with a volume above its further value times the threshold; a big deal
  // with more shares (volume times the lot size) than the threshold, and fails for a symbol
  // whose lot size is unknown. Another group fails.
  BOOL PassCondition(int group, double threshold, const CSignalItem& item);
  // Where lot sizes come from (the symbol table unless a test sets its own); <= 0: unknown.
  void SetLotSizeReader(std::function<int(const CString&)> reader) {
    m_lotSizeReader = std::move(reader);
    m_lotSizes.clear();
  }

 private:
  std::map<CString, int> m_groups;
  std::map<CString, int> m_lotSizes;  // by symbol, for the manager's life
  std::function<int(const CString&)> m_lotSizeReader;
};
