// The worker of the update request: one fetch through the bounded HTTP client, the result
// handed over under a lock.
#include "app/UpdateWorker.h"

#include "base/FileArray.h"
#include "base/HTTPClient.h"
#include "base/Log.h"

#include <mutex>
#include <string>

struct UpdateWorker::Exchange {
    std::string host;
    int port = 80;
    std::string path;
    std::mutex lock;
    bool done = false;
    bool ok = false;
    std::string body;
};

namespace {

// The body runs once and ends the thread. Its argument is a heap copy of the shared exchange
// that the worker deletes itself, so the owner may be gone by then.
class Fetch : public Thread::Method {
public:
    int run(Thread* thread, void* argument) override {
        step(thread, argument);
        return 0;
    }
    void step(Thread*, void* argument) override {
        std::unique_ptr<std::shared_ptr<UpdateWorker::Exchange>> own(
            static_cast<std::shared_ptr<UpdateWorker::Exchange>*>(argument));
        UpdateWorker::Exchange& exchange = **own;
        bool ok = false;
        std::string body;
        FileArray* file = Network::HTTPClient::fetchFile(exchange.host.c_str(), exchange.port, exchange.path.c_str());
        if (file) {
            char buffer[UpdateWorker::maxBodyBytes];
            const int got = file->read(buffer, (int)sizeof buffer);
            if (got > 0) body.assign(buffer, (size_t)got);
            ok = true;
            file->close();
            delete file;
        }
        std::lock_guard<std::mutex> guard(exchange.lock);
        exchange.ok = ok;
        exchange.body = body;
        exchange.done = true;
    }
};

Fetch& fetch() {
    static Fetch method;
    return method;
}

}  // namespace

UpdateWorker::UpdateWorker() = default;

UpdateWorker::~UpdateWorker() {
    // A worker blocked on a silent server is left to end within the client's bounds.
    if (thread) thread->setStopTimeout(100);
}

bool UpdateWorker::isBusy() const {
    if (!exchange) return false;
    std::lock_guard<std::mutex> guard(exchange->lock);
    return !exchange->done;
}

bool UpdateWorker::start(const char* host, int port, const char* path) {
    if (isBusy()) return false;
    thread.reset();  // the last worker has finished; this releases its handle
    exchange = std::make_shared<Exchange>();
    exchange->host = host ? host : "";
    exchange->port = port;
    exchange->path = path ? path : "/";
    auto* workerCopy = new std::shared_ptr<Exchange>(exchange);
    thread.reset(new Thread(&fetch(), workerCopy, 0));
    thread->start();
    if (thread->getId() == 0) {
        Log::write("UpdateWorker: the worker thread could not be started.\n");
        delete workerCopy;
        std::lock_guard<std::mutex> guard(exchange->lock);
        exchange->done = true;
    }
    return true;
}

bool UpdateWorker::take(bool* ok, String* body) {
    if (!exchange) return false;
    {
        std::lock_guard<std::mutex> guard(exchange->lock);
        if (!exchange->done) return false;
        if (ok) *ok = exchange->ok;
        if (body) body->assign(exchange->body.data(), (int)exchange->body.size());
    }
    exchange.reset();
    return true;
}
