// DesktopOpener in the browser: a link opens in a new tab or window of the page's browser
// (window.open), which hands "mailto:" to the phone's mail app. A store link opens the store's
// web page, as on the desktop: a phone's browser sends that page on to its store app itself.
#include "frontend/window/DesktopOpener.h"

#include <emscripten.h>

#include "platform/Log.h"

namespace {

// clang-format off
EM_JS(int, lettrailOpen, (const char* url), {
    try {
        var opened = window.open(UTF8ToString(url), "_blank");
        if (!opened) return 0;
        opened.opener = null;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

namespace lettrail {

namespace {
constexpr const char* kStorePrefix = "market://details?id=";
constexpr const char* kStoreWebPage = "https://play.google.com/store/apps/details?id=";
}  // namespace

DesktopOpener::~DesktopOpener() = default;

std::string DesktopOpener::desktopUrl(const std::string& url) {
    const std::string store = kStorePrefix;
    if (url.compare(0, store.size(), store) == 0) return kStoreWebPage + url.substr(store.size());
    return url;
}

void DesktopOpener::open(const std::string& url) {
    const std::string link = desktopUrl(url);
    if (link.empty() || link.front() == '-') {
        log_.write("OpenURL: refused a link that is not one");
        return;
    }
    // A "javascript:" link would run in the page: only the kinds the game hands out go.
    const bool known = link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0 ||
                       link.rfind("mailto:", 0) == 0;
    if (!known) {
        log_.write("OpenURL: refused a link the browser does not open");
        return;
    }
    if (!lettrailOpen(link.c_str())) log_.write("OpenURL: the browser did not open the link");
}

void DesktopOpener::reap() {}

}  // namespace lettrail
