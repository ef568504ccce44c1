// The advance/decline pane's settings (pane mode 3): the statistic it draws (AdvID 1..12), the
// drawing type (1 or 2), whether the statistic is drawn over the index (Overlap), the title line,
// the line width and the fonts of the shared part. Every setting persists as an attribute of the
// mode's element. UI thread only.
#pragma once
#include <vector>

#include "miratholm/layout/settings/CModeData.h"

struct ModeField;

class CAdvModeData : public CModeData {
  DECLARE_DYNCREATE(CAdvModeData)

 public:
  CAdvModeData() : CModeData(3) {}
  CAdvModeData(const CAdvModeData& other) : CModeData(other) { *this = other; }
  // The title flag, the fonts, AdvID, Type, Overlap and LineWidth; not the shared flag words.
  CAdvModeData& operator=(const CAdvModeData& other);

  // A statistic of 0 or above 12 becomes the first, drawn as type 1.
  void Validate() override;
  void CopyFrom(const CModeData* other) override;
  // The fonts only; the pane's own settings keep their values.
  void ResetToDefaults() override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;

  int GetShowTitle() const { return m_nShowTitle; }
  void SetShowTitle(int v) { m_nShowTitle = v; }
  int GetOverlap() const { return m_nOverlap; }
  void SetOverlap(int v) { m_nOverlap = v; }
  int GetAdvID() const { return m_nAdvID; }
  void SetAdvID(int v) { m_nAdvID = v; }
  int GetType() const { return m_nType; }
  void SetType(int v) { m_nType = v; }
  int GetLineWidth() const { return m_nLineWidth; }
  void SetLineWidth(int v) { m_nLineWidth = v; }

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();

  int m_nShowTitle = 1;
  int m_nOverlap = 0;
  int m_nAdvID = 0;
  int m_nType = 2;
  int m_nLineWidth = 2;
};
