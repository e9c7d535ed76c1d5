#pragma once
// A document far larger than its kind may be, planted under its name, and the refusal of the command
// that reads it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace lumivar::test {

// The planted file, the command that reads it, its arguments and its refusal.
struct KattaHujjatHoli {
    std::filesystem::path fayl;
    std::string buyruq;
    nlohmann::json args;
    std::string xato;
};

inline constexpr off_t kGiB = off_t{1} << 30;

// A sparse file of `hajm` bytes: it takes no disk, but reading it would take seconds and as much
// memory as its size.
inline void sparse_file(const std::filesystem::path& yol, off_t hajm) {
    std::filesystem::create_directories(yol.parent_path());
    const int fd = ::open(yol.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << yol;
    ASSERT_EQ(::ftruncate(fd, hajm), 0);
    ::close(fd);
}

}  // namespace lumivar::test
