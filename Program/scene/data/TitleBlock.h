#pragma once

#include "scene/data/CompositeObject.h"

#include <QList>
#include <QPair>

namespace Vorn {

// TitleBlock: the classic fixed-format title block: a framed grid of two
// columns and four rows whose eight cells show a caption above a value
// (PROJECT, TITLE, DRAWING No., REVISION, SCALE, DATE, DRAWN BY, CHECKED BY).
// It draws through thirteen generated children (a rectangle, four lines, eight
// texts) that updateLayout lays out from its attributes; sizes derive from one
// text height. The TITLE cell can show the linked sheet's name.
class TitleBlock : public CompositeObject
{
    Q_OBJECT

public:
    TitleBlock();
    ~TitleBlock() override;

    QString typeName() const override;
    void recompute() override;

    // The eight (caption, attribute) pairs in cell order.
    QList<QPair<QString, AttributeString *>> fields();
    // The value shown in a cell; empty outside 0..7.
    QString fieldValue(int cell) const;
    // updateLayout: lays the thirteen children out; nothing while it runs or
    // when the children are not a rectangle followed by twelve others.
    void updateLayout();
    // createChildren: the thirteen children of a new block (none when it has
    // any already), laid out.
    void createChildren(Document *document);

    AttributeLink &sheetLink() { return m_sheetLink; }
    const AttributeLink &sheetLink() const { return m_sheetLink; }
    AttributeString &projectNameAttribute() { return m_projectName; }
    AttributeString &sheetTitleAttribute() { return m_sheetTitle; }
    AttributeBool &linkSheetNameAttribute() { return m_linkSheetName; }
    AttributeFloat &textHeightAttribute() { return m_textHeight; }
    AttributeInt &lineColorAttribute() { return m_lineColor; }
    AttributeInt &backgroundColorAttribute() { return m_backgroundColor; }

private:
    AttributeString m_projectName;
    AttributeString m_sheetTitle;
    AttributeString m_sheetNumber;
    AttributeString m_revision;
    AttributeString m_scaleText;
    AttributeString m_dateText;
    AttributeString m_drawnBy;
    AttributeString m_checkedBy;
    AttributeLink m_sheetLink;
    AttributeBool m_linkSheetName;
    AttributeFloat m_textHeight;
    AttributeString m_fontFamily;
    AttributeInt m_textColor;
    AttributeInt m_lineColor;
    AttributeInt m_backgroundColor;
    bool m_layingOut = false;
};

} // namespace Vorn
