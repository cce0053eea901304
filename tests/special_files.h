#pragma once
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A socket's file stays when its descriptor is closed.
inline void bindSocket(const std::string& path) {
    int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    EXPECT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(socketFd);
}

// What may stand where the game expects a file: a directory, a FIFO with no writer or a socket.
// Any other type becomes a link to linkTo, such as a device.
inline void makeSpecialFile(std::filesystem::file_type type, const std::string& path,
                            const char* linkTo = nullptr) {
    switch (type) {
        case std::filesystem::file_type::directory:
            std::filesystem::create_directory(path);
            break;
        case std::filesystem::file_type::fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case std::filesystem::file_type::socket:
            bindSocket(path);
            break;
        default:
            std::filesystem::create_symlink(linkTo, path);
    }
}
