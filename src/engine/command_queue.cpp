/*
 * Hands commands from any number of sending threads to one receiving thread through a channel that
 * both ends share by reference count. One mutex guards the queue, the sender count and the
 * receiver flag. A send appends and wakes the receiver; a receive takes from the front. Each end
 * also records its own departure in the channel, which is how the other end learns that nothing
 * more will come or be read.
 */
#include "engine/command_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace pentilay {

namespace detail {

struct CommandChannel {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<EngineCommand> queue; // unbounded: senders never wait for the controller
    // Counts handles that hold this channel; the shared pointer's own count would not do, as the
    // receiver holds a reference too.
    std::size_t senders = 0;
    bool receiver_alive = true;
};

} // namespace detail

// --- Sender -------------------------------------------------------------------------

CommandSender::CommandSender(std::shared_ptr<detail::CommandChannel> channel) : channel_(std::move(channel)) {
    std::lock_guard lock(channel_->mutex);
    ++channel_->senders;
}

CommandSender::CommandSender(const CommandSender& other) : channel_(other.channel_) {
    if (!channel_) return;
    std::lock_guard lock(channel_->mutex);
    ++channel_->senders;
}

CommandSender& CommandSender::operator=(const CommandSender& other) {
    // The temporary is counted before the old channel is released, so assigning between two
    // handles of one channel goes 2, 3, 2 and never touches 0.
    if (this != &other) *this = CommandSender(other);
    return *this;
}

// The count stays as it is: the moved-from handle is left null, and its release does nothing.
CommandSender::CommandSender(CommandSender&& other) noexcept : channel_(std::move(other.channel_)) {}

CommandSender& CommandSender::operator=(CommandSender&& other) noexcept {
    if (this != &other) {
        release();
        channel_ = std::move(other.channel_);
    }
    return *this;
}

CommandSender::~CommandSender() { release(); }

void CommandSender::release() {
    if (!channel_) return;
    {
        std::lock_guard lock(channel_->mutex);
        --channel_->senders;
    }
    channel_->arrived.notify_all(); // a waiting receiver learns that the last sender left
    channel_.reset();
}

bool CommandSender::send(EngineCommand command) const {
    if (!channel_) return false;
    {
        std::lock_guard lock(channel_->mutex);
        // Tested under the lock that the receiver's release takes, so no command can enter the
        // queue after it was cleared.
        if (!channel_->receiver_alive) return false;
        channel_->queue.push_back(command);
    }
    channel_->arrived.notify_one();
    return true;
}

// --- Receiver -----------------------------------------------------------------------

CommandReceiver::CommandReceiver(std::shared_ptr<detail::CommandChannel> channel) : channel_(std::move(channel)) {}

CommandReceiver& CommandReceiver::operator=(CommandReceiver&& other) noexcept {
    if (this != &other) {
        release();
        channel_ = std::move(other.channel_);
    }
    return *this;
}

CommandReceiver::~CommandReceiver() { release(); }

void CommandReceiver::release() {
    if (!channel_) return;
    // The pointer is not reset here, since this lock's mutex lives in the channel.
    std::lock_guard lock(channel_->mutex);
    channel_->receiver_alive = false;
    channel_->queue.clear();
}

std::optional<EngineCommand> CommandReceiver::receive() {
    std::unique_lock lock(channel_->mutex);
    // Commands still queued when the last sender leaves are delivered first; an empty queue after
    // the wait means no senders remain.
    channel_->arrived.wait(lock, [&] { return !channel_->queue.empty() || channel_->senders == 0; });
    if (channel_->queue.empty()) return std::nullopt;
    const EngineCommand command = channel_->queue.front();
    channel_->queue.pop_front();
    return command;
}

std::optional<EngineCommand> CommandReceiver::try_receive() {
    std::lock_guard lock(channel_->mutex);
    if (channel_->queue.empty()) return std::nullopt;
    const EngineCommand command = channel_->queue.front();
    channel_->queue.pop_front();
    return command;
}

std::pair<CommandSender, CommandReceiver> make_command_queue() {
    auto channel = std::make_shared<detail::CommandChannel>();
    // The sender is counted once and then moved into the pair, so the count starts at 1.
    return {CommandSender(channel), CommandReceiver(channel)};
}

} // namespace pentilay
