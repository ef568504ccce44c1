// CTickSubWndTabStrip: the tick pane's strip of the sub-window kinds it offers for its symbol,
// one tab per kind (named by string 39050 + kind) in the pane's order, the kind shown selected.
// The pane decides what is offered and shows the kinds; the strip keeps its selection on an
// offered kind, and a wanted kind the symbol does not offer gives way to the layout's default.
// Without more than one kind the strip has no tabs. UI thread only.
#pragma once
#include "miratholm/common/controls/CToolTipTabCtrl.h"

class CTickModeData;

// What the strip asks of its pane.
class ITickSubWndOffer {
 public:
  virtual ~ITickSubWndOffer() = default;
  virtual CTickModeData* SubWndSettings() = 0;
  virtual int OfferedKindCount() const = 0;
  // The kind of tab i and the tab of a kind (-1 when not offered).
  virtual int OfferedKindAt(int i) const = 0;
  virtual int OfferedTabOf(int kind) const = 0;
  // The kind a layout shows when the wanted one is not offered.
  virtual int DefaultSubWndKind(int layout) = 0;
  // Shows the kind in the free slot (the settings keep their choice).
  virtual void ShowSubWndKind(int kind) = 0;
};

class CTickSubWndTabStrip : public CToolTipTabCtrl {
 public:
  static constexpr UINT kKindNameBase = 39050;  // + kind
  static constexpr int kFirstKind = 3;
  static constexpr int kKindsWithoutPane = 19;

  void SetOffer(ITickSubWndOffer* offer) { m_pOffer = offer; }
  // The settings' wanted kind shown (or the layout's default when the symbol does not offer it),
  // the tabs rebuilt and that kind selected. FALSE without settings.
  BOOL Refresh();
  // One tab per offered kind, none for a single kind.
  void RebuildTabs();
  BOOL SelectSettingsKind();
  // Selects the kind's tab; a kind not offered makes the first tab's kind current. FALSE when
  // that tab does not exist.
  BOOL SelectKind(int kind);
  int GetCurrentKind() const { return m_nKind; }
  int GetKindCount() const;
  BOOL HasTabs() const { return GetKindCount() > 1; }
  int GetDefaultKind();

 private:
  int TabOf(int kind) const { return m_pOffer ? m_pOffer->OfferedTabOf(kind) : kind; }
  int KindAt(int tab) const { return m_pOffer ? m_pOffer->OfferedKindAt(tab) : tab; }

  ITickSubWndOffer* m_pOffer = nullptr;
  int m_nKind = kFirstKind;
};
