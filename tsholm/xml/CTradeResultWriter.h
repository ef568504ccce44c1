// The result holder of one call of the trade-service object and the exact result XML it writes.
//
// The text crosses to the trade API, so its bytes, order and white space are fixed. Every value
// that comes from a server or a caller is escaped where it lands in the XML, so no answer can
// change the shape of the document the caller parses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/wintypes.h"

class CTextBuffer;
struct TSStatusBlock;
struct TSStatusEntry;

typedef std::vector<std::string> TSTextList;

class CTradeResultWriter {
 public:
  struct Record {
    TSTextList values;
    std::vector<TSTextList> details;
  };
  struct OrderBlock {
    std::string id;
    std::string market;
    std::vector<TSTextList> rows;
  };

  CTradeResultWriter() = default;
  CTradeResultWriter(const CTradeResultWriter&) = delete;
  CTradeResultWriter& operator=(const CTradeResultWriter&) = delete;

  void SetCode(int code, int clientError);
  void SetErrCodeNumber(int code);
  void SetErrCodeText(std::string_view text);
  void SetDesc(std::string_view text);
  void SetServerTime(std::string_view text);
  void SetResetTime(std::string_view date, std::string_view clock);
  void SetSummary(const TSTextList& values) { summary_ = values; }
  void AddRecord(const TSTextList& values);
  // Appends a detail row to the last record; nothing when there is no record.
  void AddDetail(const TSTextList& values);
  void SetRequestEcho(int code, const TSTextList& params);
  void SetInfoXml(std::string_view xml) { rawInfo_ = xml; }
  void SetRecordsXml(std::string_view xml) { rawRecords_ = xml; }
  void SetSummaryXml(std::string_view xml) { rawSummary_ = xml; }
  void SetOrderBlocksXml(std::string_view xml) { rawOrderBlocks_ = xml; }
  void AddOrderBlock(std::string_view id, std::string_view market);
  // Rows of the last block, to which handlers append; null without a block.
  std::vector<TSTextList>* GetLastBlockRows();

  void SetStatusBlock(TSStatusBlock* block) { status_ = block; }
  TSStatusBlock* GetStatusBlock() const { return status_; }
  // The entry of that index, or the last one for -1 or an index past the end; null when the
  // block has no entry (or there is no block).
  TSStatusEntry* GetStatusBlockEntry(int index) const;
  void AddStatusBlockEntry();

  int GetCode() const { return code_; }
  const std::string& GetErrCode() const { return errCode_; }
  const std::string& GetDesc() const { return desc_; }
  const std::string& GetServerTime() const { return serverTime_; }
  int GetClientError() const { return clientError_; }
  const std::string& GetResetDate() const { return resetDate_; }
  const std::string& GetResetClock() const { return resetClock_; }
  const std::vector<Record>& GetRecords() const { return records_; }
  const std::vector<OrderBlock>& GetOrderBlocks() const { return blocks_; }
  // 1 for code 0, 2 for code 100, 0 for every other code.
  int GetResultKind() const;

  // Code, texts, summary, records and blocks back to empty; the request echo, the ready-made
  // XML texts, the reset time and the status block stay.
  void Reset();
  void WriteXml(CTextBuffer& out) const;

 private:
  void WriteErrorBlock(CTextBuffer& out) const;
  void WriteDataBlock(CTextBuffer& out) const;
  void WriteRequestEcho(CTextBuffer& out) const;

  int code_ = 0;
  std::string errCode_;  // stored escaped
  std::string desc_;     // stored escaped
  std::string serverTime_;
  int clientError_ = 0;
  std::string resetDate_, resetClock_;
  TSTextList summary_;
  std::vector<Record> records_;
  TSTextList requestParams_;
  std::string rawInfo_, rawRecords_, rawSummary_;
  TSStatusBlock* status_ = nullptr;
  std::vector<OrderBlock> blocks_;
  std::string rawOrderBlocks_;
};
