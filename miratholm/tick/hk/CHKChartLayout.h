// The areas of the Hong Kong intraday chart (plot, price and volume plots, their label columns
// and the time row) and the free functions that map prices and volumes to pixels and back.
#pragma once
#include "miratholm/tick/hk/CHKTimeMap.h"

class CDC;
class CFontRef;
class CWnd;

// Chart text (time, price and volume labels) is measured and drawn one size step below the set
// font size.
class CHKChartTextComponent : public CHKChartComponent {
 public:
  CFontRef* GetFont() const;
};

class CHKChartLayout : public CHKChartTextComponent {
 public:
  enum { kPlot, kPricePlot, kPriceLabels, kVolumePlot, kVolumeLabels, kUnused, kTimeRow, kAreaCount };
  int m_nPriceLabelWidth = 0;
  int m_nVolumeLabelWidth = 0;
  // The seven areas of a client rectangle, in the order of the enum; FALSE when the rectangle is
  // empty, there is no font or the plot has no room.
  BOOL CalcAreas(CDC* dc, const RECT& client, RECT out[kAreaCount]) const;
  BOOL GetArea(CWnd* wnd, int which, RECT* out) const;
};

// Base of the two scales: the label height (the text height of "0" times 108/100).
class CHKChartScale : public CHKChartTextComponent {
 public:
  int GetLabelHeight(CDC* dc) const;
};

// Price to y. Single mode maps [low, high] into upper; split mode maps [ref, high] into upper
// and [low, ref] into lower.
int PriceToY(int value, const RECT& upper, const RECT& lower, int ref, int high, int low, BOOL single);
double PriceToYf(double value, const RECT& upper, const RECT& lower, double ref, double high, double low,
                 BOOL single);
double YToPrice(double y, const RECT& upper, const RECT& lower, double ref, double high, double low, BOOL single);
int VolumeToY(double v, const RECT& plot, double maximum);
double YToVolume(int y, const RECT& plot, double maximum);
