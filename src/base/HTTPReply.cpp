// HTTP reply parsing over a byte buffer that is not terminated: every search is bounded by the
// received length.
#include "base/HTTPReply.h"

#include <cstdio>
#include <cstring>

namespace {

bool sameText(const char* a, int length, const char* lowerText) {
    if ((int)std::strlen(lowerText) != length) return false;
    for (int i = 0; i < length; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != lowerText[i]) return false;
    }
    return true;
}

bool containsText(const char* a, int length, const char* lowerText) {
    const int n = (int)std::strlen(lowerText);
    for (int i = 0; i + n <= length; ++i)
        if (sameText(a + i, n, lowerText)) return true;
    return false;
}

// A plain decimal number of at most nine digits; -2 otherwise.
int decimal(const char* text, int length) {
    if (length <= 0 || length > 9) return -2;
    int value = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return -2;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

namespace Network {

void HTTPReply::examine(const char* data, int length) {
    if (hasHeader() || !data) return;
    // Restart three bytes back, so that a CR LF CR LF split across two pieces is found.
    int i = searched > 3 ? searched - 3 : 0;
    for (; i + 4 <= length; ++i) {
        if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '\r' && data[i + 3] == '\n') {
            bodyOffset = i + 4;
            parseHeader(data);
            return;
        }
    }
    searched = length;
}

void HTTPReply::parseHeader(const char* data) {
    status = 0;
    if (bodyOffset >= 12) {
        const int code = decimal(data + 9, 3);
        status = code >= 0 ? code : 0;
    }
    // Header lines after the status line, up to the empty line.
    const char* end = data + bodyOffset - 2;
    const char* line = static_cast<const char*>(std::memchr(data, '\n', bodyOffset));
    while (line && line + 1 < end) {
        ++line;
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (!lineEnd) lineEnd = end;
        int lineLength = (int)(lineEnd - line);
        if (lineLength > 0 && line[lineLength - 1] == '\r') --lineLength;
        const char* colon = static_cast<const char*>(std::memchr(line, ':', lineLength));
        if (colon) {
            const int nameLength = (int)(colon - line);
            const char* value = colon + 1;
            int valueLength = lineLength - nameLength - 1;
            while (valueLength > 0 && (*value == ' ' || *value == '\t')) ++value, --valueLength;
            while (valueLength > 0 && (value[valueLength - 1] == ' ' || value[valueLength - 1] == '\t'))
                --valueLength;
            if (sameText(line, nameLength, "content-length")) {
                const int given = decimal(value, valueLength);
                // Two different lengths make the reply ambiguous: treat it as damaged.
                if (contentLength == -1)
                    contentLength = given;
                else if (contentLength != given)
                    contentLength = -2;
            } else if (sameText(line, nameLength, "transfer-encoding") &&
                       containsText(value, valueLength, "chunked")) {
                chunked = true;
            }
        }
        line = lineEnd < end ? lineEnd : nullptr;
    }
}

bool HTTPReply::isComplete(int length) const {
    if (!hasHeader()) return false;
    if (status != 200 || chunked || contentLength == -2) return true;
    return contentLength >= 0 && length - bodyOffset >= contentLength;
}

HTTPReply::Verdict HTTPReply::judge(const char* data, int length, bool closed) {
    Verdict verdict;
    examine(data, length);
    if (!data || length <= 0) {
        std::snprintf(verdict.reason, sizeof verdict.reason, "No reply.");
    } else if (length < 12) {
        std::snprintf(verdict.reason, sizeof verdict.reason, "Reply too short (%i bytes).", length);
    } else if (std::memcmp(data + 9, "200", 3) != 0) {
        std::snprintf(verdict.reason, sizeof verdict.reason, "Reply status %.3s.", data + 9);
    } else if (!hasHeader()) {
        std::snprintf(verdict.reason, sizeof verdict.reason, "The reply header does not end.");
    } else if (chunked) {
        std::snprintf(verdict.reason, sizeof verdict.reason, "Chunked reply not accepted.");
    } else if (contentLength == -2) {
        std::snprintf(verdict.reason, sizeof verdict.reason, "Damaged Content-Length.");
    } else if (contentLength >= 0 && length - bodyOffset < contentLength) {
        std::snprintf(verdict.reason, sizeof verdict.reason, "Reply cut short: %i of %i bytes.",
                      length - bodyOffset, contentLength);
    } else if (contentLength >= 0 && length - bodyOffset > contentLength) {
        // One request on a closing connection: bytes past the stated length mean the server's
        // framing cannot be trusted, and the first bytes of an error text could pass for a
        // version.
        std::snprintf(verdict.reason, sizeof verdict.reason,
                      "Reply longer than its Content-Length: %i of %i bytes.", length - bodyOffset,
                      contentLength);
    } else if (contentLength < 0 && !closed) {
        std::snprintf(verdict.reason, sizeof verdict.reason,
                      "Reply without Content-Length not closed by the server.");
    } else {
        verdict.ok = true;
        verdict.bodyOffset = bodyOffset;
        verdict.bodyLength = contentLength >= 0 ? contentLength : length - bodyOffset;
    }
    return verdict;
}

}  // namespace Network
