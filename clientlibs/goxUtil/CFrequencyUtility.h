// The chart frequencies (FrequencyType codes) and their classes, texts and menu commands.
//
//   1 tick;  minutes: 2 (1 min), 18 (3 min), 3 (5 min), 4 (10 min), 5 (15 min), 17 (20 min),
//   6 (30 min), 7 (60 min);  8 day, 9 week, 10 month;  11, 12, 13 their adjusted-price forms
//   (each 3 above its plain form);  14 quarter, 15 half year, 16 year (the "other" class).
//
// The frequency commands 8602 .. 8616 name the first fifteen in display order (1, 2, 18, 3, 4,
// 5, 17, 6, 7, 8 ... 13). Texts come from the string table (ids 961 .. 978 for lists, 981 .. 998
// for chart titles, each id 960 or 980 plus the code).
#pragma once
#include "platform/mfc/CString.h"

typedef int FrequencyType;

class CFrequencyUtility {
 public:
  static BOOL IsTick(FrequencyType f) { return f == 1; }
  static BOOL IsMin(FrequencyType f) { return (f >= 2 && f <= 7) || f == 17 || f == 18; }
  static BOOL IsDWM(FrequencyType f) { return f >= 8 && f <= 10; }
  static BOOL IsAdjustDWM(FrequencyType f) { return f >= 11 && f <= 13; }
  static BOOL IsDAdjustD(FrequencyType f) { return f == 8 || f == 11; }
  static BOOL IsWAdjustW(FrequencyType f) { return f == 9 || f == 12; }
  static BOOL IsMAdjustM(FrequencyType f) { return f == 10 || f == 13; }
  // Codes 14 .. 16 and anything else outside the classes above.
  static BOOL IsOther(FrequencyType f) { return !IsTick(f) && !IsMin(f) && !IsDWM(f) && !IsAdjustDWM(f); }
  // A code a setting may hold: 1 .. 18.
  static BOOL IsValid(FrequencyType f) { return f >= 1 && f <= 18; }

  // Frequencies offered in lists: 15 (tick to adjusted month), or all 18 with bAll.
  static int size(BOOL bAll);

  // The list text and the chart-title text of a code; "" for a code that is not valid.
  static CString GetDlgString(FrequencyType f);
  static CString GetKChartString(FrequencyType f);

  // Command 8602 .. 8616 to its frequency; 0 for any other command.
  static FrequencyType SwitchFrequencyType(UINT nCommandID);
  // The command of a frequency; 0 for a frequency without one (14 .. 16, invalid codes).
  static UINT SwitchKChartPopupID(FrequencyType f);
};
