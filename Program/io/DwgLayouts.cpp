#include "io/DwgLayouts.h"

#include "io/DwgColour.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/DimensionObject.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TextSizeScale.h"
#include "scene/data/Viewport.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

constexpr int kDwgLayoutsNoTabOrder = 1048576;
constexpr int kDwgLayoutsMaxDepth = 16;
constexpr qint64 kDwgLayoutsViewportOff = 0x20000;

double dwgLayoutsNumber(const QJsonObject &record, const char *key, double fallback = 0.0)
{
    const QJsonValue value = record.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

// A whole JSON number, else the fallback.
int dwgLayoutsInteger(const QJsonObject &record, const char *key, int fallback)
{
    const QJsonValue value = record.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    return number == std::trunc(number) && std::abs(number) < 2e9 ? int(number) : fallback;
}

// The new scene objects from position `from` on that stand on their own (in
// no group and no block).
QList<SceneObject *> dwgLayoutsLoose(const Document *document, size_t from)
{
    QList<SceneObject *> loose;
    const auto &objects = document->objects();
    for (size_t i = from; i < objects.size(); ++i) {
        auto *scene = qobject_cast<SceneObject *>(objects[i].get());
        if (scene && !scene->parentGroupLink().target() && !scene->parentAssetLink().target())
            loose.append(scene);
    }
    return loose;
}

struct DwgLayoutsFrame
{
    double x0 = 0.0, y0 = 0.0, w = 0.0, h = 0.0;
};

// DwgLayoutsSheet: the paper of one layout: its scale, the part of paper
// space the sheet shows and the sheet's size.
struct DwgLayoutsSheet
{
    double s = 1.0;  // millimetres of paper per paper-space unit
    double k = 10.0; // scene units per paper-space unit
    bool paperGiven = false;
    bool quarterTurn = false;
    DwgLayoutsFrame frame;
    double widthMm = 0.0, heightMm = 0.0;
};

DwgLayoutsSheet dwgLayoutsMeasure(const QJsonObject &layout, double unitScale)
{
    DwgLayoutsSheet sheet;
    const double u = dwgLayoutsInteger(layout, "paperUnit", 1) == 0 ? 25.4 : 1.0;
    const double paperW = dwgLayoutsNumber(layout, "paperW"), paperH = dwgLayoutsNumber(layout, "paperH");
    sheet.paperGiven = paperW > 0.0 && paperH > 0.0;
    const double num = dwgLayoutsNumber(layout, "scaleNum"), den = dwgLayoutsNumber(layout, "scaleDen");
    if (sheet.paperGiven)
        sheet.s = num > 0.0 && den > 0.0 ? u * num / den : u;
    else
        sheet.s = unitScale / 10.0;
    sheet.k = 10.0 * sheet.s;
    const int rotation = dwgLayoutsInteger(layout, "rotation", 0);
    sheet.quarterTurn = rotation == 1 || rotation == 3;
    const double ws = sheet.quarterTurn ? paperH : paperW;
    const double hs = sheet.quarterTurn ? paperW : paperH;

    const double limX0 = dwgLayoutsNumber(layout, "limMinX"), limY0 = dwgLayoutsNumber(layout, "limMinY");
    const double limW = dwgLayoutsNumber(layout, "limMaxX") - limX0;
    const double limH = dwgLayoutsNumber(layout, "limMaxY") - limY0;
    const double extX0 = dwgLayoutsNumber(layout, "extMinX"), extY0 = dwgLayoutsNumber(layout, "extMinY");
    const double extW = dwgLayoutsNumber(layout, "extMaxX") - extX0;
    const double extH = dwgLayoutsNumber(layout, "extMaxY") - extY0;
    DwgLayoutsFrame &f = sheet.frame;
    if (sheet.paperGiven) {
        if (limW > 0.0 && limH > 0.0 && std::abs(sheet.s * limW - ws) <= std::max(0.02 * ws, 1.0)
            && std::abs(sheet.s * limH - hs) <= std::max(0.02 * hs, 1.0)) {
            f = {limX0, limY0, limW, limH};
        } else {
            // The paper-space origin sits at the plot origin inside the
            // printable area.
            const double mL = dwgLayoutsNumber(layout, sheet.quarterTurn ? "marginB" : "marginL");
            const double mB = dwgLayoutsNumber(layout, sheet.quarterTurn ? "marginR" : "marginB");
            f = {-(dwgLayoutsNumber(layout, "plotOriginX") + mL) / sheet.s,
                 -(dwgLayoutsNumber(layout, "plotOriginY") + mB) / sheet.s, ws / sheet.s, hs / sheet.s};
        }
    } else if (extW > 0.0 && extH > 0.0 && extW < 1e20) {
        const double pad = 0.05 * std::max(extW, extH);
        f = {extX0 - pad, extY0 - pad, extW + 2.0 * pad, extH + 2.0 * pad};
    } else if (limW > 0.0 && limH > 0.0) {
        f = {limX0, limY0, limW, limH};
    } else {
        // An A3 landscape sheet.
        f = {0.0, 0.0, 4200.0 / sheet.k, 2970.0 / sheet.k};
    }
    sheet.widthMm = f.w * sheet.k / 10.0;
    sheet.heightMm = f.h * sheet.k / 10.0;
    return sheet;
}

// The standard paper the sheet's size matches within a millimetre, else a
// custom size.
void dwgLayoutsPaperSize(PaperProperties *paper, double width, double height)
{
    constexpr int kStandardSizes = 8; // A4, A3, A2, A1, A0, Letter, Legal, Tabloid
    const auto same = [](double a, double b) { return std::abs(a - b) < 1.0; };
    for (int size = 0; size < kStandardSizes; ++size) {
        double pw = 0.0, ph = 0.0;
        PaperProperties::paperSizeMillimetres(size, pw, ph);
        const bool portrait = same(width, pw) && same(height, ph);
        if (portrait || (same(width, ph) && same(height, pw))) {
            paper->paperSizeAttribute().set(size);
            paper->orientationAttribute().set(portrait ? 0 : 1);
            return;
        }
    }
    paper->paperSizeAttribute().set(8);
    paper->orientationAttribute().set(0);
    paper->customWidthAttribute().set(width);
    paper->customHeightAttribute().set(height);
}

QString dwgLayoutsSheetName(const QJsonObject &layout, int position, QSet<QString> &taken)
{
    QString base = layout.value(QLatin1String("name")).toString().trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Layout %1").arg(position);
    QString name = base;
    for (int n = 2; taken.contains(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    taken.insert(name);
    return name;
}

} // namespace

DwgPaperInserts::DwgPaperInserts(const QJsonArray &blockRecords, const DwgEntityTarget &sheet)
    : m_sheet(sheet)
{
    for (const QJsonValue &value : blockRecords) {
        const QJsonObject block = value.toObject();
        m_blocks.insert(block.value(QLatin1String("name")).toString(), block);
    }
}

SceneGroup *DwgPaperInserts::expandPaperSpaceInsert(const QJsonObject &insert, int depth)
{
    const auto found = m_blocks.constFind(insert.value(QLatin1String("blockName")).toString());
    if (found == m_blocks.constEnd() || depth > kDwgLayoutsMaxDepth)
        return nullptr;
    Document *document = m_sheet.document;
    const double k = m_sheet.scale;
    // Entities drawn by block take the insert's colour.
    const QColor colour = readDwgColour(insert.value(QLatin1String("color")),
                                        insert.value(QLatin1String("layer")).toString(), m_sheet.tables->colours);
    const QJsonObject byBlock{{QLatin1String("r"), colour.red()}, {QLatin1String("g"), colour.green()},
                              {QLatin1String("b"), colour.blue()}};
    const QJsonObject &block = found.value();
    const double bx = dwgLayoutsNumber(block, "baseX"), by = dwgLayoutsNumber(block, "baseY");
    QList<SceneObject *> children;
    for (const QJsonValue &value : block.value(QLatin1String("entities")).toArray()) {
        QJsonObject entity = value.toObject();
        if (entity.value(QLatin1String("color")).toString() == QLatin1String("K"))
            entity.insert(QLatin1String("color"), byBlock);
        const size_t before = document->objects().size();
        if (entity.value(QLatin1String("type")).toString() == QLatin1String("INSERT"))
            expandPaperSpaceInsert(entity, depth + 1);
        else
            importEntities(entity, m_sheet, nullptr);
        for (SceneObject *made : dwgLayoutsLoose(document, before)) {
            const glm::dvec3 at = made->locationAttribute().get();
            made->locationAttribute().set(at.x - bx * k, at.y + by * k, at.z);
            children.append(made);
        }
    }
    if (children.isEmpty())
        return nullptr;
    auto *group = document->createObject<SceneGroup>(m_sheet.importLayer, nullptr);
    group->labelAttribute().set(insert.value(QLatin1String("blockName")).toString());
    group->locationAttribute().set(dwgLayoutsNumber(insert, "x") * k, -dwgLayoutsNumber(insert, "y") * k, 0.0);
    group->rotationAttribute().set(0.0, 0.0, -dwgLayoutsNumber(insert, "rotationRad"));
    group->scaleAttribute().set(dwgLayoutsNumber(insert, "scaleX", 1.0), dwgLayoutsNumber(insert, "scaleY", 1.0),
                                dwgLayoutsNumber(insert, "scaleZ", 1.0));
    for (SceneObject *child : children)
        group->appendChild(child);
    return group;
}

void importLayouts(const QJsonArray &layouts, const QJsonArray &blockRecords, const DwgEntityTarget &target,
                   QStringList &warnings)
{
    if (layouts.isEmpty())
        return;
    Document *document = target.document;
    QList<QJsonObject> sorted;
    for (const QJsonValue &value : layouts)
        sorted.append(value.toObject());
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return dwgLayoutsInteger(a, "tabOrder", kDwgLayoutsNoTabOrder)
               < dwgLayoutsInteger(b, "tabOrder", kDwgLayoutsNoTabOrder);
    });
    QSet<QString> taken;
    for (PaperProperties *paper : PaperProperties::findAll(document))
        taken.insert(paper->labelAttribute().get());

    int totalViewports = 0, twisted = 0, off = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QJsonObject &layout = sorted.at(i);
        const DwgLayoutsSheet measured = dwgLayoutsMeasure(layout, target.scale);
        const QString name = dwgLayoutsSheetName(layout, int(i + 1), taken);

        document->setActiveContainer(nullptr);
        auto ownedPaper = std::make_unique<PaperProperties>();
        PaperProperties *paper = ownedPaper.get();
        document->addObject(std::move(ownedPaper));
        paper->labelAttribute().set(name);
        dwgLayoutsPaperSize(paper, measured.widthMm, measured.heightMm);
        if (measured.paperGiven) {
            const bool q = measured.quarterTurn;
            paper->marginLeftAttribute().set(dwgLayoutsNumber(layout, q ? "marginB" : "marginL"));
            paper->marginTopAttribute().set(dwgLayoutsNumber(layout, q ? "marginL" : "marginT"));
            paper->marginRightAttribute().set(dwgLayoutsNumber(layout, q ? "marginT" : "marginR"));
            paper->marginBottomAttribute().set(dwgLayoutsNumber(layout, q ? "marginR" : "marginB"));
        }
        auto ownedScene = std::make_unique<GeneralSceneDescription>();
        GeneralSceneDescription *scene = ownedScene.get();
        scene->labelAttribute().set(name);
        document->addObject(std::move(ownedScene));
        scene->paperSetupAttribute().set(paper);
        document->setActiveContainer(scene);

        const size_t before = document->objects().size();
        DwgEntityTarget sheet = target;
        sheet.scale = measured.k;
        DwgPaperInserts inserts(blockRecords, sheet);
        int viewports = 0;
        for (const QJsonValue &value : layout.value(QLatin1String("entities")).toArray()) {
            const QJsonObject entity = value.toObject();
            const QString type = entity.value(QLatin1String("type")).toString();
            if (type == QLatin1String("VIEWPORT")) {
                if (!importViewport(entity, target.scale, sheet, viewports + 1, &twisted))
                    continue;
                ++viewports;
                if (dwgStatusFlags(dwgLayoutsNumber(entity, "status")) & kDwgLayoutsViewportOff)
                    ++off;
            } else if (type == QLatin1String("INSERT")) {
                inserts.expandPaperSpaceInsert(entity, 0);
            } else {
                importEntities(entity, sheet, nullptr);
            }
        }
        totalViewports += viewports;

        // Sheet texts are sized in points; dimensions lay out again for it.
        const auto &objects = document->objects();
        for (size_t n = before; n < objects.size(); ++n) {
            DocumentObject *object = objects[n].get();
            if (!scene->containsChild(object))
                continue;
            migrateFontSizePoints(object);
            if (auto *dimension = qobject_cast<DimensionObject *>(object))
                dimension->layoutParts();
        }
        // The frame's upper-left corner at the sheet's origin.
        const DwgLayoutsFrame &f = measured.frame;
        for (SceneObject *object : dwgLayoutsLoose(document, before)) {
            if (!scene->containsChild(object))
                continue;
            const glm::dvec3 at = object->locationAttribute().get();
            object->locationAttribute().set(at.x - f.x0 * measured.k, at.y + (f.y0 + f.h) * measured.k, at.z);
        }
    }
    qDebug() << "[DwgImporter] Layouts:" << sorted.size() << "sheets," << totalViewports << "viewports";
    if (twisted > 0)
        warnings.append(QStringLiteral("%1 viewport(s) use a twisted view; imported without the twist.").arg(twisted));
    if (off > 0)
        warnings.append(
            QStringLiteral("%1 viewport(s) were switched off in the DWG; imported showing their content.").arg(off));
}

} // namespace Vorn
