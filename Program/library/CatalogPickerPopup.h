#pragma once

#include "library/PickerPopupBase.h"

#include <QList>
#include <QString>

#include <functional>

namespace Vorn {

class LibrarySource;

// CatalogPickerPopup: the twin of the fixture picker for the other catalog
// items the placement tools need (generic truss pieces, speaker cabinets): it
// lists the items of one kind whose stored JSON text passes an optional
// filter, and reports the chosen item with that text, from which the tool
// builds its profile.
class CatalogPickerPopup : public PickerPopupBase
{
    Q_OBJECT

public:
    using Filter = std::function<bool(const QString &geometryJson)>;

    struct Config
    {
        QString kind;
        QString title;
        QString placeholder;
        Filter filter; // empty: every item of the kind
    };

    struct Entry
    {
        QString sourceId;
        QString itemId;
        QString name;
        QString folder;
        QString geometryJson;
    };

    CatalogPickerPopup(Config config, QWidget *parent);

    // Takes effect at the next showAt.
    void setFilter(Filter filter) { m_filter = std::move(filter); }
    // Collects the entries afresh (the filter runs once per item of the kind),
    // clears the search and shows the popup over the anchor (null: the parent).
    void showAt(const QList<LibrarySource *> &sources, QWidget *anchor);
    const QList<Entry> &entries() const { return m_entries; }

Q_SIGNALS:
    // After the popup hid itself.
    void itemChosen(const QString &sourceId, const QString &itemId, const QString &geometryJson,
                    const QString &displayName);

protected:
    void rowChosen(int entry) override;

private:
    QString m_kind;
    Filter m_filter;
    QList<Entry> m_entries;
};

} // namespace Vorn
