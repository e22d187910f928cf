#include "scene/data/TitleBlock.h"

#include "scene/data/Document.h"
#include "scene/data/GeneratedParts.h"
#include "scene/data/LineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

namespace Vorn {

namespace {

const char *const kTitleBlockCaptions[8] = {"PROJECT", "TITLE", "DRAWING No.", "REVISION",
                                            "SCALE", "DATE", "DRAWN BY", "CHECKED BY"};

} // namespace

TitleBlock::TitleBlock()
{
    labelAttribute().set(QStringLiteral("Title Block"));
    m_linkSheetName.set(true);
    m_textHeight.set(35.0);
    m_textColor.set(qint32(0xff000000));
    m_lineColor.set(qint32(0xff000000));
    m_backgroundColor.set(qint32(0xffffffff));
    registerAttribute(&m_projectName, QStringLiteral("ProjectName"));
    registerAttribute(&m_sheetTitle, QStringLiteral("SheetTitle"));
    registerAttribute(&m_sheetNumber, QStringLiteral("SheetNumber"));
    registerAttribute(&m_revision, QStringLiteral("Revision"));
    registerAttribute(&m_scaleText, QStringLiteral("ScaleText"));
    registerAttribute(&m_dateText, QStringLiteral("DateText"));
    registerAttribute(&m_drawnBy, QStringLiteral("DrawnBy"));
    registerAttribute(&m_checkedBy, QStringLiteral("CheckedBy"));
    registerAttribute(&m_sheetLink, QStringLiteral("SheetLink"));
    registerAttribute(&m_linkSheetName, QStringLiteral("LinkSheetName"));
    registerAttribute(&m_textHeight, QStringLiteral("TextHeight"));
    registerAttribute(&m_fontFamily, QStringLiteral("FontFamily"));
    registerAttribute(&m_textColor, QStringLiteral("TextColor"));
    registerAttribute(&m_lineColor, QStringLiteral("LineColor"));
    registerAttribute(&m_backgroundColor, QStringLiteral("BackgroundColor"));
}

TitleBlock::~TitleBlock() = default;

QString TitleBlock::typeName() const
{
    return QStringLiteral("TitleBlock");
}

void TitleBlock::recompute()
{
    CompositeObject::recompute();
    updateLayout();
}

QList<QPair<QString, AttributeString *>> TitleBlock::fields()
{
    AttributeString *attributes[8] = {&m_projectName, &m_sheetTitle, &m_sheetNumber, &m_revision,
                                      &m_scaleText,   &m_dateText,   &m_drawnBy,     &m_checkedBy};
    QList<QPair<QString, AttributeString *>> out;
    for (int i = 0; i < 8; ++i)
        out.append({QString::fromLatin1(kTitleBlockCaptions[i]), attributes[i]});
    return out;
}

QString TitleBlock::fieldValue(int cell) const
{
    const AttributeString *attributes[8] = {&m_projectName, &m_sheetTitle, &m_sheetNumber, &m_revision,
                                            &m_scaleText,   &m_dateText,   &m_drawnBy,     &m_checkedBy};
    if (cell < 0 || cell > 7)
        return {};
    if (cell == 1 && m_linkSheetName.get())
        if (const DocumentObject *sheet = m_sheetLink.target())
            return sheet->label();
    return attributes[cell]->get();
}

void TitleBlock::createChildren(Document *document)
{
    if (!document || childrenLinks().size() > 0)
        return;
    QList<SceneObject *> made;
    made.append(addGeneratedPart(document, *this, std::make_unique<RectangleObject>()));
    for (int i = 0; i < 4; ++i)
        made.append(addGeneratedPart(document, *this, std::make_unique<LineObject>()));
    for (int i = 0; i < 8; ++i) {
        SceneObject *text = addGeneratedPart(document, *this, std::make_unique<TextObject>());
        if (auto *t = qobject_cast<TextObject *>(text))
            clearTextFrame(*t);
        made.append(text);
    }
    for (SceneObject *part : std::as_const(made))
        appendChild(part);
    updateLayout();
}

void TitleBlock::updateLayout()
{
    if (m_layingOut)
        return;
    const std::vector<DocumentObject *> children = childrenLinks().targets();
    if (children.size() != 13)
        return;
    auto *frame = qobject_cast<RectangleObject *>(children[0]);
    if (!frame)
        return;
    m_layingOut = true;
    double a = m_textHeight.get();
    if (!(a > 0.0))
        a = 35.0;
    const double r = 2.4 * a;
    const double c = 14.0 * a;
    const double w = 2.0 * c;
    const double h = 4.0 * r;
    const double p = 0.4 * a;
    const qint32 lineColour = m_lineColor.get();

    frame->locationAttribute().set(w / 2.0, h / 2.0, 0.0);
    frame->corner1Attribute().set(-w / 2.0, -h / 2.0, 0.0);
    frame->corner2Attribute().set(w / 2.0, h / 2.0, 0.0);
    frame->strokeFill().isClosed.set(true);
    frame->strokeFill().strokeColor.set(lineColour);
    frame->strokeFill().strokeWidth.set(4.0);
    frame->strokeFill().fillColor.set(m_backgroundColor.get());
    frame->strokeFill().fillOpacity.set(1.0);
    for (int k = 1; k <= 3; ++k) {
        if (auto *line = qobject_cast<LineObject *>(children[size_t(k)])) {
            line->locationAttribute().set(w / 2.0, k * r, 0.0);
            line->startPointAttribute().set(-w / 2.0, 0.0, 0.0);
            line->endPointAttribute().set(w / 2.0, 0.0, 0.0);
            line->strokeFill().strokeColor.set(lineColour);
            line->strokeFill().strokeWidth.set(3.0);
        }
    }
    if (auto *divider = qobject_cast<LineObject *>(children[4])) {
        divider->locationAttribute().set(c, h / 2.0, 0.0);
        divider->startPointAttribute().set(0.0, -h / 2.0, 0.0);
        divider->endPointAttribute().set(0.0, h / 2.0, 0.0);
        divider->strokeFill().strokeColor.set(lineColour);
        divider->strokeFill().strokeWidth.set(3.0);
    }
    const double s = a / textSizeScale(this);
    for (int i = 0; i < 8; ++i) {
        auto *text = qobject_cast<TextObject *>(children[size_t(5 + i)]);
        if (!text)
            continue;
        const int x = i % 2;
        const int y = i / 2;
        text->locationAttribute().set(x * c + p, y * r + p, 0.0);
        text->widthAttribute().set(c - 2.0 * p);
        text->heightAttribute().set(r - 2.0 * p);
        text->richTextAttribute().set(
            QStringLiteral("<p style=\"margin:0;\"><span style=\"font-size:%1pt;\">%2</span></p>"
                           "<p style=\"margin:0;\"><span style=\"font-size:%3pt;\">%4</span></p>")
                .arg(QString::number(0.62 * s, 'f', 3), QString::fromLatin1(kTitleBlockCaptions[i]).toHtmlEscaped(),
                     QString::number(s, 'f', 3), fieldValue(i).toHtmlEscaped()));
        text->fontSizeAttribute().set(s);
        text->fontFamilyAttribute().set(m_fontFamily.get());
        text->textColorAttribute().set(m_textColor.get());
        text->alignmentAttribute().set(0);
        text->verticalAnchorAttribute().set(0);
        text->isDynamicAttribute().set(false);
    }
    m_layingOut = false;
}

} // namespace Vorn
