#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"

#include <QList>
#include <QString>

namespace Vorn {

class Document;

// PaperProperties: the page setup of one paper sheet (paper size, orientation,
// custom size, margins, title-block layout). A sheet is one of these plus the
// GeneralSceneDescription whose "PaperSetup" points at it; the sheet's name is
// this object's label. Lengths are millimetres.
class PaperProperties : public DocumentObject
{
    Q_OBJECT

public:
    enum PaperSize : int {
        A4 = 0,
        A3 = 1,
        A2 = 2,
        A1 = 3,
        A0 = 4,
        Letter = 5,
        Legal = 6,
        Tabloid = 7,
        Custom = 8,
    };

    PaperProperties();

    QString typeName() const override { return QStringLiteral("PaperProperties"); }

    // Portrait width and height of a standard size; Custom gives 0 x 0; any other
    // value leaves both untouched.
    static void paperSizeMillimetres(int size, double &width, double &height);
    // "Custom" for Custom and every value beyond the table.
    static QString paperSizeName(unsigned size);

    // The sheet's size after orientation; a custom size is never swapped.
    double widthMillimetres() const;
    double heightMillimetres() const;

    static PaperProperties *findFirst(const Document *document);
    static QList<PaperProperties *> findAll(const Document *document);

    AttributeInt &paperSizeAttribute() { return m_paperSize; }
    // 1 = landscape, anything else portrait.
    AttributeInt &orientationAttribute() { return m_orientation; }
    // How the page setup presents the size (0 mm, 1 cm, 2 in); stored lengths stay mm.
    AttributeInt &unitAttribute() { return m_unit; }
    AttributeFloat &customWidthAttribute() { return m_customWidth; }
    AttributeFloat &customHeightAttribute() { return m_customHeight; }
    AttributeFloat &marginLeftAttribute() { return m_marginLeft; }
    AttributeFloat &marginTopAttribute() { return m_marginTop; }
    AttributeFloat &marginRightAttribute() { return m_marginRight; }
    AttributeFloat &marginBottomAttribute() { return m_marginBottom; }
    AttributeLink &titleBlockLayoutAttribute() { return m_titleBlockLayout; }

private:
    double orientedSide(bool width) const;

    AttributeInt m_paperSize;
    AttributeInt m_orientation;
    AttributeInt m_unit;
    AttributeFloat m_customWidth;
    AttributeFloat m_customHeight;
    AttributeFloat m_marginLeft;
    AttributeFloat m_marginTop;
    AttributeFloat m_marginRight;
    AttributeFloat m_marginBottom;
    AttributeLink m_titleBlockLayout;
};

} // namespace Vorn
