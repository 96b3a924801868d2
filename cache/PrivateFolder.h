#pragma once

// A folder only this user can change, and the files in it, reached through the folder's own
// descriptor: a folder that another user owns or may write to is not used, no symbolic link is
// followed, only regular files are read, and a write reaches the disk before it takes the final
// name. Another user's files or links cannot be read as ours, nor make a write land elsewhere.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class PrivateFolder {
public:
    // The folder at `path`, made with mode 0700 (its parents as usual) when it is missing; none
    // when it cannot be made or opened, is a symbolic link or no folder, belongs to another user,
    // or others may write to it. `why` then says which, for the user, in code page 932 as the
    // messages of exceptions are.
    static std::optional<PrivateFolder> Open(const std::string& path, std::string& why);

    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&&) = delete;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    // The bytes of the regular file `name`, at most maxBytes and one more; none when it is
    // missing, a link, a FIFO or anything but a regular file of this user, or cannot be read.
    // Never waits on a FIFO or device.
    std::optional<std::string> Read(const std::string& name, std::size_t maxBytes) const;
    // `bytes` as the file `name`, whole or not at all: written to a new file beside it, synced to
    // the disk, then renamed over it (a link there is replaced, never followed). False on any
    // failure, the file at `name` then as it was.
    bool Write(const std::string& name, std::string_view bytes) const;

private:
    explicit PrivateFolder(int descriptor) : Descriptor(descriptor) {}
    int Descriptor;
};

// `bytes` as the file at `path`, whole or not at all, the way PrivateFolder::Write writes, for the
// files the user keeps anywhere (settings, window state, an OPML export): written to a new file
// beside it, synced to the disk, then renamed over it. A link at `path` is written through to the
// file it names, which keeps its permissions. False on any failed write, sync, close or rename,
// the file at `path` then as it was and nothing left beside it; `why` then says why, for the
// user, in code page 932 ("No space left on device").
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string& why);
