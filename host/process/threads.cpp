#include "host/process/threads.h"

#include <mutex>
#include <unordered_map>

#include <pthread.h>
#include <unistd.h>

namespace host {

namespace {

// The system allows 16 bytes with the terminating zero.
constexpr std::size_t kSystemNameBytes = 15;

thread_local ThreadId tCachedId = 0;

void forgetCachedIdInChild() {
    // The thread that forked continues in the child under a new id.
    tCachedId = 0;
}

struct sNameTable {
    std::mutex lock;
    std::unordered_map<ThreadId, std::string> names;
};

sNameTable& nameTable() {
    // Never destroyed: threads still running at process exit may end after
    // static destructors would have run.
    static auto* table = new sNameTable;
    return *table;
}

// Drops the calling thread's entry when the thread ends, so that a later
// thread that receives the same id starts without a name.
struct sNameOwner {
    ThreadId id = 0;
    ~sNameOwner() {
        if (id == 0)
            return;
        auto& table = nameTable();
        std::lock_guard lock(table.lock);
        table.names.erase(id);
    }
};

thread_local sNameOwner tNameOwner;

std::string_view systemNamePart(std::string_view name) {
    if (name.size() <= kSystemNameBytes)
        return name;
    std::size_t end = kSystemNameBytes;
    // Back off continuation bytes so that no character is cut in half.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

}  // namespace

ThreadId currentThreadId() {
    static std::once_flag forkHook;
    std::call_once(forkHook, [] { pthread_atfork(nullptr, nullptr, forgetCachedIdInChild); });
    if (tCachedId == 0)
        tCachedId = static_cast<ThreadId>(gettid());
    return tCachedId;
}

void setCurrentThreadName(std::string_view name) {
    const ThreadId id = currentThreadId();
    {
        auto& table = nameTable();
        std::lock_guard lock(table.lock);
        if (name.empty())
            table.names.erase(id);
        else
            table.names[id] = std::string(name);
    }
    tNameOwner.id = id;
    // A name with a zero byte ends there for the system; the table keeps it whole.
    pthread_setname_np(pthread_self(), std::string(systemNamePart(name)).c_str());
}

std::string threadName(ThreadId id) {
    auto& table = nameTable();
    std::lock_guard lock(table.lock);
    const auto found = table.names.find(id);
    return found == table.names.end() ? std::string() : found->second;
}

}  // namespace host
