#pragma once

#include "library/LibraryItem.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace Vorn {

// LibraryTypeFilter: a column of toggle pills, one per asset kind on offer;
// a checked pill shows its kind. The kinds switched off are kept under the
// settings key (none when it is empty), also while their kind is not offered.
class LibraryTypeFilter : public QWidget
{
    Q_OBJECT

public:
    explicit LibraryTypeFilter(QWidget *parent = nullptr);

    // The eight content kinds in pill order.
    static const QStringList &orderedAssetKinds();

    // Rebuilds the pills for the kinds offered; emits nothing.
    void setAvailableKinds(const QStringList &kinds);
    // Whether the item's kind is shown (everything is when no pill is checked).
    bool accepts(const LibraryItem &item) const;
    // Checks only that kind's pill; one `changed`.
    void showOnly(const QString &kind);
    void applyTheme();
    void saveHiddenKinds() const;
    void stylePill(const QString &kind, QToolButton *pill) const;

    QToolButton *pill(const QString &kind) const { return m_pills.value(kind); }

    QString settingsKey;

Q_SIGNALS:
    void changed();

private:
    void addPill(const QString &kind, const QHash<QString, bool> &remembered, const QStringList &hidden);

    QVBoxLayout *m_pillLayout = nullptr;
    QHash<QString, QToolButton *> m_pills;
};

} // namespace Vorn
