/*
 * Exercises the kernel's message ports through its public calls, from plain writes and reads to
 * time-outs, blocking and deletion. Each test makes its own ports and shares nothing with the
 * others. The single-threaded tests put messages in first and then check what comes out. The
 * blocking tests run writers or readers on std::thread, sleep briefly so that these can reach
 * their blocking call, and then make room in the port or delete it. They join the threads before
 * the final checks, so a waiter that is never woken shows as a hang.
 */
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

namespace {

TEST(Ports, ReadReturnsThePayloadSizeAndCode) {
    port_id p = create_port(8, "sizes");
    ASSERT_GT(p, 0);
    const char text[] = "hello";
    // The length is 5, so the closing zero of text is not sent and the read returns 5, not 6.
    ASSERT_EQ(write_port(p, 77, text, 5), B_OK);
    ASSERT_EQ(write_port(p, 78, nullptr, 0), B_OK);
    EXPECT_EQ(port_count(p), 2);
    // The size query reports the next message without taking it: the read below still gets all 5
    // bytes.
    EXPECT_EQ(port_buffer_size(p), 5);
    char buffer[16] = {};
    int32 code = 0;
    EXPECT_EQ(read_port(p, &code, buffer, sizeof buffer), 5);
    EXPECT_EQ(code, 77);
    EXPECT_EQ(std::memcmp(buffer, "hello", 5), 0);
    // An empty message is a real message. Here 0 is its size and not an error, and the code 78
    // shows that it arrived.
    EXPECT_EQ(read_port(p, &code, buffer, sizeof buffer), 0);
    EXPECT_EQ(code, 78);
    EXPECT_EQ(delete_port(p), B_OK);
}

TEST(Ports, AShortBufferTakesThePrefixAndTheWholeMessage) {
    port_id p = create_port(2, "short");
    uint64 words[2] = {1, 2};
    ASSERT_EQ(write_port(p, 1, words, sizeof words), B_OK);
    char small[4];
    int32 code = 0;
    // The message is 16 bytes and the buffer 4. The return value counts the bytes copied, and the
    // other 12 go with the message, so the port is empty afterwards.
    EXPECT_EQ(read_port(p, &code, small, sizeof small), 4);
    EXPECT_EQ(port_count(p), 0);
    delete_port(p);
}

TEST(Ports, SizeQueryWithZeroTimeOutReturnsAtOnceWhenEmpty) {
    port_id p = create_port(4, "empty");
    bigtime_t start = system_time();
    // With a time-out of 0 an empty port answers B_WOULD_BLOCK, not B_TIMED_OUT, which is kept for
    // a wait that ran out.
    EXPECT_EQ(port_buffer_size_etc(p, B_TIMEOUT, 0), B_WOULD_BLOCK);
    EXPECT_LT(system_time() - start, 500000);
    char b[1];
    int32 code;
    EXPECT_EQ(read_port_etc(p, &code, b, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    delete_port(p);
}

TEST(Ports, TimedReadEndsByTimeOut) {
    port_id p = create_port(4, "timed");
    char b[1];
    int32 code;
    bigtime_t start = system_time();
    EXPECT_EQ(read_port_etc(p, &code, b, 1, B_RELATIVE_TIMEOUT, 20000), B_TIMED_OUT);
    bigtime_t waited = system_time() - start;
    // The lower bound is exact, because a wait must not end early. The upper one is loose, to
    // allow for a busy machine.
    EXPECT_GE(waited, 20000);
    EXPECT_LT(waited, 2000000);
    // An absolute time-out is a point on the system_time() clock, so it is worked out from the
    // present moment: 10 ms ahead.
    EXPECT_EQ(port_buffer_size_etc(p, B_ABSOLUTE_TIMEOUT, system_time() + 10000), B_TIMED_OUT);
    delete_port(p);
}

// The message code carries the writer's number and the payload its sequence number. Only the order
// within one writer is checked, since the scheduler decides how the four writers interleave.
TEST(Ports, KeepsFifoOrderOfEachWriterAcrossSeveralWriters) {
    constexpr int kWriters = 4;
    constexpr int kEach = 500;
    port_id p = create_port(16, "fifo");  // small: writers block often
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([p, w] {
            for (int i = 0; i < kEach; ++i) {
                int32 seq = i;
                ASSERT_EQ(write_port(p, w, &seq, sizeof seq), B_OK);
            }
        });
    }
    // next[w] is the sequence number expected from writer w. It is set to seq + 1 rather than
    // counted up, so one lost message gives one failure and not one for each message after it.
    int next[kWriters] = {};
    for (int n = 0; n < kWriters * kEach; ++n) {
        int32 code = -1, seq = -1;
        ASSERT_EQ(read_port(p, &code, &seq, sizeof seq), ssize_t(sizeof seq));
        ASSERT_GE(code, 0);
        ASSERT_LT(code, kWriters);
        EXPECT_EQ(seq, next[code]) << "writer " << code;
        next[code] = seq + 1;
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(port_count(p), 0);
    delete_port(p);
}

TEST(Ports, MessagesComeOutInPostingOrder) {
    port_id p = create_port(128, "order");
    // Exactly 128 messages fit. One more write without a time-out would wait for good, as nobody
    // reads until this loop is over.
    for (int32 i = 0; i < 128; ++i) ASSERT_EQ(write_port(p, i, &i, sizeof i), B_OK);
    for (int32 i = 0; i < 128; ++i) {
        int32 code = -1, v = -1;
        ASSERT_EQ(read_port(p, &code, &v, sizeof v), 4);
        EXPECT_EQ(code, i);
        EXPECT_EQ(v, i);
    }
    delete_port(p);
}

TEST(Ports, WriterBlocksWhileFullUntilAReadMakesRoom) {
    port_id p = create_port(2, "full");
    ASSERT_EQ(write_port(p, 1, nullptr, 0), B_OK);
    ASSERT_EQ(write_port(p, 2, nullptr, 0), B_OK);
    EXPECT_EQ(write_port_etc(p, 3, nullptr, 0, B_TIMEOUT, 0), B_WOULD_BLOCK);
    EXPECT_EQ(write_port_etc(p, 3, nullptr, 0, B_TIMEOUT, 10000), B_TIMED_OUT);
    std::atomic<bool> written{false};
    std::thread writer([&] {
        EXPECT_EQ(write_port(p, 3, nullptr, 0), B_OK);
        written.store(true);
    });
    // A writer that did not wait would have set written by the end of this sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(written.load()) << "the writer did not wait on a full port";
    int32 code = 0;
    // Taking message 1 frees the one slot the writer waits for. After the join the port holds 2
    // and then 3.
    EXPECT_EQ(read_port(p, &code, nullptr, 0), 0);
    EXPECT_EQ(code, 1);
    writer.join();
    EXPECT_TRUE(written.load());
    EXPECT_EQ(read_port(p, &code, nullptr, 0), 0);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(read_port(p, &code, nullptr, 0), 0);
    EXPECT_EQ(code, 3);
    delete_port(p);
}

TEST(Ports, DeletionWakesEveryBlockedReaderAndWriter) {
    port_id empty = create_port(1, "readers");
    port_id full = create_port(1, "writers");
    // Fills the only slot, so that the writers started below have to wait.
    ASSERT_EQ(write_port(full, 0, nullptr, 0), B_OK);
    std::vector<std::thread> threads;
    std::atomic<int> woken{0};
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&] {
            int32 code;
            EXPECT_EQ(read_port(empty, &code, nullptr, 0), B_BAD_PORT_ID);
            woken.fetch_add(1);
        });
        threads.emplace_back([&] {
            EXPECT_EQ(port_buffer_size(empty), B_BAD_PORT_ID);
            woken.fetch_add(1);
        });
        threads.emplace_back([&] {
            EXPECT_EQ(write_port(full, 1, nullptr, 0), B_BAD_PORT_ID);
            woken.fetch_add(1);
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Nine threads should be waiting now: three reading, three asking for a size and three
    // writing.
    EXPECT_EQ(woken.load(), 0);
    EXPECT_EQ(delete_port(empty), B_OK);
    EXPECT_EQ(delete_port(full), B_OK);
    for (auto& t : threads) t.join();
    EXPECT_EQ(woken.load(), 9);
}

TEST(Ports, BadOrDeletedIdsGiveErrors) {
    port_id p = create_port(1, "gone");
    ASSERT_EQ(delete_port(p), B_OK);
    int32 code;
    char b[1];
    // The first id was valid until just now, the other three were not made here. The bad id is
    // reported even with a time-out of 0, ahead of B_WOULD_BLOCK.
    for (port_id bad : {p, port_id(-1), port_id(0), port_id(987654)}) {
        EXPECT_EQ(write_port(bad, 1, b, 1), B_BAD_PORT_ID);
        EXPECT_EQ(read_port(bad, &code, b, 1), B_BAD_PORT_ID);
        EXPECT_EQ(port_buffer_size_etc(bad, B_TIMEOUT, 0), B_BAD_PORT_ID);
        EXPECT_EQ(port_count(bad), B_BAD_PORT_ID);
        EXPECT_EQ(delete_port(bad), B_BAD_PORT_ID);
    }
    EXPECT_EQ(create_port(0, "none"), B_BAD_VALUE);
    EXPECT_EQ(create_port(-3, "negative"), B_BAD_VALUE);
}

}  // namespace
