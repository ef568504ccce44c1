/*
 * Keeps a grid's grouped column titles as a tree and turns it into rectangles and paint calls. The
 * nodes sit in one vector and refer to each other by index, with the root at 0. They are added
 * first and the leaves bound afterwards, since binding overwrites the identifiers that adding
 * looks parents up by. Drawing, widths and full captions then read a leaf's id as the index of its
 * column.
 */
#include "miratholm/trade/acctreports/CTreeReportHeader.h"

#include <algorithm>
#include <functional>

#include "miratholm/trade/grid/CLombReportCol.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"

IMPLEMENT_DYNCREATE(CTreeReportHeader, CCustomReportHeader)

CTreeReportHeader::CTreeReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns)
    : CCustomReportHeader(pControl, pColumns) {}

BOOL CTreeReportHeader::AddNode(const TreeHeaderNode& node) {
  // The root takes index 0 before anything else, so a node at index 0 is never a real title.
  if (m_nodes.empty()) m_nodes.push_back(Node{});
  size_t parent = 0;
  if (node.parent >= 0) {
    // The first node of that identifier, parents before children.
    std::function<bool(size_t)> find = [&](size_t n) {
      // The root is skipped because its id is the default 0 and would otherwise answer for a node
      // whose parent is 0.
      if (n != 0 && m_nodes[n].data.id == node.parent) {
        parent = n;
        return true;
      }
      for (size_t c : m_nodes[n].children)
        if (find(c)) return true;
      return false;
    };
    if (!find(0)) return FALSE;
  }
  Node added;
  added.data = node;
  // Links are indices, not pointers, because push_back may move the whole vector.
  added.parent = static_cast<int>(parent);
  m_nodes.push_back(added);
  m_nodes[parent].children.push_back(m_nodes.size() - 1);
  return TRUE;
}

void CTreeReportHeader::Leaves(size_t n, std::vector<size_t>* out) const {
  if (m_nodes[n].children.empty()) {
    // A tree with only the root has no leaves, so the root itself is not reported.
    if (n != 0) out->push_back(n);
    return;
  }
  for (size_t c : m_nodes[n].children) Leaves(c, out);
}

void CTreeReportHeader::BindLeaves(int nColumns) {
  if (m_nodes.empty()) return;
  std::vector<size_t> leaves;
  Leaves(0, &leaves);
  // With three leaves and nColumns 2 the first two get ids 0 and 1 and the third keeps its own.
  for (size_t i = 0; i < leaves.size() && static_cast<int>(i) < nColumns; ++i) m_nodes[leaves[i]].data.id = static_cast<int>(i);
}

void CTreeReportHeader::BindLeaves(const std::vector<int>& columnItems) {
  if (m_nodes.empty()) return;
  std::vector<size_t> leaves;
  Leaves(0, &leaves);
  for (size_t i = 0; i < leaves.size() && i < columnItems.size(); ++i) m_nodes[leaves[i]].data.id = columnItems[i];
}

int CTreeReportHeader::OwnDepth(size_t n) const {
  int depth = 0;
  for (size_t c : m_nodes[n].children) depth = std::max(depth, OwnDepth(c) + 1);
  return depth;
}

int CTreeReportHeader::GetDepth() const { return m_nodes.empty() ? 0 : OwnDepth(0); }

int CTreeReportHeader::GetLevelCount() const { return std::max(1, GetDepth()); }

int CTreeReportHeader::Level(size_t n) const {
  int level = 1;
  // Counts the steps up to the root, whose parent is -1: a top-level node gives 2, its child 3.
  for (int p = m_nodes[n].parent; n != 0 && p >= 0; p = m_nodes[static_cast<size_t>(p)].parent) ++level;
  return level;
}

CXTPReportColumn* CTreeReportHeader::LeafColumn(size_t n) const {
  CXTPReportColumn* col = m_pColumns != nullptr ? m_pColumns->GetAt(m_nodes[n].data.id) : nullptr;
  // A hidden column gives null like a missing one, so it has no width and its neighbours close up.
  return dynamic_cast<CLombReportCol*>(col) != nullptr && col->IsVisible() ? col : nullptr;
}

int CTreeReportHeader::LeafWidth(size_t n) const {
  CXTPReportColumn* col = LeafColumn(n);
  return col != nullptr ? col->GetWidth() : 0;
}

CString CTreeReportHeader::GetColumnFullCaption(int nColumn) const {
  std::vector<size_t> leaves;
  if (!m_nodes.empty()) Leaves(0, &leaves);
  for (size_t leaf : leaves) {
    if (m_nodes[leaf].data.id != nColumn) continue;
    CString text;
    for (int n = static_cast<int>(leaf); n > 0; n = m_nodes[static_cast<size_t>(n)].parent) {
      CString caption;
      if (m_nodes[static_cast<size_t>(n)].data.caption != 0) caption.LoadString(m_nodes[static_cast<size_t>(n)].data.caption);
      // Going up from the leaf, each caption is put in front, which leaves the outermost group
      // first.
      text = caption + text;
    }
    return text;
  }
  return CString();
}

CRect CTreeReportHeader::NodeRect(size_t n, const CRect& rc) const {
  const int depth = GetDepth();
  if (n == 0 || n >= m_nodes.size() || depth < 1) return CRect(0, 0, 0, 0);
  std::vector<size_t> all, mine;
  Leaves(0, &all);
  Leaves(n, &mine);
  // The left edge is the summed width of the leaves before this node's first one.
  int left = rc.left, width = 0;
  for (size_t leaf : all) {
    if (!mine.empty() && leaf == mine.front()) break;
    left += LeafWidth(leaf);
  }
  for (size_t leaf : mine) width += LeafWidth(leaf);
  // With two levels in a 40 pixel header a row is 20: a group takes 0 to 20, its leaf 20 to 40,
  // and a leaf directly under the root 0 to 40, because the unused depth is added to its height.
  const int row = rc.Height() / depth, level = Level(n);
  const int top = rc.top + row * (level - 2);
  return CRect(left, top, left + width, top + row * (depth - level - OwnDepth(n) + 2));
}

void CTreeReportHeader::Draw(CDC* pDC, CRect rcHeader, int nLeftOffset) {
  if (m_pControl == nullptr || m_pColumns == nullptr || rcHeader.IsRectEmpty() || m_nodes.empty()) return;
  CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
  rcHeader.OffsetRect(-nLeftOffset, 0);
  CRect client;
  m_pControl->GetClientRect(&client);
  const int saved = pDC->SaveDC();
  pm->FillHeaderControl(pDC, CRect(client.left, rcHeader.top, client.right, rcHeader.bottom));
  auto* lomb = dynamic_cast<CLombRepPaintMgr*>(pm);
  // Breadth first: the groups' row, then the titles under them.
  std::vector<size_t> level = m_nodes[0].children;
  while (!level.empty()) {
    std::vector<size_t> next;
    for (size_t n : level) {
      const CRect rc = NodeRect(n, rcHeader);
      if (!m_nodes[n].children.empty()) {
        // A group whose columns are all hidden gets no box, yet its children are still queued so
        // the walk reaches them.
        if (lomb != nullptr && rc.Width() > 0) {
          CString caption;
          if (m_nodes[n].data.caption != 0) caption.LoadString(m_nodes[n].data.caption);
          lomb->DrawCaptionBox(pDC, rc, caption);
        }
        next.insert(next.end(), m_nodes[n].children.begin(), m_nodes[n].children.end());
        continue;
      }
      CXTPReportColumn* col = LeafColumn(n);
      if (col == nullptr) continue;
      // The column's cell is the leaf's: hit tests, sort clicks and sizing work on it.
      col->SetRect(rc);
      if (rc.Height() > 0) pm->DrawColumn(pDC, col, this, rc);
    }
    level = std::move(next);
  }
  pDC->RestoreDC(saved);
}

namespace {

CTreeReportHeader* InstallTreeHeader(CXTPReportControl* pControl, const std::vector<TreeHeaderNode>& nodes) {
  if (pControl == nullptr || pControl->GetSafeHwnd() == nullptr) return nullptr;
  auto* header = new CTreeReportHeader(pControl, pControl->GetColumns());
  for (const TreeHeaderNode& n : nodes) header->AddNode(n);
  pControl->SetReportHeader(header);
  return header;
}

}  // namespace

BOOL SetupTreeReportHeader(CXTPReportControl* pControl, const std::vector<TreeHeaderNode>& nodes) {
  CTreeReportHeader* header = InstallTreeHeader(pControl, nodes);
  if (header == nullptr) return FALSE;
  // 65536 is only an upper bound: the loop ends at the last leaf of a smaller tree.
  header->BindLeaves(1 << 16);
  return TRUE;
}

BOOL SetupTreeReportHeader(CXTPReportControl* pControl, const std::vector<TreeHeaderNode>& nodes,
                           const std::vector<int>& columnItems) {
  CTreeReportHeader* header = InstallTreeHeader(pControl, nodes);
  if (header == nullptr) return FALSE;
  header->BindLeaves(columnItems);
  return TRUE;
}
