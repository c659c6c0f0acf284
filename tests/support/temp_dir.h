// A fresh directory per test, removed afterwards, with small helpers to put
// files in it and read them back byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fixture {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string path(const std::string& name) const { return (root_ / name).string(); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::string write(const std::string& name, const std::string& text) const;

    // Every regular file below the directory, by its path relative to it.
    std::map<std::string, std::vector<std::uint8_t>> files() const;

private:
    std::filesystem::path root_;
};

std::vector<std::uint8_t> readFile(const std::string& path);
// Writes `bytes` as the whole file at `path`; false if it cannot.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Everything a stream (a FIFO, say) gives until its end.
std::vector<std::uint8_t> readStream(const std::string& path);

}  // namespace fixture
