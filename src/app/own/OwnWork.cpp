#include "OwnWork.h"

#include <QMetaObject>
#include <QThread>

#include "FloatingPointFaults.h"

TOwnWork::TOwnWork(QObject* Receiver) : Receiver_(Receiver) {}

TOwnWork::~TOwnWork() {
    if (!Thread_) return;
    Cancel();
    Thread_->wait();
}

void TOwnWork::Start(std::function<void(TOwnWork& Work)> Work, std::function<void()> Done) {
    if (Thread_) return;
    Cancel_ = false;
    Thread_.reset(QThread::create([this, Work = std::move(Work)] {
        InitFloatingPoint();  // the thread's own control word
        Work(*this);
    }));
    // Queued: the thread object lives on the receiver's thread, and finished comes from the
    // work's, after every call it posted.
    QObject::connect(Thread_.get(), &QThread::finished, Receiver_, [this, Done = std::move(Done)] {
        Thread_->wait();
        Thread_.release()->deleteLater();  // the sender of this very call
        if (Done) Done();
    });
    Thread_->start();
}

void TOwnWork::Post(std::function<void()> Call) {
    QMetaObject::invokeMethod(Receiver_, std::move(Call), Qt::QueuedConnection);
}
