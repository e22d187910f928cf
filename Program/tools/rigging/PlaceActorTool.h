#pragma once

#include "tools/DrawingTool.h"

#include "scene/data/Asset.h"

#include <QPointer>

namespace Vorn {

// PlaceActorTool: "Place Actor". Each click places one actor of the chosen
// asset definition ("Place Actor"); the main window arms it with setAsset. An
// asset that is gone or belongs to another document places nothing.
class PlaceActorTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit PlaceActorTool(QObject *parent = nullptr);
    ~PlaceActorTool() override;

    void setAsset(Asset *asset);
    Asset *asset() const { return m_asset.data(); }

    QPainterPath previewPath() const override;
    void placePoint(QPointF point, Document *document) override;

private:
    QPointer<Asset> m_asset;
};

} // namespace Vorn
