// The news bar's settings (the strip of headlines at the bottom of a main frame): how many
// headline rows it shows (3 to 10), its font, and whether it shows only chosen news providers
// and categories, with the chosen ids. Kept as attributes (Rows, FontSize, TextFontFace,
// FilterProvider, FilterCat, arProvider, arCat). UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

class IAttrSet;

class CNewsBarModeData {
 public:
  static constexpr int kMinRows = 3;
  static constexpr int kMaxRows = 10;

  CNewsBarModeData();
  CNewsBarModeData(const CNewsBarModeData& other) { CopyFrom(other); }
  CNewsBarModeData& operator=(const CNewsBarModeData& other) {
    CopyFrom(other);
    return *this;
  }

  void CopyFrom(const CNewsBarModeData& other);
  // A missing or bad value keeps its default; FALSE without a set.
  BOOL Load(IAttrSet* set);
  BOOL Save(IAttrSet* set) const;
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
  // A count outside 3..10 gives the default 3.
  void SetRows(int rows);
  int GetFontSize() const { return m_nFontSize; }
  void SetFontSize(int size) { m_nFontSize = size; }
  const CString& GetTextFontFace() const { return m_strTextFontFace; }
  void SetTextFontFace(const CString& face) { m_strTextFontFace = face; }
  void SetProviderIds(const CStringArray& ids) { m_arProvider.Copy(ids); }
  void SetCategoryIds(const CStringArray& ids) { m_arCat.Copy(ids); }

  int m_nFilterProvider = 0;
  int m_nFilterCat = 0;
  CStringArray m_arProvider;
  CStringArray m_arCat;

 private:
  int m_nRows = kMinRows;
  int m_nFontSize = 0;
  CString m_strTextFontFace;
};
