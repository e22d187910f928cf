#pragma once

// Shared by the ZIP, DEFLATE and GDTF tests: where the real GDTF and MVR
// files are, the independent oracles (zlib for DEFLATE and CRC-32, Python's
// zipfile through tests/io/zip_oracle.py, unzip), and small byte helpers.
// zlib is linked into the tests only: the program decodes with its own code.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace VornIoTest {

using Bytes = std::vector<std::uint8_t>;

// gdtfMvrFolder: the folder of real GDTF and MVR sample files (shared test
// data beside the repository), or an empty string when this machine lacks it.
inline QString gdtfMvrFolder()
{
    QString folder = qEnvironmentVariable("VORN_GDTF_MVR_TESTDATA");
    if (folder.isEmpty())
        folder = QStringLiteral(VORN_GDTF_MVR_TESTDATA);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

inline QString ioTestFolder()
{
    return QStringLiteral(VORN_IO_TEST_DIR);
}

inline Bytes readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

inline bool writeBytes(const QString &path, const Bytes &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(reinterpret_cast<const char *>(data.data()), qint64(data.size())) == qint64(data.size());
}

inline QByteArray toQByteArray(const Bytes &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
}

inline Bytes toBytes(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

inline QString sha256(const Bytes &data)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(toQByteArray(data), QCryptographicHash::Sha256).toHex());
}

inline std::uint32_t zlibCrc32(const Bytes &data)
{
    return std::uint32_t(::crc32(0L, data.data(), uInt(data.size())));
}

// zlibDeflateRaw: data compressed by zlib as a raw DEFLATE stream. With
// flushEvery, the input is fed in pieces of that size, each followed by a
// sync flush (an empty stored block) and every other one by a change of
// level, so that block kinds change in the middle of the stream.
inline Bytes zlibDeflateRaw(const Bytes &data, int level, int strategy, int windowBits = -15, int memLevel = 8,
                            std::size_t flushEvery = 0)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, memLevel, strategy) != Z_OK)
        return {};
    Bytes out(deflateBound(&stream, uLong(data.size())) + 1024 + (flushEvery ? data.size() / flushEvery * 64 : 0));
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    std::size_t at = 0;
    int piece = 0;
    while (flushEvery && data.size() - at > flushEvery) {
        stream.next_in = const_cast<Bytes::value_type *>(data.data() + at);
        stream.avail_in = uInt(flushEvery);
        deflate(&stream, Z_SYNC_FLUSH);
        at += flushEvery;
        if (++piece % 2 == 0)
            deflateParams(&stream, (level + piece) % 10, strategy);
    }
    stream.next_in = const_cast<Bytes::value_type *>(data.data() + at);
    stream.avail_in = uInt(data.size() - at);
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : Bytes();
}

// Test data of distinct characters: prose-like text, incompressible noise,
// long runs, and binary records with repeats at many distances.
inline Bytes proseBytes(std::size_t size, unsigned seed = 1)
{
    static const char *const words[] = {"truss ", "fixture ", "hoist ", "beam ", "yoke ", "gobo ", "dimmer ",
                                        "pan ", "tilt ", "universe ", "address ", "stage\n", "deck ", "pipe, "};
    std::mt19937 random(seed);
    Bytes out;
    out.reserve(size + 16);
    while (out.size() < size) {
        const char *word = words[random() % (sizeof words / sizeof *words)];
        out.insert(out.end(), word, word + std::char_traits<char>::length(word));
    }
    out.resize(size);
    return out;
}

inline Bytes noiseBytes(std::size_t size, unsigned seed = 2)
{
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto &byte : out)
        byte = std::uint8_t(random());
    return out;
}

inline Bytes recordBytes(std::size_t size, unsigned seed = 3)
{
    std::mt19937 random(seed);
    Bytes out;
    out.reserve(size);
    while (out.size() < size) {
        if (out.size() > 64 && random() % 3 == 0) {
            // Repeat an earlier stretch from anywhere in the last 32 KiB.
            const std::size_t back = 1 + random() % std::min<std::size_t>(out.size(), 32768);
            const std::size_t length = 3 + random() % 300;
            for (std::size_t i = 0; i < length; ++i)
                out.push_back(out[out.size() - back]);
        } else {
            const float value = float(random() % 1000) * 0.25f;
            const auto *raw = reinterpret_cast<const std::uint8_t *>(&value);
            out.insert(out.end(), raw, raw + sizeof value);
        }
    }
    out.resize(size);
    return out;
}

// runPython runs tests/io/zip_oracle.py with arguments and returns its
// standard output; *error gets its error output when it fails.
inline QByteArray runZipOracle(const QStringList &arguments, QString *error)
{
    QProcess process;
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        python = QStringLiteral("python3");
    process.start(python, QStringList{ioTestFolder() + QStringLiteral("/zip_oracle.py")} + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
        return {};
    }
    return process.readAllStandardOutput();
}

// unzipTest: `unzip -t` over an archive; true when it finds no error.
inline bool unzipTest(const QString &path, QString *output)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    const bool finished = process.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace VornIoTest
