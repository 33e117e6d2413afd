#include "host/counts/site_request.h"

#include <stdexcept>

namespace host {
namespace {

constexpr long kConnectSeconds = 10, kTransferSeconds = 30;
constexpr long kMostRedirects = 5;

}  // namespace

SiteRequest OpenSiteRequest(const std::string& address, char* error) {
  SiteRequest curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("cannot start an HTTP request");
  CURL* handle = curl.get();
  error[0] = '\0';
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMostRedirects);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTransferSeconds);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  return curl;
}

void CheckTransfer(const std::string& address, CURLcode result, const char* error) {
  if (result != CURLE_OK) {
    throw std::runtime_error("cannot read " + address + ": " + (error[0] ? error : curl_easy_strerror(result)));
  }
}

long ReplyStatus(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace host
