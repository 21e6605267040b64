// GET /v1/health on fresh connections, by eight clients at a time: from our listener, whose handler has
// another thread answer, as the program's main thread does, and from the least that could send the same
// bytes, one thread that waits, reads, writes and closes. The two take turns, so that both see the same
// machine; the last pair of lines is of our listener beside four thousand clients that say nothing.

#include "api/LocalAPIServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 61;
constexpr int requestsPerRound = 1'000;
constexpr int clientCount = 8;
constexpr int silentCount = 4'000;
constexpr std::string_view request = "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1:47821\r\n"
                                     "Authorization: Bearer 0123456789abcdef0123456789abcdef\r\n\r\n";
const std::string body = R"({"app":"Quorl","status":"ok","version":"1.0"})";

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(EXIT_FAILURE);
}

int require(int result, const char* what) {
    if (result < 0)
        fail(what);
    return result;
}

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int bindToFreePort(int flags, std::uint16_t& port) {
    const int descriptor = require(socket(AF_INET, SOCK_STREAM | flags, 0), "socket");
    auto address = loopback(0);
    socklen_t size = sizeof address;
    require(bind(descriptor, reinterpret_cast<sockaddr*>(&address), size), "bind");
    require(getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size), "getsockname");
    port = ntohs(address.sin_port);
    return descriptor;
}

int connectTo(std::uint16_t port) {
    const int descriptor = require(socket(AF_INET, SOCK_STREAM, 0), "socket");
    const auto address = loopback(port);
    require(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), "connect");
    return descriptor;
}

void watch(int poll, int descriptor) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = descriptor;
    require(epoll_ctl(poll, EPOLL_CTL_ADD, descriptor, &event), "epoll_ctl");
}

class BareServer {
public:
    explicit BareServer(std::string bytes) : reply(std::move(bytes)) {
        listening = bindToFreePort(SOCK_NONBLOCK, boundPort);
        require(listen(listening, SOMAXCONN), "listen");
        watch(poll, listening);
        watch(poll, stop);
        thread = std::thread([this] { run(); });
    }
    ~BareServer() {
        eventfd_write(stop, 1);
        thread.join();
        for (const int descriptor : {listening, poll, stop})
            close(descriptor);
    }

    [[nodiscard]] std::uint16_t port() const { return boundPort; }

private:
    void run() {
        std::array<epoll_event, 64> events{};
        while (true) {
            const int count = epoll_wait(poll, events.data(), static_cast<int>(events.size()), -1);
            for (int index = 0; index < count; ++index) {
                const int descriptor = events[static_cast<std::size_t>(index)].data.fd;
                if (descriptor == stop)
                    return;
                if (descriptor == listening)
                    watch(poll, accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
                else
                    serve(descriptor);
            }
        }
    }

    void serve(int descriptor) const {
        std::array<char, 4096> bytes; // NOLINT: read into at once
        const auto count = recv(descriptor, bytes.data(), bytes.size(), 0);
        const std::string_view text(bytes.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (text.find("\r\n\r\n") != std::string_view::npos &&
            send(descriptor, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
            fail("send");
        close(descriptor);
    }

    const std::string reply;
    const int poll = require(epoll_create1(EPOLL_CLOEXEC), "epoll_create1");
    const int stop = require(eventfd(0, EFD_CLOEXEC), "eventfd");
    int listening = -1;
    std::uint16_t boundPort = 0;
    std::thread thread;
};

// In place of the main thread: runs what is posted, one after the other.
class AnsweringThread {
public:
    ~AnsweringThread() {
        post(nullptr);
        thread.join();
    }

    void post(std::function<void()> work) {
        {
            const std::lock_guard guard(lock);
            posted.push_back(std::move(work));
        }
        arrived.notify_one();
    }

private:
    void run() {
        while (true) {
            std::unique_lock guard(lock);
            arrived.wait(guard, [this] { return !posted.empty(); });
            const auto work = std::move(posted.front());
            posted.pop_front();
            guard.unlock();
            if (!work)
                return;
            work();
        }
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::function<void()>> posted;
    std::thread thread{[this] { run(); }};
};

class OwnServer {
public:
    OwnServer() {
        server.handler = [this](quorl::HTTPRequest asked, quorl::LocalAPIServer::Reply reply) {
            answering.post([asked = std::move(asked), reply = std::move(reply)] {
                reply(asked.path == "/v1/health" ? quorl::HTTPResponse{200, body}
                                                 : quorl::makeErrorReply(404, "Not found."));
            });
        };
        std::uint16_t port = 0;
        close(bindToFreePort(0, port));
        std::promise<void> listens;
        server.onState = [&listens](const auto&) { listens.set_value(); };
        server.start(port);
        listens.get_future().wait();
    }

    [[nodiscard]] std::uint16_t port() const { return server.boundPort().value(); }

private:
    AnsweringThread answering;
    quorl::LocalAPIServer server;
};

double quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size()))];
}

struct Measured {
    std::vector<double> latencies; // microseconds, from before connecting until the server has finished
    std::vector<double> rates;     // requests per second, of each round
};

// Eight connections under way at a time, on this thread.
class Clients {
public:
    explicit Clients(std::uint16_t to) : port(to) {}
    ~Clients() { close(poll); }

    void run(int requests, Measured& measured) {
        const auto start = Clock::now();
        for (left = requests; begun < clientCount && left > 0; ++begun)
            ask();
        std::array<epoll_event, clientCount> events{};
        while (begun > 0) {
            const int count = epoll_wait(poll, events.data(), clientCount, -1);
            for (int index = 0; index < count; ++index)
                receive(events[static_cast<std::size_t>(index)].data.fd, measured);
        }
        measured.rates.push_back(requests / std::chrono::duration<double>(Clock::now() - start).count());
    }

private:
    void ask() {
        --left;
        const auto start = Clock::now();
        const int descriptor = connectTo(port);
        if (send(descriptor, request.data(), request.size(), MSG_NOSIGNAL) < 0)
            fail("send");
        started.resize(std::max(started.size(), static_cast<std::size_t>(descriptor) + 1));
        started[static_cast<std::size_t>(descriptor)] = start;
        watch(poll, descriptor);
    }

    void receive(int descriptor, Measured& measured) {
        std::array<char, 4096> bytes; // NOLINT: read into at once
        const auto count = recv(descriptor, bytes.data(), bytes.size(), 0);
        if (count < 0)
            fail("recv");
        if (count > 0)
            return;
        const auto latency = Clock::now() - started[static_cast<std::size_t>(descriptor)];
        measured.latencies.push_back(std::chrono::duration<double, std::micro>(latency).count());
        close(descriptor);
        if (left > 0)
            ask();
        else
            --begun;
    }

    const std::uint16_t port;
    const int poll = require(epoll_create1(EPOLL_CLOEXEC), "epoll_create1");
    std::vector<Clock::time_point> started; // by descriptor
    int left = 0;
    int begun = 0;
};

std::string replyOf(std::uint16_t port) {
    const int descriptor = connectTo(port);
    if (send(descriptor, request.data(), request.size(), MSG_NOSIGNAL) < 0)
        fail("send");
    std::string text;
    std::array<char, 4096> bytes{};
    for (ssize_t count = 0; (count = recv(descriptor, bytes.data(), bytes.size(), 0)) > 0;)
        text.append(bytes.data(), static_cast<std::size_t>(count));
    close(descriptor);
    return text;
}

void report(const char* what, const Measured& measured) {
    std::printf("%-18s %7.0f requests/s   median %6.0f us   99 %% within %6.0f us\n", what,
                quantile(measured.rates, 0.5), quantile(measured.latencies, 0.5),
                quantile(measured.latencies, 0.99));
}

void compare(const char* ownName, std::uint16_t own, const char* bareName, std::uint16_t bare) {
    Measured ownMeasured;
    Measured bareMeasured;
    for (int round = 0; round < rounds; ++round) {
        Clients(own).run(requestsPerRound, ownMeasured);
        Clients(bare).run(requestsPerRound, bareMeasured);
    }
    std::vector<double> ratios; // of neighbours, so that what slows the machine down slows both
    for (std::size_t round = 0; round < rounds; ++round)
        ratios.push_back(ownMeasured.rates[round] / bareMeasured.rates[round]);
    report(ownName, ownMeasured);
    report(bareName, bareMeasured);
    std::printf("%-18s %7.2f of the requests/s\n", "", quantile(ratios, 0.5));
}

void raiseDescriptorLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace

int main() {
    raiseDescriptorLimit();
    const OwnServer own;
    const std::string reply = replyOf(own.port());
    const BareServer bare(reply);
    if (reply != replyOf(bare.port()))
        fail("the replies differ");
    compare("listener", own.port(), "bare server", bare.port());

    std::vector<int> silent;
    for (int index = 0; index < silentCount; ++index)
        silent.push_back(connectTo(own.port()));
    compare("beside silent ones", own.port(), "bare server", bare.port());
    for (const int descriptor : silent)
        close(descriptor);
    return EXIT_SUCCESS;
}
