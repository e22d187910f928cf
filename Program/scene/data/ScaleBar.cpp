#include "scene/data/ScaleBar.h"

#include "scene/data/Document.h"
#include "scene/data/GeneratedParts.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

double scaleBarOr(double value, double fallback)
{
    return value > 0.0 ? value : fallback;
}

QString scaleBarNumber(double value)
{
    QString text = QString::number(value, 'f', 3);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

ScaleBar::ScaleBar()
{
    labelAttribute().set(QStringLiteral("Scale Bar"));
    m_totalLength.set(50000.0);
    m_majorInterval.set(10000.0);
    m_minorInterval.set(1000.0);
    m_unitFormat.set(QStringLiteral("Metric"));
    m_barHeight.set(100.0);
    m_textHeight.set(50.0);
    m_primaryColor.set(qint32(0xff000000));
    m_secondaryColor.set(qint32(0xffffffff));
    m_lineColor.set(qint32(0xff000000));
    m_textColor.set(qint32(0xff000000));
    registerAttribute(&m_totalLength, QStringLiteral("TotalLength"));
    registerAttribute(&m_majorInterval, QStringLiteral("MajorInterval"));
    registerAttribute(&m_minorInterval, QStringLiteral("MinorInterval"));
    registerAttribute(&m_unitFormat, QStringLiteral("UnitFormat"));
    registerAttribute(&m_barHeight, QStringLiteral("BarHeight"));
    registerAttribute(&m_textHeight, QStringLiteral("TextHeight"));
    registerAttribute(&m_fontFamily, QStringLiteral("FontFamily"));
    registerAttribute(&m_primaryColor, QStringLiteral("PrimaryColor"));
    registerAttribute(&m_secondaryColor, QStringLiteral("SecondaryColor"));
    registerAttribute(&m_lineColor, QStringLiteral("LineColor"));
    registerAttribute(&m_textColor, QStringLiteral("TextColor"));
}

ScaleBar::~ScaleBar() = default;

QString ScaleBar::typeName() const
{
    return QStringLiteral("ScaleBar");
}

void ScaleBar::recompute()
{
    CompositeObject::recompute();
    rebuild();
}

void ScaleBar::createChildren(Document *document)
{
    if (!document || childrenLinks().size() > 0)
        return;
    QList<SceneObject *> made;
    for (int i = 0; i < kSegments; ++i)
        made.append(addGeneratedPart(document, *this, std::make_unique<RectangleObject>()));
    for (int i = 0; i < kLabels; ++i) {
        SceneObject *text = addGeneratedPart(document, *this, std::make_unique<TextObject>());
        if (auto *t = qobject_cast<TextObject *>(text))
            clearTextFrame(*t);
        made.append(text);
    }
    for (int i = 0; i < kTicks; ++i)
        made.append(addGeneratedPart(document, *this, std::make_unique<LineObject>()));
    for (SceneObject *part : std::as_const(made))
        appendChild(part);
    rebuild();
}

void ScaleBar::rebuild()
{
    if (m_rebuilding)
        return;
    const std::vector<DocumentObject *> children = childrenLinks().targets();
    if (int(children.size()) != kChildren)
        return;
    m_rebuilding = true;
    const double a = scaleBarOr(m_totalLength.get(), 50000.0);
    const double b = scaleBarOr(m_majorInterval.get(), 10000.0);
    const double c = m_minorInterval.get();
    const double d = scaleBarOr(m_barHeight.get(), 100.0);
    const double e = scaleBarOr(m_textHeight.get(), 50.0);
    const double k = textSizeScale(this);
    const bool imperial = m_unitFormat.get() == QLatin1String("Imperial");
    const int unit = SceneUnits::autoUnit(a, imperial ? SceneUnits::Feet : SceneUnits::Metres);
    const QString suffix = SceneUnits::unitAbbreviation(unit);

    const int n = std::clamp(int(std::ceil(a / b)), 1, kSegments);
    for (int i = 0; i < kSegments; ++i) {
        auto *segment = qobject_cast<RectangleObject *>(children[size_t(i)]);
        if (!segment)
            continue;
        if (i < n) {
            const double x0 = i * b;
            const double x1 = std::min(a, (i + 1) * b);
            segment->locationAttribute().set((x0 + x1) / 2.0, d / 2.0, 0.0);
            segment->corner1Attribute().set(-(x1 - x0) / 2.0, -d / 2.0, 0.0);
            segment->corner2Attribute().set((x1 - x0) / 2.0, d / 2.0, 0.0);
            segment->strokeFill().isClosed.set(true);
            segment->strokeFill().strokeColor.set(m_lineColor.get());
            segment->strokeFill().strokeWidth.set(2.0);
            segment->strokeFill().fillColor.set(i % 2 == 0 ? m_primaryColor.get() : m_secondaryColor.get());
            segment->strokeFill().fillOpacity.set(1.0);
        } else {
            segment->corner1Attribute().set(0.0, 0.0, 0.0);
            segment->corner2Attribute().set(0.0, 0.0, 0.0);
            segment->strokeFill().strokeWidth.set(0.0);
            segment->strokeFill().fillOpacity.set(0.0);
        }
    }
    for (int j = 0; j < kLabels; ++j) {
        auto *label = qobject_cast<TextObject *>(children[size_t(kSegments + j)]);
        if (!label)
            continue;
        if (j < n + 1) {
            const double x = std::min(a, j * b);
            QString text = scaleBarNumber(SceneUnits::fromInternal(x, unit));
            if (j == n)
                text += QLatin1Char(' ') + suffix;
            const double box = std::max(0.9 * b, 3.0 * e);
            label->locationAttribute().set(x - box / 2.0, d + 0.3 * e, 0.0);
            label->widthAttribute().set(box);
            label->heightAttribute().set(1.4 * e);
            label->richTextAttribute().set(QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>"));
            label->fontSizeAttribute().set(e / k);
            label->fontFamilyAttribute().set(m_fontFamily.get());
            label->textColorAttribute().set(m_textColor.get());
            label->alignmentAttribute().set(1);
            label->verticalAnchorAttribute().set(0);
            label->isDynamicAttribute().set(false);
        } else {
            label->richTextAttribute().set(QString());
            label->widthAttribute().set(0.0);
            label->heightAttribute().set(0.0);
            label->locationAttribute().set(0.0, 0.0, 0.0);
        }
    }
    int ticks = 0;
    if (c > 0.0 && b > c) {
        const double r = std::round(b / c);
        if (r != 0.0)
            ticks = int(std::min(r - 1.0, double(kTicks)));
    }
    for (int j = 0; j < kTicks; ++j) {
        auto *tick = qobject_cast<LineObject *>(children[size_t(kSegments + kLabels + j)]);
        if (!tick)
            continue;
        const double x = (j + 1) * c;
        if (j < ticks && x < std::min(a, b)) {
            tick->locationAttribute().set(x, -d / 4.0, 0.0);
            tick->startPointAttribute().set(0.0, -d / 4.0, 0.0);
            tick->endPointAttribute().set(0.0, d / 4.0, 0.0);
            tick->strokeFill().strokeColor.set(m_lineColor.get());
            tick->strokeFill().strokeWidth.set(1.5);
        } else {
            tick->locationAttribute().set(0.0, 0.0, 0.0);
            tick->startPointAttribute().set(0.0, 0.0, 0.0);
            tick->endPointAttribute().set(0.0, 0.0, 0.0);
            tick->strokeFill().strokeWidth.set(0.0);
        }
    }
    m_rebuilding = false;
}

} // namespace Vorn
