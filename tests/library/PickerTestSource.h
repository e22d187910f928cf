#pragma once

// PickerTestSource: a library source held in memory for the picker tests:
// items in folders, stored JSON texts and thumbnails of one plain colour per
// item, counting every thumbnail it is asked for.

#include "library/LibrarySource.h"

#include <QColor>
#include <QHash>
#include <QPixmap>

namespace VornLibraryTest {

class PickerTestSource : public Vorn::LibrarySource
{
public:
    explicit PickerTestSource(bool importing, const QString &id = QStringLiteral("lib"),
                              const QStringList &folders = {QStringLiteral("Generic")})
        : m_importing(importing)
        , m_id(id)
        , m_folders(folders)
    {
    }

    void add(const QString &itemId, const QString &kind, const QString &name, const QString &folder = {},
             const QString &json = {})
    {
        m_items.append({itemId, m_id, kind, name, folder, {}, {}, 0, 0});
        m_json.insert(itemId, json);
    }
    // The item's thumbnail: a square of that colour (none without one).
    void setThumbnailColour(const QString &itemId, const QColor &colour) { m_colours.insert(itemId, colour); }
    void changeThumbnail(const QString &itemId, const QColor &colour)
    {
        m_colours.insert(itemId, colour);
        Q_EMIT itemChanged(itemId);
    }

    QString id() const override { return m_id; }
    QString displayName() const override { return m_id; }
    QStringList folders() const override { return m_folders; }
    QList<Vorn::LibraryItem> items(const QString &folder) const override
    {
        QList<Vorn::LibraryItem> out;
        for (const Vorn::LibraryItem &item : m_items) {
            if (item.folder == folder)
                out.append(item);
        }
        return out;
    }
    QString geometryJson(const QString &itemId) const override
    {
        ++jsonReads;
        return m_json.value(itemId);
    }
    QPixmap thumbnail(const QString &itemId, int side) const override
    {
        ++thumbnailCalls[itemId];
        lastThumbnailSide = side;
        if (!m_colours.contains(itemId))
            return {};
        QPixmap pixmap(side, side);
        pixmap.fill(m_colours.value(itemId));
        return pixmap;
    }
    bool requiresImport() const override { return m_importing; }
    bool importItem(const QString &itemId, Vorn::Document *) override { return itemId == QStringLiteral("good"); }

    int thumbnailCallCount() const
    {
        int total = 0;
        for (int calls : thumbnailCalls)
            total += calls;
        return total;
    }

    mutable int jsonReads = 0;
    mutable QHash<QString, int> thumbnailCalls;
    mutable int lastThumbnailSide = 0;

private:
    bool m_importing;
    QString m_id;
    QStringList m_folders;
    QList<Vorn::LibraryItem> m_items;
    QHash<QString, QString> m_json;
    QHash<QString, QColor> m_colours;
};

} // namespace VornLibraryTest
