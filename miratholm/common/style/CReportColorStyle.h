// The colour style of the account report windows and their rows: one value (0 the dark style,
// any other the light one, the default) and the fixed table of colour ids 1 to 270 it looks up.
#pragma once
#include "platform/win32/wintypes.h"

// The colour of a colour id of the report windows' colour tables.
class IReportColorStyle {
 public:
  virtual ~IReportColorStyle() = default;
  virtual COLORREF GetStyleColor(int nId) const = 0;
};

class CReportColorStyle : public IReportColorStyle {
 public:
  void SetStyle(int style) { m_nStyle = style; }
  int GetStyle() const { return m_nStyle; }
  // The colour of the id in the style's column; an id outside the table's blocks is answered as
  // id 1 (black, white in the dark style).
  COLORREF GetStyleColor(int id) const override;

 private:
  int m_nStyle = 1;
};
