/*
 * Gives tests a scratch folder tied to an object's lifetime, and helpers that read and write whole
 * files as raw bytes. Declare the folder before any store using it, so that the store closes its
 * files first.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dd-services-XXXXXX").string();
        // Replaces the six X's in place, so it needs a writable buffer and _path is taken
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir() {
        // The overload with an error code keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// A file that cannot be opened reads as empty.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content; the temporary stream closes before returning.
inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}
