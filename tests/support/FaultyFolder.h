#pragma once
// A fresh folder on a file system that can be made to fail as a phone's storage does: full, or
// read-only. Where this process may mount (root, as in CI and on the developers' machines), the
// folder is a small tmpfs of its own: Fill writes a file until the disk is full and ReadOnly
// remounts it read-only. Elsewhere the folder is an ordinary one: a full disk is a file-size limit
// (RLIMIT_FSIZE at the size of the largest file, inherited by the processes a test starts), and
// read-only is the folder's permission bits. Test processes only; not thread-safe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class FaultyFolder {
public:
    FaultyFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dd-faulty-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
        _mounted = ::mount("tmpfs", _path.c_str(), "tmpfs", 0, "size=1m,mode=0777") == 0;
    }
    ~FaultyFolder() {
        Restore();
        if (_mounted) ::umount(_path.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    FaultyFolder(const FaultyFolder&) = delete;
    FaultyFolder& operator=(const FaultyFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // "tmpfs" or "file-size limit": what stands in for the full disk, for messages.
    const char* Kind() const { return _mounted ? "tmpfs" : "file-size limit"; }

    // No file in the folder can grow any more.
    void Fill() {
        if (_mounted) {  // to the last byte: big blocks first, then smaller ones
            int fd = ::open((_path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            std::vector<char> block(65536, 'x');
            for (size_t size = block.size(); size >= 1; size /= 2)
                while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {}
            ::close(fd);
            return;
        }
        std::uintmax_t largest = 0;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            if (entry.is_regular_file()) largest = std::max(largest, entry.file_size());
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit limit = _saved;
        limit.rlim_cur = static_cast<rlim_t>(largest);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        _limited = true;
    }

    // The folder can no longer be written. False (the test should skip) for root without mounts,
    // whom permission bits do not stop.
    bool ReadOnly() {
        if (_mounted) {
            _readOnly = ::mount("tmpfs", _path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
            return _readOnly;
        }
        if (::geteuid() == 0) return false;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        _readOnly = true;
        return true;
    }

    // Room again, and writable again.
    void Restore() {
        if (_limited) ::setrlimit(RLIMIT_FSIZE, &_saved);
        _limited = false;
        if (_readOnly && _mounted) ::mount("tmpfs", _path.c_str(), "tmpfs", MS_REMOUNT, "size=1m");
        if (_readOnly && !_mounted) std::filesystem::permissions(_path, std::filesystem::perms::owner_all);
        _readOnly = false;
        std::error_code ignored;
        std::filesystem::remove(_path / "filler", ignored);
    }

private:
    std::filesystem::path _path;
    bool _mounted = false;
    bool _limited = false;
    bool _readOnly = false;
    rlimit _saved{};
};
