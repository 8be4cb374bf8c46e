// Message ports: bounded FIFO queues of (code, bytes) messages.
// One condition variable per port serves readers and writers alike; every
// change of the queue wakes all of them and each re-checks its own condition.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelPrivate.h"
#include "platform/kernel/KernelRefusals.h"

using namespace zorbalt::kernel;

namespace {

constexpr int32 kMaxCapacity = 65536;
// Bytes in one message: 262144 are accepted, 262145 are refused with B_BAD_VALUE.
constexpr size_t kMaxMessageSize = 256 * 1024;

struct PortMessage {
    int32 code;
    std::vector<unsigned char> bytes;
};

struct Port : WaitObject {
    // Guarded by mutex.
    std::string name;
    int32 capacity = 0;
    std::deque<PortMessage> queue;
    int32 totalCount = 0;
    // Set once the port has left the table. A call that got the port from Find earlier learns of
    // the deletion only here, so it must test this after taking the mutex.
    bool deleted = false;
};

struct PortTable {
    std::mutex mutex;
    std::unordered_map<port_id, std::shared_ptr<Port>> ports;
    // Ids only go up, so a deleted id is not handed out again and a stale one simply fails the
    // lookup.
    port_id nextId = 1;
};

PortTable& Table() {
    // Never freed, so a thread still making port calls while static objects are destroyed at exit
    // finds a live table.
    static PortTable* table = new PortTable;
    return *table;
}

// The table lock covers just the lookup. The shared pointer returned keeps the port alive even if
// delete_port runs next, and no call holds the table lock and a port's lock together.
std::shared_ptr<Port> Find(port_id id) {
    if (id <= 0) return nullptr;
    PortTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.ports.find(id);
    return it == t.ports.end() ? nullptr : it->second;
}

// Waits until the port has a message (or is deleted); B_OK with the lock
// held and a message at the front.
status_t WaitForMessage(const std::shared_ptr<Port>& port, std::unique_lock<std::mutex>& lock,
                        uint32 flags, bigtime_t timeout) {
    status_t s = WaitFor(port, lock, MakeDeadline(flags, timeout),
                         [&] { return port->deleted || !port->queue.empty(); });
    if (s != B_OK) return s;
    // The wait also ends with B_OK on deletion, which empties the queue, so this test must come
    // before a caller touches front().
    return port->deleted ? B_BAD_PORT_ID : B_OK;
}

}  // namespace

port_id create_port(int32 capacity, const char* name) {
    if (capacity <= 0 || capacity > kMaxCapacity) return B_BAD_VALUE;
    if (TakeRefusal(RefusedCalls().ports)) return B_NO_MORE_PORTS;
    auto port = std::make_shared<Port>();
    port->capacity = capacity;
    // Cut to leave room for the terminating null in port_info.
    port->name = name ? std::string(name).substr(0, B_OS_NAME_LENGTH - 1) : "unnamed port";
    PortTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    // Stops before nextId++ could overflow into negative ids.
    if (t.nextId == INT32_MAX) return B_NO_MORE_PORTS;
    port_id id = t.nextId++;
    t.ports.emplace(id, port);
    return id;
}

status_t delete_port(port_id id) {
    std::shared_ptr<Port> port;
    {
        PortTable& t = Table();
        std::lock_guard<std::mutex> g(t.mutex);
        auto it = t.ports.find(id);
        if (it == t.ports.end()) return B_BAD_PORT_ID;
        // Taking over the table's reference keeps the port alive after the erase, so it can be
        // marked once the table lock is released.
        port = std::move(it->second);
        t.ports.erase(it);
    }
    std::lock_guard<std::mutex> g(port->mutex);
    port->deleted = true;
    // Unread messages are dropped; blocked readers and writers wake below and return
    // B_BAD_PORT_ID.
    port->queue.clear();
    port->cv.notify_all();
    return B_OK;
}

status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize) {
    // Flags of 0 carry no time-out, so this blocks for as long as the queue stays full.
    return write_port_etc(port, code, buffer, bufferSize, 0, 0);
}

status_t write_port_etc(port_id id, int32 code, const void* buffer, size_t bufferSize,
                        uint32 flags, bigtime_t timeout) {
    // A null buffer is accepted with size 0, for a message that is only a code.
    if ((!buffer && bufferSize > 0) || bufferSize > kMaxMessageSize) return B_BAD_VALUE;
    auto port = Find(id);
    if (!port) return B_BAD_PORT_ID;
    // A suspended thread pauses here, before it holds the port's lock, so it does not block the
    // port's other users.
    if (status_t s = Checkpoint(); s != B_OK) return s;
    PortMessage message{code, {}};
    // Copied before locking, so a large payload does not hold up the port, and the caller may
    // reuse its buffer on return.
    if (bufferSize > 0) {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        message.bytes.assign(bytes, bytes + bufferSize);
    }
    std::unique_lock<std::mutex> lock(port->mutex);
    status_t s = WaitFor(port, lock, MakeDeadline(flags, timeout), [&] {
        // With capacity 2, a writer passes at 0 or 1 queued and waits at 2 until a read makes
        // room.
        return port->deleted || port->queue.size() < size_t(port->capacity);
    });
    if (s != B_OK) return s;
    if (port->deleted) return B_BAD_PORT_ID;
    port->queue.push_back(std::move(message));
    ++port->totalCount;
    port->cv.notify_all();
    return B_OK;
}

ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize) {
    return read_port_etc(port, code, buffer, bufferSize, 0, 0);
}

ssize_t read_port_etc(port_id id, int32* code, void* buffer, size_t bufferSize, uint32 flags,
                      bigtime_t timeout) {
    if (!code || (!buffer && bufferSize > 0)) return B_BAD_VALUE;
    auto port = Find(id);
    if (!port) return B_BAD_PORT_ID;
    if (status_t s = Checkpoint(); s != B_OK) return s;
    std::unique_lock<std::mutex> lock(port->mutex);
    if (status_t s = WaitForMessage(port, lock, flags, timeout); s != B_OK) return s;
    // Moved out under the lock, so the copy to the caller can run after unlocking while a waiting
    // writer fills the freed slot.
    PortMessage message = std::move(port->queue.front());
    port->queue.pop_front();
    port->cv.notify_all();
    lock.unlock();
    *code = message.code;
    // A short buffer truncates: reading a 100-byte message into 40 bytes returns 40, and the other
    // 60 are lost because the message has left the queue.
    size_t n = std::min(bufferSize, message.bytes.size());
    if (n > 0) std::memcpy(buffer, message.bytes.data(), n);
    return ssize_t(n);
}

ssize_t port_buffer_size(port_id port) { return port_buffer_size_etc(port, 0, 0); }

// Waits like a read but leaves the message queued. With several readers, another may take it
// before the caller reads, so the size holds only for a sole reader.
ssize_t port_buffer_size_etc(port_id id, uint32 flags, bigtime_t timeout) {
    auto port = Find(id);
    if (!port) return B_BAD_PORT_ID;
    if (status_t s = Checkpoint(); s != B_OK) return s;
    std::unique_lock<std::mutex> lock(port->mutex);
    if (status_t s = WaitForMessage(port, lock, flags, timeout); s != B_OK) return s;
    return ssize_t(port->queue.front().bytes.size());
}

ssize_t port_count(port_id id) {
    auto port = Find(id);
    if (!port) return B_BAD_PORT_ID;
    std::lock_guard<std::mutex> g(port->mutex);
    if (port->deleted) return B_BAD_PORT_ID;
    return ssize_t(port->queue.size());
}

status_t get_port_info(port_id id, port_info* info) {
    if (!info) return B_BAD_VALUE;
    auto port = Find(id);
    if (!port) return B_BAD_PORT_ID;
    std::lock_guard<std::mutex> g(port->mutex);
    // The port may have been deleted between Find and the lock.
    if (port->deleted) return B_BAD_PORT_ID;
    *info = port_info{};
    info->port = id;
    info->team = team_id(getpid());
    std::snprintf(info->name, sizeof info->name, "%s", port->name.c_str());
    info->capacity = port->capacity;
    info->queue_count = int32(port->queue.size());
    // Reads do not lower this: after three writes and two reads it is 3, while queue_count is 1.
    info->total_count = port->totalCount;
    return B_OK;
}
