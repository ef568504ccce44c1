// The main frame's news article window: made hidden with the first article a window of the frame
// asks for (the news marquee's clicked headline, a K-line chart's stock-news headline), then shown
// with every article, replacing the one held; destroyed with the frame.
#include <cstring>
#include <memory>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "miratholm/docview/CNewsArticleHtml.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPaneFrame.h"

BOOL CMainFrame::ShowNewsArticle(const void* pHeader, const CString* pExtra) {
  if (pHeader == nullptr) return FALSE;
  if (m_pNewsArticle == nullptr) {
    auto bar = std::make_unique<CNewsArticleHtml>();
    if (!bar->Create(this)) return FALSE;
    m_pNewsArticle = bar.release();
  }
  if (m_pNewsArticle->IsSaving()) return FALSE;
  NewsHeader header;
  std::memcpy(&header, pHeader, sizeof header);
  m_pNewsArticle->ShowNews(&header, pExtra);
  return TRUE;
}

void CMainFrame::DestroyNewsArticle() {
  CNewsArticleHtml* bar = m_pNewsArticle;
  m_pNewsArticle = nullptr;
  delete bar;
}

LRESULT CMainFrame::OnShowNewsArticle(WPARAM wParam, LPARAM lParam) {
  return ShowNewsArticle(reinterpret_cast<const void*>(wParam), reinterpret_cast<const CString*>(lParam));
}

LRESULT CMainFrame::OnShowStockNewsArticle(WPARAM wParam, LPARAM) {
  const auto* headline = reinterpret_cast<const StockNewsHeadline*>(wParam);
  if (headline == nullptr) return FALSE;
  if (m_pNewsArticle == nullptr) {
    auto bar = std::make_unique<CNewsArticleHtml>();
    if (!bar->Create(this)) return FALSE;
    m_pNewsArticle = bar.release();
  }
  if (m_pNewsArticle->IsSaving()) return FALSE;
  m_pNewsArticle->ShowStockNews(headline);
  return TRUE;
}
