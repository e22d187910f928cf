#pragma once

#include "io/mvr/MvrRecords.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Vorn {

struct MvrArchive;

// MvrModel: one model file of a scene as GLB bytes, or why it cannot be used.
struct MvrModel
{
    QString name;   // the stored archive entry name
    QByteArray glb; // empty when the file cannot be used
    QString note;
};

// MvrModelPlacement: one model placed by an object or a symbol definition,
// relative to the owner of the outermost geometry reference.
struct MvrModelPlacement
{
    QString entryName; // empty when the reference resolves to no entry
    QString fileName;
    MvrMatrix matrix;
};

// MvrModelScan: every model file a scene really uses, extracted and checked
// once each, with the lists the review words its warnings from. Built on the
// import's worker thread, afterwards only read.
struct MvrModelScan
{
    QHash<QString, MvrModel> models;
    QHash<QString, QString> resolvedNames;
    QHash<QString, QList<MvrModelPlacement>> symdefPlacements;
    QStringList missingFiles;
    QStringList externalRefs;
    QStringList draco;
    QStringList failed;
    QStringList mirrored;
    QSet<QString> missingSymdefs;
    qint32 refusedSymbolRefs = 0;
};

// collectMvrModels: the read step's model scan of a scene and its archive.
MvrModelScan collectMvrModels(const MvrScene &scene, const MvrArchive &archive);
// mvrModelPlacements: the models one object shows (symbol instances
// expanded), unusable ones included: the builder decides about those.
QList<MvrModelPlacement> mvrModelPlacements(const QList<MvrGeometryRef> &geometries, const MvrModelScan &scan);

// The glTF checks, shared with the export.
QJsonObject glbJsonChunk(const QByteArray &bytes);
bool gltfUsesEmbeddedDataOnly(const QJsonObject &gltf);
bool isSelfContainedGltf(const QByteArray &bytes);

} // namespace Vorn
