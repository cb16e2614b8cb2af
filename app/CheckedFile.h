#pragma once
// A file that a run writes as it goes (`--events`, `--record`): each write is flushed and checked,
// and so is the close. The first failure (a full disk, a removed folder, /dev/full) is kept with
// the system's reason and later writes are skipped, so the run goes on and its end says that the
// file is incomplete instead of the file being lost without a word.
#include <cstdio>
#include <string>
#include <string_view>

class CheckedFile {
public:
    // `what` names the file in messages ("the events file"). Throws std::runtime_error when the
    // file cannot be opened for writing.
    CheckedFile(const std::string& path, std::string what);
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    // Writes `text` and flushes it, so that a killed run keeps what it wrote.
    void Write(std::string_view text);
    // Closes the file: "" when every write and the close worked, else what went wrong, as a
    // sentence for the command line. Later calls give the same.
    const std::string& Close();

private:
    void Fail(int error);

    std::FILE* _file = nullptr;
    std::string _path;
    std::string _what;
    std::string _failure;
};
