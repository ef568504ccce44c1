// The chart drawing-object passes: a chart pane paints the user's drawing objects (trend lines,
// Fibonacci figures, rectangles, circles, comments and the other drawing tools) of one chart area
// by three passes: ordinary objects, flagged objects, and rectangles and circles. Each pass also
// gives an object whose colours are still unset the default colours of its tool kind, and saves
// the pane's tool text again when it did.
//
// The drawing tools, their manager and the pane's settings set live above the common helpers;
// the chart surface implements IChartToolPane and hands out its object list and tool manager
// through the interfaces below. UI thread only, while the pane paints.
#pragma once

#include <memory>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CDC;
class CWnd;
class CColorScheme;
class IChartToolPane;

// Tool kinds the passes treat apart.
enum : int {
  kChartToolArrowUp = 15,
  kChartToolArrowDown = 16,
  kChartToolRect = 17,
  kChartToolCircle = 18,
  kChartToolComment = 19,
};

// One drawing object: what the passes read and write of it. The list's own object keeps the
// colours; drawing works on a copy (Clone), whose area name the pass may replace.
class IChartToolObject {
 public:
  virtual ~IChartToolObject() = default;
  virtual int GetKind() const = 0;
  virtual CString GetAreaName() const = 0;
  virtual void SetAreaName(const CString& strName) = 0;
  virtual int GetAreaIndex() const = 0;
  // 0 for ordinary objects.
  virtual BYTE GetFlag() const = 0;
  // Colours as stored; -1 while unset.
  virtual int GetLineColor() const = 0;
  virtual int GetFillColor() const = 0;
  virtual void SetColors(int nLineColor, int nFillColor) = 0;
  virtual std::unique_ptr<IChartToolObject> Clone() const = 0;
};

// The drawing objects of a pane's settings set, in list order.
class IChartToolList {
 public:
  virtual ~IChartToolList() = default;
  virtual int GetCount() const = 0;
  virtual IChartToolObject* GetAt(int nIndex) = 0;
  // Rebuilds the set's saved tool text from its objects.
  virtual void UpdateToolData() = 0;
};

// The drawing-tool manager of the pane's page view or main frame.
class IChartToolMgr {
 public:
  virtual ~IChartToolMgr() = default;
  // Whether a tool type is current.
  virtual BOOL HasCurrentTool() = 0;
  // The tool of the kind draws the object; kind 0 with no object lets the modify tool draw its
  // own marks.
  virtual void DrawObject(int nKind, IChartToolPane* pPane, CDC* pDC, IChartToolObject* pObject, void* pExtra) = 0;
  // The default colours of a tool kind on the pane (-1: the kind has none); by default the
  // pane's scheme colours of ChartToolDefaultLineColor and ChartToolDefaultFillColor.
  virtual int GetDefaultLineColor(IChartToolPane* pPane, int nKind);
  virtual int GetDefaultFillColor(IChartToolPane* pPane, int nKind);
};

class IChartToolPane {
 public:
  virtual ~IChartToolPane() = default;
  // NULL when neither the page view nor the main frame has one.
  virtual IChartToolMgr* GetChartToolMgr() = 0;
  // The objects of the pane's settings set; NULL without a set or an object list.
  virtual IChartToolList* GetChartToolList() = 0;
  // May rewrite the name of the area being painted before objects are matched against it.
  virtual void HookAreaName(CString* pName) {}
  // The chart window, whose colour scheme gives the default colours.
  virtual CWnd* GetChartWnd() { return nullptr; }
};

// The scheme colour a tool kind starts with: lines 260 + kind for kinds 1 to 12, 280 for
// rectangles, 281 for circles; fills 284 for rectangles, 283 for circles. -1 for other kinds or
// without a scheme.
int ChartToolDefaultLineColor(CColorScheme* pScheme, int nKind);
int ChartToolDefaultFillColor(CColorScheme* pScheme, int nKind);

// Ordinary objects (flag 0) other than rectangles and circles of the area, then the modify
// tool's marks.
void ForEachChartTool(IChartToolPane* pPane, CDC* pDC, int nAreaIndex, CString strAreaName, void* pExtra);
// Flagged objects of the area index: those of the area, and all of them on an area whose name
// the pane's hook turns into "2" (drawn with their own area name).
void ForEachFlaggedChartTool(IChartToolPane* pPane, CDC* pDC, int nAreaIndex, CString strAreaName, void* pExtra);
// Ordinary rectangles and circles of the area, then the modify tool's marks.
void ForEachChartShape(IChartToolPane* pPane, CDC* pDC, int nAreaIndex, CString strAreaName, void* pExtra);
