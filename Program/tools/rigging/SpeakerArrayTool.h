#pragma once

#include "tools/rigging/SpeakerTool.h"

namespace Vorn {

struct SpeakerArrayRequest;

// SpeakerArrayTool: "Speaker Array". One flown line array per click ("Place
// Speaker Array") from the chosen cabinet profile, an optional flybar of the
// same family and the options: cabinet count, one splay for every gap (snapped
// to the cabinet's rigging angles), top angle and the trim height of the
// pickup point. Accepts line-array cabinets and flyable subwoofers.
class SpeakerArrayTool : public SpeakerTool
{
    Q_OBJECT

public:
    explicit SpeakerArrayTool(QObject *parent = nullptr);
    ~SpeakerArrayTool() override;

    void setFlybarProfile(const std::optional<SpeakerProfile> &flybar);
    const std::optional<SpeakerProfile> &flybarProfile() const { return m_flybar; }
    double snappedSplay() const;
    SpeakerArrayRequest arrayRequest() const;

    QList<ToolNumericOption> numericOptions() const override;
    QPainterPath previewPath() const override;
    void placePoint(QPointF point, Document *document) override;
    bool acceptsProfile(const SpeakerProfile &profile) const override;

private:
    std::optional<SpeakerProfile> m_flybar;
};

} // namespace Vorn
