// The market's calendar is the clock layer's (sim/clock/SimCalendar.h), which the books read too.
#pragma once
#include "sim/clock/SimCalendar.h"
