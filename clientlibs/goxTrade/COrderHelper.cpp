#include "clientlibs/goxTrade/COrderHelper.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "clientlibs/WembProxy/WembProxy.h"

namespace {

constexpr int kAccountLength = 10;

// The records of a block as one reader takes them: on success they replace what was held.
template <typename T, typename Reader>
BOOL TakeRecords(Reader read, const char* pData, int nSize, int nRecordSize, int nCount, std::vector<T>* held, BOOL* has) {
  std::vector<T> rows;
  if (nCount > 0 && !read(pData, nSize, nRecordSize, nCount, &rows)) return FALSE;
  *held = std::move(rows);
  *has = TRUE;
  return TRUE;
}

}  // namespace

int COrderHelper::SetHeaderTDF(const char* pData, int nSize, int nType) {
  if (pData == nullptr || nSize <= 0) return 0;
  switch (nType) {
    case kHeaderCredit:
    case kHeaderMargin: {
      if (nSize <= kAccountLength) return 0;
      CString text(std::string(pData + kAccountLength, static_cast<size_t>(nSize - kAccountLength)).c_str());
      text.Trim();
      m_headerText[nType == kHeaderCredit ? 0 : 1] = text;
      if (nType == kHeaderCredit) m_bCreditSummary = ParseCreditSummary(pData, nSize, &m_creditSummary);
      return 1;
    }
    case kHeaderFutures:
      if (!ParseFuturesFigures(pData, nSize, m_figures)) return 0;
      m_bFigures = TRUE;
      return 1;
    default:
      return 0;
  }
}

CString COrderHelper::GetHeaderText(int nType) const {
  if (nType == kHeaderCredit) return m_headerText[0];
  if (nType == kHeaderMargin) return m_headerText[1];
  return CString();
}

void COrderHelper::CleanHeader() {
  m_headerText[0].Empty();
  m_headerText[1].Empty();
  m_creditSummary = CreditSummary();
  m_bCreditSummary = FALSE;
}

void COrderHelper::CleanHeaderFutOpt() {
  std::memset(m_figures, 0, sizeof m_figures);
  m_bFigures = FALSE;
}

BOOL COrderHelper::SetRecordCreditTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseCreditRecords, pData, nSize, nRecordSize, nCount, &m_credit, &m_bCredit);
}

BOOL COrderHelper::SetRecordStoreTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseHoldingRecords, pData, nSize, nRecordSize, nCount, &m_store, &m_bStore);
}

BOOL COrderHelper::SetRecordOISummaryTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseOpenInterestRecords, pData, nSize, nRecordSize, nCount, &m_oiSummary, &m_bOISummary);
}

BOOL COrderHelper::SetRecordOIDetailTDF(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseOpenInterestRecords, pData, nSize, nRecordSize, nCount, &m_oiDetail, &m_bOIDetail);
}

BOOL COrderHelper::SetOffsetData(const char* pData, int nSize, int nRecordSize, int nCount) {
  return TakeRecords(ParseOpenInterestRecords, pData, nSize, nRecordSize, nCount, &m_offset, &m_bOffset);
}

void COrderHelper::SetMsgData(IMSGData* pData) {
  if (pData == nullptr) return;
  m_bMessages = TRUE;
  int32_t first = 0, second = 0;
  if (pData->GetStatus(&first, &second)) m_msgStatus = CMsgStatus{first, second, pData->GetThirdStatus()};
  BOOL futures = FALSE;
  for (int i = 0; i < pData->GetCount(); ++i) {
    const char* item = pData->GetItem(i);
    if (item == nullptr) continue;
    ReportMessageFill fill;
    ReportFutOptFill futOpt;
    if (m_readers.stockFill != nullptr && m_readers.stockFill(item, &fill)) {
      m_fills.push_back(fill);
    } else if (m_readers.futOptFill != nullptr && m_readers.futOptFill(item, &futOpt)) {
      m_futOptFills.push_back(futOpt);
      futures = TRUE;
    }
  }
  if (futures) m_groups = BuildFutOptFillRows(m_futOptFills);
}

void COrderHelper::CleanMsgData() {
  m_fills.clear();
  m_futOptFills.clear();
  m_groups.clear();
  m_bMessages = FALSE;
}

std::vector<ReportMessageFill> COrderHelper::ViewLayoutMatch(BOOL bSort) const {
  std::vector<ReportMessageFill> fills = m_fills;
  if (bSort)
    std::stable_sort(fills.begin(), fills.end(),
                     [](const ReportMessageFill& a, const ReportMessageFill& b) { return a.time < b.time; });
  return fills;
}

BOOL COrderHelper::AuthMatchCalcSummary(MarginFillSummary& summary) const {
  if (!m_bMessages) return FALSE;
  summary = SummarizeMarginFills(m_fills);
  return TRUE;
}
