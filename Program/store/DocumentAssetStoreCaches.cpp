// DocumentAssetStore: the cached viewport renders and sheet previews, in memory
// and in their two tables of the project file.

#include "store/DocumentAssetStore.h"

#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

#include <QStringList>

namespace Vorn {

namespace {

QString documentAssetCachesRect(const QRectF &rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(QString::number(rect.x(), 'g', 17), QString::number(rect.y(), 'g', 17),
             QString::number(rect.width(), 'g', 17), QString::number(rect.height(), 'g', 17));
}

// Four comma-separated numbers; anything else is the zero rectangle, and a part
// that is not a number counts as 0.
QRectF documentAssetCachesParseRect(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return QRectF();
    return QRectF(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble());
}

QString documentAssetCachesJoin(const QSet<QString> &ids)
{
    return QStringList(ids.cbegin(), ids.cend()).join(QLatin1Char(','));
}

QSet<QString> documentAssetCachesSplit(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return QSet<QString>(parts.cbegin(), parts.cend());
}

} // namespace

ViewportRender *DocumentAssetStore::viewportRender(const QString &viewportId)
{
    auto it = m_viewportRenders.find(viewportId);
    return it == m_viewportRenders.end() ? nullptr : &it.value();
}

void DocumentAssetStore::setViewportRender(const QString &viewportId, const ViewportRender &render)
{
    m_viewportRenders.insert(viewportId, render);
    m_loadedViewportRenders.remove(viewportId);
}

void DocumentAssetStore::removeViewportRender(const QString &viewportId)
{
    m_viewportRenders.remove(viewportId);
    m_loadedViewportRenders.remove(viewportId);
}

void DocumentAssetStore::clearRenderCaches()
{
    m_viewportRenders.clear();
    m_loadedViewportRenders.clear();
}

void DocumentAssetStore::pruneViewportRenders()
{
    for (auto it = m_loadedViewportRenders.cbegin(); it != m_loadedViewportRenders.cend(); ++it) {
        if (!m_viewportRenders.contains(it.key()))
            m_viewportRenders.insert(it.key(), it.value());
    }
    m_loadedViewportRenders.clear();
}

SheetPreview *DocumentAssetStore::sheetPreview(const QString &sheetId)
{
    auto it = m_sheetPreviews.find(sheetId);
    return it == m_sheetPreviews.end() ? nullptr : &it.value();
}

void DocumentAssetStore::setSheetPreview(const QString &sheetId, const SheetPreview &preview)
{
    m_sheetPreviews.insert(sheetId, preview);
}

void DocumentAssetStore::removeSheetPreview(const QString &sheetId)
{
    m_sheetPreviews.remove(sheetId);
}

void DocumentAssetStore::retainSheetPreviews(const QSet<QString> &sheetIds)
{
    m_sheetPreviews.removeIf([&sheetIds](const auto &entry) { return !sheetIds.contains(entry.key()); });
}

bool DocumentAssetStore::saveRenderCaches(SqliteDatabase &database)
{
    if (!database.exec(QStringLiteral("DELETE FROM viewport_renders")))
        return failWith(database.lastError());
    {
        SqliteStatement insert(database, QStringLiteral("INSERT INTO viewport_renders (viewport_id, state_key, "
                                                        "source_rect, visible, deps, png) VALUES (?, ?, ?, ?, ?, ?)"));
        if (!insert.isValid())
            return failWith(insert.lastError());
        // Entries in use, then loaded ones never taken over (the encoded bytes stay
        // in the entry, so a second save does not encode again).
        const auto write = [&insert](const QString &viewportId, ViewportRender &render) {
            const QByteArray png = render.pngBytes();
            if (png.isEmpty())
                return true;
            return insert.bindText(1, viewportId) && insert.bindText(2, render.stateKey)
                   && insert.bindText(3, documentAssetCachesRect(render.sourceRect))
                   && insert.bindText(4, documentAssetCachesJoin(render.visibleIds))
                   && insert.bindText(5, documentAssetCachesJoin(render.dependencyIds)) && insert.bindBlob(6, png)
                   && insert.execute();
        };
        for (auto it = m_viewportRenders.begin(); it != m_viewportRenders.end(); ++it) {
            if (!write(it.key(), it.value()))
                return failWith(insert.lastError());
        }
        for (auto it = m_loadedViewportRenders.begin(); it != m_loadedViewportRenders.end(); ++it) {
            if (!m_viewportRenders.contains(it.key()) && !write(it.key(), it.value()))
                return failWith(insert.lastError());
        }
    }

    if (!database.exec(QStringLiteral("DELETE FROM sheet_previews")))
        return failWith(database.lastError());
    SqliteStatement insert(database, QStringLiteral("INSERT INTO sheet_previews (sheet_id, png) VALUES (?, ?)"));
    if (!insert.isValid())
        return failWith(insert.lastError());
    for (auto it = m_sheetPreviews.begin(); it != m_sheetPreviews.end(); ++it) {
        const QByteArray png = it->pngBytes();
        if (png.isEmpty())
            continue;
        if (!insert.bindText(1, it.key()) || !insert.bindBlob(2, png) || !insert.execute())
            return failWith(insert.lastError());
    }
    return true;
}

void DocumentAssetStore::loadRenderCaches(SqliteDatabase &database)
{
    // The caches are extras: any failure here just ends the reading, silently.
    clearRenderCaches();
    {
        SqliteStatement query(database, QStringLiteral("SELECT viewport_id, state_key, source_rect, visible, deps, png "
                                                       "FROM viewport_renders"));
        while (query.isValid() && query.step() == SqliteStatement::Row) {
            ViewportRender render;
            render.fromFile = true;
            render.stateKey = query.columnText(1);
            render.sourceRect = documentAssetCachesParseRect(query.columnText(2));
            render.visibleIds = documentAssetCachesSplit(query.columnText(3));
            render.dependencyIds = documentAssetCachesSplit(query.columnText(4));
            render.pngData = query.columnBlob(5);
            m_loadedViewportRenders.insert(query.columnText(0), render);
        }
    }
    m_sheetPreviews.clear();
    SqliteStatement query(database, QStringLiteral("SELECT sheet_id, png FROM sheet_previews"));
    while (query.isValid() && query.step() == SqliteStatement::Row) {
        SheetPreview preview;
        preview.pngData = query.columnBlob(1);
        m_sheetPreviews.insert(query.columnText(0), preview);
    }
}

} // namespace Vorn
