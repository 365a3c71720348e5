#include "DownLoadThread.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "Exception.h"

namespace htmlpopup {

namespace {

// Trivially destructible, so a thread still finishing while the program exits
// never touches a destroyed object.
std::atomic<int> startedThreads{0};
std::atomic<int> finishedThreads{0};

}  // namespace

void TDownLoadThread::Start(THTMLPicture* target) {
    std::unique_ptr<TDownLoadThread> thread(new TDownLoadThread(target));
    startedThreads.fetch_add(1);
    try {
        std::thread([self = std::move(thread)]() mutable {
            self->Execute();
            self.reset();
            finishedThreads.fetch_add(1);
        }).detach();
    } catch (const std::system_error& error) {
        startedThreads.fetch_sub(1);
        throw Exception(std::string("Thread creation error: ") + error.what());
    }
}

int TDownLoadThread::StartedCount() {
    return startedThreads.load();
}

int TDownLoadThread::FinishedCount() {
    return finishedThreads.load();
}

}  // namespace htmlpopup
