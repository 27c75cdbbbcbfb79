/*
 * Checks how an https address is split into host and path, and how a response body is collected
 * into text. The body comes from an in-memory source that is asked how much is available and then
 * read, round by round, until nothing is left, a call fails or the size cap is passed. Failures
 * are set to occur after a given number of completed reads, so the expected length follows from
 * the chunk size.
 */
#include "shell/https_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pentilay {
namespace {

TEST(SplitHttpsAddress, TakesTheHostUpToTheFirstSlashAndKeepsTheRestAsThePath) {
    struct Row {
        const char* address;
        std::optional<HttpsAddress> split;
    };
    // A missing path becomes a single slash. The scheme must match in lower case, and an empty
    // host or an explicit port gives no result.
    const Row rows[] = {
        {"https://www.pentilay.example/update.json", HttpsAddress{"www.pentilay.example", "/update.json"}},
        {"https://host", HttpsAddress{"host", "/"}},
        {"https://host/", HttpsAddress{"host", "/"}},
        {"https://host/a/b?c=d", HttpsAddress{"host", "/a/b?c=d"}},
        {"http://host/update.json", std::nullopt},
        {"HTTPS://host/", std::nullopt},
        {"ftp://host/", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://host:8443/update.json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(split_https_address(row.address), row.split) << row.address;
}

// A body served in chunks of a fixed size, that can fail after some chunks.
class ChunkedBody final : public ResponseBody {
public:
    ChunkedBody(std::string data, std::size_t chunk) : data_(std::move(data)), chunk_(chunk) {}
    // Reports at most one chunk and leaves the offset alone; 0 means the end, while an empty
    // optional means failure.
    std::optional<std::size_t> available() override {
        ++queries;
        if (fail_query_after && reads >= *fail_query_after) return std::nullopt;
        return std::min(chunk_, data_.size() - offset_);
    }
    // An injected failure returns before anything is copied or counted, so the data already
    // delivered is unaffected.
    std::optional<std::size_t> read(std::span<char> buffer) override {
        if (fail_read_after && reads >= *fail_read_after) return std::nullopt;
        const std::size_t n = std::min(buffer.size(), data_.size() - offset_);
        std::memcpy(buffer.data(), data_.data() + offset_, n);
        offset_ += n;
        ++reads;
        return n;
    }
    std::optional<int> fail_query_after, fail_read_after;
    int queries = 0, reads = 0;

private:
    std::string data_;
    std::size_t chunk_;
    std::size_t offset_ = 0;
};

TEST(ReadResponseBody, ReadsEveryChunkToTheEnd) {
    ChunkedBody body(std::string(20'000, 'a') + "end", 8192);
    EXPECT_EQ(read_response_body(body), std::string(20'000, 'a') + "end");
    // 20003 bytes arrive as 8192 + 8192 + 3619. The end is learned from the query, with no extra
    // empty read.
    EXPECT_EQ(body.reads, 3);
}

TEST(ReadResponseBody, StopsOnceTheBodyHasGrownBeyondTheCap) {
    ChunkedBody body(std::string(5'000'000, 'x'), 8192);
    const std::string text = read_response_body(body);
    EXPECT_GT(text.size(), max_response_bytes);
    // The cap is tested between chunks, so the text may exceed it by up to one chunk and is not
    // trimmed back.
    EXPECT_LE(text.size(), max_response_bytes + 8192);
    // 5000000 is not a multiple of 8192, so this also shows that reading stopped before the end of
    // the body.
    EXPECT_EQ(text.size() % 8192, 0u);
}

TEST(ReadResponseBody, AFailureKeepsWhatWasReadBefore) {
    ChunkedBody failed_query(std::string(30'000, 'q'), 10'000);
    // Two reads of 10000 succeed, then the third query fails and the 20000 bytes are kept.
    failed_query.fail_query_after = 2;
    EXPECT_EQ(read_response_body(failed_query).size(), 20'000u);

    ChunkedBody failed_read(std::string(30'000, 'r'), 10'000);
    failed_read.fail_read_after = 1;
    EXPECT_EQ(read_response_body(failed_read).size(), 10'000u);
}

TEST(ReadResponseBody, InvalidUtf8BecomesReplacementCharacters) {
    // FF can never occur in UTF-8, and C3 needs a continuation byte but meets a quote. Each
    // becomes one replacement character, and the quote itself is kept. The chunk of 4 also makes
    // C3 the last byte of the second read.
    ChunkedBody body("{\"v\":\"\xFF\xC3\"}", 4);
    EXPECT_EQ(read_response_body(body), "{\"v\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    // A character split across two chunks is joined before it is checked.
    ChunkedBody split("\xC3\xA9t\xC3\xA9", 1);
    EXPECT_EQ(read_response_body(split), "\xC3\xA9t\xC3\xA9");
}

} // namespace
} // namespace pentilay
