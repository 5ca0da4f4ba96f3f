// A display that takes a client's connection and never answers: the client
// waits for the reply to its setup request for ever. Listens on the loopback
// at the first free port of 6000..6999, so that DISPLAY=127.0.0.1:<n>
// reaches it. On standard output, a line each:
//   <n>               listening
//   accepted          a client connected
//   setup <bytes>     its setup request has come (12 bytes at least)
//   closed            the client went; this program ends then
// It reads whatever comes and writes nothing back. It ends by itself after
// <seconds> (120 unless given), so a test that died leaves nothing for long.
// Usage: silent_display [seconds]
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 120;
    alarm(seconds > 0 ? unsigned(seconds) : 120u);

    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (server < 0) {
        std::perror("silent_display: socket");
        return 2;
    }
    const int on = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int display = -1;
    for (int n = 0; n < 1000; ++n) {
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_port = htons(uint16_t(6000 + n));
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(server, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0) {
            display = n;
            break;
        }
        if (errno != EADDRINUSE && errno != EACCES) {
            std::perror("silent_display: bind");
            return 2;
        }
    }
    if (display < 0 || listen(server, 4) != 0) {
        std::fprintf(stderr, "silent_display: no free port in 6000..6999\n");
        return 2;
    }
    std::printf("%d\n", display);
    std::fflush(stdout);

    const int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
        std::perror("silent_display: accept");
        return 2;
    }
    std::printf("accepted\n");
    std::fflush(stdout);
    long total = 0;
    bool told = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += n;
        if (!told && total >= 12) {
            std::printf("setup %ld\n", total);
            std::fflush(stdout);
            told = true;
        }
    }
    std::printf("closed\n");
    return 0;
}
