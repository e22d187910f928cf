#pragma once

#include "scene/data/CompositeObject.h"

namespace Vorn {

// ScaleBar: a graphic scale: alternately coloured segments one major interval
// long, the first subdivided by minor ticks, and a distance label at every
// segment boundary (the last with its unit). It draws through 61 generated
// children (20 rectangles, 21 texts, 20 lines) that rebuild lays out; unused
// ones stay in the list, made invisible.
class ScaleBar : public CompositeObject
{
    Q_OBJECT

public:
    static constexpr int kSegments = 20;
    static constexpr int kLabels = 21;
    static constexpr int kTicks = 20;
    static constexpr int kChildren = kSegments + kLabels + kTicks;

    ScaleBar();
    ~ScaleBar() override;

    QString typeName() const override;
    void recompute() override;

    void createChildren(Document *document);
    // rebuild: lays out the 61 children; nothing while it runs or with another child count.
    void rebuild();

    AttributeFloat &totalLengthAttribute() { return m_totalLength; }
    AttributeFloat &majorIntervalAttribute() { return m_majorInterval; }
    AttributeFloat &minorIntervalAttribute() { return m_minorInterval; }
    AttributeString &unitFormatAttribute() { return m_unitFormat; }

private:
    AttributeFloat m_totalLength;
    AttributeFloat m_majorInterval;
    AttributeFloat m_minorInterval;
    AttributeString m_unitFormat;
    AttributeFloat m_barHeight;
    AttributeFloat m_textHeight;
    AttributeString m_fontFamily;
    AttributeInt m_primaryColor;
    AttributeInt m_secondaryColor;
    AttributeInt m_lineColor;
    AttributeInt m_textColor;
    bool m_rebuilding = false;
};

} // namespace Vorn
