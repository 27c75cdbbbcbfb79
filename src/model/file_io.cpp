#include "model/file_io.h"

#include "lang/tr.h"
#include "lang/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pentilay {

namespace {

// The C runtime's file calls on both systems: no Win32 header is needed, and _commit
// is FlushFileBuffers underneath.
#ifdef _WIN32
int open_file(const std::filesystem::path& file, int flags) {
    return _wopen(file.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
constexpr int read_flags = _O_RDONLY;
constexpr int write_flags = _O_WRONLY | _O_CREAT;
constexpr int truncate_flag = _O_TRUNC;
constexpr int exclusive_flag = _O_EXCL;
int read_some(int fd, char* data, std::size_t size) {
    return _read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int write_some(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int flush_file(int fd) { return _commit(fd); }
int close_file(int fd) { return _close(fd); }
long long file_size(int fd) {
    struct _stat64 status;
    return _fstat64(fd, &status) == 0 ? status.st_size : 0;
}
#else
int open_file(const std::filesystem::path& file, int flags) { return ::open(file.c_str(), flags | O_CLOEXEC, 0666); }
constexpr int read_flags = O_RDONLY;
constexpr int write_flags = O_WRONLY | O_CREAT;
constexpr int truncate_flag = O_TRUNC;
constexpr int exclusive_flag = O_EXCL;
long read_some(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }
long write_some(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int flush_file(int fd) { return ::fsync(fd); }
int close_file(int fd) { return ::close(fd); }
long long file_size(int fd) {
    struct stat status;
    return ::fstat(fd, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}
#endif

Failure error_failure(int error) { return Failure{std::generic_category().message(error)}; }
Failure last_error() { return error_failure(errno); }

// Closes the descriptor it holds when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close_file(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return close_file(fd) == 0;
    }

private:
    int fd_;
};

#ifndef _WIN32
// A rename is only durable once the folder that holds the names is on the disk too.
void flush_folder(const std::filesystem::path& folder) {
    FileDescriptor fd(open_file(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY));
    if (fd.valid()) flush_file(fd.get());
}
#endif

} // namespace

Result<std::string> read_file_bytes(const std::filesystem::path& file) {
    FileDescriptor fd(open_file(file, read_flags));
    if (!fd.valid()) return last_error();
    std::string bytes;
    // The size is only a hint (the file may change while it is read); it saves growing
    // a large text step by step.
    bytes.reserve(static_cast<std::size_t>(std::max(0LL, file_size(fd.get()))) + 1);
    char buffer[64 * 1024];
    for (;;) {
        const auto count = read_some(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

Result<std::string> read_file_text(const std::filesystem::path& file) {
    Result<std::string> bytes = read_file_bytes(file);
    if (bytes && !is_valid_utf8(bytes.value())) return Failure{std::string(tr("the file is not valid UTF-8 text"))};
    return bytes;
}

namespace {

// What write_flushed did: nothing (the file could not be created or opened), or it
// opened the file, after which `error` says whether writing it went wrong.
struct WriteOutcome {
    bool opened = false;
    int error = 0;
};

WriteOutcome write_flushed(const std::filesystem::path& file, std::string_view text, CreateMode mode) {
    const int flags = write_flags | (mode == CreateMode::Replace ? truncate_flag : exclusive_flag);
    FileDescriptor fd(open_file(file, flags));
    if (!fd.valid()) return {false, errno};
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const auto count = write_some(fd.get(), data, left);
        if (count < 0) {
            if (errno == EINTR) continue;
            return {true, errno};
        }
        data += count;
        left -= static_cast<std::size_t>(count);
    }
    if (flush_file(fd.get()) != 0) return {true, errno};
    if (!fd.close()) return {true, errno};
    return {true, 0};
}

} // namespace

Result<void> write_file_flushed(const std::filesystem::path& file, std::string_view text, CreateMode mode) {
    const WriteOutcome outcome = write_flushed(file, text, mode);
    if (outcome.error != 0) return error_failure(outcome.error);
    return {};
}

Result<void> rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) return Failure{error.message()};
#ifndef _WIN32
    flush_folder(to.parent_path());
#endif
    return {};
}

Result<void> replace_file_contents(const std::filesystem::path& target, std::string_view text) {
    // "name.tmp", then "name.1.tmp", "name.2.tmp"...: the first name that is free.
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string suffix = ".";
        if (attempt > 0) suffix.append(std::to_string(attempt)).append(".");
        suffix.append("tmp");
        std::filesystem::path temporary = target;
        temporary += suffix;
        const WriteOutcome written = write_flushed(temporary, text, CreateMode::CreateNew);
        if (!written.opened && written.error == EEXIST) continue; // someone else's file: never touched
        Result<void> replaced = written.error == 0 ? rename_replacing(temporary, target) : error_failure(written.error);
        if (!replaced && written.opened) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
        }
        return replaced;
    }
    return error_failure(EEXIST);
}

} // namespace pentilay
