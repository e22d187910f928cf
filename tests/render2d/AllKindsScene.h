#pragma once

// A document holding one object of every drawable kind, each in its own cell
// of a grid (1000 x 1000 scene units per cell, 1200 apart), with a colour and a
// probe point per kind: what a software or GPU frame of that cell must show.

#include "ProviderTestSupport.h"

#include "render2d/FillGradient.h"
#include "scene/data/Actor.h"
#include "scene/data/Annotation.h"
#include "scene/data/ArcObject.h"
#include "scene/data/Asset.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/CircleObject.h"
#include "scene/data/ConstructionLineObject.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/DimensionLinearObject.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/PdfObject.h"
#include "scene/data/PointObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/ScaleBar.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SphereObject.h"
#include "scene/data/SplineObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TitleBlock.h"
#include "store/DocumentStore.h"

#include <QCoreApplication>

#include <functional>
#include <numbers>

namespace AllKinds {

constexpr double kCell = 1000.0;
constexpr double kPitch = 1200.0;
constexpr int kColumns = 6;

// Probe: a kind, the object that stands for it, its cell, and a point (cell
// fractions) whose colour is known.
struct Probe
{
    QString kind;
    Vorn::DocumentObject *object = nullptr;
    int cell = 0;
    QPointF at; // fraction of the cell
    QColor colour;
    int tolerance = 10;
};

inline QRectF cellRect(int cell)
{
    return QRectF((cell % kColumns) * kPitch, (cell / kColumns) * kPitch, kCell, kCell);
}

inline QPointF cellPoint(int cell, QPointF fraction)
{
    const QRectF r = cellRect(cell);
    return QPointF(r.x() + fraction.x() * r.width(), r.y() + fraction.y() * r.height());
}

// Document: the scene with the store that holds the PDF page. The providers
// are made after everything exists (as when a file is opened) and once more
// on demand.
class Document
{
public:
    Document()
    {
        scene.providers.setDocumentStore(&store);
        build();
        QCoreApplication::processEvents(); // deferred builds (asset instances, tags)
        QCoreApplication::processEvents();
        // The first pass lays every text out: their placeholder frames shrink
        // to the laid-out text.
        scene.renderer.buildCpuGeometry(64.0 / kCell, QRectF());
    }

    ProviderTest::Scene scene;
    Vorn::DocumentStore store;
    QList<Probe> probes;

private:
    template <typename T>
    T *add(const QString &kind, int cell, QPointF probe, const QColor &colour, const std::function<void(T &)> &setUp,
           int tolerance = 10)
    {
        T *object = scene.document.createObject<T>();
        object->locationAttribute().set(cellRect(cell).x(), cellRect(cell).y(), 0.0);
        setUp(*object);
        probes.append({kind, object, cell, probe, colour, tolerance});
        return object;
    }

    template <typename T>
    static void filled(T &o, quint32 colour)
    {
        o.strokeFill().isClosed.set(true);
        o.strokeFill().fillColor.set(qint32(colour));
        o.strokeFill().fillOpacity.set(1.0);
        o.strokeFill().strokeWidth.set(0.0);
    }

    void build()
    {
        using namespace Vorn;
        scene.document.openTransaction(QStringLiteral("All kinds"));
        int cell = 0;
        add<LineObject>("LineObject", cell++, {0.5, 0.5}, QColor(200, 30, 30), [](LineObject &o) {
            o.startPointAttribute().set(50, 500, 0);
            o.endPointAttribute().set(950, 500, 0);
            o.strokeFill().strokeColor.set(qint32(0xffc81e1e));
            o.strokeFill().strokeWidth.set(40);
        });
        add<ArcObject>("ArcObject", cell++, {0.6, 0.4}, QColor(30, 160, 60), [](ArcObject &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.radiusAttribute().set(450);
            o.startAngleAttribute().set(0.0);
            o.endAngleAttribute().set(std::numbers::pi / 2);
            o.fillModeAttribute().set(0);
            filled(o, 0xff1ea03c);
        });
        add<CircleObject>("CircleObject", cell++, {0.5, 0.5}, QColor(40, 40, 200), [](CircleObject &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.radiusAttribute().set(400);
            filled(o, 0xff2828c8);
        });
        add<SphereObject>("SphereObject", cell++, {0.5, 0.5}, QColor(200, 120, 20), [](SphereObject &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.radiusAttribute().set(300);
            filled(o, 0xffc87814);
        });
        add<EllipseObject>("EllipseObject", cell++, {0.5, 0.5}, QColor(120, 20, 160), [](EllipseObject &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.semiMajorAttribute().set(450);
            o.semiMinorAttribute().set(250);
            filled(o, 0xff7814a0);
        });
        add<RectangleObject>(
            "RectangleObject", cell++, {0.08, 0.5}, QColor(255, 0, 0),
            [](RectangleObject &o) {
                o.corner1Attribute().set(50, 50, 0);
                o.corner2Attribute().set(950, 950, 0);
                filled(o, 0xff000000);
                o.strokeFill().fillType.set(2);
                o.strokeFill().fillGradient.set(
                    fillGradientToJson(FillGradient::twoColour(QColor(255, 0, 0), QColor(0, 0, 255))));
            },
            40); // the gradient starts to turn towards blue
        add<PolylineObject>("PolylineObject", cell++, {0.5, 0.35}, QColor(20, 140, 140), [](PolylineObject &o) {
            // The bulge -1 bows the first side up into a half circle.
            o.pointsAttribute().set({{100, 600, 0}, {900, 600, 0}, {900, 900, 0}, {100, 900, 0}});
            o.bulgesAttribute().set({-1.0, 0.0, 0.0, 0.0});
            filled(o, 0xff148c8c);
        });
        add<SplineObject>("SplineObject", cell++, {0.5, 0.5}, QColor(140, 140, 20), [](SplineObject &o) {
            o.fitPointsAttribute().set({{500, 100, 0}, {900, 500, 0}, {500, 900, 0}, {100, 500, 0}});
            filled(o, 0xff8c8c14);
        });
        add<PointObject>("PointObject", cell++, {0.5, 0.5}, QColor(0, 0, 0), [](PointObject &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.markerSizeAttribute().set(800);
            o.strokeFill().strokeColor.set(qint32(0xff000000));
            o.strokeFill().strokeWidth.set(40);
        });
        add<HatchObject>("HatchObject", cell++, {0.3, 0.3}, QColor(90, 90, 90), [](HatchObject &o) {
            o.pointsAttribute().set({{100, 100, 0}, {900, 100, 0}, {900, 900, 0}, {100, 900, 0},
                                     {400, 400, 0}, {600, 400, 0}, {600, 600, 0}, {400, 600, 0}});
            o.loopSizesAttribute().set({4, 4});
            filled(o, 0xff5a5a5a);
        });
        add<TextObject>("TextObject", cell++, {0.0, 0.0}, QColor(), [](TextObject &o) {
            o.topLeftAttribute().set(50, 50, 0);
            o.widthAttribute().set(900);
            o.fontSizeAttribute().set(1.0);
            o.textColorAttribute().set(qint32(0xff000000));
            o.richTextAttribute().set(QStringLiteral("<p>Vorn</p>"));
        });
        RectangleObject *tagged = add<RectangleObject>("RectangleObject tagged", cell, {0.2, 0.8}, QColor(60, 60, 60),
                                                       [](RectangleObject &o) {
                                                           o.corner1Attribute().set(50, 700, 0);
                                                           o.corner2Attribute().set(350, 950, 0);
                                                           o.labelAttribute().set(QStringLiteral("Deck"));
                                                           filled(o, 0xff3c3c3c);
                                                       });
        add<DataTag>("DataTag", cell++, {0.0, 0.0}, QColor(), [tagged](DataTag &o) {
            o.topLeftAttribute().set(500, 100, 0);
            o.fontSizeAttribute().set(0.5);
            o.targetObjectLink().set(tagged);
            o.refreshText();
        });
        add<DataTagInstance>("DataTagInstance", cell++, {0.0, 0.0}, QColor(), [](DataTagInstance &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
        });
        add<DimensionLinearObject>("DimensionLinearObject", cell++, {0.0, 0.0}, QColor(), [&](DimensionLinearObject &o) {
            o.locationAttribute().set(0, 0, 0);
            const QRectF r = cellRect(cell - 1);
            o.point1Attribute().set(r.x() + 100, r.y() + 700, 0);
            o.point2Attribute().set(r.x() + 900, r.y() + 700, 0);
            o.linePointAttribute().set(r.x() + 500, r.y() + 400, 0);
            o.fontSizeAttribute().set(0.4); // about 100 scene units high in the model
            o.arrowSizeAttribute().set(60.0);
            o.textColorAttribute().set(qint32(0xff000000));
            o.createParts(&scene.document);
        });
        add<SceneGroup>("SceneGroup", cell, {0.25, 0.5}, QColor(250, 200, 0), [&](SceneGroup &g) {
            for (int i = 0; i < 2; ++i) {
                auto *member = scene.document.createObject<RectangleObject>();
                member->corner1Attribute().set(100 + 450 * i, 100, 0);
                member->corner2Attribute().set(450 + 450 * i, 900, 0);
                filled(*member, 0xfffac800);
                g.appendChild(member);
            }
        });
        ++cell;
        const QString pdfId = store.assetStore().storeRawAsset(ProviderTest::pdfFile(QSizeF(400, 400), QRectF(0, 0, 400, 400), QColor(0, 160, 255)),
                                                               QStringLiteral("application/pdf"), QStringLiteral("p"));
        add<PdfObject>("PdfObject", cell++, {0.5, 0.5}, QColor(0, 160, 255), [&](PdfObject &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.widthAttribute().set(800);
            o.heightAttribute().set(800);
            o.pageNumberAttribute().set(1);
            o.sourceAssetIdAttribute().set(pdfId);
        });
        Asset *symbol = scene.document.createObject<Asset>();
        auto *symbolBox = scene.document.createObject<RectangleObject>();
        symbolBox->corner1Attribute().set(-300, -300, 0);
        symbolBox->corner2Attribute().set(300, 300, 0);
        filled(*symbolBox, 0xff963264);
        symbolBox->parentAssetLink().set(symbol);
        symbol->childObjectsAttribute().append(symbolBox);
        add<AssetInstance>("AssetInstance", cell++, {0.5, 0.5}, QColor(150, 50, 100), [&](AssetInstance &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.symbolAssetLink().set(symbol);
        });
        ObjectType *truss = ensureObjectType(&scene.document, QStringLiteral("Straight Truss"));
        add<EquipmentObject>("EquipmentObject", cell++, {0.5, 0.35}, QColor(0, 0, 0), [&](EquipmentObject &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.objectTypeLink().set(truss);
            applyTypeSchema(&o, truss);
            o.setNumberParameter(QStringLiteral("length"), 900);
            o.setNumberParameter(QStringLiteral("width"), 300);
            o.strokeFill().strokeColor.set(qint32(0xff000000));
            o.strokeFill().strokeWidth.set(30);
            o.strokeFill().isClosed.set(false);
        });
        add<Actor>("Actor", cell++, {0.5, 0.5}, QColor(150, 50, 100), [&](Actor &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 500, o.locationAttribute().get().y + 500, 0);
            o.assetDefLink().set(symbol);
        });
        add<Annotation>("Annotation", cell++, {0.5, 0.15}, QColor(255, 230, 180), [&](Annotation &o) {
            o.locationAttribute().set(o.locationAttribute().get().x + 50, o.locationAttribute().get().y + 50, 0);
            o.textAttribute().set(QString());
            o.attribute(QStringLiteral("FillColor"))->setValue(int(0xffffe6b4));
            o.createChildren(&scene.document);
        });
        add<ScaleBar>("ScaleBar", cell++, {0.2, 0.15}, QColor(0, 0, 0), [&](ScaleBar &o) {
            // Labels reach 90 units past both ends of the bar.
            o.locationAttribute().set(o.locationAttribute().get().x + 100, o.locationAttribute().get().y + 100, 0);
            o.totalLengthAttribute().set(800);
            o.majorIntervalAttribute().set(200);
            o.minorIntervalAttribute().set(0);
            o.createChildren(&scene.document);
        });
        add<TitleBlock>("TitleBlock", cell++, {0.2, 0.2}, QColor(255, 255, 255), [&](TitleBlock &o) {
            o.textHeightAttribute().set(35);
            o.createChildren(&scene.document);
        });
        // Projected art: its face in its own fill colour at its own (full) opacity.
        add<RectangleObject>("RectangleObject tilted", cell++, {0.5, 0.5}, QColor(0, 100, 0), [](RectangleObject &o) {
            o.corner1Attribute().set(100, 100, 0);
            o.corner2Attribute().set(900, 900, 0);
            o.rotationAttribute().set(0.5, 0, 0);
            filled(o, 0xff006400);
        });
        add<ConstructionLineObject>("ConstructionLineObject", cell++, {0.5, 0.5}, QColor(0, 0, 0),
                                    [](ConstructionLineObject &o) {
                                        o.locationAttribute().set(o.locationAttribute().get().x,
                                                                  o.locationAttribute().get().y + 500, 0);
                                        o.directionAttribute().set(1, 0, 0);
                                        o.infiniteAttribute().set(false);
                                        o.strokeFill().strokeColor.set(qint32(0xff000000));
                                        o.strokeFill().strokeWidth.set(40);
                                    });
        scene.document.commitTransaction();
    }
};

} // namespace AllKinds
