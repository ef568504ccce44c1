/*
 * Keeps the settings of the main chart and of one sub-chart in an attribute set, writing just the
 * values that differ from a set of defaults. Load and Save take those defaults from the caller, or
 * from a newly built object when given null. An omitted attribute is read back as the default, so
 * both sides need the same defaults and the same names. Load also converts some values from files
 * of version 107 and below. Swap and operator== list fields by hand, so a new field has to be
 * considered there as well as in Load and Save.
 */
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

#include <cmath>
#include <utility>

#include "clientlibs/goxUtil/CAttrSetHelper.h"

namespace {

template <size_t N>
void ReadList(CAttrSetHelper& h, LPCSTR name, std::array<int, N>& to, const std::array<int, N>& defaults,
              int minCount = 0) {
  h.GetOptionalAttr(name, to.data(), static_cast<int>(N), minCount, defaults.data());
}

// One differing element writes the whole list: with defaults 5,10,2 and values 5,12,2 the
// attribute holds all three numbers, not just the 12.
template <size_t N>
void WriteList(CAttrSetHelper& h, LPCSTR name, const std::array<int, N>& v, const std::array<int, N>& defaults) {
  if (v != defaults) h.SetAttr(name, v.data(), static_cast<int>(N));
}

void WriteInt(CAttrSetHelper& h, LPCSTR name, int v, int defaultValue) {
  if (v != defaultValue) h.SetAttr(name, v);
}

void WriteBool(CAttrSetHelper& h, LPCSTR name, bool v, bool defaultValue) {
  if (v != defaultValue) h.SetAttr(name, v);
}

// An exact comparison is enough here: a value that came from the default is the very same double,
// and any other value, however close, is written.
void WriteDouble(CAttrSetHelper& h, LPCSTR name, double v, double defaultValue) {
  if (v != defaultValue) h.SetAttr(name, v);
}

void WriteText(CAttrSetHelper& h, LPCSTR name, const CString& v, const CString& defaultValue) {
  if (v != defaultValue) h.SetAttr(name, v);
}

}  // namespace

CKChartMainSetting::CKChartMainSetting() = default;

// A field left out here would stay behind with its old object while the rest changed places. The
// area state is swapped too, although operator== does not compare it.
void CKChartMainSetting::Swap(CKChartMainSetting& o) noexcept {
  std::swap(m_type, o.m_type);
  std::swap(m_coord, o.m_coord);
  std::swap(m_ox, o.m_ox);
  std::swap(m_tlb, o.m_tlb);
  std::swap(m_bMA, o.m_bMA);
  std::swap(m_ma, o.m_ma);
  std::swap(m_maCalcType, o.m_maCalcType);
  std::swap(m_maBasisType, o.m_maBasisType);
  std::swap(m_alligator, o.m_alligator);
  std::swap(m_bMAChannel, o.m_bMAChannel);
  std::swap(m_maChannel, o.m_maChannel);
  std::swap(m_bBBand, o.m_bBBand);
  std::swap(m_bBand, o.m_bBand);
  std::swap(m_bSAR, o.m_bSAR);
  std::swap(m_sar, o.m_sar);
  std::swap(m_cdp, o.m_cdp);
  std::swap(m_bIKH, o.m_bIKH);
  std::swap(m_ikh, o.m_ikh);
  std::swap(m_bPVHAccum, o.m_bPVHAccum);
  std::swap(m_pvhAccum, o.m_pvhAccum);
  std::swap(m_pvDisplayType, o.m_pvDisplayType);
  std::swap(m_bZigZag, o.m_bZigZag);
  std::swap(m_zgParam, o.m_zgParam);
  std::swap(m_zgParamType, o.m_zgParamType);
  std::swap(m_zgCalcBasis, o.m_zgCalcBasis);
  std::swap(m_bCtrlCost, o.m_bCtrlCost);
  std::swap(m_y, o.m_y);
  std::swap(m_yRatio, o.m_yRatio);
  std::swap(m_compareSymbol, o.m_compareSymbol);
  std::swap(m_areaState, o.m_areaState);
}

bool CKChartMainSetting::operator==(const CKChartMainSetting& o) const {
  // The compare symbol matters just for type 4. Two settings of type 1 with different symbols are
  // equal; two of type 4 are not. Testing o's type alone is enough, because differing types fail
  // in the next statement anyway.
  if (o.m_type == 4 && m_compareSymbol != o.m_compareSymbol) return false;
  return m_type == o.m_type && m_coord == o.m_coord && m_ox == o.m_ox && m_tlb == o.m_tlb && m_bMA == o.m_bMA &&
         m_ma == o.m_ma && m_maCalcType == o.m_maCalcType && m_maBasisType == o.m_maBasisType &&
         m_alligator == o.m_alligator && m_bMAChannel == o.m_bMAChannel && m_maChannel == o.m_maChannel &&
         m_bBBand == o.m_bBBand && m_bBand == o.m_bBand && m_bSAR == o.m_bSAR && m_sar == o.m_sar &&
         m_cdp == o.m_cdp && m_bIKH == o.m_bIKH && m_ikh == o.m_ikh && m_bPVHAccum == o.m_bPVHAccum &&
         m_pvhAccum == o.m_pvhAccum && m_pvDisplayType == o.m_pvDisplayType && m_bZigZag == o.m_bZigZag &&
         m_zgParam == o.m_zgParam && m_zgParamType == o.m_zgParamType && m_zgCalcBasis == o.m_zgCalcBasis &&
         m_bCtrlCost == o.m_bCtrlCost && m_y == o.m_y && m_yRatio == o.m_yRatio;
}

// Any of the three pointers may be null, and that value is then skipped.
void CKChartMainSetting::GetOXValues(int* a, int* b, int* c) const {
  if (a) *a = m_ox[0];
  if (b) *b = m_ox[1];
  if (c) *c = m_ox[2];
}

// Returns false for a null set or a CException from the helper. Fields are assigned one by one as
// they are read, so a failure halfway leaves the earlier ones changed.
bool CKChartMainSetting::Load(IAttrSet* set, int version, const CKChartMainSetting* defaults) {
  if (!set) return false;
  const CKChartMainSetting fresh;
  // The reference binds to the caller's object or to fresh, which is declared first and so lives
  // as long as the reference is used.
  const CKChartMainSetting& d = defaults ? *defaults : fresh;
  try {
    CAttrSetHelper h(set);
    h.GetOptionalAttr("Type", m_type, d.m_type);
    h.GetOptionalAttr("Coord", m_coord, d.m_coord);
    ReadList(h, "OX", m_ox, d.m_ox);
    h.GetOptionalAttr("TLB", m_tlb, d.m_tlb);
    ReadList(h, "bMA", m_bMA, d.m_bMA);
    ReadList(h, "MA", m_ma, d.m_ma);
    ReadList(h, "MACalcType", m_maCalcType, d.m_maCalcType);
    ReadList(h, "MABasisType", m_maBasisType, d.m_maBasisType);
    h.GetOptionalAttr("Alligator", m_alligator, d.m_alligator);
    // Save uses this exact spelling of the name. Changing it on either side would make the flag in
    // stored files go unread.
    h.GetOptionalAttr("bMAChnnel", m_bMAChannel, d.m_bMAChannel);
    ReadList(h, "MAChannel", m_maChannel, d.m_maChannel, 3);
    h.GetOptionalAttr("bBBand", m_bBBand, d.m_bBBand);
    ReadList(h, "BBand", m_bBand, d.m_bBand, 3);
    if (version <= 107) {
      // Those files hold the band widths in whole units.
      static constexpr int kDecimals[4] = {0, 2, 2, 0};
      // The second and third values are multiplied by 100 and the other two by 1, so 20,2,2,0
      // becomes 20,200,200,0. This has to follow the read of BBand, and kDecimals needs an entry
      // for each element of m_bBand.
      for (size_t i = 0; i < m_bBand.size(); ++i)
        m_bBand[i] = static_cast<int>(m_bBand[i] * std::pow(10.0, kDecimals[i]));
    }
    h.GetOptionalAttr("bSAR", m_bSAR, d.m_bSAR);
    ReadList(h, "SAR", m_sar, d.m_sar);
    h.GetOptionalAttr("CDP", m_cdp, d.m_cdp);
    h.GetOptionalAttr("bIKH", m_bIKH, d.m_bIKH);
    ReadList(h, "IKH", m_ikh, d.m_ikh);
    h.GetOptionalAttr("bPVHAccum", m_bPVHAccum, d.m_bPVHAccum);
    ReadList(h, "PVHAccum", m_pvhAccum, d.m_pvhAccum);
    h.GetOptionalAttr("PVDisplayType", m_pvDisplayType, d.m_pvDisplayType);
    h.GetOptionalAttr("bZigZag", m_bZigZag, d.m_bZigZag);
    h.GetOptionalAttr("ZGParam", m_zgParam, d.m_zgParam);
    h.GetOptionalAttr("ZGParamType", m_zgParamType, d.m_zgParamType);
    h.GetOptionalAttr("ZGCalcBasis", m_zgCalcBasis, d.m_zgCalcBasis);
    h.GetOptionalAttr("bCtrlCost", m_bCtrlCost, d.m_bCtrlCost);
    // Save writes YRatio but not Y, so an object loaded from its output takes Y from the defaults.
    h.GetOptionalAttr("Y", m_y, d.m_y);
    h.GetOptionalAttr("YRatio", m_yRatio, d.m_yRatio);
    h.GetOptionalAttr("CompareSymbol", m_compareSymbol, d.m_compareSymbol);
  } catch (CException* e) {
    // MFC exceptions are caught by pointer, and Delete frees the object where that is needed.
    // Other exception types pass through to the caller.
    e->Delete();
    return false;
  }
  return true;
}

// The version is not used: the output has the current form whatever number is passed, with band
// values in the scaled units that Load expects above version 107.
bool CKChartMainSetting::Save(IAttrSet* set, int, const CKChartMainSetting* defaults) const {
  if (!set) return false;
  const CKChartMainSetting fresh;
  const CKChartMainSetting& d = defaults ? *defaults : fresh;
  try {
    CAttrSetHelper h(set);
    WriteInt(h, "Type", m_type, d.m_type);
    WriteList(h, "OX", m_ox, d.m_ox);
    WriteInt(h, "TLB", m_tlb, d.m_tlb);
    WriteList(h, "bMA", m_bMA, d.m_bMA);
    WriteList(h, "MA", m_ma, d.m_ma);
    WriteBool(h, "Alligator", m_alligator, d.m_alligator);
    WriteBool(h, "bMAChnnel", m_bMAChannel, d.m_bMAChannel);
    WriteList(h, "MAChannel", m_maChannel, d.m_maChannel);
    WriteBool(h, "bBBand", m_bBBand, d.m_bBBand);
    WriteList(h, "BBand", m_bBand, d.m_bBand);
    WriteBool(h, "bSAR", m_bSAR, d.m_bSAR);
    WriteList(h, "SAR", m_sar, d.m_sar);
    WriteBool(h, "CDP", m_cdp, d.m_cdp);
    WriteBool(h, "bIKH", m_bIKH, d.m_bIKH);
    WriteList(h, "IKH", m_ikh, d.m_ikh);
    WriteBool(h, "bPVHAccum", m_bPVHAccum, d.m_bPVHAccum);
    WriteList(h, "PVHAccum", m_pvhAccum, d.m_pvhAccum);
    WriteInt(h, "PVDisplayType", m_pvDisplayType, d.m_pvDisplayType);
    WriteBool(h, "bZigZag", m_bZigZag, d.m_bZigZag);
    WriteInt(h, "ZGParam", m_zgParam, d.m_zgParam);
    WriteInt(h, "ZGParamType", m_zgParamType, d.m_zgParamType);
    WriteInt(h, "ZGCalcBasis", m_zgCalcBasis, d.m_zgCalcBasis);
    WriteBool(h, "bCtrlCost", m_bCtrlCost, d.m_bCtrlCost);
    WriteDouble(h, "YRatio", m_yRatio, d.m_yRatio);
    WriteInt(h, "Coord", m_coord, d.m_coord);
    // Written for any chart type, though operator== looks at it for type 4 alone. Two settings
    // that compare equal can therefore save different text.
    WriteText(h, "CompareSymbol", m_compareSymbol, d.m_compareSymbol);
    WriteList(h, "MACalcType", m_maCalcType, d.m_maCalcType);
    WriteList(h, "MABasisType", m_maBasisType, d.m_maBasisType);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

void CSubChartSetting::Swap(CSubChartSetting& o) noexcept {
  std::swap(m_shown, o.m_shown);
  std::swap(m_id, o.m_id);
  std::swap(m_param, o.m_param);
  std::swap(m_paramText, o.m_paramText);
  std::swap(m_y, o.m_y);
  std::swap(m_yRatio, o.m_yRatio);
  std::swap(m_labelShowType, o.m_labelShowType);
  std::swap(m_areaState, o.m_areaState);
}

// The area state is left out, so a slot that differs in that alone still counts as equal. It is
// not loaded or saved either.
bool CSubChartSetting::operator==(const CSubChartSetting& o) const {
  return m_shown == o.m_shown && m_id == o.m_id && m_param == o.m_param && m_paramText == o.m_paramText &&
         m_y == o.m_y && m_yRatio == o.m_yRatio && m_labelShowType == o.m_labelShowType;
}

// The unnamed integer has no effect on what is read. As in the main setting, a failure partway
// keeps the fields already read.
bool CSubChartSetting::Load(IAttrSet* set, int, int version, const CSubChartSetting* defaults) {
  if (!set) return false;
  const CSubChartSetting fresh;
  const CSubChartSetting& d = defaults ? *defaults : fresh;
  try {
    CAttrSetHelper h(set);
    h.GetOptionalAttr("SubChart", m_shown, d.m_shown);
    ReadList(h, "ID", m_id, d.m_id);
    // Kind 2018 was folded into 2004.
    if (m_id[1] == 2018) m_id[1] = 2004;
    ReadList(h, "nParam", m_param, d.m_param);
    // Must come after both reads: the kind decides whether it applies, and reading nParam later
    // would overwrite the two numbers. The first parameter is kept, so 14,0,0 becomes 14,28,42.
    if (version <= 107 && m_id[1] == 1016) {
      m_param[1] = 28;
      m_param[2] = 42;
    }
    h.GetOptionalAttr("Param", m_paramText, d.m_paramText);
    h.GetOptionalAttr("Y", m_y, d.m_y);
    h.GetOptionalAttr("YRatio", m_yRatio, d.m_yRatio);
    h.GetOptionalAttr("LabelShowType", m_labelShowType, d.m_labelShowType);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

// Both integers are ignored, so the same setting and defaults give the same attributes for any
// slot or version.
bool CSubChartSetting::Save(IAttrSet* set, int, int, const CSubChartSetting* defaults) const {
  if (!set) return false;
  const CSubChartSetting fresh;
  const CSubChartSetting& d = defaults ? *defaults : fresh;
  try {
    CAttrSetHelper h(set);
    WriteBool(h, "SubChart", m_shown, d.m_shown);
    // Both ids are written even if just the kind differs, so a reader gets the family and the kind
    // together.
    WriteList(h, "ID", m_id, d.m_id);
    WriteList(h, "nParam", m_param, d.m_param);
    WriteText(h, "Param", m_paramText, d.m_paramText);
    WriteDouble(h, "YRatio", m_yRatio, d.m_yRatio);
    WriteInt(h, "LabelShowType", m_labelShowType, d.m_labelShowType);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}
