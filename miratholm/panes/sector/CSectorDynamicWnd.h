// CSectorDynamicWnd: the sector pane's scatter chart. One bubble per member of the shown sector:
// across, its share of the market's volume (the index keys' volume); up, its change ratio; its
// area grows with its volume. Dotted change lines with labels, share labels on the zero line, a
// tab strip (control 8526) of the chart's views under it; a click on a bubble selects the member
// and draws the path it took through the day from the one-minute bars; the bubble under the
// mouse shows its name and values. The member views show the members of the pane's active
// member (its sector's member set), whose keys the chart pools itself; the group views the
// market's industry indices. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/common/controls/CToolTipTabCtrl.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "platform/mfc/CWnd.h"

class CStockKey;
class ISectorHost;

// The market's volume of the day: the pane's index and its second index, when that one quotes;
// 0 without a valid first index (indexValid false) or a volume missing.
double SectorMarketVolume(ISectorHost* host, bool* indexValid);
double SectorMarketVolume(CStockKey* first, CStockKey* second, bool* indexValid);

class CSectorDynamicWnd : public CWnd {
 public:
  static constexpr UINT kTabsId = 8526;
  static constexpr int kTabsHeight = 18;

  CSectorDynamicWnd() = default;
  ~CSectorDynamicWnd() override = default;

  BOOL Create(ISectorHost* host, CWnd* parent, UINT id);
  // Drops the computed picture (a new sector, a refresh); with reload the members and the
  // groups are loaded again too.
  void Reset(bool reload = false);
  // The active member changed: its sector's members are loaded again and nothing is selected.
  void ReloadMembers();
  // A refresh of the pane: the set's keys and the index keys drop what they hold and load it
  // again (the pane then resets the chart with a reload).
  void RefreshKeys();
  // The shown set: the active sector's members (views 0, 1) or the market's groups (2, 3).
  int GetMemberCount();
  CStockKey* GetMemberKey(int i);
  const std::vector<std::string>& MemberIds() const { return m_memberIds; }
  // The group list the group views show for the index's exchange ("" none).
  static const char* GroupListKey(int exchange);
  // The index whose volume joins the pane's index in the market's volume, by the index's
  // exchange and the pane's market code ("" none).
  static const char* SecondIndexSymbol(int exchange, const CString& marketCode);
  // Pools the second index for the pane's index and brings both up to date.
  void LoadIndexKeys();
  CStockKey* SecondIndexKey() const { return m_second; }
  // The pane shown (the index keys are loaded) or hidden (the second index is let go).
  void OnPaneShow(BOOL shown);
  // A data notification for the chart's own keys; TRUE (and a repaint) when one took it.
  BOOL OnDataNotify(WPARAM kind, LPARAM data);
  // The chart into a DC whose origin is the window's top left (printing).
  void PrintTo(CDC* dc);
  // The colour set changed.
  void OnColorsChanged();

  const sector::BubbleSet& Bubbles() const { return m_set; }
  const std::string& SelectedSymbol() const { return m_selected; }
  const std::vector<POINT>& Trail() const { return m_trail; }
  // The member whose bubble is under a client point ("" none), as the last paint drew them.
  std::string BubbleAt(CPoint p) const;
  // The bubble of a member as the last paint drew it (empty when it was not drawn), and the plot.
  RECT BubbleRect(const std::string& id) const;
  // The status line of a member's bubble: its name, id, share and change ("" for none).
  CString StatusText(const std::string& id) const;
  const RECT& Plot() const { return m_plot; }
  // Selects a member (its trail is drawn); "" clears.
  void Select(const std::string& symbol);
  // The pixel of a value, as the last layout placed the axes.
  int ValueToX(double x) const;
  int ValueToY(double y) const;
  CToolTipTabCtrl& Tabs() { return m_tabs; }
  // The view (the settings' "Dynamic"): 0 the members' volume share, 1 their share against
  // its ten-day average, 2 and 3 the same of the market's industry indices.
  int View() const { return m_view; }
  void SelectView(int view);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  // Backspace the previous view, Space the next, round the four.
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Compute();
  void Layout(CDC* dc, const CRect& client);
  void PaintChart(CDC* dc, const CRect& client);
  void DrawGrid(CDC* dc);
  void DrawBubbles(CDC* dc);
  void DrawTrail(CDC* dc);
  void DrawTip(CDC* dc, const CRect& client);
  void BuildTrail();
  // The views 2 and 3 show the market's industry indices, 1 and 3 the share against its average.
  bool ShowsGroups() const;
  bool ShowsShareChange() const;
  void LoadGroupKeys();
  void ReleaseGroupKeys();
  // The members of the active sector: the pane member named by ActiveSymbolID slot 0, its
  // database item 37 naming the member set.
  void LoadMembers();
  void RemoveMembers();
  void EnsurePools();
  CString TipText(const sector::BubbleItem& it) const;

  struct Bubble {
    std::string id;
    RECT rect;
    size_t item;
  };
  struct Label {
    int x, y;
    CString text;
  };

  ISectorHost* m_host = nullptr;
  CToolTipTabCtrl m_tabs;
  sector::BubbleSet m_set;
  std::vector<Bubble> m_bubbles;
  std::vector<Label> m_xLabels, m_yLabels;
  std::vector<POINT> m_trail;
  std::string m_selected, m_hover;
  RECT m_plot = {0, 0, 0, 0};
  int m_ox = 0, m_oy = 0;
  int m_view = 0;
  CStockkeyPoolMgr m_groupPool;
  CStockkeyPoolMgr m_memberPool;
  CStockkeyPoolMgr m_indexPool;
  std::string m_secondSymbol;
  CStockKey* m_second = nullptr;
  std::vector<std::string> m_memberIds;  // the active sector's members
  std::vector<std::string> m_groups;  // the industry indices' symbols
  int m_groupList = 0;
  bool m_groupPoolReady = false;
  bool m_tracking = false;  // the window asked to hear when the mouse leaves
};
