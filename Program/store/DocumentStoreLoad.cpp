// DocumentStore: reading the open project file into a document.

#include "store/DocumentStore.h"

#include "scene/data/DesignLayer.h"
#include "scene/data/LinkGuard.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/GroupCycles.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/LinkIndex.h"
#include "scene/data/ParallelChunks.h"
#include "scene/data/PoolHelpers.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SortKey.h"
#include "diagnostics/PerfCounters.h"
#include "store/ObjectRowLoader.h"
#include "store/SqliteStatement.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>

namespace Vorn {

namespace {

const QString kLoadCaptionReadDocument = QStringLiteral("Reading document\u2026");
const QString kLoadCaptionReadObjects = QStringLiteral("Reading objects\u2026");
const QString kLoadCaptionRebuildObjects = QStringLiteral("Rebuilding objects\u2026");
const QString kLoadCaptionLink = QStringLiteral("Linking objects\u2026");
const QString kLoadCaptionGeometry = QStringLiteral("Rebuilding geometry\u2026");
const QString kLoadCaptionAssets = QStringLiteral("Loading embedded assets\u2026");

// Parallel passes work in chunks with a progress report between them: sixteen
// chunks for large loads, 2048 items otherwise.
int documentStoreLoadChunk(int items)
{
    return items >= 32784 ? items / 16 : 2048;
}

// Sequential passes report after every k-th object: about 32 reports per pass.
int documentStoreLoadEvery(int items)
{
    return items >= 64 ? items / 32 : 1;
}

// The passes over every object that must run in order on this thread each touch
// objects that were made on other threads and sit far apart in memory: asking for
// the next objects' first lines ahead of time overlaps their fetching with the
// work on the current one. Each pass asks for the lines it reads, no more: lines
// asked for in vain still take the memory bus and the processor's few slots for
// pending fetches, which slowed passes that read only an object's head.
void documentStoreLoadPrefetch(const void *object, int lines)
{
#if defined(__GNUC__)
    const char *bytes = static_cast<const char *>(object);
    for (int line = 0; line < lines; ++line)
        __builtin_prefetch(bytes + 64 * line);
#else
    Q_UNUSED(object);
    Q_UNUSED(lines);
#endif
}

// Handing out sort keys reads the document object's own attributes and the
// first scene attributes, which sit in the first kilobyte and a half.
constexpr int kLoadPrefetchSortKeyLines = 24;

// Objects per part of the link pass: each part gathers its own link pairs.
constexpr int kLoadLinkPart = 1024;

// Keys per part when plain objects' keys are stored on the pool.
constexpr int kLoadPlainKeyPart = 2048;

// How many objects ahead the in-order passes ask for.
constexpr int kLoadPrefetchAhead = 4;

double documentStoreLoadFraction(qsizetype done, qsizetype of)
{
    return double(done) / double(std::max<qsizetype>(of, 1));
}

// The number truncated to an integer; a number outside the int range (whose
// conversion would be undefined) leaves the value alone.
void documentStoreLoadTruncate(double number, qint32 *value)
{
    if (std::isfinite(number) && number > double(std::numeric_limits<qint32>::min()) - 1.0
        && number < double(std::numeric_limits<qint32>::max()) + 1.0)
        *value = qint32(number);
}

ViewState documentStoreLoadViewFrame(const QJsonObject &frame)
{
    ViewState state;
    state.valid = true;
    state.is3D = frame.value(QStringLiteral("is3D")).toBool(false);
    state.hasCam = frame.value(QStringLiteral("hasCam")).toBool(false);
    state.ortho = frame.value(QStringLiteral("ortho")).toBool(false);
    state.cx = frame.value(QStringLiteral("cx")).toDouble(0.0);
    state.cy = frame.value(QStringLiteral("cy")).toDouble(0.0);
    state.rot = frame.value(QStringLiteral("rot")).toDouble(0.0);
    state.tx = frame.value(QStringLiteral("tx")).toDouble(0.0);
    state.ty = frame.value(QStringLiteral("ty")).toDouble(0.0);
    state.tz = frame.value(QStringLiteral("tz")).toDouble(0.0);
    state.zoom = frame.value(QStringLiteral("zoom")).toDouble(1.0);
    state.yaw = frame.value(QStringLiteral("yaw")).toDouble(45.0);
    state.pitch = frame.value(QStringLiteral("pitch")).toDouble(-35.264);
    state.dist = frame.value(QStringLiteral("dist")).toDouble(10000.0);
    return state;
}

// The link index of a load, entered on the pool: the sources' lists while the
// links are still being resolved, from each stretch of objects once it is
// resolved, and the targets' sets once every link is. The targets' sets are
// entered by a helper of the pool, or by the thread that joins when it gets there
// first, so that a busy pool keeps nobody waiting. Nothing reads the index until
// join() returns.
class DocumentStoreLoadLinkIndex
{
public:
    explicit DocumentStoreLoadLinkIndex(Document *document) : m_document(document) {}
    ~DocumentStoreLoadLinkIndex() { join(); }
    DocumentStoreLoadLinkIndex(const DocumentStoreLoadLinkIndex &) = delete;
    DocumentStoreLoadLinkIndex &operator=(const DocumentStoreLoadLinkIndex &) = delete;

    // The pairs of the next stretch, part by part, in order.
    void add(std::vector<LinkIndex::Pairs> parts)
    {
        {
            QMutexLocker lock(&m_lock);
            for (LinkIndex::Pairs &part : parts)
                m_parts.push_back(std::move(part));
        }
        m_more.wakeOne();
        if (!m_targets.isValid())
            m_targets = QtConcurrent::run(QThreadPool::globalInstance(), [this] { enterTargets(); });
    }

    // Every stretch is in: the targets' sets can be entered.
    void resolved()
    {
        {
            QMutexLocker lock(&m_lock);
            if (m_resolved)
                return;
            m_resolved = true;
        }
        m_more.wakeOne();
        if (m_parts.empty())
            return;
        m_referrers.emplace(1, [this] { enterReferrers(); });
    }

    // Returns once every pair handed over is in the index.
    void join()
    {
        resolved();
        if (m_referrers) {
            enterReferrers();
            m_referrers->wait();
        }
        if (m_targets.isValid())
            m_targets.waitForFinished();
        m_document->linkIndexStale = false;
    }

private:
    std::vector<const LinkIndex::Pairs *> lists(size_t from, size_t to) const
    {
        std::vector<const LinkIndex::Pairs *> out;
        out.reserve(to - from);
        for (size_t i = from; i < to; ++i)
            out.push_back(&m_parts[i]);
        return out;
    }

    // Once, by whoever comes first.
    void enterReferrers()
    {
        if (!m_referrersTaken.exchange(true))
            m_document->linkIndex().addReferrers(lists(0, m_parts.size()));
    }

    void enterTargets()
    {
        size_t entered = 0;
        for (;;) {
            std::vector<const LinkIndex::Pairs *> next;
            {
                QMutexLocker lock(&m_lock);
                while (entered == m_parts.size() && !m_resolved)
                    m_more.wait(&m_lock);
                if (entered == m_parts.size())
                    return;
                next = lists(entered, m_parts.size());
                entered = m_parts.size();
            }
            m_document->linkIndex().addTargets(next);
        }
    }

    Document *m_document;
    QMutex m_lock;
    QWaitCondition m_more;
    std::deque<LinkIndex::Pairs> m_parts; // elements stay where they are as more come
    bool m_resolved = false;
    QFuture<void> m_targets;
    std::atomic<bool> m_referrersTaken{false};
    std::optional<PoolHelpers> m_referrers;
};

// What makes an object the load made plain for the sort-key pass: the only
// work ensureSortKey has on it is a new key on a design layer (followUps exactly
// kPlain: no parent to follow, nothing of its own to follow up, no group), no
// object the load made that watches or follows others links to it, and neither a
// listener for the document's new objects nor an open transaction can hear or
// record its change. Storing such an object's key is heard by nobody, so it may
// be stored on any thread as long as the keys are handed out in order. Nothing is
// plain when the document held objects before the load: those are not looked at
// this closely.
class DocumentStoreLoadPlainKeys
{
public:
    static constexpr quint8 kPlain = DocumentObject::SortKeyFollowUp | DocumentObject::SortKeyMissing;

    DocumentStoreLoadPlainKeys(Document *document, int firstCreated, const std::vector<quint8> &followUps)
        : m_followUps(followUps)
    {
        if (firstCreated == 0 && !followUps.empty() && !document->replaying && !document->hasOpenTransaction()
            && !document->objectArrivalsWatched())
            m_layers.resize(followUps.size());
    }

    // Notes the layer of object made (whose links are resolved) while the link
    // pass has it at hand; on the pool, one object per call. set: the links the
    // pass has just set on it, with their objects, which it need not read back.
    void noteLayer(int made, DocumentObject *object, const std::vector<std::pair<const Attribute *, DocumentObject *>> &set)
    {
        if (m_layers.empty() || m_followUps[size_t(made)] != kPlain)
            return;
        auto *scene = qobject_cast<SceneObject *>(object);
        if (!scene) {
            m_layers[size_t(made)] = nullptr;
            return;
        }
        const AttributeLink *layerLink = &scene->designLayerLink();
        const auto just = std::find_if(set.cbegin(), set.cend(), [layerLink](const auto &entry) {
            return entry.first == layerLink;
        });
        m_layers[size_t(made)] = qobject_cast<DesignLayer *>(just != set.cend() ? just->second : layerLink->target());
    }

    // Once every link is resolved: the objects the few that may watch others link to.
    void noteWatched(const std::vector<Attribute *> &pendingLinks, const std::vector<quint32> &pendingEnds)
    {
        constexpr quint8 kWatching =
            DocumentObject::WatchFollowUp | DocumentObject::DerivedStateFollowUp | DocumentObject::GroupFollowUp;
        if (m_layers.empty())
            return;
        for (size_t made = 0; made < m_followUps.size(); ++made) {
            if ((m_followUps[made] & kWatching) == 0)
                continue;
            for (quint32 k = made > 0 ? pendingEnds[made - 1] : 0; k < pendingEnds[made]; ++k) {
                if (const AttributeLink *link = asLink(pendingLinks[k])) {
                    m_watched.insert(link->target());
                } else if (const AttributeLinkList *list = asLinkList(pendingLinks[k])) {
                    for (DocumentObject *target : list->targets())
                        m_watched.insert(target);
                }
            }
        }
    }

    // The layer that hands out object made's key when the object is plain, else null.
    DesignLayer *plainLayer(int made, const DocumentObject *object) const
    {
        if (m_layers.empty() || made < 0 || made >= int(m_layers.size()))
            return nullptr;
        DesignLayer *layer = m_layers[size_t(made)];
        return layer && (m_watched.isEmpty() || !m_watched.contains(object)) ? layer : nullptr;
    }

private:
    const std::vector<quint8> &m_followUps;
    std::vector<DesignLayer *> m_layers;
    QSet<const DocumentObject *> m_watched;
};

// The keys of plain objects, counted in order per layer and stored together.
class DocumentStoreLoadKeys
{
public:
    explicit DocumentStoreLoadKeys(Document *document) : m_document(document) {}

    // object takes the next place in layer's count.
    void add(DocumentObject *object, DesignLayer *layer)
    {
        if (m_layers.empty() || m_layers[m_last].layer != layer) {
            m_last = 0;
            while (m_last < m_layers.size() && m_layers[m_last].layer != layer)
                ++m_last;
            if (m_last == m_layers.size())
                m_layers.push_back(Layer{layer, 0, QString(), 0});
        }
        m_entries.push_back(Entry{object, m_last, ++m_layers[m_last].count, QString()});
    }

    // Hands out the counted keys (each layer's all at once), then makes and stores
    // them, on the pool when asked: what set() does with each, less the
    // announcement nobody hears.
    void store(bool pool)
    {
        for (size_t l = 0; l < m_layers.size(); ++l) {
            Layer &layer = m_layers[l];
            layer.before = layer.layer->takeSortKeys(m_document, layer.count);
            // While the last key is of another form than the layer's own counting
            // (an empty layer's first key, say), the next is made step by step,
            // here, in order; from the first key of the counting form on, the
            // jumps serve.
            if (!sortKeyCounts(layer.before)) {
                QString key = layer.before;
                for (Entry &entry : m_entries) {
                    if (entry.layer != l)
                        continue;
                    if (sortKeyCounts(key))
                        break;
                    entry.key = key = sortKeyAfter(key);
                    ++layer.stepped;
                }
                layer.before = key;
            }
        }
        // Marked modified here, on the calling thread; the stamps of a part are taken
        // once for the part.
        const bool stamped = m_document->changeStampsDue();
        const auto storeRange = [this, stamped](qsizetype begin, qsizetype end) {
            const Document::ChangeStamp stamp = Document::changeStampNow();
            // Per layer, the last key made here and its place: the next place's key
            // is the one after it. Keys are made from copies of this thread's own,
            // so that the threads do not all count references to one string.
            std::vector<std::pair<qint64, QString>> last(m_layers.size(), {0, QString()});
            for (qsizetype k = begin; k < end; ++k) {
                // The objects are far apart and were made on other threads: their
                // lines are asked for ahead of their turn.
                if (k + kLoadPrefetchAhead < end) {
                    DocumentObject *ahead = m_entries[size_t(k + kLoadPrefetchAhead)].object;
                    documentStoreLoadPrefetch(ahead, 1);
                    documentStoreLoadPrefetch(&ahead->sortKeyAttribute(), 2);
                    documentStoreLoadPrefetch(&ahead->modifiedAtAttribute(), 1);
                }
                const Entry &entry = m_entries[size_t(k)];
                QString made = entry.key;
                if (made.isEmpty()) {
                    auto &[place, key] = last[entry.layer];
                    if (place > 0 && entry.place == place + 1) {
                        key = sortKeyAfter(key);
                    } else {
                        const Layer &layer = m_layers[entry.layer];
                        key = sortKeyAdvance(QString(layer.before.constData(), layer.before.size()),
                                             entry.place - layer.stepped);
                    }
                    place = entry.place;
                    made = key;
                }
                AttributeString &key = entry.object->sortKeyAttribute();
                key.assign(std::move(made));
                if (stamped)
                    Document::stampChange(&key, entry.object, stamp);
            }
        };
        if (pool)
            runParallelChunks(qsizetype(m_entries.size()), kLoadPlainKeyPart, storeRange);
        else
            storeRange(0, qsizetype(m_entries.size()));
        m_entries.clear();
        m_layers.clear();
        m_last = 0;
    }

private:
    struct Layer
    {
        DesignLayer *layer;
        qint64 count;
        QString before; // the key before the first counted that is not stepped to
        qint64 stepped; // how many of the first counted are stepped to, in order
    };
    struct Entry
    {
        DocumentObject *object;
        size_t layer;
        qint64 place; // in the layer's count, from 1
        QString key;  // made in order when the layer does not count
    };

    Document *m_document;
    std::vector<Layer> m_layers;
    std::vector<Entry> m_entries;
    size_t m_last = 0;
};

} // namespace

bool DocumentStore::load(Document *document, bool loadUndoStacks, bool rebuildLinkIndex)
{
    if (!m_database.isOpen()) {
        m_lastError = QStringLiteral("No database open");
        return false;
    }
    if (!document) {
        m_lastError = QStringLiteral("No document");
        return false;
    }
    qDebug() << "DocumentStore: loading" << m_path;
    const bool trace = qEnvironmentVariableIntValue("VORN_TRACE_STORELOAD") != 0;
    QElapsedTimer timer;
    timer.start();

    // ---- Phase 0: read every row. Nothing touches the document until all rows are in.
    qint64 total = 0;
    if (progressCallback) {
        SqliteStatement count(m_database, QStringLiteral("SELECT COUNT(*) FROM objects"));
        if (count.isValid() && count.step() == SqliteStatement::Row)
            total = count.columnInt64(0);
        report(0, 0.0, kLoadCaptionReadDocument);
    }

    // Rows are read and built into objects on the pool while the reading goes on;
    // nothing touches the document until all rows are in.
    const qint64 t0 = timer.nsecsElapsed();
    ObjectRowLoader rows(m_database, QThread::currentThread(), document);
    {
        const qint64 reportEvery = total > 127 ? total / 64 : 1;
        std::function<void(qint64)> progress;
        if (total > 0) {
            progress = [this, total](qint64 read) {
                report(0, std::min(1.0, double(read) / double(total)), kLoadCaptionReadDocument);
            };
        }
        QString error;
        if (!rows.read(reportEvery, progress, &error)) {
            m_lastError = error;
            return false;
        }
    }
    const qint64 rowCount = rows.rowCount();

    // ---- Phase 1: the rows became objects while they were read.
    const qint64 t1 = timer.nsecsElapsed();
    report(1, 0.0, kLoadCaptionReadObjects);
    const qint64 rowChunk = documentStoreLoadChunk(int(rowCount));
    for (qint64 end = rowChunk; end < rowCount; end += rowChunk)
        report(1, documentStoreLoadFraction(end, rowCount), kLoadCaptionReadObjects);

    // ---- Phase 2: hand the objects over in row order.
    const qint64 t2 = timer.nsecsElapsed();
    report(2, 0.0, kLoadCaptionRebuildObjects);
    std::vector<std::unique_ptr<DocumentObject>> created;
    created.reserve(size_t(rowCount));
    // The link attributes of the new objects that name a target, object by object.
    std::vector<Attribute *> pendingLinks;
    std::vector<quint32> pendingEnds;
    pendingEnds.reserve(size_t(rowCount));
    std::vector<quint8> followUps;
    followUps.reserve(size_t(rowCount));
    std::vector<UniqueId> createdIds;
    createdIds.reserve(size_t(rowCount));
    // Rows of one type come in long stretches: the count of the last type met is
    // at hand, the others are looked for among the few types of the file.
    std::vector<std::pair<const ObjectRowLoader::Type *, qint64>> countsByType;
    size_t counted = 0;
    size_t linkCount = 0;
    for (const auto &run : rows.runs())
        linkCount += run->links.size();
    pendingLinks.reserve(linkCount);
    int expected = 0;
    for (const auto &run : rows.runs()) {
        auto newId = run->newIds.cbegin();
        // A row of an unknown type has no links: the run's links are the known rows' links, in order.
        const quint32 linkBase = quint32(pendingLinks.size());
        pendingLinks.insert(pendingLinks.end(), run->links.begin(), run->links.end());
        for (size_t i = 0; i < run->types.size(); ++i) {
            const ObjectRowLoader::Type *type = run->types[i];
            if (!type->known) {
                // The factory has its own word for this; the object stays unmade.
                std::unique_ptr<DocumentObject> none(DocumentObjectFactory::create(type->name));
                qWarning() << "DocumentStore::load: skipping unknown type" << type->name;
                continue;
            }
            ++expected;
            if (newId != run->newIds.cend() && newId->first == int(i)) {
                qWarning() << "DocumentStore::load: unreadable object id" << newId->second << "- loaded as"
                           << run->objects[i]->id().toString();
                ++newId;
            }
            if (counted >= countsByType.size() || countsByType[counted].first != type) {
                counted = 0;
                while (counted < countsByType.size() && countsByType[counted].first != type)
                    ++counted;
                if (counted == countsByType.size())
                    countsByType.emplace_back(type, 0);
            }
            ++countsByType[counted].second;
            created.push_back(std::move(run->objects[i]));
            pendingEnds.push_back(linkBase + run->linkEnds[i]);
            followUps.push_back(run->followUps[i]);
            createdIds.push_back(run->ids[i]);
        }
    }
    const int createdCount = int(created.size());
    const int objectChunk = documentStoreLoadChunk(expected);
    for (int begin = 0; begin < createdCount; begin += objectChunk) {
        const int end = std::min(createdCount, begin + objectChunk);
        report(2, 0.05 + 0.65 * documentStoreLoadFraction(end, expected), kLoadCaptionRebuildObjects);
    }

    const int addEvery = documentStoreLoadEvery(createdCount);
    const int firstCreated = int(document->objects().size());
    document->reserveObjects(qsizetype(firstCreated) + createdCount);
    for (int begin = 0; begin < createdCount; begin += addEvery) {
        const int count = std::min(addEvery, createdCount - begin);
        document->adoptLoadedObjects(created.data() + begin, createdIds.data() + begin, count);
        if (count == addEvery)
            report(2, 0.7 + 0.3 * documentStoreLoadFraction(begin + count, createdCount), kLoadCaptionRebuildObjects);
    }
    for (const auto &[type, count] : countsByType)
        perf::addCount((QByteArrayLiteral("load.type.") + type->name.toLatin1()).constData(), count);

    // ---- Phase 3: resolve links once every object is in, so forward links resolve.
    const qint64 t3 = timer.nsecsElapsed();
    report(3, 0.0, kLoadCaptionLink);
    // Freeing the per-row records takes a while; the pool does it. The task must
    // be copyable, so they travel behind a shared pointer.
    auto buffers = std::make_shared<std::vector<std::unique_ptr<ObjectRowLoader::Run>>>(rows.takeRuns());
    QThreadPool::globalInstance()->start([buffers = std::move(buffers)]() mutable { buffers.reset(); });

    const qint64 t4 = timer.nsecsElapsed();
    document->linkIndexStale = true;
    std::vector<DocumentObject *> all;
    all.reserve(document->objects().size());
    for (const auto &object : document->objects())
        all.push_back(object.get());
    const int objectCount = int(all.size());
    const int linkChunk = documentStoreLoadChunk(objectCount);
    DocumentStoreLoadPlainKeys plain(document, firstCreated, followUps);
    // Each part gathers, object by object, the pairs its objects' links add to the
    // link index right after resolving them, while the object is at hand: joined
    // in order they are what rebuildLinkIndexIfDirty would gather in a second walk
    // over every object. They are entered while the next stretch is resolved and
    // the keys are handed out; the index is complete once linkIndex is joined:
    // nothing that hands out a key of a plain object reads it, anything else
    // waits for it (joinLinkIndex) first.
    std::optional<DocumentStoreLoadLinkIndex> linkIndex;
    if (rebuildLinkIndex)
        linkIndex.emplace(document);
    for (int begin = 0; begin < objectCount; begin += linkChunk) {
        const int end = std::min(objectCount, begin + linkChunk);
        std::vector<LinkIndex::Pairs> linkPairs(size_t((end - begin + kLoadLinkPart - 1) / kLoadLinkPart));
        // The tasks only read the document's id index, which stays still meanwhile.
        // Objects the load made resolve only the links it noted as naming a target
        // (the others have nothing to resolve or gather); objects the document held
        // before resolve every link.
        runParallelChunks(end - begin, kLoadLinkPart, [&, document](qsizetype from, qsizetype to) {
            // Nearly every object names the same layer, type and department: their
            // links take holds counted in bulk, not one shared count each.
            const LinkGuard::Batch linkHoldsInBulk;
            LinkIndex::Pairs &pairs = linkPairs[size_t(from / kLoadLinkPart)];
            std::vector<std::pair<const Attribute *, DocumentObject *>> set;
            for (int i = begin + int(from); i < begin + int(to); ++i) {
                const int made = i - firstCreated;
                if (made < 0 || made >= createdCount) {
                    for (Attribute *attribute : all[size_t(i)]->linkAttributes()) {
                        attribute->resolveTargets(document);
                        if (rebuildLinkIndex)
                            collectLinkPairs(attribute, pairs);
                    }
                    continue;
                }
                // The next objects' links are asked for ahead of their turn.
                if (const int ahead = made + kLoadPrefetchAhead; ahead < createdCount) {
                    documentStoreLoadPrefetch(all[size_t(i + kLoadPrefetchAhead)], 1);
                    if (const quint32 link = pendingEnds[size_t(ahead - 1)]; link < pendingEnds[size_t(ahead)])
                        documentStoreLoadPrefetch(pendingLinks[link], 2);
                }
                const quint32 first = made > 0 ? pendingEnds[size_t(made - 1)] : 0;
                set.clear();
                for (quint32 k = first; k < pendingEnds[size_t(made)]; ++k) {
                    // A single link gives its pair as collectLinkPairs would: when
                    // it has an object.
                    if (AttributeLink *link = asLink(pendingLinks[k])) {
                        DocumentObject *target = link->resolveTarget(document);
                        if (target)
                            set.emplace_back(link, target);
                        if (rebuildLinkIndex && (target || link->target()))
                            pairs.emplace_back(createdIds[size_t(made)], link->targetId());
                        continue;
                    }
                    pendingLinks[k]->resolveTargets(document);
                    if (rebuildLinkIndex)
                        collectLinkPairs(pendingLinks[k], createdIds[size_t(made)], pairs);
                }
                plain.noteLayer(made, all[size_t(i)], set);
            }
        });
        if (linkIndex)
            linkIndex->add(std::move(linkPairs));
        if (end < objectCount)
            report(3, documentStoreLoadFraction(end, objectCount), kLoadCaptionLink);
    }
    if (linkIndex)
        linkIndex->resolved();
    const auto joinLinkIndex = [&linkIndex] {
        if (linkIndex)
            linkIndex->join();
    };
    const qint64 t5 = timer.nsecsElapsed();

    // ---- Phase 4: sort keys, generated geometry, assets, history, metadata.
    report(4, 0.0, kLoadCaptionGeometry);
    const qint64 t6 = timer.nsecsElapsed();
    // The in-order passes visit the objects the load made only where the object
    // said the pass has work on it; those the document held before, always.
    const auto followsUp = [&](int i, quint8 pass) {
        const int made = i - firstCreated;
        return made < 0 || made >= createdCount || (followUps[size_t(made)] & pass) != 0;
    };
    // Priming only serves objects that get a new key.
    if (firstCreated > 0
        || std::any_of(followUps.cbegin(), followUps.cend(),
                       [](quint8 ups) { return (ups & DocumentObject::SortKeyMissing) != 0; }))
        DesignLayer::primeSortKeyCaches(document);
    // Keys are handed out in order: a layer's next key follows the last one it
    // handed out. Storing one announces a change of its object. For a plain
    // object (its only work is a new key, see DocumentStoreLoadPlainKeys) nobody
    // can hear that, so only the order of the keys matters: it takes its place in
    // its layer's count in order, and its key is made and stored on the pool,
    // after the keys counted before it were (a layer that hands out a key may look
    // at the keys stored so far).
    plain.noteWatched(pendingLinks, pendingEnds);
    DocumentStoreLoadKeys plainKeys(document);
    const int every = documentStoreLoadEvery(objectCount);
    for (int i = 0; i < objectCount; ++i) {
        // Plain objects are not read here.
        if (const int ahead = i + kLoadPrefetchAhead; ahead < objectCount
            && followsUp(ahead, DocumentObject::SortKeyFollowUp)
            && !plain.plainLayer(ahead - firstCreated, all[size_t(ahead)]))
            documentStoreLoadPrefetch(all[size_t(ahead)], kLoadPrefetchSortKeyLines);
        DesignLayer *layer = plain.plainLayer(i - firstCreated, all[size_t(i)]);
        if (layer && layer->sortKeyCacheValid) {
            plainKeys.add(all[size_t(i)], layer);
        } else if (followsUp(i, DocumentObject::SortKeyFollowUp)) {
            joinLinkIndex();
            if (followsUp(i, DocumentObject::SortKeyMissing))
                plainKeys.store(false);
            all[size_t(i)]->ensureSortKey();
        }
        if ((i + 1) % every == 0)
            report(4, 0.3 * documentStoreLoadFraction(i + 1, objectCount), kLoadCaptionGeometry);
    }
    plainKeys.store(true);
    joinLinkIndex();
    const qint64 t7 = timer.nsecsElapsed();
    {
        // Regenerated geometry is not an edit: no undo entries, stamps or signals.
        const bool wasReplaying = document->replaying;
        document->replaying = true;
        // A damaged file may hold a group inside itself; every later walk over
        // groups expects a tree.
        std::vector<DocumentObject *> groups;
        for (int i = 0; i < objectCount; ++i) {
            if (followsUp(i, DocumentObject::GroupFollowUp))
                groups.push_back(all[size_t(i)]);
        }
        breakGroupCycles(groups);
        // Generated meshes are not stored; a mesh taken from an embedded asset was
        // loaded with its object and stays.
        for (int i = 0; i < objectCount; ++i) {
            if (i % every == 0)
                report(4, 0.3 + 0.3 * documentStoreLoadFraction(i, objectCount), kLoadCaptionGeometry);
            if (followsUp(i, DocumentObject::DerivedStateFollowUp))
                all[size_t(i)]->restoreDerivedState();
        }
        document->replaying = wasReplaying;
    }

    const qint64 t8 = timer.nsecsElapsed();
    report(4, 0.6, kLoadCaptionAssets);
    if (!m_assetStore.loadFromDatabase(m_database)) {
        m_lastError = m_assetStore.lastError();
        return false;
    }
    const qint64 t9 = timer.nsecsElapsed();
    if (loadUndoStacks && !loadUndoRedoStacks(document))
        return false;
    const qint64 t10 = timer.nsecsElapsed();

    readMetadata(document);

    LoadTimings timings;
    timings.sqlNs = t1 - t0;
    timings.parseNs = t2 - t1;
    timings.buildNs = t3 - t2;
    timings.linkNs = t5 - t4;
    timings.sortKeyNs = t7 - t6;
    timings.derivedNs = t8 - t7;
    timings.assetNs = t9 - t8;
    timings.stackNs = t10 - t9;
    timings.objects = createdCount;
    loadTimings = timings;

    if (trace) {
        const auto ms = [](qint64 ns) { return double(ns) / 1000000.0; };
        qDebug().nospace() << "storeload sub-phases (" << timings.objects << " objs): sql(read) " << ms(timings.sqlNs)
                           << " | parse(parallel) " << ms(timings.parseNs) << " | build " << ms(timings.buildNs)
                           << " | link " << ms(timings.linkNs) << " | sortkey " << ms(timings.sortKeyNs)
                           << " | asset " << ms(timings.assetNs) << " | undo/redo stack " << ms(timings.stackNs)
                           << " ms";
    }
    qDebug() << "DocumentStore: load complete -" << document->objects().size() << "object(s),"
             << m_assetStore.assetIds().size() << "asset(s)," << document->undoTexts().size() << "undo +"
             << document->redoTexts().size() << "redo";

    // Adding the objects marked the document modified; a freshly loaded one is not.
    document->setModified(false);
    return true;
}

bool DocumentStore::loadUndoRedoStacks(Document *document)
{
    if (!m_database.isOpen()) {
        m_lastError = QStringLiteral("No database open");
        return false;
    }
    if (!document) {
        m_lastError = QStringLiteral("No document");
        return false;
    }
    if (!readStack(QStringLiteral("undo_stack"), document, &Document::pushUndoTransaction))
        return false;
    return readStack(QStringLiteral("redo_stack"), document, &Document::pushRedoTransaction);
}

bool DocumentStore::readStack(const QString &table, Document *document, StackPush push)
{
    // The table names are the store's own constants, never outside input.
    SqliteStatement query(m_database, QStringLiteral("SELECT data FROM %1 ORDER BY position ASC").arg(table));
    if (!query.isValid()) {
        m_lastError = query.lastError();
        return false;
    }
    int step = SqliteStatement::StepError;
    while ((step = query.step()) == SqliteStatement::Row) {
        // Unreadable JSON gives an empty entry rather than a gap in the history.
        const QJsonDocument json = QJsonDocument::fromJson(query.columnBlob(0));
        (document->*push)(DocumentTransaction::fromVariantMap(json.object().toVariantMap()));
    }
    if (step == SqliteStatement::StepError) {
        m_lastError = query.lastError();
        return false;
    }
    return true;
}

void DocumentStore::readMetadata(Document *document)
{
    m_organisation.clear();
    SqliteStatement query(m_database, QStringLiteral("SELECT key, value FROM metadata"));
    if (!query.isValid())
        return;

    SavedView2D view2D;
    SavedCamera3D view3D;
    view3D.dist = 0.0;
    bool has2D = false;
    bool has3D = false;
    // A stepping error ends the rows like their end: the views are extras.
    while (query.step() == SqliteStatement::Row) {
        const QString key = query.columnText(0);
        const QString value = query.columnText(1);
        if (key == QLatin1String("asset_catalog")) {
            m_organisation.fromJson(value);
            continue;
        }
        if (key == QLatin1String("view_frames")) {
            const QJsonArray frames = QJsonDocument::fromJson(value.toUtf8()).array();
            for (int i = 0; i < 4 && i < frames.size(); ++i) {
                const QJsonObject frame = frames.at(i).toObject();
                if (frame.value(QStringLiteral("valid")).toBool(false))
                    document->setViewState(i, documentStoreLoadViewFrame(frame));
            }
            continue;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            continue;
        if (key == QLatin1String("view_center_x")) {
            view2D.centerX = number;
        } else if (key == QLatin1String("view_center_y")) {
            view2D.centerY = number;
        } else if (key == QLatin1String("view_zoom")) {
            view2D.zoom = number;
            has2D = true;
        } else if (key == QLatin1String("view_rotation")) {
            view2D.rotation = number;
        } else if (key == QLatin1String("view3d_target_x")) {
            view3D.targetX = number;
        } else if (key == QLatin1String("view3d_target_y")) {
            view3D.targetY = number;
        } else if (key == QLatin1String("view3d_target_z")) {
            view3D.targetZ = number;
        } else if (key == QLatin1String("view3d_yaw")) {
            view3D.yaw = number;
        } else if (key == QLatin1String("view3d_pitch")) {
            view3D.pitch = number;
        } else if (key == QLatin1String("view3d_dist")) {
            view3D.dist = number;
            has3D = true;
        } else if (key == QLatin1String("view3d_ortho")) {
            view3D.ortho = number != 0.0;
        } else if (key == QLatin1String("view_split_layout")) {
            documentStoreLoadTruncate(number, &document->splitLayout);
        } else if (key == QLatin1String("view3d_render_mode")) {
            // Written with the views, so it comes back with them.
            documentStoreLoadTruncate(number, &document->renderMode3D);
        }
    }
    if (has2D) {
        view2D.valid = true;
        document->savedView2D = view2D;
    }
    if (has3D && view3D.dist > 0.0) {
        view3D.valid = true;
        document->savedCamera3D = view3D;
    }
}

} // namespace Vorn
