// The trade alert rows of the time-and-sales pane's deal list: every deal of a symbol of the
// pane's list becomes one row of ready-made texts. Deals come in through a bounded inbox (filled
// under the owner's lock, possibly on the quote library's thread) and are moved on the UI thread
// into a ring of a fixed capacity that the grids read through an order array of ring slots.
// The containers have no lock of their own.
#pragma once
#include <vector>

#include "platform/mfc/CString.h"

constexpr int kTradeAlertNone = static_cast<int>(0x80000000u);

// A deal as the quote library reports it; prices are integers scaled by the symbol's decimals,
// the time in seconds of the day.
struct TradeAlertRecord {
  int reference = kTradeAlertNone, price = kTradeAlertNone, price2 = kTradeAlertNone, price3 = kTradeAlertNone;
  int volume = kTradeAlertNone, volume2 = kTradeAlertNone, refVolume = kTradeAlertNone;
  char direction = 0;
  int bandA = kTradeAlertNone, bandB = kTradeAlertNone;
  int time = 0;
  int volumeRest = 0, volume2Rest = 0;
};

// What the pane's symbol table knows of a symbol.
struct TradeAlertSymbol {
  CString symbol;  // with its market suffix
  CString name, text155, text156, text157, text164;
  int type = 0, option = 0;
  bool hasType = false, hasOption = false;
  int decimals = 0, stepRule = 0;
  int exchange = kTradeAlertNone;
  CString exchangeName;
  int multiplier = 1;  // of futures volumes (type 12)
  int value186 = 0;
};

struct CTradeAlertRow {
  int rowId = 0, type = 0, option = 0;
  CString symbol, name, text164, text155, text156, text157;
  CString priceText;
  int price = 0, refVolume = 0;
  CString volumeText;
  int volume = 0;
  CString volume2Text;
  int volume2 = 0, bandA = 0, bandB = 0, reference = 0;
  CString changeText;
  int change = 0;
  CString ratioText;
  int ratioChange = 0;
  CString timeText;
  int time = 0;
  CString quote1Text;
  int quote1 = 0;
  CString quote2Text;
  int quote2 = 0;
  CString exchangeText;
  int exchange = 0;
  CString triggerText;
  int trigger = 0;
  CString directionText;
  CString text186;
  int value186 = 0;
};

// The row's texts from a deal and its symbol; trigger names the price field that set the alert
// off (1 the price, 49 or 50 a quote).
BOOL FillTradeAlertRow(CTradeAlertRow* row, const TradeAlertRecord* rec, int trigger, const TradeAlertSymbol* sym);
// The change of price against reference in hundredths of a percent (halves away from zero), its
// text by mode (0 signed with "%", 2 signed, 1 unsigned with "%"); kTradeAlertNone and "--" without
// a reference.
int FormatChangeRatio(int type, int option, int price, int reference, CString* text, int mode);
// Whether the login's REALTIMEEXCHAUTH list (exchange numbers, comma separated) names exchange 7.
BOOL HasRealtimeAuth();

class CTradeAlertStore {
 public:
  virtual ~CTradeAlertStore() = default;
};

// Rows in arrival order, at most the maximum plus one: the oldest goes when one more comes.
class CTradeAlertInbox : public CTradeAlertStore {
 public:
  ~CTradeAlertInbox() override { DeleteAll(); }
  void SetMaxCount(int n);
  void AddAlert(int rowId, const TradeAlertRecord& rec, int trigger, const TradeAlertSymbol& sym);
  BOOL GetAt(int i, CTradeAlertRow*& row) const;
  int GetCount() const { return static_cast<int>(m_rows.size()); }
  // Forgets the rows without deleting them: the owner handed them on.
  void RemoveAll() { m_rows.clear(); }
  void DeleteAll();

 private:
  std::vector<CTradeAlertRow*> m_rows;
  int m_max = 400;
};

class CTradeAlertRing : public CTradeAlertStore {
 public:
  ~CTradeAlertRing() override { Clear(); }
  CTradeAlertRing() = default;
  CTradeAlertRing(const CTradeAlertRing&) = delete;
  CTradeAlertRing& operator=(const CTradeAlertRing&) = delete;

  int SetCapacity(int n);
  // Takes the row; the row it replaces is deleted. The slot it went to.
  int Add(CTradeAlertRow* row);
  CTradeAlertRow* GetAt(int slot) const;
  int GetCapacity() const { return static_cast<int>(m_slots.size()); }
  int GetRowId(int slot) const;
  int GetSymbolType(int slot) const;
  int GetStoredCount() const { return m_wrapped ? GetCapacity() : m_write; }
  int GetOldestSlot() const { return m_wrapped ? m_write : (m_write > 0 ? 0 : -1); }
  int NextSlot(int s) const;
  // The slots of the stored rows, oldest first, into order (the newest order.size() when more
  // are stored, rotated by shift); the rest -1.
  int FillOrder(std::vector<int>& order, int shift) const;
  // A new capacity that keeps the newest rows that fit.
  void Resize(int n);
  void Clear();
  // The text of a field of the slot's row and its value (kTradeAlertNone when none); mode 0
  // gives the symbol without its market suffix, mode 1 drops a negative value's "-".
  int GetFieldText(int slot, int field, CString* out, int mode) const;

 private:
  std::vector<CTradeAlertRow*> m_slots;
  int m_write = 0;
  bool m_wrapped = false;
};
