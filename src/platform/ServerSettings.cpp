/*
 * Holds and checks the base URLs of the game's services without sending anything itself. setAll()
 * stores one trimmed base in all of them and accepts text of any form; check() is the step that
 * finds a bad URL or report code, so it belongs before the first request. checkBaseUrl() judges a
 * single URL and uses no stored state.
 */
#include "platform/ServerSettings.h"

namespace lettrail {

namespace {

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

void ServerSettings::setAll(std::string_view url) {
    const std::string base = trimBase(url);
    basicsUrl = base;
    levelFileUrl = base;
    testLevelFileUrl = base;
    reportUrl = base;
    accountUrl = base;
    configUrl = base;
}

bool ServerSettings::none() const {
    return basicsUrl.empty() && levelFileUrl.empty() && testLevelFileUrl.empty() &&
           reportUrl.empty() && accountUrl.empty() && configUrl.empty();
}

Status ServerSettings::check() const {
    const std::pair<const char*, const std::string*> urls[] = {
        {"basics URL", &basicsUrl},
        {"level-file URL", &levelFileUrl},
        {"test level-file URL", &testLevelFileUrl},
        {"report URL", &reportUrl},
        {"account URL", &accountUrl},
        {"config URL", &configUrl},
    };
    for (const auto& [name, url] : urls) {
        if (url->empty()) continue;
        if (Status ok = checkBaseUrl(*url); !ok) {
            return Status::failure(std::string(name) + ": " + ok.error().message);
        }
    }
    // The code is checked even when reportUrl is empty. Length and characters must both fit:
    // "AB12C" fails on its length, "AB-12C" on the hyphen.
    bool codeOk = reportCode.size() == 6;
    for (char c : reportCode)
        codeOk = codeOk && isAlnum(c);
    // The code itself stays out of the message: it is a secret.
    if (!codeOk) return Status::failure("the report code must be six letters or digits");
    return success();
}

Status ServerSettings::checkBaseUrl(std::string_view url) {
    for (char c : url) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and be refused as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            return Status::failure("the URL holds a space or a control character");
        }
    }
    bool secure = false;
    std::string_view rest;
    if (startsWith(url, "https://")) {
        secure = true;
        rest = url.substr(8);
    } else if (startsWith(url, "http://")) {
        rest = url.substr(7);
    } else {
        return Status::failure("the URL must begin with https:// (or http:// for this machine)");
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return Status::failure("the URL must not name a user before its host");
    }
    std::string_view host = authority;
    // A bracketed IPv6 host has colons of its own, so it ends at the bracket instead of the first
    // colon: "[::1]:8080" gives "[::1]", "localhost:8080" gives "localhost".
    if (startsWith(host, "[")) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return Status::failure("the URL's host is unclosed");
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return Status::failure("the URL has no host");
    if (!secure && host != "127.0.0.1" && host != "localhost" && host != "[::1]") {
        return Status::failure("plain http is only for this machine; use https for " +
                               std::string(host));
    }
    return success();
}

std::string ServerSettings::trimBase(std::string_view url) {
    while (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    return std::string(url);
}

}  // namespace lettrail
