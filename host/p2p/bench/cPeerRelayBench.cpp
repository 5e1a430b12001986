/*
 * Times a relayed message over two transports in the same way. Each benchmark connects its clients
 * before the timed loop, then plays every client from the benchmark thread while a relay thread
 * works on the server side. Only one message is under way at a time, so a round's time holds no
 * queueing behind earlier rounds. The plain TCP half builds its hand-overs from writeFrame,
 * cFrameReader and a shared arrival queue. Both stop and join their threads before the sockets or
 * peers go, then give their samples to reportLatencies.
 */
#include "host/p2p/cPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

// The classroom relay, one 200-byte message at a time: a client sends it,
// the server relays it to every other client (back to the sender when it is
// alone), and once all have it the next client sends. Over the peer (TLS
// 1.3) and, for comparison, over plain TCP sockets with the same framing and
// the same hand-overs between threads (a socket thread per end, a relay
// thread at the server). Latency is from the send until the last receiver
// has the message.
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

// Counts the leading 150 byte but not the framing: a plain TCP frame with this message is 205
// bytes long.
constexpr std::size_t kMessageSize = 200;
// Bounds each wait for something that should arrive, so a lost message shows as an error and not
// as an endless wait.
constexpr auto kPatience = 10s;

// Sorts the caller's samples in place. Items are rounds while deliveries are receipts: with 10
// clients, one round is one item and nine deliveries.
void reportLatencies(benchmark::State& state, std::vector<double>& latencies, std::size_t deliveries) {
    std::sort(latencies.begin(), latencies.end());
    // Takes the sample at index p * size, rounded down: of 10 sorted samples, p50 is index 5 and
    // p99 is index 9. The min keeps the index inside the vector, and no samples give 0.
    const auto percentile = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, std::size_t(p * latencies.size()))];
    };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p90_us"] = percentile(0.90);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["deliveries_per_s"] =
        benchmark::Counter(static_cast<double>(deliveries), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<std::int64_t>(latencies.size()));
}

// ---- over the peer ----

void relayOverPeer(benchmark::State& state) {
    const auto clients = static_cast<unsigned>(state.range(0));
    host::cPeer server;
    if (!server.startup(clients + 1, 0, "127.0.0.1"))
        throw std::runtime_error("no server");
    server.setMaximumIncomingConnections(clients);
    const std::uint16_t port = server.getBoundAddress().getPortHostOrder();
    std::vector<std::unique_ptr<host::cPeer>> peers;
    for (unsigned i = 0; i < clients; ++i) {
        peers.push_back(std::make_unique<host::cPeer>());
        if (!peers.back()->startup(1, 0, "127.0.0.1") ||
            peers.back()->connect("127.0.0.1", port, {}, {}, 12, 500ms) != host::ConnectResult::Started)
            throw std::runtime_error("no client");
    }
    // Takes each client's acceptance out of its queue before timing starts; left there, it would
    // be counted as the first relayed message.
    for (auto& peer : peers) {
        auto accepted = peer->waitForPacket(kPatience);
        if (!accepted || accepted->data[0] != static_cast<unsigned char>(host::PeerMessage::ConnectionAccepted))
            throw std::runtime_error("not accepted");
    }
    std::atomic<bool> stop{false};
    // The short wait lets the thread look at stop again when nothing arrives. Packets that don't
    // begin with 150 are dropped, so only the benchmark's own messages are relayed.
    std::thread relay([&] {
        while (!stop)
            if (auto packet = server.waitForPacket(20ms); packet && packet->data[0] == 150)
                server.send(packet->data, packet->systemAddress,
                            clients == 1 ? host::Recipients::Target : host::Recipients::AllButTarget);
    });

    Bytes message(kMessageSize, 7);
    message[0] = 150;
    std::vector<double> latencies;
    std::size_t deliveries = 0;
    unsigned sender = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        peers[sender]->send(message, host::kUnassignedSystemAddress, host::Recipients::Target);
        // Waiting for the receivers one after another still measures the slowest: a message that
        // has already arrived is returned at once, so the loop ends when the last one is in.
        for (unsigned i = 0; i < clients; ++i) {
            if (i == sender && clients > 1)
                continue;
            auto packet = peers[i]->waitForPacket(kPatience);
            if (!packet) {
                state.SkipWithError("a message was lost");
                break;
            }
            ++deliveries;
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        sender = (sender + 1) % clients;
    }
    // The relay thread uses server and stop by reference, so it must be joined before they go out
    // of scope.
    stop = true;
    relay.join();
    reportLatencies(state, latencies, deliveries);
}
// Wall-clock time is used because much of the work happens on other threads, which the benchmark
// thread's CPU time would miss.
BENCHMARK(relayOverPeer)->Arg(1)->Arg(10)->Arg(50)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- over plain TCP ----

// Frames as the peer's: a 32-bit big-endian length, the kind, the bytes.
void writeFrame(int fd, const Bytes& message) {
    // Room for the length, then the kind. The length covers the kind and the message but not
    // itself: 200 message bytes give 201, sent as 0, 0, 0, 201.
    Bytes frame{0, 0, 0, 0, 5};
    const auto length = static_cast<std::uint32_t>(message.size() + 1);
    frame[0] = static_cast<unsigned char>(length >> 24);
    frame[1] = static_cast<unsigned char>(length >> 16);
    frame[2] = static_cast<unsigned char>(length >> 8);
    frame[3] = static_cast<unsigned char>(length);
    frame.insert(frame.end(), message.begin(), message.end());
    std::size_t done = 0;
    // send may take only part of the frame, so the rest is offered again from where it stopped.
    while (done < frame.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the process. The failure isn't reported here and shows only as a
        // receiver's wait running out.
        const ssize_t sent = ::send(fd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        done += static_cast<std::size_t>(sent);
    }
}

// The frames that arrived on one socket, parsed by a thread of its own and
// handed over through a queue, as the peer hands its packets over.
class cFrameReader {
public:
    explicit cFrameReader(int fd) : mFd(fd), mThread([this] { run(); }) {}
    // The shutdown makes a blocked recv return, which ends run; without it the join could wait
    // forever.
    ~cFrameReader() {
        ::shutdown(mFd, SHUT_RDWR);
        mThread.join();
    }
    // Returns the oldest frame, at once if one is queued. The end of the connection doesn't wake
    // it, so it then waits out the whole timeout.
    std::optional<Bytes> wait(std::chrono::milliseconds timeout = kPatience) {
        std::unique_lock lock(mLock);
        if (!mArrived.wait_for(lock, timeout, [this] { return !mFrames.empty(); }))
            return std::nullopt;
        Bytes frame = std::move(mFrames.front());
        mFrames.pop_front();
        return frame;
    }

private:
    void run() {
        // Holds the bytes not yet parsed, since one recv may bring part of a frame or several
        // frames.
        Bytes buffer;
        unsigned char chunk[65536];
        for (;;) {
            const ssize_t got = ::recv(mFd, chunk, sizeof chunk, 0);
            if (got <= 0)
                return;
            buffer.insert(buffer.end(), chunk, chunk + got);
            std::size_t at = 0;
            while (buffer.size() - at >= 4) {
                // The top byte is widened first because, as an int, a value of 128 or more would
                // be shifted into the sign bit.
                const std::uint32_t length = (std::uint32_t{buffer[at]} << 24) | (buffer[at + 1] << 16) |
                                             (buffer[at + 2] << 8) | buffer[at + 3];
                if (buffer.size() - at - 4 < length)
                    break;
                // Skips the four length bytes and the kind: a length of 201 copies offsets 5 to
                // 204, the 200 message bytes.
                Bytes frame(buffer.begin() + static_cast<std::ptrdiff_t>(at + 5),
                            buffer.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
                at += 4 + length;
                std::lock_guard lock(mLock);
                mFrames.push_back(std::move(frame));
                mArrived.notify_one();
            }
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }

    // Borrowed: the destructor shuts the socket down, but whoever opened it closes it.
    int mFd;
    std::mutex mLock;
    std::condition_variable mArrived;
    std::deque<Bytes> mFrames;
    // Declared last so that the lock, the condition and the queue exist before the thread starts
    // using them.
    std::thread mThread;
};

int connectedSocket(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("no plain connection");
    const int one = 1;
    // Without this, Nagle's algorithm could hold a small frame back until earlier data is
    // acknowledged, and that delay would enter the latencies.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void relayOverPlainTcp(benchmark::State& state) {
    const auto clients = static_cast<unsigned>(state.range(0));
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left 0, so the system picks a free one; getsockname writes it back into address
    // for the clients to connect to.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 128) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no plain server");
    std::vector<int> clientSockets, serverSockets;
    for (unsigned i = 0; i < clients; ++i) {
        // The connect completes through the listen backlog, so one thread can connect and then
        // accept. Going pair by pair keeps index i the same client in both vectors, which the
        // relay needs to leave out the sender.
        clientSockets.push_back(connectedSocket(ntohs(address.sin_port)));
        serverSockets.push_back(::accept(listener, nullptr, nullptr));
        const int one = 1;
        setsockopt(serverSockets.back(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    // The server: a reader per connection feeding one relay thread.
    struct sArrival {
        unsigned from;
        Bytes message;
    };
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<sArrival> arrivals;
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<cFrameReader>> serverReaders;
    for (int fd : serverSockets)
        serverReaders.push_back(std::make_unique<cFrameReader>(fd));
    std::vector<std::thread> collectors;
    // Each collector moves one reader's frames into the shared queue, tagged with the client's
    // index. All readers are created first, so the vector no longer changes while collectors use
    // it.
    for (unsigned i = 0; i < clients; ++i)
        collectors.emplace_back([&, i] {
            while (!stop)
                if (auto frame = serverReaders[i]->wait(20ms)) {
                    std::lock_guard guard(lock);
                    arrivals.push_back({i, std::move(*frame)});
                    arrived.notify_one();
                }
        });
    std::thread relay([&] {
        for (;;) {
            std::unique_lock guard(lock);
            arrived.wait(guard, [&] { return stop || !arrivals.empty(); });
            // stop wins over queued arrivals: whatever is left is dropped.
            if (stop)
                return;
            sArrival arrival = std::move(arrivals.front());
            arrivals.pop_front();
            // Released before sending, so collectors can queue arrivals while a send blocks.
            guard.unlock();
            for (unsigned i = 0; i < clients; ++i)
                if (i != arrival.from || clients == 1)
                    writeFrame(serverSockets[i], arrival.message);
        }
    });
    std::vector<std::unique_ptr<cFrameReader>> clientReaders;
    for (int fd : clientSockets)
        clientReaders.push_back(std::make_unique<cFrameReader>(fd));

    Bytes message(kMessageSize, 7);
    message[0] = 150;
    std::vector<double> latencies;
    std::size_t deliveries = 0;
    unsigned sender = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        writeFrame(clientSockets[sender], message);
        for (unsigned i = 0; i < clients; ++i) {
            if (i == sender && clients > 1)
                continue;
            if (!clientReaders[i]->wait()) {
                state.SkipWithError("a message was lost");
                break;
            }
            ++deliveries;
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        sender = (sender + 1) % clients;
    }
    {
        // Setting stop under the lock keeps the relay from testing its condition, missing the
        // notification and then sleeping forever.
        std::lock_guard guard(lock);
        stop = true;
        arrived.notify_all();
    }
    relay.join();
    for (auto& collector : collectors)
        collector.join();
    // Readers go after the collectors that use them and before the descriptors are closed, so no
    // thread is still receiving on a closed descriptor.
    clientReaders.clear();
    serverReaders.clear();
    for (int fd : clientSockets)
        ::close(fd);
    for (int fd : serverSockets)
        ::close(fd);
    ::close(listener);
    reportLatencies(state, latencies, deliveries);
}
BENCHMARK(relayOverPlainTcp)->Arg(1)->Arg(10)->Arg(50)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
