// comdlg-thread-holder <device>: holds the device open in a second thread once the main thread
// has ended, as some programs do; the process's own list of descriptors in /proc then shows
// nothing. Standard output gets '1' once the device is open ('0' if it could not be opened);
// the program ends when its standard input closes.
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

int main(int argc, char* argv[]) {
    const int fd = argc == 2 ? ::open(argv[1], O_RDWR | O_NOCTTY) : -1;
    if (fd < 0) {
        [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, "0", 1);
        return 1;
    }
    std::thread([] {
        char ignored;
        while (::read(STDIN_FILENO, &ignored, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }).detach();
    [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, "1", 1);
    ::pthread_exit(nullptr);
}
