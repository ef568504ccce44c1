// The Hong Kong order-book queue of the pane's symbol, kept up to date and prepared as texts:
// per side the four-digit broker numbers queued at each level with a level marker ("-2s" on
// the bid side, "+2s" on the ask side) between the levels, and the brokers' names from the
// quote library's broker table (information table 7). It paints nothing itself; the broker
// queue window and the five-level bid/ask window derive from it.
#pragma once
#include <vector>

#include "miratholm/tick/CHKBrokerQueue.h"
#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

class CTickBATableHKDataWnd : public CTickNoToolChildWnd {
  DECLARE_DYNCREATE(CTickBATableHKDataWnd)

 public:
  BOOL ReloadQueue();
  int GetBrokerCount(int level, int side) const { return m_queue.GetBrokerCount(level, side); }
  int GetPairValue(int index, int side) const { return m_queue.GetPairValue(index, side); }
  const CHKBrokerQueue& GetQueue() const { return m_queue; }
  const std::vector<CString>& GetEntries(int side) const { return side == 0 ? m_bidEntries : m_askEntries; }
  const std::vector<CString>& GetNames(int side) const { return side == 0 ? m_bidNames : m_askNames; }

  // The entries and names of one side of a decoded queue against a broker table (rows of
  // texts: first number, last number, name).
  static void BuildEntries(const CHKBrokerQueue& queue, int side, const CPtrArray* table, std::vector<CString>& entries,
                           std::vector<CString>& names);
  static CString LookUpName(const CPtrArray* table, const CString& number);

  void OnDraw(CDC*) override {}
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override {}
  void OnColorSchemeChanged() override { Invalidate(); }
  void OnShowChanged(BOOL show) override {
    if (show) OnSymbolChanged();
  }
  void RedrawNow() override;
  void DrawBackground(CDC*, int) override {}

 protected:
  void Clear();
  CHKBrokerQueue m_queue;
  std::vector<CString> m_bidEntries, m_askEntries, m_bidNames, m_askNames;
  CPtrArray* m_pBrokerTable = nullptr;
  int m_nDirty = 0;
};
