#ifndef __EMSCRIPTEN__
// The desktop client; the browser's is HttpClientWeb.cpp.
#include "engine/http/HttpClient.h"

#include "engine/core/Dispatcher.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace engine {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback never needs a proxy, and proxy variables must not capture it.
constexpr const char* NO_PROXY_HOSTS = "127.0.0.1,localhost,::1";

} // namespace

struct HttpClient::Impl {
    struct Request {
        HttpRequestId id = 0;
        std::string url;
        std::string method; // GET or POST
        std::string body;
        std::string contentType;
        HttpOptions options;
        Callback callback;
    };
    struct Transfer {
        Request request;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string received;
        bool tooLarge = false;
    };

    CURLM* multi = nullptr;
    std::thread worker;
    mutable std::mutex mutex;
    std::vector<Request> incoming;
    std::set<HttpRequestId> cancelled;
    std::set<HttpRequestId> running;
    std::atomic<bool> stop{false};
    std::atomic<HttpRequestId> nextId{1};
    // Read by callbacks queued on the dispatcher: false once the client is gone.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        if (t->received.size() + n > t->request.options.maxBodyBytes) {
            t->tooLarge = true;
            return 0; // aborts the transfer
        }
        t->received.append(data, n);
        return n;
    }

    HttpRequestId Submit(Request r) {
        r.id = nextId++;
        HttpRequestId id = r.id;
        {
            std::lock_guard lock(mutex);
            running.insert(id);
            incoming.push_back(std::move(r));
        }
        curl_multi_wakeup(multi);
        return id;
    }

    void Start(std::map<CURL*, std::unique_ptr<Transfer>>& live, Request r) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(r);
        CURL* e = curl_easy_init();
        if (!e) {
            HttpResponse failed;
            failed.error = "cannot create a transfer";
            Finish(*t, failed);
            return;
        }
        t->easy = e;
        const Request& q = t->request;
        curl_easy_setopt(e, CURLOPT_URL, q.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOPROXY, NO_PROXY_HOSTS);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, q.options.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, q.options.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (q.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, q.body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(q.body.size()));
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + q.contentType).c_str());
        }
        for (const auto& h : q.options.headers) t->headers = curl_slist_append(t->headers, h.c_str());
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_multi_add_handle(multi, e);
        live.emplace(e, std::move(t));
    }

    void Release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    void Finish(Transfer& t, HttpResponse response) {
        bool wasCancelled;
        {
            std::lock_guard lock(mutex);
            wasCancelled = cancelled.erase(t.request.id) > 0;
            running.erase(t.request.id);
        }
        if (wasCancelled || !t.request.callback) return;
        Dispatcher::Post([flag = alive, cb = std::move(t.request.callback), r = std::move(response)] {
            if (flag->load()) cb(r);
        });
    }

    void Run() {
        std::map<CURL*, std::unique_ptr<Transfer>> live;
        while (!stop) {
            std::vector<Request> fresh;
            std::set<HttpRequestId> drop;
            {
                std::lock_guard lock(mutex);
                fresh.swap(incoming);
                drop = cancelled;
            }
            for (auto& r : fresh) Start(live, std::move(r));
            for (auto it = live.begin(); it != live.end();) {
                if (drop.count(it->second->request.id)) {
                    Release(*it->second);
                    Finish(*it->second, {});
                    it = live.erase(it);
                } else {
                    ++it;
                }
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = live.find(msg->easy_handle);
                if (it == live.end()) continue;
                Transfer& t = *it->second;
                HttpResponse response;
                if (t.tooLarge) {
                    response.error = "body larger than " + std::to_string(t.request.options.maxBodyBytes) + " bytes";
                } else if (msg->data.result != CURLE_OK) {
                    response.error = curl_easy_strerror(msg->data.result);
                }
                curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
                const char* contentType = nullptr;
                if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
                    response.contentType = contentType;
                if (response.error.empty()) response.body = std::move(t.received);
                Release(t);
                Finish(t, std::move(response));
                live.erase(it);
            }
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (auto& [easy, t] : live) Release(*t);
    }
};

HttpClient::HttpClient() : m_Impl(std::make_unique<Impl>()) {
    GlobalInit();
    m_Impl->multi = curl_multi_init();
    m_Impl->worker = std::thread([impl = m_Impl.get()] { impl->Run(); });
}

HttpClient::~HttpClient() {
    m_Impl->alive->store(false);
    m_Impl->stop = true;
    curl_multi_wakeup(m_Impl->multi);
    if (m_Impl->worker.joinable()) m_Impl->worker.join();
    curl_multi_cleanup(m_Impl->multi);
}

HttpRequestId HttpClient::Get(const std::string& url, Callback callback, HttpOptions options) {
    return m_Impl->Submit({0, url, "GET", {}, {}, std::move(options), std::move(callback)});
}

HttpRequestId HttpClient::PostForm(const std::string& url, const HttpFields& fields, Callback callback,
                                   HttpOptions options) {
    return m_Impl->Submit({0, url, "POST", EncodeForm(fields), "application/x-www-form-urlencoded",
                           std::move(options), std::move(callback)});
}

HttpRequestId HttpClient::PostJson(const std::string& url, std::string json, Callback callback, HttpOptions options) {
    return m_Impl->Submit(
        {0, url, "POST", std::move(json), "application/json", std::move(options), std::move(callback)});
}

void HttpClient::Cancel(HttpRequestId id) {
    {
        std::lock_guard lock(m_Impl->mutex);
        if (!m_Impl->running.count(id)) return;
        m_Impl->cancelled.insert(id);
    }
    curl_multi_wakeup(m_Impl->multi);
}

bool HttpClient::IsRunning(HttpRequestId id) const {
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->running.count(id) > 0;
}

std::size_t HttpClient::RunningCount() const {
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->running.size();
}

} // namespace engine
#endif
