/*
 * Keeps the marks each window registered and answers its drawing, mouse and paging calls, looking
 * alerts up in the data service and holding only a bar's rows as a snapshot. On the UI thread,
 * window calls place, draw and hit-test marks and drive the tip and the bar. Arrivals and resets
 * may come on the service's thread, so they just note what changed under a mutex and ask for a
 * notice. That notice comes back on the UI thread, where windows, tips and bars are brought up to
 * date. A window has to go through AddMarks before its other mark calls have an effect.
 */
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CWnd.h"

namespace {

// The notice kind the manager asks the data service for: its listeners' other kinds are theirs.
constexpr int kMarksNotice = 7;

// An empty or inverted rectangle counts as not shown, so a mark is hidden simply by storing a zero
// rectangle for it.
bool IsShown(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A mark's tip: the symbol's alerts, newest first, one a line.
CString TipText(const std::vector<AlertItemPtr>& alerts) {
  CString text;
  const int shown = std::min<int>(kAlertMarkTipLines, static_cast<int>(alerts.size()));
  for (int i = 0; i < shown; ++i) {
    const KelvoSymbolAlertCenterDataItem& a = *alerts[static_cast<size_t>(i)];
    // A record without a trigger time shows the time of its quote. The hhmmss value is split by
    // division: 93010 gives 9, then 930 % 100 = 30, then 10, printed as 09:30:10.
    const int t = a.triggerTime != 0 ? a.triggerTime : a.time;
    CString line;
    line.Format("%02d:%02d:%02d %s", t / 10000 % 100, t / 100 % 100, t % 100, static_cast<LPCSTR>(a.sensorName));
    if (!a.message.IsEmpty()) line += " " + a.message;
    if (i > 0) text += "\r\n";
    text += line;
  }
  // Seven alerts give five lines and a last line "+2". The line break can be part of the format
  // because at least one line stands before it.
  if (static_cast<int>(alerts.size()) > shown) {
    CString more;
    more.Format("\r\n+%d", static_cast<int>(alerts.size()) - shown);
    text += more;
  }
  return text;
}

// m_windows and m_bars have no lock and belong to the UI thread. What the listener calls share
// with the service's thread is m_changed and m_resetAll, both guarded by m_changedMu.
class CSymbolAlertMgr final : public IKelvoSymbolAlertMgr, public IAlertCenterListener {
 public:
  // The members are constructed before the body runs, so a listener call that comes at once on
  // another thread finds the mutex and the set ready.
  explicit CSymbolAlertMgr(IKelvoSymbolAlertData* data) : m_data(data) { m_data->AddListener(this); }
  // RemoveListener waits for a call under way on the service's thread, so no listener call can
  // touch the members once they are being destroyed.
  ~CSymbolAlertMgr() { m_data->RemoveListener(this); }

  // ---- IKelvoSymbolAlertMgr ----
  BYTE AddMarks(HWND hWnd, std::vector<AlertSymbolItem>* items, int, IAlertInspectSink* sink,
                CToolTipCtrl* pToolTip) override {
    if (!hWnd || !items) return 0;
    Window& w = m_windows[hWnd];
    if (sink) w.sink = sink;
    if (pToolTip && pToolTip != w.tip) {
      // The tool has to be taken out of the old control while w.tip still points to it; after the
      // change HideTip would address the new one.
      HideTip(hWnd, w);
      w.tip = pToolTip;
    }
    // Tab -1 leaves each item on the tab in its own nFlags, so one call can register marks of
    // several tabs.
    return Place(hWnd, w, *items, true, -1);
  }
  BYTE UpdateMarks(HWND hWnd, std::vector<AlertSymbolItem>* items, int, int tab) override {
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end() || !items) return 0;
    return Place(hWnd, it->second, *items, true, tab);
  }
  BYTE MoveMarks(HWND hWnd, std::vector<AlertSymbolItem>* items, int show, int tab) override {
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end() || !items) return 0;
    return Place(hWnd, it->second, *items, show != 0, tab);
  }
  BOOL DrawMarks(HWND hWnd, CDC* pDC, std::vector<AlertSymbolItem>* items, int) override {
    // The window must be registered, but the rectangles drawn are those of the items passed in,
    // not the stored ones. A caller that hid a mark must therefore pass an empty rectangle here
    // too.
    if (!pDC || !items || m_windows.find(hWnd) == m_windows.end()) return FALSE;
    BOOL drawn = FALSE;
    for (const AlertSymbolItem& i : *items) {
      if (!IsShown(i.rect)) continue;
      const std::vector<AlertItemPtr> alerts = m_data->GetSymbolAlerts(i.strSymbol);
      if (alerts.empty()) continue;
      DrawMark(pDC, i.rect, AlertMarkColor(alerts.front()->side));
      drawn = TRUE;
    }
    return drawn;
  }
  void RemoveMarks(HWND hWnd, const CString& symbol) override {
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end()) return;
    // This comes before the erase below, because HideTip needs the window's entry to find the
    // control and its tool.
    if (symbol.IsEmpty() || symbol == it->second.tipSymbol) HideTip(hWnd, it->second);
    if (symbol.IsEmpty()) {
      m_windows.erase(it);
      return;
    }
    std::vector<AlertSymbolItem>& marks = it->second.marks;
    // The tab is not compared: the symbol's marks go from every tab of the window.
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](const AlertSymbolItem& m) { return m.strSymbol == symbol; }),
                marks.end());
  }
  void OnMarkMouse(int action, HWND hWnd, const POINT* pt, int tab) override {
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end() || !pt) return;
    Window& w = it->second;
    // Points into w.marks, so it is valid only until the marks change.
    const AlertSymbolItem* hit = HitTest(w, *pt, tab);
    w.hover = hit ? hit->strSymbol : CString();
    if (action == 0) {
      if (hit) ShowTip(hWnd, w, *hit);
      else HideTip(hWnd, w);
    }
    if (action != 1 || !hit || !w.sink) return;
    // The bar may call back into the manager: nothing of the window is held across the calls.
    IAlertInspectSink* sink = w.sink;
    // A copy, since a RemoveMarks call made from within the bar would destroy the mark that hit
    // points to.
    const CString symbol = hit->strSymbol;
    POINT screen = *pt;
    ::ClientToScreen(hWnd, &screen);
    sink->SetSymbol(symbol);
    sink->MoveTo(&screen);
    sink->Show(TRUE);
  }
  void OnMarkMouseLeave(HWND hWnd) override {
    auto it = m_windows.find(hWnd);
    if (it == m_windows.end()) return;
    it->second.hover.Empty();
    HideTip(hWnd, it->second);
  }
  void OnWindowColorsChanged(HWND hWnd) override {
    if (m_windows.count(hWnd) && ::IsWindow(hWnd)) ::InvalidateRect(hWnd, nullptr, FALSE);
  }
  void SetMarkFont(CFont* pFont, HWND hWnd) override {
    auto it = m_windows.find(hWnd);
    if (it != m_windows.end()) it->second.font = pFont;
  }
  void GetSymbolAlerts(IAlertInspectSink* sink, int first, int count, std::vector<AlertInspectRecord*>* out) override {
    if (!out) return;
    auto it = m_bars.find(sink);
    if (it == m_bars.end() || first < 0 || count <= 0) return;
    std::deque<AlertInspectRecord>& rows = it->second;
    // The pointers lead into the bar's deque and stay good until its rows are cleared or erased. A
    // page past the end is cut short: of 12 rows, first 10 and count 5 give two.
    for (int i = first; i < first + count && i < static_cast<int>(rows.size()); ++i) out->push_back(&rows[i]);
  }
  int GetSymbolAlertCount(IAlertInspectSink* sink) override {
    if (!sink) return 0;
    // Creates the bar's entry on its first count. The entry also enrols the bar for reloads in
    // OnNotify, so a bar that was hidden gets none until it counts again.
    std::deque<AlertInspectRecord>& rows = m_bars[sink];
    rows.clear();
    for (const AlertItemPtr& a : m_data->GetSymbolAlerts(sink->GetSymbol()))
      rows.push_back({a->triggerTime != 0 ? a->triggerTime : a->time, a->sensorName, a->message});
    return static_cast<int>(rows.size());
  }
  void ReleaseAlertBar(IAlertInspectSink* sink) override {
    m_bars.erase(sink);
    // Several windows may name the same bar; each must forget it, or a later click would call a
    // bar that is gone.
    for (auto& [hwnd, w] : m_windows)
      if (w.sink == sink) w.sink = nullptr;
  }
  void OnAlertBarHidden(IAlertInspectSink* sink) override { m_bars.erase(sink); }
  BOOL HasAlert(const CString& symbol) override { return m_data->GetAlertCount(&symbol, 0) > 0 ? TRUE : FALSE; }
  BOOL ShouldOpenSymbol(const AlertSymbolItem& item) override { return !item.strSymbol.IsEmpty() && HasAlert(item.strSymbol); }

  // ---- IAlertCenterListener (items and resets may come on the data service's thread) ----
  void OnAlertItem(const AlertItemPtr& item) override {
    {
      // Symbols gather in a set until the notice comes, so a burst of alerts for one symbol costs
      // one repaint. The lock is released before the service is called.
      std::lock_guard<std::mutex> lock(m_changedMu);
      m_changed.insert(static_cast<LPCSTR>(item->symbol));
    }
    m_data->RequestNotify(kMarksNotice);
  }
  void OnReset() override {
    {
      std::lock_guard<std::mutex> lock(m_changedMu);
      m_resetAll = true;
    }
    m_data->RequestNotify(kMarksNotice);
  }
  void OnHistory(int, const std::vector<AlertItemPtr>&) override {}
  void OnNotify(int kind) override {
    // RequestNotify reaches every listener of the service, so notices asked for by others arrive
    // here as well.
    if (kind != kMarksNotice) return;
    std::set<std::string> changed;
    bool all;
    {
      std::lock_guard<std::mutex> lock(m_changedMu);
      // Takes the whole batch and leaves an empty set. The work below then runs without the lock,
      // and a symbol arriving meanwhile waits for the notice it asks for itself.
      changed.swap(m_changed);
      all = m_resetAll;
      m_resetAll = false;
    }
    auto concerns = [&](const CString& s) { return all || changed.count(static_cast<LPCSTR>(s)) > 0; };
    // Bars are collected first and called after the loop, because a reload may come back through
    // GetSymbolAlertCount or OnAlertBarHidden and change m_bars while it is being walked.
    std::set<IAlertInspectSink*> bars;
    for (auto& [hwnd, w] : m_windows) {
      bool touched = false;
      for (const AlertSymbolItem& m : w.marks) touched = touched || (IsShown(m.rect) && concerns(m.strSymbol));
      if (touched && ::IsWindow(hwnd)) ::InvalidateRect(hwnd, nullptr, FALSE);
      if (!w.tipSymbol.IsEmpty() && concerns(w.tipSymbol)) {
        const std::vector<AlertItemPtr> alerts = m_data->GetSymbolAlerts(w.tipSymbol);
        // After a reset the symbol may have no alerts left; the tip then goes instead of showing
        // an empty text.
        if (alerts.empty()) HideTip(hwnd, w);
        else if (TipAlive(w)) w.tip->UpdateTipText(TipText(alerts), CWnd::FromHandle(hwnd), kAlertMarkTipTool);
      }
    }
    for (auto& [sink, rows] : m_bars)
      if (concerns(sink->GetSymbol())) bars.insert(sink);
    for (IAlertInspectSink* sink : bars) sink->ReloadListAndRedraw();
  }

 private:
  struct Window {
    std::vector<AlertSymbolItem> marks;
    IAlertInspectSink* sink = nullptr;
    CFont* font = nullptr;
    CString hover;
    CToolTipCtrl* tip = nullptr;
    // Together with tipRect this tells which mark the tool covers. Both are set only once the tool
    // is in place.
    CString tipSymbol;  // the mark the tip's tool is over (empty: no tool)
    RECT tipRect{0, 0, 0, 0};
  };

  static bool TipAlive(const Window& w) { return w.tip && ::IsWindow(w.tip->GetSafeHwnd()); }
  // The tool over the mark under the mouse, with the symbol's alerts.
  void ShowTip(HWND hWnd, Window& w, const AlertSymbolItem& mark) {
    if (!TipAlive(w)) return;
    CWnd* wnd = CWnd::FromHandle(hWnd);
    // Mouse moves within one mark end here, so the tool is not set again at every move.
    if (w.tipSymbol == mark.strSymbol && SameRect(w.tipRect, mark.rect)) return;
    const CString text = TipText(m_data->GetSymbolAlerts(mark.strSymbol));
    if (w.tipSymbol.IsEmpty()) {
      // A tool tip control breaks text at line ends only when it has a maximum width; -1 means
      // none is set. A width the window chose itself is kept.
      if (w.tip->GetMaxTipWidth() < 0) w.tip->SetMaxTipWidth(400);  // the lines stay lines
      // On failure tipSymbol stays empty, so the next mouse move tries to add the tool again.
      if (!w.tip->AddTool(wnd, text, &mark.rect, kAlertMarkTipTool)) return;
    } else {
      w.tip->SetToolRect(wnd, kAlertMarkTipTool, &mark.rect);
      w.tip->UpdateTipText(text, wnd, kAlertMarkTipTool);
    }
    w.tipSymbol = mark.strSymbol;
    w.tipRect = mark.rect;
  }
  void HideTip(HWND hWnd, Window& w) {
    if (w.tipSymbol.IsEmpty()) return;
    // The state is cleared even when the control's window is already gone, so a later ShowTip
    // starts with AddTool.
    w.tipSymbol.Empty();
    w.tipRect = RECT{0, 0, 0, 0};
    if (TipAlive(w)) w.tip->DelTool(CWnd::FromHandle(hWnd), kAlertMarkTipTool);
  }

  // Takes the items' rectangles (or hides them) for their symbols and tabs (tab -1: each
  // item's own); non-zero when a shown one has alerts.
  BYTE Place(HWND hWnd, Window& w, const std::vector<AlertSymbolItem>& items, bool show, int tab) {
    BYTE draw = 0;
    // Each item is copied, so the tab and the emptied rectangle set below do not reach the
    // caller's list.
    for (AlertSymbolItem item : items) {
      if (tab >= 0) item.nFlags = tab;
      if (!show) item.rect = RECT{0, 0, 0, 0};
      // Symbol and tab together identify a mark: the same symbol on two tabs has two marks, and
      // placing it again on one tab replaces that one.
      auto it = std::find_if(w.marks.begin(), w.marks.end(), [&](const AlertSymbolItem& m) {
        return m.strSymbol == item.strSymbol && m.nFlags == item.nFlags;
      });
      if (it == w.marks.end()) w.marks.push_back(item);
      else *it = item;
      if (IsShown(item.rect) && m_data->GetAlertCount(&item.strSymbol, 0) > 0) draw = 1;
      // A tip stays over its mark only: a moved or hidden mark takes it away.
      if (item.strSymbol == w.tipSymbol && !SameRect(item.rect, w.tipRect)) HideTip(hWnd, w);
    }
    return draw;
  }
  const AlertSymbolItem* HitTest(const Window& w, POINT pt, int tab) {
    for (const AlertSymbolItem& m : w.marks) {
      // Right and bottom edges are outside: a mark from 10 to 22 is hit at 21 but not at 22. The
      // tab must match exactly.
      if (m.nFlags != tab || !IsShown(m.rect) || !(pt.x >= m.rect.left && pt.x < m.rect.right && pt.y >= m.rect.top && pt.y < m.rect.bottom)) continue;
      if (m_data->GetAlertCount(&m.strSymbol, 0) > 0) return &m;
    }
    return nullptr;
  }
  // A filled square with a white exclamation mark.
  static void DrawMark(CDC* dc, const RECT& r, COLORREF color) {
    // Leaves one pixel free all round, unless the rectangle is too small for that.
    RECT box{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (!IsShown(box)) box = r;
    dc->FillSolidRect(&box, color);
    const int w = box.right - box.left, h = box.bottom - box.top;
    // Below this size only the coloured square is drawn; at height 7 the stem is a single pixel
    // high.
    if (w < 5 || h < 7) return;
    const int x = box.left + (w - 1) / 2;
    // An even width takes a stem two pixels wide, an odd one a single pixel, which keeps it
    // centred. A box 10 wide has it at columns 4 and 5, a box 11 wide at column 5.
    dc->FillSolidRect(x, box.top + 2, 2 - (w % 2), h - 6, RGB(255, 255, 255));
    dc->FillSolidRect(x, box.bottom - 3, 2 - (w % 2), 1, RGB(255, 255, 255));
  }

  IKelvoSymbolAlertData* m_data;
  std::map<HWND, Window> m_windows;
  std::map<IAlertInspectSink*, std::deque<AlertInspectRecord>> m_bars;
  std::mutex m_changedMu;
  std::set<std::string> m_changed;
  bool m_resetAll = false;
};

CSymbolAlertMgr* g_mgr = nullptr;

}  // namespace

COLORREF AlertMarkColor(int nSide) {
  switch (nSide) {
    case 1: return RGB(230, 0, 0);
    case 2: return RGB(0, 160, 0);
    default: return RGB(255, 150, 0);
  }
}

BOOL InitKelvoSymbolAlertMgr(IKelvoSymbolAlertData* pData, IKelvoApp*) {
  if (!pData || g_mgr) return FALSE;
  g_mgr = new CSymbolAlertMgr(pData);
  return TRUE;
}

void FiniKelvoSymbolAlertMgr() {
  // The global is cleared first, so GetIKelvoSymbolAlertMgr gives NULL while the manager is being
  // destroyed.
  CSymbolAlertMgr* m = g_mgr;
  g_mgr = nullptr;
  delete m;
}

IKelvoSymbolAlertMgr* GetIKelvoSymbolAlertMgr() { return g_mgr; }
