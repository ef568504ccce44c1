// The bar pane's settings (pane mode 2): the items it shows in order (BarID), the marked ones
// (Select), the title line and the fonts of the shared part, persisted as attributes of the
// mode's element. UI thread only.
#pragma once
#include <vector>

#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CPtrArray.h"

struct ModeField;

class CBarModeData : public CModeData {
  DECLARE_DYNCREATE(CBarModeData)

 public:
  CBarModeData();
  CBarModeData(const CBarModeData& other) : CModeData(other) { *this = other; }
  // The title flag, the fonts, BarID and Select; not the shared flag words.
  CBarModeData& operator=(const CBarModeData& other);

  void CopyFrom(const CModeData* other) override;
  void ResetToDefaults() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;

  CUIntArray& GetBarIDs() { return m_arBarID; }
  CUIntArray& GetSelectIDs() { return m_arSelect; }
  void SetBarIDs(const CUIntArray& ids);
  void SetSelectIDs(const CUIntArray& ids);
  int GetShowTitle() const { return m_nShowTitle; }
  void SetShowTitle(int v) { m_nShowTitle = v; }

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  int m_nShowTitle = 1;
  CUIntArray m_arBarID, m_arSelect;
};
