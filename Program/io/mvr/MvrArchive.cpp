#include "io/mvr/MvrArchive.h"

#include "io/zip/InflateRaw.h"
#include "io/zip/ZipWriter.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <array>

namespace Vorn {

namespace {

const QString kMvrArchiveScene = QStringLiteral("GeneralSceneDescription.xml");

void mvrArchiveClear(MvrArchive &archive)
{
    archive.names.clear();
    archive.entryIndex.clear();
    archive.byName.clear();
    archive.byLowerName.clear();
}

QString mvrArchiveDecodeName(const std::string &raw, bool utf8Flag)
{
    const QByteArray bytes(raw.data(), qsizetype(raw.size()));
    if (utf8Flag)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

std::uint32_t mvrArchiveCrc32(const QByteArray &data)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ std::uint8_t(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void mvrArchiveSplit(const QString &name, QString &base, QString &suffix)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) {
        base = name;
        suffix.clear();
    } else {
        base = name.left(dot);
        suffix = name.mid(dot + 1);
    }
}

// Raw DEFLATE data of the bytes at zlib's level 6: qCompress's result
// without its 4-byte length prefix, 2-byte zlib header and 4-byte checksum.
QByteArray mvrArchiveDeflate(const QByteArray &data)
{
    const QByteArray z = qCompress(data, 6);
    if (z.size() <= 10)
        return {};
    return z.mid(6, z.size() - 10);
}

QString mvrArchiveClean(QString text)
{
    for (QChar &ch : text) {
        const char16_t c = ch.unicode();
        const bool keep = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
        if (!keep)
            ch = u'_';
    }
    return text;
}

} // namespace

bool openMvrArchive(MvrArchive &archive, const QByteArray &fileBytes, QString *error, bool *unsupported)
{
    if (unsupported)
        *unsupported = false;
    archive.bytes = fileBytes;
    mvrArchiveClear(archive);
    archive.zip = ZipReader();
    if (!archive.zip.open(reinterpret_cast<const std::uint8_t *>(archive.bytes.constData()),
                          std::uint64_t(archive.bytes.size()))) {
        if (archive.zip.status == ZipReader::Zip64) {
            if (unsupported)
                *unsupported = true;
            if (error)
                *error = QStringLiteral("The file uses the ZIP64 archive format, which is not supported yet.");
        } else if (error) {
            *error = QStringLiteral("The file is not a ZIP archive.");
        }
        return false;
    }
    for (std::size_t i = 0; i < archive.zip.entries.size(); ++i) {
        const ZipReader::Entry &entry = archive.zip.entries[i];
        if (!entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\'))
            continue;
        QString failure;
        if (entry.flags & 1u)
            failure = QStringLiteral("The archive is encrypted.");
        else if (entry.method != 0 && entry.method != 8)
            failure = QStringLiteral("The archive uses an unsupported compression method (%1).").arg(entry.method);
        if (!failure.isEmpty()) {
            if (unsupported)
                *unsupported = true;
            if (error)
                *error = failure;
            mvrArchiveClear(archive);
            return false;
        }
        const QString name = mvrArchiveDecodeName(entry.name, entry.flags & (1u << 11));
        const int k = int(archive.names.size());
        archive.names.append(name);
        archive.entryIndex.append(int(i));
        if (!archive.byName.contains(name))
            archive.byName.insert(name, k);
        const QString lower = name.toLower();
        if (!archive.byLowerName.contains(lower))
            archive.byLowerName.insert(lower, k);
    }
    return true;
}

bool MvrArchive::hasSceneDescription() const
{
    return !resolveMvrResource(*this, kMvrArchiveScene, false).isEmpty();
}

QByteArray MvrArchive::sceneDescriptionBytes() const
{
    QByteArray out;
    const QString name = resolveMvrResource(*this, kMvrArchiveScene, false);
    if (name.isEmpty() || !readEntry(name, out))
        return {};
    return out;
}

QString MvrArchive::findExact(const QString &name) const
{
    const auto it = byName.constFind(name);
    return it == byName.cend() ? QString() : names.at(*it);
}

QString MvrArchive::findIgnoringCase(const QString &name) const
{
    const auto it = byLowerName.constFind(name.toLower());
    return it == byLowerName.cend() ? QString() : names.at(*it);
}

bool MvrArchive::readEntry(const QString &storedName, QByteArray &out) const
{
    out.clear();
    const auto it = byName.constFind(storedName);
    if (it == byName.cend())
        return false;
    const int index = entryIndex.value(*it, -1);
    if (index < 0 || std::size_t(index) >= zip.entries.size())
        return false;
    const ZipReader::Entry &entry = zip.entries[std::size_t(index)];
    if ((entry.flags & 1u) || (entry.method != 0 && entry.method != 8))
        return false;
    const auto *base = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const std::uint64_t size = std::uint64_t(bytes.size());
    const std::uint64_t offset = entry.localHeaderOffset;
    if (offset + 30 > size)
        return false;
    const std::uint8_t *h = base + offset;
    auto u16 = [h](int at) { return std::uint32_t(h[at]) | (std::uint32_t(h[at + 1]) << 8); };
    if ((u16(0) | (u16(2) << 16)) != 0x04034b50u)
        return false;
    const std::uint64_t start = offset + 30 + u16(26) + u16(28);
    if (start + entry.compressedSize > size)
        return false;
    if (entry.method == 8) {
        std::vector<std::uint8_t> inflated;
        if (!inflateRaw(base + start, entry.compressedSize, entry.uncompressedSize, inflated))
            return false;
        out = QByteArray(reinterpret_cast<const char *>(inflated.data()), qsizetype(inflated.size()));
    } else {
        out = QByteArray(reinterpret_cast<const char *>(base + start), qsizetype(entry.compressedSize));
    }
    return true;
}

QString resolveMvrResource(const MvrArchive &archive, const QString &reference, bool fixtureType)
{
    const QString t = reference.trimmed();
    if (t.isEmpty())
        return {};
    QString found = archive.findExact(t);
    if (!found.isEmpty())
        return found;
    const bool appendGdtf = fixtureType && !t.endsWith(QStringLiteral(".gdtf"), Qt::CaseInsensitive);
    if (appendGdtf && !(found = archive.findExact(t + QStringLiteral(".gdtf"))).isEmpty())
        return found;
    if (!(found = archive.findIgnoringCase(t)).isEmpty())
        return found;
    if (appendGdtf && !(found = archive.findIgnoringCase(t + QStringLiteral(".gdtf"))).isEmpty())
        return found;
    if (fixtureType)
        return {};
    if (!(found = archive.findExact(t + QStringLiteral(".3ds"))).isEmpty())
        return found;
    if (!(found = archive.findIgnoringCase(t + QStringLiteral(".3ds"))).isEmpty())
        return found;
    return {};
}

QString mvrArchiveFileName(const QString &name)
{
    QString t = name.trimmed();
    t = t.mid(std::max(t.lastIndexOf(u'/'), t.lastIndexOf(u'\\')) + 1);
    QString base, suffix;
    mvrArchiveSplit(t, base, suffix);
    base = mvrArchiveClean(base);
    suffix = mvrArchiveClean(suffix);
    if (base.isEmpty())
        base = QStringLiteral("file");
    return suffix.isEmpty() ? base : base + u'.' + suffix;
}

QString MvrArchiveWriter::addFile(const QString &requestedName, const QByteArray &data, bool compress)
{
    const QString clean = mvrArchiveFileName(requestedName);
    QString base, suffix;
    mvrArchiveSplit(clean, base, suffix);
    const QString sceneLower = kMvrArchiveScene.toLower();
    for (qint64 i = 1;; ++i) {
        QString candidate = clean;
        if (i > 1) {
            candidate = base + u'_' + QString::number(i);
            if (!suffix.isEmpty())
                candidate += u'.' + suffix;
        }
        const QString lower = candidate.toLower();
        if (lower == sceneLower)
            continue;
        const auto it = lowerNames.constFind(lower);
        if (it == lowerNames.cend()) {
            lowerNames.insert(lower, int(entries.size()));
            entries.append({candidate, data, compress});
            return candidate;
        }
        const Entry &existing = entries.at(*it);
        if (existing.name == candidate && existing.data == data)
            return candidate;
    }
}

bool MvrArchiveWriter::save(QByteArray &out, QString *error) const
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (sceneDescription.isEmpty())
        return fail(QStringLiteral("No scene description to write."));
    ZipWriter zip;
    // Entries of 4 GiB or more are refused here: the ZIP writer takes the
    // uncompressed size as 32 bits.
    auto add = [&zip](const QString &name, const QByteArray &data, bool offerCompression, QString *reason) {
        if (quint64(data.size()) > 0xFFFFFFFFull) {
            *reason = QStringLiteral("file too large");
            return false;
        }
        const std::uint32_t crc = mvrArchiveCrc32(data);
        const QByteArray deflated = offerCompression ? mvrArchiveDeflate(data) : QByteArray();
        const bool useDeflate = !deflated.isEmpty() && deflated.size() < data.size();
        const QByteArray &stored = useDeflate ? deflated : data;
        const std::string utf8 = name.toStdString();
        if (zip.addEntry(utf8, useDeflate ? 8 : 0, reinterpret_cast<const std::uint8_t *>(stored.constData()),
                         std::uint64_t(stored.size()), crc, std::uint32_t(data.size())))
            return true;
        *reason = zip.lastError.empty() ? QStringLiteral("file too large") : QString::fromStdString(zip.lastError);
        return false;
    };
    QString reason;
    if (!add(kMvrArchiveScene, sceneDescription, true, &reason))
        return fail(QStringLiteral("Could not add the scene description: %1").arg(reason));
    for (const Entry &entry : entries)
        if (!add(entry.name, entry.data, entry.compress, &reason))
            return fail(QStringLiteral("Could not add %1: %2").arg(entry.name, reason));
    std::vector<std::uint8_t> bytes;
    if (!zip.finish(bytes))
        return fail(QStringLiteral("Could not finish the archive: %1").arg(QString::fromStdString(zip.lastError)));
    out = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    return true;
}

bool MvrArchiveWriter::save(const QString &path, QString *error) const
{
    QByteArray bytes;
    if (!save(bytes, error))
        return false;
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Could not open %1 for writing: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(QStringLiteral("Could not write %1: %2").arg(path, reason));
    }
    if (!file.commit())
        return fail(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
    return true;
}

} // namespace Vorn
