// Update schedule, version compare and the balloon texts.
#include "app/UpdateCheck.h"

#include "app/TextFormat.h"
#include "base/Language.h"
#include "base/UpdateServer.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace UpdateCheck {

bool Schedule::isDue(uint32_t nowMs, bool enabled) {
    if (!enabled) return false;
    if ((uint32_t)(nowMs - lastCheckMs) < intervalMs) return false;
    // The attempt counts whatever its outcome: a failed request waits for the next interval.
    lastCheckMs = nowMs;
    return true;
}

uint32_t Schedule::untilDue(uint32_t nowMs, bool enabled) const {
    if (!enabled) return UINT32_MAX;
    const uint32_t since = nowMs - lastCheckMs;
    return since >= intervalMs ? 0 : intervalMs - since;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The numbers of a version made of digits separated by single dots; false for anything else.
bool parseVersion(const char* text, int length, std::vector<unsigned long>* parts) {
    parts->clear();
    if (length <= 0 || length > maxVersionLength) return false;
    unsigned long value = 0;
    bool digits = false;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (unsigned long)(c - '0');
            if (value > 999999999UL) return false;
            digits = true;
        } else if (c == '.' && digits) {
            parts->push_back(value);
            value = 0;
            digits = false;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    parts->push_back(value);
    return true;
}

}  // namespace

Answer compare(const char* ownVersion, const char* body, int length, String* newest) {
    if (!body || length <= 0) return Answer::Unusable;
    int begin = 0, end = length;
    while (begin < end && isBlank(body[begin])) ++begin;
    while (end > begin && isBlank(body[end - 1])) --end;
    std::vector<unsigned long> server, own;
    if (!parseVersion(body + begin, end - begin, &server)) return Answer::Unusable;
    if (!parseVersion(ownVersion, ownVersion ? (int)std::strlen(ownVersion) : 0, &own)) return Answer::Unusable;
    while (server.size() < own.size()) server.push_back(0);
    while (own.size() < server.size()) own.push_back(0);
    if (server > own) {
        if (newest) newest->assign(body + begin, end - begin);
        return Answer::Newer;
    }
    return Answer::Current;
}

Balloon makeBalloon(const char* ownVersion, const char* newest) {
    Language& language = Language::get();
    Balloon balloon;
    // The tray record cuts these to its sizes; the bound here only keeps them reasonable.
    balloon.text = TextFormat::withTexts(language.getText("NewVersionAv").c_str(), &ownVersion, 1, 1023);
    balloon.title = TextFormat::withTexts(language.getText("NewVersionAvTitle").c_str(), &newest, 1, 1023);
    return balloon;
}

namespace {

// Length of prefix when text starts with it, ignoring the case of letters; 0 otherwise.
size_t startsWith(const char* text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return 0;
    return i;
}

}  // namespace

bool isWebAddress(const char* address) {
    if (!address) return false;
    size_t schemeLength = startsWith(address, "http://");
    if (!schemeLength) schemeLength = startsWith(address, "https://");
    if (!schemeLength) return false;
    const char* host = address + schemeLength;
    if (*host == '\0' || *host == '/') return false;
    for (const char* c = address; *c; ++c)
        if (static_cast<unsigned char>(*c) <= ' ' || *c == 0x7f || *c == '"') return false;
    return true;
}

String homePageAddress() {
    const String& address = Language::get().getText("HomePage");
    return isWebAddress(address.c_str()) ? address : String();
}

bool Checker::tick(uint32_t nowMs, bool enabled, Registry::Key key, Balloon* balloon) {
    bool ok = false;
    String body;
    if (worker.take(&ok, &body)) {
        String newest;
        if (ok && compare(version.c_str(), body.c_str(), body.getLength(), &newest) == Answer::Newer) {
            if (balloon) *balloon = makeBalloon(version.c_str(), newest.c_str());
            return true;
        }
        return false;
    }
    // A request still running from the last interval is not doubled.
    if (!worker.isBusy() && schedule.isDue(nowMs, enabled)) {
        const Network::UpdateServer server = Network::UpdateServer::read(key);
        worker.start(server.host.c_str(), server.port, Network::updatePath);
    }
    return false;
}

}  // namespace UpdateCheck
