#include "rootside/folder.h"

#include "rootside/failure.h"

#include <fcntl.h>
#include <unistd.h>

Folder::Folder(const std::string& path)
{
    m_handle = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_handle < 0)
        failWithCause("The folder " + shown(path) + " cannot be opened");
    if (fstat(m_handle, &m_status) != 0) {
        close(m_handle);
        failWithCause("The folder " + shown(path) + " cannot be read");
    }
}

Folder::~Folder()
{
    close(m_handle);
}
