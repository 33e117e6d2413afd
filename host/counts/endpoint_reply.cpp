#include "host/counts/endpoint_reply.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "host/counts/count_source.h"
#include "host/project/site_files.h"

namespace host {
namespace {

constexpr long kConnectSeconds = 10, kTransferSeconds = 30;
constexpr long kHttpOk = 200;
constexpr const char* kEndpointName = "adorio_update.php";

struct Reply {
  std::string bytes;
  std::size_t limit;
  bool too_large = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto& reply = *static_cast<Reply*>(target);
  const std::size_t length = size * count;
  if (reply.bytes.size() + length > reply.limit) {
    reply.too_large = true;
    return 0;  // ends the transfer
  }
  reply.bytes.append(data, length);
  return length;
}

}  // namespace

std::string EndpointAddress(const std::string& site) {
  const std::string count_file = CountFileAddress(site);
  return count_file.substr(0, count_file.size() - std::string(kCountFileName).size()) + kEndpointName;
}

std::string FetchEndpointReply(const std::string& site, const std::string& query, std::size_t limit) {
  const std::string address = EndpointAddress(site) + "?" + query;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("cannot start an HTTP request");
  Reply reply{"", limit};
  char error[CURL_ERROR_SIZE] = "";
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTransferSeconds);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  const CURLcode result = curl_easy_perform(handle);
  if (reply.too_large)
    throw std::runtime_error(address + " answered with more than " + std::to_string(limit) + " bytes");
  if (result != CURLE_OK) {
    throw std::runtime_error("cannot read " + address + ": " + (error[0] ? error : curl_easy_strerror(result)));
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status != kHttpOk) throw std::runtime_error(address + " answered with status " + std::to_string(status));
  return reply.bytes;
}

}  // namespace host
