#pragma once

#include "scene/data/UniqueId.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

class QThread;

namespace Vorn {

class DocumentObject;

// LoadedObjectRow: makes the object of one objects row during a load. Rows in the
// form every save writes go from their bytes straight into the object's attributes
// (the common kinds without a variant in between); the rare other rows go through
// the general row decoder (DocumentStore::parseRow) and are applied from its maps,
// which gives the same object the long way round.
class LoadedObjectRow
{
public:
    // build: creates an object of typeName (which must be registered), gives it id,
    // sets the row's values and stamps, and hands the object to home, the thread
    // that will own it. Touches nothing shared, so it runs on pool threads; the
    // object is in no document. migrations: the type's rows are renamed by the
    // general decoder (DocumentStore::typeHasMigrations).
    static std::unique_ptr<DocumentObject> build(const QString &typeName, bool migrations, const UniqueId &id,
                                                 QByteArrayView data, QThread *home);
};

} // namespace Vorn
