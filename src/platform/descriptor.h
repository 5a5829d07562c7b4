#pragma once

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

/// An open file or folder of the system's, closed when it ends.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int handle) : m_handle(handle) {}
    Descriptor(Descriptor&& other) noexcept : m_handle(std::exchange(other.m_handle, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            if (m_handle >= 0)
                close(m_handle);
            m_handle = std::exchange(other.m_handle, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_handle >= 0)
            close(m_handle);
    }

    int get() const { return m_handle; }
    explicit operator bool() const { return m_handle >= 0; }
    /// Gives the descriptor up to the caller, who closes it.
    int release() { return std::exchange(m_handle, -1); }

private:
    int m_handle = -1;
};

/// Whether two descriptions are of one file: the same device and inode, whatever names lead to them.
inline bool isSameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}
