#include "platform/inet/internet_connect.h"

#include <curl/curl.h>

#include <mutex>

namespace {

struct Body {
  std::string text;
  std::size_t cap = 0;
  bool overflow = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  std::size_t n = size * count;
  if (body->text.size() + n > body->cap) {
    body->overflow = true;
    return 0;  // makes curl stop with a write error
  }
  body->text.append(data, n);
  return n;
}

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void TSInternetConnect::open(long connectTimeoutMs) { settings_.connectTimeoutMs = connectTimeoutMs; }

std::optional<std::string> TSInternetConnect::get(const std::string& url, std::string* error) const {
  globalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    if (error) *error = "cannot start a request";
    return std::nullopt;
  }
  Body body;
  body.cap = settings_.maxBodyBytes;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, settings_.agent.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (body.overflow) {
    if (error) *error = "reply larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
    return std::nullopt;
  }
  if (rc != CURLE_OK) {
    if (error) *error = curl_easy_strerror(rc);
    return std::nullopt;
  }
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
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
