// For context: the least that the tool's two-thread receive design costs on this machine. A
// second thread sleeps in epoll on the line and posts one Qt event per arrival; the UI thread
// reads the waiting bytes. No dialog, no port layer, no frame receiver.
#pragma once

#include <QObject>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

class ReferenceReceiver : public QObject {
public:
    // Opens the device raw and starts the waiting thread.
    explicit ReferenceReceiver(const std::string& device);
    // Stops the thread and closes the device.
    ~ReferenceReceiver() override;
    ReferenceReceiver(const ReferenceReceiver&) = delete;
    ReferenceReceiver& operator=(const ReferenceReceiver&) = delete;

    std::size_t bytesRead() const { return bytes_; }
    // The CPU time the waiting thread has used so far.
    std::chrono::nanoseconds waiterCpu() const;

protected:
    bool event(QEvent* e) override;

private:
    void wait();

    int fd_ = -1;
    int epoll_ = -1;
    int stop_ = -1;
    std::size_t bytes_ = 0;
    std::thread thread_;
};
