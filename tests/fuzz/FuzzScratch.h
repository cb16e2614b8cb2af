#pragma once
// A folder of a fuzz target's own for the files it hands to readers that take a path, in memory
// where the system has a tmpfs (/dev/shm), removed when the process ends.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class FuzzScratch {
public:
    explicit FuzzScratch(const std::string& target) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / ("dd-fuzz-" + target + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
    }
    ~FuzzScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    // Writes the input as `name` in the folder, replacing what was there.
    std::filesystem::path WriteInput(const std::string& name, const uint8_t* data, size_t size) const {
        std::filesystem::path file = _root / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }

private:
    std::filesystem::path _root;
};
