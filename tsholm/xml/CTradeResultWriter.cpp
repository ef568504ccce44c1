/*
 * Gathers the outcome of one call through its setters and writes it as XML in WriteXml. The
 * setters for codes, texts and times also copy their value into the status block, but only if one
 * is attached at that moment. WriteXml chooses by code: 100 writes the request echo, any other
 * code a Result with an Error block when it is not 0 and a Data block after it. Inside Data, a
 * ready-made XML text takes the place of the matching list. The Big5 check comes last, so that it
 * covers every piece written.
 */
#include "tsholm/xml/CTradeResultWriter.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/CTextBuffer.h"
#include "tsholm/net/TextUtils.h"

namespace {

// The conversion writes no terminator, so the length comes from the end pointer. The longest int,
// -2147483648, needs 11 of the 16 characters.
void AppendInt(CTextBuffer& out, int value) {
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.Append(std::string_view(digits, static_cast<size_t>(end - digits)));
}

// " F<i>='<escaped value>' " for each value: the trailing blank of the last piece and the blank
// that opens " />" give the two blanks the caller's parser has always seen there.
void AppendFields(CTextBuffer& out, const TSTextList& values) {
  // The position is the field number: 2330 and 10 become " F0='2330'  F1='10' ", with two blanks
  // between the pieces.
  for (size_t i = 0; i < values.size(); ++i) {
    out.Append(" F");
    AppendInt(out, static_cast<int>(i));
    out.Append("='");
    out.AppendXmlEscaped(values[i]);
    out.Append("' ");
  }
}

}  // namespace

void CTradeResultWriter::SetCode(int code, int clientError) {
  code_ = code;
  clientError_ = clientError;
  if (status_) {
    // One buffer serves both numbers, so the code has to be assigned before the second one is
    // printed.
    char text[16];
    std::snprintf(text, sizeof text, "%d", code);
    status_->Code = text;
    std::snprintf(text, sizeof text, "%d", clientError);
    status_->ClientError = text;
  }
}

void CTradeResultWriter::SetErrCodeNumber(int code) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", code);
  SetErrCodeText(text);
}

void CTradeResultWriter::SetErrCodeText(std::string_view text) {
  // Escaped here once, for both the XML and the status block. WriteErrorBlock appends it as it
  // stands; escaping there again would turn &lt; into &amp;lt;.
  errCode_ = XmlEscape(text);
  if (status_) status_->ErrCode = errCode_.c_str();
}

void CTradeResultWriter::SetDesc(std::string_view text) {
  // Escaped on storing like the error code, so the status block receives "x&amp;y" for "x&y".
  desc_ = XmlEscape(text);
  if (status_) status_->Desc = desc_.c_str();
}

void CTradeResultWriter::SetServerTime(std::string_view text) {
  // Kept as given, unlike the two texts above; WriteDataBlock does the escaping, and the status
  // block gets the plain text.
  serverTime_ = text;
  if (status_) status_->ServerTime = serverTime_.c_str();
}

// WriteXml never writes the reset time; it is there for the status block and the getters.
void CTradeResultWriter::SetResetTime(std::string_view date, std::string_view clock) {
  resetDate_ = date;
  resetClock_ = clock;
  if (status_) {
    status_->ResetDate = resetDate_.c_str();
    status_->ResetClock = resetClock_.c_str();
  }
}

void CTradeResultWriter::AddRecord(const TSTextList& values) { records_.push_back(Record{values, {}}); }

void CTradeResultWriter::AddDetail(const TSTextList& values) {
  if (!records_.empty()) records_.back().details.push_back(values);
}

// The parameters are written only when code is 100; with any other code they are held but WriteXml
// writes the usual Result.
void CTradeResultWriter::SetRequestEcho(int code, const TSTextList& params) {
  SetCode(code, 0);
  requestParams_ = params;
}

void CTradeResultWriter::AddOrderBlock(std::string_view id, std::string_view market) {
  blocks_.push_back(OrderBlock{std::string(id), std::string(market), {}});
}

std::vector<TSTextList>* CTradeResultWriter::GetLastBlockRows() {
  // Points into the block list, so adding another block or calling Reset can make it invalid.
  return blocks_.empty() ? nullptr : &blocks_.back().rows;
}

TSStatusEntry* CTradeResultWriter::GetStatusBlockEntry(int index) const {
  if (!status_) return nullptr;
  int count = static_cast<int>(status_->Entries.GetSize());
  if (count == 0) return nullptr;
  // With two entries, -1 and 9 both become index 1. The empty case has returned above, so count -
  // 1 is at least 0.
  if (index == -1 || index >= count || index < 0) index = count - 1;
  return static_cast<TSStatusEntry*>(status_->Entries.GetAt(index));
}

void CTradeResultWriter::AddStatusBlockEntry() {
  if (status_) status_->Entries.Add(new TSStatusEntry);
}

int CTradeResultWriter::GetResultKind() const {
  if (code_ == 0) return 1;
  if (code_ == 100) return 2;
  return 0;
}

// Clears the members directly and not through the setters, so an attached status block keeps the
// texts it was last given. Code 0 also makes GetResultKind return 1 again.
void CTradeResultWriter::Reset() {
  code_ = 0;
  errCode_.clear();
  desc_.clear();
  serverTime_.clear();
  clientError_ = 0;
  summary_.clear();
  records_.clear();
  blocks_.clear();
}

void CTradeResultWriter::WriteXml(CTextBuffer& out) const {
  // The buffer may already hold text; the check at the end starts here and leaves that text alone.
  const int start = out.GetLength();
  if (code_ == 100) {
    WriteRequestEcho(out);
  } else {
    out.Append("<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='");
    AppendInt(out, code_);
    out.Append("'>\r\n");
    // Data follows in both cases, so an error result can still carry records.
    if (code_ != 0) WriteErrorBlock(out);
    WriteDataBlock(out);
    out.Append("</Result>");
  }
  // Answer texts reach here as the server sent them: the document says big5, so it holds
  // nothing else.
  out.ReplaceInvalidBig5(start);
}

void CTradeResultWriter::WriteErrorBlock(CTextBuffer& out) const {
  out.Append("\t<Error>\r\n\t\t<ErrCode>");
  // This text and the description were escaped when they were set.
  out.Append(errCode_);
  out.Append("</ErrCode>\r\n\t\t<Desc>");
  out.Append(desc_);
  out.Append("</Desc>\r\n\t\t<ClientError>");
  AppendInt(out, clientError_);
  out.Append("</ClientError>\r\n\t</Error>\r\n");
}

void CTradeResultWriter::WriteDataBlock(CTextBuffer& out) const {
  out.Append("\t<Data>\r\n\t\t<ServerTime>");
  // The server's own text, escaped here so that a stray '<' cannot break the document.
  out.AppendXmlEscaped(serverTime_);
  out.Append("</ServerTime>\r\n");

  // Ready-made XML goes in unescaped, since escaping would turn its tags into text.
  if (!rawInfo_.empty()) out.Append(rawInfo_);

  // At most one Summary is written: the ready-made text hides the value list, which stays stored.
  if (!rawSummary_.empty()) {
    out.Append(rawSummary_);
  } else if (!summary_.empty()) {
    out.Append("\t\t<Summary  ");
    AppendFields(out, summary_);
    out.Append(" />\r\n");
  }

  if (!rawRecords_.empty()) {
    out.Append(rawRecords_);
  } else if (!records_.empty()) {
    out.Append("\t\t<Records>\r\n");
    for (const Record& record : records_) {
      out.Append("\t\t\t<Record  ");
      AppendFields(out, record.values);
      // A record without details closes itself; otherwise the tag is left open so that the Detail
      // elements nest inside it.
      if (record.details.empty()) {
        out.Append(" />\r\n");
        continue;
      }
      out.Append(" >\r\n");
      for (const TSTextList& detail : record.details) {
        out.Append("\t\t\t\t<Detail ");
        AppendFields(out, detail);
        out.Append(" />\r\n");
      }
      out.Append("\t\t\t</Record>\r\n");
    }
    out.Append("\t\t</Records>\r\n");
  }

  if (!rawOrderBlocks_.empty()) {
    out.Append(rawOrderBlocks_);
  } else if (!blocks_.empty()) {
    // Every piece is written whole, whatever its length, and escaped like the records: the
    // ids and values come from the server's answer.
    out.Append("<OrderBlocks>\r\n");
    for (const OrderBlock& block : blocks_) {
      // Blocks without rows are skipped, but the surrounding OrderBlocks element appears even when
      // every block is.
      if (block.rows.empty()) continue;
      out.Append("<OrderBlock id='");
      out.AppendXmlEscaped(block.id);
      out.Append("' mk='");
      out.AppendXmlEscaped(block.market);
      out.Append("'>\r\n");
      for (const TSTextList& row : block.rows) {
        out.Append("<Record ");
        AppendFields(out, row);
        out.Append(" />\r\n");
      }
      out.Append("</OrderBlock>\r\n");
    }
    out.Append("</OrderBlocks>\r\n");
  }
  out.Append("\t</Data>\r\n");
}

void CTradeResultWriter::WriteRequestEcho(CTextBuffer& out) const {
  const TSTextList& p = requestParams_;
  int n = static_cast<int>(p.size());
  out.Append("<Request Cmd='");
  // The first two parameters are the command numbers; a missing or non-numeric one is written as
  // 0.
  AppendInt(out, n > 0 ? std::atoi(p[0].c_str()) : 0);
  out.Append("' SubCmd= '");
  AppendInt(out, n > 1 ? std::atoi(p[1].c_str()) : 0);
  out.Append("'>\r\n\t<ParametersArray Count='1'>\r\n\t\t<Parameters Count='");
  // The rest are counted and numbered from 0: for 1, 0, a, b the count is 2, with a in P0 and b in
  // P1.
  AppendInt(out, n > 2 ? n - 2 : 0);
  out.Append("'>\r\n");
  for (int i = 2; i < n; ++i) {
    out.Append("\t\t\t<P");
    AppendInt(out, i - 2);
    out.Append(">");
    out.AppendXmlEscaped(p[i]);
    out.Append("</P");
    AppendInt(out, i - 2);
    out.Append(">\r\n");
  }
  out.Append("\t\t</Parameters>\r\n\t</ParametersArray>\r\n</Request>\r\n");
}
