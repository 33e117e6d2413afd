#include "host/counts/endpoint_reply.h"

#include <curl/curl.h>

#include <stdexcept>

#include "host/counts/count_source.h"
#include "host/counts/site_request.h"
#include "host/project/site_files.h"

namespace host {
namespace {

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
  char error[CURL_ERROR_SIZE];
  SiteRequest curl = OpenSiteRequest(address, error);
  Reply reply{"", limit};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
  const CURLcode result = curl_easy_perform(handle);
  if (reply.too_large)
    throw std::runtime_error(address + " answered with more than " + std::to_string(limit) + " bytes");
  CheckTransfer(address, result, error);
  const long status = ReplyStatus(handle);
  if (status != kHttpOk) throw std::runtime_error(address + " answered with status " + std::to_string(status));
  return reply.bytes;
}

}  // namespace host
