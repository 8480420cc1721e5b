#ifdef __EMSCRIPTEN__
// The browser's client: the page's own fetch, which answers on the main thread
// between frames. The browser follows redirects itself and applies its
// cross-origin rules: a host that sends no CORS headers answers with an error.
#include "engine/http/HttpClient.h"

#include "engine/core/Dispatcher.h"

#include <emscripten/fetch.h>

#include <atomic>
#include <cstring>
#include <map>
#include <set>

namespace engine {

struct HttpClient::Impl {
    struct Transfer {
        Impl* owner = nullptr;
        HttpRequestId id = 0;
        std::size_t maxBodyBytes = 0;
        Callback callback;
        std::string body;
        std::vector<std::string> headerText; // what the header pointers point into
        std::vector<const char*> headers;
        emscripten_fetch_t* fetch = nullptr;
    };
    std::map<HttpRequestId, Transfer*> running;
    HttpRequestId nextId = 1;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    static std::string ContentType(emscripten_fetch_t* fetch) {
        std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
        std::string raw(length + 1, '\0');
        emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
        char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str());
        std::string type;
        for (char** p = pairs; p && p[0] && p[1]; p += 2)
            if (strcasecmp(p[0], "content-type") == 0) type = p[1];
        if (pairs) emscripten_fetch_free_unpacked_response_headers(pairs);
        while (!type.empty() && (type.back() == '\r' || type.back() == '\n' || type.back() == ' ')) type.pop_back();
        return type;
    }

    static void Done(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        HttpResponse response;
        if (fetch->status == 0) {
            response.error = fetch->statusText[0] ? fetch->statusText : "no answer (network error, timeout or refused by the browser)";
        } else {
            response.status = fetch->status;
            if (static_cast<std::size_t>(fetch->numBytes) > t->maxBodyBytes) {
                response.status = 0;
                response.error = "the answer is larger than " + std::to_string(t->maxBodyBytes) + " bytes";
            } else {
                response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
                response.contentType = ContentType(fetch);
            }
        }
        t->owner->running.erase(t->id);
        if (t->callback)
            Dispatcher::Post([flag = t->owner->alive, cb = std::move(t->callback), r = std::move(response)] {
                if (flag->load()) cb(r);
            });
        emscripten_fetch_close(fetch);
        delete t;
    }

    HttpRequestId Submit(const char* method, const std::string& url, std::string body, const char* contentType,
                         HttpOptions options, Callback callback) {
        auto* t = new Transfer{this, nextId++, options.maxBodyBytes, std::move(callback), std::move(body)};
        if (contentType) {
            t->headerText.push_back("Content-Type");
            t->headerText.push_back(contentType);
        }
        for (const auto& line : options.headers) {
            auto colon = line.find(':');
            if (colon == std::string::npos) continue;
            auto value = line.find_first_not_of(' ', colon + 1);
            t->headerText.push_back(line.substr(0, colon));
            t->headerText.push_back(value == std::string::npos ? std::string() : line.substr(value));
        }
        for (const auto& h : t->headerText) t->headers.push_back(h.c_str());
        t->headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(options.totalTimeoutMs, 1L));
        attr.requestHeaders = t->headers.data();
        if (!t->body.empty() || std::strcmp(method, "POST") == 0) {
            attr.requestData = t->body.data();
            attr.requestDataSize = t->body.size();
        }
        attr.userData = t;
        attr.onsuccess = &Done;
        attr.onerror = &Done;
        running.emplace(t->id, t);
        t->fetch = emscripten_fetch(&attr, url.c_str());
        return t->id;
    }
};

HttpClient::HttpClient() : m_Impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    m_Impl->alive->store(false);
    for (auto& [id, t] : m_Impl->running) {
        emscripten_fetch_close(t->fetch); // aborts it: neither callback runs
        delete t;
    }
}

HttpRequestId HttpClient::Get(const std::string& url, Callback callback, HttpOptions options) {
    return m_Impl->Submit("GET", url, {}, nullptr, std::move(options), std::move(callback));
}

HttpRequestId HttpClient::PostForm(const std::string& url, const HttpFields& fields, Callback callback,
                                   HttpOptions options) {
    return m_Impl->Submit("POST", url, EncodeForm(fields), "application/x-www-form-urlencoded", std::move(options),
                          std::move(callback));
}

HttpRequestId HttpClient::PostJson(const std::string& url, std::string json, Callback callback, HttpOptions options) {
    return m_Impl->Submit("POST", url, std::move(json), "application/json", std::move(options), std::move(callback));
}

void HttpClient::Cancel(HttpRequestId id) {
    auto it = m_Impl->running.find(id);
    if (it == m_Impl->running.end()) return;
    Impl::Transfer* t = it->second;
    m_Impl->running.erase(it);
    emscripten_fetch_close(t->fetch);
    delete t;
}

bool HttpClient::IsRunning(HttpRequestId id) const { return m_Impl->running.count(id) > 0; }

std::size_t HttpClient::RunningCount() const { return m_Impl->running.size(); }

} // namespace engine
#endif
