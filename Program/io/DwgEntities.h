#pragma once

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace Vorn {

class Asset;
class DesignLayer;
class Document;
class DocumentAssetStore;
class ObjectType;
class SceneObject;
class SceneObject2D;

// DwgLayerTables: what the layers of an imported drawing say about the
// entities drawn on them, by layer name (case-sensitive, ordered by name).
// Built once per import from the layer records and read by every conversion.
struct DwgLayerTables
{
    QMap<QString, ObjectType *> types;
    QMap<QString, QColor> colours;
    QMap<QString, double> lineWeights;
    QMap<QString, double> alphas;

    // The object type of a layer; an unknown layer takes the first entry's.
    [[nodiscard]] ObjectType *typeOf(const QString &layer) const;
};

// DwgEntityTarget: where the objects of one import go.
struct DwgEntityTarget
{
    Document *document = nullptr;
    DesignLayer *importLayer = nullptr;
    const DwgLayerTables *tables = nullptr;
    double scale = 10.0;
    DocumentAssetStore *assetStore = nullptr;
    QString sourceFolder;
};

// importEntities: one entity record of the worker's drawing (drawing units,
// Y up) as a scene object: the point (x, y) lands at (x·k, −y·k), several
// points are kept relative to the centre of their bounds. Returns the object,
// or none for a record of a kind it does not convert (INSERT included).
SceneObject *importEntities(const QJsonObject &entity, const DwgEntityTarget &target, Asset *ownerAsset);

// applyDwgStroke: the entity's colour, opacity and line weight as the stroke.
void applyDwgStroke(SceneObject2D *object, const QJsonObject &entity, const DwgLayerTables &tables);

// dwgEntityAlpha: the entity's own alpha when its colour carries one, else
// its layer's, else opaque.
[[nodiscard]] double dwgEntityAlpha(const QJsonValue &colour, const QString &layer, const DwgLayerTables &tables);

} // namespace Vorn
