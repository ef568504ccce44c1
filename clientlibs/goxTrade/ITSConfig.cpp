/*
 * Builds a snapshot of one trade service's login configuration. CreateTSConfig takes the
 * configuration struct and the service XML from the service object, and the constructor parses
 * both once. After that the getters only read members, so the reference count is the one thing
 * that changes. Record getters write into the caller's buffers at fixed offsets and return FALSE,
 * leaving the buffer alone, when there is nothing to give.
 */
#include "clientlibs/goxTrade/ITSConfig.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "clientlibs/YorvProxy2/YorvProxy2.h"

namespace {

// The size argument is the end offset of the field, not its length. Text is cut to leave room for
// the terminator: offset 32 with size 288 holds at most 255 characters.
void Put(BYTE* record, size_t offset, size_t size, const std::string& text) {
  size_t n = text.size() < size - offset - 1 ? text.size() : size - offset - 1;
  std::memcpy(record + offset, text.data(), n);
  record[offset + n] = 0;
}

class CTSConfig final : public ITSConfig {
 public:
  CTSConfig(const YorvP_TSCONFIG& c, const CString& serviceInfo) : config_(c) {
    pugi::xml_document doc;
    // With an empty or unparsable service text the defaults stand: both setting blocks zero and
    // the switch 1.
    if (!serviceInfo.IsEmpty() && doc.load_string(serviceInfo.GetString()))
      if (pugi::xml_node t = doc.child("ServiceInfo").child("TradeConfig")) {
        if (pugi::xml_attribute a = t.attribute("Credit")) credit_ = {1, a.as_int(0), 0, 0};
        pugi::xml_attribute types = t.attribute("HKOrderTypes"), kinds = t.attribute("HKPriceKinds");
        // Either attribute is enough to mark the block as named; the absent one reads as 0.
        if (types || kinds) hk_ = {1, types.as_int(0), kinds.as_int(0), 0};
        switch_ = t.attribute("Switch").as_int(1);
      }
    std::string list(c.Branches, strnlen(c.Branches, sizeof c.Branches));
    size_t start = 0;
    while (start < list.size()) {
      size_t end = list.find(';', start);
      std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      size_t colon = item.find(':');
      // The code must be 1 to 31 characters, so that it fits its 32-byte field with the
      // terminator. Other items are skipped. "01:Main;02:Fut:F" gives 01/Main/S and 02/Fut/F.
      if (colon != std::string::npos && colon > 0 && colon < 32) {
        // "code:name" or "code:name:market"; a branch without a market is a stock branch.
        std::string rest = item.substr(colon + 1), market = "S";
        size_t second = rest.find(':');
        if (second != std::string::npos) {
          market = rest.substr(second + 1);
          rest = rest.substr(0, second);
        }
        branches_.push_back({item.substr(0, colon), rest, market});
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is kept in a local because no member may be read after the delete.
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  int GetIdTypes() override { return config_.IdTypes & 15; }
  BOOL GetBrokerRecord(BYTE* record) override {
    if (!record || !config_.Name[0]) return FALSE;
    record[0] = 1;
    Put(record, 32, TS_BROKER_RECORD, config_.Name);
    return TRUE;
  }
  BOOL GetBrokerLink(BYTE* record) override {
    if (!record || !config_.BrokerUrl[0]) return FALSE;
    Put(record, 4, TS_BROKER_LINK_RECORD, config_.BrokerUrl);
    return TRUE;
  }
  BOOL GetCreditSetting(int* block) override { return Copy(credit_, block); }
  BOOL GetHKOptionSetting(int* block) override { return Copy(hk_, block); }
  int GetSwitch() override { return switch_; }
  int GetBranchCount() override { return static_cast<int>(branches_.size()); }
  BOOL GetBranch(int i, BYTE* record) override {
    if (!record || i < 0 || i >= GetBranchCount()) return FALSE;
    Put(record, 0, 32, branches_[i].code);
    Put(record, 32, TS_BRANCH_MARKET, branches_[i].name);
    Put(record, TS_BRANCH_MARKET, TS_BRANCH_RECORD, branches_[i].market);
    return TRUE;
  }

 private:
  // Copies even when the setting is not named, which is how the caller's block gets zeroed along
  // with FALSE.
  static BOOL Copy(const std::array<int, 4>& from, int* block) {
    if (!block) return FALSE;
    std::copy(from.begin(), from.end(), block);
    return from[0] != 0 ? TRUE : FALSE;
  }
  std::array<int, 4> credit_{}, hk_{};
  int switch_ = 1;
  std::atomic<ULONG> refs_{1};
  YorvP_TSCONFIG config_;
  struct Branch {
    std::string code, name, market;
  };
  std::vector<Branch> branches_;
};

}  // namespace

// The returned object starts with one reference, which belongs to the caller and is given up with
// Release.
ITSConfig* CreateTSConfig(ITSObject* pObject) {
  if (!pObject) return nullptr;
  YorvP_TSCONFIG c{};
  if (!pObject->GetConfig(&c)) return nullptr;
  return new CTSConfig(c, pObject->GetServiceInfo());
}
