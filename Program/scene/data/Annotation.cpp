#include "scene/data/Annotation.h"

#include "scene/data/Document.h"
#include "scene/data/GeneratedParts.h"
#include "scene/data/LeaderSettings.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

#include <algorithm>

namespace Vorn {

Annotation::Annotation()
{
    labelAttribute().set(QStringLiteral("Annotation"));
    addLeaderAttributes(m_leader, *this, QStringLiteral("Leader"));
    m_text.set(QStringLiteral("Note"));
    m_shape.set(1);
    m_textHeight.set(50.0);
    m_boxWidth.set(900.0);
    m_boxHeight.set(200.0);
    m_leaderTarget.set(-400.0, 500.0, 0.0);
    m_textColor.set(qint32(0xff000000));
    m_borderColor.set(qint32(0xff000000));
    m_fillColor.set(qint32(0xffffffff));
    m_fillOpacity.set(1.0);
    registerAttribute(&m_text, QStringLiteral("Text"));
    registerAttribute(&m_shape, QStringLiteral("Shape"));
    registerAttribute(&m_textHeight, QStringLiteral("TextHeight"));
    registerAttribute(&m_boxWidth, QStringLiteral("BoxWidth"));
    registerAttribute(&m_boxHeight, QStringLiteral("BoxHeight"));
    registerAttribute(&m_leaderTarget, QStringLiteral("LeaderTarget"));
    registerAttribute(&m_fontFamily, QStringLiteral("FontFamily"));
    registerAttribute(&m_textColor, QStringLiteral("TextColor"));
    registerAttribute(&m_borderColor, QStringLiteral("BorderColor"));
    registerAttribute(&m_fillColor, QStringLiteral("FillColor"));
    registerAttribute(&m_fillOpacity, QStringLiteral("FillOpacity"));
}

Annotation::~Annotation() = default;

QString Annotation::typeName() const
{
    return QStringLiteral("Annotation");
}

void Annotation::recompute()
{
    CompositeObject::recompute();
    rebuild();
}

void Annotation::createChildren(Document *document)
{
    if (!document || childrenLinks().size() > 0)
        return;
    SceneObject *box = addGeneratedPart(document, *this, std::make_unique<RectangleObject>());
    SceneObject *text = addGeneratedPart(document, *this, std::make_unique<TextObject>());
    if (auto *t = qobject_cast<TextObject *>(text))
        clearTextFrame(*t);
    appendChild(box);
    appendChild(text);
    m_leader.objectEnd.set(m_shape.get() == 3 ? 1 : 0);
    m_leader.tagEnd.set(0);
    rebuild();
}

void Annotation::rebuild()
{
    if (m_rebuilding)
        return;
    const std::vector<DocumentObject *> children = childrenLinks().targets();
    if (children.size() < 2)
        return;
    auto *box = qobject_cast<RectangleObject *>(children[0]);
    auto *text = qobject_cast<TextObject *>(children[1]);
    if (!box || !text)
        return;
    m_rebuilding = true;
    const double a = m_textHeight.get() > 0.0 ? m_textHeight.get() : 50.0;
    const double w = std::max(a, m_boxWidth.get());
    const double h = std::max(a, m_boxHeight.get());
    const bool boxed = m_shape.get() != 0;
    if (boxed) {
        box->locationAttribute().set(w / 2.0, h / 2.0, box->locationAttribute().get().z);
        box->corner1Attribute().set(-w / 2.0, -h / 2.0, 0.0);
        box->corner2Attribute().set(w / 2.0, h / 2.0, 0.0);
        box->strokeFill().isClosed.set(true);
        box->strokeFill().strokeColor.set(m_borderColor.get());
        box->strokeFill().strokeWidth.set(3.0);
        box->strokeFill().fillColor.set(m_fillColor.get());
        box->strokeFill().fillOpacity.set(m_fillOpacity.get());
    } else {
        box->strokeFill().strokeWidth.set(0.0);
        box->strokeFill().fillOpacity.set(0.0);
        box->corner1Attribute().set(0.0, 0.0, 0.0);
        box->corner2Attribute().set(0.0, 0.0, 0.0);
    }
    text->richTextAttribute().set(QStringLiteral("<p>") + m_text.get().toHtmlEscaped() + QStringLiteral("</p>"));
    text->fontSizeAttribute().set(a / textSizeScale(this));
    text->fontFamilyAttribute().set(m_fontFamily.get());
    text->textColorAttribute().set(m_textColor.get());
    text->alignmentAttribute().set(0);
    text->verticalAnchorAttribute().set(0);
    text->isDynamicAttribute().set(false);
    if (boxed) {
        const double inset = 0.35 * a;
        text->locationAttribute().set(inset, inset, text->locationAttribute().get().z);
        text->widthAttribute().set(w - 2.0 * inset);
        text->heightAttribute().set(h - 2.0 * inset);
    } else {
        text->locationAttribute().set(0.0, 0.0, text->locationAttribute().get().z);
        text->widthAttribute().set(0.0);
        text->heightAttribute().set(0.0);
    }
    if (children.size() >= 4) {
        if (auto *line = qobject_cast<LineObject *>(children[2])) {
            line->strokeFill().strokeWidth.set(0.0);
            line->startPointAttribute().set(0.0, 0.0, 0.0);
            line->endPointAttribute().set(0.0, 0.0, 0.0);
        }
        if (auto *polyline = qobject_cast<PolylineObject *>(children[3])) {
            polyline->strokeFill().strokeWidth.set(0.0);
            polyline->strokeFill().fillOpacity.set(0.0);
            polyline->pointsAttribute().set({glm::dvec3(0.0), glm::dvec3(0.0), glm::dvec3(0.0)});
        }
    }
    m_rebuilding = false;
}

QPointF Annotation::leaderObjectEnd() const
{
    const glm::dvec3 &t = m_leaderTarget.get();
    return mapToScene3D(QPointF(t.x, t.y));
}

bool Annotation::hasLeader() const
{
    return m_shape.get() == 2 || m_shape.get() == 3;
}

LeaderSettings Annotation::leaderStroke() const
{
    return readLeaderSettings(m_leader);
}

void Annotation::setLabelPlacement(double placement, QPointF offset)
{
    m_leader.shoulder.set(placement);
    m_leader.bend.set(offset.x(), offset.y(), 0.0);
}

bool Annotation::attachLeader(const QPointF &scenePoint, DocumentObject *, DocumentObject *, bool)
{
    const QPointF local = mapFromScene(scenePoint);
    m_leaderTarget.set(local.x(), local.y(), 0.0);
    return true;
}

} // namespace Vorn
