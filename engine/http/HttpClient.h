#pragma once
// HTTP over libcurl on a worker thread of its own. Every answer reaches its
// callback on the main thread, through the Dispatcher, at the next drain.
//
// Only http and https are spoken; redirects are not followed; loopback never
// goes through a proxy. A client that is destroyed cancels what it still has in
// flight, and none of its callbacks runs after that.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    long status = 0;   ///< the HTTP status; 0 when no answer came
    std::string body;
    std::string contentType; ///< the answer's "Content-Type" header as sent; empty when absent
    std::string error; ///< transport failure (timeout, refused, body too large); empty otherwise

    /// An answer came and its status is 2xx.
    bool IsSuccess() const { return error.empty() && status >= 200 && status < 300; }
    /// "HTTP 500" for an error status, the transport error otherwise; empty on success.
    std::string ErrorText() const;
};

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    /// A longer body aborts the transfer with an error.
    std::size_t maxBodyBytes = 1 << 20;
    /// Extra "Name: value" lines.
    std::vector<std::string> headers;
};

using HttpRequestId = std::uint64_t;
using HttpFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Get(const std::string& url, Callback callback, HttpOptions options = {});
    /// application/x-www-form-urlencoded, fields in the order given, each name and value escaped.
    HttpRequestId PostForm(const std::string& url, const HttpFields& fields, Callback callback,
                           HttpOptions options = {});
    /// application/json; the body is sent as given.
    HttpRequestId PostJson(const std::string& url, std::string json, Callback callback, HttpOptions options = {});

    /// Drops the request; its callback never runs. Unknown ids are ignored.
    void Cancel(HttpRequestId id);
    /// Queued or on the wire (its answer may still wait for the next drain).
    bool IsRunning(HttpRequestId id) const;
    std::size_t RunningCount() const;

    /// Percent-encoding of every byte outside the unreserved set.
    static std::string UrlEncode(std::string_view text);
    static std::string EncodeForm(const HttpFields& fields);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace engine
