// CTreeReportHeader: a report header of grouped column titles. A group title spans the columns
// under it in the upper row, their own titles sit in the row below, and a column directly under
// the root spans every row. The header is as many normal header rows high as its tree is deep.
// SetupTreeReportHeader builds one for a grid from a table of nodes (parents first) and binds
// the tree's leaves, in depth-first order, to the grid's columns.
#pragma once
#include <vector>

#include "miratholm/trade/grid/CLombRepPaintMgr.h"

class CXTPReportControl;

struct TreeHeaderNode {
  int id = 0;       // the node's identifier in the table; a leaf's is its column's position once bound
  UINT caption = 0;  // UI string id; 0 draws no text
  int parent = -1;  // the parent's identifier, -1 for a top-level node
};

class CTreeReportHeader : public CCustomReportHeader {
  DECLARE_DYNCREATE(CTreeReportHeader)
 public:
  CTreeReportHeader() = default;
  CTreeReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns);

  // Adds a node under the first node (in pre-order) of the parent's identifier, or at the top;
  // FALSE (nothing added) when the parent is not in the tree.
  BOOL AddNode(const TreeHeaderNode& node);
  // The leaves in depth-first order take the column positions 0, 1, ... (up to count).
  void BindLeaves(int nColumns);
  // The leaves in depth-first order take the listed columns' item indices; leaves past the list
  // keep their identifier.
  void BindLeaves(const std::vector<int>& columnItems);
  // Levels below the root.
  int GetDepth() const;
  // The header stacks one caption row per level of the tree (at least one).
  int GetLevelCount() const override;
  // The captions of the leaf bound to the column position and of its groups, outermost first.
  CString GetColumnFullCaption(int nColumn) const;
  // The rectangle of node n within the header rectangle (empty for the root).
  CRect NodeRect(size_t n, const CRect& rcHeader) const;
  size_t NodeCount() const { return m_nodes.size(); }

  void Draw(CDC* pDC, CRect rcHeader, int nLeftOffset) override;

 private:
  struct Node {
    TreeHeaderNode data;
    int parent = -1;  // index in m_nodes
    std::vector<size_t> children;
  };
  void Leaves(size_t n, std::vector<size_t>* out) const;
  int Level(size_t n) const;      // root 1
  int OwnDepth(size_t n) const;   // 0 for a leaf
  int LeafWidth(size_t n) const;
  // The trade grids' column the leaf is bound to, when it is shown.
  CXTPReportColumn* LeafColumn(size_t n) const;
  std::vector<Node> m_nodes;      // m_nodes[0] is an implicit root
};

// Installs a tree header of the nodes on the grid, its leaves bound to the columns in order;
// FALSE without a grid window.
BOOL SetupTreeReportHeader(CXTPReportControl* pControl, const std::vector<TreeHeaderNode>& nodes);
// The same, the leaves bound to the listed columns' item indices (an empty list binds none).
BOOL SetupTreeReportHeader(CXTPReportControl* pControl, const std::vector<TreeHeaderNode>& nodes,
                           const std::vector<int>& columnItems);
