// CurlFetcher.cpp -- one easy handle per fetch; the write and progress callbacks enforce the cap and the cancel.
#include "platform/net/CurlFetcher.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

// Fetches one document with a blocking libcurl transfer and sorts the outcome into a Result. get()
// checks the address, sets up a fresh handle and performs the transfer, during which curl calls
// onData() and onProgress(). Both work on the Transfer on get()'s stack: one fills the body up to
// the cap, the other polls the cancel flag. The body is handed over only on success.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body never passes the cap: with 1000 of 1024 bytes held, a
    // chunk of 24 still fits and one of 25 stops the transfer.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes curl abort with CURLE_ABORTED_BY_CALLBACK.
    return t->cancel && t->cancel->load() ? 1 : 0;
}

// Fetches on several threads may arrive together; call_once runs curl's global set-up once and
// makes the others wait for it.
void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpFetcher::Result CurlFetcher::get(const Request& request) {
    Result result;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test,
    // and a case-sensitive one.
    const bool https = request.url.rfind("https://", 0) == 0;
    const bool file = allowFiles_ && request.url.rfind("file://", 0) == 0;
    if (!https && !file) {
        result.error = "only https addresses are fetched";
        return result;
    }
    initOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the HTTP client could not start";
        return result;
    }
    Transfer t;
    t.maxBytes = request.maxBytes;
    t.cancel = request.cancel;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, file ? "file" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress callbacks are off by default; without this line onProgress() would not run and the
    // cancel flag would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "strikesquad");
    const CURLcode code = curl_easy_perform(curl);
    // A file transfer has no HTTP status, which is why only https is held to 200 below.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    // Tested before the curl code, because the refused write also ends in a curl error whose text
    // would hide the cause.
    if (t.tooLarge) {
        result.error = "the document is larger than " + std::to_string(request.maxBytes / 1024) + " KiB";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = "the server did not answer in time";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "the fetch was cancelled";
    } else if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
    } else if (https && result.status != 200) {
        result.error = "the server answered " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(t.body);
    }
    return result;
}

}  // namespace platform
