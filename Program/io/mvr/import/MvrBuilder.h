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

#include <array>
#include <functional>

namespace Vorn {

class Asset;
class DesignLayer;
class Department;
class Document;
class DocumentObject;
class ObjectType;
class SceneObject;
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

private:
    void indexDocument();
    void prepareLayersAndClasses();
    void prepareResources();
    void prepareObjectTypes();
    QString meshAssetFor(const QString &entryName);
    void placeObjects(const std::vector<MvrObject> &objects, const MvrMatrix &parent, const PlaceCtx &context,
                      QList<SceneObject *> &placed);
    SceneObject *claim(const MvrObject &object);
    SceneObject *buildFixture(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context,
                              SceneObject *existing);
    SceneObject *buildGroup(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context,
                            SceneObject *existing, QList<SceneObject *> &placed);
    SceneObject *buildEquipment(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context,
                                ObjectType *type, const QString &defaultLabel);
    SceneObject *buildSupport(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context);
    SceneObject *buildMeshContainer(const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context);
    void queueUpdate(SceneObject *existing, const MvrObject &object, const MvrMatrix &world, const PlaceCtx &context);
    void finishObject(SceneObject *target, DocumentObject *carrier, const MvrObject &object, const PlaceCtx &context,
                      bool isNew);
    void applyPlacement(SceneObject *target, const MvrMatrix &local, bool withScale);
    void applyFixtureFields(DocumentObject *target, const MvrObject &object);
    void reportPlacing(bool isFixture);
    void extendBounds(const MvrMatrix &world);
    void detail(const QString &line);
    void reportSummary();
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
    QHash<QString, QString> m_meshAssets; // archive entry -> mesh asset id, empty when unusable
    ObjectType *m_lightingDeviceType = nullptr;
    ObjectType *m_trussType = nullptr;
    ObjectType *m_hoistType = nullptr;
    ObjectType *m_focusPointType = nullptr;
    ObjectType *m_videoScreenType = nullptr;
    ObjectType *m_projectorType = nullptr;

    QList<std::function<void()>> m_deferred;
    std::array<int, MvrObject::kindCount> m_created{};
    std::array<int, MvrObject::kindCount> m_updated{};
    QHash<QString, int> m_missingFixtureTypes;
    int m_placeholders = 0;
    int m_fixturesLeftOut = 0;
    int m_sceneryLeftOut = 0;
    int m_scaleDropped = 0;
    int m_notesOverflow = 0;
    int m_fixturesInFile = 0;
    int m_objectsInFile = 0; // every object of the file, groups included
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
