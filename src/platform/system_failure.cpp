/*
 * Puts errno into words, so it must run before another call changes errno.
 */
#include "platform/system_failure.h"

#include <cerrno>

Failure systemFailure()
{
    const QString cause = qt_error_string(errno);
    return {cause.isEmpty() ? "The system names no cause" : cause};
}
