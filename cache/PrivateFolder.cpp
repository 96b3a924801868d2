#include "PrivateFolder.h"

#include "Cp932Conversion.h"
#include "TextOf.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The system's words for errno, in the code page of the program's other messages.
std::string SystemError() {
    return Utf8ToCp932(std::strerror(errno));
}

// The parents are made as any program makes them; only the last folder is ours alone.
bool MakeWithParents(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (::mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Why the folder open as `descriptor` is not ours alone; empty when it is.
std::string NotPrivate(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return SystemError();
    if (!S_ISDIR(status.st_mode))
        return Utf8ToCp932(TextOf("SourceCache", "it is not a folder"));
    if (status.st_uid != ::geteuid())
        return Utf8ToCp932(TextOf("SourceCache", "it belongs to another user"));
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Utf8ToCp932(TextOf("SourceCache", "other users may write to it"));
    return {};
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> ReadUpTo(int descriptor, std::size_t limit) {
    std::string bytes(limit, '\0');
    std::size_t filled = 0;
    while (filled < limit) {
        const ssize_t count = ::read(descriptor, bytes.data() + filled, limit - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

std::string TemporaryName(const std::string& name) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return "." + name + "." + std::to_string(random() % 1000000000000) + ".new";
}

// `bytes` as `name` in the folder open as `folder`, through a synced file beside it; errno says
// why when it fails. It gets keptMode, the permissions of the file it replaces; without one, a new
// file's (0666 under the umask).
bool WriteBeside(int folder, const std::string& name, std::string_view bytes,
                 std::optional<mode_t> keptMode) {
    const std::string temporary = TemporaryName(name);
    const int file =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 keptMode.value_or(0666));
    if (file < 0)
        return false;
    // A full disk may show only at the sync or the close; either failing keeps the old file.
    bool written = (!keptMode || ::fchmod(file, *keptMode) == 0) && WriteAll(file, bytes) &&
                   ::fsync(file) == 0;
    int error = errno;
    if (::close(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0) {
        ::fsync(folder); // the rename is done; a folder that cannot be synced loses no data
        return true;
    }
    error = written ? errno : error;
    ::unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    return false;
}

// The file a path names once its links are followed; the path itself when nothing is there yet.
std::string FinalPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

std::optional<mode_t> ModeOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status.st_mode & 07777;
}

} // namespace

std::optional<PrivateFolder> PrivateFolder::Open(const std::string& path, std::string& why) {
    if (!MakeWithParents(path)) {
        why = SystemError();
        return std::nullopt;
    }
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        why = errno == ELOOP || errno == ENOTDIR
                  ? Utf8ToCp932(TextOf("SourceCache", "it is a link or not a folder"))
                  : SystemError();
        return std::nullopt;
    }
    why = NotPrivate(descriptor);
    if (!why.empty()) {
        ::close(descriptor);
        return std::nullopt;
    }
    return PrivateFolder(descriptor);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : Descriptor(std::exchange(other.Descriptor, -1)) {}

PrivateFolder::~PrivateFolder() {
    if (Descriptor >= 0)
        ::close(Descriptor);
}

std::optional<std::string> PrivateFolder::Read(const std::string& name,
                                               std::size_t maxBytes) const {
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer forever.
    const int file =
        ::openat(Descriptor, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string> bytes;
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
        bytes = ReadUpTo(file, maxBytes + 1);
    }
    ::close(file);
    return bytes;
}

bool PrivateFolder::Write(const std::string& name, std::string_view bytes) const {
    return WriteBeside(Descriptor, name, bytes, 0600);
}

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& why) {
    const std::string target = FinalPath(path);
    const std::size_t slash = target.rfind('/');
    const std::string folderPath =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool written = folder >= 0 && WriteBeside(folder, name, bytes, ModeOf(target));
    if (!written)
        why = SystemError();
    if (folder >= 0)
        ::close(folder);
    return written;
}
