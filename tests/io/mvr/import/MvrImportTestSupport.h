#pragma once

#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrSceneReader.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QList>
#include <QPair>
#include <QString>

#include <gtest/gtest.h>

namespace Vorn::Testing {

// A scene description around the given ChildList content of one layer,
// with optional AUXData content.
inline QByteArray mvrTestSceneXml(const QString &objects, const QString &aux = {})
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><AUXData>%1</AUXData>"
                          "<Layers><Layer name=\"Rig\" uuid=\"0A0A0A0A-0000-4000-8000-000000000001\"><ChildList>%2"
                          "</ChildList></Layer></Layers></Scene></GeneralSceneDescription>")
        .arg(aux, objects)
        .toUtf8();
}

// An .mvr file of a scene description and resource files.
inline QByteArray mvrTestArchive(const QByteArray &scene, const QList<QPair<QString, QByteArray>> &files = {})
{
    MvrArchiveWriter writer;
    writer.sceneDescription = scene;
    for (const auto &[name, data] : files)
        writer.addFile(name, data, false);
    QByteArray out;
    EXPECT_TRUE(writer.save(out));
    return out;
}

inline QByteArray mvrTestFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The second reading of an .mvr file (Python's zipfile and ElementTree).
inline QJsonObject mvrTestOracle(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(VORN_MVR_ORACLE), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A GLB container of a JSON chunk and nothing else.
inline QByteArray mvrTestGlb(const QByteArray &json)
{
    QByteArray chunk = json;
    while (chunk.size() % 4)
        chunk.append(' ');
    QByteArray out("glTF");
    auto put = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    put(2);
    put(quint32(20 + chunk.size()));
    put(quint32(chunk.size()));
    put(0x4E4F534Au);
    out.append(chunk);
    return out;
}

} // namespace Vorn::Testing
