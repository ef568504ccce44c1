// A resource store on a fresh temporary folder: sys/ holds the shipped index given, a page
// (Page1.goxp) and a layout (Layout1.xml); user/ is the user's store. The folder goes at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "clientlibs/goxRcFile/goxRcFile.h"

namespace rctest {

class StoreFolder : public ::testing::Test {
 protected:
  // For the fixture's SetUp.
  void Open(const std::string& index) {
    const char* tmp = getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/rcstore.XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    (void)std::system(("mkdir -p '" + dir + "/sys' '" + dir + "/user'").c_str());
    std::ofstream(dir + "/sys/index.txt") << index;
    std::ofstream(dir + "/sys/Page1.goxp") << "<Page FileDate=\"1\"/>";
    std::ofstream(dir + "/sys/Layout1.xml") << "<Layout Version=\"100\"/>";
    goxRcSetSysFolder((dir + "/sys").c_str());
    ASSERT_TRUE(goxRCSetPath((dir + "/user").c_str()));
  }
  void TearDown() override {
    goxRcSetSysFolder(nullptr);
    goxRCSetPath(nullptr);
    if (!dir.empty()) (void)std::system(("rm -rf '" + dir + "'").c_str());
  }
  std::string dir;
};

}  // namespace rctest
