#pragma once

#include <QString>

/// Keys, script answers and stored words are all compared without regard to letter case.
inline bool sameText(const QString& one, const QString& other)
{
    return one.compare(other, Qt::CaseInsensitive) == 0;
}
