// What a received HTTP reply amounts to: the end of its header, its status, its Content-Length
// and whether it is chunked, read from the bytes received so far (never past them), and the
// verdict on the finished exchange: the body of a complete 200 reply, or the reason it is none.
#pragma once

namespace Network {

class HTTPReply {
public:
    // Looks at the bytes received so far. data is the whole reply buffer each time (it may
    // have moved); only the part not yet searched is examined.
    void examine(const char* data, int length);

    bool hasHeader() const { return bodyOffset >= 0; }
    int getStatus() const { return status; }
    // -1 when the header gives none; -2 when its value is not a plain decimal number.
    int getContentLength() const { return contentLength; }
    bool isChunked() const { return chunked; }

    // True when no further byte can change the verdict: the header is complete and either the
    // reply is unusable or its Content-Length has been received.
    bool isComplete(int length) const;

    struct Verdict {
        bool ok = false;
        int bodyOffset = 0;
        int bodyLength = 0;
        char reason[96] = "";  // for the trace when not ok
    };
    // The verdict on the whole reply; closed tells whether the server ended the connection
    // (without Content-Length that is the only sign that the body is whole).
    Verdict judge(const char* data, int length, bool closed);

private:
    void parseHeader(const char* data);

    int searched = 0;
    int bodyOffset = -1;
    int status = 0;
    int contentLength = -1;
    bool chunked = false;
};

}  // namespace Network
