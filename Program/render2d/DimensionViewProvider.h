#pragma once

#include "render2d/GroupViewProvider.h"
#include "scene/data/UniqueId.h"

#include <QMetaObject>

namespace Vorn {

// DimensionViewProvider: a dimension, drawn by its generated lines, arrows and
// label; every change lays those out again. A dimension measured through sheet
// viewports whose attachment broke shows a dashed red warning frame.
class DimensionViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    DimensionViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~DimensionViewProvider() override;

    void update2DRepresentation() override;
    bool frameShown() const { return m_frameShown; }
    UniqueId frameId() const { return m_frameId; }

private:
    void refreshFrame();

    UniqueId m_frameId;
    bool m_frameShown = false;
    QMetaObject::Connection m_endpoint1Connection;
    QMetaObject::Connection m_endpoint2Connection;
};

} // namespace Vorn
