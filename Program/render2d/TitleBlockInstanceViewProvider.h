#pragma once

#include "render2d/GroupViewProvider.h"

#include <QList>
#include <QMetaObject>
#include <QString>

namespace Vorn {

class PaperProperties;
class TitleBlockInstance;

// TitleBlockInstanceViewProvider: a placed title block, drawn by its children.
// It rebuilds the instance when something it shows changes: its own settings
// (layout, sheet, layer, type, render mode, overrides; a move rebuilds
// nothing), its layout, sheet, slot parts or the project information, the
// sheet scale shown through the sheet's viewports, or the sheet numbers after a
// sheet was added or removed. Rebuilds run on the event loop, one per provider
// at a time, and wait in steps of 50 ms while an edit transaction is open.
class TitleBlockInstanceViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    TitleBlockInstanceViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~TitleBlockInstanceViewProvider() override;

    bool refreshPending() const { return m_refreshPending; }
    // settingsKey: the change key of the instance's own settings.
    QString settingsKey() const;

private:
    TitleBlockInstance *instance() const;
    QString sheetScaleText() const;
    void scheduleRefresh();
    void refresh();
    void reconnectSources();
    void checkSheetTokens();
    void onInstanceChanged();
    void onViewportChanged();
    void onSheetAddedOrRemoved(DocumentObject *object);

    bool m_refreshPending = false;
    bool m_rebuildOnlyIfEmpty = false;
    QString m_settingsKey;
    QString m_sheetScaleText;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace Vorn
