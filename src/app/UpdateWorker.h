// One HTTP GET on a worker thread. start() hands the request to a new worker and returns at
// once; the main loop asks take() in later passes. The exchange is shared by the owner and the
// worker, so a worker still waiting on a silent server when its owner goes keeps only its own
// copy alive; the HTTP client's bounds end it on its own.
#pragma once

#include "base/String.h"
#include "base/Thread.h"

#include <memory>

class UpdateWorker {
public:
    UpdateWorker();
    ~UpdateWorker();
    UpdateWorker(const UpdateWorker&) = delete;
    UpdateWorker& operator=(const UpdateWorker&) = delete;

    // Starts the request; false (and nothing started) while an earlier one is still running.
    bool start(const char* host, int port, const char* path);
    bool isBusy() const;
    // When the request has ended: true, ok = whether a 200 reply with a body came, body = its
    // first bytes; the result is then consumed. False while running or when nothing was asked.
    bool take(bool* ok, String* body);

    // The longest body kept: a version file is a few characters long.
    static const int maxBodyBytes = 259;

    struct Exchange;

private:
    std::shared_ptr<Exchange> exchange;
    std::unique_ptr<Thread> thread;
};
