#include "view3d/assets/Model3dsCheck.h"

#include <QtEndian>

#include <cstdint>

namespace Vorn {

namespace {

constexpr qsizetype kModel3dsChunkHeader = 6; // id (16 bits), size with the header (32 bits)
constexpr int kModel3dsMaxDepth = 64;
// A track: flags (16 bits), two unknown words (32 bits each), the key count.
constexpr qsizetype kModel3dsTrackHeader = 14;
// The smallest key: its frame (32 bits) and flags (16 bits), no value.
constexpr qsizetype kModel3dsSmallestKey = 6;

// The chunks that hold chunks (and nothing else before them).
bool model3dsCheckIsContainer(quint16 id)
{
    switch (id) {
    case 0x4d4d: // the file
    case 0x3d3d: // the editor
    case 0x4100: // a triangle mesh
    case 0xb000: // the keyframer
        return true;
    default:
        return id >= 0xb001 && id <= 0xb007; // keyframer nodes
    }
}

bool model3dsCheckIsTrack(quint16 id)
{
    return id >= 0xb020 && id <= 0xb029;
}

bool model3dsCheckWalk(const QByteArray &bytes, qsizetype from, qsizetype to, int depth, QString *why)
{
    if (depth > kModel3dsMaxDepth) {
        *why = QStringLiteral("3DS chunks nest deeper than %1").arg(kModel3dsMaxDepth);
        return false;
    }
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype at = from;
    while (to - at >= kModel3dsChunkHeader) {
        const quint16 id = qFromLittleEndian<quint16>(data + at);
        const quint32 size = qFromLittleEndian<quint32>(data + at + 2);
        if (size < quint32(kModel3dsChunkHeader) || qint64(size) > to - at)
            return true; // the importer stops at such a chunk itself
        const qsizetype body = at + kModel3dsChunkHeader;
        const qsizetype end = at + qsizetype(size);
        if (model3dsCheckIsTrack(id) && end - body >= kModel3dsTrackHeader) {
            const quint32 keys = qFromLittleEndian<quint32>(data + body + 10);
            const qint64 room = (end - body - kModel3dsTrackHeader) / kModel3dsSmallestKey;
            if (qint64(keys) > room) {
                *why = QStringLiteral("a 3DS key track declares %1 keys in %2 bytes").arg(keys).arg(end - body);
                return false;
            }
        } else if (model3dsCheckIsContainer(id) && !model3dsCheckWalk(bytes, body, end, depth + 1, why)) {
            return false;
        } else if (id == 0x4000) {
            // A named object: its name, then its chunks.
            const qsizetype nul = bytes.indexOf('\0', body);
            if (nul >= 0 && nul < end && !model3dsCheckWalk(bytes, nul + 1, end, depth + 1, why))
                return false;
        }
        at = end;
    }
    return true;
}

} // namespace

bool check3dsChunks(const QByteArray &bytes, QString *why)
{
    QString reason;
    const bool sound = model3dsCheckWalk(bytes, 0, bytes.size(), 0, &reason);
    if (!sound && why)
        *why = reason;
    return sound;
}

} // namespace Vorn
