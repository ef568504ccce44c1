// CReportSummaryPanel: the block of items above a report grid, each a label, a colon and a
// value, in columns (for the summary records: eight items in three columns, 0-2, 3-4 and 5-7).
// Labels are UI strings with consecutive ids, loaded on every draw. What no longer fits shrinks
// to a dot; items that reach the panel's bottom are not drawn. UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/afxwin.h"

class CReportSummaryPanel : public CObject {
 public:
  CReportSummaryPanel() = default;
  ~CReportSummaryPanel() override = default;

  BOOL SetLayout(int columns, int count);
  // values and colours have count entries each and may be NULL: before any values only labels
  // and colons are drawn (later calls without values keep those set before); without colours
  // every item is blue.
  BOOL SetTexts(const CString* values, const COLORREF* colours);
  // Draws into panel; the labels are UI strings firstLabelId, firstLabelId + 1, ...; item 5's
  // value is red unless plainItem5.
  virtual BOOL Draw(RECT panel, CDC* dc, CFont* labelFont, CFont* valueFont, UINT firstLabelId, BOOL plainItem5);

  // The labels of the last draw (test and owner use).
  const std::vector<CString>& GetLabels() const { return m_labels; }

 private:
  void DrawItem(int i, const RECT& panel, CRect label, CRect colon, CRect value, CDC* dc, CFont* labelFont,
                CFont* valueFont, BOOL plainItem5, int k);
  int ColumnOf(int item) const;

  std::vector<CString> m_labels;
  std::vector<CString> m_values;
  std::vector<CRect> m_labelColumns;
  std::vector<CRect> m_valueColumns;
  std::vector<COLORREF> m_colours;
  int m_columns = 0;
  int m_count = 0;
  int m_gap2 = 0;
  int m_gap3 = 0;
  BOOL m_labelsOnly = TRUE;
};
