// The news bar's settings (the strip of headlines at the bottom of a main frame): how many
// headline rows it shows (3 to 10), its font, and whether it shows only chosen news providers
// and categories, with the chosen ids. Kept as attributes (Rows, FontSize, TextFontFace,
// FilterProvider, FilterCat, arProvider, arCat). UI thread only.
#pragma once
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

class IAttrSet;

// A configuration store of named sections holding integers and texts (a main frame keeps one
// in the user's profile). A missing value loads as the default given.
class IConfigStore {
 public:
  virtual ~IConfigStore() = default;
  virtual int LoadInt(LPCSTR szSection, LPCSTR szKey, int nDefault) = 0;
  virtual CString LoadString(LPCSTR szSection, LPCSTR szKey, LPCSTR szDefault) = 0;
  virtual BOOL SaveInt(LPCSTR szSection, LPCSTR szKey, int nValue) = 0;
  virtual BOOL SaveString(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue) = 0;
};

// A settings object of the common base, so that it carries the base's font and takes part in
// its copy and validation; no pane mode names it.
class CNewsBarModeData : public CModeData {
  DECLARE_DYNCREATE(CNewsBarModeData)

 public:
  static constexpr int kMinRows = 3;
  static constexpr int kMaxRows = 10;

  CNewsBarModeData();
  CNewsBarModeData(const CNewsBarModeData& other) : CModeData() { CopyFrom(other); }
  CNewsBarModeData& operator=(const CNewsBarModeData& other) {
    CopyFrom(other);
    return *this;
  }

  // The base's font check, then rows outside 3..10 become 3.
  void Validate() override;
  // The base's part, then the bar's own (other is a CNewsBarModeData).
  void CopyFrom(const CModeData* other) override;
  // The rows, the font, the filter flags and the id lists.
  void Assign(const CNewsBarModeData& other);
  void CopyFrom(const CNewsBarModeData& other) { Assign(other); }
  // Load: a missing or bad value takes its default ("FontSize" 0, the system's faces, Rows 3),
  // unchecked; Save writes the font only once the settings have been set up (the Init flag).
  // FALSE without a set or when the set fails.
  using CModeData::Load;
  using CModeData::Save;
  BOOL Load(IAttrSet* set);
  BOOL Save(IAttrSet* set) const;
  BOOL Load(IAttrSet* set, int) override { return Load(set); }
  BOOL Save(IAttrSet* set, int) override { return static_cast<const CNewsBarModeData*>(this)->Save(set); }
  // In section "Setting" of a frame's store: the filter flags, the id lists joined with ",",
  // Rows, FontSize and TextFontFace (the digit face is not kept there). Loading checks the
  // result (Validate). FALSE and nothing changed without a store.
  static constexpr const char* kConfigSection = "Setting";
  BOOL SaveToConfig(IConfigStore* store) const;
  BOOL LoadFromConfig(IConfigStore* store);
  // TRUE when the rows, the two filter flags or the id lists differ.
  BOOL Differs(const CNewsBarModeData& other) const;
  // TRUE when the filter differs: the two flags or the id lists (in count, or an id at the same
  // place); TRUE for NULL. The rows and the font do not count.
  BOOL IsFilterDifferent(const CNewsBarModeData* other) const;
  // The id lists as a frame's profile keeps them: the ids joined with "," (nothing before the
  // first or after the last); read back cut at every comma, empty pieces dropped.
  static CString JoinIds(const CStringArray& ids);
  static void SplitIds(const CString& text, CStringArray& ids);

  int GetRows() const { return m_nRows; }
  // Unchecked: the dialog offers 3..10 only, and Validate puts any other count back to 3.
  void SetRows(int rows);
  // The base's font, read from a const copy too.
  int GetFontSize() const { return const_cast<CFontSetting&>(m_font).FontSize(); }
  const CString& GetTextFontFace() const { return const_cast<CFontSetting&>(m_font).TextFontFace(); }
  void SetProviderIds(const CStringArray& ids) { m_arProvider.Copy(ids); }
  void SetCategoryIds(const CStringArray& ids) { m_arCat.Copy(ids); }

  int m_nFilterProvider = 0;
  int m_nFilterCat = 0;
  CStringArray m_arProvider;
  CStringArray m_arCat;

 private:
  int m_nRows = kMinRows;
};
