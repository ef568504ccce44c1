// Setup offers from the login server's update list, and the version-update page: download with
// progress, the checksum check, and setups shown with their folder, never run.
#include <httplib.h>
#undef DELETE

#include "miratholm/session/UserVerDlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/session_testutil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

using sessiontest::PumpUntil;
using sessiontest::Text;


// Each entry row is kind, version, address and message text, in that order; a checksum travels
// inside the message text.
VORN_UPDATE_ITEM Item(const char* name, std::vector<std::vector<CString>> entries) {
  VORN_UPDATE_ITEM u;
  u.strName = name;
  u.entries = std::move(entries);
  return u;
}

// Collects the boxes instead of showing them. Questions get Yes by default, unlike the headless
// answer of the base class, so the tests reach the step that presents the setup.
class CTestVerDlg : public CUserVerDlg {
 public:
  using CUserVerDlg::CUserVerDlg;
  std::vector<std::string> boxes;
  int answer = IDYES;

 protected:
  int Ask(const CString& text, UINT type) override {
    boxes.push_back(text.GetString());
    m_strLastBox = text;
    return (type & 0xF) == MB_YESNO ? answer : IDOK;
  }
};

class UserVerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "userver_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp needs the six X characters at the end and overwrites them in place, so m_dir holds
    // the real folder name after the call.
    m_dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/userver.XXXXXX";
    ASSERT_NE(mkdtemp(m_dir.data()), nullptr);
    m_list.SetProgramFolder(m_dir);
    for (const char* key : {"EDA", "EDB", "EDC"}) {
      auto item = std::make_unique<CAppItem>();
      item->m_strKey = key;
      item->m_strName = (std::string("Program ") + key).c_str();
      item->m_strVersion = "1.0.0";
      item->m_nCommandId = 1900 + static_cast<int>(m_list.Items().size());
      m_list.Add(std::move(item));
    }
    // Any file name is answered with the same bytes, so one checksum fits every address and a
    // mismatch must come from the offer.
    m_files.Get(R"(/(.+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Last-Modified", "Sat, 19 Dec 2026 04:00:00 GMT");
      res.set_content("setup-bytes", "application/octet-stream");
    });
    // Binding happens before the thread starts, so the port is known to Url while the thread
    // merely serves.
    m_port = m_files.bind_to_any_port("127.0.0.1");
    m_serve = std::thread([this] { m_files.listen_after_bind(); });
    // A stop before the server runs would be lost: wait until it listens.
    while (!m_files.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    m_files.stop();
    // A std::thread destroyed while joinable ends the process, so it is joined once the server has
    // stopped. It is not joinable if SetUp failed before starting it.
    if (m_serve.joinable()) m_serve.join();
    HeadlessPump();
    DisplayShutdown();
    std::filesystem::remove_all(m_dir);
  }
  CString Url(const char* file) { return ("http://127.0.0.1:" + std::to_string(m_port) + "/" + file).c_str(); }
  std::string Sha() { return FileSha256Text("setup-bytes"); }
  std::string FileSha256Text(const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before FileSha256 opens the file.
    std::ofstream(m_dir + "/probe", std::ios::binary) << text;
    return FileSha256(m_dir + "/probe");
  }
  // Sends the command a button would send to its parent. It is handled before SendMessage returns,
  // so its direct effects can be checked at once.
  void Click(CDialog& d, int id) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)->GetSafeHwnd()));
  }
  // Hides sessiontest::Text inside the fixture, which is why the tests write that one with its
  // namespace.
  CString Text(CDialog& d, int id) {
    CString s;
    d.GetDlgItemText(id, s);
    return s;
  }

  std::string m_dir;
  CAppList m_list;
  httplib::Server m_files;
  int m_port = 0;
  std::thread m_serve;
};

TEST_F(UserVerTest, OffersAreTheNewestEntryWithAnAddressAndCarryTheirChecksum) {
  std::string sha = Sha();
  std::vector<VORN_UPDATE_ITEM> updates = {
      Item("eda", {{"Full", "1.5.0", Url("a15.exe"), ""}, {"Full", "2.0.0", Url("a20.exe"), ("sha256=" + sha).c_str()},
                   {"Full", "3.0.0", "", "no address"}}),
      Item("EDB", {{"Full", "1.0.0", Url("b.exe"), ""}}),  // not newer
      Item("EDX", {{"Full", "9.0.0", Url("x.exe"), ""}})};
  // One offer counts. EDA is found despite the lower-case name and takes 2.0.0, as 3.0.0 has no
  // address; EDB offers the installed 1.0.0; EDX is not in the list.
  EXPECT_EQ(ApplyUpdateOffers(m_list, updates), 1);
  CAppItem* a = m_list.FindByKey("EDA");
  EXPECT_EQ(SetupOffer::Version(a->m_download), "2.0.0");
  EXPECT_EQ(SetupOffer::Address(a->m_download), Url("a20.exe"));
  EXPECT_EQ(std::string(a->m_strSetupSha256), sha);
  EXPECT_EQ(m_list.FindByKey("EDB")->m_download.szPath[0], '\0');
  // The checksum is found in the middle of a text and in either letter case, while a value of four
  // digits is too short to count.
  EXPECT_EQ(OfferSha256("x SHA256=" + CString(sha.c_str()) + " y"), sha);
  EXPECT_EQ(OfferSha256("sha256=1234"), "");
}

TEST_F(UserVerTest, ACheckedDownloadIsShownWithItsFolderAndNeverRun) {
  std::string sha = Sha();
  // Three outcomes are prepared: a matching checksum, a well-formed one of 64 zeros that does not
  // match, and none.
  ApplyUpdateOffers(m_list, {Item("EDA", {{"Full", "2.0.0", Url("setupA.exe"), ("sha256=" + sha).c_str()}}),
                             Item("EDB", {{"Full", "2.0.0", Url("setupB.exe"), "sha256=" + CString(std::string(64, '0').c_str())}}),
                             Item("EDC", {{"Full", "2.0.0", Url("setupC.exe"), ""}})});
  m_list.FindByKey("EDB")->m_nAvailable = 1;
  CTestVerDlg dlg(&m_list);
  ASSERT_TRUE(dlg.CreateModeless(nullptr));
  // The cast holds because DoDataExchange attached the dialog's own CListCtrl to this control, and
  // GetDlgItem returns that object.
  CListCtrl* list = static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_VER_LIST));
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
  EXPECT_EQ(std::string(Text(dlg, IDC_VER_PERCENT)), "0.00%");
  EXPECT_EQ(std::string(Text(dlg, IDC_VER_ACTION)), sessiontest::Text(37039));
  HeadlessPump();
  const char* keep = std::getenv("GOX_SHOT_DIR");
  if (keep != nullptr && *keep != '\0') DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(keep) + "/user_version.png").c_str());

  // A file that matches its checksum stays in the Download folder and is shown, not started.
  Click(dlg, IDC_VER_ACTION);
  // Checked before any message is pumped, so the download cannot yet have reported its end and
  // switched these back.
  EXPECT_TRUE(dlg.GetDlgItem(IDC_VER_STOP)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(IDC_VER_LIST)->IsWindowEnabled());
  // One completion message raises both the question and the box with the folder, so both are
  // present as soon as the wait ends.
  ASSERT_TRUE(PumpUntil([&] { return !dlg.boxes.empty(); }));
  std::string setup = m_dir + "/Download/EDA_Full_2.0.0_setupA.exe";
  ASSERT_GE(dlg.boxes.size(), 2u) << dlg.boxes[0];
  EXPECT_EQ(dlg.boxes[0], sessiontest::Text(37035));
  EXPECT_NE(dlg.boxes[1].find(m_dir + "/Download"), std::string::npos) << dlg.boxes[1];
  EXPECT_NE(dlg.boxes[1].find("EDA_Full_2.0.0_setupA.exe"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(setup));
  EXPECT_EQ(m_list.FindByKey("EDA")->m_download.dwState, 2);
  EXPECT_TRUE(dlg.GetDlgItem(IDC_VER_LIST)->IsWindowEnabled());

  // A wrong checksum, and no checksum at all: the file is deleted and the offer dropped.
  struct Case { int row; UINT box; const char* file; } cases[] = {
      {1, 37327, "/Download/EDB_Full_2.0.0_setupB.exe"}, {1, 37328, "/Download/EDC_Full_2.0.0_setupC.exe"}};
  for (const Case& c : cases) {
    dlg.boxes.clear();
    // Index -1 addresses all rows and clears the old selection, so the next call is a real change
    // and fills the details.
    list->SetItemState(-1, 0, LVIS_SELECTED);
    list->SetItemState(c.row, LVIS_SELECTED, LVIS_SELECTED);
    Click(dlg, IDC_VER_ACTION);
    ASSERT_TRUE(PumpUntil([&] { return !dlg.boxes.empty(); }));
    EXPECT_EQ(dlg.boxes[0], sessiontest::Text(c.box));
    EXPECT_FALSE(std::filesystem::exists(m_dir + c.file)) << c.file;
  }
  EXPECT_EQ(list->GetItemCount(), 1);

  // A shown setup whose file went missing: the box names it and the offer leaves the list.
  std::filesystem::remove(setup);
  dlg.boxes.clear();
  list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  Click(dlg, IDC_VER_ACTION);
  // No wait is needed: for a record in state 2 the question and the missing-file box both come up
  // within the click.
  ASSERT_EQ(dlg.boxes.size(), 2u);
  EXPECT_EQ(dlg.boxes[0], sessiontest::Text(37043));
  EXPECT_NE(dlg.boxes[1].find("EDA_Full_2.0.0_setupA.exe"), std::string::npos);
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(std::string(Text(dlg, IDC_VER_ADDRESS)), "") << "no offer: the details are emptied";
  dlg.DestroyWindow();
}

}  // namespace
