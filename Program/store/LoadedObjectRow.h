#pragma once

#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/UniqueId.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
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
    // maker, when given, is what build learns of typeName once and keeps for the
    // next object of that type made on the same thread (see Maker).
    struct Maker;
    static std::unique_ptr<DocumentObject> build(const QString &typeName, bool migrations, const UniqueId &id,
                                                 QByteArrayView data, QThread *home, Maker *maker = nullptr);

    // Maker: the creator of one type, looked up once, and how many attributes the
    // last object of it made on this thread registered in its constructor (the
    // next reserves just that room). A caller making many objects keeps one per
    // type and thread; makerOf gives a fresh one.
    struct Maker
    {
        DocumentObjectFactory::Creator create;
        std::size_t attributeCount = 0;
    };
    static Maker makerOf(const QString &typeName);
};

} // namespace Vorn
