#pragma once
// The commands that reach the controller thread "controleur", and their queue.
//
// The keyboard hook, the in-window shortcut poller and the tray menu do not carry out
// what they ask for where they are: they put an `EngineCommand` on one unbounded
// queue with many senders and one receiver, the controller, which carries them out
// one after another in the order received.
//
//   auto [sender, receiver] = make_command_queue();
//   sender.send({EngineCommand::Play, 0});      any thread; never waits beyond a short lock
//   receiver.receive();                          controller: waits for the next command;
//                                                none once every sender is gone
//
// A send after the receiver is gone is dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace pentilay {

struct EngineCommand {
    // The codes are stored and compared as numbers; these are their names.
    static constexpr std::uint64_t Play = 0;
    static constexpr std::uint64_t Stop = 1;            // data: the hook sends the key macro's index
    static constexpr std::uint64_t ToggleRecording = 2;
    static constexpr std::uint64_t PlayKeyMacro = 3;    // data: index in the key-macro list
    static constexpr std::uint64_t TapMaskKey = 4;

    std::uint64_t code = 0;
    std::uint64_t data = 0;
    friend bool operator==(const EngineCommand&, const EngineCommand&) = default;
};

namespace detail {
struct CommandChannel;
}

class CommandSender {
public:
    CommandSender() = default; // sends nowhere
    CommandSender(const CommandSender&);
    CommandSender& operator=(const CommandSender&);
    CommandSender(CommandSender&&) noexcept;
    CommandSender& operator=(CommandSender&&) noexcept;
    ~CommandSender();

    // Queues the command; answers false when no receiver will ever see it.
    bool send(EngineCommand command) const;

private:
    friend std::pair<CommandSender, class CommandReceiver> make_command_queue();
    explicit CommandSender(std::shared_ptr<detail::CommandChannel> channel);
    void release();
    std::shared_ptr<detail::CommandChannel> channel_;
};

class CommandReceiver {
public:
    CommandReceiver(CommandReceiver&&) noexcept = default;
    CommandReceiver& operator=(CommandReceiver&&) noexcept;
    CommandReceiver(const CommandReceiver&) = delete;
    CommandReceiver& operator=(const CommandReceiver&) = delete;
    ~CommandReceiver();

    // The next command, waiting as long as it takes; none once the queue is empty and
    // every sender is gone.
    std::optional<EngineCommand> receive();
    // The next command if one is queued, without waiting.
    std::optional<EngineCommand> try_receive();

private:
    friend std::pair<CommandSender, CommandReceiver> make_command_queue();
    explicit CommandReceiver(std::shared_ptr<detail::CommandChannel> channel);
    void release();
    std::shared_ptr<detail::CommandChannel> channel_;
};

std::pair<CommandSender, CommandReceiver> make_command_queue();

} // namespace pentilay
