#include "sim/quote/SimQuoteServer.h"

#include <chrono>
#include <thread>

namespace sim {

SimQuoteServer::SimQuoteServer(IQuoteDataSource* market) : market_(market) {}

SimQuoteServer::~SimQuoteServer() {
  market_->SetSink(nullptr);
}

void SimQuoteServer::SetSink(IQuoteDataSink* sink) {
  if (sink) {
    {
      std::lock_guard<std::mutex> lk(sinkMu_);
      sink_ = sink;
    }
    market_->SetSink(this);
  } else {
    market_->SetSink(nullptr);  // no market push runs after this
    std::lock_guard<std::mutex> lk(sinkMu_);
    sink_ = nullptr;
    rtUp_ = false;
  }
}

void SimQuoteServer::SetPortDown(int port, bool down) {
  std::lock_guard<std::mutex> lk(mu_);
  if (down) downPorts_.insert(port);
  else downPorts_.erase(port);
}

void SimQuoteServer::SetKey(const std::string& key) {
  std::lock_guard<std::mutex> lk(mu_);
  key_ = key;
}

void SimQuoteServer::SetRefreshDelay(int ms) {
  std::lock_guard<std::mutex> lk(mu_);
  refreshDelayMs_ = ms < 0 ? 0 : ms;
}

void SimQuoteServer::SetRefreshFails(bool fails) {
  std::lock_guard<std::mutex> lk(mu_);
  refreshFails_ = fails;
}

bool SimQuoteServer::KeyTaken(const std::string& key) const {
  return !key.empty() && (key_.empty() || key == key_);
}

int SimQuoteServer::OpenChannel(int channel, const std::string& host, int port, int dataMode,
                                const std::string& key) {
  std::lock_guard<std::mutex> lk(mu_);
  if (channel == QUOTE_CHANNEL_DB) {
    if (host.empty() || !KeyTaken(key)) return QUOTE_LINK_BAD_KEY;
    dbOpens_++;
    return QUOTE_LINK_OK;
  }
  if (channel != QUOTE_CHANNEL_RT) return QUOTE_LINK_LOST;
  rtUp_ = false;
  if (!KeyTaken(key)) return QUOTE_LINK_BAD_KEY;
  if (host.empty() || downPorts_.count(port))
    return dataMode == 1 ? QUOTE_LINK_STREAM_ERROR : dataMode == 2 ? QUOTE_LINK_PULL_ERROR : QUOTE_LINK_LOST;
  rtHost_ = host;
  rtPort_ = port;
  rtMode_ = dataMode;
  rtConnects_++;
  rtUp_ = true;
  return dataMode == 1 ? QUOTE_LINK_ALIVE_STREAM : dataMode == 2 ? QUOTE_LINK_ALIVE_PULL : QUOTE_LINK_ALIVE;
}

void SimQuoteServer::CloseChannel(int channel) {
  if (channel != QUOTE_CHANNEL_RT) return;
  std::lock_guard<std::mutex> lk(mu_);
  rtUp_ = false;
  rtPort_ = 0;
  rtHost_.clear();
}

bool SimQuoteServer::RefreshBaseData(int part, int id) {
  int delay = 0;
  {
    std::lock_guard<std::mutex> lk(mu_);
    if (refreshFails_) return false;
    delay = refreshDelayMs_;
  }
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  std::lock_guard<std::mutex> lk(mu_);
  refreshed_.push_back(part == QUOTE_REFRESH_SYMBOLS ? part + id : part);
  return true;
}

bool SimQuoteServer::DropLink(int status) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    if (!rtUp_) return false;
    rtUp_ = false;
    rtPort_ = 0;
    rtHost_.clear();
  }
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnChannelStatus(status, "");
  return true;
}

bool SimQuoteServer::SendStatus(int status, const std::string& text) {
  if (!rtUp_) return false;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return false;
  sink_->OnChannelStatus(status, text.c_str());
  return true;
}

bool SimQuoteServer::SendMessageEvent(int event, const std::string& data) {
  if (!rtUp_) return false;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return false;
  sink_->OnMessageEvent(event, data.data(), static_cast<int>(data.size()));
  return true;
}

bool SimQuoteServer::RTUp() const { return rtUp_; }

int SimQuoteServer::RTPort() const {
  std::lock_guard<std::mutex> lk(mu_);
  return rtPort_;
}

std::string SimQuoteServer::RTHost() const {
  std::lock_guard<std::mutex> lk(mu_);
  return rtHost_;
}

int SimQuoteServer::RTConnects() const {
  std::lock_guard<std::mutex> lk(mu_);
  return rtConnects_;
}

int SimQuoteServer::DBOpens() const {
  std::lock_guard<std::mutex> lk(mu_);
  return dbOpens_;
}

std::vector<int> SimQuoteServer::Refreshed() const {
  std::lock_guard<std::mutex> lk(mu_);
  return refreshed_;
}

void SimQuoteServer::OnQuoteChange(const QuoteChange& change) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnQuoteChange(change);
}

void SimQuoteServer::IssueNews(const QuoteNews& head, const std::string& body) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    ownNews_.emplace_back(head, body);
  }
  OnNews(head);
}

void SimQuoteServer::GetNews(int32_t afterId, std::vector<QuoteNews>& out) const {
  market_->GetNews(afterId, out);
  std::lock_guard<std::mutex> lk(mu_);
  for (const auto& [head, body] : ownNews_)
    if (head.id > afterId) out.push_back(head);
}

bool SimQuoteServer::GetNewsDetail(int32_t id, std::string& out) const {
  {
    std::lock_guard<std::mutex> lk(mu_);
    for (const auto& [head, body] : ownNews_) {
      if (head.id != id) continue;
      out = body;
      return true;
    }
  }
  return market_->GetNewsDetail(id, out);
}

void SimQuoteServer::OnNews(const QuoteNews& news) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnNews(news);
}

void SimQuoteServer::OnMarketEvent(int event, int exchId, int32_t value) {
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnMarketEvent(event, exchId, value);
}

void SimQuoteServer::OnMessageEvent(int event, const void* data, int length) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnMessageEvent(event, data, length);
}

}  // namespace sim
