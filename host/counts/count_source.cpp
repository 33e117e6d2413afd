/*
 * Gets the bytes of a count file from a local folder or, through libcurl, from a web site.
 * ReadCountSource chooses by the source's prefix; for an address, CountFileAddress works out where
 * the file is and Fetch downloads it into memory. A 404 answer gives an empty optional, while
 * other failed requests throw.
 */
#include "host/counts/count_source.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "host/counts/count_file.h"
#include "host/system/safe_files.h"

namespace host {
namespace {

constexpr long kConnectSeconds = 10, kTransferSeconds = 30;
constexpr long kHttpOk = 200, kHttpNotFound = 404;

struct Download {
  std::string bytes;
  bool too_large = false;
};

// libcurl delivers the body in pieces, so the bound is tested against the stored bytes plus the
// new piece. Returning less than `length` makes the transfer fail, and too_large tells Fetch why.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto& download = *static_cast<Download*>(target);
  std::size_t length = size * count;
  if (download.bytes.size() + length > kLargestCountFile) {
    download.too_large = true;
    return 0;  // ends the transfer
  }
  download.bytes.append(data, length);
  return length;
}

std::optional<std::string> Fetch(const std::string& address) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("cannot start an HTTP request");
  Download download;
  char error[CURL_ERROR_SIZE] = "";
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // The site chooses where a redirect leads, so without this limit it could point to another
  // scheme.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTransferSeconds);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Works on an announced length; a reply without one is bounded by Collect as it arrives.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kLargestCountFile));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  CURLcode result = curl_easy_perform(handle);
  // Tested before the general failure, because a stop in Collect also sets an error in `result`.
  if (download.too_large || result == CURLE_FILESIZE_EXCEEDED) {
    throw std::runtime_error(address + " is larger than " + std::to_string(kLargestCountFile >> 20) + " MiB");
  }
  if (result != CURLE_OK) {
    throw std::runtime_error("cannot read " + address + ": " + (error[0] ? error : curl_easy_strerror(result)));
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // Before the first vote there is no count file; the client script reads that as no likes.
  if (status == kHttpNotFound) return std::nullopt;
  if (status != kHttpOk) throw std::runtime_error(address + " answered with status " + std::to_string(status));
  return download.bytes;
}

}  // namespace

bool IsSiteAddress(const std::string& source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

std::string CountFileAddress(const std::string& site) {
  std::string address = site.substr(0, site.find_first_of("?#"));
  // Skips the two slashes of the scheme, which would otherwise pass for the start of a path.
  std::size_t path = address.find('/', address.find("//") + 2);
  if (path == std::string::npos) return address + "/" + kCountFileName;
  // A last segment with a dot names the page; without, a folder.
  std::size_t last = address.rfind('/');
  if (address.find('.', last) != std::string::npos) return address.substr(0, last + 1) + kCountFileName;
  return address + (address.back() == '/' ? "" : "/") + kCountFileName;
}

std::optional<std::string> ReadCountSource(const std::string& source) {
  if (IsSiteAddress(source)) return Fetch(CountFileAddress(source));
  struct stat folder {};
  if (stat(source.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    throw std::runtime_error(source + " is neither a publish folder nor an http:// or https:// address");
  }
  return ReadFile(source + "/" + kCountFileName, kLargestCountFile, false);
}

}  // namespace host
