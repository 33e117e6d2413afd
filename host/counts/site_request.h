// One HTTP request to a site, as every read of the owner's makes it: http or https only, a few
// redirects, bounded in time, its failure told in words.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace host {

using SiteRequest = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// A request for the address with every option but what takes the body; `error` (CURL_ERROR_SIZE
// bytes) receives the reason of a failure.
SiteRequest OpenSiteRequest(const std::string& address, char* error);

// Throws "cannot read ADDRESS: REASON" unless the transfer succeeded.
void CheckTransfer(const std::string& address, CURLcode result, const char* error);

// The reply's HTTP status.
long ReplyStatus(CURL* handle);

}  // namespace host
