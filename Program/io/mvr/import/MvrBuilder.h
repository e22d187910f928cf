#pragma once

#include "io/ImportContext.h"
#include "io/ImportOutcome.h"
#include "io/mvr/MvrRecords.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <glm/mat4x4.hpp>

#include <array>
#include <functional>
#include <utility>

namespace Vorn {

class Asset;
struct MvrFixtureTypeFile;
class DesignLayer;
class Department;
class Document;
class DocumentObject;
class ObjectType;
class SceneObject;
class UniqueId;
struct MvrScan;

// MvrImportOptions: the scan to apply and the choices of the review.
struct MvrImportOptions
{
    const MvrScan *scan = nullptr;
    QString fileName;
    bool update = true;       // match the drawing's objects by MVR ID
    bool keepLayers = true;   // MVR layers become design layers
    bool placeholders = true; // fixtures without a fixture type come in as placeholders
    bool keepClasses = true;  // MVR classes become departments
    bool scenery = true;      // scene objects are placed
};

// PlaceCtx: where the objects of one object list go: the placement frame
// they are relative to (a group's world matrix), the MVR ID of the enclosing
// non-group object, and their design layer.
struct PlaceCtx
{
    MvrMatrix frame;
    bool inGroup = false;
    QString parentUuid;
    DesignLayer *layer = nullptr;
    SceneObject *groupObject = nullptr; // the document group new members join
};

// shownFixtureTypeAsset: the fixture-type asset a lighting device shows now
// (its first member drawn from a fixture-type asset); null when none.
Asset *shownFixtureTypeAsset(const SceneObject *device);

// Builder: one apply of a scanned MVR scene to a document, in one undo step
// "Import MVR": design layers, departments, fixture-type and model assets,
// then every object of every layer, created new or, matched by MVR ID,
// updated in place after the bulk add. Objects of the drawing that the file
// does not name are never removed. GUI thread only.
class Builder
{
public:
    Builder(const MvrImportOptions &options, const ImportContext &context);
    ImportOutcome run();

    // RestoreRecord: what the rebuild pass kept of an object it removed, for
    // the object built in its place.
    struct RestoreRecord
    {
        QString label;
        QList<std::pair<QString, QVariant>> values;
        QList<std::pair<QString, glm::dmat4>> attached; // object id, its world matrix
        QList<std::pair<QString, QString>> linkRefs;    // object id, field key
        QString oldParentGroup;
        QPointer<SceneObject> rebuilt;
    };
    // MeshPlacement: one model of an object with its stored mesh asset.
    struct MeshPlacement
    {
        QString assetId;
        QString fileName;
        MvrMatrix matrix;
    };

private:
    void indexDocument();
    void countObjects(const std::vector<MvrObject> &objects);
    void prepareLayersAndClasses();
    void prepareResources();
    void prepareMeshes();
    void prepareGdtfBlobs(const std::vector<MvrObject> &objects, const QHash<QString, QString> &blobsBySha1);
    QHash<QString, QString> existingGdtfBlobs() const;
    void prepareObjectTypes();
    QList<MeshPlacement> meshPlacements(const MvrObject &object) const;
    bool kindMatches(const SceneObject *existing, int kind) const;
    void placeObjects(const std::vector<MvrObject> &objects, const MvrMatrix &parent, const PlaceCtx &context,
                      QList<SceneObject *> &placed);
    SceneObject *claim(const MvrObject &object);
    SceneObject *buildFixture(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context,
                              SceneObject *existing);
    SceneObject *buildGroup(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context,
                            SceneObject *existing);
    SceneObject *buildEquipment(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context,
                                ObjectType *type, const QString &defaultLabel);
    SceneObject *buildSupport(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context);
    SceneObject *buildMeshContainer(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context);
    void queueUpdate(SceneObject *existing, const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context);
    void queueMemberMoves(SceneObject *group, const QList<SceneObject *> &members);
    void finishObject(SceneObject *target, DocumentObject *carrier, const MvrObject &object, const PlaceCtx &context,
                      bool isNew);
    void applyPlacement(SceneObject *target, const MvrMatrix &local, bool withScale);
    void applyFixtureFields(DocumentObject *target, const MvrObject &object, bool builtFromType);
    void doomChangedObjects(const std::vector<MvrObject> &objects, QSet<DocumentObject *> &doomed,
                            QList<UniqueId> &removal);
    bool needsRebuild(const MvrObject &object, SceneObject *existing) const;
    void recordForRestore(const QString &uuid, SceneObject *old, const QSet<DocumentObject *> &doomed);
    void takeRestoreRecord(const MvrObject &object, SceneObject *rebuilt, const PlaceCtx &context);
    void restoreRebuilt(const QString &uuid, SceneObject *rebuilt, bool outsideGroup);
    void reportPlacing(bool isFixture);
    void extendBounds(const MvrMatrix &world);
    void detail(const QString &line);
    void reportSummary();
    const MvrFixtureTypeFile *lookupFixtureType(const QString &spec) const;
    QString labelOf(const MvrObject &object) const;
    ObjectType *typeForKind(MvrObject::Kind kind) const;

    const MvrImportOptions m_options;
    const ImportContext m_context;
    Document *m_document = nullptr;
    ImportOutcome m_result;

    DocumentObject *m_savedLayer = nullptr;
    DocumentObject *m_savedDepartment = nullptr;
    DocumentObject *m_savedObjectType = nullptr;
    DocumentObject *m_savedContainer = nullptr;

    QHash<QString, SceneObject *> m_existingByUuid;
    QSet<QString> m_existingUuids;
    QSet<QString> m_assignedUuids;
    QList<DesignLayer *> m_sceneLayers;
    QHash<QString, Department *> m_departmentsByClass;
    QHash<QString, QString> m_positionNames;
    QHash<QString, Asset *> m_fixtureTypeAssets;
    QHash<QString, ObjectType *> m_fixtureChildTypes; // by fixture type file name
    QHash<QString, QString> m_modelAssets;    // archive entry -> mesh asset id
    QHash<QString, QString> m_assetsBySha1;   // GLB content -> mesh asset id
    QHash<QString, QString> m_gdtfBlobAssets; // fixture-type entry -> raw GDTF asset id
    QHash<QString, int> m_fileUuidKinds;      // MVR ID -> kind, first object of the file wins
    QSet<SceneObject *> m_createdObjects;
    QHash<QString, RestoreRecord> m_restoreRecords;
    ObjectType *m_lightingDeviceType = nullptr;
    ObjectType *m_trussType = nullptr;
    ObjectType *m_hoistType = nullptr;
    ObjectType *m_focusPointType = nullptr;
    ObjectType *m_videoScreenType = nullptr;
    ObjectType *m_projectorType = nullptr;

    QList<std::function<void()>> m_deferred;
    std::array<int, MvrObject::kindCount> m_created{};
    std::array<int, MvrObject::kindCount> m_updated{};
    QHash<QString, int> m_missingFixtureTypes;    // trimmed spec -> fixtures
    QHash<QString, int> m_unreadableFixtureTypes; // fixture-type entry -> fixtures
    QHash<QString, int> m_unmatchedModes;         // trimmed mode -> fixtures
    int m_sceneryLeftOut = 0;
    int m_scaleDropped = 0;
    int m_notesOverflow = 0;
    int m_fixturesInFile = 0;
    int m_othersInFile = 0; // every other object of the file, groups included
    int m_fixturesPlaced = 0;
    int m_othersPlaced = 0;
    int m_lastPercent = -1;
    bool m_lastKindFixture = false;
    QStringList m_keptAsIs;
    QStringList m_missingModelFiles;
    bool m_hasExtent = false;
    double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
};

} // namespace Vorn
