// "View in browser": the project published into a temporary folder of its
// own and served there until the designer closes.
#pragma once

#include <memory>
#include <string>

#include "host/designer/design_document.h"
#include "host/publish/local_site_server.h"

namespace host {

class BrowserView {
 public:
  BrowserView();
  // Stops the server and removes the folder.
  ~BrowserView();
  BrowserView(const BrowserView&) = delete;
  BrowserView& operator=(const BrowserView&) = delete;

  // Publishes the document afresh, starts the server when it is not running
  // yet, and returns the page's address. Throws std::runtime_error.
  std::string Show(const DesignDocument& document);

 private:
  std::string folder_;
  std::unique_ptr<LocalSiteServer> server_;
};

}  // namespace host
