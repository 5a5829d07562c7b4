/*
 * Puts zero bytes in front of the offset table and moves the table's start in the trailer by as
 * much; the objects lie before that room, so their offsets stay right.
 */
#include "plist/binary_padding.h"

#include <QtEndian>

namespace {

constexpr qsizetype headerSize = 8;
// The trailer ends the file; its last eight bytes give where the offset table begins.
constexpr qsizetype trailerSize = 32;
constexpr qsizetype tableStartSize = 8;

} // namespace

QByteArray padBinaryPlist(const QByteArray& content, qsizetype length)
{
    if (length <= content.size() || content.size() < headerSize + trailerSize || !content.startsWith("bplist"))
        return content;
    const qsizetype tableStartAt = content.size() - tableStartSize;
    const quint64 tableStart = qFromBigEndian<quint64>(content.constData() + tableStartAt);
    if (tableStart < quint64(headerSize) || tableStart > quint64(content.size() - trailerSize))
        return content;

    const qsizetype room = length - content.size();
    QByteArray padded = content;
    padded.insert(qsizetype(tableStart), QByteArray(room, '\0'));
    // For 100 bytes with the table at 60, grown to 120, 20 zeros go in at 60 and the trailer then
    // says 80.
    qToBigEndian<quint64>(tableStart + quint64(room), padded.data() + padded.size() - tableStartSize);
    return padded;
}
