#pragma once
#include <QFile>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// A reader blocked on a fifo waits for a writer. Once `patience` has run
// out this opens the fifos for writing, again and again, so that such a
// reader goes on and the test fails instead of hanging.
class FifoRescue {
public:
    FifoRescue(const QStringList& fifos, std::chrono::milliseconds patience)
        : thread_([this, fifos, patience] {
              std::unique_lock lock(mutex_);
              if (doneChanged_.wait_for(lock, patience, [this] { return done_; }))
                  return;
              rescued_ = true;
              while (!done_) {
                  for (const QString& fifo : fifos) {
                      const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (fd >= 0)
                          close(fd);
                  }
                  doneChanged_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
              }
          })
    {
    }
    ~FifoRescue()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        doneChanged_.notify_all();
        thread_.join();
    }
    bool rescued() const { return rescued_; }

private:
    std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
    std::atomic<bool> rescued_ = false;
    std::thread thread_;  // last: starts once the rest is there
};
