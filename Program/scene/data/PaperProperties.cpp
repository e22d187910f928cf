#include "scene/data/PaperProperties.h"

#include "scene/data/Document.h"

#include <array>

namespace Vorn {

namespace {

struct PaperSizeEntry
{
    const char *name;
    double width;
    double height;
};

// Portrait sizes in millimetres, indexed by PaperProperties::PaperSize (0..7).
constexpr std::array<PaperSizeEntry, 8> kPaperSizeTable = {{
    {"A4", 210.0, 297.0},
    {"A3", 297.0, 420.0},
    {"A2", 420.0, 594.0},
    {"A1", 594.0, 841.0},
    {"A0", 841.0, 1189.0},
    {"Letter", 215.9, 279.4},
    {"Legal", 215.9, 355.6},
    {"Tabloid", 279.4, 431.8},
}};

bool paperSizeIsStandard(int size)
{
    return size >= 0 && size < int(kPaperSizeTable.size());
}

} // namespace

PaperProperties::PaperProperties()
{
    registerAttribute(&m_paperSize, QStringLiteral("PaperSize"));
    registerAttribute(&m_orientation, QStringLiteral("Orientation"));
    registerAttribute(&m_unit, QStringLiteral("Unit"));
    registerAttribute(&m_customWidth, QStringLiteral("CustomWidth"));
    registerAttribute(&m_customHeight, QStringLiteral("CustomHeight"));
    registerAttribute(&m_marginLeft, QStringLiteral("MarginLeft"));
    registerAttribute(&m_marginTop, QStringLiteral("MarginTop"));
    registerAttribute(&m_marginRight, QStringLiteral("MarginRight"));
    registerAttribute(&m_marginBottom, QStringLiteral("MarginBottom"));
    registerAttribute(&m_titleBlockLayout, QStringLiteral("TitleBlockLayout"));

    // In no document yet, so the setters record nothing: A3 landscape, 10 mm margins.
    m_paperSize.set(A3);
    m_orientation.set(1);
    m_customWidth.set(297.0);
    m_customHeight.set(210.0);
    m_marginLeft.set(10.0);
    m_marginTop.set(10.0);
    m_marginRight.set(10.0);
    m_marginBottom.set(10.0);
    labelAttribute().set(QStringLiteral("Sheet 1"));
}

void PaperProperties::paperSizeMillimetres(int size, double &width, double &height)
{
    if (size == Custom) {
        width = 0.0;
        height = 0.0;
        return;
    }
    if (!paperSizeIsStandard(size))
        return;
    width = kPaperSizeTable[size_t(size)].width;
    height = kPaperSizeTable[size_t(size)].height;
}

QString PaperProperties::paperSizeName(unsigned size)
{
    if (size < kPaperSizeTable.size())
        return QString::fromLatin1(kPaperSizeTable[size].name);
    return QStringLiteral("Custom");
}

double PaperProperties::orientedSide(bool width) const
{
    const int size = m_paperSize.get();
    if (size == Custom)
        return width ? m_customWidth.get() : m_customHeight.get();
    if (!paperSizeIsStandard(size))
        return 0.0;
    double portraitWidth = 0.0;
    double portraitHeight = 0.0;
    paperSizeMillimetres(size, portraitWidth, portraitHeight);
    const bool landscape = m_orientation.get() == 1;
    if (width)
        return landscape ? portraitHeight : portraitWidth;
    return landscape ? portraitWidth : portraitHeight;
}

double PaperProperties::widthMillimetres() const
{
    return orientedSide(true);
}

double PaperProperties::heightMillimetres() const
{
    return orientedSide(false);
}

PaperProperties *PaperProperties::findFirst(const Document *document)
{
    if (!document)
        return nullptr;
    for (const auto &object : document->objects()) {
        if (object->typeName() != QLatin1String("PaperProperties"))
            continue;
        if (auto *paper = qobject_cast<PaperProperties *>(object.get()))
            return paper;
    }
    return nullptr;
}

QList<PaperProperties *> PaperProperties::findAll(const Document *document)
{
    QList<PaperProperties *> found;
    if (!document)
        return found;
    for (const auto &object : document->objects()) {
        if (object->typeName() != QLatin1String("PaperProperties"))
            continue;
        if (auto *paper = qobject_cast<PaperProperties *>(object.get()))
            found.append(paper);
    }
    return found;
}

} // namespace Vorn
