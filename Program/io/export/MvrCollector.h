#pragma once

#include "io/export/MvrExport.h"
#include "io/mvr/MvrRecords.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace Vorn {

class Asset;
class Department;
class DesignLayer;
class DocumentObject;
class SceneGroup;
class SceneObject;
class SceneObject3D;

// Collector: the working state of one MVR export (or one dry run of its
// collection). collect() turns the drawing into nodes in depth-first order;
// write() gives them identities, parents, layers, fixture types and models
// and fills the scene record and the archive. Reads the drawing only.
class Collector
{
public:
    // What a node stands for; sources 6 to 9 are scenery.
    enum Source : qint32 {
        FixtureWithType = 0,
        FixtureWithoutType = 1,
        Hoist = 2,
        RigMember = 3,
        EquipmentType = 4,
        Group = 5,
        SceneryGroup = 6,
        Mesh3D = 7,
        CompositeScenery = 8,
        ModelInstance = 9,
    };

    struct Node
    {
        SceneObject *object = nullptr;
        qint32 kind = MvrObject::SceneObject;
        Source source = FixtureWithoutType;
        Asset *fixtureAsset = nullptr;
        Node *groupParent = nullptr;
        Node *attachParent = nullptr;
        std::vector<Node *> children;
        QString uuid;
        QString gdtfMode;
        MvrMatrix placement;
        bool mirrored = false;
    };

    // One mesh or model found while gathering an object's geometry.
    struct MeshRef
    {
        QString assetId;
        QString format;
        QString partKey;
        QString label;
        glm::dmat4 matrix{1.0};
        SceneObject3D *sourceObject = nullptr;
    };

    struct LayerGroup
    {
        DesignLayer *layer = nullptr;
        qint32 stackOrder = 0;
        qint32 firstSeen = 0;
        std::vector<Node *> nodes;
    };

    Collector(Document *document, GeneralSceneDescription *scene, DocumentStore *store,
              const MvrExportOptions *options);

    void collect();
    void write(MvrArchiveWriter &archive, MvrCollectResult &out);
    std::vector<SceneObject *> rootObjects() const;
    void reportProgress(const QString &caption, double fraction, bool force);
    static void gatherGeometry(SceneObject *object, const glm::dmat4 &toLocal, std::vector<glm::dvec3> &points,
                               QList<MeshRef> &meshes, int depth);
    // countPreview: the bits of the variants in which the object counted.
    int countPreview(SceneObject *object, int variants, int depth, MvrPreviewCounts &counts,
                     QSet<QString> (&typeKeys)[4], QSet<SceneObject *> &visited);

    Document *document = nullptr;
    GeneralSceneDescription *scene = nullptr;
    DocumentStore *store = nullptr;
    const MvrExportOptions *options = nullptr;
    MvrArchiveWriter *writer = nullptr;
    std::vector<std::unique_ptr<Node>> nodes;
    QHash<SceneObject *, Node *> nodeByObject;
    QHash<QString, Node *> nodeByUuid;
    QSet<QString> usedUuids;
    QSet<QString> focusPointUuids;
    MvrExportCounts counts;
    qint32 emptyGeometrySkipped = 0;
    QStringList drawingOnlyNames;
    qint32 newIdCount = 0;
    QStringList newIdNames;
    MvrCollectResult *result = nullptr;
    QHash<QString, QString> modelFiles;
    QHash<QByteArray, QString> modelFilesByContent;
    QHash<QString, QString> fixtureTypeFiles;
    QHash<QString, QString> positionUuidByName;
    QHash<QString, QString> keptPositionUuids;
    QHash<QString, QStringList> fixtureTypeModes;
    QHash<Department *, QString> classUuids;
    qint32 modelsWritten = 0;
    qint32 modelTotal = 0;
    QElapsedTimer progressTimer;
    QStringList noFixtureTypeNames;
    QStringList modeNotInTypeNames;
    QStringList mirroredObjectNames;
    QStringList mirroredFixtureNames;
    QStringList modelLeftOutNames;
    QStringList modelPartsMovedNames;
    QStringList noShapeNames;
    QStringList partsRemovedNames;
    QStringList multipatchMissingNames;
    qint32 objectsWritten = 0;
    bool hasPanTilt = false;
    bool hasRiggingData = false;

private:
    void collectObject(SceneObject *object, Node *group, int depth);
    bool mvrKindOf(SceneObject *object, Node &node, bool &drawingOnly) const;
    bool hiddenByFilter(SceneObject *object) const;
    void place(Node &node) const;

    // The write step's parts (MvrExportProcedure.cpp, MvrFixtureData.cpp,
    // MvrFixtureTypes.cpp, MvrExportModels.cpp).
    void assignIdentities();
    void linkParents();
    void resolveFixtureTypes();
    void addTexts(const QStringList &clashNames, qint32 clashCount, const QString &clashExample,
                  const QStringList &repeatedIds);
    QString classUuidOf(SceneObject *object);
    MvrObject buildObjectRecord(Node *node, const MvrMatrix &parentPlacement, int depth);
    void writeFixture(Node *node, MvrObject &record);
    void writeModels(Node *node, MvrObject &record);
    QString fixtureTypeFileName(const QString &key, const QString &wanted, const QString &fallback);
    QStringList fixtureTypeModeNames(const QString &key);
    QString modelFileForAsset(const MeshRef &ref, const QString &displayName);
    QString generatedModelFile(const std::vector<glm::dvec3> &points, const QString &displayName);
};

// The collection's free helpers, shared with the dry runs.
[[nodiscard]] bool isPlainSceneGroup(const DocumentObject *object);
[[nodiscard]] bool hasSceneryGeometry(SceneObject *object, int depth);
[[nodiscard]] bool isSceneryOnlyGroup(SceneGroup *group, int depth, bool &geometry);
[[nodiscard]] QString mvrEquipmentTypeName(const SceneObject *object);

} // namespace Vorn
