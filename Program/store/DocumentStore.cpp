#include "store/DocumentStore.h"

#include "diagnostics/Lifecycle.h"
#include "store/SqliteStatement.h"

#include <QCborValue>
#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <iterator>

namespace Vorn {

namespace {

int g_documentStoreUndoSaveLimit = 100;

const char *const kDocumentStoreTables[] = {
    "CREATE TABLE IF NOT EXISTS objects (  id        TEXT PRIMARY KEY,  type_name TEXT NOT NULL,  data      TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS metadata (  key   TEXT PRIMARY KEY,  value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS undo_stack (  position INTEGER PRIMARY KEY,  data     TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS redo_stack (  position INTEGER PRIMARY KEY,  data     TEXT NOT NULL)",
};

QVariantMap documentStoreDecode(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    if (data.front() == '{') {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError || !json.isObject())
            return {};
        return json.toVariant().toMap();
    }
    // A value that decodes only in part (a cut-off row) counts as undecodable:
    // half a list is worse than the defaults.
    QCborParserError error;
    const QCborValue cbor = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !cbor.isMap())
        return {};
    return cbor.toVariant().toMap();
}

// Renames of earlier versions: the old key's value moves to the new key unless the
// new key is already there.
void documentStoreRenameKey(QVariantMap &map, const QString &from, const QString &to)
{
    auto it = map.find(from);
    if (it == map.end())
        return;
    if (!map.contains(to))
        map.insert(to, it.value());
    map.remove(from);
}

// The types whose rows of earlier versions are brought up to date when read.
constexpr QLatin1String kDocumentStoreViewportType("Viewport");
constexpr QLatin1String kDocumentStoreDataTagType("DataTag");
constexpr QLatin1String kDocumentStoreAnnotationType("Annotation");
constexpr QLatin1String kDocumentStoreMigratedTypes[] = {kDocumentStoreViewportType, kDocumentStoreDataTagType,
                                                         kDocumentStoreAnnotationType};

void documentStoreMigrate(const QString &typeName, QVariantMap &map)
{
    if (typeName == kDocumentStoreViewportType) {
        documentStoreRenameKey(map, QStringLiteral("ClassVisibility"), QStringLiteral("ObjectTypeVisibility"));
    } else if (typeName == kDocumentStoreDataTagType) {
        documentStoreRenameKey(map, QStringLiteral("PropertyName"), QStringLiteral("AttributeName"));
        const QString textHeight = QStringLiteral("TextHeight");
        if (map.contains(textHeight)) {
            // Text heights were stored in tenths of a millimetre; font sizes are in inches.
            const double height = map.value(textHeight).toDouble();
            if (!map.contains(QStringLiteral("FontSize")) && height > 0.0)
                map.insert(QStringLiteral("FontSize"), height / 254.0);
            map.remove(textHeight);
        }
    } else if (typeName == kDocumentStoreAnnotationType) {
        const QString objectEnd = QStringLiteral("LeaderObjectEnd");
        if (!map.contains(objectEnd))
            map.insert(objectEnd, map.value(QStringLiteral("Shape")).toInt() == 3 ? 1 : 0);
    }
}

} // namespace

DocumentStore::~DocumentStore()
{
    close();
}

bool DocumentStore::open(const QString &path)
{
    close();
    m_path = path;
    if (!m_database.open(path)) {
        m_lastError = m_database.lastError();
        qWarning() << "DocumentStore: failed to open" << path << "-" << m_lastError;
        m_database.close(); // a failed pragma leaves the connection open
        m_path = QString();
        return false;
    }
    if (!ensureSchema())
        return false;
    qDebug() << "DocumentStore: opened" << path;
    return true;
}

bool DocumentStore::ensureSchema()
{
    for (const char *sql : kDocumentStoreTables) {
        if (!m_database.exec(QString::fromLatin1(sql))) {
            m_lastError = m_database.lastError();
            return false;
        }
    }
    if (!DocumentAssetStore::ensureSchema(m_database)) {
        // The asset store only logs its failure; the connection holds the message.
        m_lastError = m_database.lastError();
        return false;
    }
    return true;
}

void DocumentStore::close()
{
    if (!m_database.isOpen())
        return;
    qDebug() << "DocumentStore: closing" << m_path;
    LifecycleScope scope(QStringLiteral("store close"), QString());
    m_database.close();
    m_path = QString();
}

bool DocumentStore::readStatistics(const QString &path, FileStatistics *out)
{
    if (!out)
        return false;
    // Opening creates missing files; a statistic must not leave one behind.
    if (!QFileInfo::exists(path))
        return false;
    SqliteDatabase database;
    if (!database.open(path))
        return false;
    FileStatistics sums;
    bool any = false;
    {
        SqliteStatement query(database,
                              QStringLiteral("SELECT type_name, COUNT(*), SUM(LENGTH(data)) FROM objects GROUP BY type_name"));
        if (!query.isValid())
            return false;
        int step = SqliteStatement::StepError;
        while ((step = query.step()) == SqliteStatement::Row) {
            any = true;
            const QString typeName = query.columnText(0);
            const double thousands = double(query.columnInt64(1)) / 1000.0;
            sums.objectThousands += thousands;
            sums.dataMegabytes += double(query.columnInt64(2)) / 1000000.0;
            if (typeName == QLatin1String("TextObject"))
                sums.textObjectThousands += thousands;
            else if (typeName.contains(QLatin1String("3D")))
                sums.objects3DThousands += thousands;
        }
        if (step == SqliteStatement::StepError)
            return false;
    }
    *out = sums;
    return any;
}

void DocumentStore::setUndoSaveLimit(int limit)
{
    g_documentStoreUndoSaveLimit = limit;
}

int DocumentStore::undoSaveLimit()
{
    return g_documentStoreUndoSaveLimit;
}

DocumentStore::ParsedRow DocumentStore::parseRow(const RawRow &row)
{
    ParsedRow parsed;
    parsed.id = row.id;
    parsed.typeName = row.typeName;
    parsed.attributes = documentStoreDecode(row.data);
    parsed.attributeTimes = parsed.attributes.take(QStringLiteral("@ptimes")).toMap();
    documentStoreMigrate(row.typeName, parsed.attributes);
    return parsed;
}

bool DocumentStore::typeHasMigrations(const QString &typeName)
{
    return std::any_of(std::begin(kDocumentStoreMigratedTypes), std::end(kDocumentStoreMigratedTypes),
                       [&typeName](QLatin1String migrated) { return typeName == migrated; });
}

void DocumentStore::report(int phase, double fraction, const QString &caption) const
{
    if (progressCallback)
        progressCallback(phase, fraction, caption);
}

} // namespace Vorn
