// The HTML control's state while its pages run scripts (private to the control's sources).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "platform/com/browser/webengine.h"

struct CGoxHtmlCtrl::Script {
  std::unique_ptr<webengine::View> view;
  std::map<std::string, std::vector<webengine::Cookie>> cookies;  // by host
  std::vector<webengine::Header> standing;
  bool complete = false;
  // The page shown posts a body: its answer, when it comes, takes the page's place unless the
  // control has moved on (EndPost).
  bool posting = false;
  void EndPost() {
    if (posting && view) view->RunScript("if(window.__goxPost)window.__goxPost.stopped=true;");
    posting = false;
  }
  std::vector<std::string> trusted;
};
