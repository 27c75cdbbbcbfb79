/*
 * Checks the queue between command senders and the controller: senders can be copied, commands
 * come out in the order sent, and receive() answers nullopt once the queue is empty and no sender
 * is left. A test that drains the queue to its end must first drop its own sender, or the last
 * receive() would keep waiting.
 */
#include "engine/command_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pentilay {
namespace {

TEST(CommandQueue, DeliversInOrderSentAndEndsWhenEverySenderIsGone) {
    auto [sender, receiver] = make_command_queue();
    {
        const CommandSender copy = sender;
        EXPECT_TRUE(copy.send({EngineCommand::Play, 0}));
        EXPECT_TRUE(sender.send({EngineCommand::PlayKeyMacro, 7}));
    }
    // The copy ended with its block, so this drops the last sender; the two queued commands must
    // still come out.
    sender = CommandSender();
    EXPECT_EQ(receiver.receive(), (EngineCommand{EngineCommand::Play, 0}));
    EXPECT_EQ(receiver.receive(), (EngineCommand{EngineCommand::PlayKeyMacro, 7}));
    EXPECT_EQ(receiver.receive(), std::nullopt); // queue empty, no sender left: the controller ends
}

TEST(CommandQueue, ManySendersNeverLoseOrReorderTheirOwnCommands) {
    auto [sender, receiver] = make_command_queue();
    constexpr int senders = 4;
    constexpr std::uint64_t each = 2000;
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
        threads.emplace_back([copy = sender, s] {
            for (std::uint64_t n = 0; n < each; ++n) copy.send({static_cast<std::uint64_t>(s), n});
        });
    }
    sender = CommandSender();
    std::vector<std::uint64_t> next(senders, 0);
    std::uint64_t received = 0;
    while (const auto command = receiver.receive()) {
        ASSERT_LT(command->code, static_cast<std::uint64_t>(senders));
        // Threads may interleave, so order is checked per sender: code is the sender's index and
        // data its running number. (2, 0), (0, 0), (2, 1) passes; (2, 1) before (2, 0) fails.
        EXPECT_EQ(command->data, next[command->code]++);
        ++received;
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(received, senders * each);
}

TEST(CommandQueue, SendWithoutReceiverIsDroppedQuietly) {
    CommandSender nowhere;
    EXPECT_FALSE(nowhere.send({EngineCommand::Stop, 0}));
    auto queue = make_command_queue();
    CommandSender sender = queue.first;
    { const CommandReceiver gone = std::move(queue.second); }
    EXPECT_FALSE(sender.send({EngineCommand::Stop, 0}));
}

} // namespace
} // namespace pentilay
