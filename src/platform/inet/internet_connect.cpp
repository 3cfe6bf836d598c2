/*
 * Fetches URLs over HTTP with libcurl, which is loaded at run time on the first request. curlApi
 * opens the library, binds seven functions and runs global setup once. Each get call builds its
 * own easy handle with timeouts, a protocol list, no redirects and a capped body collector. It
 * then turns the outcome into a body or an error text. escape percent-encodes query values.
 */
#include "platform/inet/internet_connect.h"

// The functions are called through pointers: no type-checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/rtl/shared_library.h"

namespace {

// libcurl is opened with the first request: linked into the program, it and
// the TLS and directory libraries it brings would be loaded before the first
// window shows.
struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  // True only when the library opened and every function was bound; no pointer may be called
  // otherwise.
  bool loaded = false;
};

// Loads the library and sets it up once; false when it cannot be loaded.
const CurlApi& curlApi() {
  // A function-local static, so loading runs once even when several threads make the first request
  // together.
  static const CurlApi api = [] {
    CurlApi a;
    static TSharedLibrary library("libcurl.so.4");
    a.loaded = library.Open() && library.Bind(a.global_init, "curl_global_init") &&
               library.Bind(a.easy_init, "curl_easy_init") && library.Bind(a.easy_setopt, "curl_easy_setopt") &&
               library.Bind(a.easy_perform, "curl_easy_perform") &&
               library.Bind(a.easy_getinfo, "curl_easy_getinfo") &&
               library.Bind(a.easy_cleanup, "curl_easy_cleanup") &&
               library.Bind(a.easy_strerror, "curl_easy_strerror");
    // Global setup runs only after every binding has succeeded.
    if (a.loaded) a.global_init(CURL_GLOBAL_DEFAULT);
    return a;
  }();
  return api;
}

struct Body {
  std::string text;
  std::size_t cap = 0;
  bool overflow = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  std::size_t n = size * count;
  // The cap applies to whole chunks. With the default cap of 1048576 bytes, a chunk that would
  // pass it is refused whole rather than cut.
  if (body->text.size() + n > body->cap) {
    body->overflow = true;
    return 0;  // makes curl stop with a write error
  }
  body->text.append(data, n);
  return n;
}

}  // namespace

void TSInternetConnect::open(long connectTimeoutMs) { settings_.connectTimeoutMs = connectTimeoutMs; }

std::optional<std::string> TSInternetConnect::get(const std::string& url, std::string* error) const {
  const CurlApi& api = curlApi();
  if (!api.loaded) {
    if (error) *error = "the internet library libcurl cannot be loaded";
    return std::nullopt;
  }
  CURL* curl = api.easy_init();
  if (!curl) {
    if (error) *error = "cannot start a request";
    return std::nullopt;
  }
  Body body;
  body.cap = settings_.maxBodyBytes;
  api.easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Limiting protocols keeps the URL from naming any other scheme that libcurl supports.
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Timeouts must not use signals when curl runs off the main thread, as it does on a worker here.
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
  api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
  api.easy_setopt(curl, CURLOPT_USERAGENT, settings_.agent.c_str());
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  CURLcode rc = api.easy_perform(curl);
  long status = 0;
  // The status is read before cleanup frees the handle. It stays 0 when no reply arrived.
  api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  api.easy_cleanup(curl);
  // Overflow is checked first, because the stop it causes also appears in rc as a write error.
  if (body.overflow) {
    if (error) *error = "reply larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
    return std::nullopt;
  }
  if (rc != CURLE_OK) {
    if (error) *error = api.easy_strerror(rc);
    return std::nullopt;
  }
  // A 3xx reply also fails, since redirects are not followed.
  if (status < 200 || status >= 300) {
    if (error) *error = "HTTP status " + std::to_string(status);
    return std::nullopt;
  }
  return body.text;
}

std::string TSInternetConnect::escape(std::string_view value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high nibble comes first, then the low one, so a space (0x20) becomes "%20". Each byte
      // at or above 0x80 is encoded on its own.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
