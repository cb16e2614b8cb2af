/*
 * Wraps a stdio stream so that a failed open throws at once, while a failed write or close becomes
 * one stored message that Close returns.
 */
#include "app/CheckedFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

CheckedFile::CheckedFile(const std::string& path, std::string what) : _path(path), _what(std::move(what)) {
    _file = std::fopen(path.c_str(), "w");
    if (!_file) throw std::runtime_error(fmt::format("cannot write {} '{}': {}", _what, path, std::strerror(errno)));
}

CheckedFile::~CheckedFile() { Close(); }

void CheckedFile::Write(std::string_view text) {
    if (!_file || !_failure.empty()) return;
    // Cleared so that an earlier call's error is not reported; Fail uses EIO when it stays 0.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0) Fail(errno);
}

const std::string& CheckedFile::Close() {
    if (!_file) return _failure;
    errno = 0;
    if (std::fclose(_file) != 0) Fail(errno);
    // fclose ends the stream even when it fails, so the pointer must not be used again.
    _file = nullptr;
    return _failure;
}

void CheckedFile::Fail(int error) {
    if (!_failure.empty()) return;
    _failure = fmt::format("cannot write {} '{}': {}; the file is incomplete", _what, _path,
                           std::strerror(error ? error : EIO));
}
