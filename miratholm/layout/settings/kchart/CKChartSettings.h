// The per-frequency records of a K-line chart's settings: CKChartMainSetting (the price area:
// chart type, price scale, the overlays drawn on the prices and their parameters) and
// CSubChartSetting (one indicator area below it). Both are plain values; each saves and loads
// itself as the attributes of one child element of the pane's settings element, writing only
// what differs from a defaults record and taking what a file lacks from it.
#pragma once
#include <array>

#include "clientlibs/goxUtil/IAttrSet.h"
#include "platform/mfc/CString.h"

class CKChartMainSetting {
 public:
  CKChartMainSetting();
  CKChartMainSetting(const CKChartMainSetting&) = default;
  CKChartMainSetting& operator=(const CKChartMainSetting& other) {
    CKChartMainSetting copy(other);
    Swap(copy);
    return *this;
  }
  ~CKChartMainSetting() = default;
  void Swap(CKChartMainSetting& other) noexcept;
  // Every field but the area state; the comparison symbol counts only when other's type is 4
  // (the duel chart, the one chart that shows it).
  bool operator==(const CKChartMainSetting& other) const;
  bool operator!=(const CKChartMainSetting& other) const { return !(*this == other); }

  // Every attribute is optional: a missing one takes the field of defaults. Files of version
  // 107 and before hold the band widths in whole units. FALSE when a value cannot be read; the
  // fields read so far keep their new values.
  bool Load(IAttrSet* set, int version, const CKChartMainSetting* defaults);
  // Writes the attributes that differ from defaults (a list whole); never Y or the area state.
  bool Save(IAttrSet* set, int version, const CKChartMainSetting* defaults) const;

  // 5 (no price area) while the area is hidden.
  int GetType() const { return m_areaState == 3 ? 5 : m_type; }
  void SetType(int t) { m_type = t; }
  BOOL HasMainChart() const { return GetType() != 5; }
  int GetCoord() const { return m_coord; }
  // 1 linear or 2 logarithmic; other values are dropped.
  void SetCoord(int c) {
    if (c == 1 || c == 2) m_coord = c;
  }
  int GetOX(int i) const { return Get(m_ox, i); }
  void SetOX(int i, int v) { Set(m_ox, i, v); }
  void GetOXValues(int* a, int* b, int* c) const;
  void SetOXValues(int a, int b, int c) { m_ox = {a, b, c}; }
  int GetTLB() const { return m_tlb; }
  void SetTLB(int v) { m_tlb = v; }
  BOOL IsMAShown(int i) const { return i >= 0 && i < 6 && m_bMA[static_cast<size_t>(i)] != 0; }
  int SetMAShown(int i, BOOL flag) {
    Set(m_bMA, i, flag ? 1 : 0);
    return i;
  }
  int GetMA(int i) const { return Get(m_ma, i); }
  void SetMA(int i, int v) { Set(m_ma, i, v); }
  int GetMACalcType(int i) const { return Get(m_maCalcType, i); }
  void SetMACalcType(int i, int v) {
    if (v < 3) Set(m_maCalcType, i, v);
  }
  int GetMABasisType(int i) const { return Get(m_maBasisType, i); }
  void SetMABasisType(int i, int v) {
    if (v < 6) Set(m_maBasisType, i, v);
  }
  BOOL GetAlligator() const { return m_alligator; }
  void SetAlligator(BOOL f) { m_alligator = f != 0; }
  BOOL GetCDP() const { return m_cdp; }
  void SetCDP(BOOL f) { m_cdp = f != 0; }
  BOOL GetMAChannelShown() const { return m_bMAChannel; }
  void SetMAChannelShown(BOOL f) { m_bMAChannel = f != 0; }
  int GetMAChannel(int i) const { return Get(m_maChannel, i); }
  void SetMAChannel(int i, int v) { Set(m_maChannel, i, v); }
  BOOL GetBBandShown() const { return m_bBBand; }
  void SetBBandShown(BOOL f) { m_bBBand = f != 0; }
  int GetBBand(int i) const { return Get(m_bBand, i); }
  void SetBBand(int i, int v) { Set(m_bBand, i, v); }
  BOOL GetSARShown() const { return m_bSAR; }
  void SetSARShown(BOOL f) { m_bSAR = f != 0; }
  int GetSAR(int i) const { return Get(m_sar, i); }
  void SetSAR(int i, int v) { Set(m_sar, i, v); }
  BOOL GetIKHShown() const { return m_bIKH; }
  void SetIKHShown(BOOL f) { m_bIKH = f != 0; }
  int GetIKH(int i) const { return Get(m_ikh, i); }
  void SetIKH(int i, int v) { Set(m_ikh, i, v); }
  BOOL GetPVHAccumShown() const { return m_bPVHAccum; }
  void SetPVHAccumShown(BOOL f) { m_bPVHAccum = f != 0; }
  int GetPVHAccum(int i) const { return Get(m_pvhAccum, i); }
  void SetPVHAccum(int i, int v) { Set(m_pvhAccum, i, v); }
  int GetPVDisplayType() const { return m_pvDisplayType; }
  void SetPVDisplayType(int v) { m_pvDisplayType = v; }
  BOOL GetZigZagShown() const { return m_bZigZag; }
  void SetZigZagShown(BOOL f) { m_bZigZag = f != 0; }
  int GetZGParam() const { return m_zgParam; }
  void SetZGParam(int v) { m_zgParam = v; }
  int GetZGParamType() const { return m_zgParamType; }
  void SetZGParamType(int v) { m_zgParamType = v; }
  int GetZGCalcBasis() const { return m_zgCalcBasis; }
  void SetZGCalcBasis(int v) { m_zgCalcBasis = v; }
  BOOL GetCtrlCostShown() const { return m_bCtrlCost; }
  void SetCtrlCostShown(BOOL f) { m_bCtrlCost = f != 0; }
  int GetY() const { return m_y; }
  void SetY(int v) { m_y = v; }
  double GetYRatio() const { return m_yRatio; }
  void SetYRatio(double x) { m_yRatio = x; }
  CString GetCompareSymbol() const { return m_compareSymbol; }
  void SetCompareSymbol(const CString& text) { m_compareSymbol = text; }
  // 1 normal, 2 solo, 3 hidden.
  int GetAreaState() const { return m_areaState; }
  void SetAreaState(int s) { m_areaState = s; }

 private:
  template <size_t N>
  static int Get(const std::array<int, N>& a, int i) {
    return i >= 0 && static_cast<size_t>(i) < N ? a[static_cast<size_t>(i)] : -1;
  }
  template <size_t N>
  static void Set(std::array<int, N>& a, int i, int v) {
    if (i >= 0 && static_cast<size_t>(i) < N) a[static_cast<size_t>(i)] = v;
  }

  int m_type = 1;
  int m_coord = 1;
  std::array<int, 3> m_ox{1, 50, 3};
  int m_tlb = 3;
  std::array<int, 6> m_bMA{1, 1, 1, 1, 0, 0};
  std::array<int, 6> m_ma{5, 22, 65, 130, 200, 260};
  std::array<int, 6> m_maCalcType{};
  std::array<int, 6> m_maBasisType{};
  bool m_alligator = false;
  bool m_bMAChannel = false;
  std::array<int, 4> m_maChannel{10, 3, 3, 1};
  bool m_bBBand = false;
  // Second and third value: two implied decimals (200 is 2.00).
  std::array<int, 4> m_bBand{20, 200, 200, 1};
  bool m_bSAR = false;
  // Two, two and one implied decimals (0.02, 0.02, 0.2).
  std::array<int, 3> m_sar{2, 2, 2};
  bool m_cdp = false;
  bool m_bIKH = false;
  std::array<int, 3> m_ikh{9, 26, 52};
  bool m_bPVHAccum = false;
  std::array<int, 1> m_pvhAccum{10};
  int m_pvDisplayType = 0;
  bool m_bZigZag = false;
  int m_zgParam = 5;
  int m_zgParamType = 0;
  int m_zgCalcBasis = 3;
  bool m_bCtrlCost = false;
  int m_y = 0;
  double m_yRatio = 0.0;
  CString m_compareSymbol;
  int m_areaState = 1;
};

class CSubChartSetting {
 public:
  CSubChartSetting() = default;
  CSubChartSetting(const CSubChartSetting&) = default;
  CSubChartSetting& operator=(const CSubChartSetting& other) {
    CSubChartSetting copy(other);
    Swap(copy);
    return *this;
  }
  ~CSubChartSetting() = default;
  void Swap(CSubChartSetting& other) noexcept;
  // Every field but the area state.
  bool operator==(const CSubChartSetting& other) const;
  bool operator!=(const CSubChartSetting& other) const { return !(*this == other); }

  // Every attribute optional, taken from defaults when missing. Kind 2018 is read as 2004; files
  // of version 107 and before hold kind 1016's two longer periods as 28 and 42. The slot is
  // passed for information only.
  bool Load(IAttrSet* set, int slot, int version, const CSubChartSetting* defaults);
  bool Save(IAttrSet* set, int slot, int version, const CSubChartSetting* defaults) const;

  // FALSE while the area is hidden.
  BOOL IsShown() const { return m_areaState != 3 && m_shown; }
  void SetShown(BOOL flag) { m_shown = flag != 0; }
  // Entry 0 the family (1000, 2000, 0, 100 or 200), entry 1 the indicator kind.
  int GetKind(int i) const { return i >= 0 && i < 2 ? m_id[static_cast<size_t>(i)] : -1; }
  void SetKind(int i, int v) {
    if (i >= 0 && i < 2) m_id[static_cast<size_t>(i)] = v;
  }
  int GetParam(int i) const { return i >= 0 && i < 3 ? m_param[static_cast<size_t>(i)] : -1; }
  void SetParam(int i, int v) {
    if (i >= 0 && i < 3) m_param[static_cast<size_t>(i)] = v;
  }
  CString GetParamText() const { return m_paramText; }
  void SetParamText(const CString& text) { m_paramText = text; }
  int GetLabelShowType() const { return m_labelShowType; }
  void SetLabelShowType(int v) { m_labelShowType = v; }
  int GetY() const { return m_y; }
  void SetY(int v) { m_y = v; }
  double GetYRatio() const { return m_yRatio; }
  void SetYRatio(double x) { m_yRatio = x; }
  int GetAreaState() const { return m_areaState; }
  void SetAreaState(int s) { m_areaState = s; }

 private:
  bool m_shown = false;
  std::array<int, 2> m_id{1000, 1001};
  std::array<int, 3> m_param{6, 12, 2};
  CString m_paramText;
  int m_y = 0;
  double m_yRatio = 0.0;
  int m_labelShowType = 0;
  int m_areaState = 1;
};
