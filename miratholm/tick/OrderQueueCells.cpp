/*
 * Reads an order queue from a flat tick series into a snapshot, and turns the snapshot into cells
 * marked by what its commands did. Load splits the series into price, volumes and commands;
 * BuildOrderQueueCells replays the commands over the volumes; AgeOrderQueueCells later removes the
 * cells marked as left and clears the other marks. The functions at the end work out volume text
 * and row counts from plain numbers and share no state.
 */
#include "miratholm/tick/OrderQueueCells.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"

// The series is laid out by position: tick 0 the price, tick 1 the count, then the volumes, then
// the commands. With a count of 3 the volumes are ticks 2 to 4 and the first command starts at
// tick 5.
BOOL COrderQueueSnapshot::Load(CStockKey* key, int kind) {
  m_price.Empty();
  m_volumes.clear();
  m_commands.clear();
  if (!key) return FALSE;
  key->UpdateNotsequenceTick(kind);
  const int n = key->GetTickCurrentIndex(kind);
  // A value beyond the series reads as -1.
  auto at = [&](int i) -> long { return i < n ? key->GetTickField(kind, i, SF_PRICE) : -1; };
  if (n < 3) return FALSE;
  key->GetTickFieldString(kind, 0, SF_PRICE, m_price, 0);
  const long count = at(1);
  // The count must fit in the ticks after the first two, so no volume is ever read from beyond the
  // series.
  if (count <= 0 || count > n - 2) return FALSE;
  for (int i = 0; i < count; ++i) m_volumes.push_back(static_cast<int>(at(2 + i)));
  int pos = 2 + static_cast<int>(count);
  while (m_commands.size() < 5 && pos < n) {
    Command c;
    c.type = static_cast<int>(at(pos++));
    // A type of 0 or less ends the commands; the commands read before it are kept.
    if (c.type <= 0) break;
    if (c.type == 5) {
      c.data.push_back(CString(std::to_string(at(pos++)).c_str()));
    } else if (c.type == 1 || c.type == 3 || c.type == 4) {
      const long items = at(pos++);
      // A negative item count, which is also what a series ending here gives, drops this command
      // and ends the reading.
      if (items < 0) break;
      for (long k = 0; k < items; ++k) {
        char buf[32];
        // A type 3 item takes two ticks, a cell index and the new volume, kept as one text such as
        // "2,300"; BuildOrderQueueCells splits it at the comma.
        if (c.type == 3) {
          std::snprintf(buf, sizeof buf, "%ld,%ld", at(pos), at(pos + 1));
          pos += 2;
        } else {
          std::snprintf(buf, sizeof buf, "%ld", at(pos++));
        }
        c.data.push_back(buf);
      }
    }
    m_commands.push_back(std::move(c));
  }
  return TRUE;
}

BOOL COrderQueueSnapshot::IsDifferent(const COrderQueueSnapshot* o) const {
  // The command counts are compared here, so the loop below can index both lists alike.
  if (!o || m_price != o->m_price || m_volumes != o->m_volumes || m_commands.size() != o->m_commands.size()) return TRUE;
  for (size_t i = 0; i < m_commands.size(); ++i) {
    const Command &a = m_commands[i], &b = o->m_commands[i];
    if (a.type != b.type || a.data.size() != b.data.size()) return TRUE;
    for (size_t j = 0; j < a.data.size(); ++j)
      if (a.data[j] != b.data[j]) return TRUE;
  }
  return FALSE;
}

int COrderQueueSnapshot::GetVolume(int i) const {
  return i >= 0 && i < GetVolumeCount() ? m_volumes[static_cast<size_t>(i)] : 0;
}
int COrderQueueSnapshot::GetCommandType(int i) const {
  return i >= 0 && i < GetCommandCount() ? m_commands[static_cast<size_t>(i)].type : 0;
}
int COrderQueueSnapshot::GetCommandDataCount(int i) const {
  return i >= 0 && i < GetCommandCount() ? static_cast<int>(m_commands[static_cast<size_t>(i)].data.size()) : 0;
}
CString COrderQueueSnapshot::GetCommandData(int i, int j) const {
  // An i out of range gives a data count of 0, so this one test covers both indexes.
  if (j < 0 || j >= GetCommandDataCount(i)) return CString();
  return m_commands[static_cast<size_t>(i)].data[static_cast<size_t>(j)];
}

CString COrderQueueSnapshot::Dump() const {
  CString vols, out;
  for (int v : m_volumes) {
    CString one;
    one.Format("%d,", v);
    vols += one;
  }
  out.Format("Orderqueue Price = %s, TotalVolCnt = %d, Vols = %s,  TotalUpdateCnt = %d\n  ", m_price.GetString(),
             GetVolumeCount(), vols.GetString(), GetCommandCount());
  for (int i = 0; i < GetCommandCount(); ++i) {
    CString line;
    line.Format("UpdateCmd : Idx = %d Type = %d Cnt = %d\n    ", i, GetCommandType(i), GetCommandDataCount(i));
    out += line;
    for (int j = 0; j < GetCommandDataCount(i); ++j) {
      line.Format("-- Data = %s\n   ", GetCommandData(i, j).GetString());
      out += line;
    }
  }
  return out;
}

// A command's indexes refer to the cells as the commands before it left them: type 1 appends, so a
// later command can reach the new cells, and type 4 only marks, so no index shifts during the
// replay.
void BuildOrderQueueCells(const COrderQueueSnapshot& s, std::vector<OrderQueueCell>* cells, int* total) {
  *total = 0;
  cells->clear();
  for (int i = 0; i < s.GetVolumeCount(); ++i) cells->push_back(OrderQueueCell{s.GetVolume(i), kQueueCellPlain, 0});
  for (int c = 0; c < s.GetCommandCount(); ++c) {
    const int count = s.GetCommandDataCount(c);
    switch (s.GetCommandType(c)) {
      case 1:
        for (int j = 0; j < count; ++j)
          cells->push_back(OrderQueueCell{static_cast<int>(std::atol(s.GetCommandData(c, j).GetString())), kQueueCellAdded, 0});
        break;
      case 3:
        for (int j = 0; j < count; ++j) {
          const CString item = s.GetCommandData(c, j);
          const int comma = item.Find(',');
          if (comma < 0) continue;
          const long index = std::atol(item.Left(comma).GetString());
          const int volume = static_cast<int>(std::atol(item.Mid(comma + 1).GetString()));
          if (index < 0 || index >= static_cast<long>(cells->size())) continue;
          OrderQueueCell& cell = (*cells)[static_cast<size_t>(index)];
          // Worked out before the old volume is overwritten. From 500 to 300 the reduction is 200;
          // from a positive volume to a negative one, which is shown as a fraction, it is the
          // whole old volume.
          cell.reduction = cell.volume > 0 && volume < 0 ? cell.volume : cell.volume - volume;
          cell.volume = volume;
          cell.state = kQueueCellReduced;
        }
        break;
      case 4:
        // Taken from the last item back: the head's leavers are counted off from 0 on.
        for (int j = count - 1, k = 0; j >= 0; --j, ++k) {
          const long index = std::atol(s.GetCommandData(c, j).GetString());
          if (index < 0 || index >= static_cast<long>(cells->size()) || index < k) break;
          (*cells)[static_cast<size_t>(index)].state = index == k ? kQueueCellLeftHead : kQueueCellLeftInside;
        }
        break;
      case 5:
        // The last item wins, and a negative total becomes 0.
        for (int j = 0; j < count; ++j) *total = std::max(0, static_cast<int>(std::atol(s.GetCommandData(c, j).GetString())));
        break;
      default: break;
    }
  }
}

void AgeOrderQueueCells(std::vector<OrderQueueCell>* cells) {
  // Goes from the back so that an erased cell does not shift those still to be visited. A cell
  // that stays keeps its volume and reduction; only its state changes.
  for (size_t i = cells->size(); i-- > 0;) {
    OrderQueueCell& c = (*cells)[i];
    if (c.state == kQueueCellLeftHead || c.state == kQueueCellLeftInside) cells->erase(cells->begin() + static_cast<std::ptrdiff_t>(i));
    else c.state = kQueueCellPlain;
  }
}

CString FormatQueueVolume(int v) {
  CString s;
  if (v >= 0) {
    s.Format("%ld", static_cast<long>(v));
    return s;
  }
  double x = -static_cast<double>(v);
  int digits = 0;
  // Each decimal digit moves the point one place: 125 takes three turns, giving 0.125 and three
  // decimals, so -50 shows as 0.50.
  for (long m = -static_cast<long>(v); m > 0; m /= 10) ++digits, x /= 10;
  s.Format("%0.*f", digits, x);
  return s;
}

int ShownQueueCells(int count) { return std::min(count, 50); }
// At exactly 50 orders the total decides: 60 means more, 50 does not.
bool QueueHasMore(int count, int total) { return count > 50 || (count == 50 && total > 50); }

int QueueRowCount(int count, int width, int cellWidth, bool depth) {
  const int perRow = cellWidth > 0 ? width / cellWidth : 0;
  int rows = 0;
  if (perRow > 0) {
    const int places = ShownQueueCells(count) + (count >= 50 ? 1 : 0);
    // Rounds up: 50 orders make 51 places, which at 6 to a row take 9 rows.
    rows = (places + perRow - 1) / perRow;
  }
  return rows + (depth ? 9 : 0);
}

// The title and information rows count as one each, and two cell heights are held back. A height
// of 200 with 20 for every row leaves 160, so 2 + (160 - 40) / 20 gives 8. A height too small for
// the rows can drive the sum below zero, which becomes 0.
int QueueVisibleRows(int height, int titleH, int infoH, int cellH) {
  int n = 0, h = height;
  if (h >= 0) h -= titleH, n = 1;
  if (h >= 0) h -= infoH, n += 1;
  if (cellH > 0) n += (h - 2 * cellH) / cellH;
  return n > 0 ? n : 0;
}
