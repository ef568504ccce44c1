// CTickCreditRateWnd: the one-line strip of the Hong Kong page (kind 7) with the symbol's credit
// rates: the caption (string 42152), then the date and the texts of one record of the most recent
// date. The records are the key's database records of type 17; when several share the latest
// date the page's rotation timer shows them in turn. Right after RedrawNow the strip shows "--"
// for every value once. UI thread only.
#pragma once
#include <vector>

#include "miratholm/tick/hk/CTickNoToolChildWnd.h"

class CStringArray;

class CTickCreditRateWnd : public CTickNoToolChildWnd {
  DECLARE_DYNCREATE(CTickCreditRateWnd)

 public:
  void OnDraw(CDC* dc) override;
  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnColorSchemeChanged() override { Invalidate(); }
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  void DrawBackground(CDC* dc, int scale) override;
  void OnRotateTick() override;

  // Reads the records again; the number read.
  int ReloadRecords();
  // The record's texts; NULL for an index out of range, without a key or for 501 texts or more.
  CStringArray* GetRecord(int index);
  long GetRecordDate(int index);
  // 20260601 -> "2026/06/01"; any date of another length, or 0 and below, -> "".
  static CString FormatRecordDate(long date);
  int GetCurrentRecord() const { return m_current; }
  const std::vector<int>& GetLatestRecords() const { return m_latest; }
  // The texts the strip shows now: the date, then the record's texts ("--" once after RedrawNow).
  std::vector<CString> GetShownTexts();
  // What the last paint drew after the caption.
  const std::vector<CString>& GetPaintedTexts() const { return m_painted; }

 protected:
  void Paint(CDC* dc, const RECT& box);
  void RequestRecords();
  DECLARE_MESSAGE_MAP()

  std::vector<CStringArray*> m_records;  // the key's
  std::vector<CString> m_dates;
  std::vector<CString> m_sortedDates;
  CString m_latestDate;
  int m_current = 0;
  int m_rotation = 0;
  int m_captionWidth = 0;
  std::vector<int> m_latest;
  std::vector<CString> m_painted;
};
