#pragma once
// Long work of the own-system window (a run, a study) off the window's thread, as the toolkit's
// examples do it: the work runs on a QThread of its own, polls a cancel flag, and what it has
// to show goes to the window's thread as queued calls on the window, which the toolkit drops
// if the window is gone first. No event loop is entered for it: the window's own loop goes on
// painting and taking input meanwhile.
#include <atomic>
#include <functional>
#include <memory>

class QObject;
class QThread;

class TOwnWork {
public:
    explicit TOwnWork(QObject* Receiver);
    // Cancels the work under way and waits for its thread (a poll away).
    ~TOwnWork();
    TOwnWork(const TOwnWork&) = delete;
    TOwnWork& operator=(const TOwnWork&) = delete;

    // Runs Work on a new thread; once it has returned (and everything it posted has been
    // called), Done is called on the receiver's thread. Only one work at a time.
    void Start(std::function<void(TOwnWork& Work)> Work, std::function<void()> Done);
    bool Running() const { return Thread_ != nullptr; }
    // Asks the work to end: Cancelled() turns true.
    void Cancel() { Cancel_ = true; }

    // For the work, on its thread.
    bool Cancelled() const { return Cancel_.load(std::memory_order_relaxed); }
    const std::atomic<bool>& CancelFlag() const { return Cancel_; }
    // Call runs on the receiver's thread, after whatever was posted before it.
    void Post(std::function<void()> Call);

private:
    QObject* Receiver_;  // outlives the thread: its destructor waits for it
    std::unique_ptr<QThread> Thread_;
    std::atomic<bool> Cancel_{false};
};
