#include "host/counts/count_source.h"

#include <curl/curl.h>

#include <exception>
#include <stdexcept>

#include "host/counts/count_file.h"
#include "host/counts/site_request.h"
#include "host/system/safe_files.h"

namespace host {
namespace {

constexpr long kHttpOk = 200, kHttpNotFound = 404;

std::runtime_error TooLarge(const std::string& what) {
  return std::runtime_error(what + " is larger than " + std::to_string(kLargestCountFile >> 20) + " MiB");
}

struct Download {
  CURL* handle;
  const std::function<void(std::string_view)>& take;
  std::size_t received = 0;
  bool too_large = false;
  std::exception_ptr failure;  // thrown by `take`, carried past curl's C frames
};

// The body's blocks, handed on only once the answer is known to be the file.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto& download = *static_cast<Download*>(target);
  std::size_t length = size * count;
  download.received += length;
  if (download.received > kLargestCountFile) {
    download.too_large = true;
    return 0;  // ends the transfer
  }
  if (ReplyStatus(download.handle) != kHttpOk) return length;  // a page that says why there is no file
  try {
    download.take(std::string_view(data, length));
  } catch (...) {
    download.failure = std::current_exception();
    return 0;
  }
  return length;
}

bool Fetch(const std::string& address, const std::function<void(std::string_view)>& take) {
  char error[CURL_ERROR_SIZE];
  SiteRequest curl = OpenSiteRequest(address, error);
  CURL* handle = curl.get();
  Download download{handle, take, 0, false, nullptr};
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kLargestCountFile));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
  CURLcode result = curl_easy_perform(handle);
  if (download.failure) std::rethrow_exception(download.failure);
  if (download.too_large || result == CURLE_FILESIZE_EXCEEDED) {
    throw TooLarge(address);
  }
  CheckTransfer(address, result, error);
  const long status = ReplyStatus(handle);
  // Before the first vote there is no count file; the client script reads that as no likes.
  if (status == kHttpNotFound) return false;
  if (status != kHttpOk) throw std::runtime_error(address + " answered with status " + std::to_string(status));
  return true;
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

bool ReadCountSource(const std::string& source, const std::function<void(std::string_view)>& take) {
  if (IsSiteAddress(source)) return Fetch(CountFileAddress(source), take);
  struct stat folder {};
  if (stat(source.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    throw std::runtime_error(source + " is neither a publish folder nor an http:// or https:// address");
  }
  const std::string path = source + "/" + kCountFileName;
  std::size_t read = 0;
  return ReadFileBlocks(path, false, [&](std::string_view block) {
    read += block.size();
    if (read > kLargestCountFile) {
      throw TooLarge(path);
    }
    take(block);
  });
}

}  // namespace host
