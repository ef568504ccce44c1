/*
 * Walks the pane's object list and has the tool manager draw the objects that belong to the pass
 * and the area. Each object that fits the pass is cloned, and both object and clone get default
 * colours if theirs are unset. The area is checked after that, so colours are also filled in for
 * objects of other areas. Drawing uses the clone, which lets the area name be replaced without
 * touching the list.
 */
#include "miratholm/common/paint/ChartToolPasses.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kFirstLineColorId = 260;  // + kind, for kinds 1 to 12
constexpr int kRectLineColorId = 280, kCircleLineColorId = 281;
constexpr int kCircleFillColorId = 283, kRectFillColorId = 284;

int SchemeColor(CColorScheme* pScheme, int id) {
  return pScheme && id >= 0 ? static_cast<int>(pScheme->GetColor(id)) : -1;
}

CColorScheme* PaneScheme(IChartToolPane* pPane) {
  return GetPaintHost()->GetColorScheme(pPane ? pPane->GetChartWnd() : nullptr);
}

// Step 1: an object whose line colour is unset takes its kind's defaults (arrows and comments
// keep theirs), in the list and in the drawing copy; the set's tool text is saved again.
void FillDefaultColors(IChartToolPane* pPane, IChartToolMgr* pMgr, IChartToolList* pList, IChartToolObject* pObject,
                       IChartToolObject* pCopy) {
  const int kind = pObject->GetKind();
  if (pObject->GetLineColor() != -1 || kind == kChartToolArrowUp || kind == kChartToolArrowDown ||
      kind == kChartToolComment || !pMgr->HasCurrentTool())
    return;
  // The copy was cloned before the colours were known, so it needs them as well, or this paint
  // would still draw with unset ones.
  const int line = pMgr->GetDefaultLineColor(pPane, kind), fill = pMgr->GetDefaultFillColor(pPane, kind);
  pObject->SetColors(line, fill);
  pList->UpdateToolData();
  pCopy->SetColors(line, fill);
}

// Step 2: whether the object lives on the area (its index, and its name against the hooked one).
bool OnArea(const IChartToolObject* pObject, int nAreaIndex, const CString& strHooked) {
  // The names are compared without regard to case.
  return pObject->GetAreaIndex() == nAreaIndex && _mbsicmp(pObject->GetAreaName(), strHooked) == 0;
}

enum class Pass { kTools, kShapes };

void DrawOrdinary(Pass pass, IChartToolPane* pPane, CDC* pDC, int nAreaIndex, const CString& strAreaName, void* pExtra) {
  IChartToolList* list = pPane ? pPane->GetChartToolList() : nullptr;
  IChartToolMgr* mgr = pPane ? pPane->GetChartToolMgr() : nullptr;
  if (!list || !mgr) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    IChartToolObject* object = list->GetAt(i);
    if (!object || object->GetFlag() != 0) continue;
    const bool shape = object->GetKind() == kChartToolRect || object->GetKind() == kChartToolCircle;
    // Skips what belongs to the other pass: in the tools pass a rectangle gives true != false and
    // is left out, while a trend line gives false != false and goes on.
    if (shape != (pass == Pass::kShapes)) continue;
    std::unique_ptr<IChartToolObject> copy = object->Clone();
    if (!copy) continue;
    FillDefaultColors(pPane, mgr, list, object, copy.get());
    // The hook may rewrite its argument, so each object starts again from the name passed in.
    CString hooked = strAreaName;
    pPane->HookAreaName(&hooked);
    if (!OnArea(object, nAreaIndex, hooked)) continue;
    // Matching used the hooked name, but the tool sees the name of the area being painted.
    copy->SetAreaName(strAreaName);
    mgr->DrawObject(object->GetKind(), pPane, pDC, copy.get(), pExtra);
  }
  // Runs after the loop, so the marks lie over the objects, and also when the list is empty.
  mgr->DrawObject(0, pPane, pDC, nullptr, pExtra);
}

}  // namespace

int ChartToolDefaultLineColor(CColorScheme* pScheme, int nKind) {
  // Kind 1 takes colour 261 and kind 12 takes 272.
  if (nKind >= 1 && nKind <= 12) return SchemeColor(pScheme, kFirstLineColorId + nKind);
  if (nKind == kChartToolRect) return SchemeColor(pScheme, kRectLineColorId);
  if (nKind == kChartToolCircle) return SchemeColor(pScheme, kCircleLineColorId);
  return -1;
}

int ChartToolDefaultFillColor(CColorScheme* pScheme, int nKind) {
  if (nKind == kChartToolRect) return SchemeColor(pScheme, kRectFillColorId);
  if (nKind == kChartToolCircle) return SchemeColor(pScheme, kCircleFillColorId);
  return -1;
}

int IChartToolMgr::GetDefaultLineColor(IChartToolPane* pPane, int nKind) {
  return ChartToolDefaultLineColor(PaneScheme(pPane), nKind);
}

int IChartToolMgr::GetDefaultFillColor(IChartToolPane* pPane, int nKind) {
  return ChartToolDefaultFillColor(PaneScheme(pPane), nKind);
}

void ForEachChartTool(IChartToolPane* pPane, CDC* pDC, int nAreaIndex, CString strAreaName, void* pExtra) {
  DrawOrdinary(Pass::kTools, pPane, pDC, nAreaIndex, strAreaName, pExtra);
}

void ForEachChartShape(IChartToolPane* pPane, CDC* pDC, int nAreaIndex, CString strAreaName, void* pExtra) {
  DrawOrdinary(Pass::kShapes, pPane, pDC, nAreaIndex, strAreaName, pExtra);
}

// Unlike the ordinary passes, this one takes shapes and other tools together and draws no marks of
// the modify tool at the end.
void ForEachFlaggedChartTool(IChartToolPane* pPane, CDC* pDC, int nAreaIndex, CString strAreaName, void* pExtra) {
  IChartToolList* list = pPane ? pPane->GetChartToolList() : nullptr;
  IChartToolMgr* mgr = pPane ? pPane->GetChartToolMgr() : nullptr;
  if (!list || !mgr) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    IChartToolObject* object = list->GetAt(i);
    if (!object || object->GetFlag() == 0) continue;
    std::unique_ptr<IChartToolObject> copy = object->Clone();
    if (!copy) continue;
    FillDefaultColors(pPane, mgr, list, object, copy.get());
    if (object->GetAreaIndex() != nAreaIndex) continue;
    CString hooked = strAreaName;
    pPane->HookAreaName(&hooked);
    // An object of this area is drawn under the painted area's name. If the names differ, it is
    // skipped unless the hook gave "2"; then its copy keeps its own name.
    if (_mbsicmp(object->GetAreaName(), hooked) == 0) {
      copy->SetAreaName(strAreaName);
    } else if (_mbsicmp(hooked, "2") != 0) {
      continue;
    }
    mgr->DrawObject(object->GetKind(), pPane, pDC, copy.get(), pExtra);
  }
}
