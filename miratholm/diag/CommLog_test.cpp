// The communication log: the day's XML file per kind, appended entry by entry and read back,
// and its dialog showing the day's entries and taking new ones.
#include "miratholm/diag/CommLog.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "miratholm/diag/diag_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// Takes the year and month as written and shifts them to the base of struct tm. With tm_isdst at
// -1 mktime works out daylight saving itself, so the result falls on the same local day that
// CommLogFile derives from it.
time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
  struct tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return mktime(&t);
}

// The value 7 differs from the default 0, so a load that gives 0 shows that the value was not
// stored.
std::unique_ptr<CommLogEntry> Entry(int kind, const COleDateTime& when, const char* text) {
  auto e = std::make_unique<CommLogEntry>();
  e->kind = kind;
  e->time = when;
  e->text = text;
  e->value = 7;
  return e;
}

class CommLogTest : public diagtest::WindowTest {};

TEST_F(CommLogTest, EntriesGoToTheFileOfTheirKindAndTheDayOfTheWrite) {
  const time_t day = LocalTime(2026, 12, 17, 10, 0, 0);
  CommLogEntries two;
  two.push_back(Entry(1, COleDateTime(2026, 12, 17, 9, 0, 1), "order report connected"));
  // Angle brackets, an ampersand and quotes must be escaped in the attribute and come back
  // unchanged.
  two.push_back(Entry(1, COleDateTime(2026, 12, 17, 9, 0, 2), "fill <report> & \"quotes\""));
  ASSERT_TRUE(CommLogIO(COMMLOG_APPEND, 1, two, day));
  // Written after midnight, an event of the day before goes to the new day's file.
  CommLogEntries late;
  late.push_back(Entry(0, COleDateTime(2026, 12, 17, 23, 59, 58), "quote server lost"));
  ASSERT_TRUE(CommLogIO(COMMLOG_APPEND, 0, late, LocalTime(2026, 12, 18, 0, 0, 5)));

  const std::string folder = root_ + "/CommLog/";
  EXPECT_EQ(CommLogFile(1, day), folder + "CommActRpt20261217.xml");
  EXPECT_TRUE(std::filesystem::exists(folder + "CommRT20261218.xml"));
  // The entry's own time, 23:59:58 on the 17th, plays no part in the choice of file.
  EXPECT_FALSE(std::filesystem::exists(folder + "CommRT20261217.xml"));
  const std::string xml = ReadFile(folder + "CommActRpt20261217.xml");
  EXPECT_NE(xml.find("<CommLog>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Log CommLogType=\"1\" Time=\"2026-12-17 09:00:01\" Desc=\"order report connected\""),
            std::string::npos)
      << xml;

  CommLogEntries back;
  ASSERT_TRUE(CommLogIO(COMMLOG_LOAD, 1, back, day));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->kind, 1);
  EXPECT_EQ(back[1]->text, CString("fill <report> & \"quotes\""));
  EXPECT_EQ(back[1]->time.Format("%H:%M:%S"), CString("09:00:02"));
  EXPECT_EQ(back[0]->value, 0);  // not kept in the file
}

TEST_F(CommLogTest, MissingKindLoadsAsMinusOneAndDamagedFileStartsAnew) {
  const time_t day = LocalTime(2026, 12, 17, 10, 0, 0);
  const std::string file = CommLogFile(0, day);
  // Written by hand because the entry must lack its CommLogType, which an append would always put
  // in.
  WriteFile(file, "<?xml version=\"1.0\"?>\n<CommLog><Log Time=\"2026-12-17 08:00:00\" Desc=\"old\"/></CommLog>\n");
  CommLogEntries back;
  ASSERT_TRUE(CommLogIO(COMMLOG_LOAD, 0, back, day));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->kind, -1);
  EXPECT_EQ(CommLogKindText(back[0]->kind), CommLogKindText(1));
  EXPECT_NE(CommLogKindText(0), CommLogKindText(1));

  WriteFile(file, "<CommLog><Log Desc=");  // cut short
  EXPECT_FALSE(CommLogIO(COMMLOG_LOAD, 0, back, day));
  // The array still held the entry of the first load, so this shows that a failed load empties it.
  EXPECT_TRUE(back.empty());
  CommLogEntries one;
  one.push_back(Entry(0, COleDateTime(2026, 12, 17, 9, 0, 0), "reconnected"));
  // The damaged content is dropped: afterwards the file holds the new entry alone.
  ASSERT_TRUE(CommLogIO(COMMLOG_APPEND, 0, one, day));
  ASSERT_TRUE(CommLogIO(COMMLOG_LOAD, 0, back, day));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->text, CString("reconnected"));
}

// Follows one day's log from an event before the dialog exists, through opening, to events that
// arrive while it is open.
TEST_F(CommLogTest, DialogShowsTheDaysEntriesByTimeAndTakesNewOnes) {
  AddCommLog(nullptr, 1, "before the dialog");  // no window: the file alone
  CCommLogDlg dlg(1, &owner);
  CommLogEntries loose;
  loose.push_back(Entry(1, COleDateTime::GetCurrentTime(), "x"));
  // The dialog object exists, but its report has no window until Show.
  EXPECT_FALSE(dlg.AddRecords(loose));
  EXPECT_EQ(loose.size(), 1u);  // nothing taken

  ASSERT_TRUE(dlg.Show(&owner));
  HeadlessPump();
  CXTPReportControl& report = dlg.Report();
  // The one row comes from the file, written before the dialog was made; the refused entry is not
  // among the rows.
  ASSERT_EQ(report.GetRows()->GetCount(), 1);
  CXTPReportColumns* cols = report.GetColumns();
  ASSERT_EQ(cols->GetCount(), 3);
  EXPECT_TRUE(cols->GetAt(0)->IsVisible());
  EXPECT_FALSE(cols->GetAt(1)->IsVisible());
  EXPECT_TRUE(cols->GetAt(2)->IsVisible());
  ASSERT_EQ(cols->GetSortOrder()->GetCount(), 1);
  EXPECT_EQ(cols->GetSortOrder()->GetAt(0), cols->GetAt(0));
  CString title;
  dlg.GetWindowText(title);
  // Found at position 0, so the kind's text stands in front of the template's caption.
  EXPECT_EQ(title.Find(CommLogKindText(1)), 0) << static_cast<LPCTSTR>(title);

  AddCommLog(&dlg, 1, "order report server connected");
  AddCommLog(&dlg, 1, "order report server lost");
  ASSERT_EQ(report.GetRows()->GetCount(), 3);
  // Row 2 is the last of three, as times ascend: one entry from the file and two added while the
  // dialog was open.
  auto* last = static_cast<CCommLogRecord*>(report.GetRows()->GetAt(2)->GetRecord());
  EXPECT_EQ(last->Entry()->text, CString("order report server lost"));
  // The kind column is hidden, yet its item still carries the text.
  EXPECT_EQ(last->GetItem(1)->GetCaption(cols->GetAt(1)), CommLogKindText(1));
  // Everything also went to the file.
  CommLogEntries back;
  // Without a day the load takes today's file, the one AddCommLog wrote to. Three entries show
  // that those handed to the dialog were saved as well.
  ASSERT_TRUE(CommLogIO(COMMLOG_LOAD, 1, back));
  EXPECT_EQ(back.size(), 3u);
  Shot(dlg, "comm_log.png");
  dlg.DestroyWindow();
}

}  // namespace
