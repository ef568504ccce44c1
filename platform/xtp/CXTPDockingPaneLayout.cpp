// The docking panes' layout: taken from the manager and given back to it, written as text and
// read again, kept in the application's settings.
#include <sstream>

#include "platform/xtp/CXTPDockingPaneManager.h"

namespace {

using FrameNode = CXTPDockingPaneLayout::FrameNode;
using MiniNode = CXTPDockingPaneMiniWnd::Node;

// Goes down the live tree and writes each container as its index in `containers`. GetLayout passes
// m_containers, the same list its container records follow, so the two sets of numbers agree. A
// part with a container is a leaf, and its bHoriz is FALSE because it has nothing to divide.
FrameNode SaveNode(const MiniNode& n, const std::vector<CXTPDockingPaneTabbedContainer*>& containers) {
  FrameNode f;
  f.nShare = n.nShare;
  f.bHoriz = n.bHoriz;
  if (n.pContainer) {
    f.nContainer = static_cast<int>(std::find(containers.begin(), containers.end(), n.pContainer) - containers.begin());
    f.bHoriz = FALSE;
  }
  for (const MiniNode& c : n.children) f.children.push_back(SaveNode(c, containers));
  return f;
}

// The parts whose containers were made; a row or column left with one part becomes it.
BOOL RestoreNode(const FrameNode& f, const std::vector<CXTPDockingPaneTabbedContainer*>& made, MiniNode* out) {
  out->nShare = std::max(1, f.nShare);
  if (f.nContainer >= 0) {
    // A slot in `made` is filled only where a saved pane was found; a slot still null drops this
    // part from the tree.
    if (f.nContainer >= static_cast<int>(made.size()) || !made[static_cast<size_t>(f.nContainer)]) return FALSE;
    out->pContainer = made[static_cast<size_t>(f.nContainer)];
    return TRUE;
  }
  out->bHoriz = f.bHoriz;
  for (const FrameNode& c : f.children) {
    MiniNode child;
    if (RestoreNode(c, made, &child)) out->children.push_back(std::move(child));
  }
  if (out->children.empty()) return FALSE;
  if (out->children.size() == 1) {
    // The part left over takes the row's share, as it now stands among the row's neighbours: from
    // a row of share 60 with parts of 30 and 70, the one that remains comes out with 60.
    const int share = out->nShare;
    // Moved to a local first, since `*out` owns the child and assigning to it replaces the list
    // the child lies in.
    MiniNode only = std::move(out->children.front());
    *out = std::move(only);
    out->nShare = share;
  }
  return TRUE;
}

// Writes the parent first and gives each row or column its count of parts, so ReadNode can rebuild
// the tree without closing marks. A row of containers 0 and 2 with shares of 100 gives " s 1 100 2
// c 0 100 c 2 100".
void WriteNode(std::ostream& o, const FrameNode& f) {
  if (f.nContainer >= 0) {
    o << " c " << f.nContainer << ' ' << f.nShare;
    return;
  }
  o << " s " << f.bHoriz << ' ' << f.nShare << ' ' << f.children.size();
  for (const FrameNode& c : f.children) WriteNode(o, c);
}

// A part as written; FALSE for anything else (a container out of range or used twice, a row or
// column of fewer than two parts, nesting beyond reason).
BOOL ReadNode(std::istream& in, int depth, std::vector<bool>& used, FrameNode* f) {
  std::string kind;
  if (depth > 32 || !(in >> kind)) return FALSE;
  if (kind == "c") {
    if (!(in >> f->nContainer >> f->nShare) || f->nContainer < 0 || f->nContainer >= static_cast<int>(used.size()) ||
        used[static_cast<size_t>(f->nContainer)] || f->nShare < 1)
      return FALSE;
    // FromText passes the same marks for each frame line, so this also keeps a container out of
    // two frames.
    used[static_cast<size_t>(f->nContainer)] = true;
    return TRUE;
  }
  int horiz = 0, count = 0;
  // A container is used once at most, so no row can have more parts than there are containers:
  // with three of them a count of 4 is refused before the loop runs.
  if (kind != "s" || !(in >> horiz >> f->nShare >> count) || f->nShare < 1 || count < 2 || count > static_cast<int>(used.size()))
    return FALSE;
  f->bHoriz = horiz != 0;
  for (int i = 0; i < count; ++i) {
    FrameNode child;
    if (!ReadNode(in, depth + 1, used, &child)) return FALSE;
    f->children.push_back(std::move(child));
  }
  return TRUE;
}

void ContainersOf(const FrameNode& f, std::vector<int>* out) {
  if (f.nContainer >= 0) out->push_back(f.nContainer);
  for (const FrameNode& c : f.children) ContainersOf(c, out);
}

}  // namespace

void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* pLayout) const {
  if (!pLayout) return;
  pLayout->m_panes.clear();
  pLayout->m_containers.clear();
  pLayout->m_frames.clear();
  // Only frames with several containers get a record. A container alone in its frame comes back
  // from its own rcFloat, when UpdateContainerWindow makes a frame for it.
  std::vector<CXTPDockingPaneMiniWnd*> frames;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->m_bFloating && c->m_pMiniWnd && c->m_pMiniWnd->GetContainerCount() > 1 &&
        std::find(frames.begin(), frames.end(), c->m_pMiniWnd) == frames.end())
      frames.push_back(c->m_pMiniWnd);
  for (CXTPDockingPaneMiniWnd* f : frames) {
    CXTPDockingPaneLayout::FrameState fs;
    if (f->GetSafeHwnd()) f->GetWindowRect(&fs.rc);
    fs.root = SaveNode(f->GetRoot(), m_containers);
    pLayout->m_frames.push_back(fs);
  }
  for (size_t i = 0; i < m_containers.size(); ++i) {
    CXTPDockingPaneTabbedContainer* c = m_containers[i];
    CXTPDockingPaneLayout::ContainerState cs;
    cs.nDirection = c->m_direction;
    cs.bFloating = c->m_bFloating;
    cs.bHidden = c->m_bHidden;
    cs.nDockSize = c->m_nDockSize;
    cs.rcFloat = c->m_rcFloat;
    cs.nBand = c->m_nBand;
    cs.nShare = c->m_nShare;
    // The window may have been moved since m_rcFloat was set, so its present place on the screen
    // is what gets saved.
    if (c->m_bFloating) cs.rcFloat = FloatRectOf(c);
    pLayout->m_containers.push_back(cs);
    for (CXTPDockingPane* p : c->m_panes) {
      CXTPDockingPaneLayout::PaneState ps;
      ps.nID = p->GetID();
      ps.strTitle = p->GetTitle();
      ps.nContainer = static_cast<int>(i);
      ps.bClosed = p->IsClosed();
      ps.bSelected = c->m_pSelected == p;
      pLayout->m_panes.push_back(ps);
    }
  }
}

// Builds fresh containers for the saved panes it can find and moves those panes over; panes the
// layout doesn't name stay where they are. Values are clamped here because FromText lets any
// direction or dock size through.
void CXTPDockingPaneManager::SetLayout(const CXTPDockingPaneLayout* pLayout) {
  if (!pLayout || !pLayout->IsValid()) return;
  std::vector<CXTPDockingPaneTabbedContainer*> made(pLayout->m_containers.size(), nullptr);
  std::vector<CXTPDockingPaneTabbedContainer*> touched;
  for (const auto& ps : pLayout->m_panes) {
    CXTPDockingPane* pane = FindPane(ps.nID);
    if (!pane || ps.nContainer < 0 || ps.nContainer >= static_cast<int>(made.size())) continue;
    CXTPDockingPaneTabbedContainer*& c = made[static_cast<size_t>(ps.nContainer)];
    // Made at its first known pane, so a saved container whose panes no longer exist leaves no
    // empty one behind.
    if (!c) {
      c = NewContainer(const_cast<CXTPDockingPaneLayout*>(pLayout));
      const auto& cs = pLayout->m_containers[static_cast<size_t>(ps.nContainer)];
      c->m_direction = static_cast<XTPDockingPaneDirection>(std::clamp(cs.nDirection, 0, 3));
      c->m_bFloating = cs.bFloating;
      c->m_bHidden = cs.bHidden && !cs.bFloating;
      c->m_nDockSize = std::max(20, cs.nDockSize);
      c->m_rcFloat = cs.rcFloat;
      c->m_nBand = std::max(0, cs.nBand);
      c->m_nShare = std::max(1, cs.nShare);
    }
    RemoveFromContainer(pane);
    c->m_panes.push_back(pane);
    pane->m_pContainer = c;
    pane->m_bClosed = ps.bClosed;
    // A container left with no selection here gets its first open pane from UpdateContainerWindow.
    if (ps.bSelected && !ps.bClosed) c->m_pSelected = pane;
  }
  DropEmptyContainers();
  // Frames of several containers are made anew with their parts.
  for (const auto& fs : pLayout->m_frames) {
    MiniNode root;
    if (!RestoreNode(fs.root, made, &root)) continue;
    CXTPDockingPaneMiniWnd* mini = NewMiniWnd(fs.rc, const_cast<CXTPDockingPaneLayout*>(pLayout));
    if (!mini) continue;
    mini->m_root = std::move(root);
    for (CXTPDockingPaneTabbedContainer* c : mini->GetContainers()) {
      c->m_bFloating = TRUE;
      c->m_bHidden = FALSE;
      // With m_pMiniWnd set, UpdateContainerWindow below doesn't give each container a frame of
      // its own.
      c->m_pMiniWnd = mini;
    }
  }
  // The saved containers go first, in their saved order.
  std::vector<CXTPDockingPaneTabbedContainer*> order;
  for (auto* c : made)
    if (c && std::find(m_containers.begin(), m_containers.end(), c) != m_containers.end()) order.push_back(c);
  for (auto* c : m_containers)
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  // The order has a visible effect: OnSizeParent takes the sides in the order their first docked
  // container has here, and a band's containers lie along it in this order too.
  m_containers = order;
  NormaliseBands();
  for (auto* c : m_containers) UpdateContainerWindow(c);
  RecalcFrameLayout();
}

CString CXTPDockingPaneLayout::ToText() const {
  std::ostringstream o;
  // FromText compares this line whole. Containers come before panes and frames because those refer
  // to them by index, and an index is checked against the containers read so far.
  o << "XTPDockingPaneLayout 1\n";
  for (const auto& c : m_containers)
    o << "C " << c.nDirection << ' ' << c.bFloating << ' ' << c.bHidden << ' ' << c.nDockSize << ' ' << c.rcFloat.left << ' '
      << c.rcFloat.top << ' ' << c.rcFloat.right << ' ' << c.rcFloat.bottom << ' ' << c.nBand << ' ' << c.nShare << '\n';
  for (const auto& p : m_panes)
    o << "P " << p.nID << ' ' << p.nContainer << ' ' << p.bClosed << ' ' << p.bSelected << ' ' << static_cast<LPCTSTR>(p.strTitle) << '\n';
  for (const auto& f : m_frames) {
    o << "F " << f.rc.left << ' ' << f.rc.top << ' ' << f.rc.right << ' ' << f.rc.bottom;
    WriteNode(o, f.root);
    o << '\n';
  }
  return CString(o.str().c_str());
}

// Reads into local lists and hands them over only at the end, so a text refused halfway leaves the
// layout as it was.
BOOL CXTPDockingPaneLayout::FromText(const CString& text) {
  std::istringstream in(static_cast<LPCTSTR>(text));
  std::string line;
  if (!std::getline(in, line) || line != "XTPDockingPaneLayout 1") return FALSE;
  std::vector<ContainerState> containers;
  std::vector<PaneState> panes;
  std::vector<FrameState> frames;
  std::vector<bool> framed;  // containers already in a frame
  while (std::getline(in, line)) {
    std::istringstream l(line);
    char kind = 0;
    l >> kind;
    if (kind == 'C') {
      ContainerState c;
      int f = 0, h = 0;
      LONG a, b, r, d;
      if (!(l >> c.nDirection >> f >> h >> c.nDockSize >> a >> b >> r >> d)) return FALSE;
      c.bFloating = f;
      c.bHidden = h;
      c.rcFloat = CRect(a, b, r, d);
      // Layouts written before containers had bands end here: one band, equal shares.
      int band = 0, share = 100;
      if (l >> band) {
        if (!(l >> share) || band < 0 || share < 1) return FALSE;
        c.nBand = band;
        c.nShare = share;
      }
      containers.push_back(c);
    } else if (kind == 'P') {
      PaneState p;
      int closed = 0, sel = 0;
      if (!(l >> p.nID >> p.nContainer >> closed >> sel)) return FALSE;
      std::string title;
      // The title is the rest of the line, since it may hold spaces; just the one separating space
      // is cut, so a title's own leading spaces survive.
      std::getline(l, title);
      if (!title.empty() && title[0] == ' ') title.erase(0, 1);
      p.strTitle = title.c_str();
      p.bClosed = closed;
      p.bSelected = sel;
      if (p.nContainer < 0 || p.nContainer >= static_cast<int>(containers.size())) return FALSE;
      panes.push_back(p);
    } else if (kind == 'F') {
      // A frame of several floating containers, after every container line.
      FrameState f;
      LONG a, b, r, d;
      if (!(l >> a >> b >> r >> d)) return FALSE;
      f.rc = CRect(a, b, r, d);
      // Growing the list keeps the marks from earlier frame lines.
      framed.resize(containers.size(), false);
      if (!ReadNode(l, 0, framed, &f.root) || f.root.nContainer >= 0) return FALSE;
      std::string rest;
      if (l >> rest) return FALSE;
      std::vector<int> inside;
      ContainersOf(f.root, &inside);
      for (int i : inside)
        if (!containers[static_cast<size_t>(i)].bFloating) return FALSE;
      frames.push_back(f);
    } else if (!line.empty()) {
      return FALSE;
    }
  }
  m_frames = frames;
  m_containers = containers;
  m_panes = panes;
  return TRUE;
}

void CXTPDockingPaneLayout::Save(LPCTSTR lpszSection) const {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(lpszSection, "Layout", ToText());
}

// Returns FALSE, with the layout unchanged, when there is no application object, nothing is stored
// or the text is refused.
BOOL CXTPDockingPaneLayout::Load(LPCTSTR lpszSection) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  CString text = app->GetProfileString(lpszSection, "Layout", "");
  return !text.IsEmpty() && FromText(text);
}
