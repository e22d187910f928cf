#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

#include "scene/data/UniqueId.h"
#include "store/LoadedObjectRow.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace Vorn {

class Attribute;
class DocumentObject;
class Document;
class SqliteDatabase;

// ObjectRowLoader: reads every objects row of an open project file in stored
// order and makes each row's object (LoadedObjectRow) on the global thread pool,
// so the reading, the decoding and the object construction all run side by side.
// A file on disk is read over connections of the pool's own, one range of rows
// each; anything else (or a table without row ids) is read over the store's
// connection on the calling thread while the pool builds. Objects of rows whose
// type the factory does not know are not made; rows whose id cannot be read get
// an id of their own. Nothing is added to a document: the caller hands the objects
// over in row order (runs(), in order, row by row).
class ObjectRowLoader
{
public:
    // One distinct type name among the rows. Entries never move.
    struct Type
    {
        QString name;
        bool known = false;      // the factory makes objects of it
        bool migrations = false; // the general row decoder renames its rows
    };

    // A run of consecutive rows: per row its type and the object made of it (null
    // for an unknown type), and the rows whose id was unreadable, with that text.
    // What the load's link pass needs of each object is noted while the object is
    // fresh in the cache of the thread that made it: links holds, object by
    // object, the link attributes that name a target (the others have nothing to
    // resolve); linkEnds[i] is where row i's entries end; followUps[i] is what
    // the load's in-order passes have to do for row i's object
    // (DocumentObject::loadFollowUps, 0 for an unmade object) and ids[i] its id
    // (null for an unmade object).
    struct Run
    {
        std::vector<const Type *> types;
        std::vector<std::unique_ptr<DocumentObject>> objects;
        std::vector<std::pair<int, QString>> newIds;
        std::vector<Attribute *> links;
        std::vector<quint32> linkEnds;
        std::vector<quint8> followUps;
        std::vector<UniqueId> ids;
    };

    // home: the thread that will own the objects (the caller's); joining: the
    // document they will be added to (Document::adoptLoadedObjects), which each
    // object names once it is made, or null.
    ObjectRowLoader(SqliteDatabase &database, QThread *home, Document *joining = nullptr);
    ~ObjectRowLoader();
    ObjectRowLoader(const ObjectRowLoader &) = delete;
    ObjectRowLoader &operator=(const ObjectRowLoader &) = delete;

    // read: reads and builds every row; returns once all are done. progress, when
    // set, is called on the calling thread with the number of rows read so far,
    // each time it reaches a multiple of reportEvery. On a failure to read the
    // rows, error holds the statement's message and every object made is dropped.
    [[nodiscard]] bool read(qint64 reportEvery, const std::function<void(qint64)> &progress, QString *error);

    qint64 rowCount() const { return m_rowCount; }
    const std::vector<std::unique_ptr<Run>> &runs() const { return m_runs; }
    // Moves the runs out (the caller frees them where it likes).
    std::vector<std::unique_ptr<Run>> takeRuns();

private:
    struct Range;
    struct Batch;

    const Type *typeOf(QByteArrayView bytes);
    [[nodiscard]] bool readRanges(qint64 reportEvery, const std::function<void(qint64)> &progress, QString *error,
                                  bool *tried);
    [[nodiscard]] bool readInBatches(qint64 reportEvery, const std::function<void(qint64)> &progress, QString *error);
    // home: where the object is moved once made; null leaves it on this thread
    // (sendHome moves it later).
    void buildRow(Run &run, const Type *type, QByteArrayView id, QByteArrayView data, QThread *home,
                  LoadedObjectRow::Maker *maker = nullptr);
    // sendHome: moves the objects of runs made on this thread to the caller's
    // thread, all in one turn; when wait is false, only if no other reader is
    // moving its own meanwhile (the runs then stay queued).
    void sendHome(std::vector<Run *> &runs, bool wait);

    SqliteDatabase &m_database;
    QThread *m_home;
    Document *m_joining;
    QSet<QString> m_known;
    QMutex m_typesLock;
    QMutex m_homeLock;
    std::deque<Type> m_types;
    QHash<QByteArray, const Type *> m_typesByBytes;
    std::vector<std::unique_ptr<Run>> m_runs;
    qint64 m_rowCount = 0;
};

} // namespace Vorn
