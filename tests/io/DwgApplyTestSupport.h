#pragma once

// Shared by the drawing import tests: small DXF files written in the test,
// read by the real import worker, and the objects the apply step made.

#include "io/DwgImporter.h"
#include "scene/data/Document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <glm/vec3.hpp>

namespace DwgApplyTest {

// dxf: a header with the unit code and the layer "A-WALL" (red), then blocks,
// entities and objects as group-code/value lines.
inline QByteArray dxf(int insunits, const QString &blocks, const QString &entities, const QString &objects = {})
{
    QString text = QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n%1\n0\nENDSEC\n"
                                  "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                                  "0\nLAYER\n2\nA-WALL\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n")
                       .arg(insunits);
    if (!blocks.isEmpty())
        text += QStringLiteral("0\nSECTION\n2\nBLOCKS\n") + blocks + QStringLiteral("0\nENDSEC\n");
    text += QStringLiteral("0\nSECTION\n2\nENTITIES\n") + entities + QStringLiteral("0\nENDSEC\n");
    if (!objects.isEmpty())
        text += QStringLiteral("0\nSECTION\n2\nOBJECTS\n") + objects + QStringLiteral("0\nENDSEC\n");
    text += QStringLiteral("0\nEOF\n");
    return text.toUtf8();
}

#ifdef VORN_IMPORT_WORKER
// read: the file written into `dir` and read by the real worker.
inline Vorn::DwgImporter::WorkerResult read(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    Vorn::DwgImporter importer;
    return importer.runWorker(path, QStringLiteral(VORN_IMPORT_WORKER));
}
#endif

template <typename T>
QList<T *> all(const Vorn::Document &document)
{
    QList<T *> found;
    for (const auto &object : document.objects()) {
        if (auto *typed = qobject_cast<T *>(object.get()))
            found.append(typed);
    }
    return found;
}

inline void near(const glm::dvec3 &actual, double x, double y, double z = 0.0, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

} // namespace DwgApplyTest
