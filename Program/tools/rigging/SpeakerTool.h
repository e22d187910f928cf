#pragma once

#include "tools/rigging/EquipmentPlacementTool.h"

#include "scene/data/SpeakerProfile.h"

#include <optional>

namespace Vorn {

// SpeakerTool: "Speaker". One loudspeaker cabinet per click ("Place Speaker")
// from the profile the host's speaker picker chose, turned by the placement
// rotation. Nothing is placed before a profile is chosen: a left click or Tab
// then asks the host for the picker (speakerPickerRequested).
class SpeakerTool : public EquipmentPlacementTool
{
    Q_OBJECT

public:
    explicit SpeakerTool(QObject *parent = nullptr);
    ~SpeakerTool() override;

    void setProfile(const SpeakerProfile &profile);
    const std::optional<SpeakerProfile> &profile() const { return m_profile; }
    virtual bool acceptsProfile(const SpeakerProfile &profile) const;

    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPath() const override;
    void placePoint(QPointF point, Document *document) override;
    QString promptText() const override;

Q_SIGNALS:
    void speakerPickerRequested();
    void cabinetChanged();

protected:
    // For the array tool: type name only, no text or icon.
    SpeakerTool(const QString &typeName, QObject *parent);
    // The points given in the tool's frame, turned and moved to the cursor.
    QPointF toCursor(double x, double y) const;

private:
    std::optional<SpeakerProfile> m_profile;
};

} // namespace Vorn
