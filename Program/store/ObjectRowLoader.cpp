#include "store/ObjectRowLoader.h"

#include "scene/data/ObjectHeap.h"

#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/PoolHelpers.h"
#include "store/DocumentStore.h"
#include "store/LoadedObjectRow.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"
#include "store/StoredRowDecoder.h"

#include <QFuture>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <algorithm>
#include <atomic>

namespace Vorn {

namespace {

// Rows per batch of the reading on the calling thread: enough that handing a
// batch to the pool costs little against building it, few enough that the pool
// starts soon and the load spreads evenly.
constexpr size_t kObjectRowLoaderBatchRows = 512;
// Row ids per range of the reading on the pool's connections, and the fewest row
// ids worth more than one connection.
constexpr qint64 kObjectRowLoaderRangeRows = 2048;
constexpr qint64 kObjectRowLoaderParallelRows = 4096;
// Rows a reader reads before it adds them to the shared count.
constexpr qint64 kObjectRowLoaderCountStep = 32;

// The smallest and largest row id of the objects table, each found through the
// table's tree rather than a scan; false without row ids or without rows.
bool objectRowLoaderBounds(SqliteDatabase &database, qint64 *first, qint64 *last)
{
    SqliteStatement bounds(database,
                           QStringLiteral("SELECT (SELECT min(rowid) FROM objects), (SELECT max(rowid) FROM objects)"));
    if (!bounds.isValid() || bounds.step() != SqliteStatement::Row || bounds.columnIsNull(0))
        return false;
    *first = bounds.columnInt64(0);
    *last = bounds.columnInt64(1);
    return true;
}

// The types a reader met so far, so that it asks the shared table (and takes its
// lock) once per type, not once per row, with what making objects of the type on
// this thread learns (its maker). Files hold a few dozen types at most; the one
// of the previous row is tried first.
class ObjectRowLoaderTypes
{
public:
    template <typename Lookup>
    const ObjectRowLoader::Type *typeOf(QByteArrayView bytes, const Lookup &lookup, LoadedObjectRow::Maker **maker)
    {
        if (m_last < m_seen.size() && matches(*m_seen[m_last], bytes)) {
            *maker = &m_seen[m_last]->maker;
            return m_seen[m_last]->type;
        }
        for (size_t i = 0; i < m_seen.size(); ++i) {
            if (matches(*m_seen[i], bytes)) {
                m_last = i;
                *maker = &m_seen[i]->maker;
                return m_seen[i]->type;
            }
        }
        const ObjectRowLoader::Type *type = lookup(bytes);
        m_seen.push_back(std::make_unique<Seen>(
            Seen{bytes.toByteArray(), type, type->known ? LoadedObjectRow::makerOf(type->name) : LoadedObjectRow::Maker{}}));
        m_last = m_seen.size() - 1;
        *maker = &m_seen.back()->maker;
        return type;
    }

private:
    struct Seen
    {
        QByteArray bytes;
        const ObjectRowLoader::Type *type;
        LoadedObjectRow::Maker maker;
    };
    static bool matches(const Seen &seen, QByteArrayView bytes)
    {
        return bytes == seen.bytes && bytes.isNull() == seen.bytes.isNull();
    }
    std::vector<std::unique_ptr<Seen>> m_seen; // makers handed out stay put
    size_t m_last = 0;
};

} // namespace

// The range of row ids one read on a pool connection covers, and its rows.
struct ObjectRowLoader::Range
{
    qint64 first = 0;
    qint64 last = 0;
    Run *run = nullptr;
};

// Rows read on the calling thread: the id and data bytes of each one after the
// other, freed as soon as the pool has built the batch.
struct ObjectRowLoader::Batch
{
    struct Row
    {
        const Type *type = nullptr;
        qsizetype idOffset = 0;
        qsizetype idSize = -1; // -1: NULL
        qsizetype dataOffset = 0;
        qsizetype dataSize = 0;
    };
    Run *run = nullptr;
    QByteArray bytes;
    std::vector<Row> rows;
    QFuture<void> built;
};

ObjectRowLoader::ObjectRowLoader(SqliteDatabase &database, QThread *home, Document *joining)
    : m_database(database), m_home(home), m_joining(joining)
{
    const QStringList registered = DocumentObjectFactory::registeredTypes();
    m_known = QSet<QString>(registered.cbegin(), registered.cend());
}

ObjectRowLoader::~ObjectRowLoader() = default;

std::vector<std::unique_ptr<ObjectRowLoader::Run>> ObjectRowLoader::takeRuns()
{
    return std::exchange(m_runs, {});
}

const ObjectRowLoader::Type *ObjectRowLoader::typeOf(QByteArrayView bytes)
{
    QMutexLocker lock(&m_typesLock);
    const Type *&entry = m_typesByBytes[bytes.toByteArray()];
    if (!entry) {
        Type &added = m_types.emplace_back();
        added.name = bytes.isNull() ? QString() : QString::fromUtf8(bytes);
        added.known = m_known.contains(added.name);
        added.migrations = DocumentStore::typeHasMigrations(added.name);
        entry = &added;
    }
    return entry;
}

void ObjectRowLoader::buildRow(Run &run, const Type *type, QByteArrayView id, QByteArrayView data, QThread *home,
                               LoadedObjectRow::Maker *maker)
{
    run.types.push_back(type);
    if (!type->known) {
        run.objects.emplace_back();
        run.linkEnds.push_back(quint32(run.links.size()));
        run.followUps.push_back(DocumentObject::NoLoadFollowUp);
        run.ids.emplace_back();
        return;
    }
    UniqueId objectId;
    if (!readStoredRowId(id, &objectId)) {
        const QString text = id.isNull() ? QString() : QString::fromUtf8(id);
        objectId = UniqueId::fromString(text);
        if (objectId.isNull()) {
            // A null id would stand for "no object" in every link.
            objectId = UniqueId::create();
            run.newIds.emplace_back(int(run.types.size() - 1), text);
        }
    }
    run.objects.push_back(LoadedObjectRow::build(type->name, type->migrations, objectId, data, home, maker));
    // Noted while the object is fresh in this thread's cache: a link without an
    // id and an empty link list have nothing to resolve.
    for (Attribute *attribute : run.objects.back()->linkAttributes()) {
        if (const AttributeLink *link = asLink(attribute)) {
            if (link->targetId().isNull())
                continue;
        } else if (const AttributeLinkList *list = asLinkList(attribute)) {
            if (list->size() == 0)
                continue;
        }
        run.links.push_back(attribute);
    }
    run.linkEnds.push_back(quint32(run.links.size()));
    run.followUps.push_back(run.objects.back()->loadFollowUps());
    run.ids.push_back(run.objects.back()->id());
    // Named only now that every value is in: a change made while the row was
    // applied must not reach the document.
    if (m_joining)
        run.objects.back()->setDocument(m_joining);
}

// Each move to another thread takes locks and counts of the caller's thread;
// readers that each moved their objects one by one, as they made them, would
// hand those back and forth between them for every object. Moved in turns, a
// run at a time, they stay with one reader for a whole run.
void ObjectRowLoader::sendHome(std::vector<Run *> &runs, bool wait)
{
    if (runs.empty())
        return;
    if (wait)
        m_homeLock.lock();
    else if (!m_homeLock.tryLock())
        return;
    for (Run *run : runs) {
        for (const std::unique_ptr<DocumentObject> &object : run->objects) {
            if (object && m_home)
                object->moveToThread(m_home);
        }
    }
    m_homeLock.unlock();
    runs.clear();
}

bool ObjectRowLoader::read(qint64 reportEvery, const std::function<void(qint64)> &progress, QString *error)
{
    m_runs.clear();
    m_rowCount = 0;
    bool tried = false;
    const bool done = readRanges(reportEvery, progress, error, &tried);
    if (tried)
        return done;
    m_runs.clear();
    m_rowCount = 0;
    return readInBatches(reportEvery, progress, error);
}

// The rows by ranges of row ids, each read over a connection of its own: on the
// pool and on the calling thread, which also reports the progress. Row ids give
// the table's stored order, so the ranges in turn hold the rows in that order.
// tried stays false (and nothing counts) when this way cannot be taken: no file
// on disk, no row ids, few rows, or a connection that sees other rows.
bool ObjectRowLoader::readRanges(qint64 reportEvery, const std::function<void(qint64)> &progress, QString *error,
                                 bool *tried)
{
    const QString path = m_database.filePath();
    if (path.isEmpty())
        return false;
    qint64 first = 0;
    qint64 last = -1;
    if (!objectRowLoaderBounds(m_database, &first, &last) || last < first || last - first + 1 < kObjectRowLoaderParallelRows)
        return false;

    const qint64 span = last - first + 1;
    const qint64 rangeCount = std::max<qint64>(1, span / kObjectRowLoaderRangeRows);
    std::vector<Range> ranges(static_cast<size_t>(rangeCount));
    for (qint64 i = 0; i < rangeCount; ++i) {
        ranges[size_t(i)].first = first + span * i / rangeCount;
        ranges[size_t(i)].last = first + span * (i + 1) / rangeCount - 1;
        m_runs.push_back(std::make_unique<Run>());
        ranges[size_t(i)].run = m_runs.back().get();
    }

    // A reader's own connection onto the same rows: false when the file cannot be
    // opened that way or shows other row ids than the store's connection.
    const auto openReader = [&path, first, last](SqliteDatabase &connection,
                                                 std::unique_ptr<SqliteStatement> &query) {
        qint64 seenFirst = 0;
        qint64 seenLast = 0;
        if (!connection.open(path, SqliteDatabase::OpenMode::ReadOnly)
            || !objectRowLoaderBounds(connection, &seenFirst, &seenLast) || seenFirst != first || seenLast != last)
            return false;
        // Each reader goes through its range once: mapping the file (which stays
        // mapped until the connection closes) or caching its pages would only add
        // a copy of the file to the load's peak memory.
        (void)connection.exec(QStringLiteral("PRAGMA mmap_size = 0"));
        (void)connection.exec(QStringLiteral("PRAGMA cache_size = -1024"));
        query = std::make_unique<SqliteStatement>(
            connection, QStringLiteral("SELECT id, type_name, data FROM objects WHERE rowid BETWEEN ? AND ?"));
        return query->isValid();
    };

    std::atomic<qint64> nextRange{0};
    std::atomic<qint64> rowsRead{0};
    QMutex failureLock;
    qint64 failedRange = rangeCount;
    QString failure;
    qint64 reported = 0;
    const auto reportDue = [&] {
        if (!progress)
            return;
        const qint64 read = rowsRead.load(std::memory_order_relaxed);
        for (qint64 due = (reported / reportEvery + 1) * reportEvery; due <= read; due += reportEvery) {
            progress(due);
            reported = due;
        }
    };
    // Ranges until none is left (or one fails).
    const auto readRangesWith = [&](SqliteStatement &query, bool reports) {
        // Loaded objects live in the heap that loads fill.
        const ObjectHeap::LoadScope inLoadHeap;
        ObjectRowLoaderTypes types;
        const auto lookup = [this](QByteArrayView bytes) { return typeOf(bytes); };
        // The calling thread's objects are home already; a helper's go home by runs.
        const bool atHome = QThread::currentThread() == m_home;
        std::vector<Run *> away;
        const auto sendAllHome = qScopeGuard([this, &away] { sendHome(away, true); });
        for (qint64 r = nextRange++; r < rangeCount; r = nextRange++) {
            Range &range = ranges[size_t(r)];
            int step = SqliteStatement::StepError;
            if (query.bindInt64(1, range.first) && query.bindInt64(2, range.last)) {
                // The shared count moves in steps, so readers do not fight over it.
                qint64 unreported = 0;
                while ((step = query.step()) == SqliteStatement::Row) {
                    LoadedObjectRow::Maker *maker = nullptr;
                    const Type *type = types.typeOf(query.columnTextView(1), lookup, &maker);
                    buildRow(*range.run, type, query.columnTextView(0), query.columnBlobView(2),
                             atHome ? m_home : nullptr, maker);
                    if (++unreported == kObjectRowLoaderCountStep) {
                        rowsRead.fetch_add(unreported, std::memory_order_relaxed);
                        unreported = 0;
                        if (reports)
                            reportDue();
                    }
                }
                rowsRead.fetch_add(unreported, std::memory_order_relaxed);
                if (reports)
                    reportDue();
            }
            if (!atHome) {
                away.push_back(range.run);
                sendHome(away, false);
            }
            if (step == SqliteStatement::StepError) {
                QMutexLocker lock(&failureLock);
                if (r < failedRange) {
                    failedRange = r;
                    failure = query.lastError();
                }
                nextRange = rangeCount;
                return;
            }
            query.reset();
        }
    };

    // The calling thread's reader decides whether this way works at all, before
    // anything is read; a helper whose connection fails just takes no range.
    SqliteDatabase own;
    std::unique_ptr<SqliteStatement> ownQuery;
    if (!openReader(own, ownQuery))
        return false;
    *tried = true;
    {
        PoolHelpers helpers(rangeCount - 1, [&] {
            SqliteDatabase connection;
            std::unique_ptr<SqliteStatement> query;
            if (openReader(connection, query))
                readRangesWith(*query, false);
        });
        readRangesWith(*ownQuery, true);
        ownQuery.reset();
        // Helpers still queued behind other work are taken back: the ranges are read.
        helpers.wait(reportDue);
    }

    if (failedRange < rangeCount) {
        *error = failure;
        m_runs.clear();
        return false;
    }
    m_rowCount = rowsRead;
    reportDue();
    return true;
}

// The rows over the store's own connection on the calling thread, in batches the
// pool builds while the reading goes on.
bool ObjectRowLoader::readInBatches(qint64 reportEvery, const std::function<void(qint64)> &progress, QString *error)
{
    std::vector<std::unique_ptr<Batch>> batches;
    // Every batch handed to the pool is finished before the batches go, whatever
    // way this function is left.
    const auto finishBatches = qScopeGuard([&batches] {
        for (const auto &batch : batches)
            batch->built.waitForFinished();
    });
    const auto submit = [this, &batches] {
        Batch *batch = batches.back().get();
        batch->built = QtConcurrent::run(QThreadPool::globalInstance(), [this, batch] {
            const ObjectHeap::LoadScope inLoadHeap;
            for (const Batch::Row &row : batch->rows) {
                const auto *bytes = batch->bytes.constData();
                buildRow(*batch->run, row.type,
                         row.idSize < 0 ? QByteArrayView() : QByteArrayView(bytes + row.idOffset, row.idSize),
                         QByteArrayView(bytes + row.dataOffset, row.dataSize), m_home);
            }
            batch->bytes = QByteArray();
            batch->rows = {};
        });
    };

    SqliteStatement query(m_database, QStringLiteral("SELECT id, type_name, data FROM objects"));
    if (!query.isValid()) {
        *error = query.lastError();
        return false;
    }
    ObjectRowLoaderTypes types;
    const auto lookup = [this](QByteArrayView bytes) { return typeOf(bytes); };
    int step = SqliteStatement::StepError;
    while ((step = query.step()) == SqliteStatement::Row) {
        // Batches are made on other threads: the maker stays unused.
        LoadedObjectRow::Maker *maker = nullptr;
        const Type *type = types.typeOf(query.columnTextView(1), lookup, &maker);
        if (batches.empty() || batches.back()->rows.size() == kObjectRowLoaderBatchRows) {
            if (!batches.empty())
                submit();
            batches.push_back(std::make_unique<Batch>());
            m_runs.push_back(std::make_unique<Run>());
            batches.back()->run = m_runs.back().get();
            batches.back()->rows.reserve(kObjectRowLoaderBatchRows);
        }
        Batch &batch = *batches.back();
        Batch::Row &row = batch.rows.emplace_back();
        row.type = type;
        const QByteArrayView id = query.columnTextView(0);
        const QByteArrayView data = query.columnBlobView(2);
        if (batch.bytes.capacity() - batch.bytes.size() < id.size() + data.size())
            batch.bytes.reserve(
                std::max<qsizetype>(2 * batch.bytes.capacity(), batch.bytes.size() + id.size() + data.size() + 65536));
        row.idOffset = batch.bytes.size();
        row.idSize = id.isNull() ? -1 : id.size();
        batch.bytes.append(id);
        row.dataOffset = batch.bytes.size();
        row.dataSize = data.size();
        batch.bytes.append(data);
        ++m_rowCount;
        if (progress && m_rowCount % reportEvery == 0)
            progress(m_rowCount);
    }
    if (step == SqliteStatement::StepError) {
        *error = query.lastError();
        for (const auto &batch : batches)
            batch->built.waitForFinished();
        m_runs.clear();
        return false;
    }
    if (!batches.empty())
        submit();
    return true;
}

} // namespace Vorn
