#pragma once

#include "scene/data/DocumentObject.h"

#include <QList>
#include <QString>

namespace Vorn {

// Scene: quick per-kind lists of the organisation objects of the document that
// the main window shows (design layers, procedural actors, assets, object types,
// departments, connections), so panels need not scan the whole document. The
// lists hold non-owning pointers in add order, with no duplicate check; the
// owner keeps them in step with the document's signals and must remove an entry
// before its object is deleted. Null pointers are never listed. Never added to
// a document, never saved, not creatable through the factory.
class Scene : public DocumentObject
{
    Q_OBJECT

public:
    using EntryList = QList<DocumentObject *>;

    explicit Scene(QObject *parent = nullptr);

    QString typeName() const override { return QStringLiteral("Scene"); }

    // Sets the layer's "StackOrder" to its position in the list (a recorded change
    // where it differs), then lists it.
    void addDesignLayerEntry(DocumentObject *layer);
    // Removes only the entry: the other layers keep their "StackOrder".
    void removeDesignLayerEntry(DocumentObject *layer);
    void addProceduralActorEntry(DocumentObject *actor);
    void removeProceduralActorEntry(DocumentObject *actor);
    void addAssetEntry(DocumentObject *asset);
    // Emits assetsChanged() even when the asset was not listed.
    void removeAssetEntry(DocumentObject *asset);
    void addObjectTypeEntry(DocumentObject *type);
    void removeObjectTypeEntry(DocumentObject *type);
    void addDepartmentEntry(DocumentObject *department);
    void removeDepartmentEntry(DocumentObject *department);
    void addConnectionEntry(DocumentObject *connection);
    void removeConnectionEntry(DocumentObject *connection);

    // The add or remove entry of the list that the object's type name selects;
    // objects of other type names are ignored. Null is ignored.
    void addEntryFor(DocumentObject *object);
    void removeEntryFor(DocumentObject *object);

    const EntryList &designLayers() const { return m_designLayers; }
    const EntryList &proceduralActors() const { return m_proceduralActors; }
    const EntryList &assets() const { return m_assets; }
    const EntryList &objectTypes() const { return m_objectTypes; }
    const EntryList &departments() const { return m_departments; }
    const EntryList &connections() const { return m_connections; }

Q_SIGNALS:
    void assetsChanged();

private:
    EntryList m_designLayers;
    EntryList m_proceduralActors;
    EntryList m_assets;
    EntryList m_objectTypes;
    EntryList m_departments;
    EntryList m_connections;
};

} // namespace Vorn
