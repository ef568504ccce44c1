// The order queue at one side's best price as the quote library's tick series 30 (bids) and 31
// (asks) give it, and the cells the order-queue window shows of it: one per order in queue order,
// marked by what the latest update did to it (joined, reduced, left at the head, withdrawn from
// inside) until the marks age.
#pragma once
#include <vector>

#include "platform/mfc/CString.h"

class CStockKey;

class COrderQueueSnapshot {
 public:
  struct Command {
    int type = 0;
    std::vector<CString> data;
  };
  // Empties the snapshot and reads the series (brought up to date first): the price text, the
  // count of volumes and the volumes, then up to five update commands. FALSE without a key or
  // without volumes (the snapshot keeps what was read).
  BOOL Load(CStockKey* key, int tickKind);
  void CopyFrom(const COrderQueueSnapshot* other) { *this = *other; }
  // FALSE only when price text, volumes and every command are the same.
  BOOL IsDifferent(const COrderQueueSnapshot* other) const;
  const CString& GetPriceText() const { return m_price; }
  int GetVolumeCount() const { return static_cast<int>(m_volumes.size()); }
  int GetVolume(int i) const;
  int GetCommandCount() const { return static_cast<int>(m_commands.size()); }
  int GetCommandType(int i) const;
  int GetCommandDataCount(int i) const;
  CString GetCommandData(int i, int j) const;
  // The debug text of the snapshot (the program's log gets it for updates that reduce several
  // orders).
  CString Dump() const;

  // Tests build snapshots by hand.
  void SetForTest(const CString& price, std::vector<int> volumes, std::vector<Command> commands) {
    m_price = price;
    m_volumes = std::move(volumes);
    m_commands = std::move(commands);
  }

 private:
  CString m_price;
  std::vector<int> m_volumes;
  std::vector<Command> m_commands;
};

enum : int {
  kQueueCellPlain = 0,
  kQueueCellAdded = 1,
  kQueueCellReduced = 2,
  kQueueCellLeftHead = 3,
  kQueueCellLeftInside = 4,
};
struct OrderQueueCell {
  int volume = 0;
  int state = kQueueCellPlain;
  int reduction = 0;
  bool operator==(const OrderQueueCell& o) const {
    return volume == o.volume && state == o.state && reduction == o.reduction;
  }
};

// The cells of a snapshot: its volumes, then its commands applied in order; *total is the order
// count at the price of the last total command (0 without one).
void BuildOrderQueueCells(const COrderQueueSnapshot& s, std::vector<OrderQueueCell>* cells, int* total);
// The marks aged: orders that left go, the others show plainly.
void AgeOrderQueueCells(std::vector<OrderQueueCell>* cells);
// A volume as a cell shows it: "%ld", a negative one a decimal fraction (-5 is 0.5, -125 0.125).
CString FormatQueueVolume(int v);
// The cells shown of a side (at most 50) and whether a "..." place follows them.
int ShownQueueCells(int count);
bool QueueHasMore(int count, int total);
// The rows a side scrolls over: the cells' rows (the "..." place counted from 50 orders on) and,
// with the depth table, its nine rows; 0 rows when not one cell fits a row.
int QueueRowCount(int count, int width, int cellWidth, bool depth);
// The rows a side's height shows below its title and information rows.
int QueueVisibleRows(int height, int titleH, int infoH, int cellH);
