/*
 * Publishes a design into a temporary folder and serves it from there, with one server started by
 * the first Show and reused by later ones.
 */
#include "host/designer/browser_view.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace host {

BrowserView::BrowserView() {
  std::string pattern = (std::filesystem::temp_directory_path() / "adorio-view-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder to publish into");
  folder_ = pattern;
}

BrowserView::~BrowserView() {
  // The server goes first, before the folder it serves is removed.
  server_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string BrowserView::Show(const DesignDocument& document) {
  document.Publish(folder_, std::nullopt);
  if (!server_) server_ = std::make_unique<LocalSiteServer>(folder_);
  return server_->Url();
}

}  // namespace host
