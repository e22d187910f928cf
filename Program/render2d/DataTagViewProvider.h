#pragma once

#include "render2d/TextViewProvider.h"

#include <QMetaObject>
#include <QPointer>

namespace Vorn {

class DataTag;

// DataTagViewProvider: a text-based data tag: its text (the label generated
// from the target's attribute) drawn as any text, plus a leader to the target
// or, on a sheet whose viewport no longer shows the target, a dashed red
// marker. An inline edit of the label sets or clears "TextOverridden" as the
// undo step "Edit Data Tag Text".
class DataTagViewProvider : public TextViewProvider
{
    Q_OBJECT

public:
    DataTagViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~DataTagViewProvider() override;

    void doUpdate2DRepresentation() override;

private Q_SLOTS:
    void onTagChanged();
    void onTargetChanged();
    void onViewportIndexChanged();
    void onEditingFinished();

private:
    DataTag *tag() const;
    void watchTargets();
    void updateLeader();

    QPointer<QObject> m_watchedTarget;
    QPointer<QObject> m_watchedViewport;
    QMetaObject::Connection m_targetConnection;
    QMetaObject::Connection m_viewportConnection;
};

} // namespace Vorn
